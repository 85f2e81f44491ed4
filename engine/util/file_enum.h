#pragma once
// Lists the files of a folder, optionally of its whole tree, filtered by extension.

#include <string>
#include <vector>

namespace sarn {

class CFileEnum {
 public:
  // Appends the full paths of the files in `folder` (which ends in '/'; one is
  // added when it does not) in the order the system returns them. With
  // `recursive`, a sub-folder's files follow at the point where it was met (depth
  // first); folders reached through symbolic links are not entered.
  void ListUp(const std::u16string& folder, bool recursive);
  // The filter: lower-case extensions with their dot; empty accepts every file.
  void ExtractAdd(const std::u16string& ext);
  bool ExtractOk(const std::u16string& ext) const;
  void ExtractClear();
  void Clear();
  // A copy of files[i]; empty when i is out of range.
  std::u16string Filename(int i) const;

  std::vector<std::u16string> files;
  std::vector<std::u16string> extensions;
};

}  // namespace sarn
