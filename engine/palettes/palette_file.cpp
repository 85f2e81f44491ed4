/*
 * Reads and writes the swatch palette as XML through tinyxml2, and parses the channel text used
 * both by the swatch dialog and by the reader. Saving builds the text once with PaletteText,
 * checks that it parses back and then hands the document to XmlSaveFile. Opening reads the whole
 * file and passes the bytes to OpenPaletteText, where ChannelFromText decides which Color elements
 * are kept.
 */
#include "engine/palettes/palette_file.h"

#include <tinyxml2.h>

#include "engine/palettes/strict_number.h"
#include "engine/util/file_read.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

// "+7" loses its '+' before parsing, but "+-5" and a lone "+" keep it, so StrictInt rejects them
// rather than reading -5 or an empty string.
bool ChannelFromText(const std::string& text, uint8_t* channel) {
  // A leading '+' is a sign like '-'; from_chars takes only the latter.
  const std::string digits = !text.empty() && text[0] == '+' && text.size() > 1 && text[1] != '-' ? text.substr(1)
                                                                                                   : text;
  int32_t v = 0;
  // Values outside 0..255 still pass: the cast keeps the low 8 bits, so 300 gives 44 and -1 gives
  // 255.
  if (!StrictInt(digits, &v)) return false;
  *channel = static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu);
  return true;
}

// The return, 0 to 3, is the index of the first field that failed, or 3 when all three were taken.
int ChannelsFromText(const std::string& r, const std::string& g, const std::string& b, TBpp32* c) {
  if (!ChannelFromText(r, &c->r)) return 0;
  if (!ChannelFromText(g, &c->g)) return 1;
  if (!ChannelFromText(b, &c->b)) return 2;
  return 3;
}

std::string PaletteText(const std::vector<CMangaPalette>& list) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Palette");
  doc.InsertEndChild(root);
  for (const CMangaPalette& p : list) {
    tinyxml2::XMLElement* e = doc.NewElement("Color");
    root->InsertEndChild(e);
    e->SetAttribute("r", IntToString(p.color.r).c_str());
    e->SetAttribute("g", IntToString(p.color.g).c_str());
    e->SetAttribute("b", IntToString(p.color.b).c_str());
    SetAttributeNstring(e, "name", p.name);
  }
  return XmlText(doc);
}

bool SavePalette(const std::u16string& path, const std::vector<CMangaPalette>& list) {
  tinyxml2::XMLDocument doc;
  const std::string text = PaletteText(list);
  // The text is parsed back into a fresh document, so text that does not parse returns false
  // before the file is touched.
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  return XmlSaveFile(doc, path);
}

bool OpenPalette(const std::u16string& path, std::vector<CMangaPalette>& list) {
  CFileRead file;
  if (!file.Open(path)) return false;
  return OpenPaletteText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), list);
}

bool OpenPaletteText(const char* text, size_t length, std::vector<CMangaPalette>& list) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(text, length, &doc)) return false;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Palette");
  // A well-formed file without the root returns true with the list untouched; the list is cleared
  // only once a root is found.
  if (!root) return true;
  list.clear();
  for (tinyxml2::XMLElement* e = root->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
    CMangaPalette p;
    // A bad channel drops only this element; channels already written into p are discarded with
    // it.
    if (!ChannelFromText(Attribute(e, "r"), &p.color.r) || !ChannelFromText(Attribute(e, "g"), &p.color.g) ||
        !ChannelFromText(Attribute(e, "b"), &p.color.b))
      continue;
    p.color.a = 0xFF;
    p.name = AttributeNstring(e, "name");
    list.push_back(std::move(p));
  }
  return true;
}

}  // namespace sarn
