#pragma once
// What the event hub asks of the canvas view beyond the rotation and floating state:
// coordinate mapping between client and image pixels, the zoom, and the partial
// redraws a stroke needs. The canvas view implements it; tests use a recording fake.

#include "engine/input/floating_transform.h"
#include "engine/input/input_view.h"
#include "engine/input/rubber_band.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CMangaViewFloating;

// The flags of one full redraw of the canvas.
struct TViewRedraw {
  bool interactive = false;  // hand drags: the fast paths
  bool plain = false;        // no anti-aliasing
  bool forceFull = false;    // the fast path re-renders its margin
  bool quality = true;       // anti-aliasing allowed, vector layers drawn
  bool guides = true;        // the curve ruler guide
  bool display = true;       // put the result on the window
};

class IEventView : public IInputView {
 public:
  // Client pixels to image pixels and back, undoing scroll, zoom, rotation and mirror.
  virtual void ClientToImage(double cx, double cy, double* x, double* y) const = 0;
  virtual void ImageToClient(double x, double y, double* cx, double* cy) const = 0;
  virtual double Zoom() const = 0;
  // The view is mirrored left to right.
  virtual bool UseMirror() const = 0;
  // Sets the view rotation (the view normalises it to [0, 2 pi)) and redraws.
  virtual void SetRotation(double radians) = 0;
  // One zoom-table step in or out keeping the image point under client (cx, cy), or
  // about the view centre; then a redraw.
  virtual void ZoomStep(bool in, double cx, double cy) = 0;
  virtual void ZoomStepCenter(bool in) = 0;
  // Sets the zoom, clamped to the zoom table, keeping the image point at the centre.
  virtual void SetZoom(double zoom) = 0;
  // Centres the view on an image point and redraws.
  virtual void Center(double x, double y) = 0;
  // Moves the view so that the image point lies under the client point, redrawn
  // without anti-aliasing.
  virtual void MoveNA(double imageX, double imageY, double clientX, double clientY) = 0;
  // At the end of a hand or navigator drag: whole-pixel offsets, a full redraw and
  // the margins reset.
  virtual void EndDrag() = 0;
  // Brings the scroll bars in line with the view position.
  virtual void CorrectScrollBar() = 0;
  // Shows a rectangle of image pixels now (the dab appears on the move that made it).
  virtual void UpdateViewPart(const NRECT& rect) = 0;
  // Drops the view's scroll cache over a rectangle of image pixels.
  virtual void AddDirty(const NRECT& rect) = 0;

  // ---- what the tool gestures ask of the view. The defaults suit a headless view
  // without a window; the canvas view overrides them.
  // The client size; presses outside [0, width) x [0, height) are ignored.
  virtual int ClientWidth() const { return 1 << 30; }
  virtual int ClientHeight() const { return 1 << 30; }
  // The mirror factors (1.0 or -1.0) of the two axes.
  virtual double MirrorX() const { return UseMirror() ? -1.0 : 1.0; }
  virtual double MirrorY() const { return 1.0; }
  // The pointer is inside the canvas view.
  virtual bool CursorInside() const { return true; }
  // The overlay button: when shown and (x, y) lies on it, runs its handler and
  // answers true.
  virtual bool OverlayButtonPress(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual bool OverlayButtonHit(int x, int y) const {
    (void)x;
    (void)y;
    return false;
  }
  // The view event's record of the pointer and of a held button.
  virtual void TrackPointer(int x, int y) {
    (void)x;
    (void)y;
  }
  virtual void SetButtonHeld(bool held) { (void)held; }
  // The scripted brush's base mark, and the highlighted object vertex.
  virtual void SetBaseMark(bool shown) { (void)shown; }
  virtual void SetHighlightVertex(bool shown, int index) {
    (void)shown;
    (void)index;
  }
  // A full redraw; with flags, the caller's.
  virtual void UpdateView() {}
  virtual void UpdateView(const TViewRedraw& flags) {
    (void)flags;
    UpdateView();
  }
  // Drops the merged-image and scroll caches and redraws everything.
  virtual void UpdateViewDirty() { UpdateView(); }
  // Clears the scroll cache without redrawing.
  virtual void DisposeScrollCache() {}
  // Puts the last composed image on the window again, then the outline over it (an
  // empty band only erases the previous one).
  virtual void ShowRubberBand(const TRubberBand& band) { (void)band; }
  // The ruler strips with the pointer mark.
  virtual void UpdateViewRuler() {}
  // The brush-size circle: its client diameter (0 switches it off), and drawing it at
  // the pointer (for the copy stamp with the source mark at the offset).
  virtual void UpdateBrushCursor(int diameter) { (void)diameter; }
  virtual void DisplayBrushSize(bool noKey, bool stampView, int stampX, int stampY) {
    (void)noKey;
    (void)stampView;
    (void)stampX;
    (void)stampY;
  }
  // The scripted brush's crosshair at a client point over the view image.
  virtual void ShowMark(int x, int y) {
    (void)x;
    (void)y;
  }
  // Forgets the rotated view's cached margins, after a zoom step.
  virtual void ResetMargin() {}
  // Pans by a client delta; turns the view by an angle (radians).
  virtual void AddViewOnWindow(double dx, double dy) {
    (void)dx;
    (void)dy;
  }
  virtual void AddRotation(double angle) { SetRotation(ViewAngle() + angle); }
  // Lifts the selected part of the active layer (cut or copied) to move it; whether
  // it floats (a lift can be refused for want of memory). A view without floating
  // pixels lifts nothing.
  virtual bool BeginMovePart(bool cut) {
    (void)cut;
    return false;
  }
  virtual void AddMovePartOfs(double dx, double dy) {
    (void)dx;
    (void)dy;
  }
  // The floating transform's state while one is active, else null.
  virtual TFloatingTransform* Floating() { return nullptr; }
  // The view's floating pixels, which the move and transform operations commit; null
  // for a view without them.
  virtual CMangaViewFloating* FloatingPixels() { return nullptr; }
  // The curve ruler drags: the view composed and kept without being shown, then the
  // kept view shown with the curve drawn over it.
  virtual void UpdateViewBeforeCurveOp() {}
  virtual void UpdateViewSnapCurve() { UpdateView(); }
  // The material icon bar, client pixels (empty when not shown).
  virtual NRECT MaterialBarRect() const { return NRECT(); }
};

}  // namespace sarn
