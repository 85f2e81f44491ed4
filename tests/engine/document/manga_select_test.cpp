#include "engine/document/manga_select.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/document/tile_bytes.h"
#include "engine/raster/image_malloc.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// A selection sized to a w x h canvas as the document engine sizes it.
void SizeTo(CMangaSelect& s, int w, int h) {
  s.mask.Resize(w, h);
  s.mipmap.Resize();
  s.ResizeThumb();
}

std::pair<int, int> LevelSize(const CMangaSelect& s, int k) {
  return {s.mipmap.Level(k)->Width(), s.mipmap.Level(k)->Height()};
}

TEST(MangaSelectTest, NewSelectionIsEmpty) {
  CMangaSelect s;
  EXPECT_EQ(s.owner, nullptr);
  EXPECT_EQ(s.mask.Width(), 0);
  EXPECT_EQ(s.mask.Height(), 0);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(LevelSize(s, k), std::make_pair(1, 1));
  EXPECT_EQ(s.thumb.width, 1);
  EXPECT_EQ(s.thumb.height, 1);
  EXPECT_TRUE(s.ants.segments.empty());
  EXPECT_EQ(s.kind, kSelectNone);
  EXPECT_FALSE(s.IsEdited());
  EXPECT_EQ(s.EditTime(), 0u);
  EXPECT_EQ(s.Size(), 0);
  // Updates of a selection not yet sized do nothing.
  s.OnUpdate();
  s.OnUpdate(0, 0, 10, 10);
  s.UpdateThumb();
}

TEST(MangaSelectTest, LevelAndThumbnailSizes) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> levels;
    int tw, th;
  };
  const Case cases[] = {
      {1000, 750, {{500, 376}, {250, 188}, {126, 94}, {62, 46}, {32, 24}, {16, 12}, {8, 6}}, 50, 37},
      {1, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, 50, 50},
      {2000, 1000, {{1000, 500}, {500, 250}, {250, 126}, {126, 62}, {62, 32}, {32, 16}, {16, 8}}, 50, 25},
      {1000, 2000, {{500, 1000}, {250, 500}, {126, 250}, {62, 126}, {32, 62}, {16, 32}, {8, 16}}, 25, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    CMangaSelect s;
    SizeTo(s, c.w, c.h);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(LevelSize(s, k), c.levels[k - 1]) << "level " << k;
    EXPECT_EQ(s.thumb.width, c.tw);
    EXPECT_EQ(s.thumb.height, c.th);
  }
}

class SelectFixture : public ::testing::Test {
 protected:
  CMangaSelect s;
  void SetUp() override { SizeTo(s, 1000, 500); }
  // Selects (x, y, w, h) fully and updates over it.
  void Select(int x, int y, int w, int h) {
    FillRect(s.mask, x, y, w, h, 255);
    s.OnUpdate(x, y, w, h);
  }
  uint8_t Level(int k, int x, int y) const { return s.mipmap.Level(k)->PixelGet(x, y).v; }
  uint8_t Thumb(int x, int y) const { return s.thumb.PixelGet(x, y).v; }
};

TEST_F(SelectFixture, UpdateOverARectangleReachesEveryLevelAndTheThumbnail) {
  Select(256, 128, 256, 128);
  EXPECT_EQ(Level(1, 128, 64), 255);
  EXPECT_EQ(Level(1, 127, 64), 0);
  EXPECT_EQ(Level(7, 2, 1), 255);
  EXPECT_EQ(Level(7, 0, 0), 0);
  // 1000 x 500 into 50 x 25: (256, 128) lands on (12, 6).
  EXPECT_EQ(Thumb(14, 7), 255);
  EXPECT_EQ(Thumb(2, 2), 0);
  EXPECT_EQ(Thumb(30, 20), 0);

  // Changing pixels outside the updated rectangle leaves the derived images stale
  // until their own update: only the 128-aligned rectangle is redone.
  FillRect(s.mask, 800, 300, 10, 10, 255);
  s.OnUpdate(256, 128, 1, 1);
  EXPECT_EQ(Level(1, 402, 152), 0);
  s.OnUpdate(800, 300, 10, 10);
  EXPECT_EQ(Level(1, 402, 152), 255);
}

TEST_F(SelectFixture, ClearNewAndFill) {
  Select(0, 0, 300, 300);
  s.kind = kSelectShape;
  s.ants.GetRegion(&s.mask);
  const int thumbCorner = Thumb(0, 0);
  ASSERT_EQ(thumbCorner, 255);

  s.Clear();
  EXPECT_EQ(AllocatedTiles(s.mask), 0);
  EXPECT_EQ(s.kind, kSelectNone);
  EXPECT_TRUE(s.ants.segments.empty());
  EXPECT_EQ(Level(1, 10, 10), 0);
  // The thumbnail waits for OnUpdateClear.
  EXPECT_EQ(Thumb(0, 0), 255);
  s.OnUpdateClear();
  EXPECT_EQ(Thumb(0, 0), 0);

  s.OnUpdateFill();
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(Level(k, 0, 0), 255) << k;
  EXPECT_EQ(Thumb(49, 24), 255);

  // A new mask known to be empty outside (600, 200, 100, 100): old levels go.
  s.mask.Clear();
  FillRect(s.mask, 600, 200, 100, 100, 255);
  s.OnUpdateNew(600, 200, 100, 100);
  EXPECT_EQ(Level(1, 10, 10), 0);
  EXPECT_EQ(Level(1, 320, 120), 255);
  EXPECT_EQ(Thumb(0, 0), 0);
  EXPECT_EQ(Thumb(32, 12), 255);
}

TEST_F(SelectFixture, CopyKeepsKindButNotTheEditMark) {
  CMangaCore core(nullptr, nullptr);
  s.owner = &core;
  Select(100, 100, 50, 50);
  s.ants.GetRegion(&s.mask);
  s.kind = kSelectRect;
  s.Edit();
  ASSERT_TRUE(s.IsEdited());
  ASSERT_GT(s.EditTime(), 0u);

  CMangaSelect d;
  d.Copy(&s);
  EXPECT_EQ(d.owner, &core);
  EXPECT_EQ(d.kind, kSelectRect);
  EXPECT_FALSE(d.IsEdited());
  EXPECT_EQ(d.EditTime(), 0u);
  EXPECT_EQ(d.mask.Width(), 1000);
  EXPECT_EQ(d.mask.PixelGet(120, 120).v, 255);
  EXPECT_EQ(d.mask.PixelGet(99, 120).v, 0);
  EXPECT_EQ(d.mipmap.Level(1)->PixelGet(60, 60).v, 255);
  EXPECT_EQ(LevelSize(d, 1), LevelSize(s, 1));
  EXPECT_EQ(d.thumb.width, 50);
  EXPECT_EQ(d.ants.segments, s.ants.segments);
  // The copy owns its tiles.
  s.mask.Clear();
  EXPECT_EQ(d.mask.PixelGet(120, 120).v, 255);
  EXPECT_EQ(TileBytes(d.mask), 4 * 16384);
  EXPECT_EQ(d.Size(), s.Size() + 4 * 16384);
}

TEST_F(SelectFixture, ResampleScalesTheMaskAndRebuildsEverything) {
  Select(100, 50, 200, 100);
  s.Resample(2000, 1000, nullptr);
  EXPECT_EQ(s.mask.Width(), 2000);
  EXPECT_EQ(s.mask.Height(), 1000);
  EXPECT_EQ(s.mask.PixelGet(200, 100).v, 255);
  EXPECT_EQ(s.mask.PixelGet(599, 299).v, 255);
  EXPECT_EQ(s.mask.PixelGet(199, 100).v, 0);
  EXPECT_EQ(s.mask.PixelGet(600, 150).v, 0);
  EXPECT_EQ(LevelSize(s, 1), std::make_pair(1000, 500));
  EXPECT_EQ(Level(1, 200, 100), 255);
  EXPECT_EQ(Level(1, 99, 50), 0);
  // The thumbnail keeps its size and shows the new mask.
  EXPECT_EQ(s.thumb.width, 50);
  EXPECT_EQ(Thumb(10, 5), 255);
  // The outline of the 400 x 200 rectangle.
  EXPECT_EQ(s.ants.segments.size(), 1200u);
  EXPECT_EQ(s.ants.maskWidth, 2000);

  // Halving averages the pixels across the old edge.
  CMangaSelect h;
  SizeTo(h, 100, 100);
  FillRect(h.mask, 0, 0, 51, 100, 255);
  h.Resample(50, 50, nullptr);
  EXPECT_EQ(h.mask.PixelGet(24, 10).v, 255);
  EXPECT_EQ(h.mask.PixelGet(25, 10).v, 127);
  EXPECT_EQ(h.mask.PixelGet(26, 10).v, 0);
}

TEST_F(SelectFixture, ResampleOfAnEmptySelection) {
  s.thumb.Fill(TBpp8(9));
  s.Resample(300, 700, nullptr);
  EXPECT_EQ(s.mask.Width(), 300);
  EXPECT_EQ(s.mask.Height(), 700);
  EXPECT_EQ(AllocatedTiles(s.mask), 0);
  EXPECT_EQ(LevelSize(s, 1), std::make_pair(150, 350));
  EXPECT_EQ(s.thumb.width, 50);
  EXPECT_EQ(s.thumb.height, 25);
  EXPECT_EQ(Thumb(0, 0), 0);
  EXPECT_EQ(Thumb(49, 24), 0);
}

TEST_F(SelectFixture, TrimCropsToTheRectangle) {
  Select(100, 100, 50, 50);
  NRECT r(120, 80, 300, 200);
  s.Trim(&r);
  EXPECT_EQ(s.mask.Width(), 300);
  EXPECT_EQ(s.mask.Height(), 200);
  EXPECT_EQ(s.mask.PixelGet(0, 20).v, 255);
  EXPECT_EQ(s.mask.PixelGet(29, 69).v, 255);
  EXPECT_EQ(s.mask.PixelGet(30, 20).v, 0);
  EXPECT_EQ(s.mask.PixelGet(0, 19).v, 0);
  EXPECT_EQ(LevelSize(s, 1), std::make_pair(150, 100));
  EXPECT_EQ(Level(1, 0, 10), 255);
  // Left edge on the canvas border: the border pass adds it a second time.
  EXPECT_EQ(s.ants.segments.size(), 2u * 30 + 2u * 50 + 50);

  // A rectangle away from every tile gives an empty mask of its size.
  NRECT far(200, 150, 60, 40);
  s.Trim(&far);
  EXPECT_EQ(s.mask.Width(), 60);
  EXPECT_EQ(s.mask.Height(), 40);
  EXPECT_EQ(AllocatedTiles(s.mask), 0);
  EXPECT_TRUE(s.ants.segments.empty());
}

TEST_F(SelectFixture, WithoutMemoryForTheCopyTheMaskStillTakesTheNewSize) {
  Select(100, 50, 200, 100);
  NImageMallocFailNext(1);
  s.Resample(2000, 1000, nullptr);
  NImageMallocFailNext(0);
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(s.mask.Width(), 2000);
  EXPECT_EQ(s.mask.Height(), 1000);
  EXPECT_EQ(AllocatedTiles(s.mask), 0);
  EXPECT_EQ(LevelSize(s, 1), std::make_pair(1000, 500));
  EXPECT_TRUE(s.ants.segments.empty());
}

TEST_F(SelectFixture, SizeCountsMaskAndLevelTiles) {
  Select(0, 0, 256, 128);
  // Two mask tiles and one tile on each of the seven levels.
  EXPECT_EQ(s.Size(), (2 + 7) * 16384);
}

TEST_F(SelectFixture, EditMark) {
  s.Edit();
  EXPECT_TRUE(s.IsEdited());
  const uint64_t t = s.EditTime();
  EXPECT_GT(t, 0u);
  s.SetEdited(false);
  EXPECT_FALSE(s.IsEdited());
  EXPECT_EQ(s.EditTime(), t);
}

}  // namespace
}  // namespace sarn
