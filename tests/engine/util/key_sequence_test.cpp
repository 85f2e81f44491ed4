/*
 * Tests CKeySequence, which records key presses and releases into a ring of 64 events, each with
 * its tick and a snapshot of the key states. OnKeyDown and OnKeyUp record only real transitions,
 * and pos is the next slot to be written. The readers take an age n that counts back from the
 * newest event. Ticks come from a test clock installed through SetTickSource, and NoKeydownRT asks
 * an IUiServices for the live key states instead of the record.
 */
#include "engine/util/key_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/tick.h"
#include "platform/ui_services.h"

namespace sarn {
namespace {

constexpr uint16_t kShift = 0x10, kCtrl = 0x11, kA = 'A', kB = 'B', kNonConvert = 29;

// The test clock: each step sets g_now before its key event, so the recorded ticks are exact.
uint64_t g_now = 0;
uint64_t FakeTick() { return g_now; }

class KeySequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000;
    SetTickSource(&FakeTick);
  }
  // Removing the clock source stops it from pointing at this test's function after the test ends.
  void TearDown() override { SetTickSource(nullptr); }
  CKeySequence seq;
};

TEST_F(KeySequenceTest, EmptyAndCleared) {
  // The second round runs the same checks after Clear, which shows that Clear brings back the
  // fresh state.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(seq.pos, 0);
    EXPECT_TRUE(seq.NoKeydown());
    EXPECT_EQ(seq.String(), "");
    // An empty key set counts as just pressed when nothing is down, but key 0 alone does not.
    EXPECT_TRUE(seq.JustKeydown(std::vector<uint16_t>{}));
    EXPECT_FALSE(seq.JustKeydown(uint16_t{0}));
    // With pos 0 the newest slot is 63, the slot before 0 in the ring.
    EXPECT_EQ(seq.Index(0), 63);
    uint16_t key = 7;
    bool down = true;
    uint64_t tick = 7;
    // Reading an unused slot gives key 0, not down, and tick 0.
    seq.GetKey(&key, &down, &tick, 0);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(down);
    EXPECT_EQ(tick, 0u);
    uint64_t ms = 99;
    // A false answer leaves ms untouched.
    EXPECT_FALSE(seq.UniqueDownUp(0, &ms));
    EXPECT_EQ(ms, 99u);

    seq.OnKeyDown(kShift);
    seq.OnKeyDown(kA);
    seq.Clear();
  }
}

TEST_F(KeySequenceTest, RepeatsAndStrayReleasesRecordNothing) {
  EXPECT_TRUE(seq.OnKeyDown(kShift));
  EXPECT_FALSE(seq.OnKeyDown(kShift));  // auto-repeat
  EXPECT_EQ(seq.pos, 1);
  EXPECT_FALSE(seq.OnKeyUp(kA));  // never pressed
  EXPECT_EQ(seq.pos, 1);
  EXPECT_TRUE(seq.OnKeyUp(kShift));
  EXPECT_FALSE(seq.OnKeyUp(kShift));
  // Only the two real transitions were recorded.
  EXPECT_EQ(seq.pos, 2);
  EXPECT_TRUE(seq.NoKeydown());

  // The snapshot before each transition is still there.
  EXPECT_EQ(seq.KeyState(0)[kShift], 0);
  EXPECT_EQ(seq.KeyState(1)[kShift], 1);
  EXPECT_EQ(seq.KeyState(2)[kShift], 0);  // slot 63, the empty start
}

TEST_F(KeySequenceTest, CombinationsAndString) {
  seq.OnKeyDown(kShift);
  seq.OnKeyDown(kA);
  // String lists the keys held down in ascending code order, each followed by a comma.
  EXPECT_EQ(seq.String(), "16,65,");
  struct Case {
    std::vector<uint16_t> keys;
    bool just;
  };
  // JustKeydown with a set is true only when exactly those keys are down, in any order. A subset,
  // a superset or a code above 255 fails.
  const Case cases[] = {
      {{kShift, kA}, true}, {{kA, kShift}, true},      {{kA}, false},         {{kShift}, false},
      {{}, false},          {{kShift, kA, kB}, false}, {{kShift, kB}, false}, {{kShift, kA + 256}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seq.JustKeydown(c.keys), c.just) << c.keys.size();
  }
  // A single key matches only when it is the only key down.
  EXPECT_FALSE(seq.JustKeydown(kA));
  EXPECT_FALSE(seq.NoKeydown());

  seq.OnKeyUp(kShift);
  EXPECT_TRUE(seq.JustKeydown(kA));
  EXPECT_FALSE(seq.JustKeydown(uint16_t(kA + 256)));  // compared unchanged
  EXPECT_FALSE(seq.JustKeydown(uint16_t{0xFFFF}));
  EXPECT_EQ(seq.String(), "65,");

  seq.OnKeyDown(255);
  seq.OnKeyDown(0);
  seq.OnKeyDown(kCtrl);
  EXPECT_EQ(seq.String(), "0,17,65,255,");
}

TEST_F(KeySequenceTest, UniqueDownUp) {
  struct Step {
    uint16_t key;
    bool down;
    uint64_t at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint16_t asked;
    bool unique;
    uint64_t ms;
  };
  // UniqueDownUp succeeds only when the newest event releases the asked key and the event before
  // it pressed that key. ms is then the release tick minus the press tick, 1150 - 1000 = 150. The
  // difference is taken modulo 2^32, so going from 0xFFFFFFF0 to 0x10 gives 0x20.
  const Case cases[] = {
      {"tap", {{kA, true, 1000}, {kA, false, 1150}}, kA, true, 150},
      {"other key asked", {{kA, true, 1000}, {kA, false, 1150}}, kB, false, 0},
      {"something between", {{kA, true, 1000}, {kB, true, 1010}, {kA, false, 1020}}, kA, false, 0},
      {"still down", {{kA, true, 1000}}, kA, false, 0},
      {"released after another",
       {{kB, true, 0}, {kB, false, 5}, {kA, true, 10}, {kA, false, 40}},
       kA,
       true,
       30},
      {"non-convert tap", {{kNonConvert, true, 5000}, {kNonConvert, false, 5199}}, kNonConvert, true, 199},
      // The tick is a 32-bit counter; a tap across its wrap is still a short tap.
      {"tick wraps", {{kA, true, 0xFFFFFFF0u}, {kA, false, 0x10}}, kA, true, 0x20},
  };
  for (const auto& c : cases) {
    // Clear before each case keeps earlier events out of the newest two.
    seq.Clear();
    for (const Step& s : c.steps) {
      g_now = s.at;
      if (s.down) {
        seq.OnKeyDown(s.key);
      } else {
        seq.OnKeyUp(s.key);
      }
    }
    uint64_t ms = 12345;
    EXPECT_EQ(seq.UniqueDownUp(c.asked, &ms), c.unique) << c.name;
    EXPECT_EQ(ms, c.unique ? c.ms : 12345u) << c.name;
  }
}

TEST_F(KeySequenceTest, RingKeepsTheLast64Transitions) {
  // 65 transitions: press and release A alternately, each at its own tick.
  for (int i = 0; i < 65; ++i) {
    g_now = 100 + i;
    if (i % 2 == 0) {
      ASSERT_TRUE(seq.OnKeyDown(kA));
    } else {
      ASSERT_TRUE(seq.OnKeyUp(kA));
    }
  }
  // 65 writes into 64 slots put the last one in slot 0 over the first, and pos moves to 1.
  EXPECT_EQ(seq.pos, 1);  // the 65th took slot 0 again
  EXPECT_EQ(seq.events[0].tick, 164u);
  for (int n = 0; n < 64; ++n) {
    uint16_t key = 0;
    bool down = false;
    uint64_t tick = 0;
    seq.GetKey(&key, &down, &tick, n);
    // Age n from the newest is transition 64 - n; even transitions are presses, at tick 100 plus
    // their number.
    const int i = 64 - n;  // the transition this record must be
    EXPECT_EQ(key, kA) << n;
    EXPECT_EQ(down, i % 2 == 0) << n;
    EXPECT_EQ(tick, uint64_t(100 + i)) << n;
    EXPECT_EQ(seq.KeyState(n)[kA], i % 2 == 0 ? 1 : 0) << n;
  }
  struct IndexCase {
    int n, slot;
  };
  // Index(n) is pos - 1 - n wrapped into 0..63, also for negative and extreme n: with pos 1, both
  // Index(-1) and Index(INT_MAX) give 1.
  const IndexCase indices[] = {{0, 0}, {1, 63}, {63, 1}, {64, 0}, {-1, 1}, {INT_MIN, 0}, {INT_MAX, 1}};
  for (const auto& c : indices) EXPECT_EQ(seq.Index(c.n), c.slot) << c.n;
  seq.GetKey(nullptr, nullptr, nullptr, 0);  // nothing asked, nothing written
}

TEST_F(KeySequenceTest, HighKeyCodesUseTheirLowByte) {
  // Only the low byte of a code is kept, so 0x141 is recorded as A and 0x241 releases it.
  EXPECT_TRUE(seq.OnKeyDown(0x141));  // 'A' + 256
  uint16_t key = 0;
  seq.GetKey(&key, nullptr, nullptr, 0);
  EXPECT_EQ(key, kA);
  EXPECT_EQ(seq.String(), "65,");
  EXPECT_FALSE(seq.OnKeyDown(kA));  // the same key, already down
  EXPECT_TRUE(seq.OnKeyUp(0x241));
  EXPECT_TRUE(seq.NoKeydown());
}

class LiveKeys : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  // Each query is logged in asked and answered from the down set.
  bool IsKeyDown(uint16_t vk) override {
    asked.push_back(vk);
    return down.count(vk) != 0;
  }
  std::set<uint16_t> down;
  std::vector<uint16_t> asked;
};

TEST_F(KeySequenceTest, NoKeydownRTAsksTheLiveState) {
  LiveKeys live;
  SetUiServices(&live);
  // A key that is down in the record does not affect NoKeydownRT, which asks only the live state.
  seq.OnKeyDown(kA);  // the recorded state does not count
  EXPECT_TRUE(seq.NoKeydownRT());
  const std::set<uint16_t> asked(live.asked.begin(), live.asked.end());
  ASSERT_EQ(live.asked.size(), asked.size());  // each key once
  ASSERT_FALSE(live.asked.empty());
  EXPECT_EQ(live.asked.front(), 'A');
  EXPECT_EQ(live.asked.back(), 0x79);  // F10

  struct Case {
    uint16_t key;
    bool tracked;
  };
  // A code marked true must be seen when held. A code marked false is not polled, so holding it
  // alone still reads as no key down.
  const Case cases[] = {
      {'A', true},   {'Z', true},   {'0', true},   {'9', true},   {0x08, true},  {0x09, true},  {0x0C, true},
      {0x0D, true},  {0x10, true},  {0x11, true},  {0x12, true},  {0x1B, true},  {0x20, true},  {0x25, true},
      {0x28, true},  {0x2D, true},  {0x2E, true},  {0x6B, true},  {0x6D, true},  {29, true},    {0x21, true},
      {0x22, true},  {0x70, true},  {0x79, true},  {0x7A, false}, {0x14, false}, {0x23, false}, {0x24, false},
      {0x60, false}, {0x5B, false}, {0xA0, false},
  };
  for (const auto& c : cases) {
    live.down = {c.key};
    EXPECT_EQ(seq.NoKeydownRT(), !c.tracked) << c.key;
  }
  // The fake is uninstalled so later tests do not call an object that no longer exists.
  SetUiServices(nullptr);
}

}  // namespace
}  // namespace sarn
