#pragma once
// int(v), truncating toward zero, for coordinates of partly visible shapes. The part
// of a line or ring outside the image may lie arbitrarily far away, where a plain
// conversion to int would be undefined; such values are held at +-2^30, which is
// outside every image, so the pixel writes skip them exactly as they would the
// true position. Callers pass finite values.

#include <algorithm>

namespace sarn {

inline int TruncInt(double v) {
  constexpr double kLimit = 1073741824.0;  // 2^30
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace sarn
