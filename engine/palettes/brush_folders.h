#pragma once
// The files behind script and bitmap brushes: the built-in list with its installed
// scripts, imports into the bitmap and script folders under names that never
// replace an existing file, loading a bitmap brush's tips, and deleting a brush's
// files when no other brush uses them. Only bare names inside the two folders are
// ever written, read as tips or deleted.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"

namespace sarn {

class CStrokeMaterialMulti;

// Appends the nine engine brushes and the ten script brushes (installing each
// script into scriptFolder byte for byte; a script that cannot be written leaves
// its brush out). name(id) gives the brush palette's text of an id (0..8, 30..40).
void InitBrush(std::vector<CBrushInfo>& list, const std::u16string& scriptFolder,
               const std::function<std::u16string(int)>& name);

// A free name in folder for a copy of source: "base_<now>.ext", else
// "base_<now>_2.ext", "base_<now>_3.ext" and so on.
std::u16string UniqueImportName(const std::u16string& folder, const std::u16string& source, std::time_t now);

// Copies the file; on any failure the partial copy is removed and false returned.
bool CopyFileWhole(const std::u16string& from, const std::u16string& to);

// Copies source into folder under a unique name; the bare name of the copy, or
// empty when the copy failed (nothing is left behind then).
std::u16string ImportIntoFolder(const std::u16string& folder, const std::u16string& source, std::time_t now);

// True when a file or folder exists at path (no wildcards).
bool PathExists(const std::u16string& path);

// Deletes the script and bitmap files of list[index] that no other brush of the
// list uses. Names that are not bare file names are never deleted.
void RemoveMaterialAndScript(const std::vector<CBrushInfo>& list, int index,
                             const std::u16string& scriptFolder, const std::u16string& bitmapFolder);

// What importing an image as a bitmap brush may say.
enum class TBitmapCheck { kOk, kTooLarge, kUnsupported };

// Whether path can become a bitmap brush: a native document (".vyp") no larger
// than 2048 in either direction, or an image that decodes.
TBitmapCheck CheckBrushBitmap(const std::u16string& path);

// Fills the shared tips from one bitmap file and remembers which file (path, size
// and modification time) they came from, so that making the same brush current
// again, as every size step does, costs no decoding.
class CBitmapTipLoader {
 public:
  // False (tips unchanged) when the file does not load.
  bool Load(CStrokeMaterialMulti* material, const std::u16string& path);
  // The next Load decodes again.
  void Forget() { path_.clear(); }
  // Number of decodes done, for tests.
  int decodes = 0;

 private:
  std::u16string path_;
  int64_t mtime_ = 0;
  int64_t size_ = 0;
  CStrokeMaterialMulti* material_ = nullptr;
};

}  // namespace sarn
