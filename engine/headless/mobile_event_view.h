#pragma once
// The event hub's view of a canvas that may have no window: the coordinate maps,
// zoom and rotation, and the redraws a gesture asks for, carried out on a CMangaView
// and shown on its window when there is one.

#include "engine/input/event_view.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

class CMobileEventView final : public IEventView {
 public:
  CMobileEventView(CMangaView* view, ViewWindow window) : view_(view), window_(window) {}

  double ViewAngle() const override;
  bool UseRM() const override;
  int TransformMode() const override;
  double TransformOfsX() const override;
  double TransformOfsY() const override;
  double MovePartOfsX(bool lock) const override;
  double MovePartOfsY(bool lock) const override;
  void ClientToImage(double cx, double cy, double* x, double* y) const override;
  void ImageToClient(double x, double y, double* cx, double* cy) const override;
  double Zoom() const override;
  bool UseMirror() const override;
  void SetRotation(double radians) override;
  void ZoomStep(bool in, double cx, double cy) override;
  void ZoomStepCenter(bool in) override;
  void SetZoom(double zoom) override;
  void Center(double x, double y) override;
  void MoveNA(double imageX, double imageY, double clientX, double clientY) override;
  void EndDrag() override;
  void CorrectScrollBar() override;
  void UpdateViewPart(const NRECT& rect) override;
  void AddDirty(const NRECT& rect) override;
  void UpdateView() override;
  void UpdateViewDirty() override;
  bool BeginMovePart(bool cut) override;
  void AddMovePartOfs(double dx, double dy) override;
  TFloatingTransform* Floating() override;
  CMangaViewFloating* FloatingPixels() override;

 private:
  CMangaView* view_;
  ViewWindow window_;
};

}  // namespace sarn
