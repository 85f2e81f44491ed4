/*
 * Tests the tick helpers against a clock the test controls. NTick returns the low 32 bits of the
 * tick source. CAverageTick measures begin-to-end spans, keeps the ten most recent and reports
 * their mean rounded down. The fixture installs TestClock for each test and removes it afterwards,
 * so g_now drives every reading.
 */
#include "engine/util/tick.h"

#include <gtest/gtest.h>

#include "platform/tick.h"

namespace sarn {
namespace {

// Clock value read by TestClock; the tests set it before each reading.
uint64_t g_now = 0;
uint64_t TestClock() { return g_now; }

class Tick : public ::testing::Test {
 protected:
  void SetUp() override { SetTickSource(&TestClock); }
  void TearDown() override { SetTickSource(nullptr); }
};

TEST_F(Tick, NTickIs32BitsWide) {
  g_now = 0x1234;
  EXPECT_EQ(NTick(), 0x1234u);
  g_now = 0x1FFFFFFFFull;
  // Only the low 32 bits survive.
  EXPECT_EQ(NTick(), 0xFFFFFFFFu);
}

TEST_F(Tick, AverageKeepsTheTenMostRecent) {
  CAverageTick t;
  EXPECT_EQ(t.ms(), 0u);
  g_now = 5000;
  // Twelve spans of 1 to 12 ticks are measured; the two oldest are dropped to keep ten.
  for (uint64_t d = 1; d <= 12; ++d) {
    t.begin();
    g_now += d;
    t.end();
    g_now += 3;  // time between measurements does not count
  }
  EXPECT_EQ(t.samples.size(), 10u);
  EXPECT_EQ(t.samples.front(), 3u);
  EXPECT_EQ(t.ms(), 7u);  // (3 + ... + 12) / 10 = 75 / 10
}

TEST_F(Tick, AverageRoundsDownAndSurvivesAWrap) {
  CAverageTick t;
  struct Sample {
    uint64_t start, end;
  };
  // The third span crosses the 32-bit boundary, from 0xFFFFFFFE to 0x100000001, and still measures
  // 3.
  const Sample samples[] = {{100, 101}, {200, 202}, {0xFFFFFFFEull, 0x1'00000001ull}};
  for (const auto& s : samples) {
    g_now = s.start;
    t.begin();
    g_now = s.end;
    t.end();
  }
  EXPECT_EQ(t.samples.back(), 3u);
  EXPECT_EQ(t.ms(), 2u);  // 6 / 3
}

}  // namespace
}  // namespace sarn
