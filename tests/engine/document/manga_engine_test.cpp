/*
 * Tests the document-level side of CMangaEngine: its four sub-engines, Initialize and OnResize
 * sizing the layer, selection and cache images, switching the active layer and the copy images
 * that follow it, the navigator scale, the selection limit, importing a single image, Copy and
 * CopyProp between documents, memory accounting in Size, mipmap upkeep, and tracking of the
 * onion-skin frame. It also covers the event-lock scope and the progress link. Most tests build a
 * document through EngineFixture, change tiles with FillRect, and check results through pixel
 * reads and AllocatedTiles counts.
 */
#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include "engine/document/event_lock.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/document/tile_bytes.h"
#include "tests/engine/document/engine_fixture.h"
#include "tests/engine/document/fakes.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// Marker colours compared only by value; tests use them to tell an original pixel from a later
// overwrite.
const TBpp32 kRedMangaEngine(0, 0, 255, 255);
const TBpp32 kBlueMangaEngine(255, 0, 0, 255);

TEST(MangaEngineTest, ConstructionCreatesSubEnginesOwnedByTheDocument) {
  // Built with null arguments, with no Initialize, so these are the bare defaults before any layer
  // exists.
  CMangaEngine engine(nullptr, nullptr);
  ASSERT_NE(engine.animation, nullptr);
  ASSERT_NE(engine.merged, nullptr);
  ASSERT_NE(engine.raster, nullptr);
  ASSERT_NE(engine.overlay, nullptr);
  // Each sub-engine points back at the document that created it.
  EXPECT_EQ(engine.animation->engine, &engine);
  EXPECT_EQ(engine.merged->engine, &engine);
  EXPECT_EQ(engine.raster->engine, &engine);
  EXPECT_EQ(engine.overlay->engine, &engine);
  EXPECT_EQ(engine.ActiveIndex(), -1);
  EXPECT_EQ(engine.ActiveLayer(), nullptr);
  EXPECT_FALSE(engine.busy);
  EXPECT_EQ(engine.width, 10);
  EXPECT_EQ(engine.dpi, 600);
  EXPECT_EQ(engine.title, u"Untitled");
  EXPECT_EQ(engine.naviScale, 0.25);
  EXPECT_EQ(engine.previewImage.width, 1);
  EXPECT_FALSE(engine.comicGuide.enabled);
  EXPECT_EQ(engine.comicGuide.nuritashi, 0.3);
}

TEST(MangaEngineTest, NewDocumentHasOneLayerNamedLayer1AndOneSelection) {
  EngineFixture f(2000, 1000, kLayer8bpp);
  CMangaEngine& e = f.E();
  ASSERT_EQ(e.layers.Count(), 1);
  const CMangaLayer* layer = e.LayerAt(0);
  EXPECT_EQ(layer->type, kLayer8bpp);
  EXPECT_EQ(layer->id, 0);
  EXPECT_EQ(layer->name, u"Layer1");
  EXPECT_EQ(layer->core, &e);
  EXPECT_EQ(layer->img8.Width(), 2000);
  EXPECT_EQ(e.ActiveIndex(), 0);
  ASSERT_EQ(e.selects.Count(), 1);
  const CMangaSelect* select = e.ActiveSelect();
  EXPECT_EQ(select->owner, &e);
  EXPECT_EQ(select->mask.Width(), 2000);
  EXPECT_EQ(select->mask.Height(), 1000);
  // Mipmap levels halve and round up. Width 2000 gives 1000 at level 1, and height 1000 / 2^7 =
  // 7.8 gives 8 at level 7.
  EXPECT_EQ(select->mipmap.Level(1)->Width(), 1000);
  EXPECT_EQ(select->mipmap.Level(7)->Height(), 8);
  EXPECT_EQ(select->thumb.width, 50);
  EXPECT_EQ(select->thumb.height, 25);
  EXPECT_EQ(e.density.Width(), 2000);
  EXPECT_EQ(e.blurWork8.Width(), 2000);
}

TEST(MangaEngineTest, InitializeNamesTheLayerInTheInterfaceLanguage) {
  EngineFixture f;
  SetSLocale(kLocaleJapanese);
  f.E().Initialize(10, 10, kLayer1bpp);
  EXPECT_EQ(f.E().LayerAt(0)->name, u"レイヤー1");
}

TEST(MangaEngineTest, OnResizeClampsAndSizesTheCaches) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Width 0 is raised to 1 and height 50000 is capped at 32760. The line cache then holds one row
  // per pixel row.
  e.OnResize(0, 50000);
  EXPECT_EQ(e.width, 1);
  EXPECT_EQ(e.height, 32760);
  EXPECT_EQ(e.lineCacheRows, 32760);
  EXPECT_EQ(e.lineCache.size(), 32760u);
  EXPECT_NE(e.spareLine, nullptr);
  EXPECT_EQ(e.pixelCache.Height(), 32760);
  EXPECT_EQ(e.copySelect.Height(), 32760);
  // 801 x 403 at scale 0.25 gives 200.25 x 100.75, truncated to a 200 x 100 navigator.
  e.OnResize(801, 403);
  EXPECT_EQ(e.naviImage.width, 200);
  EXPECT_EQ(e.naviImage.height, 100);
  EXPECT_EQ(e.naviScale, 0.25);
  // The layers are left for the document-wide transforms.
  EXPECT_EQ(e.LayerAt(0)->img32.Width(), 512);
}

TEST(MangaEngineTest, DpiOfZeroOrBelowIsTheDefault) {
  EngineFixture f;
  for (int v : {0, -5}) {
    f.E().SetDpi(350);
    // Any value at or below zero falls back to 600, even after 350 was set.
    f.E().SetDpi(v);
    EXPECT_EQ(f.E().Dpi(), 600) << v;
  }
}

TEST(MangaEngineTest, NextAndMaxLayerId) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 3, -1}, {kLayer32bpp, 7, -1}});
  EXPECT_EQ(e.NextLayerID(), 8);
  EXPECT_EQ(e.MaxLayerID(), 7);
  // Negative ids do not lower the maximum below 0. A table of id -4, like an empty table, gives
  // max 0 and next 1.
  f.Table({{kLayer32bpp, -4, -1}});
  EXPECT_EQ(e.NextLayerID(), 1);
  EXPECT_EQ(e.MaxLayerID(), 0);
  e.layers.clear();
  EXPECT_EQ(e.NextLayerID(), 1);
  EXPECT_EQ(e.MaxLayerID(), 0);
}

TEST(MangaEngineTest, SetActiveClampsAndRetakesTheCopies) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayer8bpp, 1, -1}, {kLayer1bpp, 2, -1}});
  FillRect(e.LayerAt(1)->img8, 0, 0, 10, 10, 200);
  // Out-of-range indexes are clamped: 50 becomes the top index 2 and -4 becomes 0.
  e.SetActive(50);
  EXPECT_EQ(e.ActiveIndex(), 2);
  e.SetActive(-4);
  EXPECT_EQ(e.ActiveIndex(), 0);
  e.SetActive(1);
  // Activating the 8-bit layer refreshes copy8 from it and leaves the 32-bit and 1-bit copies
  // without tiles.
  EXPECT_EQ(e.copy8.PixelGet(5, 5), TBpp8(200));
  EXPECT_EQ(AllocatedTiles(e.copy32), 0);
  EXPECT_EQ(AllocatedTiles(e.copy1), 0);
  EXPECT_EQ(e.blurWork32.Width(), 512);
}

TEST(MangaEngineTest, SetActiveOnAnEmptyTableKeepsTheCopies) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  FillRect(e.LayerAt(0)->img32, 0, 0, 4, 4, kRedMangaEngine);
  e.SetActive(0);
  e.layers.clear();
  // On an empty table the active index is -1, and the copy of the previous layer is kept.
  e.SetActive(0);
  EXPECT_EQ(e.ActiveIndex(), -1);
  EXPECT_EQ(e.copy32.PixelGet(1, 1), kRedMangaEngine);
}

TEST(MangaEngineTest, SetActiveUpdatesTheHistogramOfTheLayerLeft) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer8bpp, 0, -1}, {kLayer8bpp, 1, -1}});
  e.SetActive(0);
  FillRect(e.LayerAt(0)->img8, 0, 0, 10, 10, 200);
  e.LayerAt(0)->Edit();
  // Switching away from an edited layer clears its edited flag.
  e.SetActive(1);
  EXPECT_FALSE(e.LayerAt(0)->IsEdited());
}

TEST(MangaEngineTest, SetActiveByIdTakesTheFirstMatch) {
  EngineFixture f;
  f.Table({{kLayer32bpp, 4, -1}, {kLayer32bpp, 9, -1}, {kLayer32bpp, 9, -1}});
  // Ids 9 appear twice, and the lower index 1 wins. An unknown id leaves the active layer as it
  // was.
  f.E().SetActiveByID(9);
  EXPECT_EQ(f.E().ActiveIndex(), 1);
  f.E().SetActiveByID(33);
  EXPECT_EQ(f.E().ActiveIndex(), 1);
}

TEST(MangaEngineTest, UpdateCopyOverARectangleSyncsOnlyTheTilesItTouches) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CMangaLayer* layer = e.ActiveLayer();
  FillRect(layer->img32, 0, 0, 4, 4, kRedMangaEngine);
  FillRect(layer->img32, 300, 300, 4, 4, kRedMangaEngine);
  // Only the area near the 10 x 10 rectangle is copied. The square at 300,300 stays empty in
  // copy32 until the full-page update.
  e.UpdateCopy(0, 0, 10, 10);
  EXPECT_EQ(e.copy32.PixelGet(1, 1), kRedMangaEngine);
  EXPECT_EQ(e.copy32.PixelGet(301, 301), TBpp32());
  e.UpdateCopy(0, 0, 512, 384);
  EXPECT_EQ(e.copy32.PixelGet(301, 301), kRedMangaEngine);
}

TEST(MangaEngineTest, UnsyncCopyRestoresTheRectangleFromTheCopy) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CMangaLayer* layer = e.ActiveLayer();
  FillRect(layer->img32, 0, 0, 512, 384, kRedMangaEngine);
  e.UpdateCopy();
  FillRect(layer->img32, 0, 0, 512, 384, kBlueMangaEngine);
  const NRECT r(10, 10, 20, 20);
  // Only the 20 x 20 rectangle from (10,10) is restored. (15,15) turns red again, while (35,15)
  // lies outside and stays blue. The call without a rectangle restores everything.
  e.UnsyncCopy(&r);
  EXPECT_EQ(layer->img32.PixelGet(15, 15), kRedMangaEngine);
  EXPECT_EQ(layer->img32.PixelGet(35, 15), kBlueMangaEngine);
  e.UnsyncCopy();
  EXPECT_EQ(layer->img32.PixelGet(35, 15), kRedMangaEngine);
}

TEST(MangaEngineTest, SelectionCopyRoundTrip) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CMangaSelect* select = e.ActiveSelect();
  FillRect(select->mask, 0, 0, 64, 64, 255);
  // Only pixels inside the 32 x 32 rectangle are copied. (40,40) stays 0 although it lies in the
  // same 128-pixel tile as (10,10).
  e.UpdateCopySelect(0, 0, 32, 32);
  EXPECT_EQ(e.copySelect.PixelGet(10, 10), TBpp8(255));
  EXPECT_EQ(e.copySelect.PixelGet(40, 40), TBpp8(0));
  e.UpdateCopySelect();
  EXPECT_EQ(e.copySelect.PixelGet(40, 40), TBpp8(255));
  select->mask.Clear();
  const NRECT r(0, 0, 20, 20);
  e.UnsyncCopySelect(&r);
  EXPECT_EQ(select->mask.PixelGet(10, 10), TBpp8(255));
  EXPECT_EQ(select->mask.PixelGet(30, 30), TBpp8(0));
  // Restoring also rebuilds the selection mipmap. Level-1 pixel (4,4) covers full-size (8,8),
  // which lies inside the restored rectangle.
  EXPECT_EQ(select->mipmap.Level(1)->PixelGet(4, 4), TBpp8(255));
}

TEST(MangaEngineTest, ResizePreviewChoosesAPowerOfTwoScale) {
  struct Case {
    int docW, docH, w, h;
    double scale;
    int naviW, naviH;
  };
  const Case cases[] = {
      {3000, 2000, 100, 80, 1.0 / 16, 187, 125},
      {100, 100, 100, 80, 1.0, 100, 100},
      {6400, 3200, 100, 80, 1.0 / 32, 200, 100},
      {1000, 500, 200, 100, 1.0 / 4, 250, 125},
  };
  for (const Case& c : cases) {
    EngineFixture f(c.docW, c.docH);
    f.Push(kLayerVector, 1);
    // Every case fits the largest power of two not above the smaller of docW / w and docH / h. For
    // 3000 x 2000 in 100 x 80 the ratios are 30 and 25, giving 1/16 and a 187 x 125 navigator. For
    // 6400 x 3200 the ratios are 64 and 40, giving 1/32.
    f.E().ResizePreview(c.w, c.h);
    EXPECT_EQ(f.E().previewImage.width, c.w);
    EXPECT_EQ(f.E().naviScale, c.scale) << c.docW;
    EXPECT_EQ(f.E().naviImage.width, c.naviW);
    EXPECT_EQ(f.E().naviImage.height, c.naviH);
    // Vector layers get their navigator resized together with the document's.
    EXPECT_EQ(f.E().LayerAt(1)->naviImage.width, c.naviW);
  }
}

TEST(MangaEngineTest, AddSelect8StopsAtSixteen) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  int index = -1;
  while (e.selects.Count() < 16) ASSERT_NE(e.AddSelect8(&index), nullptr);
  EXPECT_EQ(index, 15);
  EXPECT_EQ(e.ActiveSelectIndex(), 15);
  EXPECT_EQ(e.SelectAt(15)->owner, &e);
  index = -1;
  // With 16 selections present, the call fails and does not write the index.
  EXPECT_EQ(e.AddSelect8(&index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(e.selects.Count(), 16);
  EXPECT_EQ(e.SelectAt(16), nullptr);
}

TEST(MangaEngineTest, IgnoredColorSplitsAtMidGrey) {
  // Grey 128 and above maps to white and anything darker to black, so the red marker gives black.
  EXPECT_EQ(CMangaEngine::IgnoredColor(TBpp32(128, 128, 128, 255)), TBpp32(0xFFFFFFFFu));
  EXPECT_EQ(CMangaEngine::IgnoredColor(TBpp32(127, 127, 127, 255)), TBpp32(0xFF000000u));
  EXPECT_EQ(CMangaEngine::IgnoredColor(kRedMangaEngine), TBpp32(0xFF000000u));
}

TEST(MangaEngineTest, SetImageMakesOneLayerOfTheImageKind) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CImage32 flat(300, 200);
  flat.Fill(kRedMangaEngine);
  // The document is replaced by a single layer whose kind and size follow the image. The active
  // copy is refreshed from it, and it is always named Layer1.
  e.SetImage(flat);
  ASSERT_EQ(e.layers.Count(), 1);
  EXPECT_EQ(e.width, 300);
  EXPECT_EQ(e.ActiveLayer()->type, kLayer32bpp);
  EXPECT_EQ(e.ActiveLayer()->img32.PixelGet(299, 199), kRedMangaEngine);
  EXPECT_EQ(e.copy32.PixelGet(0, 0), kRedMangaEngine);

  CImageTile8 tiled;
  tiled.Resize(130, 140);
  FillRect(tiled, 129, 139, 1, 1, 77);
  e.SetImage(tiled);
  EXPECT_EQ(e.ActiveLayer()->type, kLayer8bpp);
  EXPECT_EQ(e.ActiveLayer()->img8.PixelGet(129, 139), TBpp8(77));
  EXPECT_EQ(e.height, 140);

  CImage1 bits(20, 10);
  bits.Fill(false);
  bits.PixelSet(3, 4, TBpp1(1));
  e.SetImage(bits);
  EXPECT_EQ(e.ActiveLayer()->type, kLayer1bpp);
  EXPECT_EQ(e.ActiveLayer()->img1.PixelGet(3, 4).Bit(), 1);
  EXPECT_EQ(e.ActiveLayer()->img1.PixelGet(4, 4).Bit(), 0);
  EXPECT_EQ(e.ActiveLayer()->name, u"Layer1");
}

TEST(MangaEngineTest, CopyTakesLayersSelectionsAndActiveButNotRulers) {
  EngineFixture src(256, 128);
  CMangaEngine& s = src.E();
  s.title = u"Page 3";
  s.comicGuide.enabled = true;
  src.Push(kLayer8bpp, 5);
  FillRect(s.LayerAt(1)->img8, 1, 1, 2, 2, 99);
  s.LayerAt(1)->name = u"ink";
  FillRect(s.ActiveSelect()->mask, 0, 0, 8, 8, 255);
  s.snaps.emplace_back();
  s.overlay->AddOverlay();
  s.SetActive(0);

  EngineFixture dst(10, 10);
  CMangaEngine& d = dst.E();
  // The destination takes the source's size, title, guide settings, layers, selection and
  // overlays. The copied layer and selection are rebound to the destination. Snaps are not copied,
  // and the active index 0 follows the source.
  d.Copy(s);
  EXPECT_EQ(d.title, u"Page 3");
  EXPECT_TRUE(d.comicGuide.enabled);
  EXPECT_EQ(d.width, 256);
  ASSERT_EQ(d.layers.Count(), 2);
  EXPECT_EQ(d.LayerAt(1)->name, u"ink");
  EXPECT_EQ(d.LayerAt(1)->core, &d);
  EXPECT_EQ(d.LayerAt(1)->img8.PixelGet(2, 2), TBpp8(99));
  EXPECT_EQ(d.ActiveSelect()->owner, &d);
  EXPECT_EQ(d.ActiveSelect()->mask.PixelGet(3, 3), TBpp8(255));
  EXPECT_EQ(d.overlay->OverlayNum(), 1);
  EXPECT_TRUE(d.snaps.empty());
  EXPECT_EQ(d.ActiveIndex(), 0);
}

TEST(MangaEngineTest, CopyPropMakesEmptyLayersAndSelections) {
  EngineFixture src(64, 32);
  src.Push(kLayer8bpp, 1);
  FillRect(src.E().LayerAt(0)->img32, 0, 0, 4, 4, kRedMangaEngine);
  EngineFixture dst(10, 10);
  // Only the structure comes across: two layers and one selection bound to the destination at the
  // source's size, with no pixel tiles.
  dst.E().CopyProp(src.E());
  ASSERT_EQ(dst.E().layers.Count(), 2);
  EXPECT_EQ(dst.E().selects.Count(), 1);
  EXPECT_EQ(dst.E().LayerAt(0)->core, &dst.E());
  EXPECT_EQ(AllocatedTiles(dst.E().LayerAt(0)->img32), 0);
  EXPECT_EQ(dst.E().width, 64);
}

TEST(MangaEngineTest, SetLayerSwapsTheSlotAndRefusesBadInput) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CMangaLayer* old = e.LayerAt(0);
  auto fresh = std::make_unique<CMangaLayer>();
  CMangaLayer* freshPtr = fresh.get();
  // The swap hands back ownership of the layer that was in the slot.
  std::unique_ptr<CMangaLayer> back = e.SetLayer(0, std::move(fresh));
  EXPECT_EQ(back.get(), old);
  EXPECT_EQ(e.LayerAt(0), freshPtr);
  // Index 3 is past the end, so the layer passed in is handed straight back and nothing changes.
  back = e.SetLayer(3, std::move(back));
  EXPECT_EQ(back.get(), old);
  // A null layer is refused, and slot 0 keeps its current layer.
  EXPECT_EQ(e.SetLayer(0, nullptr), nullptr);
  EXPECT_EQ(e.LayerAt(0), freshPtr);
}

TEST(MangaEngineTest, VectorAccessIsNullOutsideTheTable) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  EXPECT_EQ(e.ActiveVectors(), nullptr);
  f.Push(kLayerVector, 1);
  e.SetActive(1);
  ASSERT_NE(e.ActiveVectors(), nullptr);
  // VectorAt takes a layer index and a vector index. It returns null for an empty list and for
  // layer indexes outside the table.
  EXPECT_EQ(e.VectorAt(1, 0), nullptr);
  e.ActiveVectors()->add(nullptr);
  EXPECT_NE(e.VectorAt(1, 0), nullptr);
  EXPECT_EQ(e.VectorAt(9, 0), nullptr);
  EXPECT_EQ(e.VectorAt(-1, 0), nullptr);
}

TEST(MangaEngineTest, EditMarksDocumentAndActiveLayer) {
  EngineFixture f;
  f.E().Edit();
  EXPECT_TRUE(f.E().modified);
  EXPECT_TRUE(f.E().ActiveLayer()->IsEdited());
}

TEST(MangaEngineTest, SizeCountsAllocatedTilesAndPreviews) {
  EngineFixture f(512, 384);
  CMangaEngine& e = f.E();
  e.ResizePreview(64, 48);  // scale 1/8: navigator 64 x 48
  const int64_t base = e.Size();
  // The navigator is counted at 4 bytes per pixel, twice.
  EXPECT_GE(base, int64_t{4} * 64 * 48 * 2);
  e.ResizePreview(128, 96);  // scale 1/4: navigator 128 x 96
  // Growing the navigator from 64 x 48 to 128 x 96 adds exactly 4 x (12288 - 3072) x 2 bytes.
  EXPECT_EQ(e.Size() - base, int64_t{4} * (128 * 96 - 64 * 48) * 2);
  e.ResizePreview(64, 48);
  FillRect(e.density, 0, 0, 1, 1, 1);
  // One touched pixel allocates a whole 128 x 128 tile. That is 16384 bytes at 8 bits, 65536 at 32
  // bits for paintWork, and 2048 at 1 bit for copy1.
  EXPECT_EQ(e.Size() - base, 16384);
  FillRect(e.paintWork, 0, 0, 1, 1, kRedMangaEngine);
  EXPECT_EQ(e.Size() - base, 16384 + 65536);
  FillRect(e.copy1, 0, 0, 1, 1);
  EXPECT_EQ(e.Size() - base, 16384 + 65536 + 2048);
  // blurWork8 tiles are left out of the total.
  FillRect(e.blurWork8, 0, 0, 1, 1, 1);  // not counted
  EXPECT_EQ(e.Size() - base, 16384 + 65536 + 2048);
}

TEST(MangaEngineTest, OnLayerResizeSizesTheLevelsOfTheLayerKind) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  CMangaLayer* layer = e.ActiveLayer();
  layer->img32.Resize(1000, 750);
  e.OnLayerResize(layer);
  EXPECT_EQ(layer->mip32.Level(1)->Width(), 500);
  // Heights halve and round up: 750, 375, then 187.5 rounded to 188.
  EXPECT_EQ(layer->mip32.Level(2)->Height(), 188);
  EXPECT_EQ(layer->mip32.Level(7)->Width(), 8);
}

TEST(MangaEngineTest, LayerMipmapsFreedAndRebuilt) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Push(kLayer8bpp, 1);
  FillRect(e.LayerAt(0)->img32, 0, 0, 8, 8, kRedMangaEngine);
  FillRect(e.LayerAt(1)->img8, 0, 0, 8, 8, 255);
  // Rebuilding fills each layer's mipmap of its own kind from the full-size image.
  e.RevertLayerMipmap();
  EXPECT_EQ(e.LayerAt(0)->mip32.Level(1)->PixelGet(1, 1), kRedMangaEngine);
  EXPECT_EQ(e.LayerAt(1)->mip8.Level(2)->PixelGet(0, 0), TBpp8(255));
  e.FreeLayerMipmap();
  EXPECT_EQ(AllocatedTiles(*e.LayerAt(0)->mip32.Level(1)), 0);
  EXPECT_EQ(AllocatedTiles(*e.LayerAt(1)->mip8.Level(2)), 0);
  // After Free releases every level tile, Revert can rebuild them again from the unchanged base
  // image.
  e.RevertLayerMipmap();
  EXPECT_EQ(e.LayerAt(1)->mip8.Level(2)->PixelGet(0, 0), TBpp8(255));
}

TEST(MangaEngineTest, ClearBrushTmpKeepsSizes) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  FillRect(e.density, 0, 0, 1, 1, 9);
  FillRect(e.blurWork32, 0, 0, 1, 1, kRedMangaEngine);
  // Brush work images lose their tiles but keep their 512-pixel size.
  e.ClearBrushTmp();
  EXPECT_EQ(AllocatedTiles(e.density), 0);
  EXPECT_EQ(AllocatedTiles(e.blurWork32), 0);
  EXPECT_EQ(e.density.Width(), 512);
}

TEST(MangaEngineTest, OnionSkinFollowsTheTopLevelEntryOfTheActiveLayer) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Frames: 0 (index 0), the folder 5 (indexes 1-3), 6 (index 4).
  f.Table({{kLayer32bpp, 0, -1},
           {kLayer32bpp, 1, 5},
           {kLayer32bpp, 2, 5},
           {kLayerFolder, 5, -1},
           {kLayer32bpp, 6, -1}});
  e.animation->enabled = true;
  e.SetActive(1);
  // The frame is the position of the active layer's top-level entry. Index 1 is inside folder 5,
  // the second top-level entry, so frame 1. Index 4 is the third, so frame 2.
  EXPECT_EQ(e.animation->activeFrame, 1);
  e.SetActive(4);
  EXPECT_EQ(e.animation->activeFrame, 2);
  e.animation->enabled = false;
  // With animation off, switching the layer leaves the frame unchanged.
  e.SetActive(0);
  EXPECT_EQ(e.animation->activeFrame, 2);
}

TEST(MangaEngineTest, OnResizeResizesTheMergedCache) {
  EngineFixture f;
  f.E().OnResize(300, 260);
  EXPECT_EQ(f.E().merged->merged.Width(), 300);
  // 300 x 260 needs 3 x 3 validity flags, which fits 128-pixel tiles.
  EXPECT_EQ(f.E().merged->valid.size(), 9u);
}

TEST(EventLockTest, ScopeRestoresThePreviousState) {
  ASSERT_FALSE(EventLocked());
  {
    // Scopes nest. Leaving the inner one keeps the lock held, and only the outermost exit releases
    // it.
    CEventLockScope outer;
    EXPECT_TRUE(EventLocked());
    {
      CEventLockScope inner;
      EXPECT_TRUE(EventLocked());
    }
    EXPECT_TRUE(EventLocked());
  }
  EXPECT_FALSE(EventLocked());
}

TEST(ProgressLinkTest, HeadlessDefaultAndInstalledFake) {
  EXPECT_EQ(ProgressLink().MangaCallback(), nullptr);
  {
    // The fake is installed while it is alive and records each call in order. Once it goes out of
    // scope, the headless default, which has no manga callback, is back.
    testing::CRecordingProgressLink fake;
    ProgressLink().BeforeProgress(false);
    ProgressLink().AfterProgress();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"BeforeProgress(false)", "AfterProgress"}));
  }
  ProgressLink().BeforeProgress(true);  // headless again: nothing recorded anywhere
}

}  // namespace
}  // namespace sarn
