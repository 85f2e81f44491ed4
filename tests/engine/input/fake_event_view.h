/*
 * Every query answers from a public field a test can set. Transform and move offsets are zero, and
 * the mapping is the identity, so canvas and client coordinates are the same numbers. Calls that
 * would change the screen are logged instead: navigation goes into calls with lastX and lastY,
 * redraw requests are counted in redraws, and rubber bands, dirty rectangles and updated
 * rectangles go into their lists.
 */
#pragma once
// A canvas view with a 1:1 mapping between client and image pixels that records the
// rectangles it was asked to show or drop.

#include <string>
#include <vector>

#include "engine/input/event_view.h"
#include "engine/input/rubber_band.h"

namespace sarn::testing {

class CFakeEventView final : public IEventView {
 public:
  double zoom = 1.0;
  int transformMode = 0;
  std::vector<NRECT> parts;
  std::vector<NRECT> dirty;
  std::vector<std::string> calls;
  double lastX = 0.0;
  double lastY = 0.0;

  // Reads angle, which is set directly or through SetRotation.
  double ViewAngle() const override { return angle; }
  bool rotatedOrMirrored = false;
  bool UseRM() const override { return rotatedOrMirrored; }
  int TransformMode() const override { return transformMode; }
  double TransformOfsX() const override { return 0.0; }
  double TransformOfsY() const override { return 0.0; }
  double MovePartOfsX(bool) const override { return 0.0; }
  double MovePartOfsY(bool) const override { return 0.0; }
  bool refuseLift = false;  // the lift of a selected part runs short
  // Set refuseLift to make the start of a part move fail.
  bool BeginMovePart(bool) override { return !refuseLift; }
  // The mapping is the identity at any zoom; zoom is only stored, never applied here.
  void ClientToImage(double cx, double cy, double* x, double* y) const override {
    *x = cx;
    *y = cy;
  }
  void ImageToClient(double x, double y, double* cx, double* cy) const override {
    *cx = x;
    *cy = y;
  }
  double angle = 0.0;
  bool mirror = false;
  bool UseMirror() const override { return mirror; }
  void SetRotation(double radians) override { angle = radians; }
  void ZoomStep(bool in, double cx, double cy) override {
    calls.push_back(in ? "ZoomIn" : "ZoomOut");
    lastX = cx;
    lastY = cy;
  }
  void ZoomStepCenter(bool in) override { calls.push_back(in ? "ZoomInCenter" : "ZoomOutCenter"); }
  void SetZoom(double z) override {
    calls.push_back("SetZoom");
    // Clamped to 0.01 to 16: SetZoom(20) stores 16, and SetZoom(0) stores 0.01.
    zoom = z < 0.01 ? 0.01 : (z > 16.0 ? 16.0 : z);
  }
  void Center(double x, double y) override {
    calls.push_back("Center");
    lastX = x;
    lastY = y;
  }
  // Only the first two arguments are kept.
  void MoveNA(double ix, double iy, double, double) override {
    calls.push_back("MoveNA");
    lastX = ix;
    lastY = iy;
  }
  void EndDrag() override { calls.push_back("EndDrag"); }
  void CorrectScrollBar() override { calls.push_back("CorrectScrollBar"); }
  double Zoom() const override { return zoom; }
  void UpdateViewPart(const NRECT& rect) override { parts.push_back(rect); }
  void AddDirty(const NRECT& rect) override { dirty.push_back(rect); }

  // ---- the gestures' part
  int clientWidth = 400;
  int clientHeight = 300;
  int redraws = 0;                 // full redraws of any kind
  std::vector<TRubberBand> bands;  // every band shown, in order (an empty one erases)
  // -1 until UpdateBrushCursor gives a diameter.
  int brushCursor = -1;
  TFloatingTransform floating;
  NRECT materialBar;
  NRECT MaterialBarRect() const override { return materialBar; }
  bool inside = true;
  bool CursorInside() const override { return inside; }
  int ClientWidth() const override { return clientWidth; }
  int ClientHeight() const override { return clientHeight; }
  // All three redraw forms only add to the count.
  void UpdateView() override { ++redraws; }
  void UpdateView(const TViewRedraw&) override { ++redraws; }
  void UpdateViewDirty() override { ++redraws; }
  void ShowRubberBand(const TRubberBand& band) override { bands.push_back(band); }
  void UpdateBrushCursor(int diameter) override { brushCursor = diameter; }
  void ResetMargin() override { calls.push_back("ResetMargin"); }
  // The floating transform exists only while transformMode is non-zero; otherwise this returns
  // null.
  TFloatingTransform* Floating() override { return transformMode != 0 ? &floating : nullptr; }
};

}  // namespace sarn::testing
