/*
 * Tests CMangaEngine's layer table through EngineFixture: where new layers of each kind land
 * relative to the active layer and to folders, refusal once the table holds kMaxLayers,
 * duplicating and removing single layers and whole folder blocks, merging down, flattening
 * folders, linking groups, and the Can* checks that guard these operations. Each test builds a
 * table with f.Table, whose rows are {type, id, parentId} from index 0 upward, or with f.Push. It
 * then sets the active index, calls one engine method and reads back ids, parents, indexes and
 * pixels. In these tables a folder's children sit at the indexes directly beneath the folder's own
 * entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/tile_bytes.h"
#include "tests/engine/document/engine_fixture.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// Marker colour for single test pixels and for the PSD background. It is only ever compared by
// value, so its channel order never matters here.
const TBpp32 kRedMangaEngineTable(0, 0, 255, 255);
const TBpp32 kBlack(0xFF000000u);

// Collects layer names in index order so that one expectation can check the whole table.
std::vector<std::u16string> Names(const CMangaEngine& e) {
  std::vector<std::u16string> names;
  for (int i = 0; i < e.layers.Count(); ++i) names.push_back(e.layers.At(i)->name);
  return names;
}

TEST(LayerTableTest, AddLayerToANewDocument) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  int index = -1;
  // The fixture starts with one layer (id 0, index 0). The new layer takes the next id 1 and the
  // next name Layer2. It goes above at index 1, becomes active, and is sized to the 512-wide
  // document.
  CMangaLayer* layer = e.AddLayer32(&index, true, false);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->id, 1);
  EXPECT_EQ(layer->name, u"Layer2");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(e.ActiveIndex(), 1);
  EXPECT_EQ(layer->core, &e);
  EXPECT_EQ(layer->img32.Width(), 512);
  EXPECT_EQ(layer->parentId, -1);
  // Below the active layer instead.
  layer = e.AddLayer32(&index, false, true);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(e.ActiveIndex(), 1);
  // The new layer (id 2, named Layer3) takes index 1 and stays active. This pushes id 1 up to
  // index 2.
  EXPECT_EQ(f.Ids(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(Names(e), (std::vector<std::u16string>{u"Layer1", u"Layer3", u"Layer2"}));
}

TEST(LayerTableTest, EachKindGetsItsNameAndSetUp) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  e.ResizePreview(64, 48);
  int index = -1;
  EXPECT_EQ(e.AddLayer8(&index, false)->type, kLayer8bpp);
  EXPECT_EQ(e.AddLayer1(&index, false)->type, kLayer1bpp);
  CMangaLayer* v = e.AddLayerVector(&index, false);
  EXPECT_EQ(v->type, kLayerVector);
  // Vector layers get a navigator image as wide as the document's, which the ResizePreview call
  // above has sized.
  EXPECT_EQ(v->naviImage.width, e.naviImage.width);
  CMangaLayer* t = e.AddLayerText(&index, false);
  EXPECT_EQ(t->type, kLayerText);
  EXPECT_EQ(t->img32.Width(), 512);
  // Text layers also carry a raster image and a mipmap chain; level 1 is half the width, 512 to
  // 256.
  EXPECT_EQ(t->mip32.Level(1)->Width(), 256);
  // Folders default to pass-through mode. After the five entries already in the table, this one
  // lands at index 5 and is named Folder6.
  CMangaLayer* folder = e.AddLayerFolder(&index, false);
  EXPECT_EQ(folder->type, kLayerFolder);
  EXPECT_EQ(folder->mode, kModeThrough);
  EXPECT_EQ(folder->name, u"Folder6");
  EXPECT_EQ(index, 5);
}

// Table: 0, 1, a child (id 2) of F, and F (id 4, open) at index 3, active.
class FolderPlacement : public ::testing::Test {
 protected:
  EngineFixture f;
  CMangaEngine& e = f.E();
  void SetUp() override {
    // The child id 2 sits at index 2, directly under its folder id 4 at index 3.
    f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 1, -1}, {kLayer32bpp, 2, 4}, {kLayerFolder, 4, -1}});
    e.SetActive(3);
  }
};

TEST_F(FolderPlacement, OpenFolderTakesTheLayerAsItsTopChild) {
  int index = -1;
  // The folder is active and open and in is true, so the layer becomes its top child. It takes
  // index 3 just under the folder, which moves to index 4. The active index stays 3, which now
  // holds the new layer.
  CMangaLayer* layer = e.AddLayer8(&index, true);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(e.LayerAt(3), layer);
  EXPECT_EQ(layer->parentId, 4);
  EXPECT_EQ(e.LayerAt(4)->id, 4);
  EXPECT_EQ(e.ActiveIndex(), 3);
}

TEST_F(FolderPlacement, ClosedFolderGetsASiblingAboveItsBlock) {
  e.LayerAt(3)->SetOpenFolder(false);
  int index = -1;
  // A closed folder does not take children. The new layer goes above the whole block at index 4,
  // at top level.
  CMangaLayer* layer = e.AddLayer8(&index, true);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(e.LayerAt(4), layer);
  EXPECT_EQ(layer->parentId, -1);
}

TEST_F(FolderPlacement, LayerInsideAFolderGetsTheSameParentAndOpensIt) {
  e.LayerAt(3)->SetOpenFolder(false);
  e.SetActive(2);
  int index = -1;
  // The active layer is the child at index 2, so the new layer goes just above it with the same
  // parent 4. Adding into the closed folder reopens it.
  CMangaLayer* layer = e.AddLayer1(&index, true);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(layer->parentId, 4);
  EXPECT_TRUE(e.LayerAt(4)->OpenFolder());
}

TEST_F(FolderPlacement, OutsideFoldersWhenNotAskedIn) {
  int index = -1;
  // With in set to false, the open active folder is ignored and the layer is placed above it at
  // top level.
  CMangaLayer* layer = e.AddLayer8(&index, false);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(layer->parentId, -1);
}

TEST_F(FolderPlacement, EmptyOpenFolderTakesLayersButNotFolders) {
  int index = -1;
  CMangaLayer* empty = e.AddLayerFolder(&index, false);  // index 4, top level, open
  ASSERT_EQ(index, 4);
  ASSERT_TRUE(empty->OpenFolder());
  // An open folder with no children takes no folder as a child. The second folder goes above it at
  // index 5, at top level.
  CMangaLayer* sibling = e.AddLayerFolder(&index, true);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(sibling->parentId, -1);
  e.SetActive(4);
  // The empty folder at index 4 is active, so the 1-bit layer becomes its child at index 4 and the
  // folder moves up to index 5.
  CMangaLayer* child = e.AddLayer1(&index, true);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(child->parentId, empty->id);
  // Now the folder has a child, so a new folder goes inside it too.
  e.SetActive(5);
  ASSERT_EQ(e.ActiveLayer(), empty);
  // The folder is active at index 5 and already has a child, so the new folder is placed at index
  // 5 as its child. The outer folder moves to index 6.
  CMangaLayer* inner = e.AddLayerFolder(&index, true);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(inner->parentId, empty->id);
}

TEST(LayerTableTest, AddLayerOptionFlags) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  bool in = false, below = false;
  // Every call here returns nullptr; only the two flags differ. With a top-level active layer both
  // stay false, and on an empty table both become true.
  EXPECT_EQ(e.AddLayerOption(&in, &below, true, false), nullptr);
  EXPECT_FALSE(in || below);
  EXPECT_EQ(e.AddLayerOption(&in, &below, true, true), nullptr);  // top-level active layer
  EXPECT_FALSE(in || below);
  e.layers.clear();
  EXPECT_EQ(e.AddLayerOption(&in, &below, true, true), nullptr);
  EXPECT_TRUE(in && below);
}

TEST(LayerTableTest, FullTableRefusesButWritesTheIndex) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  while (e.layers.Count() < CMangaEngine::kMaxLayers) ASSERT_NE(e.layers.add(nullptr), nullptr);
  // This runs on a table filled to kMaxLayers, so no addition can succeed.
  e.SetActive(5);
  EXPECT_FALSE(e.CanAddLayer());
  int index = -1;
  EXPECT_EQ(e.AddLayer8(&index, false), nullptr);
  // Nothing is added, yet the index is still written as the slot above the active index 5.
  EXPECT_EQ(index, 6);
  // Each adding path refuses on a full table: PSD background, copying an explicit layer, and
  // duplicating the active one.
  EXPECT_EQ(e.AddLayerForPSD(kRedMangaEngineTable), nullptr);
  EXPECT_EQ(e.AddLayer(0, e.LayerAt(0)), nullptr);
  EXPECT_EQ(e.AddLayerCopy(&index), nullptr);
  EXPECT_FALSE(e.CanDuplicateLayer());
  EXPECT_EQ(e.layers.Count(), CMangaEngine::kMaxLayers);
}

TEST(LayerTableTest, PsdBackgroundGoesToTheBottomFullySet) {
  EngineFixture f(200, 150);
  CMangaEngine& e = f.E();
  f.Push(kLayer8bpp, 3);
  e.SetActive(1);
  // The PSD background is a 1-bit layer inserted at index 0, under everything. It gets id 4, one
  // past the pushed id 3, and is named BG in the given colour with every bit set, from corner
  // (0,0) to (199,149).
  CMangaLayer* bg = e.AddLayerForPSD(kRedMangaEngineTable);
  ASSERT_EQ(e.LayerAt(0), bg);
  EXPECT_EQ(bg->type, kLayer1bpp);
  EXPECT_EQ(bg->id, 4);
  EXPECT_EQ(bg->name, u"BG");
  EXPECT_EQ(bg->color, kRedMangaEngineTable);
  EXPECT_EQ(bg->img1.PixelGet(0, 0).Bit(), 1);
  EXPECT_EQ(bg->img1.PixelGet(199, 149).Bit(), 1);
  // A 200 x 150 page needs 2 x 2 tiles, which fits the 128 x 128 tile size also seen in the Size
  // test.
  EXPECT_EQ(AllocatedTiles(bg->img1), 4);
}

TEST(LayerTableTest, AddLayerCopiesAboveTheIndexKeepingIds) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Push(kLayer8bpp, 6, 9);
  FillRect(e.LayerAt(1)->img8, 3, 3, 1, 1, 50);
  // The copy is inserted at index 1, above index 0. It keeps the source's id 6 and parent 9
  // without renumbering, is rebound to this engine, and carries the pixel value 50.
  CMangaLayer* copy = e.AddLayer(0, e.LayerAt(1));
  ASSERT_EQ(e.LayerAt(1), copy);
  EXPECT_EQ(copy->id, 6);
  EXPECT_EQ(copy->parentId, 9);
  EXPECT_EQ(copy->core, &e);
  EXPECT_EQ(copy->img8.PixelGet(3, 3), TBpp8(50));
  // A null source layer is refused.
  EXPECT_EQ(e.AddLayer(0, nullptr), nullptr);
}

TEST(LayerTableTest, EmptyTable) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  e.layers.clear();
  int index = -1;
  EXPECT_EQ(e.AddLayerCopy(&index), nullptr);
  EXPECT_FALSE(e.CanDuplicateLayer());
  EXPECT_FALSE(e.CanCombineLayer());
  EXPECT_FALSE(e.CanTransformLayer());
  // On an empty table, both combine calls must return without touching anything.
  e.CombineLower();
  e.CombineFolder();
  // The first layer added to an empty table goes to index 0 at top level and becomes active.
  CMangaLayer* layer = e.AddLayer8(&index, true);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(e.ActiveIndex(), 0);
  EXPECT_EQ(layer->parentId, -1);
}

TEST(LayerTableTest, DuplicateNamesDoNotStackThePrefix) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  e.LayerAt(0)->name = u"Layer3";
  FillRect(e.LayerAt(0)->img32, 1, 1, 1, 1, kRedMangaEngineTable);
  int index = -1;
  // A copy takes the next id 1, is placed above the source at index 1, becomes active, and carries
  // the source's pixels.
  CMangaLayer* copy = e.AddLayerCopy(&index);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, u"Copy of Layer3");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(e.ActiveIndex(), 1);
  EXPECT_EQ(copy->id, 1);
  EXPECT_EQ(copy->img32.PixelGet(1, 1), kRedMangaEngineTable);
  // The active layer is now "Copy of Layer3", and copying it again does not produce "Copy of Copy
  // of Layer3".
  copy = e.AddLayerCopy(&index);
  EXPECT_EQ(copy->name, u"Copy of Layer3");
  EXPECT_EQ(index, 2);
  SetSLocale(kLocaleJapanese);
  e.LayerAt(0)->name = u"線画";
  e.SetActive(0);
  // Under the Japanese locale the copy name uses a suffix form instead of the English prefix.
  EXPECT_EQ(e.AddLayerCopy(&index)->name, u"線画のコピー");
}

TEST(LayerTableTest, DuplicatingAFolderCopiesItsBlockWithNewIds) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Folder 2 (inside folder 1) holding 5 and 6; the largest id is 6.
  f.Table({{kLayer32bpp, 0, -1},
           {kLayer32bpp, 5, 2},
           {kLayer8bpp, 6, 2},
           {kLayerFolder, 2, 1},
           {kLayerFolder, 1, -1}});
  e.SetActive(3);
  // The active entry is a folder, so a simple single-layer duplicate does not apply.
  // CanDuplicateLayer still allows a block copy.
  EXPECT_FALSE(e.SimpleDuplicate());
  EXPECT_TRUE(e.CanDuplicateLayer());
  int index = 77;
  // AddLayerCopy returns nullptr and leaves the caller's index untouched at 77, even though the
  // block is copied.
  EXPECT_EQ(e.AddLayerCopy(&index), nullptr);
  EXPECT_EQ(index, 77);
  // The copied block (9 holding 12 and 13) sits above the original folder. All new ids exceed the
  // old maximum 6. The copied children point at the copied folder 9, which keeps the original
  // parent 1. The current index becomes 6, which holds the copy.
  EXPECT_EQ(f.Ids(), (std::vector<int>{0, 5, 6, 2, 12, 13, 9, 1}));
  EXPECT_EQ(f.Parents(), (std::vector<int>{-1, 2, 2, 1, 9, 9, 1, -1}));
  EXPECT_EQ(e.layers.current, 6);
}

TEST(LayerTableTest, FolderDuplicateThatDoesNotFitChangesNothing) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 5, 2}, {kLayer32bpp, 6, 2}, {kLayerFolder, 2, -1}});
  while (e.layers.Count() < CMangaEngine::kMaxLayers - 2) e.layers.add(nullptr);
  e.SetActive(2);
  EXPECT_FALSE(e.CanDuplicateLayer());
  // A null index pointer is accepted. The refused copy leaves the count exactly where it was.
  EXPECT_EQ(e.AddLayerCopy(nullptr), nullptr);
  EXPECT_EQ(e.layers.Count(), CMangaEngine::kMaxLayers - 2);
}

TEST(LayerTableTest, RemovingAFolderRemovesItsBlock) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1},
           {kLayer32bpp, 1, 3},
           {kLayer32bpp, 2, 4},
           {kLayerFolder, 4, 3},
           {kLayerFolder, 3, -1},
           {kLayer32bpp, 5, -1}});
  e.SetActive(4);
  EXPECT_TRUE(e.CanRemoveLayer());
  // Index 4 is folder 3. Removing it also takes its child 1, its inner folder 4 and that folder's
  // child 2, so only ids 0 and 5 remain. The active index moves to 1, which is id 5.
  e.RemoveLayer(4);
  EXPECT_EQ(f.Ids(), (std::vector<int>{0, 5}));
  EXPECT_EQ(e.ActiveIndex(), 1);
  // Index 7 is past the end of the table and is ignored.
  e.RemoveLayer(7);
  EXPECT_EQ(e.layers.Count(), 2);
  e.RemoveLayer(1);
  EXPECT_EQ(f.Ids(), (std::vector<int>{0}));
  // The last remaining layer can never be removed.
  EXPECT_FALSE(e.CanRemoveLayer());
}

TEST(LayerTableTest, RemovingAFolderTakesItsOwnLayersEvenOutOfPlace) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Damaged order: the folder's block is split by an unrelated layer (id 7).
  f.Table({{kLayer32bpp, 1, 3}, {kLayer32bpp, 7, -1}, {kLayer32bpp, 2, 3}, {kLayerFolder, 3, -1}});
  // Removal finds the folder's members by parentId, not by position. Ids 1 and 2 go even though id
  // 7 sits between them.
  e.RemoveLayer(3);
  EXPECT_EQ(f.Ids(), (std::vector<int>{7}));
}

TEST(LayerTableTest, CanRemoveLayerLooksAtLocksAndWhatStays) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 1, 3}, {kLayer32bpp, 2, 3}, {kLayerFolder, 3, -1}});
  e.SetActive(2);
  // Index 2 is the folder holding every other layer, so removing it would empty the table.
  EXPECT_FALSE(e.CanRemoveLayer());  // nothing would stay
  e.SetActive(0);
  EXPECT_TRUE(e.CanRemoveLayer());
  // Locking the parent folder at index 2 blocks removal of its child at index 0.
  e.LayerAt(2)->locked = true;
  EXPECT_FALSE(e.CanRemoveLayer());
}

TEST(LayerTableTest, CanCombineLayerByKinds) {
  struct Case {
    TLayerType above, below;
    bool expected;
  };
  const Case cases[] = {
      {kLayer32bpp, kLayer8bpp, false},   {kLayer8bpp, kLayer32bpp, true},
      {kLayer32bpp, kLayer32bpp, true},   {kLayer1bpp, kLayer1bpp, true},
      {kLayer1bpp, kLayer8bpp, true},     {kLayer1bpp, kLayer32bpp, true},
      {kLayer8bpp, kLayer1bpp, false},    {kLayer8bpp, kLayer8bpp, true},
      {kLayerText, kLayer32bpp, false},   {kLayer32bpp, kLayerVector, false},
      {kLayerFolder, kLayer32bpp, false},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    // The upper layer at index 1 is the one combined down onto index 0. Among raster kinds, the
    // cases allow it only when the upper kind is no richer than the lower: 32-bit onto 8-bit and
    // 8-bit onto 1-bit are refused. Text, vector and folder layers never combine.
    f.Table({{c.below, 0, -1}, {c.above, 1, -1}});
    EXPECT_EQ(f.E().CanCombineLayer(), c.expected) << c.above << " over " << c.below;
  }
}

TEST(LayerTableTest, CanCombineLayerRules) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer8bpp, 0, -1}, {kLayer8bpp, 1, -1}});
  e.LayerAt(1)->mode = kModeMultiply;
  EXPECT_FALSE(e.CanCombineLayer());  // modes differ onto a non-32-bit layer
  e.LayerAt(1)->mode = kModeNormal;
  e.LayerAt(1)->clipping = true;
  EXPECT_FALSE(e.CanCombineLayer());  // a clipping 8-bit layer onto 8 bits
  e.LayerAt(1)->clipping = false;
  e.LayerAt(0)->locked = true;
  EXPECT_FALSE(e.CanCombineLayer());
  e.LayerAt(0)->locked = false;
  // The two layers no longer share a parent (9 against -1), so they cannot be combined.
  e.LayerAt(1)->parentId = 9;
  EXPECT_FALSE(e.CanCombineLayer());
  e.SetActive(0);
  EXPECT_FALSE(e.CanCombineLayer());  // the bottom layer

  // With a 32-bit layer below, a clipping upper layer in a different blend mode can be combined.
  // Masking on the lower layer blocks it.
  f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 1, -1}});
  e.LayerAt(1)->clipping = true;
  e.LayerAt(1)->mode = kModeScreen;
  EXPECT_TRUE(e.CanCombineLayer());
  e.LayerAt(0)->masking = true;
  EXPECT_FALSE(e.CanCombineLayer());
}

TEST(LayerTableTest, MergeDown32Onto32AtTheOffset) {
  EngineFixture f(256, 256);
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 1, -1}});
  // An offset of -128 moves the upper pixel at x = 130 to document x = 2. That is where it must
  // appear in the merged lower layer.
  e.LayerAt(1)->ofsx = -128;
  FillRect(e.LayerAt(1)->img32, 130, 10, 1, 1, kRedMangaEngineTable);
  e.LayerAt(1)->alpha = 255;
  // CombineLower takes the index of the upper layer. Afterwards one layer is left; it is active,
  // the document is marked modified and the layer is marked edited.
  e.CombineLower(1);
  ASSERT_EQ(e.layers.Count(), 1);
  EXPECT_EQ(e.LayerAt(0)->img32.PixelGet(2, 10), kRedMangaEngineTable);
  EXPECT_EQ(e.ActiveIndex(), 0);
  EXPECT_TRUE(e.modified);
  EXPECT_TRUE(e.ActiveLayer()->IsEdited());
}

TEST(LayerTableTest, MergeDownCoverageKinds) {
  EngineFixture f(128, 128);
  CMangaEngine& e = f.E();
  // 8-bit onto 8-bit: coverage adds up in ink.
  f.Table({{kLayer8bpp, 0, -1}, {kLayer8bpp, 1, -1}});
  FillRect(e.LayerAt(1)->img8, 5, 5, 1, 1, 200);
  e.CombineLower();
  // The lower layer was empty, so the merged value is exactly the upper 200.
  EXPECT_EQ(e.LayerAt(0)->img8.PixelGet(5, 5), TBpp8(200));
  // 1-bit onto 1-bit: OR.
  f.Table({{kLayer1bpp, 0, -1}, {kLayer1bpp, 1, -1}});
  FillRect(e.LayerAt(0)->img1, 1, 1, 1, 1);
  FillRect(e.LayerAt(1)->img1, 2, 2, 1, 1);
  e.CombineLower();
  EXPECT_EQ(e.LayerAt(0)->img1.PixelGet(1, 1).Bit(), 1);
  EXPECT_EQ(e.LayerAt(0)->img1.PixelGet(2, 2).Bit(), 1);
  // 1-bit onto 8-bit: full ink.
  f.Table({{kLayer8bpp, 0, -1}, {kLayer1bpp, 1, -1}});
  FillRect(e.LayerAt(1)->img1, 2, 2, 1, 1);
  e.CombineLower();
  EXPECT_EQ(e.LayerAt(0)->img8.PixelGet(2, 2), TBpp8(255));
  // 8-bit onto 32-bit in the layer's colour.
  f.Table({{kLayer32bpp, 0, -1}, {kLayer8bpp, 1, -1}});
  e.LayerAt(1)->color = kRedMangaEngineTable;
  FillRect(e.LayerAt(1)->img8, 7, 7, 1, 1, 255);
  e.CombineLower();
  EXPECT_EQ(e.LayerAt(0)->img32.PixelGet(7, 7), kRedMangaEngineTable);
  // 1-bit onto 32-bit.
  f.Table({{kLayer32bpp, 0, -1}, {kLayer1bpp, 1, -1}});
  FillRect(e.LayerAt(1)->img1, 9, 9, 1, 1);
  e.CombineLower();
  // A 1-bit pixel is drawn in black onto the 32-bit layer.
  EXPECT_EQ(e.LayerAt(0)->img32.PixelGet(9, 9), kBlack);
}

TEST(LayerTableTest, MergeDownThatWouldLosePixelsIsRefused) {
  EngineFixture f(128, 128);
  CMangaEngine& e = f.E();
  f.Table({{kLayer8bpp, 0, -1}, {kLayer32bpp, 1, -1}});
  FillRect(e.LayerAt(1)->img32, 1, 1, 1, 1, kRedMangaEngineTable);
  // A 32-bit layer would lose colour if merged onto 8 bits. The call does nothing and both layers
  // and the red pixel stay as they were.
  e.CombineLower(1);
  ASSERT_EQ(e.layers.Count(), 2);
  EXPECT_EQ(e.LayerAt(1)->img32.PixelGet(1, 1), kRedMangaEngineTable);
  f.Table({{kLayer32bpp, 0, -1}, {kLayerVector, 1, -1}});
  e.CombineLower(1);
  EXPECT_EQ(e.layers.Count(), 2);
  // Index 0 has nothing below it and index 5 is past the end; neither call changes the table.
  e.CombineLower(0);
  e.CombineLower(5);
  EXPECT_EQ(e.layers.Count(), 2);
}

TEST(LayerTableTest, FlatteningAFolderLeavesOneLayerInItsPlace) {
  EngineFixture f(256, 256);
  CMangaEngine& e = f.E();
  // Folder 3 (normal mode, inside folder 4) holding a red layer and a 1-bit layer.
  f.Table({{kLayer32bpp, 0, -1},
           {kLayer32bpp, 1, 3},
           {kLayer1bpp, 2, 3},
           {kLayerFolder, 3, 4},
           {kLayerFolder, 4, -1}});
  CMangaLayer* folder = e.LayerAt(3);
  folder->mode = kModeNormal;
  folder->name = u"Panel";
  FillRect(e.LayerAt(1)->img32, 10, 10, 4, 4, kRedMangaEngineTable);
  FillRect(e.LayerAt(2)->img1, 11, 11, 1, 1);
  e.SetActive(3);
  EXPECT_TRUE(e.CanCombineFolder());
  // Flattening replaces folder 3 and its two children with one 32-bit layer at index 1, where the
  // block began. The new layer gets id 5, one past the maximum 4. It keeps the folder's name, mode
  // and parent 4 and becomes active.
  e.CombineFolder();
  ASSERT_EQ(e.layers.Count(), 3);
  const CMangaLayer* flat = e.ActiveLayer();
  ASSERT_EQ(e.ActiveIndex(), 1);
  EXPECT_EQ(flat->type, kLayer32bpp);
  EXPECT_EQ(flat->name, u"Panel");
  EXPECT_EQ(flat->parentId, 4);
  EXPECT_EQ(flat->mode, kModeNormal);
  EXPECT_EQ(flat->id, 5);
  EXPECT_EQ(flat->img32.PixelGet(10, 10), kRedMangaEngineTable);
  // The 1-bit child's pixel is drawn in black over the red square. Untouched pixels, such as
  // (20,20), stay fully transparent.
  EXPECT_EQ(flat->img32.PixelGet(11, 11), kBlack);
  EXPECT_EQ(flat->img32.PixelGet(20, 20).a, 0);
  EXPECT_EQ(f.Ids(), (std::vector<int>{0, 5, 4}));
  // Not a folder any more: nothing to flatten.
  EXPECT_FALSE(e.CanCombineFolder());
  e.CombineFolder();
  EXPECT_EQ(e.layers.Count(), 3);
}

TEST(LayerTableTest, LinkingNeverLeavesAGroupOfOne) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 1, -1}, {kLayer32bpp, 2, -1}});
  e.SetActive(0);
  EXPECT_TRUE(e.CanSetGroup(1));
  // SetGroup links the active layer with the given index. After this call both share group 0.
  e.SetGroup(1);
  EXPECT_EQ(e.LayerAt(0)->group, 0);
  EXPECT_EQ(e.LayerAt(1)->group, 0);
  e.SetGroup(2);
  EXPECT_EQ(e.LayerAt(2)->group, 0);
  // A second call on index 2 unlinks it and resets it to -1. Layers 0 and 1 stay in group 0.
  e.SetGroup(2);
  EXPECT_EQ(e.LayerAt(2)->group, -1);
  EXPECT_EQ(e.LayerAt(0)->group, 0);
  // Unlinking 1 would leave the active layer alone in its group, so both reset to -1.
  e.SetGroup(1);
  EXPECT_EQ(e.LayerAt(0)->group, -1);
  EXPECT_EQ(e.LayerAt(1)->group, -1);
  // Linking the active layer to itself, or to index 9 past the end, changes nothing.
  e.SetGroup(0);  // itself
  e.SetGroup(9);
  EXPECT_EQ(e.LayerAt(0)->group, -1);
}

TEST(LayerTableTest, LonelyFoldersCannotBeLinked) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayerFolder, 1, -1}});
  e.SetActive(0);
  // The only other entry is a folder with no children, so nothing can be linked. Index 5 is past
  // the end.
  EXPECT_FALSE(e.CanSetGroup(1));
  e.SetGroup(1);
  EXPECT_EQ(e.LayerAt(0)->group, -1);
  EXPECT_FALSE(e.CanSetGroup(5));
}

TEST(LayerTableTest, UpperAndLowerChecks) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // The fixture's single layer can move neither up nor down.
  EXPECT_FALSE(e.CanLayerUpper());
  EXPECT_FALSE(e.CanLayerLower());
  f.Table({{kLayer32bpp, 0, 2}, {kLayer32bpp, 1, 2}, {kLayerFolder, 2, -1}});
  e.SetActive(0);
  // The bottom layer inside a folder can still be lowered, because lowering takes it out of the
  // folder.
  EXPECT_TRUE(e.CanLayerLower());  // lowering takes it out of the folder
  EXPECT_TRUE(e.CanLayerUpper());
  e.LayerAt(0)->parentId = -1;
  // Once top-level at index 0, it has nowhere lower to go.
  EXPECT_FALSE(e.CanLayerLower());
  e.SetActive(2);
  // The folder is the topmost entry, so it cannot move up.
  EXPECT_FALSE(e.CanLayerUpper());
}

TEST(LayerTableTest, TransformNeedsVisibleUnlockedContent) {
  EngineFixture f(512, 512);
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, 3}, {kLayer8bpp, 1, 3}, {kLayer1bpp, 2, 3}, {kLayerFolder, 3, -1}});
  e.SetActive(0);
  // Layer 0 has no allocated tile yet, so there is nothing to transform.
  EXPECT_FALSE(e.CanTransformLayer());  // no tile
  FillRect(e.LayerAt(0)->img32, 10, 20, 5, 5, kRedMangaEngineTable);
  EXPECT_TRUE(e.CanTransformLayer());
  EXPECT_TRUE(e.CanLayerToSelect());
  // Hiding the parent folder is enough to block the transform of its child.
  e.LayerAt(3)->visible = false;
  EXPECT_FALSE(e.CanTransformLayer());
  e.LayerAt(3)->visible = true;

  e.SetActive(3);
  EXPECT_TRUE(e.FolderRect().IsNull() == false);
  FillRect(e.LayerAt(1)->img8, 200, 300, 10, 10, 9);
  e.LayerAt(1)->ofsx = -128;
  // FolderRect is the union of the children's content. Layer 0 covers x 10..15, y 20..25. Layer 1
  // covers x 200..210, y 300..310, shifted by -128 to x 72..82. The union spans x 10..82 and y
  // 20..310. The empty 1-bit layer adds nothing.
  NRECT r = e.FolderRect();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.x + r.width, 200 - 128 + 10);
  EXPECT_EQ(r.y + r.height, 310);
  e.LayerAt(1)->locked = true;
  r = e.FolderRect();
  // A locked child is left out of the union, so the right edge falls back to layer 0's 15.
  EXPECT_EQ(r.x + r.width, 15);
  EXPECT_TRUE(e.CanTransformLayer());
  e.LayerAt(0)->visible = false;
  // With layer 1 locked and layer 0 hidden, no content is left to transform.
  EXPECT_FALSE(e.CanTransformLayer());
}

TEST(LayerTableTest, MaterialOrderChecks) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  EXPECT_FALSE(e.CanMaterialUpper());
  EXPECT_FALSE(e.CanMaterialLower());
  CMangaLayerOverlayProp prop;
  // These checks move the active layer's overlay items, and the fixture's layer starts with none.
  e.ActiveLayer()->overlay.AddFrame(prop, true, false);
  e.ActiveLayer()->overlay.AddFrame(prop, true, false);
  EXPECT_FALSE(e.CanMaterialUpper());
  // After two frames are added, the current item can only move lower. Setting current to 0
  // reverses both answers.
  EXPECT_TRUE(e.CanMaterialLower());
  e.ActiveLayer()->overlay.items.current = 0;
  EXPECT_TRUE(e.CanMaterialUpper());
  EXPECT_FALSE(e.CanMaterialLower());
}

TEST(LayerTableTest, AddVectorGivesTheObjectItsDocument) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Vectors are added only to vector layers; a raster layer and a null layer are both refused.
  EXPECT_EQ(e.AddVector(e.LayerAt(0), 0), nullptr);
  EXPECT_EQ(e.AddVector(nullptr, 0), nullptr);
  CMangaLayer* v = f.Push(kLayerVector, 1);
  CMangaVector* first = e.AddVector(v, 0);
  // Each new vector is inserted at position 0, pushing earlier ones down. Only the newest one is
  // selected.
  CMangaVector* second = e.AddVector(v, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(v->vectors.At(0), second);
  EXPECT_EQ(v->vectors.At(1), first);
  EXPECT_TRUE(v->vectors.IsSelected(0));
  EXPECT_FALSE(v->vectors.IsSelected(1));
}

TEST(LayerTableTest, OpenBelongFolderOpensEveryAncestor) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, 2}, {kLayerFolder, 2, 1}, {kLayerFolder, 1, 40}});
  e.LayerAt(1)->SetOpenFolder(false);
  e.LayerAt(2)->SetOpenFolder(false);
  // The walk goes up the parent chain from index 0, opening folder 2 and then folder 1. It returns
  // the last parent id reached, 40, which has no entry in the table.
  EXPECT_EQ(e.OpenBelongFolder(0), 40);
  EXPECT_TRUE(e.LayerAt(1)->OpenFolder());
  EXPECT_TRUE(e.LayerAt(2)->OpenFolder());
}

}  // namespace
}  // namespace sarn
