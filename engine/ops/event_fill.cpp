// Every shape fill: lock test, input checks, then either one object on a vector layer
// or a coverage mask painted through the masked fill of the layer's depth.

#include "engine/ops/event_fill.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/bezier_path.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/draw/polygon_info.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/util/angle.h"
#include "engine/util/manga_string.h"
#include "engine/draw/shape.h"
#include "engine/draw/shape2.h"

namespace sarn {
namespace {

using TPoints = std::vector<CVector2<double>>;

// Per-shape constants: the undo label for a raster fill, the undo label for a vector add, the
// message number that AddObject passes to S to name the new object, and the object type it stores.
struct TShapeKind {
  const char* fillLabel;
  const char* addLabel;
  int nameMessage;
  TVectorType vectorType;
};

constexpr TShapeKind kRect{"Fill (Rect)", "Add (Rect)", 11, kVectorRect};
constexpr TShapeKind kEllipse{"Fill (Ellipse)", "Add (Ellipse)", 13, kVectorEllipse};
// kFrameRect and kFrame share name message 19, so objects of both kinds get the same name text
// after their number.
constexpr TShapeKind kFrameRect{"Fill (RectFrame)", "Add (RectFrame)", 19, kVectorFrameRect};
constexpr TShapeKind kPolygon{"Fill (Polygon)", "Add (Polygon)", 14, kVectorPolygon};
constexpr TShapeKind kLine{"Fill (Line)", "Add (Line)", 15, kVectorLine};
constexpr TShapeKind kFrame{"Fill (Frame)", "Add (Frame)", 19, kVectorFrame};

// Shapes lie turned on the page only in a view turned by other than a right angle.
double ShapeAngle(CMangaEvent* event) { return event->view ? event->view->ShapeAngle() : 0.0; }

// Paints the rasterised mask onto the active raster layer and refreshes.
void PaintMask(CMangaEvent* event, const TOpTarget& t, CImageTile8& mask, TBpp32 color, const char* label) {
  // Each Fill*_ helper paints the colour through the coverage mask at its own pixel depth, records
  // the undo step under label and returns the changed rectangle, which LayerEdit then refreshes.
  NRECT r;
  switch (t.layer->type) {
    case kLayer32bpp:
      r = CMangaAfter::Fill32_(color, mask, t.engine, event->undo, label);
      break;
    case kLayer8bpp:
      r = CMangaAfter::Fill8_(color, mask, t.engine, event->undo, label);
      break;
    case kLayer1bpp:
      r = CMangaAfter::Fill1_(color, mask, t.engine, event->undo, label);
      break;
    default:
      break;
  }
  CMangaAfter::LayerEdit(event, t.layer, r);
}

// Rasterises through draw into a fresh document-sized coverage mask and paints it.
void RasterFill(CMangaEvent* event, const TOpTarget& t, TBpp32 color, const char* label,
                const std::function<void(CImageTile8&)>& draw) {
  // The mask takes the engine's document size, not the layer's size. If Resize fails, nothing is
  // painted and no undo step is pushed.
  CImageTile8 mask;
  if (!mask.Resize(t.engine->width, t.engine->height)) return;
  draw(mask);
  PaintMask(event, t, mask, color, label);
}

// Both antialiasing and oversampling follow the single fillAA option. With no control, both are
// off.
CPolygonInfo PolyInfo(const CMangaControl* c) {
  CPolygonInfo info;
  info.antialias = c && c->fillAA;
  info.oversample = c && c->fillAA;
  return info;
}

// Adds one object at the layer's insertion index, records it and names it; null
// when the layer is full.
CMangaVector* AddObject(CMangaEvent* event, const TOpTarget& t, const TShapeKind& kind, TBpp32 color,
                        unsigned char alpha) {
  // The insertion position comes from the layer, but the undo record uses the index that IndexOf
  // finds after the add. The two may differ, and undo has to remove the object from where it
  // actually landed.
  const int pos = t.layer->VectorAddIndex();
  CMangaVector* object = t.engine->AddVector(t.layer, pos);
  if (!object) return nullptr;
  const int index = t.layer->vectors.IndexOf(object);
  if (event->undo) event->undo->PushUndoVectorAdd(t.layerIndex, index, kind.addLabel);
  // The name is the layer's incremented object count in decimal, a space, then the message text.
  // For example, a count of 3 gives "3 " followed by the text. The ASCII digits from to_string are
  // widened one by one to char16_t.
  const int number = t.layer->IncVectorCount();
  std::u16string name;
  for (char ch : std::to_string(number)) name.push_back(static_cast<char16_t>(ch));
  name += u" ";
  name += S(static_cast<TMangaString>(kind.nameMessage));
  object->prop.name = name;
  object->prop.type = kind.vectorType;
  object->prop.color = color;
  object->prop.alpha = alpha;
  object->prop.aa = event->control && event->control->fillAA;
  return object;
}

// x, y, w and h hold the dragged rectangle. sw and sh hold the shape's size along the view's own
// axes, which only the rotated raster paths use.
struct TRectArgs {
  double x, y, w, h, sw, sh;
};

// Common head of the rectangle-shaped fills: lock, normalising, target. False when
// the operation stops here.
bool RectHead(CMangaEvent* event, TRectArgs* a, TOpTarget* t) {
  // The lock is tested before anything else, and the target is resolved only afterwards. A
  // negative size moves the origin so that x, y becomes the top-left corner: x=100 with w=-30
  // becomes x=70 with w=30.
  if (EventLocked()) return false;
  if (a->w < 0) {
    a->x += a->w;
    a->w = -a->w;
  }
  if (a->h < 0) {
    a->y += a->h;
    a->h = -a->h;
  }
  if (!ResolveTarget(event, t) || !t->LayerEditable()) return false;
  return true;
}

void RectObject(CMangaEvent* event, const TOpTarget& t, const TShapeKind& kind, const TRectArgs& a,
                TBpp32 color, unsigned char alpha, bool requireArea) {
  // Rectangles and ellipses with zero width or height add no object. Frame rects pass requireArea
  // false, so a flat one is still added.
  if (requireArea && a.w * a.h == 0) return;
  CMangaVector* object = AddObject(event, t, kind, color, alpha);
  if (!object) return;
  // The object keeps the unrotated dragged rectangle with its coordinates truncated to int.
  // Neither sw/sh nor the view angle is stored.
  object->rect = NRECT(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.w), static_cast<int>(a.h));
  // Only plain rectangles take the rounding settings, and only frame rects take the line width,
  // which is truncated to an integer.
  if (kind.vectorType == kVectorRect && event->control) {
    object->prop.round = event->control->fillRound;
    object->prop.roundRate = event->control->fillRoundRatio;
  }
  if (kind.vectorType == kVectorFrameRect && event->control) {
    object->prop.lineWidth = static_cast<int32_t>(event->control->fillWidth);
  }
  CMangaAfter::VectorEdit(event, t.layer, object, static_cast<int>(a.x), static_cast<int>(a.y),
                          static_cast<int>(a.w), static_cast<int>(a.h));
}

// The smooth closed curve through the points, flattened.
TPoints Smooth(const TPoints& pts, double rate) {
  // CreateShape builds a smooth closed curve through the points with the given rate. ExportVertex
  // then flattens it back into a point list for the polygon filler.
  CBezierPath path;
  path.CreateShape(pts, rate);
  TPoints out;
  path.ExportVertex(out);
  return out;
}

// Point-list head: lock (list kept), count check and closing duplicate, target.
bool ListHead(CMangaEvent* event, TPoints& points, size_t minCount, bool dropClosing, TOpTarget* t) {
  // No lock test is done here. Callers test the lock first and return, which is why the list
  // survives while the lock is held. Every other refusal clears it.
  if (points.size() < minCount) {
    points.clear();
    return false;
  }
  // A last point equal to the first, as when a polygon is closed by clicking its start again, is
  // removed so the outline has no zero-length edge. This happens after the count check.
  if (dropClosing && points.size() >= 2 && points.front().x == points.back().x &&
      points.front().y == points.back().y) {
    points.pop_back();
  }
  if (!ResolveTarget(event, t) || !t->LayerEditable()) {
    points.clear();
    return false;
  }
  return true;
}

}  // namespace

void EventFillRect(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                   double shapeHeight, TBpp32 color, unsigned char alpha) {
  TRectArgs a{x, y, w, h, shapeWidth, shapeHeight};
  TOpTarget t;
  if (!RectHead(event, &a, &t)) return;
  // On a vector layer, one object replaces the raster path, and the shape size and the view angle
  // play no part.
  if (t.layer->type == kLayerVector) {
    RectObject(event, t, kRect, a, color, alpha, true);
    return;
  }
  const CMangaControl* c = event->control;
  const bool round = c && c->fillRound;
  // Without a control, the rounding ratio defaults to 1.0.
  const double rate = c ? c->fillRoundRatio : 1.0;
  const double angle = ShapeAngle(event);
  // The centre is taken after normalising. A drag from (10,10) with w=20 and h=20 gives the centre
  // (20,20), about which the turned shape is built.
  const double cx = a.x + a.w * 0.5, cy = a.y + a.h * 0.5;
  RasterFill(event, t, color, kRect.fillLabel, [&](CImageTile8& mask) {
    // An unturned, unrounded rectangle skips polygon rasterising. It fills the truncated dragged
    // rectangle straight into the mask with alpha as the coverage value, so it has no antialiased
    // edge.
    if (angle == 0.0 && !round) {
      CFillInfo<TBpp8> fill;
      fill.mode = kFillBlend;
      fill.opacity = 255;
      fill.color = TBpp8(alpha);
      mask.Fill(&fill, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.w),
                static_cast<int>(a.h));
      return;
    }
    CShape shape;
    if (round) {
      shape.RoundRect(cx, cy, a.sw, a.sh, angle, rate);
    } else {
      shape.Rect(cx, cy, a.sw, a.sh, angle);
    }
    CPolygonInfo info = PolyInfo(c);
    FillPolygon_(&mask, shape.points, TBpp8(alpha), 255, &info);
  });
}

void EventFillEllipse(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                      double shapeHeight, TBpp32 color, unsigned char alpha) {
  TRectArgs a{x, y, w, h, shapeWidth, shapeHeight};
  TOpTarget t;
  if (!RectHead(event, &a, &t)) return;
  if (t.layer->type == kLayerVector) {
    RectObject(event, t, kEllipse, a, color, alpha, true);
    return;
  }
  // An unturned view fills the dragged rectangle's own ellipse (w, h). Only a turned view uses the
  // shape size sw, sh.
  const double angle = ShapeAngle(event);
  const double cx = a.x + a.w * 0.5, cy = a.y + a.h * 0.5;
  RasterFill(event, t, color, kEllipse.fillLabel, [&](CImageTile8& mask) {
    CShape shape;
    if (angle != 0.0) {
      shape.Ellipse(cx, cy, a.sw, a.sh, angle);
    } else {
      shape.Ellipse(cx, cy, a.w, a.h, 0.0);
    }
    CPolygonInfo info = PolyInfo(event->control);
    FillPolygon_(&mask, shape.points, TBpp8(alpha), 255, &info);
  });
}

void EventFillFrameRect(CMangaEvent* event, double x, double y, double w, double h, double shapeWidth,
                        double shapeHeight, TBpp32 color, unsigned char alpha) {
  TRectArgs a{x, y, w, h, shapeWidth, shapeHeight};
  TOpTarget t;
  if (!RectHead(event, &a, &t)) return;
  if (t.layer->type == kLayerVector) {
    RectObject(event, t, kFrameRect, a, color, alpha, false);
    return;
  }
  const double angle = ShapeAngle(event);
  // Without a control, the band width defaults to 10.0.
  const double width = event->control ? event->control->fillWidth : 10.0;
  TPoints corners;
  // In an unturned view the band follows the dragged rectangle's corners. In a turned view each
  // half-size corner (±s, ±tt) is rotated by the view angle about the centre and then moved to it.
  if (angle == 0.0) {
    corners = {{a.x, a.y}, {a.x + a.w, a.y}, {a.x + a.w, a.y + a.h}, {a.x, a.y + a.h}};
  } else {
    const double cx = a.x + a.w * 0.5, cy = a.y + a.h * 0.5;
    const double s = a.sw * 0.5, tt = a.sh * 0.5;
    double co, si;
    CosSin(angle, &co, &si);
    auto at = [&](double px, double py) { return CVector2<double>{cx + px * co - py * si, cy + px * si + py * co}; };
    corners = {at(-s, -tt), at(s, -tt), at(s, tt), at(-s, tt)};
  }
  RasterFill(event, t, color, kFrameRect.fillLabel, [&](CImageTile8& mask) {
    CShape2 band;
    // Frame builds the closed band of the given width around the corners as contours. These are
    // filled with the same routine EventFillPolygon uses for the odd-even rule.
    band.Frame(corners, width, true);
    CPolygonInfo info = PolyInfo(event->control);
    FillPolygon_(&mask, band.contours, TBpp8(alpha), 255, &info);
  });
}

void EventFillPolygon(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color,
                      unsigned char alpha) {
  // The lock test comes before ListHead, so a locked call keeps the caller's list. The list needs
  // 3 points, and a closing duplicate is dropped.
  if (EventLocked()) return;
  TOpTarget t;
  if (!ListHead(event, points, 3, true, &t)) return;
  const CMangaControl* c = event->control;
  const bool round = c && c->fillRound;
  const double rate = c ? c->fillRoundRatio : 1.0;
  // The vector object stores the clicked points together with the rounding and odd-even settings.
  // The raster path instead smooths the outline here when rounding is on.
  if (t.layer->type == kLayerVector) {
    if (CMangaVector* object = AddObject(event, t, kPolygon, color, alpha)) {
      object->points = points;
      object->prop.round = round;
      object->prop.roundRate = rate;
      object->prop.oddEven = c && c->fillOddEven;
      CMangaAfter::VectorEdit(event, t.layer, object);
    }
  } else {
    const TPoints outline = round ? Smooth(points, rate) : points;
    RasterFill(event, t, color, kPolygon.fillLabel, [&](CImageTile8& mask) {
      CPolygonInfo info = PolyInfo(c);
      // fillOddEven picks the odd-even rule. Without it, or without a control, self-overlapping
      // areas are filled by the nonzero rule.
      if (c && c->fillOddEven) {
        FillPolygon_(&mask, outline, TBpp8(alpha), 255, &info);
      } else {
        FillPolygonNZ_(&mask, outline, TBpp8(alpha), 255, &info);
      }
    });
  }
  // The list is emptied only after a successful run, ready for the next shape.
  points.clear();
}

void EventFillLine(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color, unsigned char alpha) {
  if (EventLocked()) return;
  TOpTarget t;
  // A line needs only two points. It is open, so a last point equal to the first is kept.
  if (!ListHead(event, points, 2, false, &t)) return;
  const CMangaControl* c = event->control;
  const double width = c ? c->fillWidth : 10.0;
  if (t.layer->type == kLayerVector) {
    if (CMangaVector* object = AddObject(event, t, kLine, color, alpha)) {
      object->points = points;
      object->prop.round = c && c->fillRound;
      object->prop.roundRate = c ? c->fillRoundRatio : 1.0;
      object->prop.lineWidth = static_cast<int32_t>(width);
      CMangaAfter::VectorEdit(event, t.layer, object);
    }
  } else {
    RasterFill(event, t, color, kLine.fillLabel, [&](CImageTile8& mask) {
      CShape shape;
      // NLine turns the polyline into an outline of the given width. The nonzero rule keeps the
      // places where the stroke crosses itself filled.
      shape.NLine(points, width);
      CPolygonInfo info = PolyInfo(c);
      FillPolygonNZ_(&mask, shape.points, TBpp8(alpha), 255, &info);
    });
  }
  points.clear();
}

void EventFillFrame(CMangaEvent* event, std::vector<CVector2<double>>& points, TBpp32 color,
                    unsigned char alpha) {
  if (EventLocked()) return;
  TOpTarget t;
  // A frame is a closed point list: at least 3 points, with the closing duplicate dropped as for
  // polygons.
  if (!ListHead(event, points, 3, true, &t)) return;
  const CMangaControl* c = event->control;
  const double width = c ? c->fillWidth : 10.0;
  if (t.layer->type == kLayerVector) {
    if (CMangaVector* object = AddObject(event, t, kFrame, color, alpha)) {
      object->points = points;
      object->prop.lineWidth = static_cast<int32_t>(width);
      CMangaAfter::VectorEdit(event, t.layer, object);
    }
  } else {
    RasterFill(event, t, color, kFrame.fillLabel, [&](CImageTile8& mask) {
      CShape2 band;
      // The band is built around the points themselves without any smoothing, and its contours are
      // filled as for the frame rect.
      band.Frame(points, width, true);
      CPolygonInfo info = PolyInfo(c);
      FillPolygon_(&mask, band.contours, TBpp8(alpha), 255, &info);
    });
  }
  points.clear();
}

}  // namespace sarn
