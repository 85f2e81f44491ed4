/*
 * Checks where a CMangaEvent's operations come from. With nothing installed, they change nothing
 * and fail. SetEventOps installs a global set, and an event's own ops pointer takes precedence
 * over it.
 */
#include "engine/input/event_ops.h"

#include <gtest/gtest.h>

#include "engine/input/manga_event.h"
#include "fake_event_ops.h"

namespace sarn {
namespace {

TEST(EventOps, HeadlessDefaultChangesNothingAndInstallIsReversible) {
  CMangaEvent event;
  EXPECT_FALSE(event.Ops().EventFillRect(event, 0, 0, 10, 10, 10, 10, TBpp32(), 255));
  EXPECT_EQ(event.Ops().EventLayerMove(event, true), 0);

  testing::CFakeEventOps global;
  SetEventOps(&global);
  event.Ops().EventSelectClear(event);
  EXPECT_EQ(global.Names(), std::vector<std::string>{"EventSelectClear"});

  // A hub's own operations win over the installed ones.
  testing::CFakeEventOps own;
  own.results["EventLayerMove"] = 0x13;
  event.ops = &own;
  EXPECT_EQ(event.Ops().EventLayerMove(event, true), 0x13);
  EXPECT_EQ(global.calls.size(), 1u);

  // Clearing both brings back the do-nothing default, and the global fake records no further
  // calls.
  SetEventOps(nullptr);
  event.ops = nullptr;
  EXPECT_FALSE(event.Ops().EventSelectClear(event));
  EXPECT_EQ(global.calls.size(), 1u);
}

}  // namespace
}  // namespace sarn
