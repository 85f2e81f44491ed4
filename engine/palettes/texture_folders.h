#pragma once
// The pattern folders under the settings folder's "pattern/": one folder per group
// of patterns, each with a "thumb/" cache of 50 x 50 thumbnails and a "loop/" cache
// of 256 x 128 tiled samples, so that listing a folder decodes no pattern whose
// caches exist. Caches are written atomically. Every file operation is checked.

#include <string>
#include <vector>

#include "engine/palettes/texture_info.h"
#include "engine/raster/image32.h"

namespace sarn {

// The cache name of a pattern file: "dots.png" gives "dots_png.png", "noext" gives
// "noext_.png".
std::u16string Texture2Tmp(const std::u16string& fileName);

// Creates the folder unless it exists; false when it could not be made.
bool CreateDir(const std::u16string& path);
// A name a pattern folder may have: a good file name that is not "0", "." or "..".
bool IsGoodTextureFolderName(const std::u16string& name);
// root + name + "/" and, with caches, its "thumb/" and "loop/". False for a refused
// name or a folder that could not be made.
bool CreateTextureFolder(const std::u16string& root, const std::u16string& name, bool withCaches);
// The sub-folders of root in the order the file system gives them, each given its
// caches; an empty root gets "--", "A", "B" and "C" when createDefaults is set.
std::vector<std::u16string> ListUpTextureFolder(const std::u16string& root, bool createDefaults);
// The pattern files of the folder (".bmp", ".tga", ".jpg", ".jpeg", ".png", ".psd")
// with their pictures, making each missing cache from the decoded pattern.
std::vector<CTextureInfo> ListUpTexture(const std::u16string& folder);

// The thumbnail: the picture fitted into 50 x 50 (enlarged or reduced), centred on
// transparency, framed, and written to cachePath. False when it could not be written.
bool CreateThumb(const CImage32& src, CImage32* dst, const std::u16string& cachePath);
// The sample: the pattern tiled over 256 x 128, written to cachePath.
bool CreateLoop(const CImage32& src, CImage32* dst, const std::u16string& cachePath);

// Decodes an image file by its extension.
bool OpenTextureImage(CImage32* image, const std::u16string& path);

enum class TTextureFileResult {
  kOk,
  kExists,  // the target name is taken: nothing changed
  kFailed,  // the file system refused: nothing changed
};

// Copies the source into the folder with its caches and appends its entry.
TTextureFileResult AddTexture(const std::u16string& folder, const CImage32& image, const std::u16string& source,
                              std::vector<CTextureInfo>* entries);
// Moves the pattern into another folder and removes its caches here.
TTextureFileResult MoveTexture(const std::u16string& path, const std::u16string& toFolder);
// Renames the pattern (newStem without extension) and its caches.
TTextureFileResult RenameTexture(const std::u16string& path, const std::u16string& newStem);
// Deletes the pattern and its caches; false when the pattern file could not go.
bool DeleteTexture(const std::u16string& path);

}  // namespace sarn
