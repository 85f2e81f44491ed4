/*
 * Checks that this build reports itself as Qt only, and that the OpenMP switch reads false
 * whatever it is set to.
 */
#include "engine/util/build_flags.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(BuildFlags, ThisBuildIsQt) {
  EXPECT_TRUE(IsQt());
  EXPECT_FALSE(IsWin32());
  EXPECT_FALSE(IsAndroid());
}

TEST(BuildFlags, ParallelLoopSwitchStaysOff) {
  SetUseOpenMP(true);
  EXPECT_FALSE(UseOpenMP());
  SetUseOpenMP(false);
  EXPECT_FALSE(UseOpenMP());
}

}  // namespace
}  // namespace sarn
