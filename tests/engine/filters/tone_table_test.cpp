/*
 * Builds 256-entry lookup tables for posterising, levels, gamma, multiply and curves in a caller's
 * uint8_t array, and checks them entry by entry against the expected mapping. Several cases check
 * how bad parameters are held: step counts held to 2 .. 256, nonsense gammas counted as 1 in
 * levels or leaving the gamma table untouched, and out-of-range or non-finite curve values clamped
 * to 0 .. 255.
 */
#include "engine/filters/tone_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sarn {
namespace {


TEST(ToneTable, Poster) {
  uint8_t t[256];
  MakePosterTable(t, 3);
  // Three steps split the inputs into thirds, 0 .. 84, 85 .. 169 and 170 .. 255, mapped to 0, 127
  // and 255.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i <= 84 ? 0 : i <= 169 ? 127 : 255) << i;
  MakePosterTable(t, 2);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i <= 127 ? 0 : 255) << i;
  MakePosterTable(t, 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i) << i;
  // Step counts outside 2 .. 256 are held to them (1 would divide by zero).
  uint8_t held[256];
  // Each out-of-range count must give exactly the two-step table, so a fresh two-step table is
  // built after each one and compared with it whole.
  for (int n : {1, 0, -5}) {
    MakePosterTable(held, n);
    MakePosterTable(t, 2);
    EXPECT_EQ(std::vector<int>(held, held + 256), std::vector<int>(t, t + 256)) << n;
  }
  MakePosterTable(held, 100000);
  MakePosterTable(t, 256);
  EXPECT_EQ(std::vector<int>(held, held + 256), std::vector<int>(t, t + 256));
}

TEST(ToneTable, Levels) {
  uint8_t t[256];
  TLevelTableInfo identity;
  MakeLevelTable(t, &identity);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i) << i;

  TLevelTableInfo invert;
  invert.outLow = 255;
  invert.outHigh = 0;
  MakeLevelTable(t, &invert);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], 255 - i) << i;

  // Input 100 is halfway between 50 and 150, so it maps halfway between 10 and 210, which is 110.
  // Inputs at or outside the ends take the end outputs.
  TLevelTableInfo clip{50, 128, 150, 10, 210, 1.0};
  MakeLevelTable(t, &clip);
  EXPECT_EQ(t[0], 10);
  EXPECT_EQ(t[50], 10);
  EXPECT_EQ(t[100], 110);
  EXPECT_EQ(t[150], 210);
  EXPECT_EQ(t[255], 210);

  TLevelTableInfo gamma2{0, 128, 255, 0, 255, 2.0};
  MakeLevelTable(t, &gamma2);
  // 64 / 255 is about 0.251, its square root about 0.501, and 0.501 x 255 = 127.7 truncates to
  // 127.
  EXPECT_EQ(t[64], static_cast<int>(255 * std::sqrt(64.0 / 255)));
}

TEST(ToneTable, LevelsWithoutAnInputRangeIsAStep) {
  uint8_t t[256];
  // With both input ends at 100 there is no ramp: inputs below 100 give the low output and 100 and
  // above give the high one.
  TLevelTableInfo step{100, 128, 100, 20, 230, 1.0};
  MakeLevelTable(t, &step);
  EXPECT_EQ(t[0], 20);
  EXPECT_EQ(t[99], 20);
  EXPECT_EQ(t[100], 230);
  EXPECT_EQ(t[255], 230);
  // Nonsense gammas count as 1 rather than sending infinities into the table.
  for (double g : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    TLevelTableInfo l{0, 128, 255, 0, 255, g};
    MakeLevelTable(t, &l);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i) << g << " " << i;
  }
}

TEST(ToneTable, GammaMulCurve) {
  uint8_t t[256];
  MakeGammaTable(t, 1.0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i) << i;
  MakeGammaTable(t, 2.0);
  // This table scales by 256 rather than 255: sqrt(0.25) x 256 = 128.
  EXPECT_EQ(t[64], static_cast<int>(std::sqrt(0.25) * 256));
  // Bad gammas leave the table as it was.
  for (double g : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    for (int i = 0; i < 256; ++i) t[i] = 7;
    MakeGammaTable(t, g);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], 7) << g;
  }

  MakeMulTable(t, 150);
  // Factor 150 turns 100 into 150. For 200 the result would pass 255, so it is clamped, and a
  // negative factor drives it to 0.
  EXPECT_EQ(t[100], 150);
  EXPECT_EQ(t[200], 255);
  MakeMulTable(t, -50);
  EXPECT_EQ(t[200], 0);

  double curve[256];
  // 255.9 - i truncates to 255 - i. The three poisoned entries check that NaN gives 0, 1e300
  // clamps to 255 and -4 clamps to 0.
  for (int i = 0; i < 256; ++i) curve[i] = 255.9 - i;
  curve[3] = std::numeric_limits<double>::quiet_NaN();
  curve[4] = 1e300;
  curve[5] = -4;
  MakeCurveTable(t, curve);
  EXPECT_EQ(t[0], 255);
  EXPECT_EQ(t[255], 0);
  EXPECT_EQ(t[3], 0);
  EXPECT_EQ(t[4], 255);
  EXPECT_EQ(t[5], 0);
}

}  // namespace
}  // namespace sarn
