#pragma once
// The one road by which the program parses the XML it reads: documents, projects,
// settings and lists alike.
//
// TinyXML-2 compares each attribute's name with those of every earlier attribute of
// its tag, so a tag of n attributes costs n * n / 2 comparisons: one of 100,000
// attributes takes half a minute, and a file someone sends could hang the program.
// A pass over the tags, linear in the text, first refuses a text with a tag of more
// attributes than any writer of ours makes, so that a parse costs at most a small
// multiple of the text's length.

#include <cstddef>
#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace sarn {

// The most attributes one tag may carry. The largest tag written is a frame
// polygon's: two attributes a point (CMangaLayerOverlay::kMaxFramePoints of them)
// and six more.
constexpr size_t kXmlMaxAttributes = 2 * 256 + 6;

// The most attributes of any start tag of the text, the last one counted even when
// the text ends inside it; 0 for a text without any.
size_t XmlMostAttributes(std::string_view text);

// length bytes of text (a NUL ends the text earlier) parsed into doc. False when the
// text is empty, does not parse, or has a tag of more than kXmlMaxAttributes
// attributes (then left unparsed, with doc emptied).
bool LoadXmlText(const char* text, size_t length, tinyxml2::XMLDocument* doc);
// The whole file parsed into doc as LoadXmlText does. False also when it cannot be
// read.
bool LoadXmlFile(const std::u16string& path, tinyxml2::XMLDocument* doc);

}  // namespace sarn
