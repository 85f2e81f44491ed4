/*
 * Collects file paths from a folder into `files`, descending into subfolders on request but never
 * through links. A file is kept only when its lowercased extension is in `extensions`, or that
 * list is empty. Paths accumulate across ListUp calls until Clear, and the filter is checked while
 * listing, so ExtractAdd must come first.
 */
#include "engine/util/file_enum.h"

#include <algorithm>

#include "engine/util/dir_entries.h"
#include "engine/util/path_util.h"
#include "engine/util/string_util.h"

namespace sarn {

void CFileEnum::ListUp(const std::u16string& folder, bool recursive) {
  // An empty folder lists the current one and yields bare names; otherwise each path keeps the
  // folder in front.
  const std::u16string base = folder.empty() ? folder : AddFolderDelimiter(folder);
  for (const TDirEntry& entry : ListDirEntries(base)) {
    if (entry.isFolder) {
      if (recursive && !entry.isLink) ListUp(base + entry.name + u'/', true);
      continue;
    }
    // The extension runs from the last dot, dot included: "a.tar.gz" gives ".gz".
    const size_t dot = entry.name.rfind(u'.');
    std::u16string ext = dot == std::u16string::npos ? std::u16string() : entry.name.substr(dot);
    ToLower(ext);
    if (ExtractOk(ext)) files.push_back(base + entry.name);
  }
}

void CFileEnum::ExtractAdd(const std::u16string& ext) { extensions.push_back(ext); }

bool CFileEnum::ExtractOk(const std::u16string& ext) const {
  return extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

void CFileEnum::ExtractClear() { extensions.clear(); }

void CFileEnum::Clear() { files.clear(); }

std::u16string CFileEnum::Filename(int i) const {
  // An index out of range gives an empty string.
  if (i < 0 || static_cast<size_t>(i) >= files.size()) return std::u16string();
  return files[static_cast<size_t>(i)];
}

}  // namespace sarn
