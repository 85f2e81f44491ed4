/*
 * Checks the antialiased samplers: the bilinear weights for 8-bit fractions, PixelGetAA on flat
 * and tiled 8- and 32-bit images, PixelGetAA1 for 8-bit coverage of 1-bit images, and the wrapping
 * Loop variants. Positions are 16.16 fixed point. The integer part picks the top-left pixel of a
 * 2x2 block, and bits 8..15 give the fractions. Expected values are worked from the weights, with
 * edge cases where part of the block lies outside the image.
 */
#include "engine/raster/pixel_get_aa.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace sarn {
namespace {

// The four weights must add to 255 for every fraction pair, so a uniform block keeps its value
// after dividing by 255.
TEST(PixelGetAA, WeightsAddUpTo255) {
  for (int fx = 0; fx < 256; ++fx)
    for (int fy = 0; fy < 256; ++fy) {
      const TBilinearWeights w = BilinearWeights(fx, fy);
      ASSERT_EQ(w.w00 + w.w10 + w.w01 + w.w11, 255) << fx << "," << fy;
      ASSERT_GE(w.w11, 0);
    }
  struct Case {
    int fx, fy, w00, w10, w01, w11;
  };
  // At 128 along one axis the near pixel gets 127 and the far one 128. At 128, 128 the weights are
  // 63, 63, 64, 65, uneven so that they still add to 255.
  const Case cases[] = {
      {0, 0, 255, 0, 0, 0},   {128, 0, 127, 128, 0, 0}, {0, 128, 127, 0, 128, 0},
      {255, 0, 0, 255, 0, 0}, {255, 255, 0, 0, 0, 255}, {128, 128, 63, 63, 64, 65},
  };
  for (const auto& c : cases) {
    const TBilinearWeights w = BilinearWeights(c.fx, c.fy);
    EXPECT_EQ(w.w00, c.w00) << c.fx << "," << c.fy;
    EXPECT_EQ(w.w10, c.w10) << c.fx << "," << c.fy;
    EXPECT_EQ(w.w01, c.w01) << c.fx << "," << c.fy;
    EXPECT_EQ(w.w11, c.w11) << c.fx << "," << c.fy;
  }
}

TEST(PixelGetAA, HalfwayBetweenTwoOpaquePixels) {
  CImage32 img(4, 3);
  img.Fill(TBpp32(0xFF000000u));
  img.PixelSet(1, 1, TBpp32(200, 10, 0, 255));
  img.PixelSet(2, 1, TBpp32(100, 250, 3, 255));
  TBpp32 out;
  // 0x18000 is column 1 plus half a pixel and 0x10000 is row 1 with fraction 0, so only pixels (1,
  // 1) and (2, 1) carry weight.
  ASSERT_TRUE(PixelGetAA(&img, 0x18000, 0x10000, out));
  // Weights 127 and 128: (200 * 127 + 100 * 128) / 255 and so on.
  EXPECT_EQ(out, TBpp32(149, 130, 1, 255));
}

TEST(PixelGetAA, PositionsAroundTheEdges) {
  CImage32 img(3, 2);
  img.Fill(TBpp32(0xFF204080u));
  struct Case {
    int x16, y16;
    bool inside;
    uint32_t word;
  };
  // Pixels outside the image count as transparent black. At 0x28000, 0x18000 the block is (2, 1)
  // with fractions 128, so only w00 = 63 lies inside and alpha becomes 0x3F. In these cases a
  // sample is refused only when X or Y is below -1 or at least the width or height.
  const Case cases[] = {
      {-0x8000, 0, true, 0x80204080u},        // half over a transparent neighbour: alpha 128
      {-0x10000, 0, true, 0u},                // the block's only weight is on column -1
      {-0x10001, 0, false, 0u},               // X = -2
      {0, -0x10001, false, 0u},               // Y = -2
      {0x20000, 0x10000, true, 0xFF204080u},  // the last pixel, fractions 0
      {0x28000, 0x18000, true, 0x3F204080u},  // a quarter of the block inside
      {0x30000, 0, false, 0u},                // X = width
      {0, 0x20000, false, 0u},                // Y = height
  };
  for (const auto& c : cases) {
    // out starts with a marker, so the word 0 in the refused cases shows that a refusal overwrites
    // out with zero.
    TBpp32 out(0x12345678u);
    EXPECT_EQ(PixelGetAA(&img, c.x16, c.y16, out), c.inside) << std::hex << c.x16 << "," << c.y16;
    EXPECT_EQ(out.Word(), c.word) << std::hex << c.x16 << "," << c.y16;
  }
}

TEST(PixelGetAA, TransparentBlockGivesZero) {
  CImage32 img(2, 2);
  img.Fill(TBpp32(0x00FFFFFFu));
  TBpp32 out(0x12345678u);
  // A fully transparent block gives word 0, so the white colour bytes are dropped rather than
  // blended.
  EXPECT_TRUE(PixelGetAA(&img, 0x8000, 0x8000, out));
  EXPECT_EQ(out.Word(), 0u);
}

// Colours are weighted by weight times alpha, but alpha by weight alone: (255 * 127 + 15 * 128) /
// 255 = 134.
TEST(PixelGetAA, AlphaWeightsTheColours) {
  // An opaque red beside a nearly transparent blue: the colour stays close to red.
  CImage32 img(2, 1);
  img.PixelSet(0, 0, TBpp32(0, 0, 255, 255));
  img.PixelSet(1, 0, TBpp32(255, 0, 0, 15));
  TBpp32 out;
  ASSERT_TRUE(PixelGetAA(&img, 0x8000, 0, out));
  // a0 = 255 * 127, a1 = 15 * 128, t = 34305: blue 255 * 1920 / 34305 = 14,
  // red 255 * 32385 / 34305 = 240, alpha 134.
  EXPECT_EQ(out, TBpp32(14, 0, 240, 134));
}

// Flat and tiled images get identical random pixels, and 2000 positions must give the same return
// value and result in both layouts. The positions run up to five pixels past each edge.
TEST(PixelGetAA, EightBitsAndTiledImagesAgreeWithFlat) {
  SRand(3);
  CImage8 flat8(150, 140);
  CImageTile8 tile8;
  tile8.Resize(150, 140);
  CImage32 flat32(150, 140);
  CImageTile32 tile32;
  tile32.Resize(150, 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 150; ++x) {
      const TBpp8 v(static_cast<uint8_t>(Rand()));
      flat8.PixelSet(x, y, v);
      tile8.PixelSet(x, y, v);
      const TBpp32 p(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                     static_cast<uint8_t>(Rand()));
      flat32.PixelSet(x, y, p);
      tile32.PixelSet(x, y, p);
    }
  for (int k = 0; k < 2000; ++k) {
    const int x16 = (Rand() * 7) % (160 << 16) - (5 << 16);
    const int y16 = (Rand() * 5) % (150 << 16) - (5 << 16);
    TBpp8 a, b;
    const bool ra = PixelGetAA(&flat8, x16, y16, a);
    ASSERT_EQ(ra, PixelGetAA(&tile8, x16, y16, b));
    ASSERT_EQ(a, b);
    TBpp32 c, d;
    ASSERT_EQ(PixelGetAA(&flat32, x16, y16, c), PixelGetAA(&tile32, x16, y16, d));
    ASSERT_EQ(c, d);
    // 8 bits: the weighted sum divided by 255.
    if (ra) {
      // The 8-bit sample is recomputed from the position: the integer parts pick the block and
      // bits 8..15 the fractions.
      const int X = x16 >> 16, Y = y16 >> 16;
      const TBilinearWeights w = BilinearWeights((x16 >> 8) & 255, (y16 >> 8) & 255);
      const int sum = flat8.PixelGet(X, Y).v * w.w00 + flat8.PixelGet(X + 1, Y).v * w.w10 +
                      flat8.PixelGet(X, Y + 1).v * w.w01 + flat8.PixelGet(X + 1, Y + 1).v * w.w11;
      ASSERT_EQ(a.v, sum / 255);
    }
  }
}

// Unlike PixelGetAA, a refused PixelGetAA1 leaves out at its prefilled 77.
TEST(PixelGetAA, OneBitCoverage) {
  CImageTile1 img;
  img.Resize(4, 4);
  img.PixelSet(1, 1, TBpp1(1));
  img.PixelSet(2, 2, TBpp1(1));
  struct Case {
    int x16, y16;
    bool inside;
    int out;
  };
  // An x16 of -1 already gives X = -1 by the arithmetic shift, yet it is refused. PixelGetAA
  // accepts X = -1, so the 1-bit sampler is stricter at the left and top.
  const Case cases[] = {
      {0x10000, 0x10000, true, 255},  // pixel (1, 1) alone
      {0x18000, 0x18000, true, 128},  // w00 63 + w11 65 of the block at (1, 1)
      {0x8000, 0x10000, true, 128},   // w10 of the block at (0, 1)
      {-1, 0x10000, false, 77},       // left of the image: refused, out untouched
      {0x10000, -1, false, 77},      {0x40000, 0, false, 77},
      {0x38000, 0x28000, true, 0},  // the last column blends with the outside
  };
  for (const auto& c : cases) {
    TBpp8 out(77);
    EXPECT_EQ(PixelGetAA1(&img, c.x16, c.y16, out), c.inside) << std::hex << c.x16 << "," << c.y16;
    EXPECT_EQ(out.v, c.out) << std::hex << c.x16 << "," << c.y16;
  }
}

// The Loop samplers take coordinates modulo the image size, so column -1 reads column 3 and row -1
// reads row 2.
TEST(PixelGetAA, LoopWrapsAroundTheEdges) {
  CImageTile8 img;
  img.Resize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(10 * x + 100 * y)));
  struct Case {
    int x16, y16, out;
  };
  // In the last case X = 2 + 5 * 4 = 22 wraps to 2 and Y = 3 wraps to 0, so the sample is pixel
  // (2, 0) = 20.
  const Case cases[] = {
      {-0x10000 + 0x8000, 0, (30 * 127 + 0 * 128) / 255},  // X = -1: columns 3 and 0
      {0x38000, 0, (30 * 127 + 0 * 128) / 255},            // X = 3: the same block
      {0, -0x10000, 200},                                  // Y = -1 is row 2
      {0x20000 + 5 * (0x40000), 0x30000, 20},              // far right and below, wrapped
  };
  for (const auto& c : cases) {
    TBpp8 out(1);
    PixelGetAALoop(&img, c.x16, c.y16, out);
    EXPECT_EQ(out.v, c.out) << std::hex << c.x16 << "," << c.y16;
  }
  CImageTile32 img32;
  img32.Resize(4, 1);
  img32.PixelSet(3, 0, TBpp32(0xFF0000FFu));
  img32.PixelSet(0, 0, TBpp32(0xFFFF0000u));
  TBpp32 out;
  // X = -1 with fraction 128 gives column 3 weight 127 and column 0 weight 128. So blue from
  // column 3 becomes 127 and red from column 0 becomes 128.
  PixelGetAALoop(&img32, -0x8000, 0, out);
  EXPECT_EQ(out, TBpp32(127, 0, 128, 255));
  CImageTile1 img1;
  img1.Resize(4, 4);
  img1.PixelSet(0, 0, TBpp1(1));
  TBpp8 cov;
  // At (-1, -1) with both fractions 128, the set pixel (0, 0) is the block's bottom-right corner,
  // so the coverage equals w11.
  PixelGetAALoop1(&img1, -0x8000, -0x8000, cov);
  EXPECT_EQ(cov.v, BilinearWeights(128, 128).w11);
  CImageTile8 empty;
  TBpp8 e(9);
  // A never-resized image has nothing to wrap into, and the output is set to 0 rather than left at
  // 9.
  PixelGetAALoop(&empty, 0, 0, e);
  EXPECT_EQ(e.v, 0);
}

}  // namespace
}  // namespace sarn
