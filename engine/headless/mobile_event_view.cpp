/*
 * Implements the event hub's view interface by forwarding every query and request to one
 * CMangaView: rotation, zoom and mirror come from the view's info, transform and move-part offsets
 * from its floating state, and zoom, rotation and centring go through its event object. Redraws
 * and event calls carry the window given at construction. The object holds only that view pointer
 * and window, so all state it reports lives in the view.
 */
#include "engine/headless/mobile_event_view.h"

#include "engine/view/manga_view.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

double CMobileEventView::ViewAngle() const { return view_->info->rot; }
bool CMobileEventView::UseRM() const { return view_->info->UseRM(); }
int CMobileEventView::TransformMode() const { return view_->floating->TransformMode(); }
double CMobileEventView::TransformOfsX() const { return view_->floating->TransformOfsX(); }
double CMobileEventView::TransformOfsY() const { return view_->floating->TransformOfsY(); }
double CMobileEventView::MovePartOfsX(bool lock) const { return view_->floating->MovePartOfsX(lock); }
double CMobileEventView::MovePartOfsY(bool lock) const { return view_->floating->MovePartOfsY(lock); }

void CMobileEventView::ClientToImage(double cx, double cy, double* x, double* y) const {
  view_->ClientToImage(cx, cy, x, y);
}

void CMobileEventView::ImageToClient(double x, double y, double* cx, double* cy) const {
  view_->ImageToClient(x, y, cx, cy);
}

double CMobileEventView::Zoom() const { return view_->info->zoom; }
bool CMobileEventView::UseMirror() const { return view_->info->UseMirror(); }

void CMobileEventView::SetRotation(double radians) {
  // The angle is passed through NormalizeRotOnce before it reaches the view's rotation handler.
  view_->event->OnSetRot(window_, NormalizeRotOnce(radians), false, true);
}

void CMobileEventView::ZoomStep(bool in, double cx, double cy) {
  // The view's zoom handlers take whole client pixels, so the position is truncated toward zero:
  // 10.7 becomes 10 and -0.5 becomes 0.
  const int x = static_cast<int>(cx);
  const int y = static_cast<int>(cy);
  if (in) {
    view_->event->OnZoomIn(window_, x, y);
  } else {
    view_->event->OnZoomOut(window_, x, y);
  }
}

void CMobileEventView::ZoomStepCenter(bool in) {
  if (in) {
    view_->event->OnZoomIn(window_);
  } else {
    view_->event->OnZoomOut(window_);
  }
}

void CMobileEventView::SetZoom(double zoom) { view_->event->OnZoom(window_, zoom); }
void CMobileEventView::Center(double x, double y) { view_->event->OnCenter(window_, x, y); }

void CMobileEventView::MoveNA(double imageX, double imageY, double clientX, double clientY) {
  // Only the client position is truncated to whole pixels; the image position keeps its fraction.
  view_->event->OnMoveNA(window_, imageX, imageY, static_cast<int>(clientX), static_cast<int>(clientY));
}

void CMobileEventView::EndDrag() {
  // The view is aligned and its margin reset before the redraw, and the scroll bar is corrected
  // last, against the view as finally drawn.
  view_->info->AlignView();
  view_->ResetMargin();
  view_->UpdateView(window_);
  view_->CorrectScrollBar();
}

void CMobileEventView::CorrectScrollBar() { view_->CorrectScrollBar(); }

void CMobileEventView::UpdateViewPart(const NRECT& rect) {
  // A partial redraw with the default update state.
  CUpdateViewState st = CUpdateViewState::Default();
  view_->UpdateViewPart(window_, rect.x, rect.y, rect.width, rect.height, st);
}

void CMobileEventView::AddDirty(const NRECT& rect) { view_->AddDirty(rect.x, rect.y, rect.width, rect.height); }
void CMobileEventView::UpdateView() { view_->UpdateView(window_); }
void CMobileEventView::UpdateViewDirty() { view_->UpdateViewDirty(window_); }

// The lifted pixels and their offset live in the view's floating state, which the
// compositor draws and the drop at the release commits.
bool CMobileEventView::BeginMovePart(bool cut) {
  if (!view_->floating->BeginMovePart(cut)) return false;
  // A cut changed the layer under the cached picture.
  view_->AddDirty();
  return true;
}

void CMobileEventView::AddMovePartOfs(double dx, double dy) { view_->floating->AddMovePartOfs(dx, dy); }

TFloatingTransform* CMobileEventView::Floating() {
  // Null unless the floating state is transforming, so a caller can test for a running transform
  // by the pointer alone.
  return view_->floating->Transforming() ? &view_->floating->transform : nullptr;
}

// The pointer stays owned by the view; it is not handed to the caller.
CMangaViewFloating* CMobileEventView::FloatingPixels() { return view_->floating.get(); }

}  // namespace sarn
