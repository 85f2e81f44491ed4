#include "engine/raster/pixel_get_bl.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

class PixelGetBLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    img.Resize(4, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(10 * x + 100 * y + 5)));
  }
  CImage8 img;
};

TEST_F(PixelGetBLTest, BlendsTheBlockUpAndLeft) {
  struct Case {
    int x16, y16;
    bool loop;
    int out;
  };
  const Case cases[] = {
      {0x20000, 0x20000, false, 115},  // fractions 0: pixel (1, 1), not (2, 2)
      {0x10000, 0x10000, false, 5},    // pixel (0, 0)
      {0x0, 0x10000, false, 0},        // pixel (-1, 0) reads 0 without loop
      {0x0, 0x10000, true, 35},        // and wraps to (3, 0) with it
      {0x0, 0x0, true, 235},           // (-1, -1) wraps to (3, 2)
      // Half way across: top = D(128 * 125 + 127 * 115) = 120, bottom = D(128 * 225 +
      // 127 * 215) = 220, then half way down: D(128 * 220 + 127 * 120) = 170.
      {0x28000, 0x28000, false, 170},
      {0x60000, 0x10000, true, 15},  // X - 1 = 5 wraps once to 1
  };
  for (const auto& c : cases) {
    TBpp8 out(1);
    EXPECT_TRUE(PixelGetBL(&img, c.x16, c.y16, out, nullptr, c.loop));
    EXPECT_EQ(out.v, c.out) << std::hex << c.x16 << "," << c.y16 << " loop " << c.loop;
  }
}

TEST_F(PixelGetBLTest, EaseReplacesTheFractions) {
  CEaseFunction ease;
  ease.SetCosine();
  EXPECT_EQ(ease[0], 0);
  EXPECT_EQ(ease[255], 255);
  EXPECT_EQ(ease[128], 128);  // trunc((1 - cos(pi * 128 / 255)) * 127.5 + 0.5)
  EXPECT_EQ(ease[32], 10);
  // With a table that maps every fraction to 0 the sample is the block's first pixel.
  CEaseFunction zero;
  TBpp8 out;
  PixelGetBL(&img, 0x2C000, 0x2C000, out, &zero, false);
  EXPECT_EQ(out.v, 115);
  // A table of 255 takes the last pixel of the block.
  CEaseFunction full;
  for (int32_t& v : full.table) v = 255;
  PixelGetBL(&img, 0x2C000, 0x2C000, out, &full, false);
  EXPECT_EQ(out.v, 225);
  // Out-of-range entries are kept within 0..255.
  for (int32_t& v : full.table) v = 1000;
  PixelGetBL(&img, 0x2C000, 0x2C000, out, &full, false);
  EXPECT_EQ(out.v, 225);
}

}  // namespace
}  // namespace sarn
