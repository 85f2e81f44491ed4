#include "engine/filters/gauss_blur.h"

#include "tests/engine/raster/tile_count.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <cmath>
#include <limits>

namespace sarn {
namespace {

constexpr TBpp32 kWhite(255, 255, 255, 255);
constexpr TBpp32 kBlack(0, 0, 0, 255);

using filter_test::Info;

TEST(GaussBlur, FilterRange) {
  struct Case {
    NRECT r;
    int tx, ty, tw, th;
  } cases[] = {
      {NRECT(0, 0, 256, 256), 0, 0, 4, 4},
      {NRECT(130, 5, 10, 10), 1, 0, 3, 3},
      {NRECT(-10, -10, 20, 20), 0, 0, 3, 3},
  };
  for (const Case& c : cases) {
    int tx, ty, tw, th;
    GetFilterRange(&c.r, tx, ty, tw, th);
    EXPECT_EQ(tx, c.tx);
    EXPECT_EQ(ty, c.ty);
    EXPECT_EQ(tw, c.tw);
    EXPECT_EQ(th, c.th);
  }
}

TEST(GaussBlur, Weights) {
  EXPECT_EQ(GaussWeights(1.0, 100), (std::vector<int32_t>{64, 38, 8, 0}));
  EXPECT_EQ(GaussWeights(0.2, 100), (std::vector<int32_t>{64}));
  // Held to the span of the rectangle; nonsense sigmas give the identity.
  EXPECT_EQ(GaussWeights(1.0e9, 4).size(), 5u);
  EXPECT_EQ(GaussWeights(std::numeric_limits<double>::quiet_NaN(), 100), (std::vector<int32_t>{64}));
  EXPECT_EQ(GaussWeights(-3.0, 100), (std::vector<int32_t>{64}));
}

TEST(GaussBlur, HorizontalPassOfOneWhitePixel) {
  CImageTile32 src, dst;
  src.Resize(64, 16);
  dst.Resize(64, 16);
  src.PixelSet(30, 8, kWhite);
  CFilterInfo info = Info(0, 0, 64, 16);
  GaussBlurX(&info, src, dst, 1.0);
  // 156 = 8 + 38 + 64 + 38 + 8 counts whole; only the white pixel carries alpha.
  EXPECT_EQ(dst.PixelGet(31, 8), TBpp32(255, 255, 255, 38 * 255 / 156));
  EXPECT_EQ(dst.PixelGet(29, 8), TBpp32(255, 255, 255, 38 * 255 / 156));
  EXPECT_EQ(dst.PixelGet(30, 8), TBpp32(255, 255, 255, 64 * 255 / 156));
  EXPECT_EQ(dst.PixelGet(32, 8).a, 8 * 255 / 156);
  EXPECT_EQ(dst.PixelGet(33, 8).Word(), 0u);
  // Rows that were all zero were skipped: nothing was allocated for them.
  EXPECT_EQ(dst.PixelGet(30, 7).Word(), 0u);
}

TEST(GaussBlur, RectangleEdgeRenormalisesAndBoundsTheSpread) {
  CImageTile32 img;
  img.Resize(64, 16);
  img.PixelSet(10, 8, kWhite);
  img.PixelSet(8, 8, kBlack);  // outside the rectangle: untouched, lends nothing
  CFilterInfo info = Info(10, 0, 30, 16);
  GaussBlur(&info, img, 1.0);
  EXPECT_EQ(img.PixelGet(8, 8), kBlack);
  EXPECT_EQ(img.PixelGet(9, 8).Word(), 0u);
  EXPECT_GT(img.PixelGet(11, 8).a, 0);
  EXPECT_EQ(img.PixelGet(11, 8).r, 255);
  // Only offsets 0, 1 and 2 lie inside on the left edge: 64 / (64 + 38 + 8) of the
  // horizontal pass, then the same vertically around row 8.
  const int h = 64 * 255 / 110;
  EXPECT_EQ(img.PixelGet(10, 8).a, h * 64 / 156);
}

TEST(GaussBlur, TransparentPixelsLendNoColour) {
  CImageTile32 img;
  img.Resize(32, 8);
  for (int x = 0; x < 32; ++x) img.PixelSet(x, 4, kBlack);
  img.PixelSet(16, 4, TBpp32(0, 0, 255, 0));  // red, fully transparent
  CFilterInfo info = Info(0, 0, 32, 8);
  GaussBlur(&info, img, 1.5);
  for (int x = 12; x <= 20; ++x) {
    const TBpp32 p = img.PixelGet(x, 4);
    EXPECT_EQ(p.r, 0) << x;
    EXPECT_EQ(p.g, 0) << x;
    EXPECT_EQ(p.b, 0) << x;
  }
  EXPECT_LT(img.PixelGet(16, 4).a, 255);
}

TEST(GaussBlur, TinySigmaKeepsPixelsAndDropsEmptyTiles) {
  CImageTile32 img;
  img.Resize(520, 200);
  img.PixelSet(5, 5, TBpp32(1, 2, 3, 4));
  img.TileAlloc(1, 1);  // all zero
  img.TileAlloc(3, 1);  // all zero, well outside the rectangle
  CFilterInfo info = Info(0, 0, 256, 256);
  GaussBlur(&info, img, 0.2);
  EXPECT_EQ(img.PixelGet(5, 5), TBpp32(1, 2, 3, 4));
  EXPECT_EQ(img.TileGet(1, 1), nullptr);
  EXPECT_NE(img.TileGet(3, 1), nullptr);
}

TEST(GaussBlur, EmptyImageAndEmptyRectangleAllocateNothing) {
  CImageTile32 img;
  img.Resize(256, 256);
  CFilterInfo info = Info(0, 0, 256, 256);
  GaussBlur(&info, img, 3.0);
  EXPECT_EQ(CountTiles(img), 0);
  img.PixelSet(5, 5, kWhite);
  CFilterInfo none = Info(300, 300, 10, 10);
  GaussBlur(&none, img, 3.0);
  EXPECT_EQ(img.PixelGet(5, 5), kWhite);
  GaussBlur(nullptr, img, 3.0);
  EXPECT_EQ(img.PixelGet(5, 5), kWhite);
}

TEST(GaussBlur, MaskHalvesTheImage) {
  CImageTile32 img;
  CImageTile8 mask;
  img.Resize(40, 10);
  mask.Resize(40, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 40; ++x) {
      img.PixelSet(x, y, (x / 2) % 2 ? kWhite : kBlack);
      if (x < 20) mask.PixelSet(x, y, TBpp8(255));
    }
  }
  CImageTile32 ref;
  ref.Copy(img);
  CFilterInfo info = Info(0, 0, 40, 10);
  info.mask = &mask;
  GaussBlur(&info, img, 1.0);
  for (int x = 20; x < 40; ++x) EXPECT_EQ(img.PixelGet(x, 5), ref.PixelGet(x, 5)) << x;
  // Pixel 19 is black, pixels 20 and 21 beyond the mask are black too, but 18 and 17
  // are white: with the right half cut off only the left neighbours count.
  const TBpp32 p = img.PixelGet(19, 5);
  EXPECT_GT(p.r, 0);
  EXPECT_LT(p.r, 255);
  // The same column blurred with the right half present would differ.
  CImageTile32 whole;
  whole.Copy(ref);
  CFilterInfo all = Info(0, 0, 40, 10);
  GaussBlur(&all, whole, 1.0);
  EXPECT_NE(whole.PixelGet(19, 5), p);
}

TEST(GaussBlur, EightBitMaskFadesOnceAgainstTheUnfilteredPixel) {
  CImageTile8 img, mask;
  img.Resize(16, 16);
  mask.Resize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      img.PixelSet(x, y, TBpp8(x == 8 && y == 8 ? 255 : 0));
      mask.PixelSet(x, y, TBpp8(128));
    }
  CFilterInfo info = Info(0, 0, 16, 16);
  info.mask = &mask;
  GaussBlur(&info, img, 1.0);
  // The centre: the vertical blur of the half-faded row, faded once more against the
  // untouched 255.
  EXPECT_GT(img.PixelGet(8, 8).v, 128);
  EXPECT_LT(img.PixelGet(8, 8).v, 255);
  EXPECT_GT(img.PixelGet(9, 9).v, 0);
}

TEST(GaussBlur, EightBitUnmaskedBlurIsSymmetricAndConserving) {
  CImageTile8 img;
  img.Resize(32, 32);
  img.PixelSet(16, 16, TBpp8(255));
  CFilterInfo info = Info(0, 0, 32, 32);
  GaussBlur(&info, img, 1.0);
  // Horizontal: 255 * 64 / 156 = 104; vertical: 104 * 64 / 156 = 42.
  EXPECT_EQ(img.PixelGet(16, 16).v, 42);
  EXPECT_EQ(img.PixelGet(15, 16).v, img.PixelGet(17, 16).v);
  EXPECT_EQ(img.PixelGet(16, 15).v, img.PixelGet(16, 17).v);
  EXPECT_EQ(img.PixelGet(15, 16).v, img.PixelGet(16, 15).v);
}

}  // namespace
}  // namespace sarn
