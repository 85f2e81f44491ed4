/*
 * Tests that Extend raises each pixel to the largest value within a square window of the given
 * radius, clipped at the image edge. A radius of 0 changes nothing, a radius of INT_MAX fills the
 * image with its largest value, and a null image fails.
 */
#include "engine/filters/extend.h"

#include <gtest/gtest.h>

#include <climits>

namespace sarn {
namespace {

// An all-zero image, so any ink after Extend came from the pixels set.
CImage8 Blank(int w, int h) {
  CImage8 m(w, h);
  m.Fill(TBpp8(0));
  return m;
}

// Radius 1 grows the pixel at (4, 4) to the 3 x 3 square from (3, 3) to (5, 5).
TEST(Extend, OnePixelBecomesASquare) {
  CImage8 m = Blank(9, 9);
  m.PixelSet(4, 4, TBpp8(80));
  ASSERT_TRUE(Extend(&m, 1, nullptr));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool in = x >= 3 && x <= 5 && y >= 3 && y <= 5;
      EXPECT_EQ(m.PixelGet(x, y).v, in ? 80 : 0) << x << "," << y;
    }
  }
}

// (2, 2) is within 2 of both set pixels and takes the larger, 255. (6, 4) is 3 columns and (3, 5)
// 3 rows from (3, 2), so both stay 0.
TEST(Extend, LargerValuesWinAndTheImageEdgeClips) {
  CImage8 m = Blank(8, 6);
  m.PixelSet(0, 0, TBpp8(255));
  m.PixelSet(3, 2, TBpp8(100));
  ASSERT_TRUE(Extend(&m, 2, nullptr));
  EXPECT_EQ(m.PixelGet(2, 2).v, 255);  // within 2 of (0, 0) both ways
  EXPECT_EQ(m.PixelGet(3, 2).v, 100);
  EXPECT_EQ(m.PixelGet(5, 4).v, 100);
  EXPECT_EQ(m.PixelGet(6, 4).v, 0);
  EXPECT_EQ(m.PixelGet(3, 5).v, 0);
}

TEST(Extend, WindowsOfNoneOrBeyondTheImage) {
  CImage8 m = Blank(5, 4);
  m.PixelSet(1, 1, TBpp8(7));
  ASSERT_TRUE(Extend(&m, 0, nullptr));
  EXPECT_EQ(m.PixelGet(1, 1).v, 7);
  EXPECT_EQ(m.PixelGet(2, 1).v, 0);
  ASSERT_TRUE(Extend(&m, INT_MAX, nullptr));  // finishes at once, covering everything
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(m.PixelGet(x, y).v, 7);
  }
  EXPECT_FALSE(Extend(nullptr, 1, nullptr));
}

}  // namespace
}  // namespace sarn
