#include "engine/raster/bicubic_float.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.h"

namespace sarn {
namespace {

TEST(BicubicFloat, KernelWeights) {
  struct Case {
    float d, k;
  };
  const Case cases[] = {{0.0f, 1.0f},      {0.5f, 0.59375f}, {1.0f, 0.0f},
                        {1.5f, -0.09375f}, {2.0f, 0.0f},     {2.5f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CBicubicFloat::Kernel(c.d), c.k) << c.d;
}

TEST(BicubicFloat, Get4EightBits) {
  struct Case {
    int p0, p1, p2, p3;
    float t;
    int out;
  };
  const Case cases[] = {
      {0, 0, 255, 255, 0.5f, 127},                             // 127.95 truncated: the bias is 0.45
      {0, 255, 0, 0, 0.0f, 255},   {0, 255, 0, 0, 0.5f, 151},  // 0.59375 * 255 + 0.45 = 151.86
      {10, 20, 30, 40, 1.0f, 30},  {7, 7, 7, 7, 0.3f, 7},
      {255, 0, 255, 0, 0.5f, 127},  // (-0.09375 + 0.59375) * 255 + 0.45
      {255, 0, 0, 255, 0.5f, 0},    // -0.09375 * 510 + 0.45 undershoots: kept at 0
      {0, 255, 255, 0, 0.5f, 255},  // overshoot kept at 255
  };
  for (const auto& c : cases) {
    const TBpp8 got = CBicubicFloat::Get4(TBpp8(uint8_t(c.p0)), TBpp8(uint8_t(c.p1)), TBpp8(uint8_t(c.p2)),
                                          TBpp8(uint8_t(c.p3)), c.t);
    EXPECT_EQ(got.v, c.out) << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " t " << c.t;
  }
}

TEST(BicubicFloat, Get4NeverLeavesTheRangeOfItsSamples) {
  SRand(5);
  for (int k = 0; k < 5000; ++k) {
    TBpp32 p[4];
    for (auto& q : p)
      q = TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand() % 3 == 0 ? 255 : Rand()));
    const float t = float(Rand() % 256) / 255.0f;
    const TBpp32 r = CBicubicFloat::Get4(p[0], p[1], p[2], p[3], t);
    for (auto ch : {&TBpp32::b, &TBpp32::g, &TBpp32::r, &TBpp32::a}) {
      const int lo = std::min({p[0].*ch, p[1].*ch, p[2].*ch, p[3].*ch});
      const int hi = std::max({p[0].*ch, p[1].*ch, p[2].*ch, p[3].*ch});
      ASSERT_GE(r.*ch, lo);
      ASSERT_LE(r.*ch, hi);
    }
    const TBpp8 v = CBicubicFloat::Get4(TBpp8(p[0].b), TBpp8(p[1].b), TBpp8(p[2].b), TBpp8(p[3].b), t);
    ASSERT_GE(v.v, std::min({p[0].b, p[1].b, p[2].b, p[3].b}));
    ASSERT_LE(v.v, std::max({p[0].b, p[1].b, p[2].b, p[3].b}));
  }
}

TEST(BicubicFloat, Get4ThirtyTwoBits) {
  struct Case {
    uint32_t p0, p1, p2, p3;
    float t;
    uint32_t out;
  };
  const Case cases[] = {
      // Opaque: each channel alone, alpha 255.
      {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.5f, 0xFF7F7F7Fu},
      // t = 0 gives p1 exactly, also with partial alpha.
      {0x80102030u, 0x40A0B0C0u, 0x00FFFFFFu, 0x10000000u, 0.0f, 0x40A0B0C0u},
      // Every alpha 0: the undivided colour sums (0) are kept at each channel's minimum.
      {0x000A0B0Cu, 0x00141516u, 0x001E1F20u, 0x00282A2Cu, 0.5f, 0x000A0B0Cu},
      // Equal pixels are returned whole.
      {0x12345678u, 0x12345678u, 0x12345678u, 0x12345678u, 0.7f, 0x12345678u},
  };
  for (const auto& c : cases) {
    const TBpp32 got = CBicubicFloat::Get4(TBpp32(c.p0), TBpp32(c.p1), TBpp32(c.p2), TBpp32(c.p3), c.t);
    EXPECT_EQ(got.Word(), c.out) << std::hex << c.p0 << " " << c.p1;
  }
  // Half way between an opaque and a transparent pair: alpha = trunc(255 * 0.5 + 0.45) = 127,
  // each colour = trunc(255 * 0.59375 * c1 - 255 * 0.09375 * c0 + 0.45) / 127.
  const TBpp32 half = CBicubicFloat::Get4(TBpp32(0xFF000000u), TBpp32(0xFF646464u), TBpp32(0x00000000u),
                                          TBpp32(0x00000000u), 0.5f);
  EXPECT_EQ(half.a, 127);
  EXPECT_EQ(half.r, 100);  // 15141 / 127 = 119, kept at the range's top, 100
}

TEST(BicubicFloat, PixelGetBCAtWholeAndFullFractions) {
  SRand(6);
  CImageTile32 img;
  img.Resize(6, 5);
  CImageTile8 img8;
  img8.Resize(6, 5);
  CImage8 flat8(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // Not transparent: a pixel of alpha 0 has no colour to return.
      img.PixelSet(x, y, TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand() | 1)));
      const TBpp8 v{uint8_t(Rand())};
      img8.PixelSet(x, y, v);
      flat8.PixelSet(x, y, v);
    }
  struct Case {
    int x16, y16, px, py;  // the pixel the sample must equal
  };
  const Case cases[] = {
      {0x20000, 0x30000, 2, 3},  // fractions 0: the pixel itself
      {0x2FF00, 0x30000, 3, 3},  // fx = 255 across: exactly the next pixel
      {0x20000, 0x2FF00, 2, 3},  // fy = 255 down
      {0x1FFFF, 0x2FFFF, 2, 3},  // both 255
  };
  for (const auto& c : cases) {
    TBpp32 out;
    EXPECT_TRUE(PixelGetBC(&img, c.x16, c.y16, out, false));
    EXPECT_EQ(out, img.PixelGet(c.px, c.py)) << std::hex << c.x16 << "," << c.y16;
    TBpp8 a, b;
    PixelGetBC(&img8, c.x16, c.y16, a, false);
    PixelGetBC(&flat8, c.x16, c.y16, b, false);
    EXPECT_EQ(a, img8.PixelGet(c.px, c.py));
    EXPECT_EQ(a, b);
  }
}

TEST(BicubicFloat, PixelGetBCOutsideAndWrapped) {
  CImage8 img(4, 4);
  img.Fill(TBpp8(200));
  // Without loop the places beyond the edge read 0; the range of a row then reaches
  // down to 0, and a half-way sample next to the edge falls below 200.
  TBpp8 out;
  EXPECT_TRUE(PixelGetBC(&img, 0x38000, 0x10000, out, false));
  EXPECT_LT(out.v, 200);
  // With loop the image repeats, so a flat image stays flat everywhere.
  EXPECT_TRUE(PixelGetBC(&img, 0x38000, 0x38000, out, true));
  EXPECT_EQ(out.v, 200);
  EXPECT_TRUE(PixelGetBC(&img, -0x8000, -0x8000, out, true));
  EXPECT_EQ(out.v, 200);
  // Far outside without loop: all zero.
  EXPECT_TRUE(PixelGetBC(&img, 0x100000, 0x100000, out, false));
  EXPECT_EQ(out.v, 0);
}

}  // namespace
}  // namespace sarn
