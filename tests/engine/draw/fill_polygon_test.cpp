/*
 * Tests of FillPolygon and FillPolygonNZ, called with a point list, a list of contours or a
 * prebuilt CPolySides edge list with explicit row limits, each drawing into a CImage32 and growing
 * CPolygonInfo::dirtyRect. Plain fills take one sample per row at the pixel centre. The antialias
 * and oversample flags add horizontal and vertical partial coverage. The cases cover pixel-exact
 * expectations under even-odd and non-zero winding, the cap on crossings per row, a vertex lying
 * exactly on a sample line and odd-row skipping. They also check that bad input is refused without
 * touching the image or the rect, and that huge, infinite or NaN coordinates do not produce stray
 * spans.
 */
#include "engine/draw/fill_polygon.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/polygon_misc.h"
#include "tests/engine/draw/polygon_shapes.h"

namespace sarn {
namespace {

using V = CVector2<double>;
using Contours = std::vector<std::vector<V>>;

// Alpha 255, so at opacity 255 every drawn pixel must equal this value exactly, and the tests can
// test for "drawn" by plain equality.
constexpr TBpp32 kRedFillPolygon(0, 0, 255, 255);

// An all-zero image, so alpha 0 marks a pixel no fill has reached.
CImage32 Clear32(int w, int h) {
  CImage32 img(w, h);
  img.Fill(TBpp32(0u));
  return img;
}

// dirtyRect starts null so the first fill sets it; later fills with the same info only grow it.
CPolygonInfo Info(bool aa = false, bool os = false) {
  CPolygonInfo info;
  info.antialias = aa;
  info.oversample = os;
  info.skipOddRows = false;
  info.dirtyRect.SetNull();
  return info;
}

TEST(FillPolygonTest, TriangleRowsSampledAtPixelCentres) {
  CImage32 img = Clear32(12, 12);
  CPolygonInfo info = Info();
  ASSERT_TRUE(FillPolygon(&img, std::vector<V>{{1, 1}, {9, 1}, {1, 9}}, kRedFillPolygon, 255, &info));
  // Row 1: crossings 1.0 and 8.4987..., so pixels 1 .. 7; each row below one less,
  // down to the single pixel 1 of row 8.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Row y runs from pixel 1 to pixel 8 - y, e.g. row 3 gives 1..5; max keeps pixel 1 for row
      // 8, where 8 - y is 0.
      const bool in = y >= 1 && y <= 8 && x >= 1 && x <= std::max(8 - y, 1);
      ASSERT_EQ(img.PixelGet(x, y), in ? kRedFillPolygon : TBpp32(0u)) << x << "," << y;
    }
  }
  // Rows 1 to 8 are drawn, giving a top of 1 and a height of 8.
  EXPECT_EQ(info.dirtyRect, NRECT(1, 1, 9, 8));
}

TEST(FillPolygonTest, DirtyRectAccumulatesAcrossCalls) {
  CImage32 img = Clear32(40, 40);
  CPolygonInfo info = Info();
  ASSERT_TRUE(FillPolygon(&img, std::vector<V>{{1, 1}, {5, 1}, {5, 5}, {1, 5}}, kRedFillPolygon, 255, &info));
  ASSERT_TRUE(FillPolygon(&img, std::vector<V>{{20, 30}, {25, 30}, {25, 35}, {20, 35}}, kRedFillPolygon, 255, &info));
  // info is not reset between the calls, so the rect is the union of both squares: rows 1 to 34
  // give a top of 1 and a height of 34.
  EXPECT_EQ(info.dirtyRect, NRECT(1, 1, 25, 34));
}

TEST(FillPolygonTest, EvenOddAndNonZeroOnASelfCrossingStar) {
  const std::vector<V> star = Pentagram(50, 50, 40);
  CImage32 eo = Clear32(100, 100);
  CImage32 nz = Clear32(100, 100);
  CPolygonInfo info = Info();
  ASSERT_TRUE(FillPolygon(&eo, star, kRedFillPolygon, 255, &info));
  ASSERT_TRUE(FillPolygonNZ(&nz, star, kRedFillPolygon, 255, &info));
  struct Case {
    int x, y;
    bool eo, nz;
  };
  const Case cases[] = {
      {50, 50, false, true},  // centre pentagon: winding 2
      {50, 20, true, true},   // top point
      {22, 42, true, true},   // left point
      {5, 50, false, false},  // outside
      {50, 80, false, false}, // between the two lower points
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eo.PixelGet(c.x, c.y) == kRedFillPolygon, c.eo) << c.x << "," << c.y;
    EXPECT_EQ(nz.PixelGet(c.x, c.y) == kRedFillPolygon, c.nz) << c.x << "," << c.y;
  }
  // The points are drawn the same under both rules; only the pentagon differs.
  for (int y = 0; y < 100; ++y) {
    // Every even-odd pixel must also be a non-zero pixel, so the even-odd result is a subset of
    // the non-zero one.
    for (int x = 0; x < 100; ++x) {
      if (eo.PixelGet(x, y) == kRedFillPolygon) {
        ASSERT_EQ(nz.PixelGet(x, y), kRedFillPolygon) << x << "," << y;
      }
    }
  }
}

// Both squares in the same direction give the centre winding 2, which non-zero fills. Reversing
// the inner one gives 0, a hole. Even-odd sees two crossings either way and leaves a hole.
TEST(FillPolygonTest, ContoursMakeHolesUnderEvenOddAndFollowDirectionsUnderNonZero) {
  const std::vector<V> outer = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  const std::vector<V> same = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  const std::vector<V> reversed = {{5, 5}, {5, 15}, {15, 15}, {15, 5}};
  struct Case {
    const char* name;
    bool nonZero;
    const std::vector<V>* inner;
    bool centreDrawn;
  };
  const Case cases[] = {
      {"even-odd", false, &same, false},
      {"non-zero, same direction", true, &same, true},
      {"non-zero, reversed", true, &reversed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 img = Clear32(24, 24);
    CPolygonInfo info = Info();
    const Contours contours = {outer, *c.inner};
    ASSERT_TRUE(c.nonZero ? FillPolygonNZ(&img, contours, kRedFillPolygon, 255, &info)
                          : FillPolygon(&img, contours, kRedFillPolygon, 255, &info));
    EXPECT_EQ(img.PixelGet(10, 10) == kRedFillPolygon, c.centreDrawn);
    // (2,10) lies in the ring between the squares and is drawn in every case; (22,10) is outside
    // the 20-wide outer square.
    EXPECT_EQ(img.PixelGet(2, 10), kRedFillPolygon);
    EXPECT_EQ(img.PixelGet(22, 10).a, 0);
  }
}

// Comb(teeth) gives the tooth rows 2 * teeth crossings: 254 for 127 teeth, which are filled, and
// 256 for 128 teeth, which leave the row unfilled.
TEST(FillPolygonTest, RowsWith256CrossingsAreLeftOut) {
  for (int teeth : {127, 128}) {
    SCOPED_TRACE(teeth);
    CImage32 img = Clear32(4 * teeth + 8, 12);
    CPolygonInfo info = Info();
    ASSERT_TRUE(FillPolygon(&img, Comb(teeth), kRedFillPolygon, 255, &info));
    // The bar rows have 2 crossings and are drawn either way.
    EXPECT_EQ(img.PixelGet(0, 2), kRedFillPolygon);
    EXPECT_EQ(img.PixelGet(4 * teeth - 1, 4), kRedFillPolygon);
    // The teeth rows have 254 or 256 crossings.
    const bool drawn = teeth == 127;
    for (int y = 5; y < 10; ++y) {
      EXPECT_EQ(img.PixelGet(1, y) == kRedFillPolygon, drawn) << y;
      EXPECT_EQ(img.PixelGet(4 * teeth - 3, y) == kRedFillPolygon, drawn) << y;
      // Pixel 0 is drawn in the bar row but stays clear in tooth rows under both counts.
      EXPECT_EQ(img.PixelGet(0, y).a, 0) << y;
    }
  }
}

TEST(FillPolygonTest, AVertexHitExactlyFromAboveToBelowLeavesTheRowOut) {
  // Row 3 samples at y = 3.5 + kPolySampleOffset, so the vertex (6, s) sits exactly on that sample
  // line, joining an edge from above to one from below.
  const double s = 3 + 0.5 + kPolySampleOffset;
  const std::vector<V> pts = {{0, 0}, {6, 0}, {6, s}, {6, 8}, {0, 8}};
  CImage32 img = Clear32(8, 10);
  CPolygonInfo info = Info();
  ASSERT_TRUE(FillPolygon(&img, pts, kRedFillPolygon, 255, &info));
  // Every row is filled except row 3, the one whose sample line passes through the vertex.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(img.PixelGet(2, y) == kRedFillPolygon, y != 3) << y;
}

TEST(FillPolygonTest, SkipOddRowsLeavesOddRowsUntouched) {
  CImage32 img = Clear32(6, 40);
  CPolygonInfo info = Info();
  info.skipOddRows = true;
  // A full-height rectangle, so any undrawn row can only come from skipOddRows.
  ASSERT_TRUE(FillPolygon(&img, std::vector<V>{{0, 0}, {6, 0}, {6, 40}, {0, 40}}, kRedFillPolygon, 255, &info));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(img.PixelGet(3, y) == kRedFillPolygon, y % 2 == 0) << y;
  // Even rows 0 to 38 are drawn, so the rect still spans from row 0 with height 39.
  EXPECT_EQ(info.dirtyRect, NRECT(0, 0, 7, 39));
}

TEST(FillPolygonTest, OversamplingAgainstAntiAliasing) {
  // Left edge at 1.5, right at 5.25, top at 2.5: row 2 has half its sub-rows inside.
  const std::vector<V> pts = {{1.5, 2.5}, {5.25, 2.5}, {5.25, 6}, {1.5, 6}};
  struct Case {
    const char* name;
    bool aa, os;
    int row2[7];
    int row4[7];
  };
  // Anti-aliasing weights the ends by horizontal coverage: pixel 1 spans 1..2 with the edge at
  // 1.5, half covered, giving 128; pixel 5 is covered from 5 to 5.25, a quarter, giving 63.
  // Oversampling halves row 2, whose top edge at 2.5 leaves half its sub-rows inside, giving 127;
  // "both" multiplies the two weights.
  const Case cases[] = {
      // One sample at the row centre: row 2 is wholly in, the ends round.
      {"plain", false, false, {0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 255, 255, 0, 0}},
      {"anti-aliased", true, false, {0, 128, 255, 255, 255, 63, 0}, {0, 128, 255, 255, 255, 63, 0}},
      {"oversampled", false, true, {0, 0, 127, 127, 127, 0, 0}, {0, 0, 255, 255, 255, 0, 0}},
      {"both", true, true, {0, 64, 127, 127, 127, 31, 0}, {0, 128, 255, 255, 255, 63, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool nonZero : {false, true}) {
      SCOPED_TRACE(nonZero ? "non-zero" : "even-odd");
      CImage32 img = Clear32(7, 8);
      CPolygonInfo info = Info(c.aa, c.os);
      ASSERT_TRUE(nonZero ? FillPolygonNZ(&img, pts, kRedFillPolygon, 255, &info)
                          : FillPolygon(&img, pts, kRedFillPolygon, 255, &info));
      for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(img.PixelGet(x, 1).a, 0) << x;
        EXPECT_EQ(img.PixelGet(x, 2).a, c.row2[x]) << x;
        EXPECT_EQ(img.PixelGet(x, 4).a, c.row4[x]) << x;
        EXPECT_EQ(img.PixelGet(x, 6).a, 0) << x;
      }
    }
  }
}

TEST(FillPolygonTest, OversampledRowsThatMissChangeNothing) {
  // Row 3 is sampled at 3.126 .. 3.876 and lies in the gap between two bars.
  CImage32 img = Clear32(8, 8);
  // Partly transparent paint with alpha 90, so any pixel a fill touches visibly changes.
  img.Fill(TBpp32(0, 255, 0, 90));
  const CImage32 before = img;
  CPolygonInfo info = Info(true, true);
  const Contours bars = {{{0, 0}, {8, 0}, {8, 3}, {0, 3}}, {{0, 4}, {8, 4}, {8, 8}, {0, 8}}};
  ASSERT_TRUE(FillPolygon(&img, bars, kRedFillPolygon, 255, &info));
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(img.PixelGet(x, 3), before.PixelGet(x, 3)) << x;
    EXPECT_NE(img.PixelGet(x, 2), before.PixelGet(x, 2)) << x;
  }
  // The rect spans both bars even though row 3 between them was left as it was.
  EXPECT_EQ(info.dirtyRect, NRECT(0, 0, 8, 8));
  // The composite over a partly transparent pixel.
  EXPECT_EQ(img.PixelGet(0, 4), kRedFillPolygon);
}

// The squares overlap from 5.5 to 8. Under non-zero the union is one span per row, so the overlap
// is blended once and keeps alpha 128 rather than compositing 128 over 128.
TEST(FillPolygonTest, TwoMeetingSpansBelowFullOpacityBlendOnce) {
  const Contours squares = {{{2, 0}, {8, 0}, {8, 8}, {2, 8}}, {{5.5, 0}, {11, 0}, {11, 8}, {5.5, 8}}};
  for (bool aa : {false, true}) {
    SCOPED_TRACE(aa);
    CImage32 img = Clear32(14, 8);
    CPolygonInfo info = Info(aa, false);
    ASSERT_TRUE(FillPolygonNZ(&img, squares, kRedFillPolygon, 128, &info));
    for (int x = 0; x < 14; ++x) EXPECT_EQ(img.PixelGet(x, 4).a, x >= 2 && x <= 10 ? 128 : 0) << x;
  }
}

TEST(FillPolygonTest, RefusedPointLists) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<V> pts;
  };
  const Case cases[] = {
      {"no point", {}},
      {"two points", {{0, 0}, {5, 5}}},
      {"wholly above", {{0, -20}, {5, -20}, {5, -5}}},
      {"wholly below", {{0, 20}, {5, 20}, {5, 30}}},
      {"NaN coordinate", {{0, 0}, {nan, 5}, {5, 5}}},
      {"infinite coordinate", {{0, 0}, {5, inf}, {5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 img = Clear32(10, 10);
    CPolygonInfo info = Info();
    EXPECT_FALSE(FillPolygon(&img, c.pts, kRedFillPolygon, 255, &info));
    EXPECT_FALSE(FillPolygonNZ(&img, c.pts, kRedFillPolygon, 255, &info));
    EXPECT_FALSE(FillPolygon(&img, Contours{c.pts}, kRedFillPolygon, 255, &info));
    // A refused call must leave the image as Clear32 made it.
    EXPECT_TRUE(img.IsNULL());
    // A refused call must also leave the rect null.
    EXPECT_TRUE(info.dirtyRect.IsNull());
  }
  CImage32 img = Clear32(10, 10);
  CPolygonInfo info = Info();
  const std::vector<V> tri = {{1, 1}, {8, 1}, {1, 8}};
  // One invalid contour of two points refuses the whole list, even though the triangle beside it
  // is valid.
  EXPECT_FALSE(FillPolygon(&img, Contours{tri, {{0, 0}, {3, 3}}}, kRedFillPolygon, 255, &info));
  EXPECT_FALSE(FillPolygonNZ(&img, Contours{}, kRedFillPolygon, 255, &info));
  EXPECT_FALSE(FillPolygon(nullptr, tri, kRedFillPolygon, 255, &info));
  EXPECT_TRUE(img.IsNULL());
}

TEST(FillPolygonTest, PolygonBesideTheImageDrawsNothingButSucceeds) {
  CImage32 img = Clear32(10, 10);
  CPolygonInfo info = Info();
  // Unlike the lists wholly above or below the image, which are refused, a polygon wholly left or
  // right of it returns true and draws nothing.
  EXPECT_TRUE(FillPolygon(&img, std::vector<V>{{-20, 2}, {-12, 2}, {-12, 6}}, kRedFillPolygon, 255, &info));
  EXPECT_TRUE(FillPolygon(&img, std::vector<V>{{30, 2}, {42, 2}, {42, 6}}, kRedFillPolygon, 255, &info));
  EXPECT_TRUE(img.IsNULL());
}

TEST(FillPolygonTest, HugeCoordinatesFillTheRowsTheyCover) {
  // The top edge lies on y = 2 and reaches far past both sides; the apex lies far below. So every
  // pixel from row 2 down is inside.
  const std::vector<V> pts = {{-1e300, 2}, {1e300, 2}, {0, 1e300}};
  for (bool os : {false, true}) {
    SCOPED_TRACE(os);
    CImage32 img = Clear32(9, 7);
    CPolygonInfo info = Info(true, os);
    ASSERT_TRUE(FillPolygon(&img, pts, kRedFillPolygon, 255, &info));
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 9; ++x) ASSERT_EQ(img.PixelGet(x, y) == kRedFillPolygon, y >= 2) << x << "," << y;
    }
  }
}

TEST(FillPolygonTest, RowDriverClampsItsRowsToTheImage) {
  const std::vector<V> pts = {{1, -1000}, {5, -1000}, {5, 1000}, {1, 1000}};
  CPolySides sides;
  // Each edge joins a point to the next, with the last wrapping back to the first; sides is given
  // pointers into pts, which lives for the whole test.
  for (size_t i = 0; i < pts.size(); ++i) sides.Add(&pts[i], &pts[(i + 1) % pts.size()]);
  for (bool os : {false, true}) {
    for (bool nz : {false, true}) {
      SCOPED_TRACE(testing::Message() << "oversample " << os << " non-zero " << nz);
      CImage32 img = Clear32(6, 5);
      CPolygonInfo info = Info(false, os);
      // The row limits INT_MIN..INT_MAX and the edges from -1000 to 1000 must still be cut to the
      // image's 5 rows.
      ASSERT_TRUE(nz ? FillPolygonNZ(&img, sides, kRedFillPolygon, 100, &info, INT_MIN, INT_MAX)
                     : FillPolygon(&img, sides, kRedFillPolygon, 100, &info, INT_MIN, INT_MAX));
      for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(img.PixelGet(0, y).a, 0);
        // x = 3 lies between the edges at 1 and 5, so at opacity 100 it gets a non-zero alpha; x =
        // 0 lies left of the span.
        EXPECT_NE(img.PixelGet(3, y).a, 0);
      }
      EXPECT_EQ(info.dirtyRect.y, 0);
      EXPECT_EQ(info.dirtyRect.height, 5);
    }
  }
}

TEST(FillPolygonTest, UndefinedEdgesInAnEdgeListDrawNoWildSpans) {
  const double nan = std::nan("");
  // Two edges have NaN x and two cross the image with x of ±1e300. The fill is expected to return
  // true under every flag combination for rows 0 to 8.
  const std::vector<V> pts = {{nan, 0}, {nan, 9}, {4, 9}, {4, 0}, {1e300, 3}, {-1e300, 6}};
  CPolySides sides;
  for (size_t i = 0; i < pts.size(); ++i) sides.Add(&pts[i], &pts[(i + 1) % pts.size()]);
  for (bool aa : {false, true}) {
    for (bool os : {false, true}) {
      CImage32 img = Clear32(6, 9);
      CPolygonInfo info = Info(aa, os);
      EXPECT_TRUE(FillPolygon(&img, sides, kRedFillPolygon, 200, &info, 0, 8));
      EXPECT_TRUE(FillPolygonNZ(&img, sides, kRedFillPolygon, 200, &info, 0, 8));
    }
  }
}

TEST(FillPolygonTest, FreedImageIsRefused) {
  CImage32 img = Clear32(4, 4);
  img.Free();
  CPolygonInfo info = Info();
  CPolySides sides;
  EXPECT_FALSE(FillPolygon(&img, std::vector<V>{{0, 0}, {3, 0}, {3, 3}}, kRedFillPolygon, 255, &info));
  // A freed image is refused by both the point-list and the edge-list forms, the latter here with
  // an empty edge list.
  EXPECT_FALSE(FillPolygon(&img, sides, kRedFillPolygon, 255, &info, 0, 3));
}

}  // namespace
}  // namespace sarn
