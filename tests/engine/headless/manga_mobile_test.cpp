/*
 * Tests the CMangaMobile facade. The first group covers a fresh page, the levels gamma helper, how
 * new canvases clear the undo history, the per-layer property setters and their undo, indices that
 * name no layer, and rotation kinds. Later groups cover commands that push no step when they are
 * guarded, filters that record a step even when no pixel changes, starting and cancelling a
 * selection transform, previews that record nothing, and a canvas made from an image. Undo state
 * is observed through CanUndo, the return values of Undo and Redo, and History->steps.
 */
#include "engine/headless/manga_mobile.h"

#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/brush/manga_control.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {
namespace {

TEST(MangaMobile, ANewFacadeIsOneEmpty32BitPage) {
  CMangaMobile m;
  // A fresh facade is 500 x 700 with one 32-bit layer, no grid, no ruler and bezier 0; with
  // nothing to undo or redo, both calls return -1.
  EXPECT_EQ(m.Engine->Width(), 500);
  EXPECT_EQ(m.Engine->Height(), 700);
  EXPECT_EQ(m.Engine->layers.Count(), 1);
  EXPECT_EQ(m.GetLayerBpp(0), 32);
  EXPECT_FALSE(m.System->grid.gridShow);
  EXPECT_FALSE(m.System->rulerShow);
  EXPECT_EQ(m.Control->bezier, 0);
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.Undo(nullptr), -1);
  EXPECT_EQ(m.Redo(nullptr), -1);
}

TEST(MangaMobile, GammaOfTheLevelsArrows) {
  struct TCase {
    int low, middle, high;
    double gamma;
  };
  // Worked cases: middle 255 gives 1 + (255 / 256 - 0.5) * 8 = 1 + 0.49609375 * 8 = 4.96875, and
  // middle 130 gives 1 + 0.0078125 * 8 = 1.0625. Middle 127 gives 1.0, the same as 128.
  const TCase cases[] = {{0, 128, 255, 1.0}, {0, 64, 255, 0.5}, {0, 0, 255, 0.0}, {0, 255, 255, 4.96875},
                         {0, 127, 255, 1.0}, {0, 130, 255, 1.0 + (130.0 / 256 - 0.5) * 8}};
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(CMangaMobile::Gamma(c.low, c.middle, c.high), c.gamma) << c.middle;
}

TEST(MangaMobile, CanvasNewByDepthClearsTheHistory) {
  CMangaMobile m;
  m.AddLayer32();
  EXPECT_TRUE(m.CanUndo());
  // Making a 1-bit canvas clears the step pushed by AddLayer32, and its first layer is 1-bit; an
  // 8-bit canvas then sets both depth and width.
  EXPECT_TRUE(m.CanvasNew1(300, 200));
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.GetLayerBpp(0), 1);
  EXPECT_TRUE(m.CanvasNew8(30, 20));
  EXPECT_EQ(m.GetLayerBpp(0), 8);
  EXPECT_EQ(m.Engine->Width(), 30);
}

TEST(MangaMobile, APropertyOfALowerLayerIsUndoneOnThatLayer) {
  CMangaMobile m;
  m.AddLayer32();  // the new layer above becomes active
  ASSERT_EQ(m.Engine->layers.Count(), 2);
  ASSERT_EQ(m.Engine->ActiveIndex(), 1);
  // Only the low 8 bits are kept: 0x180 becomes 0x80. Layer 1, the active one, keeps 255.
  m.SetLayerAlpha(0, 0x180);  // the low 8 bits
  EXPECT_EQ(m.GetLayerAlpha(0), 0x80);
  EXPECT_EQ(m.GetLayerAlpha(1), 255);
  const std::u16string before = m.GetLayerName(0);
  m.SetLayerName(0, u"ink");
  EXPECT_EQ(m.GetLayerName(0), u"ink");
  // Undo runs newest first: the name comes back, then layer 0's alpha, even though layer 1 is
  // active.
  m.Undo(nullptr);
  EXPECT_EQ(m.GetLayerName(0), before);
  m.Undo(nullptr);
  EXPECT_EQ(m.GetLayerAlpha(0), 255);
  EXPECT_EQ(m.GetLayerAlpha(1), 255);
}

TEST(MangaMobile, AnIndexNamingNoLayerChangesNothing) {
  CMangaMobile m;
  // With one layer, index 1 names none, just as -1 and 1024 do; every setter ignores them,
  // GetLayerBpp returns -1, and no step is pushed.
  for (int index : {-1, 1, 1024}) {
    m.SetLayerAlpha(index, 3);
    m.SetLayerVisible(index, false);
    m.SetLayerName(index, u"x");
    m.SetLayerBlend(index, 2);
    EXPECT_EQ(m.GetLayerBpp(index), -1);
  }
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.GetLayerAlpha(0), 255);
  EXPECT_TRUE(m.GetLayerVisible(0));
}

TEST(MangaMobile, CanvasRotateOfAnUnknownKindPushesNothing) {
  CMangaMobile m;
  // Kinds 4 and -1 are unknown and push nothing. Kind 0 swaps 500 x 700 to 700 x 500, and undoing
  // it returns kUndoRotate.
  m.CanvasRotate(4);
  m.CanvasRotate(-1);
  EXPECT_FALSE(m.CanUndo());
  m.CanvasRotate(0);  // a quarter turn left
  EXPECT_EQ(m.Engine->Width(), 700);
  EXPECT_EQ(m.Engine->Height(), 500);
  EXPECT_EQ(m.Undo(nullptr), kUndoRotate);
  EXPECT_EQ(m.Engine->Width(), 500);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// History->steps counts the recorded steps.
int Steps(const CMangaMobile& m) { return m.History->steps; }

TEST(MangaMobileCommands, GuardedCommandsPushNothing) {
  CMangaMobile m;
  m.LayerMergeDown();  // the bottom layer is active
  EXPECT_FALSE(m.CanUndo());
  m.CanvasCrop();  // nothing selected
  EXPECT_FALSE(m.CanUndo());
  m.CanvasNew8(64, 64);
  // On the 8-bit canvas, the hue and lines filters are refused and push nothing.
  m.FilterHue(10, 100, 100);  // 32-bit layers only
  m.FilterLines(0, 128, 255);
  EXPECT_FALSE(m.CanUndo());
}

TEST(MangaMobileCommands, FiltersWithoutPixelChangesStillRecord) {
  CMangaMobile m;
  m.CanvasNew8(64, 64);
  m.Engine->ActiveLayer()->img8.PixelSet(5, 5, TBpp8(200));
  // Kind 0 leaves the 8-bit value 200 as it is, yet still records a step; kind 7 records a second,
  // and the pixel is still 200 after both.
  m.FilterSimple(0);  // grey by luma does nothing to ink
  EXPECT_EQ(Steps(m), 1);
  m.FilterSimple(7);
  EXPECT_EQ(Steps(m), 2);
  EXPECT_EQ(m.Engine->ActiveLayer()->img8.PixelGet(5, 5).v, 200);
}

TEST(MangaMobileCommands, AMosaicBelowOneCellPixelIsOnePixel) {
  CMangaMobile m;
  m.CanvasNew(40, 40);
  m.Engine->ActiveLayer()->img32.PixelSet(3, 3, TBpp32(0xFF112233u));
  // Sizes 0 and -5 each record one step, and the pixel is unchanged, as with a one-pixel cell.
  for (int size : {0, -5}) m.FilterMosaic(size);
  EXPECT_EQ(Steps(m), 2);
  EXPECT_EQ(m.Engine->ActiveLayer()->img32.PixelGet(3, 3).Word(), 0xFF112233u);
}

TEST(MangaMobileCommands, MergeDownIsOneUndoableStep) {
  CMangaMobile m;
  m.AddLayer32();
  ASSERT_EQ(m.Engine->layers.Count(), 2);
  ASSERT_TRUE(m.CanLayerMerge());
  const int before = Steps(m);
  m.LayerMergeDown();
  EXPECT_EQ(m.Engine->layers.Count(), 1);
  // Merging down removes one layer in exactly one step, and one undo brings back both layers.
  EXPECT_EQ(Steps(m), before + 1);
  m.Undo(nullptr);
  EXPECT_EQ(m.Engine->layers.Count(), 2);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(MangaMobileTransform, NothingToTransformStartsNothing) {
  CMangaMobile m;
  // With no pixels on the layer, nothing starts: cancel returns false, done returns 0, and no step
  // is pushed.
  m.BeginSelectTransform(0);  // the layer has no pixels
  EXPECT_FALSE(m.CancelSelectTransform());
  EXPECT_EQ(m.DoneSelectTransform(0), 0);
  EXPECT_FALSE(m.CanUndo());
}

TEST(MangaMobileTransform, AStartedTransformCanBeCancelled) {
  CMangaMobile m;
  m.CanvasNew(200, 200);
  m.OnResize(200, 200);
  m.Engine->ActiveLayer()->img32.PixelSet(20, 20, TBpp32(0xFF0000FFu));
  m.BeginSelectTransform(0);
  // Cancelling a started transform returns true only once; afterwards the pixel is as it was
  // drawn.
  EXPECT_TRUE(m.CancelSelectTransform());
  EXPECT_FALSE(m.CancelSelectTransform());
  EXPECT_EQ(m.Engine->ActiveLayer()->img32.PixelGet(20, 20).Word(), 0xFF0000FFu);
}

TEST(MangaMobilePreview, PreviewsPushNoRecord) {
  CMangaMobile m;
  m.CanvasNew(300, 300);
  m.OnResize(300, 300);
  m.Engine->ActiveLayer()->img32.PixelSet(5, 5, TBpp32(0xFF00FF00u));
  // None of the four previews records a step or leaves the layer's pixel changed.
  m.FilterGaussPreview(2.0f);
  m.FilterMosaicPreview(0);
  m.FilterHuePreview(30, 100, 100);
  m.FilterLinesPreview(0, 128, 255);
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.Engine->ActiveLayer()->img32.PixelGet(5, 5).Word(), 0xFF00FF00u);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(MangaMobileImage, ANewCanvasFromAnImageTakesItsPixels) {
  CMangaMobile m;
  m.AddLayer32();
  CImageViewWin32 image;
  ASSERT_TRUE(image.Resize(40, 30));
  image.Fill(TBpp32(0xFF336699u));
  // The image replaces the two-layer page with one layer of its size, clears the history, and its
  // colour fills the layer down to the far corner.
  EXPECT_TRUE(m.CanvasNew(nullptr, image));
  EXPECT_FALSE(m.CanUndo());
  EXPECT_EQ(m.Engine->Width(), 40);
  EXPECT_EQ(m.Engine->Height(), 30);
  EXPECT_EQ(m.Engine->layers.Count(), 1);
  EXPECT_EQ(m.Engine->ActiveLayer()->img32.PixelGet(39, 29).Word(), 0xFF336699u);
}

}  // namespace
}  // namespace sarn
