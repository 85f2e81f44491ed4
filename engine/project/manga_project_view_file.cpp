// The project file: an XML document with the root "Project" holding the book's
// settings as attributes and one "Page" child per page, in book order.

#include <tinyxml2.h>

#include <cmath>
#include <limits>

#include "engine/files/value_text.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/code_page.h"
#include "engine/util/string_util.h"
#include "engine/util/units.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

// Reads an element's attributes in a fixed order. An absent or empty attribute
// leaves its field alone; the first one that does not parse ends the reading, so
// the fields after it keep their values too.
class CAttributeReader {
 public:
  explicit CAttributeReader(const tinyxml2::XMLElement* element) : element_(element) {}

  void Int(const char* name, int* field) {
    std::string text;
    if (!Next(name, &text)) return;
    if (!StringToInt(text, field)) ok_ = false;
  }
  void Double(const char* name, double* field) {
    std::string text;
    if (!Next(name, &text)) return;
    double v = 0.0;
    // No page size or font size is infinite or not a number.
    if (!StringToDouble(text, &v) || !std::isfinite(v)) {
      ok_ = false;
      return;
    }
    *field = v;
  }
  // A number with a fraction, truncated toward zero; it must fit an int.
  void TruncatedInt(const char* name, int* field) {
    std::string text;
    if (!Next(name, &text)) return;
    double v = 0.0;
    if (!StringToDouble(text, &v) || !std::isfinite(v) || v <= std::numeric_limits<int>::min() - 1.0 ||
        v >= std::numeric_limits<int>::max() + 1.0) {
      ok_ = false;
      return;
    }
    *field = TruncInt(v);
  }
  void Bool(const char* name, bool* field) {
    std::string text;
    if (Next(name, &text)) *field = ToBool(text);
  }
  void Text(const char* name, std::u16string* field) {
    std::string text;
    if (Next(name, &text)) *field = utf8_to_unicode(text);
  }

 private:
  bool Next(const char* name, std::string* text) {
    if (!ok_) return false;
    *text = Attribute(element_, name);
    return !text->empty();
  }

  const tinyxml2::XMLElement* element_;
  bool ok_ = true;
};

}  // namespace

bool CMangaProjectView::Save() {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Project");
  doc.InsertEndChild(root);
  root->SetAttribute("begin", IntToString(begin).c_str());
  root->SetAttribute("dir", IntToString(dir).c_str());
  root->SetAttribute("nombre", BoolToString(nombre).c_str());
  root->SetAttribute("width", DoubleToString(width).c_str());
  root->SetAttribute("height", DoubleToString(height).c_str());
  root->SetAttribute("unitx", IntToString(unitx).c_str());
  root->SetAttribute("unity", IntToString(unity).c_str());
  root->SetAttribute("dpi", IntToString(dpi).c_str());
  root->SetAttribute("type", IntToString(type).c_str());
  SetAttributeNstring(root, "nombreFont", nombreInfo.font);
  root->SetAttribute("nombrePos", IntToString(nombreInfo.pos).c_str());
  root->SetAttribute("nombreSize", DoubleToString(nombreInfo.size).c_str());
  root->SetAttribute("nombreAdjustX", IntToString(nombreInfo.adjustX).c_str());
  root->SetAttribute("nombreAdjustY", IntToString(nombreInfo.adjustY).c_str());
  root->SetAttribute("nombreEdgeEnabled", BoolToString(nombreInfo.edgeEnabled).c_str());
  root->SetAttribute("nombreEdgePixel", IntToString(nombreInfo.edgePixel).c_str());
  for (const CMangaPage& page : pages) {
    tinyxml2::XMLElement* e = doc.NewElement("Page");
    root->InsertEndChild(e);
    SetAttributeNstring(e, "filename", page.filename);
    e->SetAttribute("spread", BoolToString(page.spread).c_str());
    e->SetAttribute("nombrePos", IntToString(page.nombrePos).c_str());
    e->SetAttribute("nombreAdjustX", IntToString(page.nombreAdjustX).c_str());
    e->SetAttribute("nombreAdjustY", IntToString(page.nombreAdjustY).c_str());
    e->SetAttribute("nombreDisabled", BoolToString(page.nombreDisabled).c_str());
  }
  return XmlSaveFile(doc, path);
}

bool CMangaProjectView::Open(const std::u16string& filePath, bool* missing) {
  if (missing) *missing = false;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(filePath, &doc)) return false;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::string(root->Name()) != "Project") return false;

  // Read into a model of its own, so that a file that turns out unusable leaves
  // the open project as it was.
  CMangaProjectView read;
  read.thumbSize = thumbSize;
  read.InitProject();
  CAttributeReader r(root);
  r.Int("begin", &read.begin);
  r.Int("dir", &read.dir);
  r.Bool("nombre", &read.nombre);
  r.Double("width", &read.width);
  r.Double("height", &read.height);
  r.Int("unitx", &read.unitx);
  r.Int("unity", &read.unity);
  r.TruncatedInt("dpi", &read.dpi);
  r.Int("type", &read.type);
  r.Text("nombreFont", &read.nombreInfo.font);
  r.Int("nombrePos", &read.nombreInfo.pos);
  r.Double("nombreSize", &read.nombreInfo.size);
  r.Int("nombreAdjustX", &read.nombreInfo.adjustX);
  r.Int("nombreAdjustY", &read.nombreInfo.adjustY);
  r.Bool("nombreEdgeEnabled", &read.nombreInfo.edgeEnabled);
  r.Int("nombreEdgePixel", &read.nombreInfo.edgePixel);

  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Page"); e; e = e->NextSiblingElement("Page")) {
    if (static_cast<int>(read.pages.size()) >= kProjectMaxPages) return false;
    read.pages.emplace_back();
    CMangaPage& page = read.pages.back();
    page.filename = utf8_to_unicode(Attribute(e, "filename"));
    CAttributeReader pr(e);
    pr.Bool("spread", &page.spread);
    pr.Int("nombrePos", &page.nombrePos);
    pr.Int("nombreAdjustX", &page.nombreAdjustX);
    pr.Int("nombreAdjustY", &page.nombreAdjustY);
    pr.Bool("nombreDisabled", &page.nombreDisabled);
  }
  // A project without pages is no open project.
  if (read.pages.empty()) return false;

  read.path = filePath;
  read.current = 0;
  read.UpdateSpreadPage();
  bool lost = false;
  read.UpdateThumbnail(&lost);
  TakeProject(read);
  if (missing) *missing = lost;
  return true;
}

void CMangaProjectView::TakeProject(CMangaProjectView& other) {
  begin = other.begin;
  dir = other.dir;
  nombre = other.nombre;
  pages = std::move(other.pages);
  path = other.path;
  current = other.current;
  width = other.width;
  height = other.height;
  unitx = other.unitx;
  unity = other.unity;
  layerType = other.layerType;
  dpi = other.dpi;
  type = other.type;
  nombreInfo = other.nombreInfo;
  // A press or drag on the old pages means nothing for the new ones.
  dragging = false;
  dragIndex = -1;
  doubleClicked = false;
  hoverIndex = -1;
}

}  // namespace sarn
