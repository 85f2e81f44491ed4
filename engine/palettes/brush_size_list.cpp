/*
 * Keeps the user's list of brush diameters in several forms: the default values, an XML form of
 * Root/Sizes/Size elements with a value attribute, a plain line form for an editor, and steps from
 * a width to a neighbouring entry. Every value read from the file or the editor passes through
 * ClampSize into 1..2000. SaveBrushSize builds the text with BrushSizeText and parses it back
 * before writing. OpenBrushSize reads the file's bytes and hands them to OpenBrushSizeText.
 * NearestBrushSizeIndex finds the entry that StepBrushSize starts from.
 */
#include "engine/palettes/brush_size_list.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/palettes/strict_number.h"
#include "engine/util/code_page.h"
#include "engine/util/file_read.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

namespace {

constexpr double kMinSize = 1.0;
constexpr double kMaxSize = 2000.0;

double ClampSize(double v) { return std::clamp(v, kMinSize, kMaxSize); }

// Strips spaces, tabs and carriage returns at both ends, so lines split from text with CRLF
// endings still parse. An all-blank line becomes empty.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

void InitSizeList(std::vector<double>& list) {
  list = {1,  2,  3,   4,   5,   6,   7,   8,   9,   10,  12,   15,   20,   30,   40,
          50, 70, 100, 150, 200, 250, 300, 400, 500, 700, 1000, 1200, 1500, 1700, 2000};
}

std::string BrushSizeText(const std::vector<double>& list) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Root");
  doc.InsertEndChild(root);
  tinyxml2::XMLElement* sizes = doc.NewElement("Sizes");
  root->InsertEndChild(sizes);
  for (double v : list) {
    tinyxml2::XMLElement* e = doc.NewElement("Size");
    sizes->InsertEndChild(e);
    e->SetAttribute("value", DoubleToString(v).c_str());
  }
  return XmlText(doc);
}

bool SaveBrushSize(const std::u16string& path, const std::vector<double>& list) {
  tinyxml2::XMLDocument doc;
  const std::string text = BrushSizeText(list);
  // The generated text is parsed again into a document for the saving helper. If that parse fails,
  // the function returns false without writing anything.
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  return XmlSaveFile(doc, path);
}

bool OpenBrushSize(const std::u16string& path, std::vector<double>& list) {
  CFileRead file;
  if (!file.Open(path)) return false;
  return OpenBrushSizeText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), list);
}

bool OpenBrushSizeText(const char* text, size_t length, std::vector<double>& list) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(text, length, &doc)) return false;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Root");
  tinyxml2::XMLElement* sizes = root ? root->FirstChildElement("Sizes") : nullptr;
  if (!sizes) return false;
  // The list is cleared only once Root/Sizes was found, so a file without them leaves the caller's
  // list untouched.
  list.clear();
  for (tinyxml2::XMLElement* e = sizes->FirstChildElement("Size"); e; e = e->NextSiblingElement("Size")) {
    double v = 0;
    // Entries whose value is not a number are skipped. An accepted value below 1, such as the 0 of
    // an empty value, is clamped up to 1.
    if (!StrictDoubleOrEmpty(Attribute(e, "value"), &v)) continue;
    list.push_back(ClampSize(v));
  }
  // A Sizes element with no usable Size leaves the list cleared and returns false.
  return !list.empty();
}

int NearestBrushSizeIndex(const std::vector<double>& list, double size) {
  int best = -1;
  // Starts from distance 99999, so only entries closer than that can be chosen. The strict < keeps
  // the first of equal distances: size 11 in {10, 12} gives the index of 10.
  double dist = 99999.0;
  for (size_t i = 0; i < list.size(); ++i) {
    const double d = std::fabs(size - list[i]);
    if (d < dist) {
      dist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

double StepBrushSize(const std::vector<double>& list, double width, bool up) {
  const int i = NearestBrushSizeIndex(list, width);
  if (i < 0) return ClampSize(width);
  const int last = static_cast<int>(list.size()) - 1;
  double v = list[i];
  if (up) {
    // If the nearest entry already lies above width, it is the step; otherwise the next entry is
    // taken, staying at the last. In {10, 12, 15}, width 12 up finds 12, which is not above 12, so
    // the result is 15. Width 11 up finds 10 (the first of the ties), which is not above 11, so
    // the result is 12.
    if (!(list[i] > width)) v = list[std::min(i + 1, last)];
  } else {
    // Mirrors the up case and stays at the first entry. Width 13 down in {10, 12, 15} finds 12,
    // which is already below 13, so the result is 12.
    if (!(list[i] < width)) v = list[std::max(i - 1, 0)];
  }
  return ClampSize(v);
}

std::u16string SizeListToLines(const std::vector<double>& list) {
  std::string out;
  for (double v : list) {
    // Whole values are written without decimals, so 5.0 becomes "5"; other values go through
    // DoubleToString with the argument 15.
    if (v == std::trunc(v)) {
      out += IntToString(static_cast<int>(v));
    } else {
      out += DoubleToString(v, 15);
    }
    out += "\n";
  }
  return utf8_to_unicode(out);
}

void SizeListFromLines(const std::u16string& text, std::vector<double>& list) {
  list.clear();
  for (const std::string& raw : Split(unicode_to_utf8(text), "\n")) {
    double v = 0;
    if (StrictDouble(Trim(raw), &v)) list.push_back(ClampSize(v));
  }
  // An editor text with no number at all falls back to the 30 defaults rather than leaving the
  // list empty.
  if (list.empty()) InitSizeList(list);
}

std::u16string SizePickerLabel(double size) {
  // Only fractional sizes below 100 keep a decimal, so 2.5 gives "2.5". Both 150.5 and 7.0 take
  // the integer path, labelled from 150 and 7.
  if (size != std::trunc(size) && size < 100) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 1);
    return utf8_to_unicode(std::string(buf, r.ptr));
  }
  return IntToStringN(static_cast<int>(size));
}

}  // namespace sarn
