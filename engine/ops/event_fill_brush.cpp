// The stroke is drawn first against the undo baseline copy, which still holds the
// old pixels afterwards; the record is pushed from it over the rectangle drawn.

#include "engine/ops/event_fill_brush.h"

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/catmull_rom.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/util/angle.h"

namespace sarn {
namespace {

// InitStrokePoint gives every other field of the stroke point its initial value before position
// and pressure are set.
TStrokePoint Point(double x, double y, double pressure) {
  TStrokePoint p;
  InitStrokePoint(p);
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  return p;
}

}  // namespace

std::vector<TStrokePoint> BrushShapePoints(const std::vector<CVector2<double>>& points, bool taper, bool smooth,
                                           int ofsx, int ofsy, int* range) {
  std::vector<TStrokePoint> out;
  *range = 0;
  // With two points, samples are taken every 0.5 pixel, with n = int(2d) and t = k/(2d). For (0,0)
  // to (3,4): d=5, n=10, t runs from 0 to 0.9, and the last sample is (2.7,3.6), so range is 10.
  // Coincident points give the point twice with range 1, so a single dab can still be drawn.
  if (points.size() < 2) return out;
  if (points.size() == 2) {
    const CVector2<double> p0 = points[0], p1 = points[1];
    const double d = Distance(p1.x - p0.x, p1.y - p0.y);
    if (d == 0.0) {
      out.push_back(Point(p0.x - ofsx, p0.y - ofsy, 1.0));
      out.push_back(Point(p0.x - ofsx, p0.y - ofsy, 1.0));
      *range = 1;
      return out;
    }
    const int n = static_cast<int>(2.0 * d);
    for (int k = 0; k < n; ++k) {
      const double t = k / (2.0 * d);
      out.push_back(Point(p0.x + (p1.x - p0.x) * t - ofsx, p0.y + (p1.y - p0.y) * t - ofsy, 1.0));
    }
    *range = n;
    return out;
  }
  // With smooth, the list is densified through a Catmull-Rom curve; otherwise the points are used
  // as they are.
  std::vector<CVector2<double>> pts;
  if (smooth) {
    CCatmullRom::CreateStroke(points, pts);
  } else {
    pts = points;
  }
  const int N = static_cast<int>(pts.size());
  // The taper length J is int(0.4·N), which is 0 for N ≤ 2, so short lists keep pressure 1. For
  // N=10, J=4: j=0..3 gives 0, .25, .5, .75; j=4..6 gives 1; j=7..9 gives .5, .25, 0. The range is
  // then N-1 = 9.
  const int J = static_cast<int>(N * 0.4);
  for (int j = 0; j < N; ++j) {
    double pressure = 1.0;
    if (taper && J > 0) {
      if (j < J) pressure = static_cast<double>(j) / J;
      else if (j > N - J) pressure = static_cast<double>(N - 1 - j) / J;
    }
    // Subtracting the layer offset turns document coordinates into the layer image's own
    // coordinates.
    out.push_back(Point(pts[j].x - ofsx, pts[j].y - ofsy, pressure));
  }
  *range = N - 1;
  return out;
}

void EventFillBrush(CMangaEvent* event, const std::vector<CVector2<double>>& points, bool taper, bool smooth) {
  if (EventLocked() || points.size() < 2) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.LayerEditable()) return;
  if (!event->control || !event->brush || !event->tool) return;
  CBrushInfo* info = event->StrokeBrush();
  if (!info) return;
  CMangaLayer* layer = t.layer;
  CMangaEngine* e = t.engine;
  const CImageTile8* mask = t.HasSelection() ? &t.select->mask : nullptr;
  CMangaControl& c = *event->control;
  CBrushStroke& stroke = c.stroke;
  CMangaBrush& brush = event->brush->brush;

  // The stroke is shared control state. Its own smoothing and bezier mode are switched off because
  // the points are already densified, and it is emptied before the points are added and again at
  // the end.
  stroke.smoothing = 0;
  stroke.bezier = false;
  stroke.Clear();
  int range = 0;
  std::vector<TStrokePoint> pts = BrushShapePoints(points, taper, smooth, layer->ofsx, layer->ofsy, &range);
  if (pts.empty()) return;
  for (TStrokePoint& p : pts) stroke.Add(p, 1.0, true, false);

  CMangaBrushUpdateInfo upd;
  // The width is taken at pressure 1.0. The erase tool uses eraseDither. The stamp tool's test is
  // applied last, so it wins whenever IsBrushStamp is true, and it dithers only when stampType is
  // 2.
  upd.width = info->Width(1.0);
  upd.colour = c.Color();
  upd.backColour = c.ColorBG();
  upd.antialias = c.brushAA;
  upd.dither = c.brushDither;
  if (event->tool->IsBrushErase()) upd.dither = c.eraseDither;
  if (event->tool->IsBrushStamp()) upd.dither = c.stampType == 2;
  const char* label = "Brush (Shape)";

  // ClearDensityInBrush_Begin must be paired with ClearDensityInBrush_Close. The default branch
  // closes it before returning, as the normal path does at the end.
  ClearDensityInBrush_Begin(e, info);
  brush.SetMaskOffset(layer->ofsx, layer->ofsy);
  brush.SetProtectAlpha(layer->protectAlpha);
  switch (layer->type) {
    case kLayer32bpp:
      // The brush draws into the layer image, while the engine's copy of the same depth stays the
      // baseline. The undo step is later pushed from that copy.
      brush.Set32(&stroke, &layer->img32, &e->copy32, &e->density, &e->innerDensity, &e->paintWork, mask,
                  &e->blurWork32);
      break;
    case kLayer8bpp:
      brush.Set8(&stroke, &layer->img8, &e->copy8, &e->density, &e->innerDensity, mask, &e->blurWork8);
      break;
    case kLayer1bpp:
      brush.Set1(&stroke, &layer->img1, &e->copy1, &e->density, &e->innerDensity, mask);
      break;
    default:
      ClearDensityInBrush_Close(e);
      stroke.Clear();
      return;
  }

  NRECT dirty;
  TStrokePoint last = pts.back();
  // Update is run only when SetBrushMethod accepts the last point. It draws over parameters 0 to
  // range.
  if (event->brush->SetBrushMethod(&last)) {
    brush.firstDab = true;
    brush.Update(&stroke, &dirty, &upd, 0, range);
  }
  // The dirty rectangle is clipped to the layer image before the old pixels are recorded from the
  // copy and the image is optimised. 1-bit layers reach the default branch, because other types
  // have already returned.
  if (!dirty.IsNull()) {
    switch (layer->type) {
      case kLayer32bpp:
        dirty.Clip(layer->img32.Width(), layer->img32.Height());
        event->undo->PushUndoRect(e->copy32, &dirty, t.layerIndex, label);
        layer->img32.Optimize(&dirty);
        break;
      case kLayer8bpp:
        dirty.Clip(layer->img8.Width(), layer->img8.Height());
        event->undo->PushUndoRect(e->copy8, &dirty, t.layerIndex, label);
        layer->img8.Optimize(&dirty);
        break;
      default:
        dirty.Clip(layer->img1.Width(), layer->img1.Height());
        event->undo->PushUndoRect(e->copy1, &dirty, t.layerIndex, label);
        layer->img1.Optimize(&dirty);
        break;
    }
  }
  CMangaAfter::LayerEdit(event, layer, dirty);
  // The view's dirty area is in document coordinates, so the layer offset is added back.
  if (!dirty.IsNull() && event->view) {
    event->view->AddDirty(NRECT(dirty.x + layer->ofsx, dirty.y + layer->ofsy, dirty.width, dirty.height));
  }
  ClearDensityInBrush_Close(e);
  e->Edit();
  stroke.Clear();
}

// Only a resolved layer is required here: no editability check, no undo record and no density
// setup. The truncated points are bounds-checked against the layer size.
void EventFillBrush_Debug(CMangaEvent* event, const std::vector<CVector2<double>>& points, bool, bool) {
  if (EventLocked() || points.size() < 2) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return;
  CMangaLayer* layer = t.layer;
  if (layer->type == kLayer32bpp) {
    std::vector<CVector2<double>> dense;
    CCatmullRom::CreateStroke(points, dense);
    for (const CVector2<double>& p : dense) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (x >= 0 && y >= 0 && x < layer->Width() && y < layer->Height()) {
        layer->img32.PixelSet(x, y, Bpp32(0xFF000000));
      }
    }
  }
  CMangaAfter::LayerEdit(event, layer, true);
  t.engine->Edit();
}

}  // namespace sarn
