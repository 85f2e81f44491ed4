/*
 * Checks the engine's pixel queries. PixelSet dispatches to a blend function by layer mode.
 * PixelGetB finds a quick colour by walking the visible layers, and PixelGetFromLayer reads the
 * active layer. PixelGetExist lists the layers that have ink at a point. Queries answered from the
 * composite use two caches: pixelCache fills whole tiles on demand, and lineCache holds rows
 * filled in 64-row bands by CacheLine or CacheLines. Both caches keep their contents until
 * ClearCache, which is why edits made afterwards are not seen until then.
 */
#include <gtest/gtest.h>

#include <vector>

#include <utility>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_select.h"
#include "engine/raster/image_malloc.h"
#include "tests/engine/document/engine_layers_fixture.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// Every test in this fixture works on a 300 x 200 canvas.
class PixelTest : public ::testing::Test, public EngineLayersFixture {
 protected:
  PixelTest() : EngineLayersFixture(300, 200) {}
};

// Each mode must give exactly what its blend function gives, across three destinations and
// opacities 0, 77 and 255. Modes without a blend, here Through, 12 and −1, must leave the
// destination unchanged.
TEST(EnginePixelSetTest, EachModeIsItsBlend) {
  using TFn = void (*)(TBpp32*, const TBpp32*, uint8_t);
  struct Case {
    TLayerMode mode;
    TFn fn;
  };
  const Case cases[] = {
      {kModeNormal, PixelSetDA},       {kModeMultiply, PixelSetMulDA},    {kModeAdd, PixelSetAddDA},
      {kModeInverse, PixelSetInvDA},   {kModeOverlay, PixelSetOverlayDA}, {kModeScreen, PixelSetScreenDA},
      {kModeLighten, PixelSetLightDA}, {kModeDarken, PixelSetDarkDA},     {kModeDifference, PixelSetDiffDA},
      {kModeDodge, PixelSetDodgeDA},   {kModeBurn, PixelSetBurnDA},
  };
  const TBpp32 dsts[] = {TBpp32(0xFF336699u), TBpp32(0x80C08040u), TBpp32(0u)};
  const TBpp32 src(0xC0A05010u);
  for (const Case& c : cases) {
    for (TBpp32 d0 : dsts) {
      for (int op : {0, 77, 255}) {
        TBpp32 want = d0;
        c.fn(&want, &src, static_cast<uint8_t>(op));
        TBpp32 got = d0;
        CMangaEngine::PixelSet(c.mode, &got, src, op);
        EXPECT_EQ(got.Word(), want.Word()) << "mode " << c.mode << " op " << op;
      }
    }
  }
  for (TLayerMode m : {kModeThrough, 12, -1}) {
    TBpp32 d(0xFF336699u);
    CMangaEngine::PixelSet(m, &d, src, 255);
    EXPECT_EQ(d.Word(), 0xFF336699u);
  }
}

TEST_F(PixelTest, QuickColourOverWhite) {
  // No layer: a checkered document shows white; outside the canvas the start colour.
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFFFFFFFFu);
  // Outside the canvas the start colour is 0.
  EXPECT_EQ(engine.PixelGetB(-1, 5).Word(), 0u);
  EXPECT_EQ(engine.PixelGetB(300, 5).Word(), 0u);
  engine.checkerBG = false;
  engine.bgColor = TBpp32(0xFF102030u);
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF102030u);
  EXPECT_EQ(engine.PixelGetB(5, 200).Word(), 0xFF102030u);
  engine.checkerBG = true;

  CMangaLayer* l8 = Add(kLayer8bpp);
  l8->color = TBpp32(0xFF0000FFu);
  l8->img8.PixelSet(5, 5, TBpp8(255));
  l8->img8.PixelSet(6, 5, TBpp8(1));
  // Value 255 shows the blue ink, and even value 1 changes the colour. At value 1, opacity 255
  // gives 255, which passes; opacity 254 gives 254, which does not.
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);
  EXPECT_NE(engine.PixelGetB(6, 5).Word(), 0xFFFFFFFFu);
  // Value times layer opacity must pass 254 to count.
  l8->alpha = 254;
  EXPECT_EQ(engine.PixelGetB(6, 5).Word(), 0xFFFFFFFFu);
  l8->alpha = 255;

  CMangaLayer* l32 = Add(kLayer32bpp);
  l32->mode = kModeMultiply;
  l32->img32.PixelSet(5, 5, TBpp32(0xFF00FF00u));
  // Multiplying green over blue gives black. A hidden layer, or one at opacity 0, is skipped,
  // which leaves the blue.
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF000000u);
  l32->visible = false;
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);
  l32->visible = true;
  l32->alpha = 0;
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);

  // The layer's offset moves its pixels.
  CMangaLayer* moved = Add(kLayer1bpp);
  moved->color = TBpp32(0xFFFF0000u);
  // With offset −128, the image is widened to 428 so that layer pixel 178 maps to canvas x = 50.
  moved->ofsx = -128;
  moved->img1.Resize(428, 200);
  moved->img1.PixelSet(128 + 50, 7, TBpp1(1));
  EXPECT_EQ(engine.PixelGetB(50, 7).Word(), 0xFFFF0000u);
}

// A child counts only if its folder exists and is visible.
TEST_F(PixelTest, QuickColourLeavesHiddenFoldersOut) {
  CMangaLayer* folder = Add(kLayerFolder, 10);
  CMangaLayer* inner = Add(kLayer32bpp, 11);
  inner->parentId = 10;
  inner->img32.PixelSet(1, 1, TBpp32(0xFF000000u));
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFF000000u);
  folder->visible = false;
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFFFFFFFFu);
  // A parent that does not exist hides the layer too.
  folder->visible = true;
  inner->parentId = 99;
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFFFFFFFFu);
}

TEST_F(PixelTest, QuickColourShowsOnlyTheOnionSkinFrame) {
  CMangaLayer* first = Add(kLayer32bpp);
  first->img32.PixelSet(1, 1, TBpp32(0xFF0000FFu));
  Add(kLayer32bpp)->img32.PixelSet(2, 1, TBpp32(0xFF00FF00u));
  // With animation on and the frame set from layer 1, only that frame's layers contribute, so
  // layer 0's blue drops out.
  engine.animation->enabled = true;
  engine.animation->SetActiveFromLayer(1);
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetB(2, 1).Word(), 0xFF00FF00u);
  engine.animation->enabled = false;
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFF0000FFu);
}

TEST_F(PixelTest, ActiveLayerPixel) {
  Add(kLayer8bpp);
  bool is32 = true;
  // For a non-32-bit active layer, is32 is set to false and the result is 0.
  EXPECT_EQ(engine.PixelGetFromLayer(1, 1, is32).Word(), 0u);
  EXPECT_FALSE(is32);
  CMangaLayer* l32 = Add(kLayer32bpp);
  l32->ofsx = 5;  // read in the layer's own coordinates
  l32->img32.PixelSet(1, 1, TBpp32(0x80123456u));
  EXPECT_EQ(engine.PixelGetFromLayer(1, 1, is32).Word(), 0x80123456u);
  EXPECT_TRUE(is32);
  // In layer coordinates, an unset pixel or a point beyond the layer reads as opaque white.
  EXPECT_EQ(engine.PixelGetFromLayer(2, 1, is32).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetFromLayer(-3, 1, is32).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetFromLayer(9999, 1, is32).Word(), 0xFFFFFFFFu);
}

// Indexes come top layer first. A clipping layer counts only where its base has ink. The true flag
// leaves out the draft layer (index 3).
TEST_F(PixelTest, LayersUnderAPoint) {
  CMangaLayer* base = Add(kLayer8bpp);
  CMangaLayer* clip = Add(kLayer32bpp);
  clip->clipping = true;
  FillRect(clip->img32, 0, 0, 50, 50, TBpp32(0xFF0000FFu));
  CMangaLayer* top = Add(kLayer1bpp);
  top->img1.PixelSet(20, 20, TBpp1(1));
  CMangaLayer* draft = Add(kLayer32bpp);
  draft->draft = true;
  draft->img32.PixelSet(20, 20, TBpp32(0xFF000000u));

  std::vector<int> out;
  // Only the clipping layer has ink at (10, 10) and its base is empty there.
  EXPECT_FALSE(engine.PixelGetExist(10, 10, false, out));
  EXPECT_TRUE(out.empty());
  base->img8.PixelSet(20, 20, TBpp8(1));
  EXPECT_TRUE(engine.PixelGetExist(20, 20, false, out));
  EXPECT_EQ(out, (std::vector<int>{3, 2, 1, 0}));
  out.clear();
  EXPECT_TRUE(engine.PixelGetExist(20, 20, true, out));
  EXPECT_EQ(out, (std::vector<int>{2, 1, 0}));
  // Appended to, not cleared; a point outside the canvas leaves it alone.
  EXPECT_FALSE(engine.PixelGetExist(300, 20, true, out));
  EXPECT_EQ(out.size(), 3u);
  out.clear();
  base->visible = false;
  EXPECT_TRUE(engine.PixelGetExist(20, 20, true, out));
  // Hiding the base removes it and also its clipping layer, so only the 1-bit layer at index 2
  // remains.
  EXPECT_EQ(out, (std::vector<int>{2}));
}

TEST_F(PixelTest, LayersUnderAPointInFoldersAndMaterials) {
  CMangaLayer* folder = Add(kLayerFolder, 10);
  folder->visible = false;
  CMangaLayer* inner = Add(kLayer32bpp, 11);
  inner->parentId = 10;
  inner->img32.PixelSet(4, 4, TBpp32(0xFF000000u));
  CMangaLayer* text = Add(kLayerText, 12);
  text->img32.Resize(20, 20);
  text->tofsx = 100;
  text->tofsy = 50;
  text->img32.PixelSet(3, 3, TBpp32(0xFF000000u));
  std::vector<int> out;
  // The hidden folder hides the inner layer, while the text layer is hit at its offset, (100 + 3,
  // 50 + 3).
  EXPECT_FALSE(engine.PixelGetExist(4, 4, false, out));
  EXPECT_TRUE(engine.PixelGetExist(103, 53, false, out));
  EXPECT_EQ(out, (std::vector<int>{2}));

  CMangaLayer* framed = Add(kLayer32bpp, 13);
  CMangaLayerOverlayProp prop;
  prop.x0 = 150;
  prop.y0 = 100;
  prop.x1 = 250;
  prop.y1 = 180;
  prop.fw = 4;
  framed->overlay.AddFrame(prop, true, true);
  int fx = -1, fy = -1;
  // The frame's rendered edge is scanned for its first drawn pixel, and the query at that point
  // must report the framed layer.
  for (int y = 0; y < 200 && fx < 0; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (framed->overlay.render.PixelGet(x, y).a > 0) {
        fx = x;
        fy = y;
        break;
      }
    }
  }
  ASSERT_GE(fx, 0);
  out.clear();
  EXPECT_TRUE(engine.PixelGetExist(fx, fy, false, out));
  EXPECT_EQ(out, (std::vector<int>{3}));
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Queries answered from the composite, on a document sized by the engine itself so
// that its caches have the canvas size.
class CompositeQueryTest : public ::testing::Test, public EngineLayersFixture {
 protected:
  // OnResize sizes the engine's caches to the canvas before any query.
  CompositeQueryTest() : EngineLayersFixture(300, 200) { engine.OnResize(300, 200); }
};

TEST_F(CompositeQueryTest, PixelGetComesFromTheTileCache) {
  CMangaLayer* layer = Add(kLayer32bpp);
  layer->img32.PixelSet(140, 10, TBpp32(0x80FF0000u));
  EXPECT_EQ(engine.PixelGet(140, 10).Word(), 0x80FF0000u);
  EXPECT_EQ(engine.PixelGet(141, 10).Word(), 0u);
  // Only the tile holding x = 140, column 1, was composited into pixelCache.
  EXPECT_NE(engine.pixelCache.TileGet(1, 0), nullptr);
  EXPECT_EQ(engine.pixelCache.TileGet(0, 0), nullptr);
  // Edits do not reach the cache until it is emptied.
  layer->img32.PixelSet(141, 10, TBpp32(0xFF00FF00u));
  EXPECT_EQ(engine.PixelGet(141, 10).Word(), 0u);
  engine.ClearCache();
  EXPECT_EQ(engine.PixelGet(141, 10).Word(), 0xFF00FF00u);
  // Points just outside each edge, and far outside, read as 0.
  for (auto [x, y] : {std::pair{-1, 0}, {300, 0}, {0, -1}, {0, 200}, {-100000, 5}}) {
    EXPECT_EQ(engine.PixelGet(x, y).Word(), 0u);
  }
}

TEST_F(CompositeQueryTest, ColourAsShown) {
  CMangaLayer* ink = Add(kLayer8bpp);
  ink->color = TBpp32(0xFFFF0000u);
  ink->img8.PixelSet(20, 30, TBpp8(255));
  CMangaLayer* draft = Add(kLayer32bpp);
  draft->draft = true;
  draft->img32.PixelSet(21, 30, TBpp32(0xFF0000FFu));
  CMangaLayer* half = Add(kLayer32bpp);
  half->img32.PixelSet(22, 30, TBpp32(0x80000000u));

  // The third argument set to true shows the red ink as black. The fourth, set to true, drops the
  // draft layer, so white paper shows instead of blue. Half black over white reads opaque grey
  // near 127.
  EXPECT_EQ(engine.PixelGetDetail(20, 30, false, false).Word(), 0xFFFF0000u);
  EXPECT_EQ(engine.PixelGetDetail(20, 30, true, false).Word(), 0xFF000000u);
  EXPECT_EQ(engine.PixelGetDetail(21, 30, false, false).Word(), 0xFF0000FFu);
  EXPECT_EQ(engine.PixelGetDetail(21, 30, false, true).Word(), 0xFFFFFFFFu);
  const TBpp32 grey = engine.PixelGetDetail(22, 30, false, false);
  EXPECT_EQ(grey.a, 255);
  EXPECT_NEAR(grey.r, 127, 1);
  // The paper colour shows where nothing is drawn.
  engine.checkerBG = false;
  engine.bgColor = TBpp32(0xFF102030u);
  EXPECT_EQ(engine.PixelGetDetail(100, 100, false, false).Word(), 0xFF102030u);

  // Bucket protection: monochrome over white.
  EXPECT_EQ(engine.PixelGetBucketProtect(20, 30).Word(), 0xFF000000u);
  EXPECT_EQ(engine.PixelGetBucketProtect(100, 100).Word(), 0xFFFFFFFFu);
  ink->color = TBpp32(0xFFFFFF00u);  // a light ink counts as white
  EXPECT_EQ(engine.PixelGetBucketProtect(20, 30).Word(), 0xFFFFFFFFu);
}

TEST_F(CompositeQueryTest, RowQueriesOutsideTheCanvasGiveADefinedValue) {
  CMangaLayer* layer = Add(kLayer32bpp);
  FillRect(layer->img32, 0, 0, 300, 200, TBpp32(0xFF000000u));
  // Coordinates near ±2^30 must also give 0.
  for (auto [x, y] : {std::pair{-1, 0}, {300, 0}, {299, -1}, {0, 200}, {1 << 30, 1 << 30}, {-(1 << 30), 3}}) {
    EXPECT_EQ(engine.PixelGetDetail(x, y, false, false).Word(), 0u) << x << "," << y;
    EXPECT_EQ(engine.PixelGetBucketProtect(x, y).Word(), 0u) << x << "," << y;
  }
  EXPECT_EQ(engine.PixelGetDetail(299, 199, false, false).Word(), 0xFF000000u);
}

TEST_F(CompositeQueryTest, CacheLineFillsTheBandOfTheRow) {
  CMangaLayer* layer = Add(kLayer32bpp);
  for (int y = 0; y < 200; ++y) layer->img32.PixelSet(y, y, TBpp32(0xFF000000u | static_cast<uint32_t>(y)));
  // Asking for row 130 composites its whole band, rows 128..191. The diagonal pixel (y, y) carries
  // y in its lowest byte, so row 130 gives 0xFF000082 and row 150 gives 0xFF000096.
  TBpp32* row = engine.CacheLine(130, false);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, engine.lineCache[130].get());
  for (int y = 0; y < 200; ++y) EXPECT_EQ(engine.lineCache[y] != nullptr, y >= 128 && y < 192) << y;
  EXPECT_EQ(row[130].Word(), 0xFF000082u);
  EXPECT_EQ(row[131].Word(), 0u);
  EXPECT_EQ(engine.lineCache[150].get()[150].Word(), 0xFF000096u);
  // Cached rows are handed out again without compositing.
  layer->img32.PixelSet(131, 130, TBpp32(0xFFFFFFFFu));
  // A cached row comes back as the same pointer, still without the later white pixel.
  EXPECT_EQ(engine.CacheLine(131, false), engine.lineCache[131].get());
  EXPECT_EQ(engine.CacheLine(130, false)[131].Word(), 0u);

  // The last band stops at the canvas.
  EXPECT_NE(engine.CacheLine(199, false), nullptr);
  // The last band holds rows 192..199 only. Rows 200 and −1 give null.
  for (int y = 192; y < 200; ++y) EXPECT_NE(engine.lineCache[y], nullptr);
  EXPECT_EQ(engine.lineCache.size(), 200u);
  EXPECT_EQ(engine.CacheLine(200, false), nullptr);
  EXPECT_EQ(engine.CacheLine(-1, false), nullptr);

  engine.ClearCache();
  EXPECT_EQ(engine.lineCache[130], nullptr);
}

TEST_F(CompositeQueryTest, CacheLineWithSelection) {
  CMangaLayer* layer = Add(kLayer32bpp);
  FillRect(layer->img32, 0, 0, 300, 200, TBpp32(0xFF000000u));
  // With no selection, a selection row cannot be made.
  EXPECT_EQ(engine.CacheLine(10, true), nullptr);
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 5, 70, 10, 10, 255);
  const TBpp32* row = engine.CacheLine(75, true);
  ASSERT_NE(row, nullptr);
  // Selected black moves up by 127 on every channel; alpha 255 moves down.
  EXPECT_EQ(row[5].Word(), TBpp32(127, 127, 127, 128).Word());
  EXPECT_EQ(row[4].Word(), 0xFF000000u);
}

TEST_F(CompositeQueryTest, CacheLineWithoutMemoryGivesNoRow) {
  Add(kLayer32bpp)->img32.PixelSet(3, 40, TBpp32(0xFF000000u));
  // The next image allocation fails, so the row stays empty and the failure is recorded. Once the
  // failure is reset, the row is made normally.
  NImageMallocFailNext(1);
  EXPECT_EQ(engine.CacheLine(40, false), nullptr);
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(engine.lineCache[40], nullptr);
  NImageMallocFailNext(0);
  const TBpp32* row = engine.CacheLine(40, false);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[3].Word(), 0xFF000000u);
}

// Bands made together on the worker threads hold the rows that one band at a time
// gives, with and without the selection; bands already made are kept.
TEST_F(CompositeQueryTest, CacheLinesMakesTheBandsThatCacheLineWouldMake) {
  // Pixels with a varied colour pattern, plus a selection over rows 60..139, make each band's
  // content distinct.
  CMangaLayer* layer = Add(kLayer32bpp);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; x += 7) layer->img32.PixelSet((x + y) % 300, y, TBpp32(0xFF000000u | uint32_t(x * 7 + y)));
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 5, 60, 100, 80, 255);
  for (bool withSelection : {false, true}) {
    SCOPED_TRACE(withSelection);
    engine.ClearCache();
    std::vector<std::vector<uint32_t>> want;
    for (int y = 0; y < 200; ++y) {
      const TBpp32* row = engine.CacheLine(y, withSelection);
      ASSERT_NE(row, nullptr);
      want.emplace_back();
      for (int x = 0; x < 300; ++x) want.back().push_back(row[x].Word());
    }
    engine.ClearCache();
    const TBpp32* kept = engine.CacheLine(70, withSelection);
    // An out-of-range request from −5 for 500 rows still fills every canvas row. The band already
    // holding row 70 keeps the same memory.
    engine.CacheLines(-5, 500, withSelection);
    EXPECT_EQ(engine.lineCache[70].get(), kept);
    for (int y = 0; y < 200; ++y) {
      ASSERT_NE(engine.lineCache[y], nullptr) << y;
      const TBpp32* row = engine.lineCache[y].get();
      for (int x = 0; x < 300; ++x) ASSERT_EQ(row[x].Word(), want[y][x]) << x << "," << y;
    }
  }
  engine.ClearCache();
  // One row at 130 fills only its band, rows 128..191.
  engine.CacheLines(130, 1, false);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(engine.lineCache[y] != nullptr, y >= 128 && y < 192) << y;
}

}  // namespace
}  // namespace sarn
