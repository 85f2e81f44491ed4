/*
 * Checks the four-row coverage mask used by the oversampled polygon fills. DrawPolyMaskSpan writes
 * a span into one sub-row and records its extent in TPolyMaskSpans. Columns turns that extent into
 * the clamped column range to composite. TakePolyCoverage returns a column's mean and clears the
 * column, so the mask ends each row blank.
 */
#include "engine/draw/poly_mask_spans.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

CImage8 ZeroSpanMask(int w) {
  // The mask has one row per sub-row, and it is cleared so that later reads see only what a test
  // writes.
  CImage8 mask(w, 4);
  mask.Fill(TBpp8(0));
  return mask;
}

TEST(PolyMaskSpansTest, SpansWriteTheirRowAndAreRecorded) {
  CImage8 mask = ZeroSpanMask(10);
  TPolyMaskSpans spans;
  DrawPolyMaskSpan(mask, 2, 2.4, 5.6, 200, false, spans);
  DrawPolyMaskSpan(mask, 1, 7.25, 8.5, 100, true, spans);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(mask.PixelGet(x, 2).v, x >= 2 && x <= 5 ? 200 : 0) << x;
  // Anti-aliased: pixel 7 moves toward 100 by (255 - 63) / 255, pixel 8 by 127 / 255.
  EXPECT_EQ(mask.PixelGet(7, 1).v, 75);
  EXPECT_EQ(mask.PixelGet(8, 1).v, 49);
  EXPECT_TRUE(spans.any);
  EXPECT_EQ(spans.minL, 2.4);
  EXPECT_EQ(spans.maxR, 8.5);
  // The truncated extents come from the ends themselves: trunc(2.4) = 2 and trunc(8.5) = 8.
  EXPECT_EQ(spans.minTruncL, 2);
  EXPECT_EQ(spans.maxTruncR, 8);
}

TEST(PolyMaskSpansTest, ColumnsCoverNarrowSpansAndStayOnTheRow) {
  struct Case {
    const char* name;
    double l, r;
    bool ok;
    int first, last;
  };
  const Case cases[] = {
      {"plain", 2.4, 5.6, true, 2, 5},
      {"narrow span in the right half of its pixel", 2.6, 2.9, true, 2, 3},
      {"narrow span at the right edge", 9.6, 9.9, true, 9, 9},
      {"wholly left clamps to column 0", -5, -3, true, 0, 0},
      {"wholly right clamps to the last column", 12, 15, true, 9, 9},
      {"reaching past both edges", -50, 50, true, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage8 mask = ZeroSpanMask(10);
    TPolyMaskSpans spans;
    DrawPolyMaskSpan(mask, 0, c.l, c.r, 255, false, spans);
    // Columns starts from the recorded truncated extent and widens or clamps it into 0 .. width -
    // 1. A narrow span in the right half of its pixel reaches one column further right, where it
    // was drawn.
    int first = spans.minTruncL;
    int last = spans.maxTruncR;
    ASSERT_EQ(spans.Columns(10, &first, &last), c.ok);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    // Taking the columns leaves the mask clear: nothing was written outside them.
    for (int x = first; x <= last; ++x) TakePolyCoverage(mask, x);
    EXPECT_TRUE(mask.IsNULL());
  }
  TPolyMaskSpans none;
  int first = 0, last = 5;
  // With no span recorded, Columns reports false.
  EXPECT_FALSE(none.Columns(10, &first, &last));
}

TEST(PolyMaskSpansTest, CoverageIsTheMeanOfTheFourRows) {
  CImage8 mask = ZeroSpanMask(4);
  const int rows[4] = {255, 255, 128, 0};
  for (int k = 0; k < 4; ++k) mask.PixelSet(1, k, TBpp8(static_cast<uint8_t>(rows[k])));
  EXPECT_EQ(TakePolyCoverage(mask, 1), 159);  // 638 >> 2
  EXPECT_TRUE(mask.IsNULL());
  EXPECT_TRUE(PolyMaskFits(mask, 4));
  EXPECT_FALSE(PolyMaskFits(mask, 5));
  CImage8 short3(8, 3);
  EXPECT_FALSE(PolyMaskFits(short3, 8));
}

}  // namespace
}  // namespace sarn
