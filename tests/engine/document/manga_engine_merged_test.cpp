/*
 * Checks CMangaEngineMerged, a tile cache of the document composite with one valid flag per tile
 * and a chain of shrunken levels. AddDirty clears the flags of the tiles a rectangle touches and
 * grows a dirty rectangle. BuildMerged(percent) rebuilds one stale tile per call and returns true
 * once none is left. OnResize regrids the cache and marks every tile stale. When the cache is
 * disabled, it still tracks the dirty rectangle but builds nothing.
 */
#include "engine/document/manga_engine_merged.h"

#include <gtest/gtest.h>

#include "tests/engine/document/raster_fixture.h"

namespace sarn {
namespace {

constexpr TBpp32 kRed(0xFFFF0000u);

// A 300 x 200 document (3 x 2 tiles) with a red square in tile (0, 0) and nothing
// else, its cache switched on.
class MergedCache : public ::testing::Test {
 protected:
  // 300 x 200 with 128-px tiles gives 3 columns by 2 rows. valid is row-major, so index 1 is tile
  // (1, 0) and index 5 is tile (2, 1).
  RasterDoc doc{300, 200};
  CMangaEngineMerged& cache = *doc.E().merged;

  void SetUp() override {
    Paint32(doc.Add(kLayer32bpp, 1), 10, 10, 100, 100, kRed);
    cache.enabled = true;
  }
  // BuildMerged is called until it reports done. The guard caps the loop at 100 calls, so a cache
  // that never finishes fails the test instead of hanging it.
  void BuildAll() {
    int percent = 0;
    for (int guard = 0; guard < 100 && !cache.BuildMerged(percent); ++guard) {
    }
  }
  int StaleCount() const {
    int n = 0;
    for (bool b : cache.valid) n += b ? 0 : 1;
    return n;
  }
};

TEST_F(MergedCache, ResizeMakesEveryTileStale) {
  EXPECT_EQ(cache.valid.size(), 6u);
  EXPECT_EQ(StaleCount(), 6);
  EXPECT_FALSE(cache.MergedReady());
  BuildAll();
  EXPECT_TRUE(cache.MergedReady());
  // 400 x 130 gives ceil(400 / 128) = 4 columns by ceil(130 / 128) = 2 rows, so 8 flags.
  cache.OnResize(400, 130);
  EXPECT_EQ(cache.valid.size(), 8u);
  EXPECT_EQ(StaleCount(), 8);
  EXPECT_EQ(cache.merged.TileGet(0, 0), nullptr);
  EXPECT_FALSE(cache.MergedReady());
}

TEST_F(MergedCache, DirtyPointClearsOnlyItsTileAndIsRebuiltNext) {
  BuildAll();
  cache.DirtyRect().SetNull();
  cache.AddDirty(130, 0, 1, 1);
  EXPECT_EQ(cache.DirtyRect(), NRECT(130, 0, 1, 1));
  EXPECT_EQ(StaleCount(), 1);
  EXPECT_FALSE(cache.valid[1]);  // tile (1, 0)
  EXPECT_FALSE(cache.MergedReady());
  int percent = -1;
  // One call rebuilds the single stale tile and returns false, reporting int(1 / 6 × 100) = 16.
  // The next call finds nothing stale and reports 100.
  EXPECT_FALSE(cache.BuildMerged(percent));
  EXPECT_EQ(percent, static_cast<int>(1.0f / 6.0f * 100.0f));
  EXPECT_TRUE(cache.MergedReady());
  EXPECT_TRUE(cache.BuildMerged(percent));
  EXPECT_EQ(percent, 100);
}

TEST_F(MergedCache, RectanglesAcrossTilesAndOutsideTheGrid) {
  BuildAll();
  // The rectangle covers x and y 100..159, which crosses columns 0-1 and rows 0-1, so column 2
  // (indexes 2 and 5) stays valid.
  cache.AddDirty(100, 100, 60, 60);  // tiles (0, 0), (1, 0), (0, 1), (1, 1)
  EXPECT_EQ(StaleCount(), 4);
  EXPECT_TRUE(cache.valid[2]);
  EXPECT_TRUE(cache.valid[5]);
  BuildAll();
  // Rectangles entirely outside the grid, or with zero width, stale no tile but still widen the
  // dirty rectangle. Together with the canvas (0, 0, 300, 200), the union spans x −500..5010 and y
  // −500..200.
  cache.AddDirty(-500, -500, 100, 100);
  cache.AddDirty(5000, 0, 10, 10);
  cache.AddDirty(0, 0, 0, 10);
  EXPECT_EQ(StaleCount(), 0);
  cache.AddDirty();
  EXPECT_EQ(StaleCount(), 6);
  EXPECT_EQ(cache.DirtyRect(), NRECT(-500, -500, 5510, 700));
}

TEST_F(MergedCache, BuiltTilesHoldTheCompositeAndItsLevels) {
  BuildAll();
  CImage32 want(128, 128);
  // The expected tile is rendered directly by the raster engine, to compare against the cached
  // copy.
  doc.E().raster->RasterizeTile(&want, nullptr, 0, 0);
  // The composite exactly, edges included: no marks drawn into the cache.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(cache.merged.PixelGet(x, y), want.PixelGet(x, y));
  }
  // Transparent tiles are valid without storage.
  EXPECT_EQ(cache.merged.TileGet(1, 0), nullptr);
  EXPECT_EQ(cache.merged.TileGet(2, 1), nullptr);
  EXPECT_TRUE(cache.valid[5]);
  // Level 1 halves coordinates, so (30, 30) falls inside the red square at (60, 60).
  ASSERT_NE(cache.MergedImage(1), nullptr);
  EXPECT_EQ(cache.MergedImage(1)->PixelGet(30, 30), kRed);
  EXPECT_EQ(cache.MergedImage(0), &cache.merged);
  EXPECT_EQ(cache.MergedImage(8), nullptr);
  // A stored tile takes 128 × 128 × 4 = 65536 bytes.
  EXPECT_EQ(cache.Size(), 65536 * 8);  // one tile and one in each of the 7 levels
}

TEST_F(MergedCache, TileOutsideTheGridChangesNothing) {
  // Column 3, row 2 and column −1 all lie outside the 3 x 2 grid.
  cache.BuildMerged(3, 0);
  cache.BuildMerged(0, 2);
  cache.BuildMerged(-1, 0);
  EXPECT_EQ(StaleCount(), 6);
  EXPECT_EQ(cache.merged.TileGet(0, 0), nullptr);
}

// While disabled, BuildMerged reports 100 at once and AddDirty records the rectangle, but no tile
// ever becomes valid.
TEST(MergedCacheOff, TracksChangesButBuildsNothing) {
  RasterDoc doc(300, 200);
  CMangaEngineMerged& cache = *doc.E().merged;
  ASSERT_FALSE(cache.enabled);
  int percent = 0;
  EXPECT_TRUE(cache.BuildMerged(percent));
  EXPECT_EQ(percent, 100);
  cache.AddDirty(0, 0, 10, 10);
  EXPECT_EQ(cache.DirtyRect(), NRECT(0, 0, 10, 10));
  for (bool b : cache.valid) EXPECT_FALSE(b);
  EXPECT_FALSE(cache.MergedReady());
  // Switching off keeps what was built.
  cache.enabled = true;
  while (!cache.BuildMerged(percent)) {
  }
  // After disabling, a rectangle keeps the built tiles' flags while MergedReady reports false;
  // only the argument-free AddDirty clears every flag.
  cache.enabled = false;
  cache.AddDirty(0, 0, 10, 10);
  EXPECT_TRUE(cache.valid[0]);
  EXPECT_FALSE(cache.MergedReady());
  cache.AddDirty();
  EXPECT_FALSE(cache.valid[0]);
}

}  // namespace
}  // namespace sarn
