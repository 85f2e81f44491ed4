/*
 * Tests that the hub reaches the operations through an IEventOps interface, whether it is set on
 * the hub or installed globally. Each interface call returns true only when it changed the
 * document and recorded a step, so the step count must match the number of true results.
 */
#include "engine/ops/event_ops_impl.h"

#include <gtest/gtest.h>

#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::CountNonZero;

// The hub reaches the operations through the interface it was given; each call
// reports whether it recorded a step.
TEST(EventOpsWiring, GesturesReachTheOperationsThroughTheHub) {
  COpsDoc d(200, 100, kLayer8bpp);
  d.hub.ops = &DocumentEventOps();
  IEventOps& ops = d.hub.Ops();
  EXPECT_TRUE(ops.EventFillRect(d.hub, 10, 10, 20, 10, 20, 10, Bpp32(0xFF000000), 255));
  // The 20x10 rectangle at (10, 10) fills 200 pixels.
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 200);
  EXPECT_TRUE(ops.EventSelectRect(d.hub, 0, 0, 50, 50, 50, 50, soNew));
  EXPECT_EQ(d.LastLabel(), "Select (Rect)");
  EXPECT_TRUE(ops.EventSelectMove(d.hub, 5, 5));
  EXPECT_TRUE(ops.EventFillBucket(d.hub, 30, 30, Bpp32(0xFF000000), 255, 0, nullptr));
  EXPECT_EQ(d.LastLabel(), "Fill (Bucket)");
  EXPECT_TRUE(ops.EventSelectClear(d.hub));
  // A refused call reports that nothing changed.
  SetEventLocked(true);
  // The locked call returns false and is left out of the step count.
  EXPECT_FALSE(ops.EventFillPolygon(d.hub, {{0, 0}, {50, 0}, {50, 50}}, Bpp32(0xFF000000), 255));
  SetEventLocked(false);
  EXPECT_TRUE(ops.EventFillPolygon(d.hub, {{0, 0}, {50, 0}, {50, 50}}, Bpp32(0xFF000000), 255));
  // Six calls returned true: fill rect, select rect, select move, bucket, clear and polygon.
  EXPECT_EQ(d.undo.steps, 6);
}

TEST(EventOpsWiring, InstalledGloballyForHubsWithoutTheirOwn) {
  COpsDoc d(200, 100, kLayer32bpp);
  // The hub has no ops of its own here, so Ops() uses the global one.
  SetEventOps(&DocumentEventOps());
  EXPECT_TRUE(d.hub.Ops().EventFillGrad(d.hub, 0, 0, 100, 0, nullptr));
  SetEventOps(nullptr);
  // Once the global ops are removed, the call does nothing and returns false.
  EXPECT_FALSE(d.hub.Ops().EventFillGrad(d.hub, 0, 0, 100, 0, nullptr));
  EXPECT_EQ(d.undo.steps, 1);
}

}  // namespace
}  // namespace sarn
