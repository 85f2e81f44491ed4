/*
 * Tests CGradientRamp, which maps a pixel to a 0 .. 255 value along a linear or circular ramp
 * between two end points, wrapped by clamp, repeat or mirror. Set fixes the ends, kind and wrap,
 * and refuses coinciding ends or an unknown kind. Value reads one pixel and Row fills a run, and
 * the two must agree. StepX, StepY and Origin expose the fixed-point terms of the linear ramp,
 * 65536 per full ramp length.
 */
#include "engine/draw/gradient_ramp.h"

#include <climits>

#include <gtest/gtest.h>

namespace sarn {
namespace {

struct RampEnds {
  int x1, y1, x2, y2;
};

// One table row: ramp ends, kind, wrap, the pixel to read and the expected Value.
struct Case {
  const char* name;
  RampEnds p;
  TGradationType type;
  TGradationWrap wrap;
  int x, y;
  int value;
};

TEST(GradientRamp, ValuesOfTheKindsAndWraps) {
  const RampEnds h128{0, 0, 128, 0};
  const RampEnds h100{0, 0, 100, 0};
  const RampEnds c100{0, 0, 100, 0};
  // For h100, x = 50 gives 50 x 655 = 32750, which reads as 127, and x = 100 gives 65500, still
  // short of 65536, so repeat shows 255 there. At x = 101 it restarts at 619, which reads as 2.
  // Reversed circles give 255 minus the plain value at the same pixel: 255 - 63 = 192 and 255 -
  // 127 = 128.
  const Case cases[] = {
      // 512 per column: column x has r = 2x.
      {"linear clamp before start", h128, kGradLinear, kGradWrapClamp, -1, 0, 0},
      {"linear clamp start", h128, kGradLinear, kGradWrapClamp, 0, 0, 0},
      {"linear clamp middle", h128, kGradLinear, kGradWrapClamp, 64, 0, 128},
      {"linear clamp end", h128, kGradLinear, kGradWrapClamp, 128, 0, 255},
      {"linear clamp beyond", h128, kGradLinear, kGradWrapClamp, 500, 7, 255},
      {"linear clamp ignores y", h128, kGradLinear, kGradWrapClamp, 64, -300, 128},
      {"linear repeat end", h128, kGradLinear, kGradWrapRepeat, 128, 0, 0},
      {"linear repeat after end", h128, kGradLinear, kGradWrapRepeat, 129, 0, 2},
      {"linear repeat before start", h128, kGradLinear, kGradWrapRepeat, -1, 0, 254},
      {"linear mirror end", h128, kGradLinear, kGradWrapMirror, 128, 0, 255},
      {"linear mirror after end", h128, kGradLinear, kGradWrapMirror, 129, 0, 253},
      {"linear mirror before start", h128, kGradLinear, kGradWrapMirror, -1, 0, 2},
      {"linear mirror second turn", h128, kGradLinear, kGradWrapMirror, 256, 0, 0},
      // The step truncates to 655, so the full distance falls short of 65536.
      {"truncated step middle", h100, kGradLinear, kGradWrapClamp, 50, 0, 127},
      {"truncated step end repeat", h100, kGradLinear, kGradWrapRepeat, 100, 0, 255},
      {"truncated step restart", h100, kGradLinear, kGradWrapRepeat, 101, 0, 2},
      // Vertical and diagonal directions: 327.68 per step truncates to 327.
      {"vertical", {0, 0, 0, 128}, kGradLinear, kGradWrapClamp, 40, 64, 128},
      {"diagonal middle", {0, 0, 100, 100}, kGradLinear, kGradWrapClamp, 50, 50, 127},
      {"diagonal end", {0, 0, 100, 100}, kGradLinear, kGradWrapClamp, 100, 100, 255},
      {"reversed direction", {128, 0, 0, 0}, kGradLinear, kGradWrapClamp, 32, 0, 192},
      // The origin term: first point at (10, 20), so x = 9 lies before it.
      {"offset origin clamp", {10, 20, 138, 20}, kGradLinear, kGradWrapClamp, 9, 0, 0},
      {"offset origin mirror", {10, 20, 138, 20}, kGradLinear, kGradWrapMirror, 9, 0, 2},
      {"offset origin middle", {10, 20, 138, 20}, kGradLinear, kGradWrapClamp, 74, 20, 128},
      // Circular clamp uses the squared ratio: half the radius gives 63.
      {"circle clamp centre", c100, kGradCircle, kGradWrapClamp, 0, 0, 0},
      {"circle clamp half", c100, kGradCircle, kGradWrapClamp, 50, 0, 63},
      {"circle clamp inside", c100, kGradCircle, kGradWrapClamp, 99, 0, 249},
      {"circle clamp diagonal", c100, kGradCircle, kGradWrapClamp, 70, 70, 249},
      {"circle clamp rim", c100, kGradCircle, kGradWrapClamp, 100, 0, 255},
      {"circle clamp outside", c100, kGradCircle, kGradWrapClamp, -300, 400, 255},
      {"circle repeat half", c100, kGradCircle, kGradWrapRepeat, 50, 0, 127},
      {"circle repeat rim", c100, kGradCircle, kGradWrapRepeat, 100, 0, 255},
      {"circle repeat past rim", c100, kGradCircle, kGradWrapRepeat, 101, 0, 1},
      {"circle repeat twice", c100, kGradCircle, kGradWrapRepeat, 0, -200, 254},
      {"circle mirror past rim", c100, kGradCircle, kGradWrapMirror, 101, 0, 254},
      {"circle mirror twice", c100, kGradCircle, kGradWrapMirror, 200, 0, 1},
      {"reversed clamp half", c100, kGradCircleReverse, kGradWrapClamp, 50, 0, 192},
      {"reversed clamp centre", c100, kGradCircleReverse, kGradWrapClamp, 0, 0, 255},
      {"reversed repeat half", c100, kGradCircleReverse, kGradWrapRepeat, 50, 0, 128},
      // A wrap outside the three kinds acts as clamp.
      {"unknown wrap", h128, kGradLinear, 9, 500, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGradientRamp ramp;
    ASSERT_TRUE(ramp.Set(c.p.x1, c.p.y1, c.p.x2, c.p.y2, c.type, c.wrap));
    EXPECT_EQ(ramp.Value(c.x, c.y), c.value);
  }
}

// The step is 65536 divided by the length, truncated: 128 gives 512 and 100 gives 655. The origin
// is minus the step times the start, -10 x 512 = -5120, since StepY is 0 for a horizontal ramp.
TEST(GradientRamp, StepsOfTheLinearRamp) {
  CGradientRamp ramp;
  ASSERT_TRUE(ramp.Set(0, 0, 128, 0, kGradLinear, kGradWrapClamp));
  EXPECT_EQ(ramp.StepX(), 512);
  EXPECT_EQ(ramp.StepY(), 0);
  EXPECT_EQ(ramp.Origin(), 0);
  ASSERT_TRUE(ramp.Set(0, 0, 100, 0, kGradLinear, kGradWrapClamp));
  EXPECT_EQ(ramp.StepX(), 655);
  ASSERT_TRUE(ramp.Set(10, 20, 138, 20, kGradLinear, kGradWrapClamp));
  EXPECT_EQ(ramp.Origin(), -5120);
}

// All nine kind and wrap pairs, on skewed ends and a row starting left of the ramp, must make Row
// agree with Value pixel by pixel.
TEST(GradientRamp, RowEqualsSinglePixels) {
  const TGradationType types[] = {kGradLinear, kGradCircle, kGradCircleReverse};
  const TGradationWrap wraps[] = {kGradWrapClamp, kGradWrapRepeat, kGradWrapMirror};
  for (TGradationType t : types) {
    for (TGradationWrap w : wraps) {
      CGradientRamp ramp;
      ASSERT_TRUE(ramp.Set(13, -7, 61, 29, t, w));
      uint8_t row[300];
      ramp.Row(-40, 11, 300, row);
      for (int i = 0; i < 300; ++i) ASSERT_EQ(row[i], ramp.Value(-40 + i, 11)) << t << " " << w << " " << i;
    }
  }
}

// Kinds outside the three known ones, such as 3 and -1, are refused. After the refusal Row leaves
// the output byte at 77.
TEST(GradientRamp, RefusesCoincidingPointsAndUnknownTypes) {
  CGradientRamp ramp;
  EXPECT_FALSE(ramp.Set(5, 5, 5, 5, kGradLinear, kGradWrapClamp));
  EXPECT_FALSE(ramp.Set(5, 5, 5, 5, kGradCircle, kGradWrapRepeat));
  EXPECT_FALSE(ramp.Set(0, 0, 10, 0, 3, kGradWrapClamp));
  EXPECT_FALSE(ramp.Set(0, 0, 10, 0, -1, kGradWrapClamp));
  // A refused ramp writes nothing.
  uint8_t v = 77;
  ramp.Row(0, 0, 1, &v);
  EXPECT_EQ(v, 77);
}

// Squared lengths beyond 32 bits (and beyond 64) must neither overflow nor wrap.
TEST(GradientRamp, FarEndPoints) {
  // With the ends at INT_MIN and INT_MAX, pixel (0, 0) sits half-way and reads 63, and INT_MAX
  // sits on the rim at 255. The one-pixel ramp steps 65536 per column, so x = 100000 lies far past
  // 32 bits and still clamps.
  const Case cases[] = {
      // 50000^2 overflows 32 bits; half the radius gives 63 all the same.
      {"circle beyond 32 bits", {0, 0, 50000, 0}, kGradCircle, kGradWrapClamp, 25000, 0, 63},
      {"circle beyond 32 bits repeat", {0, 0, 50000, 0}, kGradCircle, kGradWrapRepeat, 25000, 0, 127},
      // Squared length 9e18: the 128-bit division.
      {"circle beyond 2^56", {-1500000000, 0, 1500000000, 0}, kGradCircle, kGradWrapClamp, 0, 0, 63},
      {"circle beyond 2^64", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kGradCircle, kGradWrapClamp, 0, 0, 63},
      {"circle beyond 2^64 far pixel", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kGradCircle, kGradWrapClamp, INT_MAX,
       INT_MAX, 255},
      {"linear across the int range", {-1073741824, 0, 1073741824, 0}, kGradLinear, kGradWrapClamp, 0, 0, 128},
      // A one-pixel gradient far away: positions far beyond 2^31 / 65536.
      {"linear steep far", {0, 0, 1, 0}, kGradLinear, kGradWrapClamp, 100000, 0, 255},
      {"linear steep far before", {0, 0, 1, 0}, kGradLinear, kGradWrapClamp, -100000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGradientRamp ramp;
    ASSERT_TRUE(ramp.Set(c.p.x1, c.p.y1, c.p.x2, c.p.y2, c.type, c.wrap));
    EXPECT_EQ(ramp.Value(c.x, c.y), c.value);
  }
}

}  // namespace
}  // namespace sarn
