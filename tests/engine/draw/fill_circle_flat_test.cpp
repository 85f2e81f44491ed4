/*
 * Tests the circle fills for flat 8-, 1- and 32-bit images and a window view. It covers the radius
 * limit and box refusals, a huge radius, exact supersampling of small discs and the two 32-bit
 * alpha rules. It also covers soft edges, dithering and 1-bit set and clear. Info builds a
 * CCircleInfo with only colour, opacity and an 8-wide sampling grid, and each test then sets the
 * fields it exercises.
 */
#include "engine/draw/fill_circle_flat.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/dither_table.h"

namespace sarn {
namespace {

template <class T>
CCircleInfo<T> Info(T colour, uint8_t opacity) {
  CCircleInfo<T> info;
  info.colour = colour;
  info.opacity = opacity;
  info.subsample = 8;
  return info;
}

TEST(FillCircleFlat, RadiusLimitsAndBox) {
  struct Case {
    double cx, r;
    bool drawn;
  };
  // The radius may be up to 2000 inclusive. The next double above 2000, radius 0, NaN and a dab
  // wholly left of the 40-pixel image are refused by the antialiased and the 1-bit fill alike.
  const Case cases[] = {
      {20.0, 2000.0, true},
      {20.0, std::nextafter(2000.0, 3000.0), false},
      {20.0, 0.0, false},
      {20.0, std::numeric_limits<double>::quiet_NaN(), false},
      {-40.0, 5.0, false},
  };
  for (const Case& c : cases) {
    CImage8 img(40, 40);
    img.Fill(TBpp8(0));
    CCircleInfo<TBpp8> info = Info(TBpp8(255), 255);
    EXPECT_EQ(FillCircleAA(&img, c.cx, 20.0, c.r, &info), c.drawn) << c.r;
    EXPECT_EQ(img.PixelGet(20, 20).v, c.drawn ? 255 : 0);
    CImage1 bits(40, 40);
    bits.Fill(TBpp1(0));
    CCircleInfo<TBpp1> i1 = Info(TBpp1(1), 255);
    EXPECT_EQ(FillCircle1(&bits, c.cx, 20.0, c.r, &i1), c.drawn) << c.r;
    EXPECT_EQ(bits.PixelGet(20, 20).Bit(), c.drawn ? 1 : 0);
  }
}

TEST(FillCircleFlat, HugeRadiusCoversTheWholeImage) {
  // int(32 r) squared is above 2^31 here; every pixel is well inside.
  CImage8 img(30, 30);
  img.Fill(TBpp8(0));
  CCircleInfo<TBpp8> info = Info(TBpp8(200), 255);
  // 1999 is just inside the radius limit.
  EXPECT_TRUE(FillCircleAA(&img, 15.0, 15.0, 1999.0, &info));
  EXPECT_TRUE(img.IsFlat(TBpp8(200)));

  // Soft edge near the rim of a huge dab: the fade index must not overflow.
  CImage8 rim(30, 30);
  rim.Fill(TBpp8(0));
  info.softEdge = true;
  info.power = 100.0;
  // The image spans about 1701 to 1730 pixels from the centre, within radius 1800 but close to the
  // rim.
  EXPECT_TRUE(FillCircleAA(&rim, -1700.5, 15.0, 1800.0, &info));
  EXPECT_GT(rim.PixelGet(0, 15).v, 150);
  EXPECT_GT(rim.PixelGet(29, 15).v, 100);
}

TEST(FillCircleFlat, RadiusThreeSupersamplesEveryPixel) {
  // The rim crosses the left edge of pixel (20, 10) between its corners: only a
  // disc of r <= 3 samples it (39 of 4096 samples: coverage 2).
  struct Case {
    double r;
    int value;
  };
  const Case cases[] = {{3.0, 2}, {3.0001, 0}};
  for (const Case& c : cases) {
    CImage8 img(40, 40);
    img.Fill(TBpp8(0));
    CCircleInfo<TBpp8> info = Info(TBpp8(255), 255);
    info.subsample = 64;
    // 64 by 64 samples a pixel: 39 inside gives 39 * 255 / 4096, about 2.4, stored as 2.
    EXPECT_TRUE(FillCircleAA(&img, 17.02, 10.5, c.r, &info));
    EXPECT_EQ(img.PixelGet(20, 10).v, c.value) << c.r;
  }
}

TEST(FillCircleFlat, DestinationAlphaOrPaintOnlyWhereAlphaIs) {
  struct Case {
    bool destinationAlpha;
    TBpp32 before, after;
  };
  const TBpp32 colour(200, 100, 50, 255);
  // Opacity 128 on colour (200, 100, 50): 200 * 128 / 255 rounds down to 100. Without destination
  // alpha a pixel keeps its own alpha and one of alpha 0 is left as it was. With destination alpha
  // an empty pixel takes the colour at alpha 128.
  const Case cases[] = {
      {false, TBpp32(9, 9, 9, 0), TBpp32(9, 9, 9, 0)},        // PA: transparent stays
      {false, TBpp32(0, 0, 0, 80), TBpp32(100, 50, 25, 80)},  // PA: alpha kept
      {true, TBpp32(9, 9, 9, 0), TBpp32(200, 100, 50, 128)},  // DA onto empty
      {true, TBpp32(0, 0, 0, 255), TBpp32(100, 50, 25, 255)},
  };
  for (const Case& c : cases) {
    CImage32 img(20, 20);
    img.Fill(c.before);
    CCircleInfo<TBpp32> info = Info(colour, 128);
    info.destinationAlpha = c.destinationAlpha;
    EXPECT_TRUE(FillCircleAA(&img, 10.5, 10.5, 6.0, &info));
    EXPECT_EQ(img.PixelGet(10, 10).Word(), c.after.Word()) << c.destinationAlpha;
  }
  CImageViewWin32 view(20, 20);
  view.Fill(TBpp32(0u));
  CCircleInfo<TBpp32> info = Info(colour, 255);
  info.destinationAlpha = true;
  // On the window view at full opacity the centre takes the colour outright, and the corner
  // outside the dab stays zero.
  EXPECT_TRUE(FillCircleAA(&view, 10.5, 10.5, 6.0, &info));
  EXPECT_EQ(view.PixelGet(10, 10).Word(), colour.Word());
  EXPECT_EQ(view.PixelGet(0, 0).Word(), 0u);
}

TEST(FillCircleFlat, SoftEdgeAndDither) {
  CImage8 soft(40, 40);
  soft.Fill(TBpp8(0));
  CCircleInfo<TBpp8> info = Info(TBpp8(255), 190);
  info.softEdge = true;
  EXPECT_TRUE(FillCircleAA(&soft, 20.5, 20.5, 10.0, &info));
  // The soft centre takes the opacity, 190; (20, 31) lies 10.5 from the centre, past radius 10.
  EXPECT_EQ(soft.PixelGet(20, 20).v, 190);
  EXPECT_EQ(soft.PixelGet(20, 31).v, 0);

  // Dithered: interior pixels get the colour or nothing; opacity 0 paints nothing.
  for (int opacity : {0, 100}) {
    CImage8 img(40, 40);
    img.Fill(TBpp8(0));
    CCircleInfo<TBpp8> d = Info(TBpp8(77), static_cast<uint8_t>(opacity));
    d.dither = true;
    EXPECT_TRUE(FillCircleAA(&img, 20.0, 20.0, 15.0, &d));
    int painted = 0;
    for (int y = 12; y < 28; ++y) {
      for (int x = 12; x < 28; ++x) {
        const int v = img.PixelGet(x, y).v;
        ASSERT_TRUE(v == 0 || v == 77);
        painted += v != 0;
        if (v) {
          // A pixel is painted only where its dither table value does not exceed the opacity.
          EXPECT_LE(DitherTableGet(x, y), opacity);
        }
      }
    }
    EXPECT_EQ(painted > 0, opacity > 0);
  }
}

TEST(FillCircleFlat, OneBitSetsAndClears) {
  CImage1 img(40, 40);
  img.Fill(TBpp1(1));
  // Opacity 0 does not stop the 1-bit fill. The radius-8 disc clears (20, 13), 7 from the centre,
  // but not (20, 10), 10 away.
  CCircleInfo<TBpp1> info = Info(TBpp1(0), 0);
  EXPECT_TRUE(FillCircle1(&img, 20.0, 20.0, 8.0, &info));
  EXPECT_EQ(img.PixelGet(20, 20).Bit(), 0);
  EXPECT_EQ(img.PixelGet(20, 13).Bit(), 0);
  EXPECT_EQ(img.PixelGet(20, 10).Bit(), 1);
  EXPECT_EQ(img.PixelGet(0, 0).Bit(), 1);
  info.colour = TBpp1(1);
  // A radius-4 disc sets the centre again and leaves (20, 13), 7 away, cleared.
  EXPECT_TRUE(FillCircle1(&img, 20.0, 20.0, 4.0, &info));
  EXPECT_EQ(img.PixelGet(20, 20).Bit(), 1);
  EXPECT_EQ(img.PixelGet(20, 13).Bit(), 0);

  // Small discs: pixels with coverage 128 or more. Samples sit at the top-left of
  // their sub-cells, so pixel (4, 4) has only 8 of 16 inside (coverage 127), while
  // (4, 5) and (5, 4) have 11 and (5, 5) has 15.
  CImage1 dot(10, 10);
  dot.Fill(TBpp1(0));
  info.subsample = 4;
  EXPECT_TRUE(FillCircle1(&dot, 5.0, 5.0, 1.0, &info));
  std::vector<std::pair<int, int>> set;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (dot.PixelGet(x, y).Bit()) set.emplace_back(x, y);
  const std::vector<std::pair<int, int>> want = {{5, 4}, {4, 5}, {5, 5}};
  EXPECT_EQ(set, want);
}

}  // namespace
}  // namespace sarn
