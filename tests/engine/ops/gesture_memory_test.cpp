// Gestures that run out of memory: watched as the canvas watches them, each ends with
// the shortage known (and its amount where one buffer was too big) and the document as
// it was, with no step in its history, wherever on the way the memory ran out; with
// memory there, the same gesture goes in as one step.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/document/memory_rollback.h"
#include "engine/ops/event_fill_bucket.h"
#include "engine/ops/event_fill_grad.h"
#include "engine/ops/event_select_tool.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::Pixels;

class GestureMemory : public ::testing::Test {
 protected:
  void TearDown() override {
    NImageMallocFailNext(0);
    SetMemoryCeiling(0);
  }
};

struct TShortGesture {
  const char* name;
  std::function<void(COpsDoc&)> run;
};

// A page of 300 x 200 with a little ink at its top left, so that the region the
// fills and the wand find is most of the page.
void InkLine(COpsDoc& d) {
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 3; ++x) d.Layer()->img32.PixelSet(x + 60, y, TBpp32(0xFF000000u));
  d.doc.UpdateCopy();
}

const TShortGesture kShortGestures[] = {
    {"bucket", [](COpsDoc& d) { EventFillBucket(&d.hub, 150, 100, Bpp32(0xFF2040A0), 1, nullptr); }},
    {"layer bucket",
     [](COpsDoc& d) {
       d.control.bucketType = 1;
       EventFillBucket(&d.hub, 150, 100, Bpp32(0xFF2040A0), 0, nullptr);
     }},
    {"gradient", [](COpsDoc& d) { EventFillGrad(&d.hub, 0, 0, 299, 199, nullptr); }},
    {"wand", [](COpsDoc& d) { EventSelectWand(&d.hub, 150, 100, 0, 1, nullptr); }},
};

TEST_F(GestureMemory, AGestureThatRunsShortLeavesTheDocumentAsItWas) {
  for (const TShortGesture& g : kShortGestures) {
    int shortRuns = 0;
    int takenBack = 0;  // short after the step was recorded
    // The first few allocations of the gesture, or later ones, fail for a while.
    for (const int skip : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89}) {
      SCOPED_TRACE(std::string(g.name) + " after " + std::to_string(skip));
      COpsDoc d;
      d.control.bucketProtect = false;
      InkLine(d);
      const auto pixels = Pixels(d.Layer()->img32);
      const auto mask = Pixels(d.Mask());
      CMemoryRollback rollback(&d.doc, &d.undoView, &d.undo);
      NImageMallocFailNext(4, skip);
      g.run(d);
      NImageMallocFailNext(0);
      const bool recorded = d.undo.changeCount != 0;
      if (rollback.RolledBack()) {
        ++shortRuns;
        takenBack += recorded;
        EXPECT_EQ(Pixels(d.Layer()->img32), pixels);
        EXPECT_EQ(Pixels(d.Mask()), mask);
        EXPECT_EQ(d.undo.steps, 0);
        EXPECT_EQ(d.undo.changeCount, 0);
        EXPECT_EQ(rollback.Watch().Text().rfind(u"Not enough memory", 0), 0u);
      } else {
        EXPECT_EQ(d.undo.steps, 1);
      }
      // Memory back: the gesture goes in whole.
      const int steps = d.undo.steps;
      g.run(d);
      EXPECT_EQ(d.undo.steps, steps + 1);
    }
    EXPECT_GT(shortRuns, 0) << g.name;
    EXPECT_GT(takenBack, 0) << g.name;
  }
}

TEST_F(GestureMemory, ABucketWhoseRegionBufferDoesNotFitSaysHowMuchWasMissing) {
  // The region's state over this page is about 16 MB, more than the memory left.
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    COpsDoc d(4200, 4200);
    d.control.bucketProtect = false;
    d.control.bucketType = type;
    CMemoryRollback rollback(&d.doc, &d.undoView, &d.undo);
    SetMemoryCeiling(8 << 20);
    EventFillBucket(&d.hub, 100, 100, Bpp32(0xFF000000), 0, nullptr);
    SetMemoryCeiling(0);
    ASSERT_TRUE(rollback.RolledBack());
    EXPECT_EQ(rollback.Watch().Text(), u"Not enough memory\n\n16 MB");
    EXPECT_EQ(d.undo.steps, 0);
    EXPECT_EQ(d.Layer()->img32.PixelGet(100, 100).a, 0);
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A step whose record cannot be applied under a lasting shortage is not taken back:
// the change stays on the page together with its step, so that it can still be
// undone once memory is back. Before, the step went and the change stayed with no
// way back.
TEST_F(GestureMemory, AStepThatCannotBeTakenBackStaysWithItsChange) {
  COpsDoc d;
  InkLine(d);
  const auto before = Pixels(d.Layer()->img32);
  CMemoryRollback rollback(&d.doc, &d.undoView, &d.undo);
  ASSERT_TRUE(d.undo.PushUndoLayer(d.Layer(), d.doc.ActiveIndex(), "Clear"));
  d.Layer()->img32.Clear();  // the change: putting the ink back needs new tiles
  NoteMemoryShortage();      // the command ran short after its step
  NImageMallocFailNext(1 << 20);
  EXPECT_TRUE(rollback.RolledBack());
  NImageMallocFailNext(0);
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(testing::CountNonZero(d.Layer()->img32), 0);
  d.Undo();
  EXPECT_EQ(Pixels(d.Layer()->img32), before);
}

}  // namespace
}  // namespace sarn
