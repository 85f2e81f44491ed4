/*
 * Wraps TinyXML-2 child lookup, attribute reading and writing with text conversion, and printing.
 * The child lookups use the library's FirstChildElement/NextSiblingElement walk, and the
 * TiChildren range drives the lookup by attribute value and TiLastChild. XmlPrint sends the
 * document through CPrinter, which only changes how a start tag's attributes are written. XmlText
 * and XmlSaveFile both print through XmlPrint, either into a memory stream or into a CAtomicFile
 * that is committed only after a print without a stream error.
 */
#include "engine/util/xml_util.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/util/atomic_file.h"
#include "engine/util/code_page.h"

namespace sarn {
namespace {

// The library's printer writes control characters in attribute text as they are;
// a reader then turns a lone CR into LF. Ours writes them as references.
class CPrinter : public tinyxml2::XMLPrinter {
 public:
  explicit CPrinter(FILE* stream) : tinyxml2::XMLPrinter(stream) {}

  // Replaces the base class's attribute output. OpenElement still writes the tag opening, and
  // returning true makes Accept go on into the children.
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
    OpenElement(element.Name());
    for (; attribute; attribute = attribute->Next()) {
      Putc(' ');
      Write(attribute->Name());
      Write("=\"");
      WriteEscaped(attribute->Value());
      Putc('"');
    }
    return true;
  }

 private:
  // Copies each run of plain bytes with one Write and replaces each special byte in place. For
  // example, "a\tb" is written as "a", "&#x09;", "b".
  void WriteEscaped(const char* text) {
    const char* run = text;
    for (const char* p = text;; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      const char* entity = nullptr;
      // The longest reference, "&#x1F;", needs 7 bytes including its NUL.
      char reference[8];
      switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default:
          // Only bytes 0x01 to 0x1F become references. Bytes from 0x80 pass unchanged, so UTF-8
          // sequences are kept whole.
          if (c != 0 && c < 0x20) {
            std::snprintf(reference, sizeof reference, "&#x%02X;", c);
            entity = reference;
          }
          break;
      }
      if (!entity && c != 0) continue;
      // The pending run is flushed before an entity and before the end of the text.
      if (p > run) Write(run, static_cast<size_t>(p - run));
      if (c == 0) return;
      Write(entity);
      // The next run starts after the replaced byte.
      run = p + 1;
    }
  }
};

}  // namespace

// Counted by walking the siblings, so the cost grows with the number of children.
int TiChildNum(const tinyxml2::XMLElement* element, const char* name) {
  if (!element || !name) return 0;
  int count = 0;
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(name); child;
       child = child->NextSiblingElement(name)) {
    ++count;
  }
  return count;
}

tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name, int index) {
  if (!element || !name || index < 0) return nullptr;
  tinyxml2::XMLElement* child = element->FirstChildElement(name);
  // Index 2 takes two steps. An index past the last child runs out to null.
  for (; child && index > 0; --index) child = child->NextSiblingElement(name);
  return child;
}

tinyxml2::XMLElement* TiChildElement(tinyxml2::XMLElement* element, const char* name, const char* attribute,
                             const char* value) {
  if (!element || !name || !attribute || !value) return nullptr;
  for (tinyxml2::XMLElement* child : TiChildren(element, name)) {
    const char* stored = child->Attribute(attribute);
    // An element without the attribute gives null and is passed over.
    if (stored && std::strcmp(stored, value) == 0) return child;
  }
  return nullptr;
}

tinyxml2::XMLElement* TiLastChild(tinyxml2::XMLElement* element, const char* name) {
  if (!element || !name) return nullptr;
  tinyxml2::XMLElement* last = nullptr;
  // Walks every matching child and keeps the last one seen.
  for (tinyxml2::XMLElement* child : TiChildren(element, name)) last = child;
  return last;
}

tinyxml2::XMLElement* TiFirstChild(tinyxml2::XMLElement* element, const char* name) {
  return element && name ? element->FirstChildElement(name) : nullptr;
}

const tinyxml2::XMLElement* TiFirstChild(const tinyxml2::XMLElement* element, const char* name) {
  return element && name ? element->FirstChildElement(name) : nullptr;
}

tinyxml2::XMLElement* TiNextChild(tinyxml2::XMLElement* child, const char* name) {
  return child && name ? child->NextSiblingElement(name) : nullptr;
}

const tinyxml2::XMLElement* TiNextChild(const tinyxml2::XMLElement* child, const char* name) {
  return child && name ? child->NextSiblingElement(name) : nullptr;
}

std::string Attribute(const tinyxml2::XMLElement* element, const char* name) {
  if (!element || !name) return std::string();
  const char* value = element->Attribute(name);
  // An absent attribute and an empty one both give "".
  return value ? std::string(value) : std::string();
}

std::string AttributeSJIS(const tinyxml2::XMLElement* element, const char* name) {
  // A null element or a missing attribute converts "".
  return utf8_to_sjis(Attribute(element, name));
}

void SetAttributeSJIS(tinyxml2::XMLElement* element, const char* name, const std::string& text) {
  if (!element || !name) return;
  // The code-page text is converted to UTF-8 before it is stored.
  element->SetAttribute(name, sjis_to_utf8(text).c_str());
}

std::u16string AttributeUnicode(const tinyxml2::XMLElement* element, const char* name) {
  return utf8_to_unicode(Attribute(element, name));
}

void SetAttributeUnicode(tinyxml2::XMLElement* element, const char* name, const std::u16string& value) {
  if (!element || !name) return;
  element->SetAttribute(name, unicode_to_utf8(value).c_str());
}

std::u16string AttributeNstring(const tinyxml2::XMLElement* element, const char* name) {
  return AttributeUnicode(element, name);
}

void SetAttributeNstring(tinyxml2::XMLElement* element, const char* name, const std::u16string& value) {
  SetAttributeUnicode(element, name, value);
}

bool XmlPrint(const tinyxml2::XMLDocument& doc, FILE* stream) {
  if (!stream) return false;
  CPrinter printer(stream);
  // Accept's result is not used. The stream's error flag is what reports a failed write.
  doc.Accept(&printer);
  return !std::ferror(stream);
}

std::string XmlText(const tinyxml2::XMLDocument& doc) {
  char* buffer = nullptr;
  size_t size = 0;
  // The memory stream grows with the C library's allocator; a text cut short where
  // it could not grow must never pass for the document.
  FILE* stream = open_memstream(&buffer, &size);
  if (!stream) throw std::bad_alloc();
  const bool printed = XmlPrint(doc, stream);
  // The stream must be closed before buffer and size are read, since open_memstream only updates
  // them on flush or close.
  const bool closed = std::fclose(stream) == 0;
  // Frees the buffer on every path, including the throw below.
  std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
  if (!printed || !closed || !buffer) throw std::bad_alloc();
  // size does not count the NUL that open_memstream appends.
  return std::string(buffer, size);
}

bool XmlSaveFile(const tinyxml2::XMLDocument& doc, const std::u16string& path) {
  CAtomicFile file;
  if (!file.Open(path)) return false;
  // Commit is reached only after a print with no stream error.
  if (!XmlPrint(doc, file.Stream())) return false;
  return file.Commit();
}

}  // namespace sarn
