#include "engine/draw/distance_table.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(DistanceTable, FadeEntries) {
  struct Case {
    double radius;
    int scale;
    double power;
    size_t count;
    std::vector<std::pair<size_t, int>> entries;  // index, value
  };
  const Case cases[] = {
      // L = 40: entry 10 is (d / r)^2 = 0.25, entry 40 the rim (about 0.1 %).
      {10.0, 255, 1.0, 60, {{0, 255}, {10, 46}, {20, 8}, {30, 1}, {40, 0}, {59, 0}}},
      {10.0, 200, 2.0, 60, {{0, 200}, {10, 130}, {20, 36}, {30, 4}, {40, 0}}},
      // Powers below 1 count as 1.
      {10.0, 200, 0.5, 60, {{10, 36}, {20, 6}}},
      // L is at least 1: a tiny radius gives the centre and zeros.
      {0.1, 255, 1.0, 20, {{0, 255}, {1, 0}, {19, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> table = CDistanceTable::CreateFadeTable(c.radius, c.scale, c.power);
    ASSERT_EQ(table.size(), c.count) << c.radius;
    for (auto [index, value] : c.entries) EXPECT_EQ(table[index], value) << c.radius << " [" << index << "]";
    for (int32_t v : table) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, c.scale);
    }
  }
}

TEST(DistanceTable, PowerIsClampedAbove) {
  EXPECT_EQ(CDistanceTable::CreateFadeTable(10.0, 200, 500.0), CDistanceTable::CreateFadeTable(10.0, 200, 100.0));
  EXPECT_EQ(CDistanceTable::CreateFadeTable(10.0, 200, std::nan("")),
            CDistanceTable::CreateFadeTable(10.0, 200, 1.0));
}

TEST(DistanceTable, UnusableRadiiGiveNoEntries) {
  for (double r : {-5.0, -6.0, std::nan(""), std::numeric_limits<double>::infinity(), 1.0e12}) {
    EXPECT_TRUE(CDistanceTable::CreateFadeTable(r, 255, 1.0).empty()) << r;
  }
}

TEST(DistanceTable, Gauss) {
  EXPECT_DOUBLE_EQ(CDistanceTable::Gauss(0.0, 1.0), 1.0);
  EXPECT_NEAR(CDistanceTable::Gauss(0.5, 1.0), 0.18063985, 1e-8);
  EXPECT_NEAR(CDistanceTable::Gauss(1.0, 1.0), 0.00106477, 1e-8);
  // The power is applied to x first (and not clamped here).
  EXPECT_NEAR(CDistanceTable::Gauss(0.25, 0.5), CDistanceTable::Gauss(0.5, 1.0), 1e-12);
}

}  // namespace
}  // namespace sarn
