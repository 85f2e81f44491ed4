/*
 * Tests for layer-stack moves, drops, adds, duplicates, removals, image pastes and homogenizing,
 * run against a CStackDoc or COpsDoc fixture. Each test builds a small stack from row values,
 * calls one Event function through the fixture's hub, and checks the resulting list order and
 * parents by original list position. It then checks the undo label and step count, and confirms
 * that Undo and Redo give back the states before and after the call. A refused call must leave the
 * stack unchanged and record no step.
 */
#include "engine/ops/event_layer_stack.h"

#include <gtest/gtest.h>

#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {
namespace {

// One row of the table: the stack, which layer is active, the direction of the one-step move, and
// the expected outcome.
struct TStepCase {
  const char* name;
  std::vector<TRow> rows;
  int active;
  bool up;
  std::vector<int> order;  // list positions bottom to top afterwards
  int parent;              // the moved layer's parent afterwards (list position)
  // Whether the move adds exactly one undo step; false cases skip the undo and redo checks.
  bool recorded;
};

// Row value {false, -1}, used wherever the case names say a plain layer at top level; in these
// tables -1 stands for no parent.
const TRow P{false, -1};

// One step up and down, row by row of the two tables, each undone and redone.
TEST(LayerStackTest, OneStepTables) {
  // Example: "up folder/plain same parent" has folder 1 holding 0, with plain 2 above; moving 1 up
  // takes its child along, so the order becomes {2, 0, 1} and the moved folder keeps no parent.
  const std::vector<TStepCase> cases = {
      {"up folder/folder", {F, F}, 0, true, {1, 0}, -1, true},
      {"up folder/plain same parent", {In(1), F, P}, 1, true, {2, 0, 1}, -1, true},
      {"up folder/plain other parent", {F, In(2), F}, 0, true, {0, 1, 2}, 2, true},
      {"up plain/its folder", {In(1), F}, 0, true, {1, 0}, -1, true},
      {"up plain/other folder", {P, F}, 0, true, {0, 1}, 1, true},
      {"up plain/plain same parent", {P, P}, 0, true, {1, 0}, -1, true},
      {"up plain/plain other parent", {P, In(2), F}, 0, true, {0, 1, 2}, 2, true},
      {"up top layer", {P, P}, 1, true, {0, 1}, -1, false},
      {"down bottom in folder", {In(1), F}, 0, false, {0, 1}, -1, true},
      {"down bottom at top level", {P, P}, 0, false, {0, 1}, -1, false},
      {"down folder block at 0", {In(1), FIn(2), F}, 1, false, {0, 1, 2}, -1, true},
      {"down folder onto folder", {F, F}, 1, false, {1, 0}, 0, true},
      {"down folder onto plain", {P, F}, 1, false, {1, 0}, -1, true},
      {"down plain onto folder", {F, P}, 1, false, {1, 0}, 0, true},
      {"down plain/plain same parent", {P, P}, 1, false, {1, 0}, -1, true},
      {"down plain/plain other parent", {P, In(2), F}, 1, false, {0, 1, 2}, -1, true},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh document, so the step count and the undo history start from that case
    // alone.
    CStackDoc d(c.rows, c.active);
    const std::vector<int> order0 = d.Order();
    const std::vector<int> parents0 = d.Parents();
    const int steps0 = d.undo.steps;
    if (c.up) EventLayerInsertUpper(&d.hub);
    else EventLayerInsertLower(&d.hub);
    EXPECT_EQ(d.Order(), c.order);
    EXPECT_EQ(d.ParentOf(c.active), c.parent);
    // Pos of the active layer's id must still give c.active, so the move keeps the moved layer
    // active.
    EXPECT_EQ(d.Pos(d.doc.ActiveLayer()->id), c.active);
    EXPECT_EQ(d.undo.steps - steps0, c.recorded ? 1 : 0);
    if (!c.recorded) continue;
    EXPECT_EQ(d.LastLabel(), "Layer (Inserts)");
    // Parents are taken after the move so Redo can be checked against them, not only against
    // c.order.
    const std::vector<int> parents1 = d.Parents();
    d.Undo();
    EXPECT_EQ(d.Order(), order0);
    EXPECT_EQ(d.Parents(), parents0);
    d.Redo();
    EXPECT_EQ(d.Order(), c.order);
    EXPECT_EQ(d.Parents(), parents1);
  }
}

TEST(LayerStackTest, DropUpwardsLandsBelowTarget) {
  CStackDoc d({P, P, P, P}, 0);
  // Layer 0 dropped at position 3 lands just below the target, so layers 1 and 2 drop one place
  // each: {1, 2, 0, 3}.
  EXPECT_EQ(EventLayerInsert(&d.hub, 3, 0, -1), 0x920);
  EXPECT_EQ(d.Order(), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_EQ(d.LastLabel(), "Layer (Insert)");
  d.Undo();
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 1, 2, 3}));
  d.Redo();
  EXPECT_EQ(d.Order(), (std::vector<int>{1, 2, 0, 3}));
}

TEST(LayerStackTest, DroppedLayerJoinsTheFolderBelowTheDropPoint) {
  // Layer 3 dropped between the folder's two children joins the folder.
  CStackDoc d({In(2), In(2), F, P}, 3);
  // The drop point 1 is inside folder 2's block, so layer 3 takes that folder as its parent and
  // ends up second in the list.
  EventLayerInsert(&d.hub, 1, 3, -1);
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 3, 1, 2}));
  EXPECT_EQ(d.ParentOf(3), 2);
  d.Undo();
  EXPECT_EQ(d.ParentOf(3), -1);
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(LayerStackTest, FolderDropInsideItsOwnBlockIsRefused) {
  // Folder 3 holds folder 2, which holds 0 and 1. Dropping 3 at 1 or 2 (inside its
  // own block) would make it a child of its own descendants.
  for (int to : {1, 2, 3}) {
    SCOPED_TRACE(to);
    CStackDoc d({In(2), In(2), FIn(3), F, P}, 3);
    // Position 3 is the folder itself; all three targets must leave order, parents and history
    // untouched.
    EXPECT_EQ(EventLayerInsert(&d.hub, to, 3, -1), 0x920);
    EXPECT_EQ(d.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(d.Parents(), (std::vector<int>{2, 2, 3, -1, -1}));
    EXPECT_EQ(d.undo.steps, 0);
  }
}

TEST(LayerStackTest, FolderDropMovesItsBlock) {
  CStackDoc d({P, In(2), F, P}, 2);
  // Position 4 is past the top of a four-entry list; folder 2 and its child 1 move together above
  // layer 3, and the child keeps its parent.
  EventLayerInsert(&d.hub, 4, 2, -1);
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 3, 1, 2}));
  EXPECT_EQ(d.ParentOf(1), 2);
  EXPECT_EQ(d.ParentOf(2), -1);
  EXPECT_EQ(d.LastLabel(), "Layer (Inserts)");
  d.Undo();
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(LayerStackTest, AddBelowClippingLayerClips) {
  CStackDoc d({P, P}, 0);
  d.doc.LayerAt(1)->clipping = true;
  // The new layer goes above the active layer 0, at index 1, and therefore sits under the clipping
  // layer; it takes on the clipping flag.
  EventLayerAdd(&d.hub, 8);
  ASSERT_EQ(d.doc.layers.Count(), 3);
  EXPECT_EQ(d.doc.ActiveIndex(), 1);
  EXPECT_EQ(d.doc.ActiveLayer()->type, kLayer8bpp);
  EXPECT_TRUE(d.doc.ActiveLayer()->clipping);
  EXPECT_EQ(d.LastLabel(), "Layer Add (8bpp)");
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), 2);
  // An unknown kind adds nothing; the count stays at 2 after the undo.
  EventLayerAdd(&d.hub, 7);  // no such kind
  EXPECT_EQ(d.doc.layers.Count(), 2);
}

TEST(LayerStackTest, DuplicateFolderRecordsTheDocument) {
  CStackDoc d({In(1), F, P}, 1);
  EventLayerDuplicate(&d.hub);
  // The folder and its child are both copied: 3 + 2 = 5 layers.
  EXPECT_EQ(d.doc.layers.Count(), 5);
  EXPECT_EQ(d.LastLabel(), "Folder (Copy)");
  d.Undo();
  EXPECT_EQ(d.Order(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(d.Parents(), (std::vector<int>{1, -1, -1}));

  // The label shows the record differs when the folder has no children.
  CStackDoc e({P, F}, 1);  // an empty folder: only the added layer is recorded
  EventLayerDuplicate(&e.hub);
  EXPECT_EQ(e.doc.layers.Count(), 3);
  EXPECT_EQ(e.LastLabel(), "Layer (Copy)");
}

TEST(LayerStackTest, RemoveRefusesTheLastLayerAndUndoesExactly) {
  CStackDoc one({P}, 0);
  // The only layer can't be removed, and the refusal records no step.
  EventLayerRemove(&one.hub);
  EXPECT_EQ(one.doc.layers.Count(), 1);
  EXPECT_EQ(one.undo.steps, 0);

  CStackDoc d({P, P}, 0);
  d.doc.LayerAt(0)->img32.PixelSet(3, 4, TBpp32(0xFF112233));
  d.doc.LayerAt(0)->name = u"bottom";
  // The pixel and the name are set before removal so Undo can be checked to bring back content,
  // not just a layer.
  const auto before = Snapshot(d.doc.LayerAt(0)->img32);
  EventLayerRemove(&d.hub);
  EXPECT_EQ(d.doc.layers.Count(), 1);
  EXPECT_EQ(d.LastLabel(), "Layer (Delete)");
  d.Undo();
  ASSERT_EQ(d.Order(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Snapshot(d.doc.LayerAt(0)->img32), before);
  EXPECT_EQ(d.doc.LayerAt(0)->name, u"bottom");
}

TEST(LayerStackTest, AddImageGrowsTheLayerToHoldIt) {
  CStackDoc d({P}, 0);
  CImage32 img;
  img.Resize(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) *img.PixelAddress(x, y) = TBpp32(0xFF00FF00);
  // A 20x10 image at (50, 60) ends at (69, 69), so the new layer must be at least 70 wide and
  // tall, with its corner pixel set.
  EXPECT_EQ(EventAddImage(&d.hub, &img, 50, 60, "Paste"), 0);
  ASSERT_EQ(d.doc.layers.Count(), 2);
  CMangaLayer* l = d.doc.ActiveLayer();
  EXPECT_GE(l->img32.Width(), 70);
  EXPECT_GE(l->img32.Height(), 70);
  EXPECT_EQ(l->img32.PixelGet(69, 69).Word(), 0xFF00FF00u);
  EXPECT_EQ(d.LastLabel(), "Paste");
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), 1);
}

}  // namespace
}  // namespace sarn::testing

namespace sarn::testing {
namespace {

TEST(LayerHomogenTest, DrawnPixelsTakeTheLevelThroughTheSelection) {
  // Homogenize sets every nonzero pixel of an 8-bit layer to the given level; without a selection
  // this covers the whole layer.
  COpsDoc d(300, 200, kLayer8bpp);
  CImageTile8& img = d.Layer()->img8;
  img.PixelSet(10, 10, TBpp8(40));
  img.PixelSet(200, 10, TBpp8(90));
  img.PixelSet(201, 10, TBpp8(90));
  const auto before = Snapshot(img);
  EventLayerHomogen(&d.hub, 200, nullptr);
  EXPECT_EQ(img.PixelGet(10, 10).v, 200);
  EXPECT_EQ(img.PixelGet(200, 10).v, 200);
  EXPECT_EQ(img.PixelGet(11, 10).v, 0);  // blank stays blank
  EXPECT_EQ(d.LastLabel(), "Layer (Homogenize)");
  d.Undo();
  EXPECT_EQ(Snapshot(img), before);

  // Only the selected pixels, half strength under a half-selected mask pixel; the
  // record covers the selection's tiles only.
  d.SelectRect(190, 0, 11, 20);
  // The rectangle covers x 190..200; mask 0 at 201 and 128 at 200 test an unselected pixel and a
  // half-selected one.
  d.Mask().PixelSet(201, 10, TBpp8(0));
  d.Mask().PixelSet(200, 10, TBpp8(128));
  EventLayerHomogen(&d.hub, 200, nullptr);
  EXPECT_EQ(img.PixelGet(10, 10).v, 40);
  // Half strength: 90 + (200 - 90) * 128 / 255 is about 145.
  EXPECT_NEAR(img.PixelGet(200, 10).v, 145, 1);
  EXPECT_EQ(img.PixelGet(201, 10).v, 90);
  // The record starts at x 128, not 0, so only the selection's tiles were saved.
  EXPECT_EQ(d.undo.NextUndo()->rect.x, 128);
  d.Undo();
  EXPECT_EQ(Snapshot(img), before);
}

TEST(LayerHomogenTest, OtherKindsAndTheLockChangeNothing) {
  COpsDoc d(64, 64);
  // The default document's layer is not 8-bit, so nothing is done or recorded.
  EventLayerHomogen(&d.hub, 100, nullptr);
  EXPECT_EQ(d.undo.steps, 0);
  COpsDoc e(64, 64, kLayer8bpp);
  e.Layer()->img8.PixelSet(1, 1, TBpp8(5));
  // While events are locked the call changes no pixel; the lock is released right after so other
  // tests aren't affected.
  SetEventLocked(true);
  EventLayerHomogen(&e.hub, 100, nullptr);
  SetEventLocked(false);
  EXPECT_EQ(e.Layer()->img8.PixelGet(1, 1).v, 5);
  EXPECT_EQ(e.undo.steps, 0);
}

}  // namespace
}  // namespace sarn::testing
