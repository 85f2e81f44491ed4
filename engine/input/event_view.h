#pragma once
// What the event hub asks of the canvas view beyond the rotation and floating state:
// coordinate mapping between client and image pixels, the zoom, and the partial
// redraws a stroke needs. The canvas view implements it; tests use a recording fake.

#include "engine/input/input_view.h"
#include "engine/raster/rect.h"

namespace sarn {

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
};

}  // namespace sarn
