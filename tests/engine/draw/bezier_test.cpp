/*
 * Checks CBezier, one coordinate of a cubic held as four controls a, b, c, d, and the free
 * functions built on it. These cover evaluation at t, linearity, range and shifting, arc length
 * measured by sampling, and PointsToBezier, which fills an x and a y cubic from four points.
 */
#include "engine/draw/bezier.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(BezierTest, NewCubicIsZero) {
  const CBezier b;
  double a = 1, c1 = 1, c2 = 1, d = 1;
  b.GetParams(&a, &c1, &c2, &d);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(d, 0);
}

TEST(BezierTest, GetPosCases) {
  struct Case {
    CBezier b;
    double t;
    double expect;
  };
  // GetPos uses the Bernstein form: for 0, 0, 100, 100 at t = 0.25 it gives 100 * (3 t^2 (1 - t) +
  // t^3) = 100 * (0.140625 + 0.015625) = 15.625.
  const Case cases[] = {
      {{1, 2, 3, 4}, 0.0, 1.0},      {{1, 2, 3, 4}, 1.0, 4.0},         {{1, 2, 3, 4}, 0.5, 2.5},
      {{0, 0, 100, 100}, 0.5, 50.0}, {{0, 0, 100, 100}, 0.25, 15.625},  // 3t^2 - 2t^3: straight segments ease
                                                                        // in and out
      {{0, 10, 0, 0}, 0.5, 3.75},    {{2, 2, 2, 2}, 0.3, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_DOUBLE_EQ(c.b.GetPos(c.t), c.expect);
  }
}

TEST(BezierTest, LinearRangeAndMove) {
  // IsLinear holds exactly when a == b and c == d, the form AddL stores.
  EXPECT_TRUE(CBezier(1, 1, 2, 2).IsLinear());
  EXPECT_TRUE(CBezier(5, 5, 5, 5).IsLinear());
  EXPECT_FALSE(CBezier(1, 2, 2, 2).IsLinear());
  EXPECT_FALSE(CBezier(1, 1, 1, 2).IsLinear());

  CBezier b(3, -1, 7, 2);
  double lo = 0, hi = 0;
  b.GetRange(&lo, &hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 7);

  b.Move(10);
  double a = 0, c1 = 0, c2 = 0, d = 0;
  b.GetParams(&a, &c1, &c2, &d);
  EXPECT_EQ(a, 13);
  EXPECT_EQ(c1, 9);
  EXPECT_EQ(c2, 17);
  EXPECT_EQ(d, 12);
}

TEST(BezierTest, LengthOfAStraightSegment) {
  CBezierPos pos;
  pos.x.SetParams(0, 0, 3, 3);
  pos.y.SetParams(0, 0, 4, 4);
  for (int n : {1, 2, 5, 16, 100}) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(BezierLength(&pos, n), 5.0, 1e-12);
    EXPECT_NEAR(BezierLength(&pos.x, &pos.y, n), 5.0, 1e-12);
  }
  EXPECT_EQ(BezierLength(&pos, 0), 0.0);
  EXPECT_EQ(BezierLength(&pos, -3), 0.0);
}

TEST(BezierTest, LengthIsThePolylineThroughTheSamples) {
  // A closed loop out and back: one step sees no length, two steps see the tip.
  CBezier x(0, 10, 10, 0);
  CBezier y(0, 0, 0, 0);
  EXPECT_EQ(BezierLength(&x, &y, 1), 0.0);
  EXPECT_DOUBLE_EQ(BezierLength(&x, &y, 2), 15.0);  // out to 7.5 and back
}

TEST(BezierTest, PointsToBezierWritesACatmullRomSpan) {
  CBezier x, y;
  // The span runs from p1 to p2, with controls p1 + tension * (p2 - p0) and p2 - tension * (p3 -
  // p1). For x: 1 + 0.5 * 2 = 2 and 2 - 0.5 * 3 = 0.5.
  PointsToBezier({0, 0}, {1, 0}, {2, 1}, {4, 1}, &x, &y, 0.5);
  double a = 0, b = 0, c = 0, d = 0;
  x.GetParams(&a, &b, &c, &d);
  EXPECT_DOUBLE_EQ(a, 1);
  EXPECT_DOUBLE_EQ(b, 2);
  EXPECT_DOUBLE_EQ(c, 0.5);
  EXPECT_DOUBLE_EQ(d, 2);
  y.GetParams(&a, &b, &c, &d);
  EXPECT_DOUBLE_EQ(a, 0);
  EXPECT_DOUBLE_EQ(b, 0.5);
  EXPECT_DOUBLE_EQ(c, 0.5);
  EXPECT_DOUBLE_EQ(d, 1);
}

}  // namespace
}  // namespace sarn
