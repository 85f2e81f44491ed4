#pragma once
// What the tool input asks of the canvas view, which lives above it: the view's
// rotation and mirror, and the floating transform and part move it holds. The canvas
// view implements it; tests use a recording fake.

namespace sarn {

class IInputView {
 public:
  virtual ~IInputView() = default;
  // The view rotation in radians, 0 when unrotated.
  virtual double ViewAngle() const = 0;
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
