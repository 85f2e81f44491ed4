/*
 * Checks the global generator behind SRand and Rand. Seed 1 gives a fixed first three draws, and
 * reseeding replays the same sequence with every value between 0 and kRandMax.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(Random, FirstDrawsAfterSeedOne) {
  SRand(1);
  EXPECT_EQ(Rand(), 130);
  EXPECT_EQ(Rand(), 10982);
  EXPECT_EQ(Rand(), 1090);
}

TEST(Random, SameSeedSameSequenceAndRange) {
  SRand(12345);
  int first[64];
  for (int& v : first) v = Rand();
  SRand(12345);
  for (int v : first) {
    int again = Rand();
    EXPECT_EQ(again, v);
    EXPECT_GE(again, 0);
    EXPECT_LE(again, kRandMax);
  }
}

}  // namespace
}  // namespace sarn
