#include "engine/brush/fill_circle_stamp.h"

#include <gtest/gtest.h>

#include "engine/brush/fill_circle_finger.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

template <class T>
CCircleInfo<T> Hard(T colour, int opacity) {
  CCircleInfo<T> c;
  c.colour = colour;
  c.opacity = static_cast<uint8_t>(opacity);
  c.antialias = true;
  c.subsample = 4;
  c.destinationAlpha = true;
  return c;
}

// A 64 x 32 layer whose right half holds 255 and left half 0.
void HalfInk(CImageTile8& img) {
  img.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) img.PixelSet(x, y, TBpp8(255));
}

TEST(FillCircleStamp, OpacityEntersOnce) {
  CImageTile8 img;
  HalfInk(img);
  CCircleInfo<TBpp8> c = Hard(TBpp8(0), 128);
  // Copy from 32 pixels to the right into the empty half.
  ASSERT_TRUE(FillCircleStamp(&img, nullptr, 0, 0, 12.0, 16.0, 6.0, &c, 32, 0));
  EXPECT_EQ(img.PixelGet(12, 16).v, 128);  // not 128 x 128 / 255 = 64
  EXPECT_EQ(img.PixelGet(12, 5).v, 0);     // outside the disc
  // A mask of 128 halves it once more.
  CImageTile8 other, mask;
  HalfInk(other);
  mask.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) mask.PixelSet(x, y, TBpp8(128));
  CCircleInfo<TBpp8> full = Hard(TBpp8(0), 255);
  ASSERT_TRUE(FillCircleStamp(&other, &mask, 0, 0, 12.0, 16.0, 6.0, &full, 32, 0));
  EXPECT_EQ(other.PixelGet(12, 16).v, 128);

  CImageTile1 bits;
  bits.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) bits.PixelSet(x, y, TBpp1(1));
  CCircleInfo<TBpp1> half = Hard(TBpp1(0), 128);
  ASSERT_TRUE(FillCircleStamp(&bits, nullptr, 0, 0, 12.0, 16.0, 6.0, &half, 32, 0));
  EXPECT_EQ(bits.PixelGet(12, 16).Bit(), 1);  // 128 reaches half: the bit is copied
  CCircleInfo<TBpp1> weak = Hard(TBpp1(0), 127);
  ASSERT_TRUE(FillCircleStamp(&bits, nullptr, 0, 0, 12.0, 4.0, 3.5, &weak, 32, 0));
  EXPECT_EQ(bits.PixelGet(12, 4).Bit(), 0);
}

TEST(FillCircleStamp, SourceWrapsAroundTheLayer) {
  CImageTile8 img;
  img.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) img.PixelSet(x, y, TBpp8(200));
  CCircleInfo<TBpp8> c = Hard(TBpp8(0), 255);
  // 60 + 10 = 70 wraps to 6, inside the ink at the left edge.
  ASSERT_TRUE(FillCircleStamp(&img, nullptr, 0, 0, 60.0, 16.0, 2.5, &c, 10, -40));
  EXPECT_EQ(img.PixelGet(60, 16).v, 200);
  // And a negative offset wraps the other way.
  CImageTile8 img2;
  img2.Resize(64, 32);
  for (int y = 0; y < 32; ++y) img2.PixelSet(62, y, TBpp8(90));
  ASSERT_TRUE(FillCircleStamp(&img2, nullptr, 0, 0, 4.5, 16.5, 1.0, &c, -6, 0));
  EXPECT_EQ(img2.PixelGet(4, 16).v, 90 * 1);
}

TEST(FillCircleStamp, RadiusLimitsAndMisses) {
  CImageTile8 img;
  img.Resize(32, 32);
  CCircleInfo<TBpp8> c = Hard(TBpp8(0), 255);
  EXPECT_FALSE(FillCircleStamp(&img, nullptr, 0, 0, 10.0, 10.0, 0.0, &c, 1, 1));
  EXPECT_FALSE(FillCircleStamp(&img, nullptr, 0, 0, 10.0, 10.0, 2000.5, &c, 1, 1));
  EXPECT_FALSE(FillCircleStamp(&img, nullptr, 0, 0, -50.0, 10.0, 5.0, &c, 1, 1));
  EXPECT_TRUE(FillCircleStamp(&img, nullptr, 0, 0, 10.0, 10.0, 2000.0, &c, 1, 1));
  // Copying zeros allocated nothing.
  EXPECT_EQ(CountTiles(img), 0);
}

TEST(FillCircleStamp, SmallDabsAreSupersampledEverywhere) {
  CImageTile8 img;
  img.Resize(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 32; ++x) img.PixelSet(x, y, TBpp8(255));
  CCircleInfo<TBpp8> c = Hard(TBpp8(0), 255);
  c.subsample = 8;
  ASSERT_TRUE(FillCircleStamp(&img, nullptr, 0, 0, 5.0, 5.0, 1.0, &c, 16, 0));
  // Radius 1 centred on a pixel corner: each of the four pixels around it is partly
  // covered.
  for (int y = 4; y <= 5; ++y) {
    for (int x = 4; x <= 5; ++x) {
      EXPECT_GT(img.PixelGet(x, y).v, 100) << x << "," << y;
      EXPECT_LT(img.PixelGet(x, y).v, 255) << x << "," << y;
    }
  }
}

TEST(FillCircleFinger, SmudgesFromThePreviousPosition) {
  CImageTile8 img, snap;
  img.Resize(64, 32);
  snap.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 10; ++x) snap.PixelSet(x, y, TBpp8(255));
  CCircleInfo<TBpp8> c = Hard(TBpp8(0), 200);
  ASSERT_TRUE(FillCircleFinger8(&img, nullptr, &snap, 5, 16, 0, 0, 30.0, 16.0, 4.0, &c));
  EXPECT_EQ(img.PixelGet(30, 16).v, 200);  // (0 x 55 + 200 x 255) / 255
  // With max mode, pixels at 255 are left alone.
  img.PixelSet(31, 16, TBpp8(255));
  snap.Clear();
  c.maxMode = true;
  ASSERT_TRUE(FillCircleFinger8(&img, nullptr, &snap, 5, 16, 0, 0, 30.0, 16.0, 4.0, &c));
  EXPECT_EQ(img.PixelGet(31, 16).v, 255);
  EXPECT_EQ(img.PixelGet(30, 16).v, Div255(200 * 55));
}

TEST(FillCircleFinger, APreviousPositionOutsideReadsTheBorder) {
  CImageTile32 img, snap;
  img.Resize(64, 32);
  snap.Resize(64, 32);
  for (int y = 0; y < 32; ++y) snap.PixelSet(0, y, TBpp32(0, 0, 255, 255));
  CCircleInfo<TBpp32> c = Hard(TBpp32(), 255);
  // Last position 50 pixels left of the layer: every source clamps to column 0.
  ASSERT_TRUE(FillCircleFinger32(&img, nullptr, &snap, -40, 16, 0, 0, 10.0, 16.0, 3.5, &c, false));
  EXPECT_EQ(img.PixelGet(10, 16), TBpp32(0, 0, 255, 255));
  EXPECT_EQ(img.PixelGet(8, 16), TBpp32(0, 0, 255, 255));
  EXPECT_FALSE(FillCircleFinger32(&img, nullptr, nullptr, 0, 0, 0, 0, 10.0, 16.0, 3.5, &c, false));
  EXPECT_FALSE(FillCircleFinger32(&img, nullptr, &snap, 0, 0, 0, 0, 10.0, 16.0, 0.0, &c, false));
  // Without destination alpha the 32-bit finger writes nothing.
  CImageTile32 blank;
  blank.Resize(64, 32);
  c.destinationAlpha = false;
  EXPECT_TRUE(FillCircleFinger32(&blank, nullptr, &snap, -40, 16, 0, 0, 10.0, 16.0, 3.5, &c, false));
  EXPECT_EQ(CountTiles(blank), 0);
}

TEST(FillCircleFinger, TransparencyMovesAlphaLinearly) {
  // Smudging transparent pixels into opaque paint makes it transparent; the colour
  // of the paint stays.
  TBpp32 d(10, 20, 200, 255);
  FingerMix32(&d, TBpp32(), 128, false);
  EXPECT_EQ(d, TBpp32(10, 20, 200, Div255(255 * 127)));
  // Paint over transparency takes the paint's colour.
  TBpp32 e;
  FingerMix32(&e, TBpp32(0, 0, 255, 255), 100, false);
  EXPECT_EQ(e, TBpp32(0, 0, 255, 100));
  // Colours mix like an over-composite.
  TBpp32 f(0, 0, 0, 255);
  FingerMix32(&f, TBpp32(255, 255, 255, 255), 255, false);
  EXPECT_EQ(f, TBpp32(255, 255, 255, 255));
  // Protected alpha keeps the layer's alpha.
  TBpp32 g(0, 0, 0, 100);
  FingerMix32(&g, TBpp32(255, 255, 255, 255), 255, true);
  EXPECT_EQ(g.a, 100);
  EXPECT_EQ(g.r, 255);
}

}  // namespace
}  // namespace sarn
