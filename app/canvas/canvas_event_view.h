#pragma once
// The canvas window's view as the event hub sees it: coordinate maps, zoom and
// rotation commands and the partial redraws of a stroke, each carried out on the
// window's CMangaView and shown on the window's canvas.

#include "engine/input/event_view.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

class CCanvasEventView final : public IEventView {
 public:
  CCanvasEventView(CMangaView* view, ViewWindow window) : view_(view), window_(window) {}

  double ViewAngle() const override;
  bool UseRM() const override;
  int TransformMode() const override;
  double TransformOfsX() const override { return 0.0; }
  double TransformOfsY() const override { return 0.0; }
  double MovePartOfsX(bool) const override { return 0.0; }
  double MovePartOfsY(bool) const override { return 0.0; }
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

 private:
  CMangaView* view_;
  ViewWindow window_;
};

}  // namespace sarn
