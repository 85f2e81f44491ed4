#include "engine/draw/gradient_ramp.h"

#include <cmath>

namespace sarn {
namespace {

using u128 = unsigned __int128;

// Values of the linear and the distance-based ramps, from the raw position r
// (256 per full distance) or the distance w (255 per full distance).
inline uint8_t Clamp255(int64_t r) { return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r)); }
inline uint8_t Mirror(int64_t r) {
  const int64_t a = r < 0 ? -r : r;
  return static_cast<uint8_t>(((a >> 8) & 1) ? 255 - (a & 255) : (a & 255));
}

inline u128 Square(int64_t v) {
  const uint64_t a = static_cast<uint64_t>(v < 0 ? -v : v);
  return static_cast<u128>(a) * a;
}

}  // namespace

bool CGradientRamp::Set(int x1, int y1, int x2, int y2, TGradationType type, TGradationWrap wrap) {
  valid_ = false;
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  length2_ = Square(dx) + Square(dy);
  if (length2_ == 0) return false;
  if (type != kGradLinear && type != kGradCircle && type != kGradCircleReverse) return false;
  type_ = type;
  wrap_ = wrap;
  x1_ = x1;
  y1_ = y1;
  length_ = std::sqrt(static_cast<double>(length2_));
  const double theta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  // The steps are at most 65536 and the origin at most about 2^48 in size, so the
  // truncations to 64 bits are exact.
  gx_ = static_cast<int64_t>(c * (1.0 / length_) * 65536.0);
  gy_ = static_cast<int64_t>(s * (1.0 / length_) * 65536.0);
  g0_ = static_cast<int64_t>((c * -static_cast<double>(x1) + s * -static_cast<double>(y1)) * (1.0 / length_) * 65536.0);
  valid_ = true;
  return true;
}

void CGradientRamp::Row(int x, int y, int count, uint8_t* out) const {
  if (!valid_ || count <= 0) return;
  if (type_ == kGradLinear) {
    LinearRow(x, y, count, out);
  } else {
    CircleRow(x, y, count, out);
  }
}

uint8_t CGradientRamp::Value(int x, int y) const {
  uint8_t v = 0;
  Row(x, y, 1, &v);
  return v;
}

void CGradientRamp::LinearRow(int x, int y, int count, uint8_t* out) const {
  // G(X, Y) = g0 + X gx + Y gy, advanced by gx per pixel.
  int64_t g = g0_ + static_cast<int64_t>(x) * gx_ + static_cast<int64_t>(y) * gy_;
  const int64_t step = gx_;
  switch (wrap_) {
    case kGradWrapRepeat:
      for (int i = 0; i < count; ++i, g += step) out[i] = static_cast<uint8_t>((g >> 8) & 255);
      break;
    case kGradWrapMirror:
      for (int i = 0; i < count; ++i, g += step) out[i] = Mirror(g >> 8);
      break;
    default:
      for (int i = 0; i < count; ++i, g += step) out[i] = Clamp255(g >> 8);
      break;
  }
}

void CGradientRamp::CircleRow(int x, int y, int count, uint8_t* out) const {
  const u128 dy2 = Square(static_cast<int64_t>(y) - y1_);
  const bool reverse = type_ == kGradCircleReverse;
  int64_t ddx = static_cast<int64_t>(x) - x1_;
  if (wrap_ == kGradWrapRepeat || wrap_ == kGradWrapMirror) {
    for (int i = 0; i < count; ++i, ++ddx) {
      // Multiplied before dividing, so that whole multiples of the length land
      // exactly on multiples of 255.
      const double d = std::sqrt(static_cast<double>(Square(ddx) + dy2));
      const int64_t w = static_cast<int64_t>(d * 255.0 / length_);
      uint8_t v = wrap_ == kGradWrapRepeat ? static_cast<uint8_t>(w & 255) : Mirror(w);
      out[i] = reverse ? static_cast<uint8_t>(255 - v) : v;
    }
    return;
  }
  // Clamp: the ratio of the squared distances. Below the full length 255 d2 stays
  // under 2^64 whenever the squared length is under 2^56, which covers every real
  // canvas; longer gradients divide in 128 bits.
  const bool narrow = length2_ < (static_cast<u128>(1) << 56);
  const uint64_t length2Narrow = static_cast<uint64_t>(length2_);
  for (int i = 0; i < count; ++i, ++ddx) {
    const u128 d2 = Square(ddx) + dy2;
    uint8_t v = 255;
    if (d2 < length2_) {
      v = narrow ? static_cast<uint8_t>(255 * static_cast<uint64_t>(d2) / length2Narrow)
                 : static_cast<uint8_t>(255 * d2 / length2_);
    }
    out[i] = reverse ? static_cast<uint8_t>(255 - v) : v;
  }
}

}  // namespace sarn
