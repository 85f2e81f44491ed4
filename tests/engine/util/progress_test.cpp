/*
 * Tests CallbackPercent and CallbackStep, which hand a CProgressCallbackInfo record to a callback
 * at most once per 100 ms, and ShouldCallback, which decides when that window is open. All senders
 * share one last-report tick. The tests drive time with a fake clock through SetTickSource and set
 * the tick directly. The callback's answer is passed back, so false means cancel, while suppressed
 * calls return true.
 */
#include "engine/util/progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tick.h"

namespace sarn {
namespace {

// Fake time in milliseconds, read through SetTickSource.
uint64_t g_now = 0;
uint64_t TestClock() { return g_now; }

// Every report is recorded, so tests can count how many got through.
std::vector<CProgressCallbackInfo> g_reports;
bool g_answer = true;
bool Receiver(CProgressCallbackInfo info) {
  g_reports.push_back(info);
  return g_answer;
}

// Every test runs on a clock it sets itself, starting well past the last report.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickSource(&TestClock);
    g_now = 1000000;
    // With the clock at 1000000 and the last tick at 0, the first report always passes.
    SetLastProgressTick(0);
    g_reports.clear();
    g_answer = true;
  }
  // Passing nullptr restores the normal tick source.
  void TearDown() override { SetTickSource(nullptr); }
};

// A null callback returns true without taking the window, so the tick stays at 777.
TEST_F(Progress, NullCallbackLeavesTheTickAlone) {
  SetLastProgressTick(777);
  EXPECT_TRUE(CallbackPercent(nullptr, 5, 10));
  EXPECT_TRUE(CallbackPercent(nullptr, 50.0));
  EXPECT_TRUE(CallbackStep(nullptr, 1, 2));
  EXPECT_EQ(GetLastProgressTick(), 777u);
}

TEST_F(Progress, ThrottleOneReportPer100ms) {
  struct Step {
    uint64_t at;  // ms after the start
    bool reaches;
  };
  // The window runs from the last report, not the last call. The report at 100 blocks 150 and 199,
  // and 250 is past 200.
  const Step steps[] = {{0, true}, {50, false}, {99, false}, {100, true}, {150, false}, {199, false}, {250, true}};
  for (const auto& s : steps) {
    g_now = 1000000 + s.at;
    const size_t before = g_reports.size();
    EXPECT_TRUE(CallbackPercent(&Receiver, 1, 2)) << s.at;
    EXPECT_EQ(g_reports.size() - before, s.reaches ? 1u : 0u) << s.at;
  }
}

TEST_F(Progress, SendersShareOneWindow) {
  EXPECT_TRUE(CallbackStep(&Receiver, 1, 3));
  g_now += 60;
  EXPECT_TRUE(CallbackPercent(&Receiver, 10.0));
  uint64_t now = 0;
  // At 60 ms the window is still closed, but the current time is still written out. At 100 ms,
  // ShouldCallback takes the window, so the report right after it is suppressed.
  EXPECT_FALSE(ShouldCallback(&now));
  EXPECT_EQ(now, g_now);
  EXPECT_EQ(g_reports.size(), 1u);
  g_now += 40;
  EXPECT_TRUE(ShouldCallback(&now));
  EXPECT_EQ(GetLastProgressTick(), g_now);
  EXPECT_TRUE(CallbackPercent(&Receiver, 10.0));  // the window was just taken
  EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(Progress, ZeroTotalTakesTheWindowWithoutReporting) {
  // A total of 0 sends no report but still takes the window. So 20 ms later, a normal report is
  // still held back.
  EXPECT_TRUE(CallbackPercent(&Receiver, 3, 0));
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(GetLastProgressTick(), g_now);
  g_now += 20;
  EXPECT_TRUE(CallbackPercent(&Receiver, 1, 2));
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(Progress, RecordContents) {
  struct Case {
    int kind;  // 0 percent of cur/max, 1 given percent, 2 step
    int cur, max;
    double percent;
    CProgressCallbackInfo want;
  };
  // Type 0 carries cur × 100 / max without clamping, so 5/4 gives 125 and -1/4 gives -25. Type 1
  // is a step that carries cur and max instead.
  const Case cases[] = {
      {0, 1, 4, 0, {0, 25.0, 0, 0, 0}},
      {0, 5, 4, 0, {0, 125.0, 0, 0, 0}},
      {0, -1, 4, 0, {0, -25.0, 0, 0, 0}},
      {1, 0, 0, 42.5, {0, 42.5, 0, 0, 0}},
      {2, 7, 0, 0, {1, 0.0, 7, 0, 0}},
      {2, 3, 9, 0, {1, 0.0, 3, 9, 0}},
  };
  for (const auto& c : cases) {
    g_now += 1000;
    g_reports.clear();
    if (c.kind == 0) CallbackPercent(&Receiver, c.cur, c.max);
    if (c.kind == 1) CallbackPercent(&Receiver, c.percent);
    if (c.kind == 2) CallbackStep(&Receiver, c.cur, c.max);
    ASSERT_EQ(g_reports.size(), 1u);
    const auto& r = g_reports[0];
    EXPECT_EQ(r.type, c.want.type);
    EXPECT_DOUBLE_EQ(r.percent, c.want.percent);
    if (r.type == 1) {
      EXPECT_EQ(r.cur, c.want.cur);
      EXPECT_EQ(r.max, c.want.max);
    }
  }
}

TEST_F(Progress, CancelIsPassedBack) {
  g_answer = false;
  EXPECT_FALSE(CallbackPercent(&Receiver, 1, 2));
  g_now += 100;
  EXPECT_FALSE(CallbackPercent(&Receiver, 50.0));
  g_now += 100;
  EXPECT_FALSE(CallbackStep(&Receiver, 1, 2));
  g_now += 10;
  // Only 10 ms after the last report, this call is suppressed and returns true whatever the
  // callback would answer.
  EXPECT_TRUE(CallbackStep(&Receiver, 1, 2));  // suppressed reports never cancel
}

TEST_F(Progress, CounterWrapLetsTheReportThrough) {
  // When the clock reads below the stored tick, the report goes through at once and the tick
  // becomes the new time, 5.
  SetLastProgressTick(0xFFFFFFF0u);
  g_now = 5;  // the 32-bit counter wrapped
  EXPECT_TRUE(CallbackPercent(&Receiver, 1, 2));
  EXPECT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(GetLastProgressTick(), 5u);
}

}  // namespace
}  // namespace sarn
