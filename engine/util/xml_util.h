#pragma once
// Reading and writing the attributes of XML elements (TinyXML-2). Every XML file of
// the engine keeps its text as UTF-8 in attributes; these helpers hand it out as
// UTF-8, ANSI (code page 932) or wide text. A null element is accepted everywhere
// and reads as an element without children or attributes.

#include <cstdio>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

// Number of child elements with that name.
int TiChildNum(const tinyxml2::XMLElement* element, const char* name);
// The child with that name at `index` among those children; null when out of range.
tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name, int index);
// The first child with that name whose attribute equals `value` byte for byte.
tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name,
                                     const char* attribute, const char* value);
// The last child with that name; null when there is none.
tinyxml2::XMLElement* TiLastChild(tinyxml2::XMLElement* element, const char* name);

// The first child with that name, and the next sibling with that name after a child;
// null when there is none.
tinyxml2::XMLElement* TiFirstChild(tinyxml2::XMLElement* element, const char* name);
const tinyxml2::XMLElement* TiFirstChild(const tinyxml2::XMLElement* element, const char* name);
tinyxml2::XMLElement* TiNextChild(tinyxml2::XMLElement* child, const char* name);
const tinyxml2::XMLElement* TiNextChild(const tinyxml2::XMLElement* child, const char* name);

// The children with that name in document order, the same ones TiChildElement gives
// for 0 .. TiChildNum - 1, for a range-for: `for (XMLElement* e : TiChildren(root,
// "Action"))`. Each step goes on from the child before, so walking n children costs
// n steps where looking each up by index costs n * n / 2. The name must outlive the
// walk.
template <class TElement>
class CTiChildren {
 public:
  class iterator {
   public:
    iterator(TElement* child, const char* name) : child_(child), name_(name) {}
    TElement* operator*() const { return child_; }
    iterator& operator++() {
      child_ = TiNextChild(child_, name_);
      return *this;
    }
    bool operator==(const iterator& other) const { return child_ == other.child_; }
    bool operator!=(const iterator& other) const { return child_ != other.child_; }

   private:
    TElement* child_;
    const char* name_;
  };

  CTiChildren(TElement* element, const char* name) : element_(element), name_(name) {}
  iterator begin() const { return iterator(TiFirstChild(element_, name_), name_); }
  iterator end() const { return iterator(nullptr, name_); }

 private:
  TElement* element_;
  const char* name_;
};

inline CTiChildren<tinyxml2::XMLElement> TiChildren(tinyxml2::XMLElement* element, const char* name) {
  return {element, name};
}
inline CTiChildren<const tinyxml2::XMLElement> TiChildren(const tinyxml2::XMLElement* element, const char* name) {
  return {element, name};
}

// The value as stored (UTF-8); "" when absent.
std::string Attribute(const tinyxml2::XMLElement* element, const char* name);
std::string AttributeSJIS(const tinyxml2::XMLElement* element, const char* name);
void SetAttributeSJIS(tinyxml2::XMLElement* element, const char* name, const std::string& text);
std::u16string AttributeUnicode(const tinyxml2::XMLElement* element, const char* name);
void SetAttributeUnicode(tinyxml2::XMLElement* element, const char* name, const std::u16string& value);
std::u16string AttributeNstring(const tinyxml2::XMLElement* element, const char* name);
void SetAttributeNstring(tinyxml2::XMLElement* element, const char* name, const std::u16string& value);

// Prints the document as every XML file of the engine is laid out: the declaration,
// one element a line indented by four spaces a level, elements without children
// closed in place. Control characters in attribute text are written as character
// references, so that tabs and line breaks read back as they were written.
bool XmlPrint(const tinyxml2::XMLDocument& doc, FILE* stream);
// The document as text, laid out as XmlPrint does; std::bad_alloc when the text
// could not be had whole.
std::string XmlText(const tinyxml2::XMLDocument& doc);
// Replaces the file with the printed document without ever leaving a half-written
// file in its place (see CAtomicFile).
bool XmlSaveFile(const tinyxml2::XMLDocument& doc, const std::u16string& path);

}  // namespace sarn
