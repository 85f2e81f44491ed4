/*
 * Bicubic resampling that never leaves the range of its samples. Kernel gives the cubic
 * convolution weight for a distance, and Get4 weighs four samples by it at a fraction t, clamping
 * the result to their minimum and maximum. For colour with transparency, Get4 weighs the colours
 * by alpha. GetBC reads the 4 x 4 block around a 16.16 position, reduces each row across with Get4
 * and then reduces the four row results down.
 */
#include "engine/raster/bicubic_float.h"

#include <algorithm>
#include <cmath>

#include "engine/raster/image_access.h"

namespace sarn {

float CBicubicFloat::Kernel(float d) {
  // For a = -0.75 the weight is 1 at d = 0 and 0 at d = 1 and d = 2, so a sample point returns its
  // own value.
  if (d <= 1.0f) return 1.25f * d * d * d - 2.25f * d * d + 1.0f;
  if (d <= 2.0f) return -0.75f * d * d * d + 3.75f * d * d - 6.0f * d + 3.0f;
  return 0.0f;
}

namespace {

struct TWeights {
  float w[4];
};

TWeights WeightsAt(float t) {
  // The distances from t to the sample positions -1, 0, 1, 2. At t = 0.5 the weights are -0.09375,
  // 0.59375, 0.59375 and -0.09375, which sum to 1.
  return {{CBicubicFloat::Kernel(std::fabs(1.0f + t)), CBicubicFloat::Kernel(std::fabs(t)),
           CBicubicFloat::Kernel(std::fabs(1.0f - t)), CBicubicFloat::Kernel(std::fabs(2.0f - t))}};
}

// The cubic of one channel, biased by 0.45 (not 0.5), truncated and kept within the
// range of its four samples.
int Channel(const TWeights& k, int p0, int p1, int p2, int p3) {
  const float s = k.w[0] * p0 + k.w[1] * p1 + k.w[2] * p2 + k.w[3] * p3 + 0.45f;
  // Clamping removes the overshoot of the negative lobes. Samples 0, 0, 255, 255 at t = 0.5 give
  // 0.59375 * 255 - 0.09375 * 255 + 0.45 = 127.95, truncated to 127.
  return std::clamp(static_cast<int>(s), std::min({p0, p1, p2, p3}), std::max({p0, p1, p2, p3}));
}

}  // namespace

TBpp8 CBicubicFloat::Get4(TBpp8 p0, TBpp8 p1, TBpp8 p2, TBpp8 p3, float t) {
  if (p0 == p1 && p0 == p2 && p0 == p3) return p0;
  return TBpp8(static_cast<uint8_t>(Channel(WeightsAt(t), p0.v, p1.v, p2.v, p3.v)));
}

TBpp32 CBicubicFloat::Get4(TBpp32 p0, TBpp32 p1, TBpp32 p2, TBpp32 p3, float t) {
  if (p0 == p1 && p0 == p2 && p0 == p3) return p0;
  const TWeights k = WeightsAt(t);
  // 1020 is 4 * 255, which only four fully opaque samples reach.
  if (p0.a + p1.a + p2.a + p3.a == 1020) {
    return TBpp32(static_cast<uint8_t>(Channel(k, p0.b, p1.b, p2.b, p3.b)),
                  static_cast<uint8_t>(Channel(k, p0.g, p1.g, p2.g, p3.g)),
                  static_cast<uint8_t>(Channel(k, p0.r, p1.r, p2.r, p3.r)), 255);
  }
  // Premultiplied colour sums are divided by this alpha below, before it is clamped to the sample
  // alphas.
  const int alpha = static_cast<int>(k.w[0] * p0.a + k.w[1] * p1.a + k.w[2] * p2.a + k.w[3] * p3.a + 0.45f);
  const TBpp32 p[4] = {p0, p1, p2, p3};
  auto colour = [&](uint8_t TBpp32::*c) {
    const float s = k.w[0] * p[0].a * (p[0].*c) + k.w[1] * p[1].a * (p[1].*c) + k.w[2] * p[2].a * (p[2].*c) +
                    k.w[3] * p[3].a * (p[3].*c) + 0.45f;
    int v = static_cast<int>(s);
    // A truncated alpha of 0 skips the division, and the clamp to the channel range then bounds
    // the value.
    if (alpha != 0) v /= alpha;
    const int lo = std::min({p[0].*c, p[1].*c, p[2].*c, p[3].*c});
    const int hi = std::max({p[0].*c, p[1].*c, p[2].*c, p[3].*c});
    return static_cast<uint8_t>(std::clamp(v, lo, hi));
  };
  const int aLo = std::min({p0.a, p1.a, p2.a, p3.a});
  const int aHi = std::max({p0.a, p1.a, p2.a, p3.a});
  return TBpp32(colour(&TBpp32::b), colour(&TBpp32::g), colour(&TBpp32::r),
                static_cast<uint8_t>(std::clamp(alpha, aLo, aHi)));
}

namespace {

// Wraps by at most one size, so -1 becomes size - 1 and size becomes 0; the callers' offsets are
// at most one beyond the image.
inline int WrapOnce(int v, int size) {
  if (v < 0) v += size;
  if (v >= size) v -= size;
  return v;
}

template <class Img, class P>
bool GetBC(const Img* img, int x16, int y16, P& out, bool loop) {
  out = P();
  // A null image yields a zero pixel and still reports success.
  if (!img) return true;
  const int x = x16 >> 16, y = y16 >> 16;
  const int w = ImageWidth(*img), h = ImageHeight(*img);
  int xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = loop ? WrapOnce(x - 1 + i, w) : x - 1 + i;
    ys[i] = loop ? WrapOnce(y - 1 + i, h) : y - 1 + i;
  }
  // Only the top 8 fraction bits are used: 0x8000 gives 128 / 255, about 0.502, and 0xFF00 gives
  // exactly 1.
  const float tx = static_cast<float>((x16 >> 8) & 255) / 255.0f;
  const float ty = static_cast<float>((y16 >> 8) & 255) / 255.0f;
  P rows[4];
  // Each row is reduced across by tx, then the four row results are reduced down by ty.
  for (int j = 0; j < 4; ++j) {
    rows[j] = CBicubicFloat::Get4(ImagePixelGet(*img, xs[0], ys[j]), ImagePixelGet(*img, xs[1], ys[j]),
                                  ImagePixelGet(*img, xs[2], ys[j]), ImagePixelGet(*img, xs[3], ys[j]), tx);
  }
  out = CBicubicFloat::Get4(rows[0], rows[1], rows[2], rows[3], ty);
  return true;
}

}  // namespace

bool PixelGetBC(const CImage8* img, int x16, int y16, TBpp8& out, bool loop) {
  return GetBC(img, x16, y16, out, loop);
}
bool PixelGetBC(const CImageTile32* img, int x16, int y16, TBpp32& out, bool loop) {
  return GetBC(img, x16, y16, out, loop);
}
bool PixelGetBC(const CImageTile8* img, int x16, int y16, TBpp8& out, bool loop) {
  return GetBC(img, x16, y16, out, loop);
}

}  // namespace sarn
