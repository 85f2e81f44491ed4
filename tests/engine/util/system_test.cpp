/*
 * Tests the system helpers that pass key state, message pumping and the wait cursor on to
 * installed UI services. With no services installed they return defaults and do nothing. With
 * FakeUi installed, each call is recorded in order, and the handle from BeginWaitCursor must come
 * back to EndWaitCursor.
 */
#include "engine/util/system.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

// Records what the engine asks of the windowing system.
class FakeUi : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override {
    calls.push_back("begin");
    // Returns the address of previous as the handle, so the test can check that the same handle
    // comes back.
    return &previous;
  }
  void EndWaitCursor(CursorHandle c) override {
    calls.push_back("end");
    restored = c;
  }
  void ProcessMessages() override { calls.push_back("pump"); }
  // Only key 0x11 reads as held.
  bool IsKeyDown(uint16_t key) override { return key == 0x11; }

  int previous = 0;
  CursorHandle restored = nullptr;
  std::vector<const char*> calls;
};

TEST(System, HeadlessDefaults) {
  // With no services installed, keys read as up and the cursor and message calls do nothing.
  EXPECT_FALSE(IsKeydown(0x10));
  ProcessMessages();
  EndWaitCursor(BeginWaitCursor());
  EXPECT_GE(NProcessorNum(), 1);
}

TEST(System, CallsTheInstalledServices) {
  FakeUi ui;
  SetUiServices(&ui);
  EXPECT_TRUE(IsKeydown(0x11));
  EXPECT_FALSE(IsKeydown(0x12));
  CursorHandle c = BeginWaitCursor();
  ProcessMessages();
  EndWaitCursor(c);
  // The services are removed before the checks, so a failing ASSERT cannot leave the fake
  // installed after ui is destroyed.
  SetUiServices(nullptr);
  EXPECT_EQ(ui.restored, &ui.previous);
  ASSERT_EQ(ui.calls.size(), 3u);
  EXPECT_STREQ(ui.calls[0], "begin");
  EXPECT_STREQ(ui.calls[1], "pump");
  EXPECT_STREQ(ui.calls[2], "end");
}

}  // namespace
}  // namespace sarn
