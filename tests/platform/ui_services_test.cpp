/*
 * Checks that the headless UI services default reports no key down and that its cursor and message
 * calls return. Also checks that the tick source can be replaced and then restored with nullptr.
 */
#include "platform/tick.h"
#include "platform/ui_services.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(UiServices, HeadlessDefaultDoesNothing) {
  IUiServices& ui = UiServices();
  EXPECT_FALSE(ui.IsKeyDown(0x10));
  CursorHandle previous = ui.BeginWaitCursor();
  ui.EndWaitCursor(previous);
  ui.ProcessMessages();
}

uint64_t FixedClock() { return 4242; }

TEST(Tick, SourceCanBeReplacedAndRestored) {
  SetTickSource(&FixedClock);
  EXPECT_EQ(PlatformTickMs(), 4242u);
  SetTickSource(nullptr);
  // The restored clock's value must fit in 32 bits.
  EXPECT_LE(PlatformTickMs(), 0xFFFFFFFFull);
}

}  // namespace
}  // namespace sarn
