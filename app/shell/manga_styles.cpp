/*
 * Keeps CMangaStyles::styles in step with an XML file whose Styles root holds one Style element
 * per preset, with width, height, widthUnit, heightUnit and dpi attributes. Open appends what it
 * parses, and a bad or missing attribute takes the 512 × 512 pixel, 600 dpi default. Save rebuilds
 * the file from the whole list in its order. Add keeps the list newest first, and Caption renders
 * one entry for display.
 */
#include "app/shell/manga_styles.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/util/code_page.h"
#include "engine/util/file_read.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

namespace {

// Any code other than 1 or 2 is written as pixel, so an unknown unit reads back as 0.
const char* UnitName(int unit) { return unit == 1 ? "cm" : unit == 2 ? "inch" : "pixel"; }

// Text other than "cm" or "inch", including a missing attribute, reads as pixel.
int UnitOf(const std::string& text) { return text == "cm" ? 1 : text == "inch" ? 2 : 0; }

// Six significant digits as a default-formatted stream writes them (2000, 25.8,
// 1.23457e+06), in the C locale whatever the process locale is.
std::string NumberText(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

// A missing or empty attribute, or one that is not a number as a whole, keeps the
// default.
double ReadDouble(const tinyxml2::XMLElement* e, const char* name, double fallback) {
  const std::string text = Attribute(e, name);
  double v = 0.0;
  // from_chars takes no leading space or '+', so " 25.8" or "+25.8" keeps the fallback; "inf" and
  // "nan" parse but fail the isfinite test.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return fallback;
  return v;
}

int ReadInt(const tinyxml2::XMLElement* e, const char* name, int fallback) {
  const std::string text = Attribute(e, name);
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // A fraction stops the parse early, so "600.5" keeps the fallback, as does a value past int
  // range.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return fallback;
  return v;
}

std::string SideText(double value, int unit) {
  char buf[64];
  // Physical units show two decimals: 25.8 cm gives "25.80 cm".
  if (unit == 1 || unit == 2) {
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr) + (unit == 1 ? " cm" : " inch");
  }
  // Pixel sizes drop their fraction toward zero (512.9 gives "512 pixel"); a NaN, or a size past
  // long long range, shows as 0.
  const double t = std::trunc(value);
  const long long whole = std::fabs(t) < 9.0e18 ? static_cast<long long>(t) : 0;
  return std::to_string(whole) + " pixel";
}

}  // namespace

void CMangaStyles::Open(const std::u16string& path) {
  CFileRead file;
  if (!file.Open(path)) return;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), &doc)) return;
  const tinyxml2::XMLElement* root = doc.FirstChildElement("Styles");
  if (!root) return;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Style"); e;
       e = e->NextSiblingElement("Style")) {
    TMangaStyle s;
    s.width = ReadDouble(e, "width", 512.0);
    s.height = ReadDouble(e, "height", 512.0);
    s.widthUnit = UnitOf(Attribute(e, "widthUnit"));
    s.heightUnit = UnitOf(Attribute(e, "heightUnit"));
    s.dpi = ReadInt(e, "dpi", 600);
    styles.push_back(s);
  }
}

bool CMangaStyles::Save(const std::u16string& path) const {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Styles");
  doc.InsertEndChild(root);
  for (const TMangaStyle& s : styles) {
    tinyxml2::XMLElement* e = doc.NewElement("Style");
    e->SetAttribute("width", NumberText(s.width).c_str());
    e->SetAttribute("height", NumberText(s.height).c_str());
    e->SetAttribute("widthUnit", UnitName(s.widthUnit));
    e->SetAttribute("heightUnit", UnitName(s.heightUnit));
    e->SetAttribute("dpi", std::to_string(s.dpi).c_str());
    root->InsertEndChild(e);
  }
  return XmlSaveFile(doc, path);
}

bool CMangaStyles::SameStyle(const TMangaStyle& a, const TMangaStyle& b) {
  return std::fabs(a.width - b.width) < 0.01 && std::fabs(a.height - b.height) < 0.01 &&
         a.widthUnit == b.widthUnit && a.heightUnit == b.heightUnit && a.dpi == b.dpi;
}

bool CMangaStyles::Add(const TMangaStyle& style) {
  for (size_t i = 0; i < styles.size(); ++i) {
    if (SameStyle(styles[i], style)) {
      // Rotates entries 0..i-1 down one slot and overwrites the match, so the stored values become
      // the new ones even when they differ by under 0.01.
      for (size_t j = i; j > 0; --j) styles[j] = styles[j - 1];
      styles[0] = style;
      return false;
    }
  }
  // At 32 entries no slot is added and the shift below drops the last entry; a list longer than 32
  // after Open is not trimmed.
  if (styles.size() < static_cast<size_t>(kMaxAdd)) styles.emplace_back();
  for (size_t j = styles.size() - 1; j > 0; --j) styles[j] = styles[j - 1];
  styles[0] = style;
  return true;
}

void CMangaStyles::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  styles.erase(styles.begin() + index);
}

std::u16string CMangaStyles::Caption(const TMangaStyle& s) {
  return utf8_to_unicode(SideText(s.width, s.widthUnit) + " * " + SideText(s.height, s.heightUnit) + " (" +
                         std::to_string(s.dpi) + " dpi)");
}

}  // namespace sarn
