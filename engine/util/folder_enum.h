#pragma once
// Lists the sub-folders of one folder.

#include <string>
#include <vector>

namespace sarn {

class CFolderEnum {
 public:
  // Appends folder + name (no trailing '/') for every sub-folder of `folder`
  // (which ends in '/'; one is added when it does not), in the order the system
  // returns them. Not recursive.
  void ListUp(const std::u16string& folder);
  void Clear();
  // A copy of folders[i]; empty when i is out of range.
  std::u16string Folder(int i) const;

  std::vector<std::u16string> folders;
};

}  // namespace sarn
