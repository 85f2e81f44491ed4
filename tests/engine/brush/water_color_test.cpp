/*
 * Checks CWaterColor's paint model. Initialize32 and Initialize8 set the starting paint from a
 * canvas sample, the brush colour and an amount; Mix32 and Mix8 pick paint up from four samples
 * and refill it toward refillColor; Color32 and Color8 turn the double channels into bytes. TBpp32
 * takes blue, green, red, alpha, so red is the third argument.
 */
#include "engine/brush/water_color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sarn {
namespace {

const TBpp32 kClear(0, 0, 0, 0);

TEST(WaterColorTest, StartsAtTheBrushColourOverTransparentCanvas) {
  const TBpp32 brush(30, 60, 200, 255);
  for (double amount : {1.0, 0.7, 0.0}) {
    CWaterColor wc;
    wc.Initialize32(TBpp32(255, 255, 255, 0), brush, amount);
    EXPECT_EQ(wc.red, 200.0);
    EXPECT_EQ(wc.green, 60.0);
    EXPECT_EQ(wc.blue, 30.0);
    EXPECT_EQ(wc.refillColor, brush);
    EXPECT_EQ(wc.Color32(), TBpp32(30, 60, 200, 255));
  }
}

TEST(WaterColorTest, StartMixesWithOpaqueCanvasByAmount) {
  CWaterColor wc;
  wc.Initialize32(TBpp32(100, 0, 255, 255), TBpp32(0, 100, 55, 255), 0.5);
  // The canvas weighs amount times its alpha: 55 + 0.5 × (255 - 55) = 155.
  EXPECT_DOUBLE_EQ(wc.red, 155.0);
  EXPECT_DOUBLE_EQ(wc.green, 50.0);
  EXPECT_DOUBLE_EQ(wc.blue, 50.0);
  // Half-transparent canvas counts half.
  wc.Initialize32(TBpp32(0, 0, 255, 51), TBpp32(0, 0, 0, 255), 1.0);
  EXPECT_DOUBLE_EQ(wc.red, 51.0);
}

TEST(WaterColorTest, TransparentSamplesWithoutRefillChangeNothing) {
  CWaterColor wc;
  wc.Initialize32(kClear, TBpp32(10, 20, 30, 255), 1.0);
  wc.red = 120.5;
  wc.Mix32(kClear, kClear, kClear, kClear, 1.0, 0.0);
  EXPECT_EQ(wc.red, 120.5);
  EXPECT_EQ(wc.green, 20.0);
  EXPECT_EQ(wc.blue, 10.0);
}

TEST(WaterColorTest, FullMixOverOneOpaqueColourTakesIt) {
  CWaterColor wc;
  wc.Initialize32(kClear, TBpp32(0, 0, 0, 255), 1.0);
  const TBpp32 s(40, 80, 160, 255);
  wc.Mix32(s, s, s, s, 1.0, 0.0);
  EXPECT_DOUBLE_EQ(wc.red, 160.0);
  EXPECT_DOUBLE_EQ(wc.green, 80.0);
  EXPECT_DOUBLE_EQ(wc.blue, 40.0);
}

TEST(WaterColorTest, PickUpIsAlphaWeightedAndScaledByMeanAlpha) {
  CWaterColor wc;
  wc.Initialize32(kClear, TBpp32(0, 0, 0, 255), 1.0);
  // Opaque red and a third-opaque blue: mean red 191.25, mean blue 63.75, mean alpha 1/3.
  wc.Mix32(TBpp32(0, 0, 255, 255), TBpp32(255, 0, 0, 85), kClear, kClear, 1.0, 0.0);
  // The pick-up weighs mean alpha times mix, so 191.25 × 1/3 = 63.75 and 63.75 × 1/3 = 21.25;
  // Color32 then truncates.
  EXPECT_DOUBLE_EQ(wc.red, 63.75);
  EXPECT_DOUBLE_EQ(wc.blue, 21.25);
  EXPECT_EQ(wc.green, 0.0);
  EXPECT_EQ(wc.Color32(), TBpp32(21, 0, 63, 255));
}

TEST(WaterColorTest, RefillMovesBackTowardTheBrush) {
  CWaterColor wc;
  wc.Initialize32(TBpp32(0, 0, 0, 255), TBpp32(200, 200, 200, 255), 1.0);
  EXPECT_EQ(wc.red, 0.0);
  wc.Mix32(kClear, kClear, kClear, kClear, 0.0, 0.25);
  // Refill moves a fraction of the way to the brush: 0 + 0.25 × 200 = 50.
  EXPECT_DOUBLE_EQ(wc.red, 50.0);
  wc.Mix32(kClear, kClear, kClear, kClear, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(wc.red, 200.0);
}

TEST(WaterColorTest, EightBitPaintIsInkDensity) {
  CWaterColor wc;
  // Black brush: refill density 255; the canvas density 100 arrives in red.
  wc.Initialize8(TBpp32(0, 0, 100, 0), TBpp32(0, 0, 0, 255), 0.5);
  EXPECT_EQ(wc.refillColor.r, 255);
  // 255 + 0.5 × (100 - 255) = 177.5; Color8 truncates to 177.
  EXPECT_DOUBLE_EQ(wc.red, 177.5);
  EXPECT_EQ(wc.Color8(), 177);
  // Every sample counts fully, alpha or not.
  const TBpp32 s(0, 0, 0, 0);
  wc.Mix8(s, s, s, s, 0.5, 0.0);
  EXPECT_DOUBLE_EQ(wc.red, 88.75);
  wc.Mix8(s, s, s, s, 0.0, 0.5);
  // 88.75 + 0.5 × (255 - 88.75) = 171.875.
  EXPECT_DOUBLE_EQ(wc.red, 171.875);
  // White brush: no ink to refill with.
  wc.Initialize8(TBpp32(0, 0, 0, 0), TBpp32(255, 255, 255, 255), 1.0);
  EXPECT_EQ(wc.refillColor.r, 0);
  EXPECT_EQ(wc.Color8(), 0);
}

TEST(WaterColorTest, ColoursStayBytesWhateverThePaint) {
  CWaterColor wc;
  wc.red = 300.0;
  wc.green = -5.0;
  wc.blue = std::nan("");
  // Out-of-range channels are clamped and NaN becomes 0; Color8 reads red.
  EXPECT_EQ(wc.Color32(), TBpp32(0, 0, 255, 255));
  EXPECT_EQ(wc.Color8(), 255);
  wc.red = 254.99;
  EXPECT_EQ(wc.Color8(), 254);
}

}  // namespace
}  // namespace sarn
