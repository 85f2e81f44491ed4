/*
 * Checks how CImageBase derives row and wrap geometry from SetWidthHeight, and how FillTest
 * decides whether a rectangle overlaps a 10 x 8 image, including extreme int inputs.
 */
#include "engine/raster/image_base.h"

#include <gtest/gtest.h>

#include <climits>

namespace sarn {
namespace {

TEST(CImageBase, GeometryFollowsTheSizeAndDepth) {
  struct Case {
    int w;
    int h;
    double bpp;
    int stride;
    bool square2;
    int mask;
  };
  // Stride is width times bytes per pixel, rounded up: 10 x 0.125 = 1.25 gives 2. The wrap mask is
  // width - 1 only for square images, even non-power-of-two ones like 6 x 6.
  const Case cases[] = {
      {10, 3, 0.125, 2, false, 0}, {8, 8, 0.125, 1, true, 7},   {1, 1, 0.125, 1, true, 0},
      {17, 5, 1.0, 17, false, 0},  {6, 6, 1.0, 6, false, 5},    {64, 64, 4.0, 256, true, 63},
      {3, 7, 4.0, 12, false, 0},   {9, 9, 0.125, 2, false, 8},
  };
  for (const Case& c : cases) {
    CImageBase b;
    b.SetWidthHeight(c.w, c.h, c.bpp);
    EXPECT_EQ(b.width, c.w);
    EXPECT_EQ(b.height, c.h);
    EXPECT_EQ(b.stride, c.stride) << c.w << " " << c.bpp;
    EXPECT_EQ(b.squarePower2, c.square2) << c.w << " x " << c.h;
    EXPECT_EQ(b.wrapMask, c.mask) << c.w << " x " << c.h;
  }
}

TEST(CImageBase, FillTestTellsWhetherARectangleTouchesTheImage) {
  CImageBase b;
  b.SetWidthHeight(10, 8, 1.0);
  struct Case {
    int x, y, w, h;
    bool expected;
  };
  // Edges are exclusive: -5 + 5 stops at column 0, so that case misses. INT_MIN + INT_MAX ends at
  // -1, also a miss.
  const Case cases[] = {
      {0, 0, 10, 8, true},   {-5, -5, 6, 6, true},  {-5, -5, 5, 5, false},     {9, 7, 1, 1, true},
      {10, 0, 1, 1, false},  {0, 8, 1, 1, false},   {0, 0, 0, 5, false},       {0, 0, 5, -1, false},
      {INT_MAX, 0, 1, 1, false}, {INT_MIN, 0, INT_MAX, 1, false}, {-1, -1, INT_MAX, INT_MAX, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.FillTest(c.x, c.y, c.w, c.h), c.expected) << c.x << "," << c.y << "," << c.w << "," << c.h;
  }
}

}  // namespace
}  // namespace sarn
