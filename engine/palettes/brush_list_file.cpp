/*
 * Reads and writes the brush list as XML with tinyxml2. BrushListText builds one Brush element per
 * brush through WriteBrush, then the groups and the active index; SaveBrush parses that text again
 * before saving it. OpenBrushText walks the same layout, passing each Brush through ApplyType, the
 * pressure flags, ReadNumbers, the type-specific flags and ReadOptions, stopping at the first
 * malformed value, and always through ClampLoadedBrush. The return value only tells whether some
 * brush was read in full; partly read brushes are still kept.
 */
#include "engine/palettes/brush_list_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/brush/brush_script.h"
#include "engine/palettes/strict_number.h"
#include "engine/util/file_read.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

namespace {

struct TTypeName {
  TBrushType type;
  const char* name;
};

// Values of the "type" attribute; BrushTypeName writes any type missing here as "pen".
constexpr TTypeName kTypeNames[] = {
    {kBrushPen, "pen"},           {kBrushErase, "erase"},         {kBrushWaterColor, "wc"},
    {kBrushAir, "air"},           {kBrushEdge, "edge"},           {kBrushBlur, "blur"},
    {kBrushPattern, "pattern"},   {kBrushProgram, "program"},     {kBrushBitmap, "bitmap"},
    {kBrushScatter, "scatter"},   {kBrushScatterWC, "scatterwc"}, {kBrushFinger, "finger"},
    {kBrushBitmapWC, "bitmapwc"},
};

// "R" holds savedWidth, not width; ReadNumbers sets both from it. "file" holds the script for
// program brushes and the bitmap for bitmap-file brushes; softEdge and iriNuki are written only
// for types that use them, and at most kMax options are written.
void WriteBrush(tinyxml2::XMLElement* e, const CBrushInfo& b) {
  e->SetAttribute("type", BrushTypeName(b.type));
  SetAttributeUnicode(e, "name", b.name);
  e->SetAttribute("group", IntToString(b.group).c_str());
  e->SetAttribute("R", DoubleToString(b.savedWidth).c_str());
  e->SetAttribute("minR", DoubleToString(b.minR).c_str());
  e->SetAttribute("control", DoubleToString(b.control).c_str());
  e->SetAttribute("alpha", DoubleToString(b.alpha).c_str());
  e->SetAttribute("pressWidth", BoolToString(b.pressWidth).c_str());
  e->SetAttribute("pressTrans", BoolToString(b.pressTrans).c_str());
  if (b.type == kBrushProgram) SetAttributeUnicode(e, "file", b.scriptFile);
  if (b.UseBitmapFile()) SetAttributeUnicode(e, "file", b.bitmapFile);
  if (b.SoftEdgeEnabled()) e->SetAttribute("softEdge", BoolToString(b.softEdge).c_str());
  if (b.type == kBrushPen) e->SetAttribute("iriNuki", BoolToString(b.iriNuki).c_str());
  const int count = std::clamp(b.property.count, 0, CBrushProperty::kMax);
  for (int i = 0; i < count; ++i) {
    const std::string key = "option" + IntToString(i);
    e->SetAttribute(key.c_str(), IntToString(b.property.value[i]).c_str());
  }
}

// Applies the type presets in the file's order of tests; false when no name matched
// (the brush stays a pen).
void ApplyType(CBrushInfo* b, const std::string& type, const std::u16string& file) {
  // Not an else chain: every test runs, and only the preset whose name matches applies; an unknown
  // or empty type gets no preset.
  if (type == "air") b->SetAir();
  if (type == "wc") b->SetWC();
  if (type == "edge") b->SetEdge();
  if (type == "erase") b->SetErase();
  if (type == "blur") b->SetBlur();
  if (type == "finger") b->SetFinger();
  if (type == "bitmap") b->SetBitmap();
  if (type == "scatter") b->SetScatter();
  if (type == "scatterwc") b->SetScatterWC();
  if (type == "bitmapwc") b->SetBitmapWC();
  if (type == "pattern") b->SetPattern();
  // Runs after the presets so it covers every bitmap-file type; a name with a separator, or "." or
  // "..", becomes empty.
  if (b->UseBitmapFile()) b->bitmapFile = IsBareFileName(file) ? file : std::u16string();
  // Tested after the bitmap branch, so a program brush's file goes only into scriptFile.
  if (type == "program") {
    b->SetProgram();
    b->scriptFile = IsBareFileName(file) ? file : std::u16string();
    CBrushScript::SetParam(b, false);
  }
}

// Reads the numbers of one brush in the file's order; false at the first malformed
// one (the fields after it keep their defaults).
bool ReadNumbers(CBrushInfo* b, const tinyxml2::XMLElement* e) {
  // An absent group is stored as -1; a present but malformed one ends the read here.
  const std::string group = Attribute(e, "group");
  if (group.empty()) {
    b->group = -1;
  } else if (!StrictInt(group, &b->group)) {
    return false;
  }
  double v = 0;
  const std::string r = Attribute(e, "R");
  if (!StrictDoubleOrEmpty(r, &v)) return false;
  // Width and savedWidth both take R, so a loaded brush starts at its saved width.
  b->width = v;
  b->savedWidth = v;
  if (!StrictDoubleOrEmpty(Attribute(e, "minR"), &b->minR)) return false;
  if (!StrictDoubleOrEmpty(Attribute(e, "control"), &b->control)) return false;
  if (!StrictDoubleOrEmpty(Attribute(e, "alpha"), &b->alpha)) return false;
  return true;
}

bool ReadOptions(CBrushInfo* b, const tinyxml2::XMLElement* e) {
  // Keys option0 up to option(kMax-1) are each optional; a missing key keeps its value, and the
  // first malformed one stops the loop, leaving later options unread.
  for (int i = 0; i < CBrushProperty::kMax; ++i) {
    const std::string key = "option" + IntToString(i);
    const std::string text = Attribute(e, key.c_str());
    if (text.empty()) continue;
    if (!StrictInt(text, &b->property.value[i])) return false;
  }
  return true;
}

}  // namespace

bool IsBareFileName(const std::u16string& name) {
  // Rejects every name that could leave the folder: separators of either platform, the two dot
  // entries, and an embedded NUL, which would cut a C string short.
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"/\\") == std::u16string::npos && name.find(u'\0') == std::u16string::npos;
}

const char* BrushTypeName(TBrushType type) {
  for (const TTypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return "pen";
}

// ForceR handles the widths. NaN or infinite values take a fallback (minR 0, alpha 1, control 1)
// instead of being clamped, because std::clamp returns NaN unchanged.
void ClampLoadedBrush(CBrushInfo* b) {
  b->ForceR();
  auto clamp = [](double v, double lo, double hi, double fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
  };
  b->minR = clamp(b->minR, 0.0, 1.0, 0.0);
  b->alpha = clamp(b->alpha, 0.0, 1.0, 1.0);
  b->control = clamp(b->control, 0.01, 4.0, 1.0);
  b->property.Force();
}

// Groups and Active are always written, even when empty, so a reload replaces the group list too.
std::string BrushListText(const std::vector<CBrushInfo>& brushes, const std::vector<CBrushListGroup>& groups,
                          int active) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Root");
  doc.InsertEndChild(root);
  tinyxml2::XMLElement* list = doc.NewElement("Brushes");
  root->InsertEndChild(list);
  for (const CBrushInfo& b : brushes) {
    tinyxml2::XMLElement* e = doc.NewElement("Brush");
    list->InsertEndChild(e);
    WriteBrush(e, b);
  }
  tinyxml2::XMLElement* gl = doc.NewElement("Groups");
  root->InsertEndChild(gl);
  for (const CBrushListGroup& g : groups) {
    tinyxml2::XMLElement* e = doc.NewElement("Group");
    gl->InsertEndChild(e);
    SetAttributeUnicode(e, "name", g.name);
    e->SetAttribute("expand", BoolToString(g.expand).c_str());
  }
  tinyxml2::XMLElement* a = doc.NewElement("Active");
  root->InsertEndChild(a);
  a->SetAttribute("index", IntToString(active).c_str());
  return XmlText(doc);
}

bool SaveBrush(const std::u16string& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int active) {
  tinyxml2::XMLDocument doc;
  const std::string text = BrushListText(brushes, groups, active);
  // The text is parsed into a fresh document before saving; a parse failure returns false before
  // XmlSaveFile is called.
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  return XmlSaveFile(doc, path);
}

bool OpenBrush(const std::u16string& path, std::vector<CBrushInfo>& brushes,
               std::vector<CBrushListGroup>& groups, int* active) {
  // Reset before the open, so a missing file still leaves active at 0.
  if (active) *active = 0;
  CFileRead file;
  if (!file.Open(path)) return false;
  return OpenBrushText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), brushes, groups,
                       active);
}

bool OpenBrushText(const char* text, size_t length, std::vector<CBrushInfo>& brushes,
                   std::vector<CBrushListGroup>& groups, int* active) {
  // Reset here as well, because callers may enter through this function directly.
  if (active) *active = 0;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(text, length, &doc)) return false;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Root");
  if (!root) return false;
  bool anyFull = false;
  if (tinyxml2::XMLElement* list = root->FirstChildElement("Brushes")) {
    // The caller's list is cleared only once a Brushes element exists; a file without one keeps
    // the caller's brushes.
    brushes.clear();
    for (tinyxml2::XMLElement* e = list->FirstChildElement("Brush"); e; e = e->NextSiblingElement("Brush")) {
      CBrushInfo b;
      b.name = AttributeUnicode(e, "name");
      ApplyType(&b, Attribute(e, "type"), AttributeUnicode(e, "file"));
      b.pressWidth = Attribute(e, "pressWidth") == "true";
      b.pressTrans = Attribute(e, "pressTrans") == "true";
      bool full = ReadNumbers(&b, e);
      if (full) {
        // Read only after the numbers parsed; ToBool gets true as its fallback only for watercolor
        // brushes.
        if (b.SoftEdgeEnabled()) b.softEdge = ToBool(Attribute(e, "softEdge"), b.type == kBrushWaterColor);
        if (b.type == kBrushPen) b.iriNuki = Attribute(e, "iriNuki") == "true";
        full = ReadOptions(&b, e);
      }
      // Every brush goes to the engine within its ranges, however far it was read.
      ClampLoadedBrush(&b);
      // One fully read brush is enough for true; a missing or empty Brushes element gives false
      // even when groups were loaded.
      anyFull = anyFull || full;
      brushes.push_back(b);
    }
  }
  if (tinyxml2::XMLElement* gl = root->FirstChildElement("Groups")) {
    groups.clear();
    for (tinyxml2::XMLElement* e = gl->FirstChildElement("Group"); e; e = e->NextSiblingElement("Group")) {
      CBrushListGroup g;
      g.expand = Attribute(e, "expand") == "true";
      g.name = AttributeUnicode(e, "name");
      groups.push_back(g);
    }
  }
  // An empty index stores -1, a malformed one leaves the 0 set at the start, and a parsed value is
  // passed on without a range check.
  if (tinyxml2::XMLElement* a = root->FirstChildElement("Active")) {
    const std::string index = Attribute(a, "index");
    int value = 0;
    if (index.empty()) {
      if (active) *active = -1;
    } else if (StrictInt(index, &value)) {
      if (active) *active = value;
    }
  }
  return anyFull;
}

}  // namespace sarn
