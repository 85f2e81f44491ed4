// The scroll cache: the tile grid fixed to the canvas, the keys, the least recently
// used reuse and the clears of an edit.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/raster/image_malloc.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_sc.h"
#include "view_fixture.h"

namespace sarn {
namespace {

// Tests the view's scroll cache, a table of tiles on a grid fixed to canvas image coordinates.
// Tiles are looked up by origin, level and scale; a miss takes an empty entry first and then the
// least recently used one, and an edit empties the cache in part or in whole. Some tests drive
// CMangaViewSC directly through InitScrollCache and GetScrollCache and read the hit flag, the
// entries and the pending list of a deferred fill. Others go through a ViewFixture, whose
// ResizeView sizes the table and whose UpdateView uses it, and compare the pixels with a view
// drawn without the cache. NImageMallocFailNext forces a tile allocation to fail.
TEST(ScrollCache, WithoutTheFastPathTheCacheHolds24Entries) {
  ViewFixture f;
  f.system.scrollCache = true;
  f.view.ResizeView(1000, 800);
  EXPECT_EQ(f.view.sc.Count(), 24);
  f.system.rotFastPath = true;
  f.view.ResizeView(1000, 800);  // margin 1512 x 1312
  // With the rotation margin switched on, the table grows to (5 * 6 + 12) * (5 + 2) = 294 entries.
  EXPECT_EQ(f.view.sc.Count(), (5 * 6 + 12) * (5 + 2));
}

TEST(ScrollCache, GridIsFixedToTheCanvas) {
  ViewFixture f;
  f.system.scrollCache = true;
  f.view.ResizeView(200, 150);
  // The shown image is sized to the 300 x 100 strip that the direct draw below also covers.
  f.view.shownImage.Resize(300, 100);
  const NRECT s(300, 0, 300, 100);
  f.view.UVDrawShownSC(s, 0, 1.0, false, *std::make_unique<CUpdateViewState>());
  // The first column covers image x 256 .. 511 and sits at shown x -44.
  bool found = false;
  for (const TScrollCache& e : f.view.sc.entries) {
    if (e.tile && e.originX == 256 && e.originY == 0) found = true;
    if (e.tile) {
      // Every tile has an origin on the 256 grid, whatever x the draw started at.
      EXPECT_EQ(e.originX % 256, 0);
    }
  }
  EXPECT_TRUE(found);
  // A first fill finds nothing cached, so the hit rate is 0.
  EXPECT_EQ(f.view.sc.hitRate, 0);
  CImage32 direct(300, 100);
  // The same area drawn without the cache, at level 0 and scale 1, for a pixel-by-pixel
  // comparison.
  f.view.draw->DrawCanvas(&direct, true, s, 0, 1.0, true, -1, 0);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(f.view.shownImage.PixelGet(x, y), direct.PixelGet(x, y)) << x << " " << y;
  }
}

TEST(ScrollCache, HitNeedsTheSameOriginAndLevelScale) {
  CMangaViewSC sc;
  sc.InitScrollCache(4);
  bool hit = true;
  TScrollCache* a = sc.GetScrollCache(NRECT(0, 0, 512, 512), 1, 0.5, &hit, false, 0, 0);
  EXPECT_FALSE(hit);
  // Zoom 0.3 and 0.4 both compose at level 1 (scale 0.5): one tile serves both.
  EXPECT_EQ(sc.GetScrollCache(NRECT(0, 0, 512, 512), 1, 0.5, &hit, false, 0, 0), a);
  EXPECT_TRUE(hit);
  // The same origin at a different level and scale is a miss, and so is the next origin at the
  // same level.
  sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);
  EXPECT_FALSE(hit);
  sc.GetScrollCache(NRECT(512, 0, 512, 512), 1, 0.5, &hit, false, 0, 0);
  EXPECT_FALSE(hit);
}

// A square whose tile cannot be had (memory ran out) takes no entry: the next look
// finds nothing made there and composes it afresh, and a deferred fill composes it
// without keeping it.
TEST(ScrollCache, ATileThatCannotBeHadTakesNoEntry) {
  CMangaViewSC sc;
  sc.InitScrollCache(4);
  const NRECT r(0, 0, 256, 256);
  for (const bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred" : "at once");
    sc.pending.clear();
    bool hit = true;
    NImageMallocFailNext(1 << 20);
    TScrollCache* e = sc.GetScrollCache(r, 0, 1.0, &hit, deferred, 0, 0);
    // NImageMallocFailNext(0) disarms the forced failure before anything else allocates.
    NImageMallocFailNext(0);
    EXPECT_EQ(e, nullptr);
    EXPECT_FALSE(hit);
    if (deferred) {
      ASSERT_EQ(sc.pending.size(), 1u);
      // A deferred look still lists the square in pending, with a null entry, so the fill composes
      // it without keeping it.
      EXPECT_EQ(sc.pending[0].entry, nullptr);
    }
    // In neither pass did an entry take the square's origin.
    for (const TScrollCache& entry : sc.entries) EXPECT_EQ(entry.originX, TScrollCache::kEmptyOrigin);
  }
  bool hit = true;
  // With memory back, the same square misses again and now gets a 256-wide tile.
  TScrollCache* e = sc.GetScrollCache(r, 0, 1.0, &hit, false, 0, 0);
  EXPECT_FALSE(hit);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->tile);
  EXPECT_EQ(e->tile->width, 256);
}

TEST(ScrollCache, MissTakesAnEmptyEntryThenTheLeastRecentlyUsed) {
  CMangaViewSC sc;
  sc.InitScrollCache(2);
  bool hit = false;
  TScrollCache* a = sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);
  TScrollCache* b = sc.GetScrollCache(NRECT(256, 0, 256, 256), 0, 1.0, &hit, false, 1, 0);
  EXPECT_NE(a, b);
  sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);  // a is now newer
  TScrollCache* c = sc.GetScrollCache(NRECT(512, 0, 256, 256), 0, 1.0, &hit, false, 2, 0);
  // Both entries were filled, and looking up a made it newer, so the third square reuses b and
  // moves its origin to 512.
  EXPECT_EQ(c, b);
  EXPECT_EQ(c->originX, 512);
  // A deferred fill never takes an entry filled or hit in the same fill.
  sc.frame += 1;
  // A new frame with the used flags cleared starts a deferred fill.
  sc.SetScrollCacheUsedFlag(false);
  sc.pending.clear();
  sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, true, 0, 0);    // hit a
  sc.GetScrollCache(NRECT(768, 0, 256, 256), 0, 1.0, &hit, true, 1, 0);  // takes c
  // Both entries are already used in this fill, one hit and one taken, so the third square gets no
  // entry and is marked noSlot in pending.
  EXPECT_EQ(sc.GetScrollCache(NRECT(1024, 0, 256, 256), 0, 1.0, &hit, true, 2, 0), nullptr);
  ASSERT_EQ(sc.pending.size(), 3u);
  EXPECT_TRUE(sc.pending[0].hit);
  EXPECT_FALSE(sc.pending[1].noSlot);
  EXPECT_TRUE(sc.pending[2].noSlot);
}

TEST(ScrollCache, EditDropsTheTilesItTouchesPerLevelScale) {
  CMangaViewSC sc;
  sc.InitScrollCache(16);
  bool hit = false;
  // Level 2 (scale 0.25): tiles span 1024 image pixels.
  sc.GetScrollCache(NRECT(0, 0, 1024, 1024), 2, 0.25, &hit, false, 0, 0);
  sc.GetScrollCache(NRECT(1024, 0, 1024, 1024), 2, 0.25, &hit, false, 1, 0);
  // Level 0: 256.
  sc.GetScrollCache(NRECT(0, 0, 256, 256), 0, 1.0, &hit, false, 0, 0);
  sc.GetScrollCache(NRECT(256, 0, 256, 256), 0, 1.0, &hit, false, 1, 0);
  sc.ClearScrollCache(10, 10, 5, 5);
  int tiles = 0, count = 0;
  sc.Size(tiles, count);
  EXPECT_EQ(tiles, 2);
  for (const TScrollCache& e : sc.entries) {
    if (!e.tile) continue;
    EXPECT_TRUE((e.originX == 1024 && e.zoom == 0.25) || (e.originX == 256 && e.zoom == 1.0));
  }
  // With no area given, every tile goes and the clock returns to 0, while all 16 entries remain in
  // the table.
  sc.ClearScrollCache();
  sc.Size(tiles, count);
  EXPECT_EQ(tiles, 0);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(sc.clock, 0);
}

TEST(ScrollCache, FillWithMoreTilesThanEntriesStillDrawsEverything) {
  for (bool threads : {false, true}) {
    ViewFixture f;
    f.system.multiThread = threads;
    f.system.scrollCache = true;
    f.view.ResizeView(200, 150);
    ASSERT_EQ(f.view.sc.Count(), 24);
    // The table is shrunk to 3 entries after the resize gave it 24; the picture must still equal
    // the one drawn without the cache, with and without threads.
    f.view.sc.InitScrollCache(3);
    f.view.info->zoom = 2.5;
    f.view.UpdateView(nullptr);
    ViewFixture direct;
    direct.view.info->zoom = 2.5;
    direct.view.UpdateView(nullptr);
    for (int y = 0; y < 150; ++y) {
      // The rows are compared 200 pixels of 4 bytes at a time.
      ASSERT_EQ(0, std::memcmp(f.view.displayBuffer->PixelAddress(0, y),
                               direct.view.displayBuffer->PixelAddress(0, y), 200 * 4))
          << threads;
    }
  }
}

TEST(ScrollCache, CacheWithoutEntriesStillDrawsThePicture) {
  for (bool threads : {false, true}) {
    ViewFixture f;
    f.system.multiThread = threads;
    f.system.scrollCache = true;  // switched on without a resize: no entries yet
    f.view.UpdateView(nullptr);
    ViewFixture direct;
    direct.view.UpdateView(nullptr);
    for (int y = 0; y < 150; ++y) {
      ASSERT_EQ(0, std::memcmp(f.view.displayBuffer->PixelAddress(0, y),
                               direct.view.displayBuffer->PixelAddress(0, y), 200 * 4))
          << threads;
    }
  }
}

TEST(ScrollCache, AddDirtyDropsEditedTiles) {
  ViewFixture f;
  f.system.scrollCache = true;
  f.view.ResizeView(200, 150);
  f.view.UpdateView(nullptr);
  // A small edit drops only the tiles that cover it, so the next update hits some of them.
  // AddDirty with no area drops them all, and the hit rate falls to 0.
  f.view.AddDirty(10, 10, 5, 5);
  f.view.UpdateView(nullptr);
  EXPECT_LT(f.view.sc.hitRate, 100);
  f.view.AddDirty();
  f.view.UpdateView(nullptr);
  EXPECT_EQ(f.view.sc.hitRate, 0);
}

}  // namespace
}  // namespace sarn
