/*
 * Exercises the line routines on flat, tiled, 1-bit and window-view images. It checks which pixels
 * a one-pixel line paints and when the call reports a draw, and that tiled images get tiles only
 * for writes that change pixels. It also checks how antialiased lines ramp alpha and split weight
 * between two rows, and where two-pixel-wide lines, dotted stamps with a mask and circle outlines
 * land. Each test makes a small cleared image, calls one routine and compares pixels with
 * hand-worked values. The last two tests pass non-finite and huge coordinates and expect nothing
 * drawn and no tiles made.
 */
#include "engine/draw/draw_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Opaque colour shared by most tests; its nonzero alpha is what makes its pixels show up in
// Painted.
const TBpp32 kRed(0, 0, 255, 255);

// The pixels of a flat 32-bit image whose alpha is not 0.
Pixels Painted(const CImage32& img) {
  Pixels out;
  // Rows outside and columns inside, so the list comes out ordered by y and then x; callers sort
  // their expectations the same way before comparing.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.PixelGet(x, y).a != 0) out.emplace_back(x, y);
  return out;
}

TEST(DrawLine, PixelsOfOneLine) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    bool result;
    Pixels pixels;
  };
  // result is the expected return value. Lines step one pixel along their longer axis, and
  // half-way positions land on the higher pixel: in x major, x 1 has y 0.5 and paints (1, 1); in y
  // major reversed, y 1 has x 1.5 and paints (2, 1). The false cases have boxes wholly left of or
  // below the 20 by 10 image. The last case's box overlaps the image and the call still reports
  // true, though none of its pixels fall inside.
  const Case cases[] = {
      {"one point", 10.2, 5.0, 10.2, 5.0, true, {{10, 5}}},
      {"x major", 0.0, 0.0, 4.0, 2.0, true, {{0, 0}, {1, 1}, {3, 2}, {2, 1}, {4, 2}}},
      {"y major reversed", 3.0, 4.0, 1.0, 0.0, true, {{1, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}}},
      {"crossing the image", -5.0, 2.0, 25.0, 2.0, true, {}},
      {"wholly left", -9.0, 1.0, -1.0, 3.0, false, {}},
      {"wholly below", 1.0, 11.0, 5.0, 14.0, false, {}},
      {"below yet not beyond one side", 25.0, 9.0, 12.0, 40.0, true, {}},
  };
  for (const Case& c : cases) {
    // Width 20, height 10, cleared to zero so only pixels the line writes have nonzero alpha.
    CImage32 img(20, 10);
    img.Fill(TBpp32(0u));
    EXPECT_EQ(DrawLine(&img, c.x1, c.y1, c.x2, c.y2, kRed, 255), c.result) << c.name;
    Pixels want = c.pixels;
    // The crossing line covers the whole of row 2, which is added here instead of being listed in
    // the table.
    if (std::string(c.name) == "crossing the image") {
      for (int x = 0; x < 20; ++x) want.emplace_back(x, 2);
    }
    Pixels got = Painted(img);
    // Sorted by (y, x) to match the order in which Painted scans.
    std::sort(want.begin(), want.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST(DrawLine, TiledWritesMakeTilesOnlyForColour) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 300));
  // Neither an all-zero colour at full strength nor a colour at strength 0 may make a tile, though
  // both calls report true.
  EXPECT_TRUE(DrawLine(&img, 10.0, 10.0, 290.0, 10.0, TBpp32(0u), 255));
  EXPECT_TRUE(img.AllocatedRect().IsNull());
  EXPECT_TRUE(DrawLine(&img, 10.0, 10.0, 200.0, 10.0, kRed, 0));
  EXPECT_TRUE(img.AllocatedRect().IsNull());
  EXPECT_TRUE(DrawLine(&img, 10.0, 10.0, 200.0, 10.0, kRed, 255));
  // Row 10 from x 10 to 200 crosses the first two 128-pixel tiles of the top tile row; want is the
  // allocated rectangle for just those.
  const NRECT want(0, 0, 257, 129);
  EXPECT_TRUE(img.AllocatedRect().Same(&want));
  EXPECT_EQ(img.PixelGet(150, 10).Word(), kRed.Word());

  // 1-bit: the bit is written from alpha 128 on.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(64, 64));
  EXPECT_TRUE(DrawLine(&bits, 2.0, 3.0, 20.0, 3.0, TBpp1(1), 127));
  EXPECT_EQ(bits.PixelGet(5, 3).Bit(), 0);
  EXPECT_TRUE(DrawLine(&bits, 2.0, 3.0, 20.0, 3.0, TBpp1(1), 128));
  EXPECT_EQ(bits.PixelGet(5, 3).Bit(), 1);
}

TEST(DrawLineAA, AlphaRampsFromTheFirstPointWhicheverWay) {
  struct Case {
    double x1, x2;
    uint8_t a1, a2;
    int at2, at7, at12;
  };
  // Colour 200 blended at the ramp's alpha: 255 gives 200, 127 gives 99, 0 nothing.
  const Case cases[] = {{12.0, 2.0, 0, 255, 200, 99, 0}, {2.0, 12.0, 255, 0, 200, 99, 0}};
  // The cases mirror each other, so the ramp must run from the first point to the second whichever
  // way x goes. The end with alpha 255 gives 200, x 7 lies half way and gives 99, and the end with
  // alpha 0 leaves the pixel at 0.
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(20, 20));
    EXPECT_TRUE(DrawLineAA(&img, c.x1, 5.0, c.a1, c.x2, 5.0, c.a2, TBpp8(200)));
    EXPECT_EQ(img.PixelGet(2, 5).v, c.at2);
    EXPECT_EQ(img.PixelGet(7, 5).v, c.at7);
    EXPECT_EQ(img.PixelGet(12, 5).v, c.at12);
  }
}

TEST(DrawLineAA, RowLineLeavesTheRowBelowAndFractionsSplit) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(20, 20));
  // Row 6 is preset to 50 so that any weight spilling below a line lying exactly on row 5 would
  // show.
  for (int x = 0; x < 20; ++x) img.PixelSet(x, 6, TBpp8(50));
  EXPECT_TRUE(DrawLineAA(&img, 2.0, 5.0, 255, 12.0, 5.0, 255, TBpp8(255)));
  for (int x = 2; x <= 12; ++x) {
    EXPECT_EQ(img.PixelGet(x, 5).v, 255);
    EXPECT_EQ(img.PixelGet(x, 6).v, 50);
  }

  // Slope 1/2 in 16.16: at x = 1 the fraction is 128/256.
  CImageTile32 img32;
  ASSERT_TRUE(img32.Resize(20, 20));
  EXPECT_TRUE(DrawLineAA(&img32, 0.0, 0.0, 255, 10.0, 5.0, 255, kRed));
  // Onto an empty pixel the alpha becomes (weight + 1) * 255 / 256.
  EXPECT_EQ(img32.PixelGet(1, 0).a, 127);  // weight 127
  EXPECT_EQ(img32.PixelGet(1, 1).a, 128);  // weight 128
  // At x 2 the line is exactly on y 1, so row 1 takes the whole weight, (255 + 1) * 255 / 256 =
  // 255, and row 2 gets nothing.
  EXPECT_EQ(img32.PixelGet(2, 1).a, 255);
  EXPECT_EQ(img32.PixelGet(2, 2).a, 0);
}

TEST(DrawLineAA2, TwoLinesOnePixelApart) {
  struct Case {
    double x1, y1, x2, y2;
    Pixels some, none;
  };
  // The first line's y runs from 3.2 to 3.8, so rows 3 and 4 take the full colour over its x span
  // while rows 2 and 5 and column 11 stay untouched. The second case is the same turned on its
  // side, with columns 4 and 5.
  const Case cases[] = {
      {2.7, 3.2, 10.9, 3.8, {{2, 3}, {10, 3}, {2, 4}, {10, 4}}, {{2, 5}, {2, 2}, {11, 3}}},
      {4.2, 1.0, 4.9, 9.5, {{4, 1}, {4, 9}, {5, 1}, {5, 9}}, {{3, 5}, {6, 5}}},
  };
  for (const Case& c : cases) {
    CImageViewWin32 img(16, 16);
    img.Fill(TBpp32(0u));
    EXPECT_TRUE(DrawLineAA2(&img, c.x1, c.y1, c.x2, c.y2, kRed, 255));
    for (auto [x, y] : c.some) EXPECT_EQ(img.PixelGet(x, y).Word(), kRed.Word()) << x << "," << y;
    for (auto [x, y] : c.none) EXPECT_EQ(img.PixelGet(x, y).a, 0) << x << "," << y;
  }
  CImageViewWin32 img(16, 16);
  EXPECT_FALSE(DrawLineAA2(&img, -9.0, 1.0, -3.0, 2.0, kRed, 255));
}

TEST(DrawLineDot, StampsEveryFifthOfAPixel) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int size;
    std::vector<std::pair<std::pair<int, int>, int>> values;
  };
  // One blend of 200 at alpha 100 over 0 gives 78; five give 182.
  const Case cases[] = {
      {"zero length stamps once", 5.5, 5.5, 5.5, 5.5, 2, {{{5, 5}, 78}, {{6, 6}, 78}, {{7, 5}, 0}, {{5, 7}, 0}}},
      {"size 0", 5.5, 5.5, 9.5, 5.5, 0, {{{5, 5}, 0}, {{7, 5}, 0}}},
      {"last point never", 2.0, 5.0, 4.0, 5.0, 1, {{{2, 5}, 182}, {{3, 5}, 182}, {{4, 5}, 0}}},
  };
  // Stamps fall every 0.2 pixels from the first point and stop before the second. From x 2 to 4
  // they sit at 2.0, 2.2 up to 3.8, so pixels 2 and 3 each take five size-1 stamps and pixel 4
  // takes none. A zero-length line still stamps once, here a 2 by 2 block from (5, 5) to (6, 6).
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(16, 16));
    EXPECT_TRUE(DrawLineDot(&img, c.x1, c.y1, c.x2, c.y2, c.size, TBpp8(200), 100, nullptr, 0, 0)) << c.name;
    for (auto [p, v] : c.values) EXPECT_EQ(img.PixelGet(p.first, p.second).v, v) << c.name;
  }
}

TEST(DrawLineDot, MaskWeightsTheStamps) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(200, 64));
  for (int x = 0; x < 128; ++x) mask.PixelSet(x, 10, TBpp8(128));  // tile (1, 0) stays missing
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(200, 64));
  // One 10 x 10 stamp; the mask is read 3 pixels to the right and 5 up of each
  // stamp pixel, so only its top row meets mask values, and x 125 on reads tile
  // (1, 0), which is missing.
  EXPECT_TRUE(DrawLineDot(&img, 120.0, 15.0, 120.0, 15.0, 10, TBpp8(255), 255, &mask, 3, -5));
  // Colour and strength are both 255, so each top-row pixel takes just the mask value, 128; lower
  // rows read mask rows that hold nothing.
  EXPECT_EQ(img.PixelGet(120, 15).v, 128);
  EXPECT_EQ(img.PixelGet(124, 15).v, 128);
  EXPECT_EQ(img.PixelGet(125, 15).v, 0);
  EXPECT_EQ(img.PixelGet(120, 16).v, 0);

  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(200, 64));
  EXPECT_TRUE(DrawLineDot(&bits, 100.0, 15.0, 110.0, 15.0, 1, TBpp1(1), 255, &mask, 3, -5));
  EXPECT_EQ(bits.PixelGet(105, 15).Bit(), 1);  // weight 128
  // Moved one row down with the mask offset one further up, this line reads the same mask row 10.
  // Strength 254 scales the weight to 127, one under the point where the bit is written.
  EXPECT_TRUE(DrawLineDot(&bits, 100.0, 16.0, 110.0, 16.0, 1, TBpp1(1), 254, &mask, 3, -6));
  EXPECT_EQ(bits.PixelGet(105, 16).Bit(), 0);  // weight 127
}

TEST(DrawLineCircle, RingIsClosedAndItsStartIsWrittenOnce) {
  CImage32 img(60, 60);
  img.Fill(TBpp32(0xFFFFFFFFu));
  EXPECT_TRUE(DrawLineCircle(&img, 30, 30, 10, TBpp32(0xFF000000u), 128));
  std::set<std::pair<int, int>> ring;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (img.PixelGet(x, y).r != 255) ring.emplace(x, y);
  // Once at strength 128 over white gives 127; twice would give 63.
  EXPECT_EQ(img.PixelGet(40, 30).r, 127);
  // (40, 30) sits at the radius straight right of the centre, the point the test name takes as the
  // ring's start.
  EXPECT_GT(ring.size(), 50u);
  for (auto [x, y] : ring) {
    // Distances run from pixel centres to the centre pixel's centre (30.5, 30.5); every ring pixel
    // must lie between 9 and 11.5 from it.
    const double d = std::hypot(x + 0.5 - 30.5, y + 0.5 - 30.5);
    EXPECT_GT(d, 9.0);
    EXPECT_LT(d, 11.5);
    // Two or more of the eight neighbours on the ring means the ring has no gap or loose end at
    // this pixel.
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && ring.count({x + dx, y + dy});
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
}

TEST(DrawLineCircle, NothingForRadiusZeroOrARingOutside) {
  struct Case {
    int cx, cy, r;
  };
  // Radius 0, a negative radius, a ring wholly left of the image and a centre near the top of the
  // int range: each call reports true and paints nothing.
  const Case cases[] = {{10, 10, 0}, {10, 10, -4}, {-100, 10, 20}, {10, 2000000000, 1000}};
  for (const Case& c : cases) {
    CImage32 img(20, 20);
    img.Fill(TBpp32(0u));
    EXPECT_TRUE(DrawLineCircle(&img, c.cx, c.cy, c.r, kRed, 255));
    EXPECT_TRUE(Painted(img).empty()) << c.r;
  }
}

TEST(DrawLine, NonFiniteEndsDrawNothing) {
  CImage32 img(20, 20);
  img.Fill(TBpp32(0u));
  const double nan = std::nan("");
  // NaN or infinite ends make each routine report false, with no pixel written and no tile made.
  EXPECT_FALSE(DrawLine(&img, nan, 1.0, 5.0, 5.0, kRed, 255));
  EXPECT_FALSE(DrawLine(&img, 1.0, 1.0, INFINITY, 5.0, kRed, 255));
  CImageTile8 tile;
  ASSERT_TRUE(tile.Resize(20, 20));
  EXPECT_FALSE(DrawLineAA(&tile, 1.0, nan, 255, 5.0, 5.0, 255, TBpp8(9)));
  EXPECT_FALSE(DrawLineDot(&tile, 1.0, 1.0, 5.0, -INFINITY, 1, TBpp8(9), 255, nullptr, 0, 0));
  EXPECT_TRUE(Painted(img).empty());
  EXPECT_TRUE(tile.AllocatedRect().IsNull());
}

TEST(DrawLine, FarAwayMinorCoordinatesAreSkipped) {
  // A shallow segment whose minor coordinate is billions of pixels away inside the
  // image's x range: nothing is drawn and nothing overflows.
  CImage32 img(20, 20);
  img.Fill(TBpp32(0u));
  // The segment's box overlaps the image and the call reports true, but over x 0 to 19 its y stays
  // near 5e9.
  EXPECT_TRUE(DrawLine(&img, 0.0, 5.0e9, 1.0e12, -5.0e9, kRed, 255));
  CImageTile32 tile;
  ASSERT_TRUE(tile.Resize(20, 20));
  EXPECT_TRUE(DrawLineAA(&tile, 0.0, 5.0e9, 255, 1.0e12, -5.0e9, 255, kRed));
  EXPECT_TRUE(Painted(img).empty());
  EXPECT_TRUE(tile.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace sarn
