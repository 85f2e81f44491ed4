#include "engine/raster/rot_blend_span.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

uint32_t RandWord() { return (uint32_t(Rand()) << 17) ^ (uint32_t(Rand()) << 2) ^ uint32_t(Rand()); }

// A source of noise with flat patches, so that both uniform and mixed blocks occur.
std::vector<TBpp32> SpanSource(int w, int h) {
  std::vector<TBpp32> px(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool flat = ((x / 5) + (y / 7)) % 3 == 0;
      const uint32_t c = flat ? 0x80336699u ^ uint32_t((x / 5) & 1) : RandWord();
      std::memcpy(&px[size_t(y) * w + x], &c, 4);
    }
  }
  return px;
}

// The positions of n samples stepping (du, dv) from (u, v), every 2 x 2 block inside.
bool InsideSource(int64_t u, int64_t v, int64_t du, int64_t dv, int n, int w, int h) {
  for (int k = 0; k < n; ++k, u += du, v += dv) {
    if (u < 0 || v < 0 || u >= int64_t(w - 1) * 65536 || v >= int64_t(h - 1) * 65536) return false;
  }
  return true;
}

TEST(RotBlendSpan, EveryLevelMatchesThePortableRowOnRandomSpans) {
  SRand(4242);
  constexpr int kW = 97, kH = 61;
  const std::vector<TBpp32> src = SpanSource(kW, kH);
  int tried = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const int n = Rand() % 70;
    // Steps from none through sub-pixel to several pixels, either sign.
    const int64_t scales[] = {0, 1, 255, 4096, 65536, 80000, 200000};
    const int64_t du = scales[Rand() % 7] * (Rand() & 1 ? 1 : -1) + (Rand() % 3 - 1) * (Rand() % 3000);
    const int64_t dv = scales[Rand() % 7] * (Rand() & 1 ? 1 : -1) + (Rand() % 3 - 1) * (Rand() % 3000);
    const int64_t u = int64_t(Rand() % (kW - 1)) * 65536 + (Rand() & 0xFFFF);
    const int64_t v = int64_t(Rand() % (kH - 1)) * 65536 + (Rand() & 0xFFFF);
    if (!InsideSource(u, v, du, dv, n, kW, kH)) continue;
    ++tried;
    std::vector<TBpp32> want(size_t(n) + 1, TBpp32(0x12345678u)), got = want;
    ASSERT_TRUE(RotBlendSpan32At(TSimdLevel::Base, src.data(), kW, kH, u, v, du, dv, n, want.data()));
    for (TSimdLevel level : kSimdLevels) {
      if (!RotBlendSpan32At(level, src.data(), kW, kH, u, v, du, dv, n, got.data())) continue;
      ASSERT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * 4))
          << SimdLevelName(level) << " n=" << n << " u=" << u << " v=" << v << " du=" << du << " dv=" << dv;
      RotBlendSpan32(src.data(), kW, kH, u, v, du, dv, n, got.data());
      ASSERT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * 4));
    }
  }
  EXPECT_GT(tried, 1000);
}

// The rule on single samples: a uniform block is copied with its alpha; a mixed
// block gives an opaque pixel of the weighted colours; the pixel past n is untouched.
TEST(RotBlendSpan, UniformAndMixedBlocks) {
  std::vector<TBpp32> src(4 * 2, TBpp32(0x40102030u));
  src[2] = TBpp32(0x00FF0000u);  // (2, 0): blocks at x = 1 and 2 are mixed
  for (TSimdLevel level : kSimdLevels) {
    std::vector<TBpp32> out(10, TBpp32(0xDEADBEEFu));
    // Eight samples at x = 0, then the same eight over again (u wraps back).
    if (!RotBlendSpan32At(level, src.data(), 4, 2, 0, 0, 0, 0, 9, out.data())) continue;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(out[size_t(k)].Word(), 0x40102030u) << SimdLevelName(level);
    EXPECT_EQ(out[9].Word(), 0xDEADBEEFu);
    // Exactly on pixel (1, 0), a mixed block: all weight on its own colour
    // (w00 = 256 * 255 >> 8 = 255), each channel (c * 255 + 510) >> 8, opaque.
    RotBlendSpan32At(level, src.data(), 4, 2, 65536, 0, 0, 0, 8, out.data());
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out[size_t(k)].Word(), 0xFF112131u) << SimdLevelName(level);
  }
}

}  // namespace
}  // namespace sarn
