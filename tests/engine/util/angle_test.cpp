/*
 * Checks the angle helpers against exact expected values: Atan3 on its axis and zero cases, Sqrt2,
 * Distance, the degree and radian conversions, and QuarterTurns with CosSin. At whole right
 * angles, CosSin must give exact unit values; at any other angle it must give what std::cos and
 * std::sin give, bit for bit.
 */
#include "engine/util/angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace sarn {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Angle, Atan3) {
  struct Case {
    double y, x, want;
  };
  // Atan3(0, 0) is expected to give 0 rather than fail. On the axes the signs are fixed: negative
  // y with x = 0 gives -pi/2, and negative x with y = 0 gives +pi.
  const Case cases[] = {
      {0, 0, 0},       {1, 0, kPi / 2},  {-2, 0, -kPi / 2}, {0, -1, kPi},
      {1, 1, kPi / 4}, {-1, -1, -3 * kPi / 4}, {0, 5, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Atan3(c.y, c.x), c.want) << c.y << "," << c.x;
}

TEST(Angle, LengthsAndDegrees) {
  struct Case {
    double in, want;
  };
  // A negative input to Sqrt2 is expected to give 0, so callers get no NaN.
  for (const auto& c : {Case{-4, 0}, Case{0, 0}, Case{16, 4}, Case{2, std::numbers::sqrt2}})
    EXPECT_DOUBLE_EQ(Sqrt2(c.in), c.want) << c.in;
  EXPECT_DOUBLE_EQ(Distance(3, 4), 5.0);
  EXPECT_DOUBLE_EQ(Distance(-3, -4), 5.0);
  EXPECT_EQ(Distance(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(Rad(180), kPi);
  EXPECT_DOUBLE_EQ(Rad(-90), -kPi / 2);
  EXPECT_DOUBLE_EQ(Deg(kPi / 2), 90.0);
  EXPECT_DOUBLE_EQ(Deg(Rad(37.5)), 37.5);
}

// Right angles however reached give exact cosines and sines; angles off them by more
// than a hair keep the library's values.
TEST(Angle, QuarterTurnsAreExact) {
  double steps15 = 0.0;
  // Twelve additions of Rad(15) gather rounding, so the sum lies near pi without having to equal
  // kPi; QuarterTurns must still count 2 quarters.
  for (int i = 0; i < 12; ++i) steps15 += Rad(15);  // 180 degrees in steps, with rounding
  struct Case {
    double a;
    int quarters;
    double c, s;
  };
  // Angles outside one turn wrap: -pi/2 counts as 3 quarters and 5pi/2 as 1. A full turn less
  // 1e-15 still counts as 0.
  const Case cases[] = {
      {0.0, 0, 1, 0},
      {kPi / 2, 1, 0, 1},
      {kPi, 2, -1, 0},
      {3 * kPi / 2, 3, 0, -1},
      {Rad(270), 3, 0, -1},
      {steps15, 2, -1, 0},
      {-kPi / 2, 3, 0, -1},
      {2 * kPi, 0, 1, 0},
      {2 * kPi - 1e-15, 0, 1, 0},
      {5 * kPi / 2, 1, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuarterTurns(c.a), c.quarters) << c.a;
    double co = 9, si = 9;
    CosSin(c.a, &co, &si);
    EXPECT_EQ(co, c.c) << c.a;  // bit for bit
    EXPECT_EQ(si, c.s) << c.a;
  }
  // These angles miss a right angle by 1e-7 or more, so QuarterTurns gives -1.
  for (double a : {1e-6, kPi / 2 + 1e-7, 0.3, kPi + 0.01, 5.9}) {
    EXPECT_EQ(QuarterTurns(a), -1) << a;
    double co = 9, si = 9;
    CosSin(a, &co, &si);
    EXPECT_EQ(co, std::cos(a)) << a;
    EXPECT_EQ(si, std::sin(a)) << a;
  }
  // NaN and infinity are not right angles either and give -1.
  EXPECT_EQ(QuarterTurns(std::numeric_limits<double>::quiet_NaN()), -1);
  EXPECT_EQ(QuarterTurns(std::numeric_limits<double>::infinity()), -1);
}

}  // namespace
}  // namespace sarn
