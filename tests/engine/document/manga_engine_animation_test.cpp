/*
 * Checks how CMangaEngineAnimation turns the document's layers into animation frames and how it
 * builds onion-skin images from the frames next to the active one. A top-level layer is one frame,
 * and a folder together with the layers inside it is also one frame. Calling SetActive on the
 * engine refreshes activeFrame, prevOnion and nextOnion; the tests read those fields straight
 * after the call. When animation is enabled, the document composite shows only the active frame.
 */
#include "engine/document/manga_engine_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/document/raster_fixture.h"

namespace sarn {
namespace {

constexpr TBpp32 kBlack(0xFF000000u);

// Frames: A (index 0), folder F (index 2) holding B (index 1), C (index 3). A is
// drawn in its left quarter, B in the second quarter, C in the third.
class Frames : public ::testing::Test {
 protected:
  // A 256-px-wide canvas splits into 64-px quarters, which is where the fixture paints A, B and C.
  RasterDoc doc{256, 128};
  // The document owns this animation state; the reference lets the tests read the frame and onion
  // fields directly.
  CMangaEngineAnimation& anim = *doc.E().animation;
  CMangaLayer* a = nullptr;
  CMangaLayer* b = nullptr;
  CMangaLayer* f = nullptr;
  CMangaLayer* c = nullptr;

  void SetUp() override {
    a = doc.Add(kLayer32bpp, 0);
    Paint32(a, 0, 0, 64, 128, kBlack);
    b = doc.Add(kLayer8bpp, 1, 2);
    Paint8(b, 64, 0, 64, 128, 255);
    f = doc.Folder(2, -1, kModeNormal);
    c = doc.Add(kLayer1bpp, 3);
    Paint1(c, 128, 0, 64, 128);
  }
};

// FrameIndexes gives one frame number per layer index, so B and its folder share frame 1.
// LayerIndex goes the other way and gives the frame's top-level layer: for frame 1 that is the
// folder at 2, not B. Indexes out of range, in either direction, give -1.
TEST_F(Frames, FrameIndexesAndTheirTopLevelLayers) {
  EXPECT_EQ(anim.FrameIndexes(), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(anim.FrameIndex(1), 1);
  EXPECT_EQ(anim.FrameIndex(3), 2);
  EXPECT_EQ(anim.FrameIndex(4), -1);
  EXPECT_EQ(anim.FrameIndex(-1), -1);
  EXPECT_EQ(anim.LayerIndex(0), 0);
  EXPECT_EQ(anim.LayerIndex(1), 2);
  EXPECT_EQ(anim.LayerIndex(2), 3);
  EXPECT_EQ(anim.LayerIndex(3), -1);
  EXPECT_EQ(anim.LayerIndex(-1), -1);
  EXPECT_EQ(anim.GetExportLayerIndex(), (std::vector<int>{0, 2, 3}));
}

TEST_F(Frames, NeighboursOfTheActiveFrame) {
  doc.E().SetActive(1);  // inside the folder: frame 1
  // Next and Prev give layer indexes of top-level frame layers. From frame 1 the next is C at 3
  // and the previous is A at 0; past the last or first frame they give -1.
  EXPECT_EQ(anim.NextIndex(), 3);
  EXPECT_EQ(anim.PrevIndex(), 0);
  doc.E().SetActive(3);
  EXPECT_EQ(anim.NextIndex(), -1);
  EXPECT_EQ(anim.PrevIndex(), 2);
  doc.E().SetActive(0);
  EXPECT_EQ(anim.PrevIndex(), -1);
}

// With A active there is no earlier frame, so prevOnion has no tiles. NextOnion(level) returns
// shrunken levels: level 0 is nextOnion itself, and level 1 halves coordinates, so (40, 2) lands
// in B's columns 64..127. Level 8 lies beyond the levels, so it gives null.
TEST_F(Frames, OnionImagesOfTheNeighbouringFrames) {
  anim.enabled = true;
  doc.E().SetActive(0);
  EXPECT_EQ(anim.activeFrame, 0);
  EXPECT_EQ(anim.prevOnion.TileGet(0, 0), nullptr);
  EXPECT_EQ(anim.prevOnion.TileGet(1, 0), nullptr);
  ASSERT_EQ(anim.nextOnion.Width(), 256);
  EXPECT_EQ(anim.nextOnion.PixelGet(70, 5).v, 255);  // B, through its folder
  EXPECT_EQ(anim.nextOnion.PixelGet(5, 5).v, 0);
  EXPECT_EQ(anim.nextOnion.PixelGet(130, 5).v, 0);
  ASSERT_NE(anim.NextOnion(1), nullptr);
  EXPECT_EQ(anim.NextOnion(1)->PixelGet(40, 2).v, 255);
  EXPECT_EQ(anim.NextOnion(0), &anim.nextOnion);
  EXPECT_EQ(anim.NextOnion(8), nullptr);

  // Moving to frame 1 rebuilds both onions, so A becomes the previous frame and C the next.
  doc.E().SetActive(1);
  EXPECT_EQ(anim.activeFrame, 1);
  EXPECT_EQ(anim.prevOnion.PixelGet(5, 5).v, 255);    // A
  EXPECT_EQ(anim.nextOnion.PixelGet(130, 5).v, 255);  // C
  EXPECT_EQ(anim.nextOnion.PixelGet(70, 5).v, 0);
}

// A hidden folder leaves frame 1's onion without tiles. C is hidden and nearly transparent, yet as
// the only layer of its frame it still appears at full value 255.
TEST_F(Frames, HiddenFolderFrameIsEmptySingleLayerFrameAlwaysShown) {
  anim.enabled = true;
  f->visible = false;
  c->visible = false;
  c->alpha = 1;
  doc.E().SetActive(0);
  EXPECT_EQ(anim.nextOnion.TileGet(0, 0), nullptr);
  doc.E().SetActive(1);
  EXPECT_EQ(anim.nextOnion.PixelGet(130, 5).v, 255);
}

// With animation on, only frame 1 (B) reaches the composite; A and C come out transparent.
// Switching it off brings every frame back.
TEST_F(Frames, CompositeShowsTheActiveFrameWhileOn) {
  anim.enabled = true;
  doc.E().SetActive(1);
  CImage32 out = doc.Composite(CRasterizeOption());
  EXPECT_EQ(out.PixelGet(5, 5).a, 0);
  EXPECT_EQ(out.PixelGet(70, 5), kBlack);
  EXPECT_EQ(out.PixelGet(130, 5).a, 0);
  anim.enabled = false;
  out = doc.Composite(CRasterizeOption());
  EXPECT_EQ(out.PixelGet(5, 5), kBlack);
  EXPECT_EQ(out.PixelGet(130, 5), kBlack);
}

// A single frame has no neighbours, so both onions stay empty. The onion tints and their opacity
// are fixed values exposed as static functions.
TEST(OneFrame, BothOnionImagesEmpty) {
  RasterDoc doc(200, 100);
  Paint32(doc.Add(kLayer32bpp, 0), 0, 0, 200, 100, kBlack);
  CMangaEngineAnimation& anim = *doc.E().animation;
  anim.enabled = true;
  doc.E().SetActive(0);
  EXPECT_EQ(anim.prevOnion.TileGet(0, 0), nullptr);
  EXPECT_EQ(anim.nextOnion.TileGet(0, 0), nullptr);
  EXPECT_EQ(anim.NextIndex(), -1);
  EXPECT_EQ(anim.PrevIndex(), -1);
  EXPECT_EQ(anim.GetExportLayerIndex(), std::vector<int>{0});
  EXPECT_EQ(CMangaEngineAnimation::ColorPrev(), TBpp32(0, 0, 255, 255));
  EXPECT_EQ(CMangaEngineAnimation::ColorNext(), TBpp32(0, 255, 0, 255));
  EXPECT_EQ(CMangaEngineAnimation::Alpha(), 64);
}

}  // namespace
}  // namespace sarn
