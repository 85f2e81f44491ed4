/*
 * Tests the tiled scanline polygon fill on 32-, 8- and 1-bit tiled images: even-odd and non-zero
 * rules, whole-pixel, anti-aliased and oversampled coverage, tile creation, dirty-rect growth and
 * refused input. Each test builds a CPolygonInfo through InfoFillPolygonTile and calls
 * FillPolygon_ or FillPolygonNZ_. It passes a point list, a contour list, or a CPolySides edge set
 * with a first and last row. It then reads pixels, tiles and info.dirtyRect back. The info record
 * is in/out: its dirty rect starts null, and the tests check how far each fill widens it.
 */
#include "engine/draw/fill_polygon_tile.h"
#include "tests/engine/draw/polygon_shapes.h"
#include "tests/engine/raster/tile_count.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;
using Contours = std::vector<std::vector<V>>;

// Fill colour for the 32-bit cases; pixels are compared against it as a whole value.
constexpr TBpp32 kRedFillPolygonTile(0, 0, 255, 255);

// Builds the info record with only the two quality switches set, so any other behaviour a test
// needs is set on the returned copy.
CPolygonInfo InfoFillPolygonTile(bool aa = false, bool os = false) {
  CPolygonInfo info;
  info.antialias = aa;
  info.oversample = os;
  info.skipOddRows = false;
  // Null is the start value the fills grow; RefusedInput checks that a refused fill leaves it
  // null.
  info.dirtyRect.SetNull();
  return info;
}

// The triangle's coverage is the same on the three depths: rows sampled at their top
// edge, so row 1 has the crossings 1.0 and 8.99876... and covers pixels 1 .. 8.
template <class T>
void ExpectTriangle(typename T::PixelType c, bool (*isSet)(typename T::PixelType)) {
  T img;
  ASSERT_TRUE(img.Resize(12, 12));
  CPolygonInfo info = InfoFillPolygonTile();
  // The triangle's hypotenuse runs from (9, 1) to (1, 9), so the covered run shrinks by one pixel
  // per row.
  ASSERT_TRUE(FillPolygon_(&img, std::vector<V>{{1, 1}, {9, 1}, {1, 9}}, c, 255, &info));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Row y covers pixels 1 .. 9 - y: row 1 has 1 .. 8 and row 8 only pixel 1, and row 9 has
      // none because the bottom vertex lies at 9.
      const bool in = y >= 1 && y <= 8 && x >= 1 && x <= 9 - y;
      ASSERT_EQ(isSet(img.PixelGet(x, y)), in) << x << "," << y;
    }
  }
  // The dirty rect spans exactly the eight painted rows from row 1.
  EXPECT_EQ(info.dirtyRect, NRECT(1, 1, 9, 8));
}

TEST(FillPolygonTileTest, TriangleRowsSampledAtTheirTopEdge) {
  // Each depth gets its own pixel test; the 1-bit image is read through Bit().
  ExpectTriangle<CImageTile32>(kRedFillPolygonTile, [](TBpp32 p) { return p == kRedFillPolygonTile; });
  ExpectTriangle<CImageTile8>(TBpp8(200), [](TBpp8 p) { return p.v == 200; });
  ExpectTriangle<CImageTile1>(TBpp1(1), [](TBpp1 p) { return p.Bit() == 1; });
}

// The pentagram's inner pentagon has winding two. Even-odd leaves its centre (128, 60) empty while
// non-zero fills it. (128, 30) lies in the top point and is filled by both rules. (83, 60) lies
// left of the star's x range.
TEST(FillPolygonTileTest, EvenOddAndNonZeroOnASelfCrossingStar) {
  const std::vector<V> star = Pentagram(128, 60, 40);
  CImageTile8 eo, nz;
  ASSERT_TRUE(eo.Resize(300, 130));
  ASSERT_TRUE(nz.Resize(300, 130));
  CPolygonInfo info = InfoFillPolygonTile();
  ASSERT_TRUE(FillPolygon_(&eo, star, TBpp8(255), 255, &info));
  ASSERT_TRUE(FillPolygonNZ_(&nz, star, TBpp8(255), 255, &info));
  EXPECT_EQ(eo.PixelGet(128, 60).v, 0);
  EXPECT_EQ(nz.PixelGet(128, 60).v, 255);
  EXPECT_EQ(eo.PixelGet(128, 30).v, 255);
  EXPECT_EQ(nz.PixelGet(128, 30).v, 255);
  EXPECT_EQ(nz.PixelGet(83, 60).v, 0);
  // Only tiles that hold a pixel of the star exist: x 90 .. 166, y 20 .. 93.
  EXPECT_NE(nz.TileGet(0, 0), nullptr);
  EXPECT_NE(nz.TileGet(1, 0), nullptr);
  EXPECT_EQ(nz.TileGet(2, 0), nullptr);
  EXPECT_EQ(nz.TileGet(0, 1), nullptr);
}

// With 128 teeth a row reaches a 256th crossing. The fill then returns false but keeps what it
// painted: row 2 and row 3 stay filled, row 7 stays empty, and the dirty rect still starts at row
// 0. With 127 teeth it completes. Both oversampling modes behave alike.
TEST(FillPolygonTileTest, A256thCrossingEndsTheFillKeepingRowsAbove) {
  for (bool os : {false, true}) {
    for (int teeth : {127, 128}) {
      SCOPED_TRACE(testing::Message() << "oversample " << os << " teeth " << teeth);
      CImageTile8 img;
      ASSERT_TRUE(img.Resize(4 * teeth + 8, 20));
      CPolygonInfo info = InfoFillPolygonTile(false, os);
      EXPECT_EQ(FillPolygon_(&img, Comb(teeth), TBpp8(255), 255, &info), teeth == 127);
      EXPECT_EQ(img.PixelGet(0, 2).v, 255);
      EXPECT_EQ(img.PixelGet(4 * teeth - 1, 3).v, 255);
      EXPECT_EQ(img.PixelGet(2, 7).v, teeth == 127 ? 255 : 0);
      EXPECT_EQ(info.dirtyRect.y, 0);
    }
  }
}

// The fill is limited to row 1 through the CPolySides overload. The span lying wholly left of the
// image paints nothing, yet the dirty rect's x reaches -3. Of the on-image span 2 .. 6 only pixels
// 2 .. 5 are set, because the right crossing at 6 is exclusive.
TEST(FillPolygonTileTest, ConcaveSpanLeftOfTheImagePaintsNothingButGrowsTheDirtyRect) {
  // Row 1 has the spans -5 .. -3 and 2 .. 6.
  const std::vector<V> pts = {{-5, 0}, {-3, 0}, {-3, 4}, {2, 4}, {2, 0}, {6, 0}, {6, 10}, {-5, 10}};
  CPolySides sides;
  // Each edge joins point i to the next, and the last edge closes back to point 0.
  for (size_t i = 0; i < pts.size(); ++i) sides.Add(&pts[i], &pts[(i + 1) % pts.size()]);
  for (bool aa : {false, true}) {
    SCOPED_TRACE(aa);
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(10, 3));
    CPolygonInfo info = InfoFillPolygonTile(aa, false);
    // The last two arguments are the first and last row, here both 1, so the dirty rect is one row
    // high.
    ASSERT_TRUE(FillPolygon_(&img, sides, kRedFillPolygonTile, 255, &info, 1, 1));
    EXPECT_EQ(info.dirtyRect, NRECT(-3, 1, 10, 1));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(img.PixelGet(x, 1) == kRedFillPolygonTile, x >= 2 && x <= 5) << x;
  }
}

// The triangle runs from y -10 to 20 on a 10-row image. Rows 0 and 9 are painted, but the dirty
// rect stops one row past each image edge (y from -1 to 11) instead of following the triangle.
TEST(FillPolygonTileTest, RowsAboveAndBelowTheImageGrowTheDirtyRectOnly) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(20, 10));
  CPolygonInfo info = InfoFillPolygonTile();
  ASSERT_TRUE(FillPolygon_(&img, std::vector<V>{{10, -10}, {25, 20}, {-5, 20}}, kRedFillPolygonTile, 255, &info));
  EXPECT_EQ(info.dirtyRect.y, -1);
  EXPECT_EQ(info.dirtyRect.y + info.dirtyRect.height, 11);
  EXPECT_EQ(img.PixelGet(10, 0), kRedFillPolygonTile);
  EXPECT_EQ(img.PixelGet(10, 9), kRedFillPolygonTile);
}

// With anti-aliasing and oversampling on, a zero colour allocates no tile. The red fill of the
// same rectangle, whose x range 100.5 .. 140.5 crosses from tile column 0 into column 1, creates
// exactly those two.
TEST(FillPolygonTileTest, OversamplingWithAZeroColourCreatesNoTile) {
  const std::vector<V> pts = {{100.5, 10.5}, {140.5, 10.5}, {140.5, 20.5}, {100.5, 20.5}};
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 300));
  CPolygonInfo info = InfoFillPolygonTile(true, true);
  ASSERT_TRUE(FillPolygon_(&img, pts, TBpp32(0u), 255, &info));
  EXPECT_EQ(CountTiles(img), 0);
  ASSERT_TRUE(FillPolygon_(&img, pts, kRedFillPolygonTile, 255, &info));
  EXPECT_NE(img.TileGet(0, 0), nullptr);
  EXPECT_NE(img.TileGet(1, 0), nullptr);
  EXPECT_EQ(CountTiles(img), 2);
  EXPECT_EQ(img.PixelGet(120, 15), kRedFillPolygonTile);
  // A zero colour reaching from existing tiles into a missing one creates nothing.
  const std::vector<V> wide = {{100.5, 10.5}, {290, 10.5}, {290, 20.5}, {100.5, 20.5}};
  ASSERT_TRUE(FillPolygon_(&img, wide, TBpp32(0u), 255, &info));
  EXPECT_EQ(CountTiles(img), 2);
}

TEST(FillPolygonTileTest, OversampledCoverageOnEachDepth) {
  // Top edge at 2.5 (two of four sub-rows of row 2) or 2.25 (three of four).
  struct Case {
    double top;
    int v32, v8;
    int bit;
  };
  // Three of four sub-rows give v = 191: 200 x 191 / 255 = 149.8 truncates to 149, and 191 is at
  // least 128, so the bit is set.
  const Case cases[] = {
      {2.5, 127, 99, 0},   // v = 127: alpha (127 + 1) x 255 / 256; 200 x 127 / 255; below 128
      {2.25, 191, 149, 1}, // v = 191
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    const std::vector<V> pts = {{1, c.top}, {5, c.top}, {5, 6}, {1, 6}};
    CPolygonInfo info = InfoFillPolygonTile(false, true);
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    ASSERT_TRUE(i32.Resize(8, 8) && i8.Resize(8, 8) && i1.Resize(8, 8));
    ASSERT_TRUE(FillPolygon_(&i32, pts, kRedFillPolygonTile, 255, &info));
    ASSERT_TRUE(FillPolygon_(&i8, pts, TBpp8(200), 255, &info));
    ASSERT_TRUE(FillPolygon_(&i1, pts, TBpp1(1), 255, &info));
    EXPECT_EQ(i32.PixelGet(3, 2).a, c.v32);
    EXPECT_EQ(i8.PixelGet(3, 2).v, c.v8);
    EXPECT_EQ(i1.PixelGet(3, 2).Bit(), c.bit);
    // Row 4 lies wholly inside. Pixel 5 is right of the exclusive right edge at 5, and row 6
    // starts at the bottom edge, so both stay empty.
    EXPECT_EQ(i32.PixelGet(3, 4), kRedFillPolygonTile);
    EXPECT_EQ(i8.PixelGet(3, 4).v, 200);
    EXPECT_EQ(i1.PixelGet(3, 4).Bit(), 1);
    EXPECT_EQ(i8.PixelGet(5, 4).v, 0);
    EXPECT_EQ(i8.PixelGet(3, 6).v, 0);
  }
}

// Three crossings on one sub-row still pair 0 with 5: pixels 0 .. 4 of row 2 come out at full 255,
// so no sub-row lost its coverage, and pixel 5 stays empty.
TEST(FillPolygonTileTest, OversampledOddSubRowKeepsItsPairs) {
  // Sub-row 0 of row 2 hits the right-hand vertex exactly: crossings 0, 5, 5.
  const double s = (2 + 0.125) + kPolySampleOffset;
  const std::vector<V> pts = {{0, 0}, {5, 0}, {5, s}, {5, 8}, {0, 8}};
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(8, 8));
  CPolygonInfo info = InfoFillPolygonTile(false, true);
  ASSERT_TRUE(FillPolygon_(&img, pts, TBpp8(255), 255, &info));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(img.PixelGet(x, 2).v, 255) << x;
  EXPECT_EQ(img.PixelGet(5, 2).v, 0);
}

// The winding stays non-zero from x 2 to 11, yet pixel 5 is blended twice and pixels 6 .. 10 once.
// The spans therefore meet inside pixel 5 rather than being merged.
TEST(FillPolygonTileTest, NonZeroMeetingSpansBlendPerSpan) {
  // Two squares in the same direction; the second starts at 5.5 inside pixel 5.
  const Contours squares = {{{2, 0}, {8, 0}, {8, 8}, {2, 8}}, {{5.5, 0}, {11, 0}, {11, 8}, {5.5, 8}}};
  CPolySides sides;
  for (const std::vector<V>& sq : squares) {
    for (size_t i = 0; i < 4; ++i) sides.Add(&sq[i], &sq[(i + 1) % 4]);
  }
  struct Case {
    const char* name;
    bool aa;
    int alpha[13];
  };
  const Case cases[] = {
      // Whole pixels: pixel 5 belongs to both spans and is blended twice at 128.
      {"whole pixels", false, {0, 0, 128, 128, 128, 191, 128, 128, 128, 128, 128, 0, 0}},
      // Anti-aliased: once with its half coverage (63), then fully from the second span,
      // whose left end was truncated to 5.
      {"anti-aliased", true, {0, 0, 128, 128, 128, 159, 128, 128, 128, 128, 128, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(13, 8));
    CPolygonInfo info = InfoFillPolygonTile(c.aa, false);
    // Opacity 128 instead of 255 makes the double blend of pixel 5 visible; rows 0 .. 7 are filled
    // and row 3 is inspected.
    ASSERT_TRUE(FillPolygonNZ_(&img, sides, kRedFillPolygonTile, 128, &info, 0, 7));
    for (int x = 0; x < 13; ++x) EXPECT_EQ(img.PixelGet(x, 3).a, c.alpha[x]) << x;
  }
}

// A contour with fewer than three points is skipped while the rest of the list is still filled.
// Here the triangle comes out exactly as in ExpectTriangle.
TEST(FillPolygonTileTest, ContourListsSkipShortContours) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(12, 12));
  CPolygonInfo info = InfoFillPolygonTile();
  const Contours contours = {{{0, 0}, {11, 11}}, {{1, 1}, {9, 1}, {1, 9}}};
  EXPECT_TRUE(FillPolygon_(&img, contours, TBpp8(255), 255, &info));
  EXPECT_EQ(img.PixelGet(8, 1).v, 255);
  EXPECT_EQ(img.PixelGet(9, 1).v, 0);
  EXPECT_EQ(info.dirtyRect, NRECT(1, 1, 9, 8));

  CImageTile8 empty;
  ASSERT_TRUE(empty.Resize(12, 12));
  CPolygonInfo none = InfoFillPolygonTile();
  // A list holding only short contours, or no contours at all, returns true but allocates nothing
  // and leaves the dirty rect null. A single two-point list in RefusedInput returns false instead.
  EXPECT_TRUE(FillPolygon_(&empty, Contours{{{0, 0}, {5, 5}}}, TBpp8(255), 255, &none));
  EXPECT_TRUE(FillPolygon_(&empty, Contours{}, TBpp8(255), 255, &none));
  EXPECT_EQ(empty.AllocatedRect(), NRECT());
  EXPECT_TRUE(none.dirtyRect.IsNull());
}

// With skipOddRows set, only even rows of the full-height rectangle are painted.
TEST(FillPolygonTileTest, SkipOddRowsLeavesOddRowsUntouched) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(6, 40));
  CPolygonInfo info = InfoFillPolygonTile();
  info.skipOddRows = true;
  ASSERT_TRUE(FillPolygon_(&img, std::vector<V>{{0, 0}, {6, 0}, {6, 40}, {0, 40}}, TBpp1(1), 255, &info));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(img.PixelGet(3, y).Bit(), y % 2 == 0 ? 1 : 0) << y;
}

// Each refused case returns false under both rules and leaves no tile and a null dirty rect. The
// cases are fewer than three points, a polygon wholly above or below the 10-row image, and a NaN
// or infinite coordinate.
TEST(FillPolygonTileTest, RefusedInput) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<V> pts;
  };
  const Case cases[] = {
      {"two points", {{0, 0}, {5, 5}}},
      {"wholly above", {{0, -20}, {5, -20}, {5, -5}}},
      {"wholly below", {{0, 20}, {5, 20}, {5, 30}}},
      {"NaN coordinate", {{0, 0}, {nan, 5}, {5, 5}}},
      {"infinite coordinate", {{0, 0}, {5, -inf}, {5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(10, 10));
    CPolygonInfo info = InfoFillPolygonTile();
    EXPECT_FALSE(FillPolygon_(&img, c.pts, kRedFillPolygonTile, 255, &info));
    EXPECT_FALSE(FillPolygonNZ_(&img, c.pts, kRedFillPolygonTile, 255, &info));
    EXPECT_EQ(CountTiles(img), 0);
    EXPECT_TRUE(info.dirtyRect.IsNull());
  }
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(10, 10));
  CPolygonInfo info = InfoFillPolygonTile();
  // A NaN in a contour list is refused as well.
  EXPECT_FALSE(FillPolygon_(&img, Contours{{{0, 0}, {nan, 5}, {5, 5}}}, kRedFillPolygonTile, 255, &info));
  // An image that was never sized has no rows to fill.
  CImageTile32 unsized;
  CPolySides sides;
  // An unsized image, an empty edge set and a null image each return false.
  EXPECT_FALSE(FillPolygon_(&unsized, std::vector<V>{{0, 0}, {3, 0}, {3, 3}}, kRedFillPolygonTile, 255, &info));
  EXPECT_FALSE(FillPolygon_(&unsized, sides, kRedFillPolygonTile, 255, &info, 0, 3));
  EXPECT_FALSE(FillPolygon_<CImageTile32>(nullptr, sides, kRedFillPolygonTile, 255, &info, 0, 3));
}

// Coordinates of plus or minus 1e300 must still map to pixel columns. Rows 2 and below fill from
// column 0 to 299 in every mode, and rows 0 and 1 stay empty.
TEST(FillPolygonTileTest, HugeCoordinatesAndUnboundedRowRanges) {
  const std::vector<V> pts = {{-1e300, 2}, {1e300, 2}, {0, 1e300}};
  for (bool aa : {false, true}) {
    for (bool os : {false, true}) {
      SCOPED_TRACE(testing::Message() << "aa " << aa << " os " << os);
      CImageTile8 img;
      ASSERT_TRUE(img.Resize(300, 7));
      CPolygonInfo info = InfoFillPolygonTile(aa, os);
      ASSERT_TRUE(FillPolygon_(&img, pts, TBpp8(255), 255, &info));
      for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(img.PixelGet(0, y).v, y >= 2 ? 255 : 0) << y;
        EXPECT_EQ(img.PixelGet(299, y).v, y >= 2 ? 255 : 0) << y;
      }
      EXPECT_EQ(info.dirtyRect.y + info.dirtyRect.height, 8);  // the row below counts
    }
  }
  CPolySides sides;
  for (size_t i = 0; i < pts.size(); ++i) sides.Add(&pts[i], &pts[(i + 1) % pts.size()]);
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(5, 5));
  CPolygonInfo info = InfoFillPolygonTile(false, true);
  // An unbounded row range on the edge overload is cut to the image. The dirty rect runs from row
  // 2, the top edge, to 6, one row past the 5-row image.
  EXPECT_TRUE(FillPolygonNZ_(&img, sides, TBpp8(9), 255, &info, INT_MIN, INT_MAX));
  EXPECT_EQ(img.PixelGet(4, 4).v, 9);
  EXPECT_EQ(info.dirtyRect.y, 2);
  EXPECT_EQ(info.dirtyRect.y + info.dirtyRect.height, 6);
}

}  // namespace
}  // namespace sarn
