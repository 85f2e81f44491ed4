/*
 * Feeds strokes to a facade's event hub as left-button presses, moves and releases, first mapping
 * each image point to client coordinates through the facade's view. ReplayPoints produces that
 * event sequence for both point types, and each DrawStroke picks the pressure and whether to move
 * onto the last point. ReplayScript walks a parsed script in order, applying brush, colour, zoom
 * and selection commands and replaying each stroke with the normal brush, while a CToolRestore
 * holds the user's tool until it returns.
 */
#include "engine/headless/stroke_replay.h"

#include <cmath>
#include <numbers>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/devtools/manga_bench.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/tool_restore.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_select.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"

namespace sarn {
namespace {

constexpr int32_t kReplayLeftButton = 1;

// moveToLast: the pointer also moves onto the last point before it is released, as
// a real pointer does, so that the stroke reaches it (the release adds no point).
template <class Point, class Pressure>
void ReplayPoints(ViewWindow window, CMangaMobile& mobile, const std::vector<Point>& points, Pressure pressure,
                  bool moveToLast) {
  (void)window;  // the hub redraws through the facade's view
  MangaBench()->ClearBrush();
  // With two points and moveToLast the events are a press at the first, a move to the second and a
  // release there; without it there is a press and a release with no move between. One point gives
  // only a press and a release, and no points give only the cleared brush timings.
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    double cx = 0.0, cy = 0.0;
    mobile.View->ImageToClient(points[i].x, points[i].y, &cx, &cy);
    const double p = pressure(points[i]);
    if (i == 0) mobile.Event->OnMouseDown(kReplayLeftButton, cx, cy, p);
    if (i + 1 == n) {
      if (moveToLast && i > 0) mobile.Event->OnMouseMove(kReplayLeftButton, cx, cy, p);
      mobile.Event->OnMouseUp(kReplayLeftButton, cx, cy, p);
    } else if (i > 0) {
      mobile.Event->OnMouseMove(kReplayLeftButton, cx, cy, p);
    }
  }
}

}  // namespace

void SetStroke(std::vector<CVector2<double>>& points, int count) {
  points.clear();
  for (int i = 0; i < count; ++i) {
    // Each step is i/count of three quarters of a turn, so the last point stops one step short of
    // 270 degrees; with count 4 the angles are 0, 67.5, 135 and 202.5 degrees.
    const double angle = static_cast<double>(i) / count * 2.0 * std::numbers::pi * 0.75;
    points.push_back(CVector2<double>(1500.0 + 1200.0 * std::sin(angle), 1500.0 + 1200.0 * std::cos(angle)));
  }
}

void DrawStroke(ViewWindow window, CMangaMobile& mobile, const std::vector<CVector2<double>>& points) {
  ReplayPoints(window, mobile, points, [](const CVector2<double>&) { return 1.0; }, false);
}

void DrawStroke(ViewWindow window, CMangaMobile& mobile, const std::vector<TScriptPoint>& points) {
  ReplayPoints(window, mobile, points, [](const TScriptPoint& p) { return p.pressure; }, true);
}

void ReplayScript(ViewWindow window, CMangaMobile& mobile, const TStrokeScript& script, int64_t* totals) {
  CMangaBench* bench = MangaBench();
  CToolRestore restore;
  MangaTool().SetBrushNormal();
  // Taken once after SetBrushNormal, so the brush and width commands below change the same brush
  // every stroke draws with.
  CBrushInfo* brush = mobile.Control->BrushNormal();
  for (const TScriptCommand& c : script.commands) {
    switch (c.op) {
      case TScriptOp::BrushPen: brush->SetPen(); break;
      case TScriptOp::BrushAir: brush->SetAir(); break;
      case TScriptOp::Width: brush->width = c.value; break;
      case TScriptOp::Color: mobile.Control->SetColor(TBpp32(c.color)); break;
      case TScriptOp::Zoom: mobile.View->event->OnZoom(window, c.value); break;
      case TScriptOp::SelectAll: EventSelectAll(mobile.Event); break;
      case TScriptOp::Stroke:
        DrawStroke(window, mobile, c.points);
        // Each stroke starts the brush group again: keep what this one took.
        if (totals)
          for (int s = kBenchDraw; s <= kBenchView; ++s) totals[s] += bench->Ms(s);
        break;
    }
  }
  // The slots past kBenchView are not restarted per stroke, so they are added once, after the last
  // command.
  if (totals)
    for (int s = kBenchView + 1; s < CMangaBench::kSlotCount; ++s) totals[s] += bench->Ms(s);
}

}  // namespace sarn
