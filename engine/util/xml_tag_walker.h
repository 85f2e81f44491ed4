#pragma once
// Walks the markup of an XML text tag by tag in one pass, without parsing it: the
// cheap look that settings salvage and the parse's own limits need before the XML
// library sees the text.

#include <cstddef>
#include <string_view>
#include <vector>

namespace sarn {

class CXmlTagWalker {
 public:
  explicit CXmlTagWalker(std::string_view text) : text_(text) {}

  // Steps past the next complete tag: comments, CDATA, declarations and quoted
  // attribute text are stepped over. False at the end of the text or of its last
  // complete tag.
  bool Next();

  // Where the text after the last complete tag begins.
  size_t Position() const { return pos_; }
  // The attributes of the last start tag reached, whole or cut short by the end of
  // the text (an upper bound: every '=' outside quoted text counts).
  size_t Attributes() const { return attributes_; }

  // The names of the elements open after the last complete tag, pointing into the
  // text (an upper bound of the true nesting, since a closing tag pops whatever
  // name is on top).
  std::vector<std::string_view> open;

 private:
  bool SkipPast(std::string_view end);

  std::string_view text_;
  size_t pos_ = 0;
  size_t attributes_ = 0;
};

}  // namespace sarn
