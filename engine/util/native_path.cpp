/*
 * Converts a wide path to UTF-8, refusing empty paths and paths holding a NUL unit.
 */
#include "engine/util/native_path.h"

#include "engine/util/code_page.h"

namespace sarn {

bool ToNativePath(const std::u16string& path, std::string& native) {
  // Left empty on every failure.
  native.clear();
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  native = unicode_to_utf8(path);
  return true;
}

}  // namespace sarn
