/*
 * Tests for the bucket fill on raster layers. It fills the connected region under the click,
 * limited to the canvas and the selection, and records one undo step labelled "Fill (Bucket)". A
 * click on the outline colour is refused unless the UI services report key 0x11 held. bucketType
 * chooses whether the region is found in the merged image of all layers (0) or in the active layer
 * alone (1), and the fifth argument grows the region. Clicks are given in document coordinates and
 * mapped through the layer's offset.
 */
#include "engine/ops/event_fill_bucket.h"

#include <gtest/gtest.h>

#include "engine/ops/region_grow.h"
#include "platform/ui_services.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::CountNonZero;
using testing::Snapshot;

// UI services that report only key code 0x11 as down and do no cursor or message work.
class CCtrlHeld final : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  bool IsKeyDown(uint16_t k) override { return k == 0x11; }
};

// A 1-bit line-art document: a closed 40 x 30 box outline at (20, 20) in black.
void DrawBox(CImageTile1& img) {
  // Rows 20 and 49 and columns 20 and 59 give 136 outline pixels around a 38 x 28 interior.
  for (int x = 20; x < 60; ++x) {
    img.PixelSet(x, 20, TBpp1(1));
    img.PixelSet(x, 49, TBpp1(1));
  }
  for (int y = 20; y < 50; ++y) {
    img.PixelSet(20, y, TBpp1(1));
    img.PixelSet(59, y, TBpp1(1));
  }
}

TEST(BucketFill, FillsTheClickedRegionOnceAndUndoRestores) {
  COpsDoc d(200, 100, kLayer1bpp);
  DrawBox(d.Layer()->img1);
  d.doc.UpdateCopy();
  const auto before = Snapshot(d.Layer()->img1);
  EventFillBucket(&d.hub, 30, 30, Bpp32(0xFF000000), 0, nullptr);
  ASSERT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.LastLabel(), "Fill (Bucket)");
  // The 1064 interior pixels are filled and the 136 outline pixels stay set, 40 * 30 = 1200 in
  // all.
  EXPECT_EQ(CountNonZero(d.Layer()->img1), 40 * 30);
  d.Undo();
  EXPECT_EQ(Snapshot(d.Layer()->img1), before);
}

TEST(BucketFill, ClicksOutsideTheCanvasOnBlackOrOutsideTheSelectionDoNothing) {
  COpsDoc d(200, 100, kLayer1bpp);
  DrawBox(d.Layer()->img1);
  // The first four points lie just outside the 200 x 100 canvas and (20, 20) is on the black
  // outline. None of these clicks may record a step.
  for (auto [x, y] : {std::pair{-1, 5}, {200, 5}, {5, 100}, {5, -3}, {20, 20}}) {
    EventFillBucket(&d.hub, x, y, Bpp32(0xFF000000), 0, nullptr);
  }
  EXPECT_EQ(d.undo.steps, 0);
  d.SelectRect(25, 25, 10, 10);
  // (100, 80) lies outside the selected square 25..34, so nothing is filled.
  EventFillBucket(&d.hub, 100, 80, Bpp32(0xFF000000), 0, nullptr);
  EXPECT_EQ(d.undo.steps, 0);
  // Inside the selection the fill stays inside it.
  EventFillBucket(&d.hub, 30, 30, Bpp32(0xFF000000), 0, nullptr);
  EXPECT_EQ(d.undo.steps, 1);
  // Columns 24 and 35 are just outside the selection; (34, 34) is its last pixel inside.
  EXPECT_EQ(d.Layer()->img1.PixelGet(24, 30).Bit(), 0);
  EXPECT_EQ(d.Layer()->img1.PixelGet(34, 34).Bit(), 1);
  EXPECT_EQ(d.Layer()->img1.PixelGet(35, 30).Bit(), 0);
}

TEST(BucketFill, CtrlSuspendsTheProtectRule) {
  COpsDoc d(200, 100, kLayer1bpp);
  DrawBox(d.Layer()->img1);
  CCtrlHeld ctrl;
  SetUiServices(&ctrl);
  // (20, 20) is on the outline. With the key held the outline itself is filled white, and because
  // it is one connected ring, all of it clears.
  EventFillBucket(&d.hub, 20, 20, Bpp32(0xFFFFFFFF), 0, nullptr);
  // Reset so that later tests do not see the key held.
  SetUiServices(nullptr);
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(CountNonZero(d.Layer()->img1), 0);  // white clears the outline
}

TEST(BucketFill, MergedSeesOtherLayersAndActiveLayerIgnoresThem) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    COpsDoc d(200, 100, kLayer1bpp);
    DrawBox(d.Layer()->img1);
    int index = 0;
    CMangaLayer* top = d.doc.AddLayer1(&index, false);
    ASSERT_NE(top, nullptr);
    d.doc.SetActive(index);
    d.doc.UpdateCopy();
    d.control.bucketType = type;
    EventFillBucket(&d.hub, 30, 30, Bpp32(0xFF000000), 0, nullptr);
    // Merged mode finds the box interior through the lower layer, 38 * 28 pixels. Active-layer
    // mode sees only the empty top layer and fills all 200 * 100.
    EXPECT_EQ(CountNonZero(top->img1), type == 0 ? 38 * 28 : 200 * 100);
  }
}

TEST(BucketFill, GrowCoversSquareCornersAndAntiAliasingSoftensEdges) {
  COpsDoc d(200, 100, kLayer8bpp);
  // An 8-bit region: a 10 x 10 block of density 50.
  for (int y = 40; y < 50; ++y)
    for (int x = 40; x < 50; ++x) d.Layer()->img8.PixelSet(x, y, TBpp8(50));
  d.control.bucketType = 1;
  d.control.bucketProtect = false;
  // A grow of 3 widens the 10-pixel block by 3 on every side to 16 * 16. The corner pixel (37, 37)
  // is full, so the grown area keeps square corners.
  EventFillBucket(&d.hub, 45, 45, Bpp32(0xFF000000), 3, nullptr);
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 16 * 16);
  EXPECT_EQ(d.Layer()->img8.PixelGet(37, 37).v, 255);
  d.Undo();
  d.control.bucketAA = true;
  // Grow 0 with anti-aliasing on: some pixels near the block must end up between 0 and 255.
  EventFillBucket(&d.hub, 45, 45, Bpp32(0xFF000000), 0, nullptr);
  int partial = 0;
  for (int y = 30; y < 60; ++y)
    for (int x = 30; x < 60; ++x) {
      const int v = d.Layer()->img8.PixelGet(x, y).v;
      if (v != 0 && v != 255) ++partial;
    }
  EXPECT_GT(partial, 0);
}

TEST(BucketFill, ActiveLayerWithAnOffsetFillsAtTheClickedDocumentPosition) {
  COpsDoc d(300, 200, kLayer8bpp);
  CMangaLayer* layer = d.Layer();
  // The layer starts 128 pixels left of the document, so layer column = document column + 128.
  layer->ofsx = -128;
  layer->Initialize(300 + 128, 200);
  // A wall at document column 100 (layer column 228).
  for (int y = 0; y < 200; ++y) layer->img8.PixelSet(228, y, TBpp8(255));
  d.doc.UpdateCopy();
  d.control.bucketType = 1;
  d.control.bucketProtect = false;
  EventFillBucket(&d.hub, 150, 10, Bpp32(0xFF000000), 0, nullptr);
  EXPECT_EQ(layer->img8.PixelGet(128 + 150, 10).v, 255);
  EXPECT_EQ(layer->img8.PixelGet(128 + 50, 10).v, 0);
  // The count is the wall's 200 pixels plus document columns 101 to 299 (199 columns of 200 rows),
  // all filled from the click right of the wall.
  EXPECT_EQ(CountNonZero(layer->img8), 200 + 199 * 200);
}

TEST(BucketFill, ColourZeroErasesAndTheLockRefuses) {
  COpsDoc d(200, 100, kLayer32bpp);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) d.Layer()->img32.PixelSet(x, y, Bpp32(0xFF00FF00));
  d.control.bucketType = 1;
  SetEventLocked(true);
  // While events are locked the fill records nothing.
  EventFillBucket(&d.hub, 10, 10, Bpp32(0), 0, nullptr);
  EXPECT_EQ(d.undo.steps, 0);
  SetEventLocked(false);
  EventFillBucket(&d.hub, 10, 10, Bpp32(0), 0, nullptr);
  // The fill leaves the lock released, and colour 0 erases the whole green block.
  EXPECT_FALSE(EventLocked());
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(CountNonZero(d.Layer()->img32), 0);
}

}  // namespace
}  // namespace sarn
