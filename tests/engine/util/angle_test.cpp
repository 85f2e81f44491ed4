#include "engine/util/angle.h"

#include <gtest/gtest.h>

#include <numbers>

namespace sarn {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Angle, Atan3) {
  struct Case {
    double y, x, want;
  };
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

}  // namespace
}  // namespace sarn
