/*
 * Table-driven tests for the raster clipping helpers: integer blits, scaled blits, fills and
 * lines. Each case copies its input, lets the helper clip the copy in place, and compares the
 * return value. The edited fields are checked only when the helper reports that something is left
 * to draw. The cases show how a cut on one side moves the matching origin on the other side, and
 * that extreme widths and offsets are refused.
 */
#include "engine/raster/clip.h"

#include <gtest/gtest.h>

#include <climits>

namespace sarn {
namespace {

// The braces run srcX, srcY, w, h, dstX, dstY. In the first case srcX -3 is cut to 0, so w falls
// from 10 to 7 and dstX moves right by the same 3. A negative destination origin moves the source
// the other way. A width of INT_MAX is cut to the 10 source columns.
TEST(ClipBltInfo, KeepsSourceAndDestinationAligned) {
  struct Case {
    TClipSize src, dst;
    TClipBltInfo in;
    bool ok;
    TClipBltInfo out;  // checked when ok
  };
  const Case cases[] = {
      {{10, 10}, {20, 20}, {-3, 0, 10, 10, 0, 0}, true, {0, 0, 7, 10, 3, 0}},
      {{10, 10}, {20, 20}, {0, 0, 10, 10, 4, 4}, true, {0, 0, 10, 10, 4, 4}},
      {{10, 10}, {20, 20}, {0, 0, 10, 10, -4, -2}, true, {4, 2, 6, 8, 0, 0}},
      {{10, 10}, {20, 20}, {0, 0, 10, 10, 15, 16}, true, {0, 0, 5, 4, 15, 16}},
      {{10, 10}, {20, 20}, {5, 6, 10, 10, 0, 0}, true, {5, 6, 5, 4, 0, 0}},
      {{10, 10}, {20, 20}, {-2, -3, 10, 10, -1, -1}, true, {0, 0, 8, 7, 1, 2}},
      {{10, 10}, {20, 20}, {0, 0, 10, 10, 20, 0}, false, {}},
      {{10, 10}, {20, 20}, {0, 0, 10, 10, -10, 0}, false, {}},
      {{10, 10}, {20, 20}, {10, 0, 10, 10, 0, 0}, false, {}},
      {{10, 10}, {20, 20}, {-10, 0, 10, 10, 0, 0}, false, {}},  // ends where the source begins
      {{10, 10}, {20, 20}, {-11, 0, 10, 10, 0, 0}, false, {}},
      {{10, 10}, {20, 20}, {0, 0, 0, 5, 0, 0}, false, {}},
      {{10, 10}, {20, 20}, {0, 0, INT_MAX, INT_MAX, 5, 5}, true, {0, 0, 10, 10, 5, 5}},
      {{10, 10}, {20, 20}, {-INT_MAX, 0, 10, 10, 5, 5}, false, {}},
      {{10, 10}, {20, 20}, {-INT_MAX, 0, INT_MAX, 10, 5, 5}, false, {}},
      {{10, 10}, {20, 20}, {2, 0, 10, 10, INT_MIN, 0}, false, {}},
  };
  for (const auto& c : cases) {
    TClipBltInfo r = c.in;
    EXPECT_EQ(ClipBltInfo(&c.src, &c.dst, &r), c.ok) << c.in.srcX << "," << c.in.dstX;
    if (!c.ok) continue;
    EXPECT_EQ(r.srcX, c.out.srcX);
    EXPECT_EQ(r.srcY, c.out.srcY);
    EXPECT_EQ(r.w, c.out.w);
    EXPECT_EQ(r.h, c.out.h);
    EXPECT_EQ(r.dstX, c.out.dstX);
    EXPECT_EQ(r.dstY, c.out.dstY);
  }
}

// The braces hold the source rectangle, then dstX, dstY, dstW, dstH. The ratio is source over
// destination size, 100 / 50 = 2, and it keeps the unclipped scale when dstW is cut: a 60-wide
// source gives dstW 60 / 2 = 30 with ratioX still 2. With dstW 45 the ratio is 100 / 45, and 60 /
// (100 / 45) gives 27.
TEST(ClipBltStrInfo, ClipsInDestinationPixels) {
  struct Case {
    TClipSize src, dst;
    TClipBltStrInfo in;
    bool ok;
    double srcX, srcY, dstX, dstY, dstW, dstH, rx, ry;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}, {0, 0, 100, 100, 0, 0, 50, 50}, true, 0, 0, 0, 0, 50, 50, 2, 2},
      // a source starting left of 0 moves the destination right
      {{100, 100}, {100, 100}, {-10, 0, 100, 100, 0, 0, 50, 50}, true, 0, 0, 5, 0, 45, 50, 2, 2},
      // a destination starting left of 0 moves the source right, then clips right
      {{100, 100}, {40, 40}, {0, 0, 100, 100, -2.5, 0, 50, 50}, true, 5, 0, 0, 0, 40, 40, 2, 2},
      // the source start follows the whole destination pixel (and is kept >= 0)
      {{20, 20}, {100, 100}, {4, 0, 20, 20, 1.5, 0, 10, 10}, true, 3, 0, 1.5, 0, 8, 10, 2, 2},
      {{20, 20}, {100, 100}, {0, 0, 20, 20, 1.5, 0, 10, 10}, true, 0, 0, 1.5, 0, 10, 10, 2, 2},
      // a destination running past the source's right edge is shortened, then rounded up
      {{60, 100}, {100, 100}, {0, 0, 100, 100, 0, 0, 50, 50}, true, 0, 0, 0, 0, 30, 50, 2, 2},
      {{60, 100}, {100, 100}, {0, 0, 100, 100, 0, 0, 45, 50}, true, 0, 0, 0, 0, 27, 50, 100.0 / 45, 2},
      {{100, 100}, {100, 100}, {0, 0, 100, 100, 0, 0, 0, 50}, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {{100, 100}, {100, 100}, {0, 0, 100, 100, 100, 0, 10, 10}, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {{100, 100}, {100, 100}, {0, 0, 0, 100, 0, 0, 10, 10}, false, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TClipBltStrInfo r = c.in;
    // ASSERT ends the test at the first wrong return value, so no later case runs after it.
    ASSERT_EQ(ClipBltStrInfo(&c.src, &c.dst, &r), c.ok) << c.in.srcX << "," << c.in.dstX << "," << c.in.dstW;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(r.srcX, c.srcX);
    EXPECT_DOUBLE_EQ(r.srcY, c.srcY);
    EXPECT_DOUBLE_EQ(r.dstX, c.dstX);
    EXPECT_DOUBLE_EQ(r.dstY, c.dstY);
    EXPECT_DOUBLE_EQ(r.dstW, c.dstW);
    EXPECT_DOUBLE_EQ(r.dstH, c.dstH);
    EXPECT_DOUBLE_EQ(r.ratioX, c.rx);
    EXPECT_DOUBLE_EQ(r.ratioY, c.ry);
  }
}

// The fields run x, y, w, h against a 4 x 4 image. (3, 3, 5, 5) keeps one pixel. A zero or
// negative size is refused, and so is a rectangle lying wholly outside the image.
TEST(ClipFillInfo, ClipsToTheImage) {
  struct Case {
    TClipFillInfo in;
    bool ok;
    TClipFillInfo out;
  };
  const TClipSize size{4, 4};
  const Case cases[] = {
      {{-5, -5, 10, 10}, true, {0, 0, 4, 4}},
      {{1, 2, 2, 1}, true, {1, 2, 2, 1}},
      {{3, 3, 5, 5}, true, {3, 3, 1, 1}},
      {{4, 0, 1, 1}, false, {}},
      {{-1, 0, 1, 1}, false, {}},
      {{0, 0, 0, 1}, false, {}},
      {{0, 0, 1, -1}, false, {}},
  };
  for (const auto& c : cases) {
    TClipFillInfo r = c.in;
    EXPECT_EQ(ClipFillInfo(&size, &r), c.ok) << c.in.x << "," << c.in.y;
    if (!c.ok) continue;
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.w, c.out.w);
    EXPECT_EQ(r.h, c.out.h);
  }
}

// Results come back with the smaller major coordinate first, and swapped reports that the inputs
// were reversed. For (-10, 5) to (10, 6) the slope is 1 / 20, so y is 5.5 at x = 0 and 5 + 18 / 20
// = 5.9 at x = 8. For (3, -4) to (5, 12), x moves 1 / 8 per row, giving 3.5 at y = 0 and 4.5 at y
// = 8.
TEST(ClipLine, ClipsAlongTheMajorAxisOnly) {
  struct Case {
    double x0, y0, x1, y1;
    bool ok, swapped, xMajor;
    double cx0, cy0, cx1, cy1;
  };
  const NRECT rect(0, 0, 8, 8);
  const Case cases[] = {
      {-10, 5, 10, 6, true, false, true, 0, 5.5, 8, 5.9},
      {10, 6, -10, 5, true, true, true, 0, 5.5, 8, 5.9},
      {3, -4, 5, 12, true, false, false, 3.5, 0, 4.5, 8},
      {5, 12, 3, -4, true, true, false, 3.5, 0, 4.5, 8},
      {0, 0, 4, 4, true, false, false, 0, 0, 4, 4},  // 45 degrees counts as y-major
      {2, 2, 2, 2, true, false, false, 2, 2, 2, 2},
      {-3, 1, -1, 7, false, false, true, 0, 0, 0, 0},  // both ends left
      {1, 9, 7, 12, false, false, true, 0, 0, 0, 0},   // both below
      {8, 8, 8, 8, true, false, false, 8, 8, 8, 8},    // right and bottom bounds are inclusive
  };
  for (const auto& c : cases) {
    double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    // Both flags start opposite to what the failing cases expect, so those checks prove the flags
    // are written even when the call returns false.
    bool swapped = true, xMajor = false;
    ASSERT_EQ(ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor), c.ok) << c.x0 << "," << c.y0;
    EXPECT_EQ(swapped, c.swapped) << c.x0 << "," << c.y0;
    EXPECT_EQ(xMajor, c.xMajor) << c.x0 << "," << c.y0;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(x0, c.cx0);
    EXPECT_DOUBLE_EQ(y0, c.cy0);
    EXPECT_DOUBLE_EQ(x1, c.cx1);
    // 5.9 has no exact double, so y1 gets a fixed tolerance instead of a few units in the last
    // place.
    EXPECT_NEAR(y1, c.cy1, 1e-12);
  }
}

}  // namespace
}  // namespace sarn
