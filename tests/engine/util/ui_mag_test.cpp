/*
 * Checks the shared interface magnification. It starts at 1, SetUIMag clamps every value into 0.1
 * to 3 inclusive, infinities too, and a NaN keeps the value that was there before.
 */
#include "engine/util/ui_mag.h"

#include <gtest/gtest.h>

#include <limits>

namespace sarn {
namespace {

TEST(UIMag, StartsAtOneAndClamps) {
  EXPECT_EQ(UIMag(), 1.0);  // nothing in this program sets it before this test
  struct Case {
    double in, out;
  };
  const Case cases[] = {{5, 3.0},
                        {0, 0.1},
                        {-2, 0.1},
                        {1.25, 1.25},
                        {0.1, 0.1},
                        {3.0, 3.0},
                        {std::numeric_limits<double>::infinity(), 3.0},
                        {-std::numeric_limits<double>::infinity(), 0.1}};
  for (const auto& c : cases) {
    SetUIMag(c.in);
    EXPECT_EQ(UIMag(), c.out) << c.in;
  }
  SetUIMag(1.5);
  SetUIMag(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(UIMag(), 1.5);  // NaN is refused
  // Puts back the starting value, since the magnification is shared state and later tests in the
  // same program would see it.
  SetUIMag(1.0);
}

}  // namespace
}  // namespace sarn
