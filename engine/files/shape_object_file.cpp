/*
 * Maps the outline kinds of vector objects to and from the attributes of their element.
 * SaveShapeObject switches on the object's type and writes the kind's type word, line width,
 * rectangle or point list. OpenShapeObject dispatches on the type word its caller read. It reads
 * and checks the numbers into locals, then calls the object's Set method, after which the optional
 * round and oddEven attributes adjust prop. An unknown word is no error: it returns true with
 * *known false and leaves the object alone.
 */
#include "engine/files/shape_object_file.h"

#include <tinyxml2.h>

#include <vector>

#include "engine/files/point_list_text.h"
#include "engine/files/xml_values.h"
#include "engine/util/xml_util.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

// Written as integers; ReadRectValues reads them back as doubles that must lie in the int range.
void SetRectValues(tinyxml2::XMLElement* e, const NRECT& r) {
  SetIntValue(e, "x", r.x);
  SetIntValue(e, "y", r.y);
  SetIntValue(e, "w", r.width);
  SetIntValue(e, "h", r.height);
}

void SetRound(tinyxml2::XMLElement* e, const TMangaVectorProp& p) {
  // Round attributes appear only for rounded shapes. On reading, their absence keeps what the Set
  // call left in prop.
  if (!p.round) return;
  e->SetAttribute("round", "true");
  SetDoubleValue(e, "roundRate", p.roundRate);
}

struct TRectValues {
  double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
};

// Each value a coordinate or size the page can hold.
bool ReadRectValues(const tinyxml2::XMLElement* e, TRectValues* r) {
  // The && stops at the first bad value, leaving the later fields at 0 and making the caller fail.
  return ReadIntRangeDouble(e, "x", &r->x) && ReadIntRangeDouble(e, "y", &r->y) &&
         ReadIntRangeDouble(e, "w", &r->w) && ReadIntRangeDouble(e, "h", &r->h);
}

// round and roundRate, each only when present.
bool ReadRound(const tinyxml2::XMLElement* e, TMangaVectorProp* p) {
  const std::string round = Attribute(e, "round");
  // Any present value other than "true" reads as false.
  if (!round.empty()) p->round = round == "true";
  // The current roundRate is the default, so an absent attribute keeps it.
  return ReadDoubleValue(e, "roundRate", p->roundRate, &p->roundRate);
}

}  // namespace

bool SaveShapeObject(const CMangaVector& v, tinyxml2::XMLElement* e) {
  const TMangaVectorProp& p = v.prop;
  switch (p.type) {
    // The stroke writes no type attribute; on reading, the empty type word stands for it.
    case kVectorStroke:
      SetIntValue(e, "r", p.lineWidth);
      // m is written only when it is not 0, which matches the 0.0 default it is read back with.
      if (p.minWidthRate != 0.0) SetCompactValue(e, "m", p.minWidthRate);
      if (p.alpha != 255) SetIntValue(e, "a", p.alpha);
      e->SetAttribute("p", PointListText(v.strokePoints).c_str());
      return true;
    case kVectorRect:
      e->SetAttribute("type", "rect");
      SetRectValues(e, v.rect);
      SetRound(e, p);
      return true;
    case kVectorFrameRect:
      e->SetAttribute("type", "frect");
      SetIntValue(e, "r", p.lineWidth);
      SetRectValues(e, v.rect);
      return true;
    case kVectorEllipse:
      e->SetAttribute("type", "ellipse");
      SetRectValues(e, v.rect);
      return true;
    case kVectorPolygon:
      e->SetAttribute("type", "poly");
      SetRound(e, p);
      SetBoolValue(e, "oddEven", p.oddEven);
      e->SetAttribute("p", PointListText(v.points).c_str());
      return true;
    case kVectorFrame:
      e->SetAttribute("type", "frame");
      SetIntValue(e, "r", p.lineWidth);
      e->SetAttribute("p", PointListText(v.points).c_str());
      return true;
    case kVectorLine:
      e->SetAttribute("type", "line");
      SetIntValue(e, "r", p.lineWidth);
      e->SetAttribute("p", PointListText(v.points).c_str());
      return true;
    // Other kinds write nothing here and return false.
    default:
      return false;
  }
}

bool OpenShapeObject(CMangaVector* v, const tinyxml2::XMLElement* e, const std::string& type, bool* known) {
  *known = true;
  // *known is set to true before this, and is only turned false at the fall-through below.
  if (type.empty()) {
    double r = 0.0;
    double m = 0.0;
    std::vector<CStrokePoint> points;
    // r must be an int-range number, m defaults to 0.0 when absent, and a bad point list fails the
    // whole stroke.
    if (!ReadIntRangeDouble(e, "r", &r) || !ReadDoubleValue(e, "m", 0.0, &m) ||
        !ReadPointList(Attribute(e, "p"), &points)) {
      return false;
    }
    v->SetStroke(points, r, m, true);
    return true;
  }
  if (type == "rect" || type == "ellipse" || type == "frect") {
    double r = 0.0;
    // Only frect carries a line width; rect and ellipse leave r at 0 and do not use it.
    if (type == "frect" && !ReadIntRangeDouble(e, "r", &r)) return false;
    TRectValues rc;
    if (!ReadRectValues(e, &rc)) return false;
    if (type == "rect") {
      v->SetRect(rc.x, rc.y, rc.w, rc.h);
    } else if (type == "ellipse") {
      v->SetEllipse(rc.x, rc.y, rc.w, rc.h);
    } else {
      v->SetFrameRect(rc.x, rc.y, rc.w, rc.h, r);
    }
    // Read after the Set call, so a round present in the file overrides what that call left in
    // prop.
    return ReadRound(e, &v->prop);
  }
  if (type == "poly" || type == "frame" || type == "line") {
    std::vector<CVector2<double>> points;
    if (!ReadPointList(Attribute(e, "p"), &points)) return false;
    if (type == "poly") {
      v->SetPolygon(points, false, 1.0);
      if (!ReadRound(e, &v->prop)) return false;
      const std::string oddEven = Attribute(e, "oddEven");
      // Same rule as round: only "true" sets it, and absence keeps the current value.
      if (!oddEven.empty()) v->prop.oddEven = oddEven == "true";
      return true;
    }
    double r = 0.0;
    // A polygon has returned above without a width; frame and line require r.
    if (!ReadIntRangeDouble(e, "r", &r)) return false;
    if (type == "frame") {
      v->SetFrame(points, r);
    } else {
      v->SetLine(points, false, 0.5, r);
    }
    return true;
  }
  *known = false;
  // An unknown word returns true with *known false and the object untouched.
  return true;
}

}  // namespace sarn
