#pragma once
// Turns a curve length (or a multiple of it) into a step count, truncating toward zero.
// Paths come from files, so a length can be huge, infinite or NaN; converting such a
// double straight to int is undefined and the step loops would never end. The count is
// therefore bounded: 65536 steps is far beyond any segment that fits on a canvas.

#include <cmath>

namespace sarn {

constexpr int kMaxCurveSteps = 65536;

inline int CurveStepCount(double v) {
  if (std::isnan(v)) return 0;
  if (v >= kMaxCurveSteps) return kMaxCurveSteps;
  if (v <= -kMaxCurveSteps) return -kMaxCurveSteps;
  return static_cast<int>(v);
}

}  // namespace sarn
