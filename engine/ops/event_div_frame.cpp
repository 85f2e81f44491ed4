/*
 * Splits panel frames, either along a dragged line or at a clicked point, on vector layers (frame
 * objects) and on bitmap layers (overlay frame materials). Every split leaves the original object
 * as one piece and adds a copy as the other. A gap is opened between the pieces, half on each side
 * of the cut, from sizes set in the preferences or the tool options. Crossings finds where the
 * drag meets an outline; a frame is cut only when it meets the drag at exactly two points. Each
 * operation checks the object limit before pushing its undo record and changing anything, so a
 * refused split leaves the document and its history untouched.
 */
#include "engine/ops/event_div_frame.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/line.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/util/units.h"
#include "engine/vector/manga_vector.h"

namespace sarn {
namespace {

using V2 = CVector2<double>;

struct TCross {
  // The crossing point in document coordinates.
  V2 p;
  // Index of the outline edge that runs from point edge to point edge+1.
  int edge = 0;
  V2 off;  // materials: the offset along the edge
};

std::vector<V2> RectOutline(int x, int y, int w, int h) {
  // The corners run top-left, top-right, bottom-right, bottom-left. Edges 0 to 3 are therefore the
  // top, right, bottom and left sides.
  return {V2(x, y), V2(x + w, y), V2(x + w, y + h), V2(x, y + h)};
}

std::vector<TCross> Crossings(const std::vector<V2>& pts, const CLine& drag) {
  std::vector<TCross> out;
  const size_t n = pts.size();
  // Edges are visited in order, so the crossings come out with rising edge numbers. The split code
  // relies on this when it walks from the first crossing to the second.
  for (size_t j = 0; j < n; ++j) {
    const CLine edge(pts[j], pts[(j + 1) % n]);
    V2 c;
    if (!drag.GetCrossPoint(edge, &c)) continue;
    // Both segments must contain the point. The drag is a segment, not an endless line.
    if (drag.InRange(c) && edge.InRange(c)) out.push_back({c, static_cast<int>(j), V2()});
  }
  return out;
}

// Gaps of the frame objects: the preferences', or the tool options' when asked.
void ObjectGaps(const CMangaEvent* event, int dpi, int* gx, int* gy) {
  const CMangaSystem* sys = event->engine->system;
  // Unit 1 in the preferences means pixels. No system means millimetres, with the defaults 2 and
  // 6.
  const bool prefMm = !sys || sys->frameMarginUnit != 1;
  *gx = DivGapPixels(sys ? sys->frameMarginX : 2, prefMm, dpi);
  *gy = DivGapPixels(sys ? sys->frameMarginY : 6, prefMm, dpi);
  const CMangaControl* c = event->control;
  // The tool options' units use the opposite sense: a non-zero unit means millimetres.
  if (c && !c->divUseSettings) {
    *gx = DivGapPixels(c->divWidth, c->divWidthUnit != 0, dpi);
    *gy = DivGapPixels(c->divHeight, c->divHeightUnit != 0, dpi);
  }
}

// The first frame rect object holding the point; -1 when none.
int FrameRectAt(const CMangaLayer* layer, int x, int y) {
  if (!layer || layer->type != kLayerVector) return -1;
  for (int i = 0; i < layer->vectors.Count(); ++i) {
    const CMangaVector* v = layer->vectors.At(i);
    // Only rectangle frames are hit-tested, and the lowest index wins where rectangles overlap.
    if (v->prop.type == kVectorFrameRect && v->rect.Inside(x, y)) return i;
  }
  return -1;
}

bool IsFrame(const CMangaVector* v) { return v->prop.type == kVectorFrameRect || v->prop.type == kVectorFrame; }

void Thumbs(CMangaVector* v) {
  // Called after every change of geometry, so the thumbnail matches the new size.
  v->ResizeThumb();
  v->UpdateThumb();
}

std::vector<V2> Outline(const CMangaVector* v) {
  // A rectangle frame is turned into its four corners, so both frame kinds can be cut as polygons.
  if (v->prop.type == kVectorFrameRect) return RectOutline(v->rect.x, v->rect.y, v->rect.width, v->rect.height);
  return v->points;
}

}  // namespace

int DivGapPixels(int value, bool millimetres, int dpi) {
  // The value is read as millimetres: value × 0.1 gives centimetres. Example: 2 at 350 dpi is 0.2
  // cm, about 27.6 pixels before Cm2PixelI rounds.
  return millimetres ? Cm2PixelI(value * 0.1, dpi) : value;
}

void EventDivFrame(CMangaEvent* event, int x0, int y0, int x1, int y1, bool noMargin) {
  // A click without movement has no direction, so it splits nothing.
  if (EventLocked() || (x0 == x1 && y0 == y1)) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return;
  if (t.layer->type == kLayerVector) EventDivFrameVector(event, x0, y0, x1, y1, noMargin);
  else EventDivFrameLayer(event, x0, y0, x1, y1, false);
}

void EventDivFrameVector(CMangaEvent* event, int x0, int y0, int x1, int y1, bool noMargin) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || t.layer->type != kLayerVector) return;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  int gx = 0, gy = 0;
  ObjectGaps(event, e->Dpi(), &gx, &gy);
  // The half gap is rounded up, and the parity takes back one pixel on the far side. Example: a
  // gap of 5 gives hx 3 and ox 1, so one piece ends at cut−3 and the other starts at cut+2, 5
  // pixels apart. A gap of 4 gives cut−2 and cut+2.
  int hx = (gx + 1) / 2, hy = (gy + 1) / 2, ox = gx % 2, oy = gy % 2;
  if (noMargin) hx = hy = ox = oy = 0;
  // Steep means the drag is more vertical than horizontal. It decides which coordinate the polygon
  // cut shifts.
  const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
  const CLine drag(x0, y0, x1, y1);

  const int count = layer->vectors.Count();
  std::vector<std::pair<int, std::vector<TCross>>> cuts;
  for (int k = 0; k < count; ++k) {
    const CMangaVector* v = layer->vectors.At(k);
    if (!IsFrame(v)) continue;
    std::vector<TCross> c = Crossings(Outline(v), drag);
    // Frames touched once, or crossed at more than two points, are skipped.
    if (c.size() == 2) cuts.emplace_back(k, std::move(c));
  }
  // Every piece must fit before any frame is trimmed.
  if (cuts.empty() || count + static_cast<int>(cuts.size()) > CMangaLayer::kMaxVectors) return;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, "Div Frame");

  for (const auto& [k, c] : cuts) {
    CMangaVector* v = layer->vectors.At(k);
    const V2 c0 = c[0].p, c1 = c[1].p;
    const int e0 = c[0].edge, e1 = c[1].edge;
    const bool rectObject = v->prop.type == kVectorFrameRect;
    const NRECT r = v->rect;
    NRECT pieceRect;
    std::vector<V2> first, second;
    // A rectangle cut by a straight horizontal or vertical drag stays a rectangle. Any slanted cut
    // turns it into a polygon.
    const bool axis = rectObject && (c0.x == c1.x || c0.y == c1.y);
    if (axis) {
      // When the crossings differ more in x than in y, the cut line is horizontal: the top part
      // keeps the object, and the bottom part goes to the new piece.
      if (std::fabs(c0.x - c1.x) > std::fabs(c0.y - c1.y)) {
        const int cut = static_cast<int>(c0.y);
        const int top = cut + hy - oy;
        v->rect = NRECT(r.x, r.y, r.width, cut - r.y - hy);
        pieceRect = NRECT(r.x, top, r.width, r.y + r.height - top);
      } else {
        const int cut = static_cast<int>(c0.x);
        const int left = cut + hx - ox;
        v->rect = NRECT(r.x, r.y, cut - r.x - hx, r.height);
        pieceRect = NRECT(left, r.y, r.x + r.width - left, r.height);
      }
    } else {
      const std::vector<V2> pts = Outline(v);
      const size_t n = pts.size();
      // Moves a crossing point by the half gap in x (steep) or y, and shifts the other coordinate
      // by the edge's slope so the point keeps to the edge's line.
      auto shift = [&](const V2& p, int edge, double sign) {
        const V2 a = pts[static_cast<size_t>(edge)];
        const V2 b = pts[(static_cast<size_t>(edge) + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        if (steep) {
          const double m = sign * hx;
          return V2(p.x + m, p.y + (ex == 0 ? 0.0 : ey / ex) * m);
        }
        const double m = sign * hy;
        return V2(p.x + (ey == 0 ? 0.0 : ex / ey) * m, p.y + m);
      };
      const V2 pe0 = pts[static_cast<size_t>(e0)];
      // The sign depends on which side of its edge's first corner the crossing lies. The first
      // polygon is pulled one way, the second the other way.
      const double s = steep ? (c0.x > pe0.x ? -1.0 : 1.0) : (c0.y > pe0.y ? -1.0 : 1.0);
      // The first polygon is corners 0..e0, the two shifted crossings, then corners after e1. The
      // second is the crossings with the corners between them. Example: a vertical drag through a
      // rectangle's top (edge 0) and bottom (edge 2) gives a left piece (corner 0, c0, c1, corner
      // 3) and a right piece (c0, corners 1 and 2, c1).
      for (int i = 0; i <= e0; ++i) first.push_back(pts[static_cast<size_t>(i)]);
      first.push_back(shift(c0, e0, s));
      first.push_back(shift(c1, e1, s));
      for (size_t i = static_cast<size_t>(e1) + 1; i < n; ++i) first.push_back(pts[i]);
      second.push_back(shift(c0, e0, -s));
      for (int i = e0 + 1; i <= e1; ++i) second.push_back(pts[static_cast<size_t>(i)]);
      second.push_back(shift(c1, e1, -s));
      v->prop.type = kVectorFrame;
      v->points = first;
    }
    // The piece copies the already trimmed object, then takes its own rectangle or points.
    CMangaVector* piece = e->AddVector(layer, layer->vectors.Count() + 1);
    if (!piece) continue;
    piece->Copy(v, e);
    if (axis) {
      piece->rect = pieceRect;
    } else {
      piece->prop.type = kVectorFrame;
      piece->points = second;
    }
    Thumbs(v);
    Thumbs(piece);
  }
}

void EventDivFrameLayer(CMangaEvent* event, int x0, int y0, int x1, int y1, bool /*noMargin*/) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || !t.layer->TypeBitmap()) return;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  const CMangaControl* ctl = event->control;
  // Here the gap comes only from the tool options: the width setting for a steep drag, the height
  // setting otherwise. With no control the gap is 0.
  const bool steep = std::abs(x0 - x1) < std::abs(y0 - y1);
  int gap = 0;
  if (ctl) gap = steep ? DivGapPixels(ctl->divWidth, ctl->divWidthUnit != 0, e->Dpi())
                       : DivGapPixels(ctl->divHeight, ctl->divHeightUnit != 0, e->Dpi());
  const int h = (gap + 1) / 2;
  const int o = gap % 2;
  const CLine drag(x0, y0, x1, y1);
  const double dl = std::hypot(x1 - x0, y1 - y0);
  auto& items = layer->overlay.items;
  const int count = items.Count();

  struct TCut {
    int index;
    std::vector<V2> outline;
    std::vector<TCross> c;
    NRECT ir;
  };
  std::vector<TCut> cuts;
  for (int k = 0; k < count; ++k) {
    const CMangaLayerOverlayData* m = items.At(k);
    if (m->kind != kMaterialFrameRect && m->kind != kMaterialFramePoly) continue;
    TCut cut{k, {}, {}, NRECT()};
    if (m->kind == kMaterialFrameRect) {
      const CMangaLayerOverlayProp& p = m->prop;
      cut.ir = NRECT(static_cast<int>(p.x0), static_cast<int>(p.y0), static_cast<int>(p.x1 - p.x0),
                     static_cast<int>(p.y1 - p.y0));
      cut.outline = RectOutline(cut.ir.x, cut.ir.y, cut.ir.width, cut.ir.height);
    } else {
      cut.outline = m->prop.points;
    }
    const size_t n = cut.outline.size();
    for (size_t j = 0; j < n; ++j) {
      const V2 a = cut.outline[j], b = cut.outline[(j + 1) % n];
      const double ex = b.x - a.x, ey = b.y - a.y;
      const double el = std::hypot(ex, ey);
      if (el == 0.0 || dl == 0.0) continue;
      const CLine edge(a, b);
      V2 c;
      if (!drag.GetCrossPoint(edge, &c) || !drag.InRange(c) || !edge.InRange(c)) continue;
      // The cosine of the angle between the drag and the edge, clamped so acos stays defined under
      // rounding.
      double dot = ((x1 - x0) * ex + (y1 - y0) * ey) / (dl * el);
      dot = std::max(-1.0, std::min(1.0, dot));
      const double sn = std::sin(std::acos(dot));
      // Moving along the edge by h / sin θ moves the point h away from the drag line. Example: at
      // 90° the move is h, and at 30° it is 2h. A parallel edge (sin 0) falls back to h.
      const double d = sn == 0.0 ? h : h / sn;
      const V2 off = d == 0.0 ? V2() : V2(ex / el * d, ey / el * d);
      // A crossing too near a corner, where the offset point would leave the edge, makes the frame
      // count as not cut there.
      if (!edge.InRange(V2(c.x - off.x, c.y - off.y)) || !edge.InRange(V2(c.x + off.x, c.y + off.y))) continue;
      cut.c.push_back({c, static_cast<int>(j), off});
    }
    if (cut.c.size() != 2) continue;
    // The pieces share the two crossings: a polygon cut near a corner gains a point,
    // and none may pass the limit of points.
    const size_t between = static_cast<size_t>(cut.c[1].edge - cut.c[0].edge);
    const size_t limit = CMangaLayerOverlay::kMaxFramePoints;
    if (n - between + 2 > limit || between + 2 > limit) continue;
    cuts.push_back(std::move(cut));
  }
  if (cuts.empty() || count + static_cast<int>(cuts.size()) > CMangaLayerOverlay::kMaxMaterials) return;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, "Div Frame (Material)");
  // This variant marks the document edited itself before changing the materials.
  e->Edit();

  for (const TCut& cut : cuts) {
    CMangaLayerOverlayData* m = items.At(cut.index);
    const V2 c0 = cut.c[0].p, c1 = cut.c[1].p, f0 = cut.c[0].off, f1 = cut.c[1].off;
    const int e0 = cut.c[0].edge, e1 = cut.c[1].edge;
    CMangaLayerOverlayProp prop;
    prop.color = m->prop.color;
    prop.fw = m->prop.fw;
    bool rect = false;
    // A straight cut through a rectangle material keeps both pieces rectangles. Steep picks a
    // vertical cut, otherwise a horizontal one.
    if (m->kind == kMaterialFrameRect && (c0.x == c1.x || c0.y == c1.y)) {
      const NRECT r = cut.ir;
      rect = true;
      // The corners are rewritten from the integer rectangle before one side is moved to the cut.
      m->prop.x0 = r.x;
      m->prop.y0 = r.y;
      m->prop.x1 = r.x + r.width;
      m->prop.y1 = r.y + r.height;
      if (steep) {
        m->prop.x1 = static_cast<int>(c0.x) - h;
        prop.x0 = static_cast<int>(c0.x) + h - o;
        prop.y0 = r.y;
        prop.x1 = r.x + r.width;
        prop.y1 = r.y + r.height;
      } else {
        m->prop.y1 = static_cast<int>(c0.y) - h;
        prop.x0 = r.x;
        prop.y0 = static_cast<int>(c0.y) + h - o;
        prop.x1 = r.x + r.width;
        prop.y1 = r.y + r.height;
      }
    } else {
      const std::vector<V2>& pts = cut.outline;
      std::vector<V2> first, second;
      for (int i = 0; i <= e0; ++i) first.push_back(pts[static_cast<size_t>(i)]);
      // The offset points along the edge's direction. Subtracting it at c0 moves toward corner e0,
      // and adding it at c1 moves toward corner e1+1. Each crossing is thereby pulled into the
      // piece that keeps those corners.
      first.push_back(V2(c0.x - f0.x, c0.y - f0.y));
      first.push_back(V2(c1.x + f1.x, c1.y + f1.y));
      for (size_t i = static_cast<size_t>(e1) + 1; i < pts.size(); ++i) first.push_back(pts[i]);
      second.push_back(V2(c0.x + f0.x, c0.y + f0.y));
      for (int i = e0 + 1; i <= e1; ++i) second.push_back(pts[static_cast<size_t>(i)]);
      second.push_back(V2(c1.x - f1.x, c1.y - f1.y));
      m->kind = kMaterialFramePoly;
      m->prop.points = first;
      m->Align();
      prop.points = second;
    }
    layer->overlay.AddFrame(prop, rect, false);
    if (!rect) {
      // The new polygon is taken to be the last item and is aligned like the original.
      if (CMangaLayerOverlayData* added = items.At(items.Count() - 1)) added->Align();
    }
  }
  layer->overlay.Update();
  CMangaAfter::LayerEdit(event, layer);
}

bool CanEventDivFrameRect(CMangaEvent* event, int x, int y, int* index) {
  TOpTarget t;
  const int i = ResolveTarget(event, &t) ? FrameRectAt(t.layer, x, y) : -1;
  // The index is written even on a miss, as -1.
  if (index) *index = i;
  return i >= 0;
}

void EventDivFrameRect(CMangaEvent* event, int x, int y, bool rows) {
  if (EventLocked()) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || t.layer->type != kLayerVector) return;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  const int k = FrameRectAt(layer, x, y);
  if (k < 0) return;
  int gx = 0, gy = 0;
  ObjectGaps(event, e->Dpi(), &gx, &gy);
  // Here the half gap is rounded down, unlike the drag split.
  const int hx = gx / 2, hy = gy / 2;
  CMangaVector* v = layer->vectors.At(k);
  const NRECT r = v->rect;
  const int lw = v->prop.lineWidth;
  int top = y - r.y, bottom = r.y + r.height - y, left = x - r.x, right = r.x + r.width - x;
  // Each part must keep at least one pixel after the half gap and twice the line width. Example: a
  // rectangle at y 100 with height 200, a click at 150, hy 3 and lw 2 leave 50 − 3 − 4 = 43 above.
  if (rows && (top - hy - 2 * lw < 1 || bottom - hy - 2 * lw < 1)) return;
  if (!rows && (left - (hx + 2 * lw) < 1 || right - (hx + 2 * lw) < 1)) return;
  const CMangaSystem* sys = e->system;
  // With odd pixel margins the upper or left part loses one more pixel. This happens after the
  // size check.
  if (sys && sys->frameMarginUnit == 1) {
    if (sys->frameMarginY % 2) --top;
    if (sys->frameMarginX % 2) --left;
  }
  if (layer->vectors.Count() >= CMangaLayer::kMaxVectors) return;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, "Div Frame");
  CMangaVector* piece = e->AddVector(layer, k);
  if (!piece) return;
  // Inserting at k moves the original to k+1. The new object sits before it.
  v = layer->vectors.At(k + 1);
  piece->Copy(v, e);
  if (rows) {
    // Example: rectangle y 100, height 200, a click at 150 and hy 3 give an upper part from 100 to
    // 147 and a lower part from 153 to 300, a gap of 6.
    v->rect = NRECT(r.x, r.y, r.width, top - hy);
    piece->rect = NRECT(r.x, y + hy, r.width, bottom - hy);
  } else {
    v->rect = NRECT(r.x, r.y, left - hx, r.height);
    piece->rect = NRECT(x + hx, r.y, right - hx, r.height);
  }
  piece->prop.lineWidth = lw;
  Thumbs(v);
  Thumbs(piece);
  CMangaAfter::LayerEdit(event, layer);
}

void EventDivFrameRectN(CMangaEvent* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit) {
  if (EventLocked()) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return;
  // The bitmap variant ignores the point, the gaps and the unit. It splits the current material
  // with the tool options' gaps.
  if (t.layer->type == kLayerVector) EventDivFrameRectN_Vector(event, x, y, rows, columns, gapX, gapY, unit);
  else EventDivFrameRectN_Layer(event, rows, columns);
}

void EventDivFrameRectN_Vector(CMangaEvent* event, int x, int y, int rows, int columns, int gapX, int gapY,
                               int unit) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || t.layer->type != kLayerVector) return;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  const int k = FrameRectAt(layer, x, y);
  if (k < 0 || rows < 1 || columns < 1) return;
  // Here unit 0 means millimetres.
  const int gx = DivGapPixels(gapX, unit == 0, e->Dpi());
  const int gy = DivGapPixels(gapY, unit == 0, e->Dpi());
  CMangaVector* v = layer->vectors.At(k);
  const NRECT r = v->rect;
  // The leftover from the division stays at the bottom and right. Example: height 300, 3 rows and
  // a gap of 6 give cells of 96 at y, y+102 and y+204.
  const int cellH = (r.height - (rows - 1) * gy) / rows;
  const int cellW = (r.width - (columns - 1) * gx) / columns;
  if (cellH < 1 || cellW < 1) return;
  // The count is computed in 64 bits, so a huge rows × columns cannot wrap past the limit check.
  if (static_cast<int64_t>(layer->vectors.Count()) + int64_t{rows} * columns - 1 > CMangaLayer::kMaxVectors) return;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, "Div Frame (Vector)");
  const int lw = v->prop.lineWidth;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const NRECT cell(r.x + col * (gx + cellW), r.y + row * (gy + cellH), cellW, cellH);
      CMangaVector* target = v;
      // The first cell reuses the original object. Every other cell is a copy, and a failed insert
      // leaves that cell out.
      if (row != 0 || col != 0) {
        target = e->AddVector(layer, k);
        if (!target) continue;
        target->Copy(v, e);
      }
      target->rect = cell;
      target->prop.lineWidth = lw;
      Thumbs(target);
    }
  }
  CMangaAfter::LayerEdit(event, layer);
}

void EventDivFrameRectN_Layer(CMangaEvent* event, int rows, int columns) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || !t.layer->TypeBitmap()) return;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  auto& items = layer->overlay.items;
  CMangaLayerOverlayData* m = items.At(items.current);
  if (!m || m->kind != kMaterialFrameRect || rows < 1 || columns < 1) return;
  const CMangaControl* ctl = event->control;
  const int gx = ctl ? DivGapPixels(ctl->divWidth, ctl->divWidthUnit != 0, e->Dpi()) : 0;
  const int gy = ctl ? DivGapPixels(ctl->divHeight, ctl->divHeightUnit != 0, e->Dpi()) : 0;
  const NRECT r(static_cast<int>(m->prop.x0), static_cast<int>(m->prop.y0),
                static_cast<int>(m->prop.x1 - m->prop.x0), static_cast<int>(m->prop.y1 - m->prop.y0));
  const int cellH = (r.height - (rows - 1) * gy) / rows;
  const int cellW = (r.width - (columns - 1) * gx) / columns;
  if (cellH < 1 || cellW < 1) return;
  if (static_cast<int64_t>(items.Count()) + int64_t{rows} * columns - 1 > CMangaLayerOverlay::kMaxMaterials) return;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, "Div Frame (Material)");
  const int index = items.current;
  const TBpp32 colour = m->prop.color;
  const int fw = m->prop.fw;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const double x0 = r.x + col * (gx + cellW), y0 = r.y + row * (gy + cellH);
      CMangaLayerOverlayProp prop;
      prop.x0 = x0;
      prop.y0 = y0;
      prop.x1 = x0 + cellW;
      prop.y1 = y0 + cellH;
      prop.color = colour;
      prop.fw = fw;
      // The first cell moves the current material itself. The rest are added from the same
      // template, with its colour and frame width.
      if (row == 0 && col == 0) {
        m->SetFrameRectPos(prop.x0, prop.y0, prop.x1, prop.y1, fw);
      } else {
        layer->overlay.AddFrame(index, prop, true, false);
      }
    }
  }
  layer->overlay.Update();
  CMangaAfter::LayerEdit(event, layer);
}

}  // namespace sarn
