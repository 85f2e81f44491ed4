#include "engine/util/file_probe.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/util/code_page.h"
#include "engine/util/native_path.h"

namespace sarn {
namespace {

enum class TFound { None, File, Folder };

TFound KindOf(const std::string& native) {
  struct stat st {};
  if (stat(native.c_str(), &st) != 0) return TFound::None;
  return S_ISDIR(st.st_mode) ? TFound::Folder : TFound::File;
}

// A directory search takes only '*' and '?' as wildcards; everything else in the
// name, fnmatch's brackets and backslash included, must match itself.
std::string ToFnmatchPattern(const std::string& name) {
  std::string out;
  out.reserve(name.size() * 2);
  for (char c : name) {
    if (c == '[' || c == ']' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// The entry a directory search for path finds first: the plain entry when the name
// holds no wildcard, else the first matching name in byte order (readdir order is
// arbitrary, so the order is fixed here).
TFound Search(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return TFound::None;
  const size_t slash = native.rfind('/');
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // A trailing separator or a bare root names no entry.
  if (name.empty()) return TFound::None;
  if (name.find_first_of("*?") == std::string::npos) return KindOf(native);

  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0             ? std::string("/")
                                                      : native.substr(0, slash);
  if (folder.find_first_of("*?") != std::string::npos) return TFound::None;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return TFound::None;
  const std::string pattern = ToFnmatchPattern(name);
  std::vector<std::string> matches;
  while (dirent* e = readdir(dir)) {
    const std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (fnmatch(pattern.c_str(), entry.c_str(), 0) == 0) matches.push_back(entry);
  }
  closedir(dir);
  if (matches.empty()) return TFound::None;
  const std::string& first = *std::min_element(matches.begin(), matches.end());
  const std::string full = (folder == "/" ? std::string() : folder) + "/" + first;
  TFound kind = KindOf(full);
  // An entry that vanished or is a dangling link was still found by the search.
  return kind == TFound::None ? TFound::File : kind;
}

// The status of the regular file at path; false for anything else.
bool RegularFileStatus(const std::u16string& path, struct stat* st) {
  std::string native;
  return ToNativePath(path, native) && stat(native.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

}  // namespace

uint32_t GetFileSize(const std::u16string& path) {
  struct stat st {};
  if (!RegularFileStatus(path, &st) || st.st_size <= 0) return 0;
  if (static_cast<uint64_t>(st.st_size) > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(st.st_size);
}

bool IsFileExists(const std::u16string& path) { return Search(path) != TFound::None; }

bool IsRegularFile(const std::u16string& path) {
  struct stat st {};
  return RegularFileStatus(path, &st);
}

bool IsFolderExists(const std::u16string& path) { return Search(path) == TFound::Folder; }

bool NRemoveFile(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return false;
  return unlink(native.c_str()) == 0;
}

std::u16string NTempPath() {
  const char* env = std::getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  if (dir.back() != '/') dir.push_back('/');
  return utf8_to_unicode(dir);
}

}  // namespace sarn
