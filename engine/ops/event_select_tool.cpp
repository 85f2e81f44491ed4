/*
 * The select tool's rectangle, ellipse, polygon and magic-wand steps, each combining a shape with
 * the active selection's 8-bit mask. Every step resolves the target, records the undo step through
 * Push (the whole mask for a new selection, only the changed rectangle for add or subtract),
 * changes the mask and sets the selection kind. It then rebuilds the marching ants and refreshes
 * the levels through CMangaAfter. Rectangle and ellipse take their sizes from a TBox normalised to
 * positive width and height, and their rotation from the view's shape angle.
 */
#include "engine/ops/event_select_tool.h"

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_undo.h"
#include "engine/document/progress_link.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/draw/polygon_info.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_select.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/filter_aa.h"
#include "engine/raster/tile_blt.h"
#include "engine/draw/shape.h"

namespace sarn {
namespace {

// Indexed by the clamped op: 0 new, 1 add, 2 subtract.
constexpr const char* kRectLabels[3] = {"Select (Rect)", "Select (+Rect)", "Select (-Rect)"};
constexpr const char* kEllipseLabels[3] = {"Select (Ellipse)", "Select (+Ellipse)", "Select (-Ellipse)"};
constexpr const char* kPolygonLabels[3] = {"Select (Polygon)", "Select (+Polygon)", "Select (-Polygon)"};
constexpr const char* kWandLabels[3] = {"Select (Auto)", "Select (+Auto)", "Select (-Auto)"};

// Any op outside 0..2 becomes a new selection, so 5 or -1 selects from scratch and the label
// arrays are never read out of range.
int ClampOp(int op) { return (op < 0 || op > 2) ? 0 : op; }

// Antialiasing and oversampling both follow the control's selectAA; without a control both stay
// off.
CPolygonInfo SelectPolyInfo(const CMangaControl* c) {
  CPolygonInfo info;
  info.antialias = c && c->selectAA;
  info.oversample = c && c->selectAA;
  return info;
}

// Without an undo stack the step is applied unrecorded.
void Push(CMangaEvent* event, const TOpTarget& t, const NRECT& rect, const char* label) {
  if (event->undo) event->undo->PushUndoSelectRect(t.select->mask, &rect, t.selectIndex, t.select->kind, label);
}

// A new selection clears the whole mask, so its undo step must cover every pixel.
NRECT Whole(const CImageTile8& m) { return NRECT(0, 0, m.Width(), m.Height()); }

// Refresh of a shape step: op 0 rebuilds the levels from scratch over the changed
// rectangle, add and subtract refresh the changed and the previous extent.
void RefreshShape(CMangaEvent* event, const TOpTarget& t, int op, const NRECT& changed, const NRECT& before) {
  if (op == 0) {
    CMangaAfter::SelectEditNew(event, t.select, changed.x, changed.y, changed.width, changed.height);
  } else {
    NRECT u = changed;
    u.Add(&before);
    CMangaAfter::SelectEdit(event, t.select, u.x, u.y, u.width, u.height);
  }
}

// (x, y, w, h) is the dragged box in document pixels, (sw, sh) its size along the screen's axes.
struct TBox {
  double x, y, w, h, sw, sh;
};

// Turns a box dragged left or up into one of positive size: x 10, w -4 becomes x 6, w 4.
void Normalise(TBox* b) {
  if (b->w < 0) {
    b->x += b->w;
    b->w = -b->w;
  }
  if (b->h < 0) {
    b->y += b->h;
    b->h = -b->h;
  }
}

// The changed square of a rotated shape: side 2 sqrt 2 d + 10 around the centre.
NRECT RotatedSquare(const TBox& b) {
  // d is half the diagonal of the on-screen size: sw 6, sh 8 give d 5, a side of about 24.1 and,
  // after truncation, a 24-pixel square on the box's centre.
  const double d = std::sqrt((b.sw / 2) * (b.sw / 2) + (b.sh / 2) * (b.sh / 2));
  const double s = 2.0 * std::sqrt(2.0) * d + 10.0;
  const double cx = b.x + b.w * 0.5, cy = b.y + b.h * 0.5;
  return NRECT(static_cast<int>(cx - s / 2), static_cast<int>(cy - s / 2), static_cast<int>(s), static_cast<int>(s));
}

// Only a selection holding a tile is cleared, so a degenerate shape over an empty selection
// records nothing.
void ClearIfAny(CMangaEvent* event, const TOpTarget& t) {
  if (HasTile(t.select->mask)) EventSelectClear(event);
}

}  // namespace

void EventSelectRect(CMangaEvent* event, double x, double y, double w, double h, double sw, double sh, int op) {
  if (EventLocked()) return;
  op = ClampOp(op);
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) return;
  TBox b{x, y, w, h, sw, sh};
  Normalise(&b);
  const CMangaControl* c = event->control;
  const bool round = c && c->selectRound;
  const double rate = c ? c->selectRoundRatio : 1.0;
  const double rot = event->view ? event->view->ShapeAngle() : 0.0;
  // Only an unrotated, unrounded rectangle is filled directly as pixels; every other case goes
  // through a polygon.
  const bool plain = rot == 0.0 && !round;
  CImageTile8& mask = t.select->mask;

  // Coordinates truncate toward zero: x 3.9, w 5.8 give x 3, width 5.
  NRECT ir(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h));
  bool inside = true;
  if (plain) {
    // Only the plain rectangle is tested against and clipped to the canvas; rotated or round
    // shapes keep the unclipped box.
    inside = ir.HitTest(mask.Width(), mask.Height());
    ir.Clip(mask.Width(), mask.Height());
  }
  const double area = plain ? static_cast<double>(ir.width) * ir.height : b.w * b.h;
  // The step becomes a clear when both the area and the screen size are zero, or when a plain
  // rectangle fails HitTest; a plain one's area is measured after clipping.
  if (!((area != 0 || b.sw * b.sh != 0) && inside)) {
    ClearIfAny(event, t);
    return;
  }
  const double cx = b.x + b.w * 0.5, cy = b.y + b.h * 0.5;
  // Unrotated, the changed area is the integer box (clipped when plain); rotated, it is the square
  // from RotatedSquare.
  const NRECT changed = rot != 0.0 ? RotatedSquare(b) : ir;
  // Taken before the change so that add and subtract also refresh where the old selection reached.
  const NRECT before = TileExtent(mask);
  Push(event, t, op == 0 ? Whole(mask) : changed, kRectLabels[op]);
  if (op == 0) {
    mask.Clear();
    // A new selection keeps the rectangle kind only when plain; any add or subtract makes the kind
    // a general shape.
    t.select->kind = (rot == 0.0 && !round) ? kSelectRect : kSelectShape;
  } else {
    t.select->kind = kSelectShape;
  }
  // Subtract paints 0 into the mask, new and add paint 255.
  const TBpp8 value(op == 2 ? 0 : 255);
  if (plain) {
    CFillInfo<TBpp8> fill;
    fill.mode = kFillSet;
    fill.opacity = 255;
    fill.color = value;
    mask.Fill(&fill, ir.x, ir.y, ir.width, ir.height);
    mask.Optimize(&ir);
  } else {
    CShape shape;
    if (round) shape.RoundRect(cx, cy, b.sw, b.sh, rot, rate);
    else shape.Rect(cx, cy, b.sw, b.sh, rot);
    CPolygonInfo info = SelectPolyInfo(c);
    FillPolygon_(&mask, shape.points, value, 255, &info);
  }
  if (op == 0 && plain) {
    // A new plain rectangle gets its outline from the rectangle alone; every other case traces the
    // whole mask.
    t.select->ants.GetRegionRect(&mask, ir.x, ir.y, ir.width, ir.height);
  } else {
    t.select->ants.GetRegion(&mask);
  }
  RefreshShape(event, t, op, changed, before);
}

void EventSelectEllipse(CMangaEvent* event, double x, double y, double w, double h, double sw, double sh,
                        int op) {
  if (EventLocked()) return;
  op = ClampOp(op);
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) return;
  TBox b{x, y, w, h, sw, sh};
  Normalise(&b);
  // Unlike the rectangle, the test is on the unclipped sizes, so an ellipse off the canvas still
  // records a step.
  if (b.w * b.h == 0 && b.sw * b.sh == 0) {
    ClearIfAny(event, t);
    return;
  }
  const double rot = event->view ? event->view->ShapeAngle() : 0.0;
  const double cx = b.x + b.w * 0.5, cy = b.y + b.h * 0.5;
  // Unrotated, the changed box is the integer box grown by 2 on each side: x 10, w 20 give x 8,
  // width 24.
  const NRECT changed = rot != 0.0 ? RotatedSquare(b)
                                   : NRECT(static_cast<int>(b.x) - 2, static_cast<int>(b.y) - 2,
                                           static_cast<int>(b.w) + 4, static_cast<int>(b.h) + 4);
  CImageTile8& mask = t.select->mask;
  const NRECT before = TileExtent(mask);
  Push(event, t, op == 0 ? Whole(mask) : changed, kEllipseLabels[op]);
  if (op == 0) mask.Clear();
  t.select->kind = kSelectShape;
  CShape shape;
  // A rotated ellipse uses the screen-axis size, an unrotated one the document size.
  if (rot != 0.0) shape.Ellipse(cx, cy, b.sw, b.sh, rot);
  else shape.Ellipse(cx, cy, b.w, b.h, 0.0);
  CPolygonInfo info = SelectPolyInfo(event->control);
  FillPolygon_(&mask, shape.points, TBpp8(op == 2 ? 0 : 255), 255, &info);
  // Only subtract, which writes zeros, optimizes the changed area.
  if (op == 2) mask.Optimize(&changed);
  RefreshShape(event, t, op, changed, before);
  t.select->ants.GetRegion(&mask);
}

void EventSelectPolygon(CMangaEvent* event, std::vector<CVector2<double>>& points, int op) {
  if (EventLocked()) return;
  op = ClampOp(op);
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) {
    // Cleared here too, so the caller's list is empty on every return.
    points.clear();
    return;
  }
  NRECT box;
  // The bounding box of the truncated vertices, grown by Extend(1, 1), is the changed area for add
  // and subtract.
  for (const CVector2<double>& p : points) box.Add(static_cast<int>(p.x), static_cast<int>(p.y));
  box.Extend(1, 1);
  CImageTile8& mask = t.select->mask;
  const NRECT before = TileExtent(mask);
  Push(event, t, op == 0 ? Whole(mask) : box, kPolygonLabels[op]);
  if (op == 0) mask.Clear();
  t.select->kind = kSelectShape;
  const CMangaControl* c = event->control;
  std::vector<CVector2<double>> outline = points;
  // With rounding on, the vertices become a Bezier shape and its exported vertices are filled;
  // fewer than three points stay as given.
  if (c && c->selectRound && points.size() >= 3) {
    CBezierPath path;
    path.CreateShape(points, c->selectRoundRatio);
    outline.clear();
    path.ExportVertex(outline);
  }
  // With fewer than three vertices nothing is filled, yet the step is recorded and a new selection
  // is left cleared.
  if (outline.size() >= 3) {
    CPolygonInfo info = SelectPolyInfo(c);
    const TBpp8 value(op == 2 ? 0 : 255);
    // selectOddEven picks the even-odd rule for overlapping parts, otherwise the non-zero winding
    // rule decides what is inside.
    if (c && c->selectOddEven) FillPolygon_(&mask, outline, value, 255, &info);
    else FillPolygonNZ_(&mask, outline, value, 255, &info);
    if (op == 2) mask.Optimize(&box);
  }
  NRECT r = box;
  // A new selection refreshes the box together with the previous extent, through SelectEdit rather
  // than SelectEditNew.
  if (op == 0) r.Add(&before);
  CMangaAfter::SelectEdit(event, t.select, r.x, r.y, r.width, r.height);
  t.select->ants.GetRegion(&mask);
  points.clear();
}

void EventSelectWand(CMangaEvent* event, int x, int y, int op, int grow, ProgressCallback progress) {
  if (EventLocked()) return;
  // Taken after the check and held until return, so the other commands do nothing while the wand
  // grows.
  CEventLockScope lock;
  // Cancellable: the window shows only when the growing takes over a second.
  CProgressBracket bracket(true);
  op = ClampOp(op);
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) return;
  const CMangaControl* c = event->control;
  CImageTile8 wand;
  int ofsx = 0, ofsy = 0;
  bool built = false;
  // wandType 1 makes the active layer the reference; any other value, or no control, the
  // document's composite.
  if (c && c->wandType == 1) {
    CMangaLayer* layer = t.layer;
    if (!layer) return;
    ofsx = layer->ofsx;
    ofsy = layer->ofsy;
    // The click moves into the layer's own pixels; the result is moved back by the same offsets.
    const int sx = x - ofsx, sy = y - ofsy;
    switch (layer->type) {
      case kLayer32bpp: {
        if (!wand.Resize(layer->img32.Width(), layer->img32.Height())) return;
        // With an overlay, a copy of the layer receives the overlay's render at minus the layer
        // offsets and the fill reads that copy, so the layer's own pixels are never written.
        if (layer->overlay.Exists()) {
          CImageTile32 copy;
          if (!copy.Copy(layer->img32)) return;
          CBltInfo<TBpp32> info;
          info.type = kBltNormalDA;
          info.opacity = 255;
          BltTT(&info, copy, -ofsx, -ofsy, layer->overlay.render, 0, 0, layer->overlay.render.Width(),
                layer->overlay.render.Height());
          built = FillBucket32(copy, wand, sx, sy, TBpp8(255), nullptr);
        } else {
          built = FillBucket32(layer->img32, wand, sx, sy, TBpp8(255), nullptr);
        }
        break;
      }
      case kLayer8bpp:
        if (!wand.Resize(layer->img8.Width(), layer->img8.Height())) return;
        built = FillBucket(layer->img8, wand, sx, sy, TBpp8(255), nullptr);
        break;
      case kLayer1bpp:
        if (!wand.Resize(layer->img1.Width(), layer->img1.Height())) return;
        built = FillBucket(layer->img1, wand, sx, sy, TBpp8(255), nullptr);
        break;
      case kLayerVector: {
        // Vector objects are rendered at the document's size, so click and result need no offset.
        ofsx = ofsy = 0;
        CImageTile32 objects;
        if (!objects.Resize(t.engine->width, t.engine->height) || !wand.Resize(t.engine->width, t.engine->height))
          return;
        layer->RenderObjects(&objects, progress);
        built = FillBucket(objects, wand, x, y, TBpp8(255), nullptr);
        break;
      }
      // Other layer kinds leave built false, so nothing is recorded.
      default:
        break;
    }
  } else {
    if (!wand.Resize(t.engine->width, t.engine->height)) return;
    // Without a control wandRef counts as true; the engine's cache is cleared after the fill.
    built = FillBucketFast(t.engine, wand, x, y, TBpp8(255), !c || c->wandRef, nullptr);
    t.engine->ClearCache();
  }
  // A fill that did not take, such as a click outside the reference, returns before any record.
  if (!built) return;
  // A failed grow also returns before any record or change of the mask.
  if (grow > 0 && !Extend(wand, grow, progress)) return;
  if (c && c->wandAA) {
    const NRECT r = TileExtent(wand);
    FilterAA(&wand, &r);
  }

  CImageTile8& mask = t.select->mask;
  const NRECT r = TileExtent(wand);
  // The wand's extent in document pixels: offsets (100, 50) and an extent at (10, 20) give a
  // change at (110, 70) of the same size.
  const NRECT changed(r.x + ofsx, r.y + ofsy, r.width, r.height);
  Push(event, t, op == 0 ? Whole(mask) : changed, kWandLabels[op]);
  t.select->kind = kSelectShape;
  CBltInfo<TBpp8> info;
  info.opacity = 255;
  // A new selection clears the mask and ORs the wand in; add and subtract blend it with kBltAdd or
  // kBltSub.
  if (op == 0) {
    mask.Clear();
    info.type = kBltOr;
  } else {
    info.type = op == 1 ? kBltAdd : kBltSub;
  }
  // An empty wand extent skips the blit but still records and refreshes.
  if (!r.IsNull()) mask.Blt(&info, changed.x, changed.y, wand, r.x, r.y, r.width, r.height);
  if (op == 2) mask.Optimize(&changed);
  if (op == 0) {
    CMangaAfter::SelectEditNew(event, t.select, changed.x, changed.y, changed.width, changed.height);
  } else {
    CMangaAfter::SelectEdit(event, t.select, changed.x, changed.y, changed.width, changed.height);
  }
  t.select->ants.GetRegion(&mask);
}

}  // namespace sarn
