#pragma once
// The gradient value of a two-point gradient: 0 at the first point (first colour) up
// to 255 at the second (second colour), linear along the line between them or
// circular around the first point, with the ends clamped, repeated or mirrored.
//
// The linear ramp runs on 16.16 steps so that a row costs one addition per pixel;
// the circular clamp mode compares squared distances and needs no square root.
// Positions and lengths are kept in 64 bits (128 for squared distances), so end
// points far outside a large canvas neither overflow nor wrap.

#include <cstdint>

namespace sarn {

// The kinds of gradient. Plain integers, since tool settings store them as numbers.
using TGradationType = int32_t;
constexpr TGradationType kGradLinear = 0;
constexpr TGradationType kGradCircle = 1;
constexpr TGradationType kGradCircleReverse = 2;  // 255 at the centre

// What happens beyond the two points.
using TGradationWrap = int32_t;
constexpr TGradationWrap kGradWrapClamp = 0;   // the end colours continue
constexpr TGradationWrap kGradWrapRepeat = 1;  // sawtooth
constexpr TGradationWrap kGradWrapMirror = 2;  // triangle

// How the value becomes colour.
using TGradationFill = int32_t;
constexpr TGradationFill kGradFillColors = 0;       // first colour to second colour
constexpr TGradationFill kGradFillTransparent = 1;  // first colour fading out

class CGradientRamp {
 public:
  // False when the two points coincide (no direction, no length) or the type is
  // not one of the three kinds; the ramp then gives nothing.
  bool Set(int x1, int y1, int x2, int y2, TGradationType type, TGradationWrap wrap);

  // The values of pixels (x, y) .. (x + count - 1, y) into out. Wrap values outside
  // the three kinds act as clamp.
  void Row(int x, int y, int count, uint8_t* out) const;
  // One pixel.
  uint8_t Value(int x, int y) const;

  // The 16.16 steps of the linear ramp: per column, per row, and the value at (0, 0).
  int64_t StepX() const { return gx_; }
  int64_t StepY() const { return gy_; }
  int64_t Origin() const { return g0_; }

 private:
  void LinearRow(int x, int y, int count, uint8_t* out) const;
  void CircleRow(int x, int y, int count, uint8_t* out) const;

  TGradationType type_ = kGradLinear;
  TGradationWrap wrap_ = kGradWrapClamp;
  int64_t x1_ = 0;
  int64_t y1_ = 0;
  unsigned __int128 length2_ = 0;  // squared distance of the two points
  double length_ = 0.0;
  int64_t gx_ = 0;
  int64_t gy_ = 0;
  int64_t g0_ = 0;
  bool valid_ = false;
};

}  // namespace sarn
