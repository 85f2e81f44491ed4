/*
 * Checks the angle ViewRotateStepTarget steps the view to. From the whole degree nearest the
 * angle, it goes to the next or previous multiple of step. Mirror swaps the direction, and a step
 * of zero or less returns the rounded angle.
 */
#include "engine/input/view_rotate_step.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(ViewRotateStep, NextAndPreviousMultiple) {
  struct Case {
    double degrees;
    int step;
    bool reverse;
    bool mirror;
    int target;
  };
  // 44.4 goes up to 45 but 44.6 goes up to 60, since it rounds to 45 first. Likewise 359.6 with a
  // step of 30 gives 390, with no wrap to 0.
  const Case cases[] = {
      {44.4, 15, false, false, 45}, {44.4, 15, true, false, 30},    {44.6, 15, false, false, 60},
      {44.6, 15, true, false, 30},  {0.0, 15, true, false, -15},    {0.0, 15, false, false, 15},
      {30.0, 30, false, false, 60}, {30.0, 30, true, false, 0},     {44.4, 15, false, true, 30},
      {44.4, 15, true, true, 45},   {359.6, 30, false, false, 390}, {44.4, 0, false, false, 44},
      {44.4, -15, true, false, 44},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewRotateStepTarget(c.degrees, c.step, c.reverse, c.mirror), c.target)
        << c.degrees << " step " << c.step << " reverse " << c.reverse << " mirror " << c.mirror;
  }
}

}  // namespace
}  // namespace sarn
