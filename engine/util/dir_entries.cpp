/*
 * Lists one folder through the POSIX directory stream, turning each name from UTF-8 to UTF-16.
 * Folders and symbolic links are told apart by the entry's type, with stat calls where that type
 * is a link or unknown.
 */
#include "engine/util/dir_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "engine/util/code_page.h"
#include "engine/util/native_path.h"

namespace sarn {
namespace {

// Closes a directory stream when it goes out of scope.
struct CDirCloser {
  DIR* dir;
  ~CDirCloser() {
    if (dir) closedir(dir);
  }
};

}  // namespace

std::vector<TDirEntry> ListDirEntries(const std::u16string& folder) {
  std::vector<TDirEntry> entries;
  std::string native;
  if (folder.empty()) {
    native = ".";
  } else if (!ToNativePath(folder, native)) {
    return entries;
  }
  CDirCloser dir{opendir(native.c_str())};
  if (!dir.dir) return entries;
  // The slash is added only after opening, so full paths for stat are folder plus name ("."
  // becomes "./a").
  if (native.back() != '/') native += '/';
  while (const dirent* d = readdir(dir.dir)) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    TDirEntry entry;
    entry.name = utf8_to_unicode(d->d_name);
    const std::string full = native + d->d_name;
    struct stat st;
    if (d->d_type == DT_DIR) {
      entry.isFolder = true;
    } else if (d->d_type == DT_LNK) {
      entry.isLink = true;
      // stat follows the link, so a link to a folder counts as a folder; a broken link counts as
      // neither.
      entry.isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    } else if (d->d_type == DT_UNKNOWN) {
      // lstat sees the link itself; when it fails, the entry stays a plain file.
      if (lstat(full.c_str(), &st) == 0) {
        entry.isLink = S_ISLNK(st.st_mode);
        entry.isFolder = entry.isLink ? (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                                      : S_ISDIR(st.st_mode);
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace sarn
