// The gestures that report progress (gradient, bucket, wand) open the progress bracket
// themselves and close it whichever way they end: done, refused or cancelled.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/ops/event_fill_bucket.h"
#include "engine/ops/event_fill_grad.h"
#include "engine/ops/event_select_tool.h"
#include "engine/util/progress.h"
#include "tests/engine/document/fakes.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;

// g_gestureReports counts every call of GestureReport, and g_gestureCancel makes it return false,
// which a running gesture takes as the user's cancel; both are globals shared by every test here,
// so each test resets them before use.
int g_gestureReports = 0;
bool g_gestureCancel = false;
bool GestureReport(CProgressCallbackInfo) {
  ++g_gestureReports;
  return !g_gestureCancel;
}

long CountCalls(const std::vector<std::string>& calls, const char* what) {
  return std::count(calls.begin(), calls.end(), std::string(what));
}

struct TProgressGesture {
  const char* name;
  std::function<void(COpsDoc&)> run;
};

const TProgressGesture kProgressGestures[] = {
    {"gradient", [](COpsDoc& d) { EventFillGrad(&d.hub, 0, 0, 299, 199, &GestureReport); }},
    {"bucket", [](COpsDoc& d) { EventFillBucket(&d.hub, 10, 10, Bpp32(0xFF000000), 2, &GestureReport); }},
    {"wand", [](COpsDoc& d) { EventSelectWand(&d.hub, 10, 10, 0, 2, &GestureReport); }},
};

// For each gesture, on its layer unlocked and locked, the BeforeProgress calls of either kind must
// equal the AfterProgress calls, so a run refused on a locked layer leaves no bracket open.
// Unlocked, the gesture must open exactly one cancellable bracket and the last recorded call must
// be its close.
TEST(GestureProgress, EveryGestureClosesTheBracketItOpens) {
  for (const TProgressGesture& g : kProgressGestures) {
    for (const bool locked : {false, true}) {
      SCOPED_TRACE(std::string(g.name) + (locked ? " on a locked layer" : ""));
      COpsDoc d;
      d.control.bucketProtect = false;
      d.Layer()->locked = locked;
      testing::CRecordingProgressLink link;
      link.callback = &GestureReport;
      // Reset so one gesture's reports do not carry into the next.
      g_gestureReports = 0;
      g.run(d);
      EXPECT_EQ(CountCalls(link.calls, "BeforeProgress(true)") + CountCalls(link.calls, "BeforeProgress(false)"),
                CountCalls(link.calls, "AfterProgress"));
      if (!locked) {
        // Cancellable: the window waits a second before it shows.
        ASSERT_EQ(CountCalls(link.calls, "BeforeProgress(true)"), 1);
        EXPECT_EQ(link.calls.back(), "AfterProgress");
      }
    }
  }
}

// A callback that cancels on its first report must still leave the bracket opened first and closed
// last, with no step recorded and the layer's pixels unchanged.
TEST(GestureProgress, ACancelledGradientClosesTheBracketAndLeavesThePage) {
  COpsDoc d;
  testing::CRecordingProgressLink link;
  const auto before = testing::Pixels(d.Layer()->img32);
  g_gestureReports = 0;
  g_gestureCancel = true;
  // The first report of the render goes out at once.
  SetLastProgressTick(0);
  EventFillGrad(&d.hub, 0, 0, 299, 199, &GestureReport);
  // Cleared at once, because the flag is global and a later test would otherwise see every report
  // cancel.
  g_gestureCancel = false;
  EXPECT_GT(g_gestureReports, 0);
  ASSERT_FALSE(link.calls.empty());
  EXPECT_EQ(link.calls.front(), "BeforeProgress(true)");
  EXPECT_EQ(link.calls.back(), "AfterProgress");
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(testing::Pixels(d.Layer()->img32), before);
}

}  // namespace
}  // namespace sarn
