#include "app/canvas/canvas_event_view.h"

#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

double CCanvasEventView::ViewAngle() const { return view_->info->rot; }
bool CCanvasEventView::UseRM() const { return view_->info->UseRM(); }
int CCanvasEventView::TransformMode() const { return view_->floating->TransformMode(); }

void CCanvasEventView::ClientToImage(double cx, double cy, double* x, double* y) const {
  view_->ClientToImage(cx, cy, x, y);
}

void CCanvasEventView::ImageToClient(double x, double y, double* cx, double* cy) const {
  view_->ImageToClient(x, y, cx, cy);
}

double CCanvasEventView::Zoom() const { return view_->info->zoom; }
bool CCanvasEventView::UseMirror() const { return view_->info->UseMirror(); }

void CCanvasEventView::SetRotation(double radians) {
  view_->event->OnSetRot(window_, NormalizeRotOnce(radians), false, true);
}

void CCanvasEventView::ZoomStep(bool in, double cx, double cy) {
  const int x = static_cast<int>(cx);
  const int y = static_cast<int>(cy);
  if (in) {
    view_->event->OnZoomIn(window_, x, y);
  } else {
    view_->event->OnZoomOut(window_, x, y);
  }
}

void CCanvasEventView::ZoomStepCenter(bool in) {
  if (in) {
    view_->event->OnZoomIn(window_);
  } else {
    view_->event->OnZoomOut(window_);
  }
}

void CCanvasEventView::SetZoom(double zoom) { view_->event->OnZoom(window_, zoom); }
void CCanvasEventView::Center(double x, double y) { view_->event->OnCenter(window_, x, y); }

void CCanvasEventView::MoveNA(double imageX, double imageY, double clientX, double clientY) {
  view_->event->OnMoveNA(window_, imageX, imageY, static_cast<int>(clientX), static_cast<int>(clientY));
}

void CCanvasEventView::EndDrag() {
  view_->info->AlignView();
  view_->ResetMargin();
  view_->UpdateView(window_);
  view_->CorrectScrollBar();
}

void CCanvasEventView::CorrectScrollBar() { view_->CorrectScrollBar(); }

void CCanvasEventView::UpdateViewPart(const NRECT& rect) {
  CUpdateViewState st = CUpdateViewState::Default();
  view_->UpdateViewPart(window_, rect.x, rect.y, rect.width, rect.height, st);
}

void CCanvasEventView::AddDirty(const NRECT& rect) {
  view_->AddDirty(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace sarn
