#pragma once
// Reading and writing the attributes of TinyXML elements. Every XML file of the
// engine keeps its text as UTF-8 in attributes; these helpers hand it out as UTF-8,
// ANSI (code page 932) or wide text. A null element is accepted everywhere and
// reads as an element without children or attributes.

#include <string>

class TiXmlElement;

namespace sarn {

// Number of child elements with that name.
int TiChildNum(const TiXmlElement* element, const char* name);
// The child with that name at `index` among those children; null when out of range.
TiXmlElement* TiChildElement(TiXmlElement* element, const char* name, int index);
// The first child with that name whose attribute equals `value` byte for byte.
TiXmlElement* TiChildElement(TiXmlElement* element, const char* name,
                             const char* attribute, const char* value);
// The last child with that name; null when there is none.
TiXmlElement* TiLastChild(TiXmlElement* element, const char* name);

// The value as stored (UTF-8); "" when absent.
std::string Attribute(const TiXmlElement* element, const char* name);
std::string AttributeSJIS(const TiXmlElement* element, const char* name);
void SetAttributeSJIS(TiXmlElement* element, const char* name, const std::string& text);
std::u16string AttributeUnicode(const TiXmlElement* element, const char* name);
void SetAttributeUnicode(TiXmlElement* element, const char* name, const std::u16string& value);
std::u16string AttributeNstring(const TiXmlElement* element, const char* name);
void SetAttributeNstring(TiXmlElement* element, const char* name, const std::u16string& value);

}  // namespace sarn
