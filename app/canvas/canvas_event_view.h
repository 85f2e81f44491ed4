#pragma once
// The canvas window's view as the event hub sees it: coordinate maps, zoom and
// rotation commands, the redraws a gesture asks for, the rubber band, the brush
// cursor and the part being moved, each carried out on the window's CMangaView and
// shown on the window's canvas.

#include "engine/input/event_view.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

class CCanvasEventView final : public IEventView {
 public:
  CCanvasEventView(CMangaView* view, ViewWindow window) : view_(view), window_(window) {}

  double ViewAngle() const override;
  bool UseRM() const override;
  int TransformMode() const override;
  // The floating transform's offset, image pixels.
  double TransformOfsX() const override;
  double TransformOfsY() const override;
  // The offset of the lifted part, in image pixels; with the axis lock the smaller
  // component reads 0.
  double MovePartOfsX(bool lock) const override;
  double MovePartOfsY(bool lock) const override;
  void ClientToImage(double cx, double cy, double* x, double* y) const override;
  void ImageToClient(double x, double y, double* cx, double* cy) const override;
  double Zoom() const override;
  bool UseMirror() const override;
  double MirrorX() const override;
  double MirrorY() const override;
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

  int ClientWidth() const override;
  int ClientHeight() const override;
  bool CursorInside() const override;
  void TrackPointer(int x, int y) override;
  void SetBaseMark(bool shown) override;
  void SetHighlightVertex(bool shown, int index) override;
  void UpdateView() override;
  void UpdateView(const TViewRedraw& flags) override;
  void UpdateViewDirty() override;
  void DisposeScrollCache() override;
  void ShowRubberBand(const TRubberBand& band) override;
  void UpdateViewRuler() override;
  void UpdateBrushCursor(int diameter) override;
  void DisplayBrushSize(bool noKey, bool stampView, int stampX, int stampY) override;
  void ShowMark(int x, int y) override;
  void ResetMargin() override;
  void AddViewOnWindow(double dx, double dy) override;
  void AddRotation(double angle) override;
  bool BeginMovePart(bool cut) override;
  void AddMovePartOfs(double dx, double dy) override;
  // The view's own transform state, which the handles edit in place.
  TFloatingTransform* Floating() override;
  CMangaViewFloating* FloatingPixels() override { return view_->floating.get(); }
  void UpdateViewBeforeCurveOp() override;
  void UpdateViewSnapCurve() override;
  NRECT MaterialBarRect() const override;

  // Takes the band off the canvas (the next paint shows the picture alone); the
  // second also the base-mark crosshair. Every redraw asked for clears both.
  void ClearRubberBand();
  void ClearOverlays();

 private:
  CMangaView* view_;
  ViewWindow window_;
};

}  // namespace sarn
