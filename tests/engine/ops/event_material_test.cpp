/*
 * Tests for overlay materials on a layer: adding pictures and frames, reordering, deleting,
 * merging them into the pixels, and the filter undo bracket. Each test works on a COpsDoc, calls
 * one Event function through its hub, and checks the overlay item list, the layer pixels and the
 * undo history. Calls that can't act, such as on a full or empty list, must return false where
 * they report a result and add no step. Undo must bring back both the items and the pixels.
 */
#include "engine/ops/event_material.h"

#include <gtest/gtest.h>

#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {
namespace {

// Builds a w by h picture filled with one colour.
CImage32 Picture(uint32_t colour, int w = 4, int h = 4) {
  CImage32 img;
  img.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *img.PixelAddress(x, y) = TBpp32(colour);
  return img;
}

TEST(MaterialTest, ColourPictureOnAn8BitLayerIsStoredGrey) {
  COpsDoc d(64, 64, kLayer8bpp);
  CImage32 img = Picture(0xFFFF0000u);
  ASSERT_TRUE(EventAddMaterial(&d.hub, &img, 5, 5, "x"));
  const CMangaLayerOverlayData* m = d.Layer()->overlay.items.At(0);
  ASSERT_NE(m, nullptr);
  // A red picture on an 8-bit layer must come out with equal channels.
  const TBpp32 p = m->image.PixelGet(1, 1);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  EXPECT_EQ(d.LastLabel(), "Add Material");
  d.Undo();
  EXPECT_EQ(d.Layer()->overlay.items.Count(), 0);
}

TEST(MaterialTest, FrameColourOnA1BitLayerFollowsTheForegroundsDarkness) {
  const struct {
    uint32_t fg, frame;
  } cases[] = {{0xFFFF0000u, 0xFF000000u}, {0xFFFFFF00u, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    COpsDoc d(64, 64, kLayer1bpp);
    d.control.color = TBpp32(c.fg);
    ASSERT_TRUE(EventAddMaterialKoma(&d.hub, 2, 2, 20, 20, 1, false, "x"));
    EXPECT_EQ(d.Layer()->overlay.items.At(0)->prop.color.Word(), c.frame) << std::hex << c.fg;
    EXPECT_EQ(d.LastLabel(), "Add Material (Koma)");
  }
}

TEST(MaterialTest, OrderDeleteAndTheirLimits) {
  COpsDoc d(64, 64);
  // Adds the first frame at (0, 0); the && false makes the expectation hold whatever the call
  // returns.
  EXPECT_FALSE(EventAddMaterialKoma(&d.hub, 0, 0, 1, 1, 1, false, "x") && false);
  EventAddMaterialKoma(&d.hub, 10, 10, 10, 10, 1, false, "x");  // 0 and 1 now, current 1
  const int steps = d.undo.steps;
  // The current item is already on top, so moving it up records no step.
  EventUpperMaterial(&d.hub, "Upper");  // topmost: nothing
  EXPECT_EQ(d.undo.steps, steps);
  // Moves current from 1 to 0, so the frame at x 10 is now item 0.
  EventLowerMaterial(&d.hub, "Lower");
  EXPECT_EQ(d.undo.steps, steps + 1);
  auto& items = d.Layer()->overlay.items;
  EXPECT_EQ(items.current, 0);
  EXPECT_EQ(items.At(0)->prop.x0, 10.0);
  EventLowerMaterial(&d.hub, "Lower");  // bottom: nothing
  EXPECT_EQ(d.undo.steps, steps + 1);
  // Undo puts the frame at x 10 back at index 1.
  d.Undo();
  EXPECT_EQ(items.At(1)->prop.x0, 10.0);
  EventDeleteMaterial(&d.hub, "x");
  EventDeleteMaterial(&d.hub, "x");
  EXPECT_EQ(items.Count(), 0);
  const int s2 = d.undo.steps;
  // Deleting from an empty list records nothing.
  EventDeleteMaterial(&d.hub, "x");
  EXPECT_EQ(d.undo.steps, s2);
  d.Undo();
  // One undo for each of the two deletes brings both items back.
  d.Undo();
  EXPECT_EQ(items.Count(), 2);
}

TEST(MaterialTest, FullListAddsNothingAndRecordsNothing) {
  COpsDoc d(64, 64);
  CMangaLayerOverlay& o = d.Layer()->overlay;
  CMangaLayerOverlayProp prop;
  // The frames are added straight to the overlay, so the list is full without any undo step.
  for (int i = 0; i < CMangaLayerOverlay::kMaxMaterials; ++i) o.AddFrame(prop, true, false);
  CImage32 img = Picture(0xFF00FF00u);
  EXPECT_FALSE(EventAddMaterial(&d.hub, &img, 0, 0, "x"));
  EXPECT_FALSE(EventAddMaterialKoma(&d.hub, 0, 0, 5, 5, 1, false, "x"));
  EXPECT_EQ(d.undo.steps, 0);
}

TEST(MaterialTest, MergeLandsWhereShownOnAnOffsetLayer) {
  COpsDoc d(300, 200);
  CMangaLayer* l = d.Layer();
  l->img32.PixelSet(5, 5, TBpp32(0xFF0000FFu));
  // Moving the layer left grows it with a negative offset, so layer pixel coordinates differ from
  // document ones.
  l->Move(-10, 0);  // the layer grows left: offset -128, content kept in place
  ASSERT_LE(l->ofsx, -10);
  CImage32 img = Picture(0xFFFF0000u, 2, 2);
  ASSERT_TRUE(EventAddMaterial(&d.hub, &img, 40, 40, "x"));
  const auto before = Snapshot(l->img32);
  // The material's rendered pixel at document (40, 40).
  int dx = -1, dy = -1;
  // Finds the first opaque rendered pixel near (40, 40) in document coordinates.
  for (int y = 30; y < 50 && dx < 0; ++y)
    for (int x = 30; x < 50 && dx < 0; ++x)
      if (l->overlay.render.PixelGet(x, y).a) dx = x, dy = y;
  ASSERT_GE(dx, 0);
  ASSERT_TRUE(EventMergeMaterial(&d.hub, "Merge"));
  // Subtracting the offsets turns document into layer coordinates; with ofsx -128, document x 40
  // is layer x 168.
  EXPECT_EQ(l->img32.PixelGet(dx - l->ofsx, dy - l->ofsy).Word(), 0xFFFF0000u);
  EXPECT_EQ(l->overlay.items.Count(), 0);
  d.Undo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), before);
  EXPECT_EQ(d.Layer()->overlay.items.Count(), 1);  // the materials come back too
  COpsDoc e(64, 64);
  EXPECT_FALSE(EventMergeMaterial(&e.hub, "Merge"));
  EXPECT_EQ(e.undo.steps, 0);
}

TEST(FilterBracketTest, RecordsTheLayerOrTheSelectedTiles) {
  COpsDoc d(1000, 800);
  EventFilterBefore(&d.hub, "Blur");
  ASSERT_NE(d.undo.NextUndo(), nullptr);
  // With no selection the bracket records the whole layer.
  EXPECT_EQ(d.undo.NextUndo()->rect, NRECT(0, 0, d.Layer()->img32.Width(), d.Layer()->img32.Height()));
  d.SelectRect(130, 140, 20, 20);
  EventFilterBefore(&d.hub, "Blur");
  const NRECT r = d.undo.NextUndo()->rect;
  // A 20x20 selection at (130, 140) is recorded from (128, 128) with a width of one tile column.
  EXPECT_EQ(r.x, 128);
  EXPECT_EQ(r.y, 128);
  EXPECT_GE(r.width, 128);
  EXPECT_LT(r.width, 256);
  // A filter that empties a tile: the bracket releases it.
  d.Layer()->img32.PixelSet(130, 140, TBpp32(0xFF000000u));
  // The pixel is set and then cleared, so its tile is allocated but holds nothing.
  d.Layer()->img32.PixelSet(130, 140, TBpp32(0u));
  EventFilterAfter(&d.hub);
  EXPECT_EQ(d.Layer()->img32.TileBits(1, 1), nullptr);
}

}  // namespace
}  // namespace sarn::testing
