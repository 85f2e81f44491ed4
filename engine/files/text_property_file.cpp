/*
 * Stores a text balloon's font, unit, styles, alignment, edge, rotation and lines as attributes of
 * one XML element, plus a `Line` child per line, and reads them back. SetTextProperty writes every
 * setting. GetTextProperty reads with fallbacks, so a word it does not recognise keeps the
 * balloon's current value. ReadNumbers takes the numeric attributes in a fixed order.
 */
#include "engine/files/text_property_file.h"

#include <tinyxml2.h>

#include <string>

#include "engine/files/xml_values.h"
#include "engine/util/font_list.h"
#include "engine/util/xml_util.h"
#include "engine/vector/text_balloon.h"

namespace sarn {
namespace {

// Any value other than 1 or 2, including 0, is written as "top". The reader also takes "right" as
// 2, which is then written back as "bottom".
const char* AlignWord(int align) {
  if (align == 1) return "center";
  if (align == 2) return "bottom";
  return "top";
}

// The numbers of a balloon, in the order the file is read; the first one that is
// not a number ends the reading, the rest keep their values.
bool ReadNumbers(const tinyxml2::XMLElement* e, CTextBalloon* b) {
  // cs, cm and lm pass 0.0 as their fallback, while edgePixel and rotRad pass the balloon's
  // current value.
  if (!ReadDoubleValue(e, "cs", 0.0, &b->cs) || !ReadDoubleValue(e, "cm", 0.0, &b->cm) ||
      !ReadDoubleValue(e, "lm", 0.0, &b->lm)) {
    return false;
  }
  if (!ReadIntValue(e, "edgePixel", b->edgePixel, &b->edgePixel)) return false;
  return ReadDoubleValue(e, "rotRad", b->rotRad, &b->rotRad);
}

}  // namespace

void SetTextProperty(tinyxml2::XMLElement* e, const CTextBalloon& b) {
  if (!e) return;
  e->SetAttribute("type", "text");
  SetAttributeNstring(e, "font", b.font);
  e->SetAttribute("unit", b.unit == 1 ? "pixel" : "pt");
  SetDoubleValue(e, "cs", b.cs);
  SetDoubleValue(e, "lm", b.lm);
  SetDoubleValue(e, "cm", b.cm);
  SetBoolValue(e, "column", b.column);
  SetBoolValue(e, "bold", b.bold);
  SetBoolValue(e, "italic", b.italic);
  SetBoolValue(e, "strike", b.strike);
  SetBoolValue(e, "under", b.under);
  e->SetAttribute("align", AlignWord(b.align));
  // With no edge width neither edge attribute is written, and the reader then leaves edgeColor as
  // it was.
  if (b.edgePixel != 0) {
    SetIntValue(e, "edgePixel", b.edgePixel);
    SetColorValue(e, "edgeColor", b.edgeColor);
  }
  SetDoubleValue(e, "rotRad", b.rotRad);
  for (const std::u16string& line : b.lines) {
    tinyxml2::XMLElement* l = e->GetDocument()->NewElement("Line");
    SetAttributeNstring(l, "text", line);
    e->InsertEndChild(l);
  }
}

void GetTextProperty(const tinyxml2::XMLElement* e, CTextBalloon* b, const CFontList* fonts) {
  if (!b) return;
  b->font = AttributeNstring(e, "font");
  b->charset = fonts ? fonts->Charset(b->font) : 0;
  b->column = Attribute(e, "column") == "true";
  b->bold = Attribute(e, "bold") == "true";
  b->italic = Attribute(e, "italic") == "true";
  b->strike = Attribute(e, "strike") == "true";
  b->under = Attribute(e, "under") == "true";
  const std::string unit = Attribute(e, "unit");
  if (unit == "pt") b->unit = 0;
  if (unit == "pixel") b->unit = 1;
  const std::string align = Attribute(e, "align");
  if (align == "center") b->align = 1;
  if (align == "bottom" || align == "right") b->align = 2;
  if (!Attribute(e, "edgeColor").empty()) b->edgeColor = ReadColorValue(e, "edgeColor");
  // The result is dropped: a bad number only stops the numbers after it from being read.
  ReadNumbers(e, b);
  if (!e) return;
  for (const tinyxml2::XMLElement* l = e->FirstChildElement("Line"); l; l = l->NextSiblingElement("Line")) {
    b->lines.push_back(AttributeNstring(l, "text"));
  }
}

}  // namespace sarn
