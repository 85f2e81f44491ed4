#pragma once
// The entries of one folder, in the order the system's directory search returns
// them, with "." and ".." left out. The listing classes share this.

#include <string>
#include <vector>

namespace sarn {

struct TDirEntry {
  std::u16string name;
  // A folder, also when reached through a symbolic link.
  bool isFolder = false;
  // A symbolic link; recursive listings do not follow these, so a link to a parent
  // folder cannot make them endless.
  bool isLink = false;
};

// The entries of `folder` (empty means the current folder); an empty list when it
// does not exist or cannot be searched.
std::vector<TDirEntry> ListDirEntries(const std::u16string& folder);

}  // namespace sarn
