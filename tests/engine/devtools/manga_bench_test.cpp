/*
 * Tests the process-wide stage timer: a Begin/End pair on a slot adds the ticks between the two
 * clock reads to that slot's total. Profiling is on only while the developer log is visible or a
 * CBenchRecording scope is alive. The fixture installs a fake clock that counts its reads and a
 * log whose visibility each test sets. MangaBench() hands out one shared table, so SetUp zeroes it
 * before every test.
 */
#include "engine/devtools/manga_bench.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/devtools/debug_log.h"
#include "platform/tick.h"

namespace sarn {
namespace {

// The tick the fake clock returns. g_reads counts clock calls, so a test can prove that no read
// happens while profiling is off.
uint64_t g_now = 0;
int g_reads = 0;
uint64_t TestClock() {
  ++g_reads;
  return g_now;
}

// A developer log that is shown or hidden as the test says.
class CTestLog final : public IDebugLog {
 public:
  bool Visible() const override { return visible; }
  void PushString(const std::u16string&) override {}
  void UpdateLabel(const std::u16string&) override {}
  bool visible = true;
};

// Every test starts from an all-zero process table on a clock it controls.
class MangaBenchTest : public ::testing::Test {
 protected:
  // The shared table keeps totals from earlier tests, so it is wiped here rather than built anew.
  void SetUp() override {
    SetTickSource(&TestClock);
    SetDebugLog(&log);
    g_now = 1000;
    g_reads = 0;
    bench = MangaBench();
    std::memset(bench->startTick, 0, sizeof bench->startTick);
    std::memset(bench->totalMs, 0, sizeof bench->totalMs);
    std::memset(bench->untimed, 0, sizeof bench->untimed);
  }
  // Uninstalling the log matters: the default test below runs with no log installed and expects
  // profiling off.
  void TearDown() override {
    SetDebugLog(nullptr);
    SetTickSource(nullptr);
  }

  // With profiling on, this makes exactly two clock reads, one in Begin and one in End.
  void Time(int slot, uint64_t from, uint64_t to) {
    g_now = from;
    bench->Begin(slot);
    g_now = to;
    bench->End(slot);
  }

  CMangaBench* bench = nullptr;
  CTestLog log;
};

TEST_F(MangaBenchTest, NoClockReadsWhileTheLogIsHidden) {
  log.visible = false;
  EXPECT_FALSE(CMangaBench::Profiling());
  // While hidden, neither call reads the clock or stores a start tick.
  Time(kBenchBrushDraw, 1000, 1040);
  EXPECT_EQ(g_reads, 0);
  EXPECT_EQ(bench->Ms(kBenchBrushDraw), 0);
  EXPECT_EQ(bench->startTick[kBenchBrushDraw], 0);
  log.visible = true;
  EXPECT_TRUE(CMangaBench::Profiling());
  Time(kBenchBrushDraw, 2000, 2005);
  EXPECT_EQ(g_reads, 2);
  EXPECT_EQ(bench->Ms(kBenchBrushDraw), 5);
}

TEST_F(MangaBenchTest, AStageBegunWhileHiddenAddsNothing) {
  Time(kBenchBrushBlt, 100, 110);  // a timed stage leaves its start at 100
  log.visible = false;
  g_now = 5000;
  bench->Begin(kBenchBrushBlt);
  log.visible = true;
  g_now = 6000;
  bench->End(kBenchBrushBlt);  // no start of its own: not 6000 - 100
  // Only the first bracket's 110 - 100 = 10 counts.
  EXPECT_EQ(bench->Ms(kBenchBrushBlt), 10);
  Time(kBenchBrushBlt, 7000, 7003);  // the next shown stage is timed again
  EXPECT_EQ(bench->Ms(kBenchBrushBlt), 13);
}

// Runs without the fixture, so no test log is installed.
TEST(MangaBenchDefault, TheHiddenDefaultLogMeansNoProfiling) { EXPECT_FALSE(CMangaBench::Profiling()); }

TEST_F(MangaBenchTest, OneTableForTheProcess) { EXPECT_EQ(MangaBench(), MangaBench()); }

TEST_F(MangaBenchTest, EndAddsTheTimeSinceBegin) {
  Time(kBenchWcApply, 1000, 1040);
  Time(kBenchWcApply, 2000, 2002);
  // The two brackets add 40 + 2 = 42, and the start tick keeps the last Begin.
  EXPECT_EQ(bench->Ms(15), 42);
  EXPECT_EQ(bench->startTick[15], 2000);
}

TEST_F(MangaBenchTest, SlotsOutsideTheTableAreIgnored) {
  // Slot 17 is one past the last labelled slot (16). The huge and negative values must not index
  // the arrays.
  for (int slot : {-1, 17, -300, 1 << 30}) {
    g_now = 500;
    bench->Begin(slot);
    g_now = 900;
    bench->End(slot);
    EXPECT_EQ(bench->Ms(slot), 0) << slot;
  }
  for (int i = 0; i < CMangaBench::kSlotCount; ++i) {
    EXPECT_EQ(bench->startTick[i], 0) << i;
    EXPECT_EQ(bench->totalMs[i], 0) << i;
  }
}

TEST_F(MangaBenchTest, EndWithoutBeginCountsFromZero) {
  g_now = 1234;
  // The start tick is zero from SetUp, so End adds 1234 - 0.
  bench->End(7);
  EXPECT_EQ(bench->Ms(7), 1234);
}

TEST_F(MangaBenchTest, RepeatedBracketsFollowTheLastBegin) {
  g_now = 100;
  // A second Begin overwrites the start. End does not clear it, so the later End measures from 150
  // again.
  bench->Begin(3);
  g_now = 150;
  bench->Begin(3);
  g_now = 160;
  bench->End(3);
  EXPECT_EQ(bench->Ms(3), 10);  // from the second Begin
  g_now = 170;
  bench->End(3);
  EXPECT_EQ(bench->Ms(3), 30);  // 10 + 20, both from the same Begin
}

TEST_F(MangaBenchTest, ClockWrapAddsTheTrueSpan) {
  // The span is taken modulo 2^32: 0x10 - 0xFFFFFFF0 = 0x20. Equal reads add 0, not a whole wrap.
  Time(0, 0xFFFFFFF0ull, 0x10ull);  // the 32-bit clock wrapped between the two reads
  EXPECT_EQ(bench->totalMs[0], 0x20);
  EXPECT_EQ(bench->Ms(0), 0x20);
  Time(1, 0xFFFFFFFFull, 0xFFFFFFFFull);
  EXPECT_EQ(bench->totalMs[1], 0);
}

TEST_F(MangaBenchTest, ARecordingScopeTimesWhileTheLogIsHidden) {
  log.visible = false;
  {
    // Scopes nest: profiling lasts while any of them lives. The total is 7 + 1 = 8; the 50-tick
    // bracket after both scopes end adds nothing.
    CBenchRecording outer;
    {
      CBenchRecording inner;
      Time(kBenchView, 100, 107);
    }
    EXPECT_TRUE(CMangaBench::Profiling());  // the outer scope still records
    Time(kBenchView, 200, 201);
  }
  EXPECT_FALSE(CMangaBench::Profiling());
  Time(kBenchView, 300, 350);
  EXPECT_EQ(bench->Ms(kBenchView), 8);
}

TEST_F(MangaBenchTest, MsIsTheLowWordReadAsSigned) {
  // Ms returns the low 32 bits as a signed int: 2^31 reads as INT_MIN, and 2^32 + 5 reads as 5.
  bench->totalMs[4] = 2147483648ll;  // 2^31
  EXPECT_EQ(bench->Ms(4), -2147483647 - 1);
  bench->totalMs[4] = (1ll << 32) + 5;
  EXPECT_EQ(bench->Ms(4), 5);
}

TEST_F(MangaBenchTest, EachClearTouchesOnlyItsGroup) {
  struct TCase {
    void (*clear)(CMangaBench&);
    int first, last;
  };
  // The four groups cover slots 0 to 16 with no gap or overlap.
  const TCase cases[] = {
      {[](CMangaBench& b) { b.ClearBrush(); }, 0, 2},
      {[](CMangaBench& b) { b.ClearUV(); }, 3, 9},
      {[](CMangaBench& b) { b.ClearMB(); }, 10, 11},
      {[](CMangaBench& b) { b.ClearWCE(); }, 12, 16},
  };
  for (const TCase& c : cases) {
    // Slot i runs from 10i to 11i + 1, so Ms(i) = i + 1 and startTick = 10i. These are distinct
    // per slot, so a write to the wrong slot shows up.
    for (int i = 0; i < CMangaBench::kSlotCount; ++i) Time(i, 10 * i, 10 * i + i + 1);
    c.clear(*bench);
    for (int i = 0; i < CMangaBench::kSlotCount; ++i) {
      const bool cleared = i >= c.first && i <= c.last;
      EXPECT_EQ(bench->Ms(i), cleared ? 0 : i + 1) << "slot " << i;
      EXPECT_EQ(bench->startTick[i], 10 * i) << "slot " << i;  // start ticks stay
    }
    // Only the totals need resetting; the next pass rewrites every start tick.
    for (int i = 0; i < CMangaBench::kSlotCount; ++i) bench->totalMs[i] = 0;
  }
}

TEST_F(MangaBenchTest, LabelsFollowTheSlots) {
  EXPECT_STREQ(CMangaBench::Label(0), "draw");
  EXPECT_STREQ(CMangaBench::Label(1), "mm");
  EXPECT_STREQ(CMangaBench::Label(6), "draw show");
  EXPECT_STREQ(CMangaBench::Label(11), "draw:blt");
  EXPECT_STREQ(CMangaBench::Label(16), "wc:upd");
  // Slots out of range give an empty string, not a null pointer.
  EXPECT_STREQ(CMangaBench::Label(17), "");
  EXPECT_STREQ(CMangaBench::Label(-1), "");
}

}  // namespace
}  // namespace sarn
