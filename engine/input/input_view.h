#pragma once
// What the tool input asks of the canvas view, which lives above it: the view's
// rotation and mirror, and the floating transform and part move it holds. The canvas
// view implements it; tests use a recording fake.

#include "engine/util/angle.h"

namespace sarn {

class IInputView {
 public:
  virtual ~IInputView() = default;
  // The view rotation in radians, 0 when unrotated.
  virtual double ViewAngle() const = 0;
  // The angle by which a rectangle or ellipse drawn upright on the screen lies on the
  // page: none when the view is turned by a right angle, since the shape is then
  // upright on the page too and is made from the page rectangle between its corners.
  double ShapeAngle() const {
    const double a = ViewAngle();
    return QuarterTurns(a) >= 0 ? 0.0 : a;
  }
  // The view is rotated or mirrored.
  virtual bool UseRM() const = 0;
  // 1 while a floating transform is active, else 0.
  virtual int TransformMode() const = 0;
  virtual double TransformOfsX() const = 0;
  virtual double TransformOfsY() const = 0;
  // The offset of the selected part being moved; the minor axis is 0 when the lock is on.
  virtual double MovePartOfsX(bool axisLock) const = 0;
  virtual double MovePartOfsY(bool axisLock) const = 0;
};

}  // namespace sarn
