/*
 * Hit-tests the pointer, in client pixels, against handles of vector objects, overlay materials
 * and the floating transform. Every test converts image points through the event's view and
 * compares the distance with event.anchorRadius. Results go into an info struct for the caller's
 * drag code; OnAnchor and OnTransform clear their struct's hit fields before testing. OnAnchor
 * prefers the nearest handle and falls back to the object under the pointer; OnTransform returns 0
 * for a handle, 1 inside and 2 outside the floating box or quad.
 */
#include "engine/input/anchor_info.h"

#include <cmath>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/geometry.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/mouse_util.h"
#include "engine/util/angle.h"
#include "engine/vector/manga_vector.h"
#include "engine/draw/shape.h"

namespace sarn {
namespace {

// Starting distance, larger than any real one.
constexpr double kFar = 99999999.0;

CVector2<double> ToClient(const CMangaEvent& e, const CVector2<double>& p) {
  CVector2<double> c;
  e.view->ImageToClient(p.x, p.y, &c.x, &c.y);
  return c;
}

// The point lies inside the polygon when the cross products of consecutive edges
// never change sign (a convex outline in either winding).
bool InsideConvex(const std::vector<CVector2<double>>& pts, const CVector2<double>& p) {
  const size_t n = pts.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t k = 0; k < n; ++k) {
    const CVector2<double>& a = pts[k];
    const CVector2<double>& b = pts[(k + 1) % n];
    const double cross = (b.x - a.x) * (p.y - b.y) - (b.y - a.y) * (p.x - b.x);
    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

bool InRect(const NRECT& r, double x, double y) {
  // Half-open: the right and bottom edges lie outside.
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

// Clears every hit and drag flag and the insertion point, but leaves layer, object and vertex as
// they were.
void CAnchorInfo::EndOperation() {
  nearVertex = nearSegment = insideObject = false;
  movingVertex = reshaping = movingObject = stretchingMaterial = false;
  insertIndex = -1;
  modified = false;
  insertX = insertY = 0.0;
}

bool NearToAnchor(const CMangaEvent& event, double cx, double cy, double ix, double iy, double* distance) {
  double hx = ix, hy = iy;
  // Without a view the image point is compared as if it were already in client pixels.
  if (event.view) event.view->ImageToClient(ix, iy, &hx, &hy);
  const double d = Distance(cx - hx, cy - hy);
  if (distance) *distance = d;
  // Strict: a point exactly anchorRadius away misses.
  return d < event.anchorRadius;
}

void SetAnchorInfo(CAnchorInfo& info, int layer, int object, int vertex) {
  info.layer = layer;
  info.object = object;
  info.vertex = vertex;
}

bool OnAnchor(CMangaEvent& event, int cx, int cy, CAnchorInfo& info) {
  info.nearVertex = info.nearSegment = info.insideObject = false;
  info.layer = info.object = -1;
  CMangaEngine* engine = event.engine;
  CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  // Returns false unless the active layer is a vector layer and there is a view.
  if (!layer || !layer->TypeVector() || !event.view) return false;
  const int li = engine->ActiveIndex();
  // The current vector's index, recorded as the object for every handle hit.
  const int cur = layer->vectors.Count() > 0 ? layer->vectors.current : -1;
  double best = kFar;
  bool found = false;
  // A handle wins only when nearer than every earlier one; flag names the kind of hit.
  auto candidate = [&](const CVector2<double>& p, int handle, bool* flag) {
    double d;
    if (NearToAnchor(event, cx, cy, p.x, p.y, &d) && d < best) {
      SetAnchorInfo(info, li, cur, handle);
      *flag = true;
      best = d;
      found = true;
    }
  };
  // Finds the nearest point on the outline in client pixels; a near edge records its index and
  // that point in image coordinates for vertex insertion. It does not set found.
  auto segment = [&](const std::vector<CVector2<double>>& pts, bool closed) {
    std::vector<CVector2<double>> client;
    for (const CVector2<double>& p : pts) client.push_back(ToClient(event, p));
    int edge = -1;
    double fx = 0, fy = 0;
    const double d = NearestPos(client, closed, cx, cy, &edge, &fx, &fy);
    if (edge != -1 && d < event.anchorRadius) {
      info.nearSegment = true;
      info.insertIndex = edge;
      event.view->ClientToImage(fx, fy, &info.insertX, &info.insertY);
    }
  };
  // The last vector is tested first, as the topmost.
  for (int i = layer->vectors.Count() - 1; i >= 0; --i) {
    const CMangaVector* v = layer->vectors.At(i);
    if (!v || !layer->vectors.IsSelected(i) || !v->prop.visible) continue;
    const int t = v->prop.type;
    // Rectangle-like types offer their rect vertices; for types 11 and 12 a handle hit counts as
    // inside the object, not as a vertex.
    if (t == 1 || t == 3 || t == 6 || t == 31 || t == 11 || t == 12) {
      const bool image = t == 11 || t == 12;
      for (int k = 0; k < v->RectVertexMax(); ++k) {
        CVector2<double> p;
        v->RectVertex(&p, k);
        candidate(p, k, image ? &info.insideObject : &info.nearVertex);
      }
    } else if (t == 2 || t == 5 || t == 21) {
      const int n = static_cast<int>(v->points.size());
      for (int k = 0; k < n; ++k) candidate(v->points[k], k, &info.nearVertex);
      // Type 5 also offers edge midpoints, numbered n + k after its n vertices, with the last edge
      // closing to the first.
      if (t == 5)
        for (int k = 0; k < n; ++k)
          candidate((v->points[k] + v->points[(k + 1) % n]) * 0.5, n + k, &info.nearVertex);
      // Edge insertion is offered only on the current vector; type 21 is treated as an open
      // outline.
      if (i == cur) segment(v->points, t != 21);
    } else if (t == 20) {
      std::vector<CVector2<double>> pts;
      for (const CStrokePoint& s : v->strokePoints) pts.emplace_back(s.x, s.y);
      for (int k = 0; k < static_cast<int>(pts.size()); ++k) candidate(pts[k], k, &info.nearVertex);
      if (i == cur) segment(pts, false);
    }
  }
  // With no handle in reach, bodies are tested, visible ones only, selected or not.
  if (!found) {
    CVector2<double> p;
    event.view->ClientToImage(cx, cy, &p.x, &p.y);
    for (int i = layer->vectors.Count() - 1; i >= 0; --i) {
      const CMangaVector* v = layer->vectors.At(i);
      if (!v || !v->prop.visible) continue;
      const int t = v->prop.type;
      bool hit = false;
      if (t == 1 || t == 3 || t == 6 || t == 31)
        hit = InRect(v->rect, p.x, p.y);
      else if (t == 11 || t == 12)
        hit = InRect(v->RectVertexRect(), p.x, p.y);
      else if (t == 2 || t == 5)
        hit = InsideConvex(v->points, p);
      if (!hit) continue;
      // The topmost object under the pointer decides; an unselected one blocks
      // those below it.
      if (layer->vectors.IsSelected(i)) {
        info.insideObject = true;
        found = true;
      }
      break;
    }
  }
  // A vertex hit takes precedence over an edge hit.
  if (info.nearVertex) info.nearSegment = false;
  // With several objects selected, a vertex grab becomes a move of the whole selection.
  if (layer->vectors.SelectedCount() > 1 && info.nearVertex) {
    info.nearVertex = false;
    info.insideObject = true;
  }
  return found;
}

// Returns the first handle in reach on the current overlay item, or -1. Image and rectangular
// frames use the eight points of GetCoordinate8; polygon frames use vertices 0 to n-1, then edge
// midpoints n to 2n-1.
int OnAnchorMaterial(CMangaEvent& event, int cx, int cy) {
  CMangaLayer* layer = event.engine ? event.engine->ActiveLayer() : nullptr;
  if (!layer) return -1;
  const CMangaLayerOverlayData* m = layer->overlay.items.Current();
  if (!m) return -1;
  if (m->kind == kMaterialImage || m->kind == kMaterialFrameRect) {
    const std::vector<CVector2<double>> h = m->GetCoordinate8();
    for (int k = 0; k < static_cast<int>(h.size()); ++k)
      if (NearToAnchor(event, cx, cy, h[k].x, h[k].y, nullptr)) return k;
    return -1;
  }
  if (m->kind == kMaterialFramePoly) {
    const std::vector<CVector2<double>>& pts = m->prop.points;
    const int n = static_cast<int>(pts.size());
    for (int k = 0; k < n; ++k)
      if (NearToAnchor(event, cx, cy, pts[k].x, pts[k].y, nullptr)) return k;
    for (int k = 0; k < n; ++k) {
      const CVector2<double> mid = (pts[k] + pts[(k + 1) % n]) * 0.5;
      if (NearToAnchor(event, cx, cy, mid.x, mid.y, nullptr)) return n + k;
    }
  }
  return -1;
}

int OnTransform(CMangaEvent& event, int cx, int cy, CTransformInfo& info) {
  info.scaling = info.moving = info.rotating = false;
  info.hit = 0;
  TFloatingTransform* f = event.view ? event.view->Floating() : nullptr;
  // Mode 0 means no transform is in progress.
  if (!f || event.view->TransformMode() == 0) return -1;
  int result = -1;
  const bool ctrl = KeyHeld(event, CMangaKeyState::kCtrl);
  if (!f->free) {
    // Box centre in image coordinates, floating offset included.
    const CVector2<double> c(f->rect.x + f->rect.width * 0.5 + f->ofsX, f->rect.y + f->rect.height * 0.5 + f->ofsY);
    CShape box;
    box.Rect8(c.x, c.y, f->rect.width * f->zoomX, f->rect.height * f->zoomY, f->rot);
    info.handle = -1;
    // The loop does not stop at a hit, so among overlapping handles the last one in reach is kept.
    for (int k = 0; k < 8 && k < static_cast<int>(box.points.size()); ++k) {
      double d;
      if (NearToAnchor(event, cx, cy, box.points[k].x, box.points[k].y, &d) && d < kFar) {
        info.handle = k;
        info.pressX = cx;
        info.pressY = cy;
        result = 0;
      }
    }
    if (result == -1) {
      const CVector2<double> cc = ToClient(event, c);
      const double dx = cx - cc.x;
      const double dy = cy - cc.y;
      const double a = f->rot;
      // Turns the client offset by the floating rotation and the view angle, then divides by view
      // zoom, half size and floating zoom, so the box spans -1 to 1. With width 100, zoomX 1, zoom
      // 2 and no rotation, a pointer 120 px right gives 120 / 2 / 50 = 1.2, so 2.
      const double u = dx * std::cos(a) + dy * std::sin(a);
      const double v = -dx * std::sin(a) + dy * std::cos(a);
      const double b = event.view->ViewAngle();
      double cosB, sinB;
      CosSin(b, &cosB, &sinB);
      const double z = event.view->Zoom();
      const double lx = (u * cosB - v * sinB) / z / (f->rect.width * 0.5) / f->zoomX;
      const double ly = (u * sinB + v * cosB) / z / (f->rect.height * 0.5) / f->zoomY;
      result = std::fabs(lx) > 1.0 || std::fabs(ly) > 1.0 ? 2 : 1;
    }
  }
  if (f->free || ctrl) {
    // During an affine transform the corners are those of its box, where a switch to
    // the free transform starts.
    const std::array<CVector2<double>, 4> v = f->free ? f->v : AffineCorners(*f);
    int freeResult = -1;
    info.handle = -1;
    // Corners are handles 0 to 3 and edge midpoints 4 to 7; a midpoint in reach overrides a
    // corner.
    for (int k = 0; k < 4; ++k) {
      if (NearToAnchor(event, cx, cy, v[k].x, v[k].y, nullptr)) {
        info.handle = k;
        freeResult = 0;
      }
    }
    for (int k = 0; k < 4; ++k) {
      const CVector2<double> mid = (v[k] + v[(k + 1) % 4]) * 0.5;
      if (NearToAnchor(event, cx, cy, mid.x, mid.y, nullptr)) {
        info.handle = 4 + k;
        freeResult = 0;
      }
    }
    if (freeResult == -1) {
      if (f->free) {
        CVector2<double> p;
        event.view->ClientToImage(cx, cy, &p.x, &p.y);
        // The free quad is tested in image coordinates, as InsideConvex allows either winding.
        std::vector<CVector2<double>> quad(f->v.begin(), f->v.end());
        freeResult = InsideConvex(quad, p) ? 1 : 2;
      } else {
        info.handle = -1;
        freeResult = result;  // the affine classification stands
      }
    }
    result = freeResult;
  }
  // Stored as well so the drag code can read the classification later.
  info.hit = result;
  return result;
}

}  // namespace sarn
