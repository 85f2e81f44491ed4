/*
 * Tests canvas-wide operations on a fresh `COpsDoc` fixture per case: trimming to a selection,
 * rotating, deleting draft layers, and filling or clearing the selected area. Each test drives an
 * `Event*` function through the document's hub, then checks canvas size, layer pixels, the
 * selection mask and the undo history. Several cases also check refusals (an event lock, an
 * all-zero mask, a drag in progress, nothing left after deletion); these must return 0 and record
 * no undo step.
 */
#include "engine/ops/event_canvas.h"

#include <gtest/gtest.h>

#include "engine/input/manga_event_mouse.h"
#include "engine/ops/event_select.h"
#include "engine/ops/event_select_tool.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::CountNonZero;

TEST(Trim, RectangleSelectionEndsEmptyAndAnAllZeroSelectionDoesNothing) {
  COpsDoc d(300, 200);
  // Selects a 50×40 rectangle at (10, 20), so trimming must shrink the 300×200 canvas to exactly
  // that size.
  EventSelectRect(&d.hub, 10, 20, 50, 40, 50, 40, 0);
  EXPECT_TRUE(CanTrim(&d.hub));
  EXPECT_EQ(EventTrim(&d.hub, nullptr), 17);
  EXPECT_EQ(d.doc.width, 50);
  EXPECT_EQ(d.doc.height, 40);
  // Trimming to a plain rectangle leaves no selection behind in the new canvas.
  EXPECT_EQ(CountNonZero(d.Mask()), 0);

  COpsDoc z(300, 200);
  // Allocating a tile without writing to it means trimming must look at mask values, not at which
  // tiles exist.
  z.Mask().TileAlloc(1, 1);  // a tile holding only zeros
  EXPECT_FALSE(CanTrim(&z.hub));
  EXPECT_EQ(EventTrim(&z.hub, nullptr), 0);
  EXPECT_EQ(z.doc.width, 300);
  EXPECT_EQ(z.doc.height, 200);
  EXPECT_EQ(z.undo.steps, 0);
  // The event lock is global, so it is cleared again before the test ends to keep later tests
  // unaffected.
  SetEventLocked(true);
  EXPECT_EQ(EventTrim(&d.hub, nullptr), 0);
  SetEventLocked(false);
}

TEST(Trim, EllipseSelectionStaysSelectedInsideTheNewCanvas) {
  COpsDoc d(300, 200);
  EventSelectEllipse(&d.hub, 100, 50, 80, 60, 80, 60, 0);
  // The ellipse lies entirely inside its 80×60 box, so every selected pixel must survive the trim
  // with no loss.
  const int selected = CountNonZero(d.Mask());
  EventTrim(&d.hub, nullptr);
  EXPECT_EQ(d.doc.width, 80);
  EXPECT_EQ(CountNonZero(d.Mask()), selected);
}

TEST(Rotate, RecordsTheRotationKindOfEachType) {
  // Maps each rotate type to the `rotType` its undo record must carry; types 2, 3 and 4 record 3,
  // 4 and 2.
  const int kinds[5] = {0, 1, 3, 4, 2};
  for (int type = 0; type < 5; ++type) {
    COpsDoc d(300, 200);
    EXPECT_EQ(EventRotate(&d.hub, type), 2720);
    ASSERT_NE(d.undo.NextUndo(), nullptr);
    EXPECT_EQ(d.undo.NextUndo()->type, kUndoRotate);
    EXPECT_EQ(d.undo.NextUndo()->rotType, kinds[type]);
  }
  COpsDoc d(300, 200);
  EventRotate(&d.hub, 0);
  // Type 0 swaps the sides: 300×200 becomes 200 wide, and one undo restores 300.
  EXPECT_EQ(d.doc.width, 200);
  d.Undo();
  EXPECT_EQ(d.doc.width, 300);
}

TEST(DraftDelete, RemovesEveryDraftAndNeverTheLastSurvivor) {
  COpsDoc d(100, 100);
  int index = 0;
  // The fixture's initial layer plus four added ones gives five layers, alternating draft and
  // survivor from the bottom.
  d.Layer()->draft = true;                            // bottom
  d.doc.AddLayer8(&index, false);                     // survivor
  d.doc.AddLayer1(&index, false)->draft = true;       // middle
  d.doc.AddLayer32(&index, false, false);             // survivor
  d.doc.AddLayer8(&index, false)->draft = true;       // top
  ASSERT_EQ(d.doc.layers.Count(), 5);
  EXPECT_TRUE(CanDraftDelete(&d.hub));
  EXPECT_EQ(EventDraftDelete(&d.hub), 2720);
  EXPECT_EQ(d.doc.layers.Count(), 2);
  // Only the 8-bit and 32-bit survivors remain, and the active index lands on the upper one. A
  // single undo brings back all five layers.
  EXPECT_EQ(d.doc.ActiveIndex(), 1);
  d.Undo();
  EXPECT_EQ(d.doc.layers.Count(), 5);

  // A draft folder takes its children with it: nothing would survive.
  COpsDoc f(100, 100);
  // Layers are built by hand so that ids and parent ids can be set directly.
  f.doc.layers.clear();
  auto push = [&](TLayerType type, int id, int parent) {
    CMangaLayer* l = f.doc.layers.add(nullptr);
    l->core = &f.doc;
    l->Initialize(100, 100);
    l->type = type;
    l->id = id;
    l->parentId = parent;
    return l;
  };
  // The child with id 11 sits below its folder (id 10, parent -1); deleting the draft folder would
  // remove both, so the operation must be refused.
  push(kLayer8bpp, 11, 10);
  CMangaLayer* folder = push(kLayerFolder, 10, -1);
  folder->mode = kModeThrough;
  folder->draft = true;
  f.doc.SetActive(1);
  EXPECT_FALSE(CanDraftDelete(&f.hub));
  EXPECT_EQ(EventDraftDelete(&f.hub), 0);
  EXPECT_EQ(f.undo.steps, 0);
  EXPECT_EQ(f.doc.layers.Count(), 2);
}

TEST(FillSelect, WholeLayerProtectAlphaAndOneBit) {
  COpsDoc d(200, 100);
  d.Layer()->img32.PixelSet(5, 5, Bpp32(0x800000FF));
  d.Layer()->protectAlpha = true;
  // With no selection the whole layer is filled; protectAlpha keeps each pixel's alpha.
  EXPECT_EQ(EventFillSelect(&d.hub, Bpp32(0xFFFF0000)), 545);
  // 0x800000FF filled with 0xFFFF0000 keeps alpha 0x80 and takes the new colour, giving
  // 0x80FF0000. A pixel with alpha 0 stays transparent.
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).Word(), 0x80FF0000u);
  EXPECT_EQ(d.Layer()->img32.PixelGet(6, 5).a, 0);

  COpsDoc b(200, 100, kLayer1bpp);
  // Mask values rise by 25 per column (0 to 225), so the two checks below bracket the 1-bit
  // cut-off: 125 gives 0 and 150 gives 1.
  for (int x = 0; x < 10; ++x) b.Mask().PixelSet(x, 0, TBpp8(static_cast<uint8_t>(x * 25)));
  EventFillSelect(&b.hub, Bpp32(0xFFFFFFFF));
  EXPECT_EQ(b.Layer()->img1.PixelGet(5, 0).Bit(), 0);  // 125
  EXPECT_EQ(b.Layer()->img1.PixelGet(6, 0).Bit(), 1);  // 150
  // A drag in progress refuses.
  b.hub.mouse->buttonDown = true;
  EXPECT_EQ(EventFillSelect(&b.hub), 0);
  b.hub.mouse->buttonDown = false;
}

TEST(FillBorder, InsideAlongTheCanvasEdgeAndBoundaryLineWidths) {
  COpsDoc d(200, 100, kLayer8bpp);
  // The rectangle covers x 0..49 and touches the canvas's left edge. With the third argument 0 and
  // width 3, the band is x 0..2 and 47..49 on row 40, all inside.
  d.SelectRect(0, 20, 50, 40);
  EventFillSelectBorder(&d.hub, Bpp32(0xFF000000), 0, 3, nullptr);
  EXPECT_EQ(d.Layer()->img8.PixelGet(0, 40).v, 255);   // along the canvas edge
  EXPECT_EQ(d.Layer()->img8.PixelGet(2, 40).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(3, 40).v, 0);
  EXPECT_EQ(d.Layer()->img8.PixelGet(47, 40).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(46, 40).v, 0);
  EXPECT_EQ(d.Layer()->img8.PixelGet(50, 40).v, 0);

  COpsDoc e(200, 100, kLayer8bpp);
  // The rectangle starts at x 60. With the third argument 2 and width 5, the band splits across
  // the boundary: 57..59 outside and 60..61 inside.
  e.SelectRect(60, 20, 50, 40);
  EventFillSelectBorder(&e.hub, Bpp32(0xFF000000), 2, 5, nullptr);
  int run = 0;
  for (int x = 50; x < 70; ++x) run += e.Layer()->img8.PixelGet(x, 40).v == 255;
  EXPECT_EQ(run, 5);
  EXPECT_EQ(e.Layer()->img8.PixelGet(57, 40).v, 255);  // 3 outside
  EXPECT_EQ(e.Layer()->img8.PixelGet(56, 40).v, 0);
  EXPECT_EQ(e.Layer()->img8.PixelGet(61, 40).v, 255);  // 2 inside
  EXPECT_EQ(e.Layer()->img8.PixelGet(62, 40).v, 0);
}

TEST(ClearSelect, FeatheredSelectionReducesAlphaByItsValue) {
  COpsDoc d(200, 100);
  for (int x = 0; x < 20; ++x) d.Layer()->img32.PixelSet(x, 0, Bpp32(0xFF00FF00));
  // Clearing subtracts the mask value from alpha: 255 clears fully and 100 leaves 255 − 100 = 155.
  // Unmasked pixels keep 255.
  d.Mask().PixelSet(3, 0, TBpp8(255));
  d.Mask().PixelSet(4, 0, TBpp8(100));
  EXPECT_EQ(EventClearSelect(&d.hub), 545);
  EXPECT_EQ(d.Layer()->img32.PixelGet(3, 0).a, 0);
  EXPECT_EQ(d.Layer()->img32.PixelGet(4, 0).a, 155);
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 0).a, 255);
}

}  // namespace
}  // namespace sarn
