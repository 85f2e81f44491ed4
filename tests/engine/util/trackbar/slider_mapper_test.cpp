/*
 * Tests CSliderMapper, which converts between a pixel position on a slider of a given width and a
 * value. It interpolates linearly between position-value pairs whose positions are fractions of
 * the width. Both directions clamp at the first and last pair, and with no pairs position and
 * value are the same. With pairs out of order, the mapper uses the last segment that starts below
 * the input.
 */
#include "engine/util/trackbar/slider_mapper.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

// The brush size slider: 0, 0.5, 0.75, 1, 1.5, 2 of the width -> 0, 25, 50, 100, 500, 2000.
CSliderMapper BrushSizeMapper() {
  CSliderMapper m;
  const double pos[] = {0, 0.5, 0.75, 1, 1.5, 2};
  const double val[] = {0, 25, 50, 100, 500, 2000};
  for (int i = 0; i < 6; ++i) m.AddPosValue(pos[i], val[i]);
  return m;
}

TEST(SliderMapper, BrushSizeMappingBothWays) {
  const CSliderMapper m = BrushSizeMapper();
  struct Case {
    double px;
    double value;
  };
  // 30 of 120 is 0.25, halfway from 0 to 0.5, giving 12.5, and 150 is 1.25, halfway from 100 to
  // 500, giving 300. Negative positions clamp to 0 and those past twice the width to 2000.
  const Case toValue[] = {{0, 0},     {-5, 0},  {30, 12.5}, {60, 25},     {90, 50},
                          {120, 100}, {150, 300}, {180, 500}, {240, 2000}, {300, 2000}};
  for (const Case& c : toValue) EXPECT_DOUBLE_EQ(m.GetPosValue(c.px, 120), c.value) << c.px;
  // The reverse mapping clamps the same way: -1 gives 0 and 5000 gives 240, twice the width.
  const Case toPos[] = {{0, 0},     {0, -1},    {30, 12.5},  {60, 25},   {90, 50},
                        {150, 300}, {180, 500}, {240, 2000}, {240, 5000}};
  for (const Case& c : toPos) EXPECT_DOUBLE_EQ(m.GetValuePos(c.value, 120), c.px) << c.value;
}

TEST(SliderMapper, WithoutPairsPositionAndValueAreTheSame) {
  CSliderMapper m;
  EXPECT_DOUBLE_EQ(m.GetPosValue(37.5, 120), 37.5);
  EXPECT_DOUBLE_EQ(m.GetValuePos(-4.0, 120), -4.0);
  m.AddPosValue(0, 0);
  // ClearPosValue empties both lists.
  m.ClearPosValue();
  EXPECT_TRUE(m.positions.empty());
  EXPECT_TRUE(m.values.empty());
}

TEST(SliderMapper, PairsOutOfOrderUseTheLastSegmentStartingBelow) {
  CSliderMapper m;
  m.AddPosValue(0.0, 0);
  m.AddPosValue(0.5, 50);
  m.AddPosValue(0.2, 20);
  m.AddPosValue(1.0, 100);
  // f = 0.6: segments starting at 0 and 0.2 qualify; the later one (0.2 .. 1.0) wins.
  EXPECT_DOUBLE_EQ(m.GetPosValue(60, 100), 60.0);
  // Value 30: segment 20 .. 100 starts last below it.
  EXPECT_DOUBLE_EQ(m.GetValuePos(30, 100), 100 * (0.2 + 0.8 * 10.0 / 80.0));
}

TEST(SliderMapper, SliderOfNoWidthGivesFiniteValues) {
  const CSliderMapper m = BrushSizeMapper();
  // A zero width must not divide by zero: position 0 gives the first value, position 5 the last,
  // and value 300 gives position 0.
  EXPECT_DOUBLE_EQ(m.GetPosValue(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(m.GetPosValue(5, 0), 2000.0);
  EXPECT_DOUBLE_EQ(m.GetValuePos(300, 0), 0.0);
}

}  // namespace
}  // namespace sarn
