#include "engine/util/xml_util.h"

#include <tinyxml.h>

#include "engine/util/code_page.h"

namespace sarn {

int TiChildNum(const TiXmlElement* element, const char* name) {
  if (!element || !name) return 0;
  int count = 0;
  for (const TiXmlElement* child = element->FirstChildElement(name); child;
       child = child->NextSiblingElement(name)) {
    ++count;
  }
  return count;
}

TiXmlElement* TiChildElement(TiXmlElement* element, const char* name, int index) {
  if (!element || !name || index < 0) return nullptr;
  TiXmlElement* child = element->FirstChildElement(name);
  for (; child && index > 0; --index) child = child->NextSiblingElement(name);
  return child;
}

TiXmlElement* TiChildElement(TiXmlElement* element, const char* name, const char* attribute,
                             const char* value) {
  if (!element || !name || !attribute || !value) return nullptr;
  for (TiXmlElement* child = element->FirstChildElement(name); child;
       child = child->NextSiblingElement(name)) {
    const std::string* stored = child->Attribute(std::string(attribute));
    if (stored && *stored == value) return child;
  }
  return nullptr;
}

TiXmlElement* TiLastChild(TiXmlElement* element, const char* name) {
  if (!element || !name) return nullptr;
  TiXmlElement* last = nullptr;
  for (TiXmlElement* child = element->FirstChildElement(name); child;
       child = child->NextSiblingElement(name)) {
    last = child;
  }
  return last;
}

std::string Attribute(const TiXmlElement* element, const char* name) {
  if (!element || !name) return std::string();
  const char* value = element->Attribute(name);
  return value ? std::string(value) : std::string();
}

std::string AttributeSJIS(const TiXmlElement* element, const char* name) {
  return utf8_to_sjis(Attribute(element, name));
}

void SetAttributeSJIS(TiXmlElement* element, const char* name, const std::string& text) {
  if (!element || !name) return;
  element->SetAttribute(name, sjis_to_utf8(text).c_str());
}

std::u16string AttributeUnicode(const TiXmlElement* element, const char* name) {
  return utf8_to_unicode(Attribute(element, name));
}

void SetAttributeUnicode(TiXmlElement* element, const char* name, const std::u16string& value) {
  if (!element || !name) return;
  element->SetAttribute(name, unicode_to_utf8(value).c_str());
}

std::u16string AttributeNstring(const TiXmlElement* element, const char* name) {
  return AttributeUnicode(element, name);
}

void SetAttributeNstring(TiXmlElement* element, const char* name, const std::u16string& value) {
  SetAttributeUnicode(element, name, value);
}

}  // namespace sarn
