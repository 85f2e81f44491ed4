#pragma once
// Replacing a file so that a failed or interrupted save never destroys the previous
// good one: everything is written to a temporary file in the same folder, flushed
// to disk, and only then renamed over the target. Each save has a temporary file of
// its own (see TempFileName), locked while the save runs; opening one clears away
// those that killed saves left in the folder (see RemoveStaleTempFiles).

#include <string>

#include "engine/util/file_seek.h"

namespace sarn {

class CAtomicFile {
 public:
  CAtomicFile() = default;
  // An uncommitted temporary file is removed.
  ~CAtomicFile();
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Creates a new temporary file beside `path` and opens it for writing.
  bool Open(const std::u16string& path);
  // Flushes and syncs the temporary file, gives it the permissions of the file it
  // replaces, and renames it over the target. False (target untouched, temporary
  // file removed) when anything failed, including an earlier write error.
  bool Commit();
  // Removes the temporary file and leaves the target as it was.
  void Discard();

  // The temporary file's stream, for the writer; null when not open.
  FILE* Stream() const { return seek.file; }
  CFileSeek seek;

  // Tests of failing saves: while set, Open first asks it whether the temporary
  // file for `path` can be made; false fails Open as a full or read-only folder does.
  using TOpenHook = bool (*)(const std::u16string& path);
  static TOpenHook openHook;

 private:
  std::string native_;
  std::string nativeTemp_;
  // A second descriptor of the temporary file that keeps its lock from the open to
  // the rename or removal, past the close of the stream.
  int lockFd_ = -1;
};

}  // namespace sarn
