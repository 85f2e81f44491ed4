/*
 * Parses document XML with tinyxml2, from a whole file read into memory or from text in memory.
 */
#include "engine/files/xml_file.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/util/file_read.h"

namespace sarn {

bool LoadXmlFile(const std::u16string& path, tinyxml2::XMLDocument* doc) {
  CFileRead file;
  if (!file.Open(path)) return false;
  return LoadXmlText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), doc);
}

bool LoadXmlText(const char* text, size_t length, tinyxml2::XMLDocument* doc) {
  if (!doc || (!text && length > 0)) return false;
  if (length > 0) {
    // The text stops at the first NUL, so a trailing NUL parses as if absent, while text that
    // starts with one counts as empty and fails.
    const void* nul = std::memchr(text, '\0', length);
    if (nul) length = static_cast<size_t>(static_cast<const char*>(nul) - text);
  }
  if (length == 0) return false;
  return doc->Parse(text, length) == tinyxml2::XML_SUCCESS;
}

}  // namespace sarn
