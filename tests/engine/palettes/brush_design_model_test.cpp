/*
 * Checks the stateless helpers behind the brush design and brush control panels: how the size
 * arrows step a value, how a curve slider position maps to a gamma, how widths are shown and typed
 * sizes parsed, how brush types sort into style groups with their defaults, how the size slider
 * maps fractions to pixels, and how the status strings are built. Each test calls the helpers
 * directly with fixed numbers, so every expectation reads as a worked example.
 */
#include "engine/palettes/brush_design_model.h"

#include <gtest/gtest.h>

#include "engine/palettes/brush_control_model.h"

namespace sarn {
namespace {

// The step size depends on where the value sits: 9.5 up snaps to 10, 100 up jumps to 105, 31 down
// lands on 28 and 205 down on 190. 2000 up and 1 down both stay put, so the arrows clamp at both
// ends, and 1.5 down stops at 1 rather than going below.
TEST(BrushDesignModel, SizeArrows) {
  struct TCase {
    double from;
    bool up;
    double to;
  } cases[] = {{9.5, true, 10}, {10, true, 11},   {29, true, 30},   {31, true, 32},
               {99, true, 100}, {100, true, 105}, {195, true, 200}, {2000, true, 2000},
               {1, false, 1},   {1.5, false, 1},  {31, false, 28},  {205, false, 190}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_DOUBLE_EQ(StepDesignSize(c.from, c.up), c.to);
  }
}

// The mapping is not linear: 0 gives 0.01, 20 gives 0.5 and 40 gives exactly 1.0, but 79 already
// gives 3.925.
TEST(BrushDesignModel, CurveGamma) {
  EXPECT_DOUBLE_EQ(CurveGammaAt(0), 0.01);
  EXPECT_DOUBLE_EQ(CurveGammaAt(20), 0.5);
  EXPECT_DOUBLE_EQ(CurveGammaAt(40), 1.0);
  EXPECT_DOUBLE_EQ(CurveGammaAt(79), 3.925);
}

// Whole widths print without a decimal point. A typed 5000 is accepted even though the arrows stop
// at 2000, while letters, an empty string and "nan" are all rejected.
TEST(BrushDesignModel, WidthTextAndTypedSizes) {
  EXPECT_EQ(DesignWidthText(12.5), u"12.5");
  EXPECT_EQ(DesignWidthText(15), u"15");
  double v = 0;
  EXPECT_TRUE(ParseDesignSize(u"5000", &v));
  EXPECT_EQ(v, 5000);
  EXPECT_FALSE(ParseDesignSize(u"abc", &v));
  EXPECT_FALSE(ParseDesignSize(u"", &v));
  EXPECT_FALSE(ParseDesignSize(u"nan", &v));
}

TEST(BrushDesignModel, StyleGroups) {
  EXPECT_EQ(GetBrushGroup(kBrushPen), 0);
  EXPECT_EQ(GetBrushGroup(kBrushFinger), 0);
  EXPECT_EQ(GetBrushGroup(kBrushProgram), 1);
  EXPECT_EQ(GetBrushGroup(kBrushPattern), 2);
  // Group 0 holds seven types, and a type's index counts from the start of its own group, so
  // kBrushFinger is sixth in group 0.
  EXPECT_EQ(BrushGroupTypeCount(0), 7);
  EXPECT_EQ(BrushGroupType(2, 2), kBrushScatter);
  EXPECT_EQ(BrushGroupIndex(kBrushFinger), 6);
  EXPECT_EQ(BrushGroupIndex(kBrushBitmapWC), 1);
  EXPECT_EQ(BrushGroupIndex(kBrushStamp), 0);
  EXPECT_EQ(BrushGroupTextId(2, 1), 12);
  const TBrushDefaults air = BrushTypeDefaults(kBrushAir);
  EXPECT_TRUE(air.pressTrans);
  EXPECT_EQ(air.size, 50);
  EXPECT_EQ(air.minPercent, 70);
  EXPECT_FALSE(BrushTypeDefaults(kBrushProgram).setSize);
}

// Fraction 1.0 maps to 100 px and 2.0 to 2000 px, and anything past 2.0 stays at 2000. The inverse
// saturates the same way, so 5000 px gives a fraction of 2.
TEST(BrushControlModel, SizeSliderScale) {
  EXPECT_DOUBLE_EQ(SizeSliderValue(0.5), 25);
  EXPECT_DOUBLE_EQ(SizeSliderValue(1.0), 100);
  EXPECT_DOUBLE_EQ(SizeSliderValue(1.5), 500);  // 60 px past a 120 px bar
  EXPECT_DOUBLE_EQ(SizeSliderValue(2.0), 2000);
  EXPECT_DOUBLE_EQ(SizeSliderValue(2.6), 2000);
  EXPECT_DOUBLE_EQ(SizeSliderFraction(25), 0.5);
  EXPECT_DOUBLE_EQ(SizeSliderFraction(50), 0.75);
  EXPECT_DOUBLE_EQ(SizeSliderFraction(5000), 2);
}

// With 600 dpi the millimetre part is 12.34 / 600 * 25.4 ≈ 0.522, shown as "0.52". With 0 dpi the
// millimetre part is left out. 150 prints with no decimal while 10 prints as "10.0", so the number
// of decimals depends on the size. A percent is the fraction times 100, rounded: 0.555 gives 56.
TEST(BrushControlModel, StatusTexts) {
  EXPECT_EQ(SizeStatusText(u"Diameter", 12.34, 600), u"Diameter: 12.3 [px]  0.52 [mm]");
  EXPECT_EQ(SizeStatusText(u"Diameter", 150, 0), u"Diameter: 150 [px]");
  EXPECT_EQ(SizeStatusText(u"Diameter", 10, 0), u"Diameter: 10.0 [px]");
  EXPECT_EQ(PercentStatusText(u"Opacity", 0.555), u"Opacity: 56 [%]");
}

}  // namespace
}  // namespace sarn
