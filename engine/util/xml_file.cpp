#include "engine/util/xml_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "engine/util/file_read.h"
#include "engine/util/xml_tag_walker.h"

namespace sarn {

size_t XmlMostAttributes(std::string_view text) {
  CXmlTagWalker walker(text);
  size_t most = 0;
  while (walker.Next()) most = std::max(most, walker.Attributes());
  // A text cut short inside a start tag still has its attributes parsed one by one.
  return std::max(most, walker.Attributes());
}

bool LoadXmlText(const char* text, size_t length, tinyxml2::XMLDocument* doc) {
  if (!doc || (!text && length > 0)) return false;
  // The parser stops at a NUL, and so does the look before it.
  if (length > 0) {
    const void* nul = std::memchr(text, '\0', length);
    if (nul) length = static_cast<size_t>(static_cast<const char*>(nul) - text);
  }
  if (length == 0) return false;
  if (XmlMostAttributes(std::string_view(text, length)) > kXmlMaxAttributes) {
    doc->Clear();
    return false;
  }
  return doc->Parse(text, length) == tinyxml2::XML_SUCCESS;
}

bool LoadXmlFile(const std::u16string& path, tinyxml2::XMLDocument* doc) {
  CFileRead file;
  if (!file.Open(path)) return false;
  return LoadXmlText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), doc);
}

}  // namespace sarn
