/*
 * Tests Frand and Grand against the shared generator seeded by SRand and read by Rand. Frand maps
 * one draw r to r / 32767, scaled into [lo, hi]. Grand sums 48 centred draws to make a roughly
 * normal value with the given mean and spread.
 */
#include "engine/util/random_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"

namespace sarn {
namespace {

TEST(RandomValue, FrandFollowsTheSharedGenerator) {
  SRand(1234);
  int expected[4];
  for (int& e : expected) e = Rand();
  SRand(1234);
  // Each Frand call uses exactly one Rand draw, so reseeding replays the same sequence.
  for (int e : expected) EXPECT_DOUBLE_EQ(Frand(), e / 32767.0);
  SRand(1234);
  for (int e : expected) EXPECT_DOUBLE_EQ(Frand(-1.0, 3.0), -1.0 + 4.0 * (e / 32767.0));
}

TEST(RandomValue, DegenerateRanges) {
  SRand(7);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Frand(2.0, 2.0), 2.0);
    EXPECT_EQ(Grand(5.5, 0.0), 5.5);
    double f = Frand();
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 1.0);
  }
}

TEST(RandomValue, GrandTakesExactly48Draws) {
  SRand(99);
  double sum = 0.0;
  for (int i = 0; i < 48; ++i) sum += Rand() / 32767.0 - 0.5;
  const int next = Rand();
  SRand(99);
  // 48 draws, each uniform on [-0.5, 0.5], give a sum with variance 48 / 12 = 4, so its spread is
  // 2. Multiplying by 0.5 brings that to 1, then the result is scaled by the spread 2.0 and
  // shifted by the mean 10.0.
  EXPECT_DOUBLE_EQ(Grand(10.0, 2.0), sum * 2.0 * 0.5 + 10.0);
  // The next Rand matches, so Grand made no draw beyond the 48.
  EXPECT_EQ(Rand(), next);
}

TEST(RandomValue, GrandHasTheGivenSpread) {
  SRand(2024);
  const int n = 20000;
  double s = 0.0, s2 = 0.0;
  for (int i = 0; i < n; ++i) {
    double v = Grand(3.0, 2.0);
    s += v;
    s2 += v * v;
  }
  const double mean = s / n;
  const double sd = std::sqrt(s2 / n - mean * mean);
  // With 20000 samples, 0.1 is a loose bound on both the mean and the spread.
  EXPECT_NEAR(mean, 3.0, 0.1);
  EXPECT_NEAR(sd, 2.0, 0.1);
}

}  // namespace
}  // namespace sarn
