/*
 * Splits '/'-delimited wide paths into file name, folder and extension, checks names and rewrites
 * extensions; each split works from the last '/' or '.', so GetFileFolder followed by GetFileName
 * rejoins to the whole path.
 */
#include "engine/util/path_util.h"

namespace sarn {
namespace {

constexpr char16_t kDelimiter = u'/';

}  // namespace

bool IsGoodFilename(const std::u16string& name) {
  if (name.empty()) return false;
  return name.find_first_of(u"\\/:*?<>|") == std::u16string::npos;
}

std::u16string GetFileName(const std::u16string& path) {
  const size_t slash = path.rfind(kDelimiter);
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string GetFileFolder(const std::u16string& path) {
  const size_t slash = path.rfind(kDelimiter);
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string GetFileExt(const std::u16string& path) {
  const std::u16string name = GetFileName(path);
  const size_t dot = name.rfind(u'.');
  // The dot is sought in the file name alone, so "a.b/c" has no extension and "x.tar.gz" gives
  // ".gz".
  return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& extension) {
  const std::u16string ext = GetFileExt(path);
  if (ext.empty()) return path;
  // Cutting ext.size() units off the path's end is right because the extension always ends the
  // path.
  return path.substr(0, path.size() - ext.size()) + extension;
}

std::u16string AddFolderDelimiter(const std::u16string& path) {
  if (!path.empty() && path.back() == kDelimiter) return path;
  return path + kDelimiter;
}

}  // namespace sarn
