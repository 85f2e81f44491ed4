/*
 * Tests for mirroring and flipping layers, pixel selections and vector objects. Pixel tests check
 * where a marked pixel lands, that applying the same flip twice gives back the original pixels,
 * and which undo record type is made. Selection tests check that only pixels inside the selection
 * or its bounds move, and whether the mask moves with them. Vector objects flip about the document
 * and add no undo step.
 */
#include "engine/ops/event_mirror.h"

#include <gtest/gtest.h>

#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {
namespace {

TEST(MirrorTest, WholeLayerTwiceGivesBackThePixelsWithTwoRecords) {
  CStackDoc d({P0()}, 0);
  CImageTile32& img = d.Layer()->img32;
  img.PixelSet(3, 5, TBpp32(0xFF102030));
  const auto before = Snapshot(img);
  // Mirroring moves x to Width - 1 - x, so (3, 5) lands at (Width - 4, 5) and its old place is
  // cleared.
  EXPECT_EQ(EventLayerMirror(&d.hub), 0x121);
  EXPECT_EQ(img.PixelGet(img.Width() - 1 - 3, 5).Word(), 0xFF102030u);
  EXPECT_EQ(img.PixelGet(3, 5).Word(), 0u);
  EXPECT_EQ(d.LastLabel(), "Layer Edit (Mirror)");
  EventLayerMirror(&d.hub);
  EXPECT_EQ(Snapshot(img), before);
  // Each flip records its own step, even when the second undoes the first.
  EXPECT_EQ(d.undo.steps, 2);
  d.Undo();
  d.Undo();
  EXPECT_EQ(Snapshot(img), before);

  // Flipping upside down maps y to Height - 1 - y in the same way.
  EventLayerUpsideDown(&d.hub);
  EXPECT_EQ(img.PixelGet(3, img.Height() - 1 - 5).Word(), 0xFF102030u);
  EXPECT_EQ(d.LastLabel(), "Layer Edit (Upside Down)");
  d.Undo();
  EXPECT_EQ(Snapshot(img), before);
  d.Redo();
  EXPECT_EQ(img.PixelGet(3, img.Height() - 1 - 5).Word(), 0xFF102030u);
}

TEST(MirrorTest, RectangleSelectionFlipsInsideItsBoundsOnly) {
  CStackDoc d({P0()}, 0);
  CImageTile32& img = d.Layer()->img32;
  img.PixelSet(2, 2, TBpp32(0xFFFF0000));   // inside the rectangle
  img.PixelSet(40, 2, TBpp32(0xFF00FF00));  // outside
  d.SelectRect(0, 0, 10, 10);
  // A rectangle selection flips inside its bounds, x 0..9, so x 2 goes to 7 and the mask is
  // unchanged.
  d.Select()->kind = kSelectRect;
  const auto mask = Snapshot(d.Mask());
  EventLayerMirror(&d.hub);
  EXPECT_EQ(img.PixelGet(7, 2).Word(), 0xFFFF0000u);
  EXPECT_EQ(img.PixelGet(2, 2).Word(), 0u);
  EXPECT_EQ(img.PixelGet(40, 2).Word(), 0xFF00FF00u);
  EXPECT_EQ(Snapshot(d.Mask()), mask);
  // Only a rectangle of pixels is recorded, not the mask.
  EXPECT_EQ(d.undo.NextUndo()->type, kUndoRect32);
}

TEST(MirrorTest, FreeSelectionFlipsSelectedPixelsAndTheMask) {
  CStackDoc d({P0()}, 0);
  CImageTile32& img = d.Layer()->img32;
  // The shape: x 0..3 at 255 and x 4 at 128 on row 1; its bounds are x 0..4.
  for (int x = 0; x < 4; ++x) d.Mask().PixelSet(x, 1, TBpp8(255));
  d.Mask().PixelSet(4, 1, TBpp8(128));
  d.Select()->kind = kSelectShape;
  img.PixelSet(4, 1, TBpp32(0xFF0000FF));
  img.PixelSet(0, 1, TBpp32(0xFF00FF00));
  const auto layer0 = Snapshot(img);
  const auto mask0 = Snapshot(d.Mask());
  EventLayerMirror(&d.hub);
  // Alpha 255 under mask 128: 127 stays in place, 128 travels to the mirrored x 0.
  EXPECT_EQ(img.PixelGet(0, 1).a, 128);
  EXPECT_EQ(img.PixelGet(4, 1).Word(), 0xFF00FF00u);
  // The mask is mirrored too: 128 moves to x 0 and 255 to x 4.
  EXPECT_EQ(d.Mask().PixelGet(0, 1).v, 128);
  EXPECT_EQ(d.Mask().PixelGet(4, 1).v, 255);
  // The record holds both the layer and the mask, so Undo restores both.
  EXPECT_EQ(d.undo.NextUndo()->type, kUndoLayerSelect);
  d.Undo();
  EXPECT_EQ(Snapshot(img), layer0);
  EXPECT_EQ(Snapshot(d.Mask()), mask0);
}

TEST(MirrorTest, SelectedFlipOn8BitLayersOrsOntoWhatItLandsOn) {
  CImageTile8 layer;
  layer.Resize(16, 4);
  CImageTile8 mask;
  mask.Resize(16, 4);
  mask.PixelSet(0, 0, TBpp8(255));
  layer.PixelSet(0, 0, TBpp8(0x0F));
  layer.PixelSet(3, 0, TBpp8(0xF0));  // outside the selection, inside the bounds
  // Only (0, 0) is selected; its 0x0F lands on x 3 inside the bounds 0..3 and is ORed with the
  // 0xF0 there, giving 0xFF.
  MirrorSelected8(layer, mask, NRECT(0, 0, 4, 1), 0, 0, true);
  EXPECT_EQ(layer.PixelGet(0, 0).v, 0);
  EXPECT_EQ(layer.PixelGet(3, 0).v, 0xFF);
}

}  // namespace
}  // namespace sarn::testing

#include "engine/vector/manga_vector.h"

namespace sarn::testing {
namespace {

TEST(MirrorTest, ObjectsFlipAboutTheDocumentCentreWithoutARecordOfTheirOwn) {
  COpsDoc d(100, 80, kLayerVector);
  CMangaVector* v = d.doc.AddVector(d.Layer(), 1);
  v->prop.type = kVectorRect;
  v->rect = NRECT(10, 5, 20, 10);
  CMangaVector* other = d.doc.AddVector(d.Layer(), 2);
  other->prop.type = kVectorRect;
  other->rect = NRECT(0, 0, 5, 5);
  d.Layer()->vectors.ClearSelection();
  d.Layer()->vectors.SetSelected(0, true);
  EXPECT_EQ(EventLayerMirror(&d.hub), 0x121);
  // The selected rectangle at x 10 with width 20 in a 100-wide document goes to 100 - 10 - 20 =
  // 70.
  EXPECT_EQ(d.Layer()->vectors.At(0)->rect.x, 70);
  EXPECT_EQ(d.Layer()->vectors.At(1)->rect.x, 0);  // not selected
  EXPECT_EQ(d.undo.steps, 0);
}

}  // namespace
}  // namespace sarn::testing
