/*
 * Scans forward from pos_, and each Next call consumes skipped constructs and then one tag.
 * Comments, CDATA and declarations are stepped over by searching for their end marker, not by
 * parsing them. A start tag sets attributes_ and pushes its name onto open, and a closing tag pops
 * one name.
 */
#include "engine/util/xml_tag_walker.h"

namespace sarn {

bool CXmlTagWalker::Next() {
  const size_t n = text_.size();
  for (;;) {
    const size_t lt = text_.find('<', pos_);
    if (lt == std::string_view::npos) return false;
    pos_ = lt;
    const std::string_view rest = text_.substr(pos_);
    // CDATA and comments are tested before the generic "<!", which would otherwise end at the
    // first '>' inside them.
    if (rest.substr(0, 4) == "<!--") {
      if (!SkipPast("-->")) return false;
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      if (!SkipPast("]]>")) return false;
    } else if (rest.substr(0, 2) == "<?") {
      if (!SkipPast("?>")) return false;
    } else if (rest.substr(0, 2) == "<!") {
      if (!SkipPast(">")) return false;
    } else if (rest.substr(0, 2) == "</") {
      if (!SkipPast(">")) return false;
      if (!open.empty()) open.pop_back();
      return true;
    } else {
      // An element's start tag, possibly closed in place.
      char quote = 0;
      char previous = 0;
      size_t i = pos_ + 1;
      // Reset before the scan, so a tag cut off by the end of the text leaves its partial count
      // for Attributes.
      attributes_ = 0;
      // A '>' inside a quoted value, as in a="x>y", does not end the tag.
      for (; i < n && (quote || text_[i] != '>'); ++i) {
        const char c = text_[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          ++attributes_;
        }
        previous = c;
      }
      // pos_ stays at the '<' of the unfinished tag.
      if (i >= n) return false;
      const size_t nameEnd = text_.find_first_of(" \t\n\r/>", pos_ + 1);
      const std::string_view name = text_.substr(pos_ + 1, nameEnd - pos_ - 1);
      pos_ = i + 1;
      // previous is the last character before '>', so "<a/>" opens nothing.
      if (previous != '/') open.push_back(name);
      return true;
    }
  }
}

bool CXmlTagWalker::SkipPast(std::string_view end) {
  const size_t at = text_.find(end, pos_);
  if (at == std::string_view::npos) return false;
  pos_ = at + end.size();
  return true;
}

}  // namespace sarn
