/*
 * Connects the tool gestures' interface to the library's event functions. Each override forwards
 * its arguments to the sarn function of the same name. The bool overrides wrap that call in
 * Recorded, so they report whether an undo step appeared, while the TFormUpdateFlag overrides
 * return the callee's flags unchanged. DocumentEventOps hands out a single function-static
 * instance to install.
 */
#include "engine/input/event_view.h"
#include "engine/ops/event_div_frame.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_path_rect.h"
#include "engine/ops/event_material.h"
#include "engine/ops/event_ops_impl.h"

#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_fill.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_fill_bucket.h"
#include "engine/ops/event_fill_grad.h"
#include "engine/ops/event_select.h"
#include "engine/ops/event_select_tool.h"
#include "engine/ops/manga_after.h"

namespace sarn {
namespace {

// Runs the operation and tells whether it recorded an undo step.
template <class F>
bool Recorded(CMangaEvent& event, F&& run) {
  // Two counters are sampled, so either a changed record or a new step counts as recorded.
  const int before = event.undo ? event.undo->changeCount : 0;
  const int steps = event.undo ? event.undo->steps : 0;
  run();
  // With no undo there is nothing to compare, so the call counts as recorded whatever it did.
  if (!event.undo) return true;
  // Example: changeCount 7 and steps 3 before, then 7 and 4 after, gives true; an operation that
  // returned early leaves both counters alone and gives false.
  return event.undo->changeCount != before || event.undo->steps != steps;
}

}  // namespace

bool CEventOpsImpl::EventFillPolygon(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) {
  // list is a local copy, so nothing the callee does to its argument reaches the caller's points;
  // the same holds for the line, frame and polygon-select calls below.
  TPointList list = points;
  return Recorded(event, [&] { sarn::EventFillPolygon(&event, list, color, density); });
}
bool CEventOpsImpl::EventFillLine(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) {
  TPointList list = points;
  return Recorded(event, [&] { sarn::EventFillLine(&event, list, color, density); });
}
bool CEventOpsImpl::EventFillFrame(CMangaEvent& event, const TPointList& points, TBpp32 color, uint8_t density) {
  TPointList list = points;
  return Recorded(event, [&] { sarn::EventFillFrame(&event, list, color, density); });
}
bool CEventOpsImpl::EventSelectPolygon(CMangaEvent& event, const TPointList& points, TSelectOp op) {
  TPointList list = points;
  return Recorded(event, [&] { sarn::EventSelectPolygon(&event, list, op); });
}
bool CEventOpsImpl::EventFillBrush(CMangaEvent& event, const TPointList& points, bool taper, bool smooth) {
  // Unlike the polygon fills, the brush passes points straight through without a copy.
  return Recorded(event, [&] { sarn::EventFillBrush(&event, points, taper, smooth); });
}
bool CEventOpsImpl::EventFillRect(CMangaEvent& event, double x, double y, double w, double h, double vw, double vh,
                                  TBpp32 color, uint8_t alpha) {
  // The rectangle and the view size vw, vh go to the callee unchanged; how they are interpreted is
  // left to it.
  return Recorded(event, [&] { sarn::EventFillRect(&event, x, y, w, h, vw, vh, color, alpha); });
}
bool CEventOpsImpl::EventFillEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw,
                                     double vh, TBpp32 color, uint8_t alpha) {
  return Recorded(event, [&] { sarn::EventFillEllipse(&event, x, y, w, h, vw, vh, color, alpha); });
}
bool CEventOpsImpl::EventFillFrameRect(CMangaEvent& event, double x, double y, double w, double h, double vw,
                                       double vh, TBpp32 color, uint8_t alpha) {
  return Recorded(event, [&] { sarn::EventFillFrameRect(&event, x, y, w, h, vw, vh, color, alpha); });
}
bool CEventOpsImpl::EventSelectRect(CMangaEvent& event, double x, double y, double w, double h, double vw,
                                    double vh, TSelectOp op) {
  return Recorded(event, [&] { sarn::EventSelectRect(&event, x, y, w, h, vw, vh, op); });
}
bool CEventOpsImpl::EventSelectEllipse(CMangaEvent& event, double x, double y, double w, double h, double vw,
                                       double vh, TSelectOp op) {
  return Recorded(event, [&] { sarn::EventSelectEllipse(&event, x, y, w, h, vw, vh, op); });
}
bool CEventOpsImpl::EventSelectWand(CMangaEvent& event, int x, int y, TSelectOp op, int grow,
                                    ProgressCallback progress) {
  return Recorded(event, [&] { sarn::EventSelectWand(&event, x, y, op, grow, progress); });
}
// The move and the clear report through Recorded as well, so a locked event or a missing selection
// gives false.
bool CEventOpsImpl::EventSelectMove(CMangaEvent& event, int dx, int dy) {
  return Recorded(event, [&] { sarn::EventSelectMove(&event, dx, dy); });
}
bool CEventOpsImpl::EventSelectClear(CMangaEvent& event) {
  return Recorded(event, [&] { sarn::EventSelectClear(&event); });
}
bool CEventOpsImpl::EventFillGrad(CMangaEvent& event, int x0, int y0, int x1, int y1, ProgressCallback progress) {
  return Recorded(event, [&] { sarn::EventFillGrad(&event, x0, y0, x1, y1, progress); });
}
bool CEventOpsImpl::EventFillBucket(CMangaEvent& event, int x, int y, TBpp32 color, uint8_t /*alpha*/, int grow,
                                    ProgressCallback progress) {
  // grow and progress are passed on, but alpha is dropped here.
  return Recorded(event, [&] { sarn::EventFillBucket(&event, x, y, color, grow, progress); });
}
// Returns the callee's flags directly, with no undo check; the object band selection records no
// step.
TFormUpdateFlag CEventOpsImpl::EventPathRect(CMangaEvent& event, int cx, int cy, int w, int h, int op) {
  return sarn::EventPathRect(&event, cx, cy, w, h, op);
}

bool CEventOpsImpl::EventDivFrame(CMangaEvent& event, int x0, int y0, int x1, int y1, bool ctrl) {
  return Recorded(event, [&] { sarn::EventDivFrame(&event, x0, y0, x1, y1, ctrl); });
}

// apply is passed on unchanged, and the result is the callee's flags rather than a recorded test.
TFormUpdateFlag CEventOpsImpl::EventLayerMove(CMangaEvent& event, bool apply) {
  return sarn::EventLayerMove(&event, apply);
}

TFormUpdateFlag CEventOpsImpl::EventLayerMovePart(CMangaEvent& event) {
  // event.view is checked before FloatingPixels is asked, so an event with no view passes nullptr.
  CMangaViewFloating* floating = event.view ? event.view->FloatingPixels() : nullptr;
  return sarn::EventLayerMovePart(&event, floating);
}

TFormUpdateFlag CEventOpsImpl::EventLayerRotate(CMangaEvent& event, double cx, double cy) {
  return sarn::EventLayerRotate(&event, cx, cy);
}

// Material edits are keyed by label and report through Recorded, like the fill and select calls.
bool CEventOpsImpl::EventDeleteMaterial(CMangaEvent& event, const std::string& label) {
  return Recorded(event, [&] { sarn::EventDeleteMaterial(&event, label); });
}

bool CEventOpsImpl::EventUpperMaterial(CMangaEvent& event, const std::string& label) {
  return Recorded(event, [&] { sarn::EventUpperMaterial(&event, label); });
}

bool CEventOpsImpl::EventLowerMaterial(CMangaEvent& event, const std::string& label) {
  return Recorded(event, [&] { sarn::EventLowerMaterial(&event, label); });
}

// Tells the after-edit hook about one object of a layer; a null layer does nothing, and
// objectIndex is passed to At as given.
void CEventOpsImpl::VectorEdit(CMangaEvent& event, CMangaLayer* layer, int objectIndex) {
  if (!layer) return;
  CMangaAfter::VectorEdit(&event, layer, layer->vectors.At(objectIndex));
}

// A function-local static, built on the first call and shared by every caller after that.
CEventOpsImpl& DocumentEventOps() {
  static CEventOpsImpl ops;
  return ops;
}

}  // namespace sarn
