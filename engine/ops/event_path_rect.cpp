/*
 * Implements the object tool's band selection on vector layers. Anchors gives each object a set of
 * points, which are mapped to client pixels and tested against the band. Holds tests one image
 * point against an object's shape for the click fallback. EventPathRect runs the band pass first,
 * then the point under the corner, then the nearest anchor. It returns after the band pass when
 * that pass leaves a selection, except in mode 1, which always runs the corner test too.
 */
#include "engine/ops/event_path_rect.h"

#include <cmath>
#include <vector>

#include "engine/document/event_lock.h"
#include "engine/document/manga_engine.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/ops/op_target.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

using V2 = CVector2<double>;

// The outline points of an object followed by the midpoints of its sides.
std::vector<V2> Anchors(const CMangaVector* v) {
  // Polygons, frames and lines use their own points, and every other type uses the four corners of
  // its rectangle.
  std::vector<V2> pts;
  const TVectorType t = v->prop.type;
  if (t == kVectorPolygon || t == kVectorFrame || t == kVectorLine) {
    pts = v->points;
  } else {
    const NRECT r = (t == kVectorImage || t == kVectorText) ? v->RectVertexRect() : v->rect;
    pts = {V2(r.x, r.y), V2(r.x + r.width, r.y), V2(r.x + r.width, r.y + r.height), V2(r.x, r.y + r.height)};
  }
  const size_t n = pts.size();
  // Closed shapes add one midpoint per side, including the side from the last point back to the
  // first. A rectangle gives 4 corners plus 4 midpoints, 8 anchors in all, while lines and single
  // points add none.
  if (n >= 2 && t != kVectorLine) {
    for (size_t i = 0; i < n; ++i) {
      const V2 a = pts[i], b = pts[(i + 1) % n];
      pts.emplace_back((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
    }
  }
  return pts;
}

// px, py are image coordinates, floored to whole pixels for the rectangle tests.
bool Holds(const CMangaVector* v, double px, double py) {
  const TVectorType t = v->prop.type;
  const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  if (t == kVectorRect || t == kVectorEllipse || t == kVectorFrameRect || t == kVector3D) return v->rect.Inside(ix, iy);
  if (t == kVectorImage || t == kVectorText) return v->RectVertexRect().Inside(ix, iy);
  if ((t == kVectorPolygon || t == kVectorFrame) && v->points.size() >= 3) {
    const auto& p = v->points;
    // The point counts as inside when every edge's cross product has the same sign; zero products,
    // where the point is on an edge's line, do not count against it. Lines, and polygons with
    // fewer than 3 points, never hold a point.
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const V2 a = p[i], b = p[(i + 1) % p.size()];
      const double c = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
      const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
      if (s != 0 && sign != 0 && s != sign) return false;
      if (s != 0) sign = s;
    }
    return true;
  }
  return false;
}

}  // namespace

TFormUpdateFlag EventPathRect(CMangaEvent* event, int x, int y, int w, int h, int mode) {
  if (EventLocked()) return 0;
  // A negative size flips the band so that x, y is its top-left corner; for example x 50, w -20
  // gives x 30, w 20.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || t.layer->type != kLayerVector) return 0;
  auto& objs = t.layer->vectors;
  if (objs.Count() == 0) return 0;
  // Mode 0 clears the selection first, unless no object is visible, in which case nothing changes
  // and 0 is returned.
  if (mode == 0) {
    bool anyVisible = false;
    for (int i = 0; i < objs.Count(); ++i) anyVisible = anyVisible || objs.At(i)->prop.visible;
    if (!anyVisible) return 0;
    objs.ClearSelection();
  }
  const IEventView* view = event->view;
  auto toClient = [view](const V2& p) {
    V2 c = p;
    if (view) view->ImageToClient(p.x, p.y, &c.x, &c.y);
    return c;
  };
  const NRECT band(x, y, w, h);
  // w / 2 is integer division, so an odd width drops the half pixel.
  const double cx = x + w / 2, cy = y + h / 2;
  // best starts high, so the first anchor measured becomes nearest.
  double best = 999999.0;
  int nearest = 0;
  // Objects are walked from last to first. Each object stops at its first anchor inside the band,
  // so mode 2 toggles it only once; anchors after that break are not measured for nearest.
  for (int i = objs.Count() - 1; i >= 0; --i) {
    for (const V2& a : Anchors(objs.At(i))) {
      const V2 c = toClient(a);
      const double d = std::hypot(c.x - cx, c.y - cy);
      if (d < best) best = d, nearest = i;
      // A zero-size band, a plain click, matches an anchor whose truncated client position equals
      // x, y exactly.
      if (band.Inside(static_cast<int>(c.x), static_cast<int>(c.y)) ||
          (w == 0 && h == 0 && static_cast<int>(c.x) == x && static_cast<int>(c.y) == y)) {
        objs.SetSelected(i, mode == 2 ? !objs.IsSelected(i) : true);
        if (objs.IsSelected(i)) objs.current = i;
        break;
      }
    }
  }
  const TFormUpdateFlag flags = fuObjectView | fuCanvasView;
  if (objs.SelectedCount() > 0 && mode != 1) return flags;
  double ix = x, iy = y;
  // The corner is mapped back to image pixels, since Holds works in image space.
  if (view) view->ClientToImage(x, y, &ix, &iy);
  // Only the topmost (last) object holding the point is selected.
  for (int i = objs.Count() - 1; i >= 0; --i) {
    if (Holds(objs.At(i), ix, iy)) {
      objs.SetSelected(i, true);
      objs.current = i;
      break;
    }
  }
  if (objs.SelectedCount() > 0) return flags;
  // As a last resort, the object with the nearest anchor is selected; this is object 0 if no
  // anchor came closer than the starting value.
  objs.ClearSelection();
  objs.current = nearest;
  objs.SetSelected(nearest, true);
  return flags;
}

}  // namespace sarn
