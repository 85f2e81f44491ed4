/*
 * Collects sub-folder paths of one folder into the folders list, which grows until Clear.
 */
#include "engine/util/folder_enum.h"

#include "engine/util/dir_entries.h"
#include "engine/util/path_util.h"

namespace sarn {

void CFolderEnum::ListUp(const std::u16string& folder) {
  // An empty folder stays empty instead of passing through AddFolderDelimiter, so entries are
  // listed by bare name.
  const std::u16string base = folder.empty() ? folder : AddFolderDelimiter(folder);
  for (const TDirEntry& entry : ListDirEntries(base)) {
    if (entry.isFolder) folders.push_back(base + entry.name);
  }
}

void CFolderEnum::Clear() { folders.clear(); }

std::u16string CFolderEnum::Folder(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= folders.size()) return std::u16string();
  return folders[static_cast<size_t>(i)];
}

}  // namespace sarn
