#pragma once
// Parsing the XML of a document from a file or from text in memory.

#include <cstddef>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace sarn {

// The whole file parsed into doc. False when it cannot be read or does not parse.
bool LoadXmlFile(const std::u16string& path, tinyxml2::XMLDocument* doc);
// length bytes of text (a NUL ends the text earlier) parsed into doc.
bool LoadXmlText(const char* text, size_t length, tinyxml2::XMLDocument* doc);

}  // namespace sarn
