/*
 * Tests CStrokeMaterial and CStrokeMaterialMulti. A CStrokeMaterial is a brush tip: a 32-bit image
 * with an 8-bit density copy in grey and mip chains (mip32, mip8) over both. Set copies the
 * source, recomputes hasAlpha, the density and the mip levels, and a null image resets the tip to
 * one transparent pixel. CStrokeMaterialMulti keeps tips in slots and hands them out by index, in
 * turn (OrderSM) or at random (RandomSM). Each hand-out also gives a size factor z.
 */
#include "engine/brush/stroke_material.h"

#include <gtest/gtest.h>

#include "engine/brush/stroke_material_multi.h"
#include "platform/random.h"

namespace sarn {
namespace {

// An image of w × h filled with one colour.
CImage32 Solid(int w, int h, TBpp32 c) {
  CImage32 img(w, h);
  img.Fill(c);
  return img;
}

// The mip chains are built on the tip and its grey image from the start, so level 7 exists even at
// 1 × 1.
TEST(StrokeMaterialTest, NewTipIsOneTransparentPixel) {
  CStrokeMaterial tip;
  EXPECT_EQ(tip.width, 1);
  EXPECT_EQ(tip.height, 1);
  EXPECT_EQ(tip.PixelGet(0, 0), TBpp32());
  EXPECT_EQ(tip.grey.PixelGet(0, 0).v, 0);
  EXPECT_EQ(tip.mip32.Base(), &tip);
  EXPECT_EQ(tip.mip8.Base(), &tip.grey);
  ASSERT_NE(tip.mip32.Level(7), nullptr);
  ASSERT_NE(tip.mip8.Level(7), nullptr);
}

// One pixel at alpha 254 is enough to set hasAlpha.
TEST(StrokeMaterialTest, HasAlphaOnlyWhenSomePixelIsNotOpaque) {
  CStrokeMaterial tip;
  CImage32 img = Solid(6, 5, TBpp32(10, 20, 30, 255));
  ASSERT_TRUE(tip.Set(&img));
  EXPECT_FALSE(tip.hasAlpha);

  img.PixelSet(5, 4, TBpp32(10, 20, 30, 254));
  ASSERT_TRUE(tip.Set(&img));
  EXPECT_TRUE(tip.hasAlpha);
  // The tip is a copy: later changes to the source do not reach it.
  img.Fill(TBpp32(0, 0, 0, 255));
  EXPECT_EQ(tip.PixelGet(0, 0), TBpp32(10, 20, 30, 255));
}

// Density is 255 minus the luma of the pixel laid over white. Half-transparent black (a 128)
// leaves white 127, so density 128. Grey 100 gives 155; red gives 255 − 76 = 179.
TEST(StrokeMaterialTest, DensityIsInkOverWhite) {
  struct Case {
    TBpp32 pixel;
    int density;
  };
  const Case cases[] = {
      {TBpp32(0, 0, 0, 0), 0},            // transparent
      {TBpp32(255, 255, 255, 0), 0},      // transparent, whatever its colour
      {TBpp32(0, 0, 0, 255), 255},        // opaque black
      {TBpp32(255, 255, 255, 255), 0},    // opaque white
      {TBpp32(0, 0, 0, 128), 128},        // half-transparent black: white 127 underneath
      {TBpp32(100, 100, 100, 255), 155},  // grey
      {TBpp32(0, 0, 255, 255), 179},      // red: luma 76
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel.Word());
    CStrokeMaterial tip;
    CImage32 img = Solid(3, 3, c.pixel);
    ASSERT_TRUE(tip.Set(&img));
    EXPECT_EQ(tip.grey.width, 3);
    EXPECT_EQ(tip.grey.height, 3);
    EXPECT_EQ(tip.grey.PixelGet(2, 2).v, c.density);
  }
}

// A fully transparent tip has zero density everywhere but still counts as having alpha.
TEST(StrokeMaterialTest, FullyTransparentTipHasNoInk) {
  CStrokeMaterial tip;
  CImage32 img = Solid(9, 7, TBpp32(40, 50, 60, 0));
  ASSERT_TRUE(tip.Set(&img));
  EXPECT_TRUE(tip.grey.IsFlat(TBpp8(0)));
  EXPECT_TRUE(tip.hasAlpha);
}

// Level 1 halves each side, so 16 × 8 becomes 8 × 4. The black left half stays at 255 and the
// transparent right half at 0.
TEST(StrokeMaterialTest, MipLevelsFollowTheTip) {
  CStrokeMaterial tip;
  // Left half black, right half transparent.
  CImage32 img = Solid(16, 8, TBpp32(0, 0, 0, 0));
  img.Fill(0, 0, 8, 8, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(tip.Set(&img));
  const CImage8* g1 = tip.mip8.Level(1);
  const CImage32* c1 = tip.mip32.Level(1);
  ASSERT_NE(g1, nullptr);
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(g1->width, 8);
  EXPECT_EQ(g1->height, 4);
  EXPECT_EQ(g1->PixelGet(0, 0).v, 255);
  EXPECT_EQ(g1->PixelGet(7, 0).v, 0);
  EXPECT_EQ(c1->PixelGet(1, 1).a, 255);
  EXPECT_EQ(c1->PixelGet(6, 1).a, 0);
  // Rebuilt on every Set: a smaller tip gives smaller levels.
  CImage32 small = Solid(4, 4, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(tip.Set(&small));
  EXPECT_EQ(tip.mip8.Level(1)->width, 2);
  EXPECT_EQ(tip.mip8.Level(1)->PixelGet(1, 1).v, 255);
}

// Set(nullptr) returns false and resets both the tip and its grey copy to one empty pixel.
TEST(StrokeMaterialTest, NullImageGivesAnEmptyTip) {
  CStrokeMaterial tip;
  CImage32 img = Solid(5, 5, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(tip.Set(&img));
  EXPECT_FALSE(tip.Set(nullptr));
  EXPECT_EQ(tip.width, 1);
  EXPECT_EQ(tip.height, 1);
  EXPECT_EQ(tip.grey.width, 1);
  EXPECT_EQ(tip.grey.PixelGet(0, 0).v, 0);
}

// With one slot, OrderSM keeps returning it with z 1.0. order still counts up by one per call.
TEST(StrokeMaterialMultiTest, NewSetHasOneEmptyTipHandedOutInTurn) {
  CStrokeMaterialMulti multi;
  EXPECT_EQ(multi.Num(), 1);
  ASSERT_NE(multi.SM(), nullptr);
  EXPECT_EQ(multi.SM()->width, 1);
  EXPECT_EQ(multi.order, 0);
  for (int i = 0; i < 3; ++i) {
    double z = 0.0;
    EXPECT_EQ(multi.OrderSM(&z), multi.SM());
    EXPECT_EQ(z, 1.0);
  }
  EXPECT_EQ(multi.order, 3);
}

TEST(StrokeMaterialMultiTest, IndicesOutsideTheSlotsAreIgnored) {
  CStrokeMaterialMulti multi;
  CImage32 img = Solid(4, 4, TBpp32(0, 0, 0, 255));
  EXPECT_FALSE(multi.Set(&img, 32));
  EXPECT_FALSE(multi.Set(&img, -1));
  EXPECT_EQ(multi.Num(), 1);
  EXPECT_EQ(multi.SM()->width, 1);
  double z = 0.0;
  EXPECT_EQ(multi.SafeSM(40, &z), multi.SM());
  EXPECT_EQ(multi.SafeSM(-3, &z), multi.SM());
  EXPECT_EQ(multi.GetZ(32), 1.0);
  EXPECT_EQ(multi.GetZ(5), 1.0);  // empty slot
}

// z is each tip's size relative to the other: 10 against 40 gives 0.25. OrderSM cycles through the
// filled slots 0, 1, 0.
TEST(StrokeMaterialMultiTest, RelativeSizesAndTurns) {
  CStrokeMaterialMulti multi;
  CImage32 a = Solid(10, 10, TBpp32(0, 0, 0, 255));
  CImage32 b = Solid(40, 40, TBpp32(0, 0, 0, 255));
  ASSERT_TRUE(multi.Set(&a, 0));
  ASSERT_TRUE(multi.Set(&b, 1));
  EXPECT_EQ(multi.Num(), 2);
  EXPECT_DOUBLE_EQ(multi.GetZ(0), 0.25);
  EXPECT_DOUBLE_EQ(multi.GetZ(1), 1.0);

  CStrokeMaterial* t0 = multi.Slot(0);
  CStrokeMaterial* t1 = multi.Slot(1);
  double z = 0.0;
  EXPECT_EQ(multi.OrderSM(&z), t0);
  EXPECT_DOUBLE_EQ(z, 0.25);
  EXPECT_EQ(multi.OrderSM(&z), t1);
  EXPECT_DOUBLE_EQ(z, 1.0);
  EXPECT_EQ(multi.OrderSM(&z), t0);

  // An empty slot hands out slot 0 with slot 0's size.
  EXPECT_EQ(multi.SafeSM(7, &z), t0);
  EXPECT_DOUBLE_EQ(z, 0.25);

  // Clear keeps slot 0 and its image.
  multi.Clear();
  EXPECT_EQ(multi.Num(), 1);
  EXPECT_EQ(multi.SM(), t0);
  EXPECT_EQ(multi.SM()->width, 10);
  EXPECT_DOUBLE_EQ(multi.GetZ(0), 1.0);
}

TEST(StrokeMaterialMultiTest, RandomTipsReplayFromTheEngineGenerator) {
  CStrokeMaterialMulti multi;
  for (int i = 0; i < 3; ++i) {
    CImage32 img = Solid(10 * (i + 1), 10, TBpp32(0, 0, 0, 255));
    ASSERT_TRUE(multi.Set(&img, i));
  }
  // RandomSM picks Rand() % 3 from the shared generator, so reseeding with the same value replays
  // the same slots and sizes.
  SRand(1234);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(Rand() % 3);
  SRand(1234);
  for (int i = 0; i < 20; ++i) {
    double z = 0.0;
    EXPECT_EQ(multi.RandomSM(&z), multi.Slot(expected[i]));
    EXPECT_DOUBLE_EQ(z, multi.GetZ(expected[i]));
  }
}

}  // namespace
}  // namespace sarn
