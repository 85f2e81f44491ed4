#include "engine/raster/simd_level.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

// The fast rows take the widest available level and the tests walk every available
// one: the base is always there, a level is only there with every narrower one,
// and the widest is the one the rows pick.
TEST(SimdLevel, LevelsNestAndTheBestIsTheWidestAvailable) {
  EXPECT_TRUE(SimdLevelAvailable(TSimdLevel::Base));
  bool narrowerAvailable = true;
  TSimdLevel widest = TSimdLevel::Base;
  for (TSimdLevel level : kSimdLevels) {
    const bool available = SimdLevelAvailable(level);
    EXPECT_TRUE(!available || narrowerAvailable) << SimdLevelName(level);
    narrowerAvailable = available;
    if (available) widest = level;
  }
  EXPECT_EQ(SimdLevelBest(), widest) << SimdLevelName(widest);
}

}  // namespace
}  // namespace sarn
