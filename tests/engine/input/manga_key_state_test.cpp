/*
 * Checks how CMangaKeyState turns the keys held in a CKeySequence into tool meanings. Each case
 * presses keys into a fresh sequence, builds the state over it and checks every query in kQueries
 * against the set of names expected to hold. Releasing a key after construction changes the
 * answers, so the state reads the sequence as it is now. AtClearPoints instead reads the installed
 * UI services and ignores the sequence.
 */
#include "engine/input/manga_key_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/util/key_sequence.h"
#include "platform/ui_services.h"

namespace sarn {
namespace {

// Every query of the key state, by name, so a case can list the ones that hold.
struct Query {
  // Every query is a const member taking no argument, so one pointer type covers them all.
  const char* name;
  bool (CMangaKeyState::*fn)() const;
};
// A query left out of this table is never checked by HeldKeysToMeanings.
const Query kQueries[] = {
    {"add", &CMangaKeyState::OnSelectAdd},
    {"sub", &CMangaKeyState::OnSelectSub},
    {"inv", &CMangaKeyState::OnSelectInv},
    {"new", &CMangaKeyState::OnSelectNew},
    {"selectable", &CMangaKeyState::OnSelectable},
    {"pensize", &CMangaKeyState::OnPenSize},
    {"eraser", &CMangaKeyState::OnEraser},
    {"active", &CMangaKeyState::OnActive},
    {"handmove", &CMangaKeyState::OnHandMove},
    {"handrot", &CMangaKeyState::OnHandRot},
    {"spoit", &CMangaKeyState::OnSpoit},
    {"stampget", &CMangaKeyState::OnStampGet},
    {"zoomin", &CMangaKeyState::OnZoomIn},
    {"zoomout", &CMangaKeyState::OnZoomOut},
    {"straight", &CMangaKeyState::OnStraightBrush},
};

TEST(MangaKeyState, HeldKeysToMeanings) {
  struct Case {
    std::vector<uint16_t> keys;
    std::set<std::string> holds;
  };
  // With no keys, only new and selectable hold. The last case, four keys at once, matches no
  // meaning but new.
  const Case cases[] = {
      {{}, {"new", "selectable"}},
      {{0x10}, {"add", "selectable", "straight"}},
      {{0x11}, {"sub", "selectable"}},
      {{0x10, 0x11}, {"inv", "selectable"}},
      {{0x10, 'Q'}, {"new"}},
      {{0x11, 0x12}, {"new", "pensize"}},
      {{'Z'}, {"new", "eraser"}},
      {{'A'}, {"new", "active"}},
      {{0x20}, {"new", "handmove"}},
      {{0x1D}, {"new", "handrot"}},
      {{0x20, 0x10}, {"new", "handrot"}},
      {{0x20, 0x12}, {"new", "handrot"}},
      {{0x12}, {"new", "spoit", "stampget"}},
      {{0x20, 0x11}, {"new", "zoomin"}},
      {{0x20, 0x11, 0x12}, {"new", "zoomout"}},
      {{0x20, 0x11, 0x12, 0x10}, {"new"}},
  };
  for (const Case& c : cases) {
    CKeySequence seq;
    for (uint16_t k : c.keys) seq.OnKeyDown(k);
    // The state is built after the keys go down; ReleasedKeysNoLongerCount shows it also sees
    // later changes.
    CMangaKeyState state(&seq);
    for (const Query& q : kQueries) {
      // A query must hold exactly when its name is listed, so every unlisted meaning is checked to
      // be false.
      EXPECT_EQ((state.*q.fn)(), c.holds.count(q.name) == 1)
          << q.name << " with " << c.keys.size() << " keys";
    }
  }
}

TEST(MangaKeyState, ReleasedKeysNoLongerCount) {
  CKeySequence seq;
  CMangaKeyState state(&seq);
  seq.OnKeyDown(0x20);
  seq.OnKeyDown(0x11);
  EXPECT_TRUE(state.OnZoomIn());
  seq.OnKeyUp(0x11);
  EXPECT_FALSE(state.OnZoomIn());
  EXPECT_TRUE(state.OnHandMove());
}

// A state built without a sequence answers as one with an empty sequence: new and selectable hold,
// and hand move does not.
TEST(MangaKeyState, WithoutHistoryNoKeyIsHeld) {
  CMangaKeyState state;
  EXPECT_TRUE(state.OnSelectNew());
  EXPECT_TRUE(state.OnSelectable());
  EXPECT_FALSE(state.OnHandMove());
}

class EscLive : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  // Only code 0x1B reads as held, and only while down is set.
  bool IsKeyDown(uint16_t vk) override { return down && vk == 0x1B; }
  bool down = false;
};

TEST(MangaKeyState, ClearPointsReadsTheLiveKeyboard) {
  EscLive live;
  SetUiServices(&live);
  CKeySequence seq;
  seq.OnKeyDown(0x1B);  // the history does not count
  CMangaKeyState state(&seq);
  EXPECT_FALSE(state.AtClearPoints());
  live.down = true;
  EXPECT_TRUE(state.AtClearPoints());
  // Removes the services before live goes out of scope.
  SetUiServices(nullptr);
}

}  // namespace
}  // namespace sarn
