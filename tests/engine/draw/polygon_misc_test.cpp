/*
 * Checks CPolygonMisc, the row-level polygon fill code. It covers the edge filter InEdge, the row
 * drawers DrawXLine and DrawXLineAA, the point tests RangePolygon, InsidePolygon and
 * InsidePolygonNZ, and the row fillers Fill, FillNZ, FillOS and FillNZOS. The fillers take one
 * image row at a time along with a CPolySides whose CalcSideInfo has run. The mask-taking fillers
 * must leave their four-row CImage8 mask all zero, so the same mask can serve the next row. Fill
 * and FillOS report what they touch in the dirtyRect of CPolygonInfo.
 */
#include "engine/draw/polygon_misc.h"
#include "tests/engine/draw/polygon_shapes.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;

constexpr TBpp32 kRed(0, 0, 255, 255);

CImage32 Clear32(int w, int h) {
  CImage32 img(w, h);
  img.Fill(TBpp32(0u));
  return img;
}

CImage8 ZeroMask(int w) {
  CImage8 mask(w, 4);
  mask.Fill(TBpp8(0));
  return mask;
}

// The closed contour's edges with side information.
CPolySides SidesOf(const std::vector<V>& pts) {
  CPolySides sides;
  // The modulo joins the last point back to the first, closing the contour.
  for (size_t i = 0; i < pts.size(); ++i) sides.Add(&pts[i], &pts[(i + 1) % pts.size()]);
  sides.CalcSideInfo();
  return sides;
}

TEST(PolygonMiscTest, InEdgeCases) {
  struct Case {
    double ya, yb;
    int y, h;
    bool in;
  };
  // An edge is in when its y range meets the closed range y .. y + h. With y 5 and h 2, the range
  // 7 .. 9 touches 7 and is in, while 7.1 .. 9 is out. h may be 0.
  const Case cases[] = {
      {0, 10, 5, 2, true},    {10, 0, 5, 2, true},  {0, 4.9, 5, 2, false}, {7.1, 9, 5, 2, false},
      {7, 9, 5, 2, true},     {0, 5, 5, 2, true},   {-1e9, 1e9, 0, 0, true},
      // y + h would overflow a 32-bit sum.
      {2147484000, 2147484000, 2147483600, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ya << ".." << c.yb << " in [" << c.y << ", +" << c.h << "]");
    const V a(0, c.ya), b(1, c.yb);
    EXPECT_EQ(CPolygonMisc::InEdge(&a, &b, c.y, c.h), c.in);
  }
}

TEST(PolygonMiscTest, DrawXLineBlendsOverEachPixelsAlphaAndClips) {
  CImage32 img = Clear32(8, 3);
  img.PixelSetNC(2, 1, TBpp32(0, 255, 0, 255));
  // The ends, given reversed as 5 and -3, are put in order and clipped, which fills pixels 0 .. 5
  // of row 1.
  EXPECT_TRUE(CPolygonMisc::DrawXLine(&img, 5, -3, 1, kRed, 128));
  for (int x = 0; x < 8; ++x) {
    SCOPED_TRACE(x);
    const TBpp32 p = img.PixelGet(x, 1);
    if (x > 5) {
      EXPECT_EQ(p.Word(), 0u);
    } else if (x == 2) {
      // Opaque green under half red: colour mixed, alpha stays opaque.
      EXPECT_EQ(p.a, 255);
      EXPECT_EQ(p.r, 128);
      EXPECT_EQ(p.g, 127);
    } else {
      // Over transparent pixels the colour is stored unscaled, with alpha 128.
      EXPECT_EQ(p, TBpp32(0, 0, 255, 128));
    }
  }
  // Rows outside 0 .. 2, spans wholly left or right of the image and a null image all return
  // false.
  EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, 0, 5, 3, kRed, 255));
  EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, 0, 5, -1, kRed, 255));
  EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, -9, -1, 0, kRed, 255));
  EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, 8, 12, 0, kRed, 255));
  EXPECT_FALSE(CPolygonMisc::DrawXLine(nullptr, 0, 5, 0, kRed, 255));
}

TEST(PolygonMiscTest, DrawXLineAAShares) {
  // Alpha of each pixel of a 10-pixel row that was transparent, with an opaque colour
  // at opacity 255: the share of the span inside each pixel.
  struct Case {
    const char* name;
    double x0, x1;
    bool ok;
    int alpha[10];
  };
  // Each pixel's share is the part of it the span covers. For example, 2.25 .. 5.5 covers 0.75 of
  // pixel 2, giving 192, and half of pixel 5, giving 127. A right end exactly on 3.0 leaves pixel
  // 3 empty. Infinite ends fill the whole row, while a NaN end draws nothing.
  const Case cases[] = {
      {"inner span", 2.25, 5.5, true, {0, 0, 192, 255, 255, 127, 0, 0, 0, 0}},
      {"reversed ends", 5.5, 2.25, true, {0, 0, 192, 255, 255, 127, 0, 0, 0, 0}},
      {"inside one pixel", 3.25, 3.75, true, {0, 0, 0, 127, 0, 0, 0, 0, 0, 0}},
      {"right end on a boundary", 1.0, 3.0, true, {0, 255, 255, 0, 0, 0, 0, 0, 0, 0}},
      {"left end outside", -3.0, 1.5, true, {255, 127, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"left end just left of 0", -0.5, 1.5, true, {255, 127, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"right end outside", 8.5, 40.0, true, {0, 0, 0, 0, 0, 0, 0, 0, 128, 255}},
      {"last pixel up to the edge", 9.5, 10.0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 128}},
      {"infinite ends", -std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::infinity(), true, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"wholly left", -5.0, -3.0, false, {}},
      {"wholly right", 10.0, 12.0, false, {}},
      {"NaN end", std::nan(""), 3.0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 img = Clear32(10, 2);
    EXPECT_EQ(CPolygonMisc::DrawXLineAA(&img, c.x0, c.x1, 1, kRed, 255), c.ok);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(img.PixelGet(x, 1).a, c.alpha[x]) << x;
    // Row 0 must stay untouched in every case.
    EXPECT_TRUE(img.PixelGet(3, 0).Word() == 0);
  }
  CImage32 img = Clear32(10, 2);
  // Rows outside the image return false.
  EXPECT_FALSE(CPolygonMisc::DrawXLineAA(&img, 1, 3, 2, kRed, 255));
  EXPECT_FALSE(CPolygonMisc::DrawXLineAA(&img, 1, 3, -1, kRed, 255));
}

TEST(PolygonMiscTest, DrawXLineAAScalesSharesByAlpha) {
  CImage32 img = Clear32(10, 1);
  EXPECT_TRUE(CPolygonMisc::DrawXLineAA(&img, 2.25, 5.5, 0, kRed, 128));
  // (255 - 63) * 128 / 255, 128, 128, 128 * 127 / 255.
  const int expected[] = {0, 0, 96, 128, 128, 63, 0};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(img.PixelGet(x, 0).a, expected[x]) << x;
}

TEST(PolygonMiscTest, RangePolygonIgnoresTheClosingPair) {
  const std::vector<V> pts = {{0, 0}, {5, 3}, {10, 0}};
  struct Case {
    int x, y;
    bool in;
  };
  // In these cases the result is true when x or y lies strictly between the values of a pair of
  // consecutive points, with the closing pair left out. A list of only two points gives false.
  const Case cases[] = {
      {4, 7, true},    // 0 < 4 < 5 on the first pair
      {5, 7, false},   // only the closing pair (10, 0) spans x = 5
      {7, 7, true},    // second pair
      {20, 2, true},   // 0 < 2 < 3
      {20, 3, false},  // y on a vertex is not strictly between
      {0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CPolygonMisc::RangePolygon(pts, c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(CPolygonMisc::RangePolygon({{0, 0}, {5, 5}}, 2, 2));
}

TEST(PolygonMiscTest, InsidePolygonOnTheSquare) {
  const std::vector<V> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    int x, y;
    bool in;
  };
  // Points are tested at their sample height y + kPolySampleOffset, so the left, right and top
  // edges count as inside. Row 10 samples below the square's bottom and is out.
  const Case cases[] = {
      {0, 0, true},  {10, 5, true},  {0, 9, true},   {5, 5, true},    {5, 10, false},
      {-1, 5, false}, {11, 5, false}, {5, -1, false}, {10, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CPolygonMisc::InsidePolygon(square, c.x, c.y), c.in);
    EXPECT_EQ(CPolygonMisc::InsidePolygonNZ(square, c.x, c.y), c.in);
  }
  // Two points enclose nothing under either rule.
  EXPECT_FALSE(CPolygonMisc::InsidePolygon({{0, 0}, {10, 10}}, 5, 5));
  EXPECT_FALSE(CPolygonMisc::InsidePolygonNZ({{0, 0}, {10, 10}}, 5, 5));
}

TEST(PolygonMiscTest, InsideTestsDifferOnASelfCrossingStar) {
  const std::vector<V> star = Pentagram(50, 50, 40);
  // The centre is where the two rules part: even-odd leaves it out, while non-zero winding fills
  // it.
  EXPECT_FALSE(CPolygonMisc::InsidePolygon(star, 50, 50));
  EXPECT_TRUE(CPolygonMisc::InsidePolygonNZ(star, 50, 50));
  EXPECT_TRUE(CPolygonMisc::InsidePolygon(star, 50, 20));  // top point
  EXPECT_TRUE(CPolygonMisc::InsidePolygonNZ(star, 50, 20));
  EXPECT_FALSE(CPolygonMisc::InsidePolygon(star, 5, 50));
  EXPECT_FALSE(CPolygonMisc::InsidePolygonNZ(star, 5, 50));
}

TEST(PolygonMiscTest, InsidePolygonWithAnOddRowIsFalse) {
  // A vertex exactly at the sample height y + offset on the right side, where the
  // outline passes from above to below: three crossings.
  const double s = 4 + kPolySampleOffset;
  const std::vector<V> pts = {{0, 0}, {10, 0}, {10, s}, {10, 8}, {0, 8}};
  // Row 4 samples exactly at s. The left edge, the lower end of (10, 0)-(10, s) and the upper end
  // of (10, s)-(10, 8) give three crossings, and an odd count makes the answer false. Row 3
  // samples between vertices and is inside.
  EXPECT_FALSE(CPolygonMisc::InsidePolygon(pts, 5, 4));
  EXPECT_TRUE(CPolygonMisc::InsidePolygon(pts, 5, 3));
}

TEST(PolygonMiscTest, FillSpanLeftOfTheImageGrowsTheDirtyRectOnly) {
  // A concave outline whose row 1 has the spans -5 .. -3 and 2 .. 6.
  const std::vector<V> pts = {{-5, 0}, {-3, 0}, {-3, 4}, {2, 4}, {2, 0}, {6, 0}, {6, 10}, {-5, 10}};
  const CPolySides sides = SidesOf(pts);
  CImage32 img = Clear32(10, 3);
  CPolygonInfo info;
  info.dirtyRect.SetNull();
  CPolygonMisc::Fill(&img, 1, kRed, 255, &info, sides);
  // The span -5 .. -3 draws no pixel, yet the dirty rect still reaches left of the image for it.
  // Only pixels 2 .. 5, from the span 2 .. 6, turn red.
  EXPECT_EQ(info.dirtyRect, NRECT(-3, 1, 10, 1));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(img.PixelGet(x, 1) == kRed, x >= 2 && x <= 5) << x;
}

TEST(PolygonMiscTest, NonZeroBelowFullOpacityBlendsASharedPixelOnce) {
  // Two squares drawn in the same direction; the second starts at 5.5, inside pixel
  // 5 that the first one also covers.
  const std::vector<V> a = {{2, 0}, {8, 0}, {8, 8}, {2, 8}};
  const std::vector<V> b = {{5.5, 0}, {11, 0}, {11, 8}, {5.5, 8}};
  CPolySides sides;
  for (const auto* pts : {&a, &b}) {
    for (size_t i = 0; i < 4; ++i) sides.Add(&(*pts)[i], &(*pts)[(i + 1) % 4]);
  }
  sides.CalcSideInfo();
  for (bool aa : {false, true}) {
    SCOPED_TRACE(aa ? "anti-aliased" : "whole pixels");
    CImage32 img = Clear32(14, 3);
    CImage8 mask = ZeroMask(14);
    CPolygonInfo info;
    info.antialias = aa;
    // Pixel 5 lies under both squares, where the winding is two. It must still end at alpha 128
    // like every other covered pixel, rather than taking a second blend on top.
    CPolygonMisc::FillNZ(&img, mask, 1, kRed, 128, &info, sides);
    for (int x = 0; x < 14; ++x) EXPECT_EQ(img.PixelGet(x, 1).a, x >= 2 && x <= 10 ? 128 : 0) << x;
    EXPECT_TRUE(mask.IsNULL());
  }
}

TEST(PolygonMiscTest, OversampledRowsAverageTheirSubRows) {
  // Top edge at 2.5: row 2 has two of its four sub-rows inside.
  const std::vector<V> pts = {{1.5, 2.5}, {5.25, 2.5}, {5.25, 6}, {1.5, 6}};
  const CPolySides sides = SidesOf(pts);
  struct Case {
    const char* name;
    bool aa;
    int row2[7];
    int row3[7];
  };
  // Row 2 keeps two of its four sub-rows, so its inner pixels get (255 + 255) >> 2 = 127. With
  // anti-aliasing the partly covered end pixels add their share: the left edge at 1.5 covers half
  // of pixel 1, giving 128 in row 3 and 64 in row 2, and 5.25 gives 63 and 31 in pixel 5.
  const Case cases[] = {
      {"whole pixels", false, {0, 0, 127, 127, 127, 0, 0}, {0, 0, 255, 255, 255, 0, 0}},
      {"anti-aliased", true, {0, 64, 127, 127, 127, 31, 0}, {0, 128, 255, 255, 255, 63, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool nonZero : {false, true}) {
      SCOPED_TRACE(nonZero ? "non-zero" : "even-odd");
      CImage32 img = Clear32(7, 8);
      CImage8 mask = ZeroMask(7);
      CPolygonInfo info;
      info.antialias = c.aa;
      info.oversample = true;
      for (int y = 0; y < 8; ++y) {
        if (nonZero) {
          CPolygonMisc::FillNZOS(&img, mask, y, kRed, 255, &info, sides);
        } else {
          CPolygonMisc::FillOS(&img, mask, y, kRed, 255, &info, sides);
        }
        // One mask serves every row, so each call must leave it clear.
        ASSERT_TRUE(mask.IsNULL()) << y;
      }
      for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(img.PixelGet(x, 1).a, 0) << x;
        EXPECT_EQ(img.PixelGet(x, 2).a, c.row2[x]) << x;
        EXPECT_EQ(img.PixelGet(x, 3).a, c.row3[x]) << x;
        // Rows 3 and 5 lie wholly inside. Row 6 starts at the bottom edge 6 and is empty like row
        // 1.
        EXPECT_EQ(img.PixelGet(x, 5).a, c.row3[x]) << x;
        EXPECT_EQ(img.PixelGet(x, 6).a, 0) << x;
      }
    }
  }
}

TEST(PolygonMiscTest, OversampledNarrowSpanIsCompositedAndItsMaskReset) {
  // 2.6 .. 2.9 starts in the right half of pixel 2: drawn as pixel 3 in every
  // sub-row, right of trunc(2.9).
  const std::vector<V> pts = {{2.6, 0}, {2.9, 0}, {2.9, 10}, {2.6, 10}};
  const CPolySides sides = SidesOf(pts);
  CImage32 img = Clear32(6, 3);
  CImage8 mask = ZeroMask(6);
  CPolygonInfo info;
  info.oversample = true;
  CPolygonMisc::FillOS(&img, mask, 1, kRed, 255, &info, sides);
  EXPECT_TRUE(mask.IsNULL());
  EXPECT_EQ(img.PixelGet(3, 1), kRed);
  EXPECT_EQ(img.PixelGet(2, 1).a, 0);
  EXPECT_EQ(info.dirtyRect, NRECT(2, 1, 2, 1));
  CPolygonMisc::FillNZOS(&img, mask, 2, kRed, 255, &info, sides);
  EXPECT_TRUE(mask.IsNULL());
  EXPECT_EQ(img.PixelGet(3, 2), kRed);
}

TEST(PolygonMiscTest, NarrowSpanPastTheLastPixelStaysOnTheMask) {
  // 5.6 .. 5.9 on a 6-pixel row rounds to pixel 6, just past the row: nothing is
  // drawn and the composite never reads past the mask.
  const std::vector<V> pts = {{5.6, 0}, {5.9, 0}, {5.9, 10}, {5.6, 10}};
  const CPolySides sides = SidesOf(pts);
  CImage32 img = Clear32(6, 3);
  CImage8 mask = ZeroMask(6);
  CPolygonInfo info;
  info.oversample = true;
  CPolygonMisc::FillOS(&img, mask, 1, kRed, 255, &info, sides);
  CPolygonMisc::FillNZOS(&img, mask, 2, kRed, 255, &info, sides);
  EXPECT_TRUE(mask.IsNULL());
  EXPECT_TRUE(img.IsNULL());
}

TEST(PolygonMiscTest, OversampledRowWithAnOddSubRowIsLeftOut) {
  // Sub-row 0 of row 2 hits the vertex on the right side exactly: three crossings.
  const double s = (2 + 0.125) + kPolySampleOffset;
  const std::vector<V> pts = {{0, 0}, {5, 0}, {5, s}, {5, 8}, {0, 8}};
  const CPolySides sides = SidesOf(pts);
  CImage32 img = Clear32(6, 4);
  CImage8 mask = ZeroMask(6);
  CPolygonInfo info;
  info.oversample = true;
  // Row 2 is left out whole by both rules, and the dirty rect stays as null as CPolygonInfo starts
  // it. Row 1 samples above the vertex and fills from x 0 to 4.
  CPolygonMisc::FillOS(&img, mask, 2, kRed, 255, &info, sides);
  CPolygonMisc::FillNZOS(&img, mask, 2, kRed, 255, &info, sides);
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(info.dirtyRect.IsNull());
  CPolygonMisc::FillOS(&img, mask, 1, kRed, 255, &info, sides);
  EXPECT_EQ(img.PixelGet(0, 1), kRed);
  EXPECT_EQ(img.PixelGet(4, 1), kRed);
}

TEST(PolygonMiscTest, MaskRowsRefuseRowsOutsideTheImageAndSmallMasks) {
  const std::vector<V> pts = {{0, -5}, {6, -5}, {6, 20}, {0, 20}};
  const CPolySides sides = SidesOf(pts);
  CImage32 img = Clear32(6, 4);
  CPolygonInfo info;
  CImage8 mask = ZeroMask(6);
  // Rows -1 and 4 fall just outside the four-row image and 1000000 far outside; none of these
  // calls may draw.
  for (int y : {-1, 4, 1000000}) {
    CPolygonMisc::FillNZ(&img, mask, y, kRed, 100, &info, sides);
    CPolygonMisc::FillOS(&img, mask, y, kRed, 100, &info, sides);
    CPolygonMisc::FillNZOS(&img, mask, y, kRed, 100, &info, sides);
  }
  CImage8 narrow = ZeroMask(3);
  // A mask narrower than the six-pixel image is refused as well, by both the oversampled and the
  // non-zero filler.
  CPolygonMisc::FillOS(&img, narrow, 1, kRed, 255, &info, sides);
  CPolygonMisc::FillNZ(&img, narrow, 1, kRed, 100, &info, sides);
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(mask.IsNULL());
  EXPECT_TRUE(narrow.IsNULL());
}

}  // namespace
}  // namespace sarn
