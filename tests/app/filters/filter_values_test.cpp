// What the blur, mosaic and effect-line dialogs compute from their controls.

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <numbers>

#include "app/filters/filter_blur_values.h"
#include "app/filters/filter_line_values.h"
#include "app/filters/filter_pixel_values.h"
#include "engine/filters/filter_line.h"
#include "engine/filters/filter_ryusen.h"
#include "engine/filters/filter_uni.h"

namespace sarn {
namespace {

// The four cases fit sigma = 0.2 + 0.2 × position (40 gives 0.2 + 8.0 = 8.2), and the text always
// shows two decimals.
TEST(GaussValuesTest, SliderPositionsGiveSigmaAndItsText) {
  struct TCase {
    int position;
    double sigma;
    const char* text;
  };
  for (const TCase& c : {TCase{0, 0.2, "0.20"}, TCase{2, 0.6, "0.60"}, TCase{40, 8.2, "8.20"},
                         TCase{100, 20.2, "20.20"}}) {
    EXPECT_DOUBLE_EQ(GaussSigma(c.position), c.sigma) << c.position;
    EXPECT_EQ(GaussSigmaText(c.position), c.text) << c.position;
  }
}

TEST(MotionValuesTest, PressesInTheDirectionBoxGiveTheAngleFromItsCentre) {
  // The 64 x 64 box's centre is (32, 32).
  EXPECT_DOUBLE_EQ(MotionAngle(42, 32, 64, 64), 0.0);
  EXPECT_DOUBLE_EQ(MotionAngle(32, 42, 64, 64), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(MotionAngle(22, 32, 64, 64), std::numbers::pi);
  EXPECT_DOUBLE_EQ(MotionAngle(32, 32, 64, 64), 0.0);
  // The axis line runs through the centre both ways, 0.8 of the half width long.
  const TLinePoints flat = MotionDirectionLine(0.0, 64, 64);
  EXPECT_EQ(flat.x1, 58);
  EXPECT_EQ(flat.x2, 6);
  EXPECT_EQ(flat.y1, 32);
  EXPECT_EQ(flat.y2, 32);
  // At π/2 the line is vertical, and the end for the angle's own direction is the lower one, at y
  // 58.
  const TLinePoints down = MotionDirectionLine(std::numbers::pi / 2, 64, 64);
  EXPECT_EQ(down.x1, down.x2);
  EXPECT_EQ(down.y1, 58);
  EXPECT_EQ(down.y2, 6);
}

TEST(MotionValuesTest, PreviewPointIsTheFirstAllocatedTileRowByRow) {
  int x = -1;
  int y = -1;
  FirstTileCentre(4, 3, [](int, int) { return false; }, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Tiles are searched row by row, so (3, 1) is found before (0, 2); its centre is 64 + 3 × 128 =
  // 448 and 64 + 1 × 128 = 192.
  FirstTileCentre(4, 3, [](int tx, int ty) { return (tx == 3 && ty == 1) || (tx == 0 && ty == 2); }, &x, &y);
  EXPECT_EQ(x, 64 + 3 * 128);
  EXPECT_EQ(y, 64 + 128);
}

TEST(ThumbValuesTest, WideLayersFillTheWidthAndSitCentredVertically) {
  // 400 × 200 into 150 × 150 gives a scale of 0.375, so 150 × 75; (150 − 75) / 2 = 37.5 puts y at
  // 38.
  const TThumbPlace wide = ThumbPlace(400, 200, 150, 150);
  EXPECT_EQ(wide.width, 150);
  EXPECT_EQ(wide.height, 75);
  EXPECT_EQ(wide.x, 0);
  EXPECT_EQ(wide.y, 75 - 37);
  EXPECT_DOUBLE_EQ(wide.scale, 150.0 / 400);
  // 100 × 300 scales by 0.5 to 50 × 150, and (150 − 50) / 2 = 50 centres it horizontally.
  const TThumbPlace tall = ThumbPlace(100, 300, 150, 150);
  EXPECT_EQ(tall.height, 150);
  EXPECT_EQ(tall.width, 50);
  EXPECT_EQ(tall.x, 50);
  EXPECT_EQ(tall.y, 0);
  // A press on the thumbnail's top-left pixel is the layer's origin; beside the
  // thumbnail the centre lies outside the layer.
  int cx = -1;
  int cy = -1;
  RadialCentreAt(wide, wide.x, wide.y, &cx, &cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  // x maps as 75 / 0.375 = 200; y maps as (10 − 38) / 0.375 ≈ −74.7, which lies above the layer.
  RadialCentreAt(wide, 75, 10, &cx, &cy);
  EXPECT_EQ(cx, 200);
  EXPECT_LT(cy, 0);
}

TEST(MosaicValuesTest, TypedSizesAreHeldToTheRangeAndScaledForPreviews) {
  // Spaces around the number are ignored; 300 is held to 255, 1 and −5 are raised to 2, and text
  // that is no number, or empty, gives back the second argument.
  EXPECT_EQ(MosaicSizeOf(QStringLiteral("16"), 2), 16);
  EXPECT_EQ(MosaicSizeOf(QStringLiteral(" 8 "), 2), 8);
  EXPECT_EQ(MosaicSizeOf(QStringLiteral("300"), 9), 255);
  EXPECT_EQ(MosaicSizeOf(QStringLiteral("1"), 9), 2);
  EXPECT_EQ(MosaicSizeOf(QStringLiteral("-5"), 9), 2);
  EXPECT_EQ(MosaicSizeOf(QStringLiteral("abc"), 9), 9);
  EXPECT_EQ(MosaicSizeOf(QString(), 9), 9);
  EXPECT_EQ(NumberHeldToRange(QStringLiteral("5000"), 3, 0, 1024), 1024);
  EXPECT_EQ(NumberHeldToRange(QStringLiteral("x"), 3, 0, 1024), 3);
  // The cell is size × level cut down but never below 1: 2 × 0.25 = 0.5 gives 1, 16 × 0.25 gives
  // 4, and 255 / 64 ≈ 3.98 gives 3.
  EXPECT_EQ(MosaicCellAtLevel(2, 0.25), 1);
  EXPECT_EQ(MosaicCellAtLevel(2, 1.0), 2);
  EXPECT_EQ(MosaicCellAtLevel(16, 0.25), 4);
  EXPECT_EQ(MosaicCellAtLevel(255, 1.0 / 64), 3);
}

TEST(LineValuesTest, ControlsMapOntoTheGenerators) {
  TLineControls c;
  c.len = 40;
  c.width = 12;
  c.density = 30;
  c.lenRandom = 10;
  c.widthRandom = 5;
  c.densityRandom = 15;
  c.waveNum = 6;
  c.wavePower = 20;
  c.wavePhase = 50;
  c.antialias = false;
  CFilterLine line;
  // Percent controls become fractions (40 gives 0.4, 20 gives 0.2); width 12 becomes 3.0,
  // densityRandom feeds spacingRandom, and the −40 argument becomes the aspect −0.4.
  GetLineInfo(c, -40, &line);
  EXPECT_DOUBLE_EQ(line.length, 0.4);
  EXPECT_DOUBLE_EQ(line.width, 3.0);
  EXPECT_DOUBLE_EQ(line.density, 0.3);
  EXPECT_DOUBLE_EQ(line.lengthRandom, 0.1);
  EXPECT_DOUBLE_EQ(line.widthRandom, 0.05);
  EXPECT_DOUBLE_EQ(line.spacingRandom, 0.15);
  EXPECT_EQ(line.waveCount, 6);
  EXPECT_DOUBLE_EQ(line.wavePower, 0.2);
  EXPECT_DOUBLE_EQ(line.wavePhase, 0.5);
  EXPECT_DOUBLE_EQ(line.aspect, -0.4);
  EXPECT_FALSE(line.antialias);

  CFilterUni uni;
  // The four fields give offsetRandom 0.3, the outer and inner tapers, and taperCentre 0.7; the
  // shared controls still apply, so the length stays 0.4.
  GetLineInfo(c, TUniControls{30, true, false, 70}, &uni);
  EXPECT_DOUBLE_EQ(uni.offsetRandom, 0.3);
  EXPECT_TRUE(uni.taperOuter);
  EXPECT_FALSE(uni.taperInner);
  EXPECT_DOUBLE_EQ(uni.taperCentre, 0.7);
  EXPECT_DOUBLE_EQ(uni.length, 0.4);

  CFilterRyusen ryusen;
  // The angle text is in degrees, so "90" is π/2; waveCount comes out 0 although the controls ask
  // for 6.
  GetLineInfo(c, u"90", false, &ryusen);
  EXPECT_DOUBLE_EQ(ryusen.angle, std::numbers::pi / 2);
  EXPECT_FALSE(ryusen.taper);
  EXPECT_EQ(ryusen.waveCount, 0);  // speed lines have no waves
}

TEST(LineValuesTest, AngleTextThatIsNoWholeNumberRunsLeftToRight) {
  EXPECT_DOUBLE_EQ(RyusenAngle(u"-45"), -std::numbers::pi / 4);
  // Only whole numbers are read: a decimal point, a degree sign or an exponent all give the
  // left-to-right angle 0, as empty text does.
  for (const char16_t* text : {u"", u"abc", u"4.5", u"90°", u"1e3"}) {
    EXPECT_DOUBLE_EQ(RyusenAngle(text), 0.0);
  }
  // Dragged on the 200 x 293 arrow box, seen from its centre (100, 146).
  EXPECT_EQ(RyusenAngleDegrees(150, 146, 200, 293), 0);
  EXPECT_EQ(RyusenAngleDegrees(100, 196, 200, 293), 90);
  EXPECT_EQ(RyusenAngleDegrees(50, 146, 200, 293), 180);
  EXPECT_EQ(RyusenAngleDegrees(100, 146, 200, 293), 0);
}

TEST(LineValuesTest, WidthLabelShowsTheFullWidthInPixelsAndMillimetres) {
  // 33 gives 33 / 2 = 16.50 px, and 16.5 / 600 × 25.4 ≈ 0.6985 mm shows as 0.70; 4 at 300 gives 2
  // / 300 × 25.4 ≈ 0.169 mm, shown as 0.17.
  EXPECT_EQ(LineWidthText(33, 600), u"16.50 px / 0.70 mm");
  EXPECT_EQ(LineWidthText(4, 300), u"2.00 px / 0.17 mm");
}

TEST(LineValuesTest, SpeedLinePresets) {
  // Preset 0 is the default one, and preset 1 the even one with no length randomness, angle 0 and
  // no taper.
  const TRyusenPreset& def = RyusenPreset(0);
  EXPECT_EQ(def.len, 75);
  EXPECT_EQ(std::u16string(def.angle), u"90");
  EXPECT_TRUE(def.taper);
  const TRyusenPreset& even = RyusenPreset(1);
  EXPECT_EQ(even.len, 100);
  EXPECT_EQ(even.width, 25);
  EXPECT_EQ(even.lenRandom, 0);
  EXPECT_EQ(std::u16string(even.angle), u"0");
  EXPECT_FALSE(even.taper);
}

}  // namespace
}  // namespace sarn
