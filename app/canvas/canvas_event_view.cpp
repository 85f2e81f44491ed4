/*
 * Adapts the canvas's view object for gesture and tool code. Reads of rotation, zoom, mirror and
 * floating-transform state go straight to the view's info and floating parts. Commands go to its
 * event handler together with the window. Most commands that move or redraw the view first clear
 * the rubber band and mark. These two overlays are stored on the canvas widget found for the
 * window. They are shown by redisplaying the last composed picture rather than by rendering again.
 */
#include "app/canvas/canvas_event_view.h"

#include <cmath>

#include "app/canvas/canvas_widget.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

// Read-only accessors touch neither the overlays nor the picture.
double CCanvasEventView::ViewAngle() const { return view_->info->rot; }
bool CCanvasEventView::UseRM() const { return view_->info->UseRM(); }
int CCanvasEventView::TransformMode() const { return view_->floating->TransformMode(); }

double CCanvasEventView::TransformOfsX() const { return view_->floating->TransformOfsX(); }
double CCanvasEventView::TransformOfsY() const { return view_->floating->TransformOfsY(); }
double CCanvasEventView::MovePartOfsX(bool lock) const { return view_->floating->MovePartOfsX(lock); }
double CCanvasEventView::MovePartOfsY(bool lock) const { return view_->floating->MovePartOfsY(lock); }

void CCanvasEventView::ClientToImage(double cx, double cy, double* x, double* y) const {
  view_->ClientToImage(cx, cy, x, y);
}

void CCanvasEventView::ImageToClient(double x, double y, double* cx, double* cy) const {
  view_->ImageToClient(x, y, cx, cy);
}

double CCanvasEventView::Zoom() const { return view_->info->zoom; }
bool CCanvasEventView::UseMirror() const { return view_->info->UseMirror(); }
double CCanvasEventView::MirrorX() const { return view_->info->mirrorX; }
double CCanvasEventView::MirrorY() const { return view_->info->mirrorY; }

void CCanvasEventView::SetRotation(double radians) {
  ClearOverlays();
  view_->event->OnSetRot(window_, NormalizeRotOnce(radians), false, true);
}

void CCanvasEventView::ZoomStep(bool in, double cx, double cy) {
  ClearOverlays();
  // The client point is truncated toward zero before the handler sees it; for example, 10.9
  // becomes 10 and -0.5 becomes 0.
  const int x = static_cast<int>(cx);
  const int y = static_cast<int>(cy);
  if (in) {
    view_->event->OnZoomIn(window_, x, y);
  } else {
    view_->event->OnZoomOut(window_, x, y);
  }
}

// The same as ZoomStep, but no pointer position is passed to the handler.
void CCanvasEventView::ZoomStepCenter(bool in) {
  ClearOverlays();
  if (in) {
    view_->event->OnZoomIn(window_);
  } else {
    view_->event->OnZoomOut(window_);
  }
}

void CCanvasEventView::SetZoom(double zoom) {
  ClearOverlays();
  view_->event->OnZoom(window_, zoom);
}

void CCanvasEventView::Center(double x, double y) {
  ClearOverlays();
  view_->event->OnCenter(window_, x, y);
}

void CCanvasEventView::MoveNA(double imageX, double imageY, double clientX, double clientY) {
  ClearOverlays();
  // Only the client point is truncated to integers; the image point stays fractional.
  view_->event->OnMoveNA(window_, imageX, imageY, static_cast<int>(clientX), static_cast<int>(clientY));
}

void CCanvasEventView::EndDrag() {
  ClearOverlays();
  // The view state is settled first, then redrawn, then the scroll bars are brought in line with
  // the result.
  view_->info->AlignView();
  view_->ResetMargin();
  view_->UpdateView(window_);
  view_->CorrectScrollBar();
}

void CCanvasEventView::CorrectScrollBar() { view_->CorrectScrollBar(); }

void CCanvasEventView::UpdateViewPart(const NRECT& rect) {
  // Unlike the full redraws, this does not clear the band or mark first.
  CUpdateViewState st = CUpdateViewState::Default();
  view_->UpdateViewPart(window_, rect.x, rect.y, rect.width, rect.height, st);
}

void CCanvasEventView::AddDirty(const NRECT& rect) {
  // Only records the rectangle in the view; no redraw happens here.
  view_->AddDirty(rect.x, rect.y, rect.width, rect.height);
}

// ---------------------------------------------------------------- gestures

int CCanvasEventView::ClientWidth() const { return view_->ClientWidth(); }
int CCanvasEventView::ClientHeight() const { return view_->ClientHeight(); }
bool CCanvasEventView::CursorInside() const { return view_->CursorInside(); }
// Only the position is forwarded; unlike the other event calls, no window is passed.
void CCanvasEventView::TrackPointer(int x, int y) { view_->event->OnMouseMove(x, y); }
void CCanvasEventView::SetBaseMark(bool shown) { view_->aux->baseMark = shown; }

void CCanvasEventView::SetHighlightVertex(bool shown, int index) {
  // The vector renderer shows the guide of this vertex of the current object.
  view_->editingObject = shown;
  // The part index is -1 whenever the guide is hidden, whatever index the caller passed.
  view_->editingPart = shown ? index : -1;
}

void CCanvasEventView::UpdateView() {
  ClearOverlays();
  view_->UpdateView(window_);
}

void CCanvasEventView::UpdateView(const TViewRedraw& flags) {
  ClearOverlays();
  // Each redraw flag is copied field by field, and forceFull maps onto forceRender. Any other
  // field keeps the value from the state's default construction.
  CUpdateViewState st;
  st.interactive = flags.interactive;
  st.plain = flags.plain;
  st.forceRender = flags.forceFull;
  st.quality = flags.quality;
  st.guides = flags.guides;
  st.display = flags.display;
  view_->UpdateView(window_, st);
}

void CCanvasEventView::UpdateViewDirty() {
  ClearOverlays();
  view_->UpdateViewDirty(window_);
}

void CCanvasEventView::DisposeScrollCache() { view_->DisposeScrollCache(); }

void CCanvasEventView::ShowRubberBand(const TRubberBand& band) {
  // With no canvas widget for this window, the band is dropped and nothing is shown.
  CCanvasWidget* canvas = CCanvasWidget::Find(window_);
  if (!canvas) return;
  canvas->rubberBand = band;
  // Re-showing the last composed picture erases the previous band; the canvas paints
  // the new one over it in the same synchronous repaint.
  view_->DisplayView(window_);
}

void CCanvasEventView::ClearRubberBand() {
  CCanvasWidget* canvas = CCanvasWidget::Find(window_);
  // Returning early when no band is shown keeps a no-op clear from scheduling a repaint.
  if (!canvas || canvas->rubberBand.empty()) return;
  canvas->rubberBand.clear();
  // A redraw that follows may show only a part; the rest is repainted later.
  canvas->update();
}

void CCanvasEventView::ClearOverlays() {
  // The band is cleared whether or not a mark is shown.
  ClearRubberBand();
  CCanvasWidget* canvas = CCanvasWidget::Find(window_);
  // The mark is cleared, and a repaint is scheduled, only when it is currently shown.
  if (!canvas || !canvas->markShown) return;
  canvas->markShown = false;
  canvas->update();
}

void CCanvasEventView::UpdateViewRuler() { view_->UpdateViewRuler(window_); }
void CCanvasEventView::UpdateBrushCursor(int diameter) { view_->UpdateBrushCursor(diameter); }

void CCanvasEventView::DisplayBrushSize(bool noKey, bool stampView, int stampX, int stampY) {
  view_->DisplayBrushSize(window_, noKey, stampView, stampX, stampY);
}

void CCanvasEventView::ShowMark(int x, int y) {
  CCanvasWidget* canvas = CCanvasWidget::Find(window_);
  if (!canvas) return;
  // Over the last composed picture, like the band: the kept view buffers stay as
  // they are, and the next redraw takes the mark away.
  canvas->markAt = QPoint(x, y);
  canvas->markShown = true;
  view_->DisplayView(window_);
}

void CCanvasEventView::ResetMargin() { view_->ResetMargin(); }
// Shifts the view offset without clearing overlays and without redrawing.
void CCanvasEventView::AddViewOnWindow(double dx, double dy) { view_->info->AddViewOnWindow(dx, dy); }

void CCanvasEventView::AddRotation(double angle) {
  ClearOverlays();
  view_->event->OnAddRot(window_, angle);
}

// The lifted pixels and their offset live in the view's floating state, which the
// compositor draws and the drop at the release commits.
bool CCanvasEventView::BeginMovePart(bool cut) {
  // When the floating state declines to start, nothing is marked dirty and false is returned.
  if (!view_->floating->BeginMovePart(cut)) return false;
  // A cut changed the layer under the cached picture.
  view_->AddDirty();
  return true;
}
void CCanvasEventView::AddMovePartOfs(double dx, double dy) { view_->floating->AddMovePartOfs(dx, dy); }

TFloatingTransform* CCanvasEventView::Floating() {
  // Null unless a transform is in progress, so callers must test the result before using it.
  return view_->floating->Transforming() ? &view_->floating->transform : nullptr;
}

void CCanvasEventView::UpdateViewBeforeCurveOp() {
  ClearOverlays();
  view_->UpdateViewBeforeCurveOp(window_);
}

void CCanvasEventView::UpdateViewSnapCurve() {
  ClearOverlays();
  view_->UpdateViewSnapCurve(window_);
}

// Returns the rectangle held by the auxiliary state by value.
NRECT CCanvasEventView::MaterialBarRect() const { return view_->aux->materialBarRect; }

}  // namespace sarn
