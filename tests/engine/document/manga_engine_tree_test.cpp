/*
 * Checks the engine's layer-tree queries over a flat layer list in which parent ids link layers to
 * folders, with each folder above its contents in these tables. The queries cover descent, depth
 * and ranges, flags inherited from folders, palette rows, clipping groups, pass-through opacity,
 * and summaries such as colour depth, fonts and object counts. Each document is built from (type,
 * id, parent id) rows; tests then edit ids, parents or flags directly and expect every query to
 * see the change at once. Dangling parents, loops and a chain of kMaxLayers folders must still
 * give finite, consistent answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/layer_tree.h"
#include "engine/document/manga_engine.h"
#include "tests/engine/document/engine_fixture.h"

namespace sarn {
namespace {

// Folder F (id 3) at index 5 holds 2, 3 and 4; 4 (id 14) is a folder holding 2 and 3.
class NestedFolders : public ::testing::Test {
 protected:
  EngineFixture f;
  CMangaEngine& e = f.E();
  void SetUp() override {
    f.Table({{kLayer32bpp, 0, -1},
             {kLayer32bpp, 1, -1},
             {kLayer8bpp, 12, 14},
             {kLayer1bpp, 13, 14},
             {kLayerFolder, 14, 3},
             {kLayerFolder, 3, -1},
             {kLayer32bpp, 6, -1}});
  }
};

TEST_F(NestedFolders, BlocksRangesAndDepths) {
  // BelongLayers lists every descendant by index, nested contents included, and is empty for a
  // non-folder or an index past the end.
  EXPECT_EQ(e.BelongLayers(5), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(e.BelongLayers(4), (std::vector<int>{2, 3}));
  EXPECT_TRUE(e.BelongLayers(0).empty());
  EXPECT_TRUE(e.BelongLayers(99).empty());
  int first = 0, last = 0;
  // FolderRange runs from the lowest descendant up to the folder itself; for a non-folder it fails
  // with first set to -1.
  EXPECT_TRUE(e.FolderRange(5, &first, &last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  EXPECT_FALSE(e.FolderRange(6, &first, &last));
  EXPECT_EQ(first, -1);
  // Depth counts enclosing folders; FolderIndex is the direct parent's index and LayerRoot the
  // outermost one, or the layer itself at top level; BelongFolder takes a folder id and matches
  // any ancestor.
  EXPECT_EQ(e.GetLevel(2), 2);
  EXPECT_EQ(e.GetLevel(4), 1);
  EXPECT_EQ(e.GetLevel(5), 0);
  EXPECT_EQ(e.FolderIndex(2), 4);
  EXPECT_EQ(e.FolderIndex(4), 5);
  EXPECT_EQ(e.FolderIndex(5), -1);
  EXPECT_EQ(e.LayerRoot(2), 5);
  EXPECT_EQ(e.LayerRoot(6), 6);
  EXPECT_TRUE(e.BelongFolder(2, 3));
  EXPECT_TRUE(e.BelongFolder(2, 14));
  EXPECT_FALSE(e.BelongFolder(6, 3));
  EXPECT_FALSE(e.BelongFolder(99, 3));
  EXPECT_EQ(e.FindLayerByID(14), e.LayerAt(4));
  EXPECT_EQ(e.FindLayerByID(-1), nullptr);
  EXPECT_EQ(e.FindLayerByID(77), nullptr);
  EXPECT_EQ(e.LayerNumWithoutFolder(), 5);
}

TEST_F(NestedFolders, FlagsInheritedFromFolders) {
  // A hidden or locked outer folder passes that state to every layer inside; draft on folder 4
  // reaches its contents but not its parent, and a group set on folder 5 links its contents.
  e.LayerAt(5)->visible = false;
  e.LayerAt(5)->locked = true;
  e.LayerAt(4)->draft = true;
  e.LayerAt(5)->group = 2;
  EXPECT_FALSE(e.LayerVisible(2));
  EXPECT_TRUE(e.LayerVisible(6));
  EXPECT_TRUE(e.LayerLocked(2));
  EXPECT_FALSE(e.LayerLocked(6));
  EXPECT_TRUE(e.LayerDraft(3));
  EXPECT_FALSE(e.LayerDraft(5));
  EXPECT_TRUE(e.LayerLinked(3, 2));
  EXPECT_FALSE(e.LayerLinked(3, 1));
}

TEST_F(NestedFolders, PaletteRowsFollowOpenFolders) {
  // Closing folder 4 hides its contents from the palette but not the folder itself, whose parent
  // is open.
  e.LayerAt(4)->SetOpenFolder(false);
  EXPECT_FALSE(e.LayerOpened(2));
  EXPECT_TRUE(e.LayerOpened(4));
  std::vector<CMangaLayer*> rows;
  // UILayerList appends to the index list, so the -7 stays first; rows follow the same order as
  // the indexes.
  std::vector<int> indexes{-7};
  e.UILayerList(rows, indexes);
  EXPECT_EQ(indexes, (std::vector<int>{-7, 0, 1, 4, 5, 6}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], e.LayerAt(4));
  e.LayerAt(5)->SetOpenFolder(false);
  indexes.clear();
  e.UILayerList(rows, indexes);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 5, 6}));
}

TEST_F(NestedFolders, IndentReportsClippingMark) {
  e.LayerAt(3)->clipping = true;
  bool clipped = false;
  // The indent equals the depth and the flag reports the clipping mark; an index past the end
  // gives 0 and leaves the flag as it was.
  EXPECT_EQ(e.LayerIndent(3, &clipped), 2);
  EXPECT_TRUE(clipped);
  clipped = true;
  EXPECT_EQ(e.LayerIndent(99, &clipped), 0);
  EXPECT_TRUE(clipped);
}

TEST(LayerTreeTest, MissingParentEndsTheWalk) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, -1}, {kLayer32bpp, 1, 40}});
  e.LayerAt(1)->locked = false;
  // Parent id 40 matches no layer, so layer 1 reads as hidden, yet it counts as top level with no
  // folder index and still shows in the palette; its lock follows its own flag only.
  EXPECT_FALSE(e.LayerVisible(1));
  EXPECT_FALSE(e.LayerLocked(1));
  EXPECT_EQ(e.GetLevel(1), 0);
  EXPECT_EQ(e.LayerRoot(1), 0);
  EXPECT_EQ(e.FolderIndex(1), -1);
  EXPECT_TRUE(e.LayerOpened(1));
  std::vector<CMangaLayer*> rows;
  std::vector<int> indexes;
  e.UILayerList(rows, indexes);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
  e.LayerAt(1)->locked = true;
  EXPECT_TRUE(e.LayerLocked(1));
}

TEST(LayerTreeTest, LoopsInParentLinksAreCutWhenRead) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // 1 -> 2 -> 3 -> 1, and 4 its own parent; 0 inside the loop's folder 2.
  f.Table({{kLayer32bpp, 0, 2},
           {kLayerFolder, 1, 2},
           {kLayerFolder, 2, 3},
           {kLayerFolder, 3, 1},
           {kLayerFolder, 4, 4}});
  // Every query must return on each layer; from layer 0 the walk can meet only the three loop
  // folders, so depth stays at most 3.
  for (int i = 0; i < 5; ++i) {
    EXPECT_LE(e.GetLevel(i), 3) << i;
    e.LayerVisible(i);
    e.LayerLocked(i);
    e.LayerRoot(i);
    e.FolderIndexThrough(i, nullptr, nullptr);
    e.BelongFolder(i, 99);
    e.BelongLayers(i);
  }
  EXPECT_EQ(e.GetLevel(4), 0);
  EXPECT_FALSE(e.BelongFolder(4, 99));
  EXPECT_TRUE(e.BelongLayers(4).empty());
  std::vector<CMangaLayer*> rows;
  std::vector<int> indexes;
  e.UILayerList(rows, indexes);
  EXPECT_EQ(indexes.size(), 5u);
  // The cut is consistent: every query sees the same tree.
  const CLayerTree tree(e.layers);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tree.Depth(i), e.GetLevel(i)) << i;
}

TEST(LayerTreeTest, QueriesSeeEveryChangeOfIdsAndParents) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, 2}, {kLayerFolder, 1, -1}, {kLayerFolder, 2, 1}});
  // Layer 0 is two folders deep; cutting folder 2 loose drops it to one with no rebuild call in
  // between.
  EXPECT_EQ(e.GetLevel(0), 2);
  e.LayerAt(2)->parentId = -1;
  EXPECT_EQ(e.GetLevel(0), 1);
  e.LayerAt(1)->id = 2;  // the first layer with id 2 is now index 1
  EXPECT_EQ(e.FolderIndex(0), 1);
  // Another document of the same size, answered from its own table.
  EngineFixture g;
  g.Table({{kLayer32bpp, 0, -1}, {kLayerFolder, 1, -1}, {kLayerFolder, 2, 1}});
  EXPECT_EQ(g.E().GetLevel(0), 0);
  EXPECT_EQ(e.FolderIndex(0), 1);
  e.layers.erase(1);
  EXPECT_EQ(e.FolderIndex(0), 1);  // now the old index 2, id 2
}

TEST(LayerTreeTest, ParentLinksThatWouldLoopAreRefused) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer32bpp, 0, 2}, {kLayerFolder, 1, 2}, {kLayerFolder, 2, -1}, {kLayer32bpp, 3, -1}});
  // SetLayerParent takes an index and a parent id; each refused call leaves every link as it was,
  // which the Parents check confirms.
  EXPECT_FALSE(e.SetLayerParent(2, 2));   // itself
  EXPECT_FALSE(e.SetLayerParent(2, 1));   // its child folder
  EXPECT_FALSE(e.SetLayerParent(0, 3));   // not a folder
  EXPECT_FALSE(e.SetLayerParent(0, 50));  // no such layer
  EXPECT_FALSE(e.SetLayerParent(9, -1));  // no such index
  EXPECT_EQ(f.Parents(), (std::vector<int>{2, 2, -1, -1}));
  EXPECT_TRUE(e.SetLayerParent(0, 1));
  EXPECT_TRUE(e.SetLayerParent(1, -1));
  EXPECT_EQ(f.Parents(), (std::vector<int>{1, -1, -1, -1}));
}

TEST(LayerTreeTest, DeepChainOfAThousandFoldersStaysCorrect) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  e.layers.clear();
  // Index i is a folder whose parent is the folder above it; the top one is top level.
  const int n = CMangaEngine::kMaxLayers;
  for (int i = 0; i < n; ++i) f.Push(i == 0 ? kLayer32bpp : kLayerFolder, i, i + 1 < n ? i + 1 : -1);
  // Layer 0 sits under all n - 1 folders and the top folder holds the rest; closing it leaves that
  // folder as the only palette row.
  EXPECT_EQ(e.GetLevel(0), n - 1);
  EXPECT_EQ(e.BelongLayers(n - 1).size(), static_cast<size_t>(n - 1));
  EXPECT_EQ(e.LayerRoot(0), n - 1);
  e.LayerAt(n - 1)->SetOpenFolder(false);
  std::vector<CMangaLayer*> rows;
  std::vector<int> indexes;
  e.UILayerList(rows, indexes);
  EXPECT_EQ(indexes, (std::vector<int>{n - 1}));
}

// A (base, 0), B (clipping, 1), C (clipping, 2), D (base, 3), all top level.
class ClippingGroup : public ::testing::Test {
 protected:
  EngineFixture f;
  CMangaEngine& e = f.E();
  void SetUp() override {
    f.Table({{kLayer32bpp, 0, -1}, {kLayer8bpp, 1, -1}, {kLayer1bpp, 2, -1}, {kLayer32bpp, 3, -1}});
    e.LayerAt(1)->clipping = true;
    e.LayerAt(2)->clipping = true;
  }
};

TEST_F(ClippingGroup, StartsContinuesAndMerges) {
  // Layer 0 is a base because the layer above it clips, while layer 3 has no clipping layer above.
  // MergeClipping gives the base index only at the group's topmost clipping layer, index 2.
  EXPECT_TRUE(e.ClipBase(0));
  EXPECT_FALSE(e.ClipBase(1));
  EXPECT_FALSE(e.ClipBase(3));
  EXPECT_EQ(e.MergeClipping(e.LayerAt(0), 0), -1);
  EXPECT_EQ(e.MergeClipping(e.LayerAt(1), 1), -1);
  EXPECT_EQ(e.MergeClipping(e.LayerAt(2), 2), 0);
  EXPECT_EQ(e.MergeClipping(e.LayerAt(3), 3), -1);
  bool found = false;
  // A layer that does not clip gets -1 but still reports found.
  EXPECT_EQ(e.BaseLayer(2, &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(e.BaseLayer(3, &found), -1);
  EXPECT_TRUE(found);
  NRECT* dirty = nullptr;
  // A clipping layer gets its base's clip buffer and dirty rectangle for the slot asked; a
  // non-clipping layer gets its own buffer, and an index past the end gets null.
  EXPECT_EQ(e.ClipBuffer(2, &dirty, 0), e.LayerAt(0)->ClipBuffer(0));
  EXPECT_EQ(dirty, e.LayerAt(0)->DirtyRect(0));
  EXPECT_EQ(e.ClipBuffer(3, &dirty, 4), e.LayerAt(3)->ClipBuffer(4));
  EXPECT_EQ(e.ClipBuffer(8, &dirty, 0), nullptr);
}

TEST_F(ClippingGroup, GroupsStayInsideTheirFolder) {
  // C moves into a folder (id 9) at index 3 above it: it is no longer in A's group.
  e.LayerAt(3)->type = kLayerFolder;
  e.LayerAt(3)->id = 9;
  e.LayerAt(3)->mode = kModeNormal;
  e.LayerAt(2)->parentId = 9;
  EXPECT_EQ(e.MergeClipping(e.LayerAt(1), 1), 0);
  EXPECT_EQ(e.MergeClipping(e.LayerAt(2), 2), -1);
  EXPECT_EQ(e.ClipBuffer(2, nullptr, 0), nullptr);
}

TEST_F(ClippingGroup, NoBaseBelow) {
  // A masking layer cannot be a base, so C finds none, found is cleared, and A stops being a base.
  e.LayerAt(0)->masking = true;
  bool found = true;
  EXPECT_EQ(e.BaseLayer(2, &found), -1);
  EXPECT_FALSE(found);
  EXPECT_FALSE(e.ClipBase(0));
}

TEST_F(ClippingGroup, ClippableAndMaskable) {
  // The bottom layer can neither clip nor mask; once A clips too, D has no base left below it.
  EXPECT_FALSE(e.Clippable(0));
  EXPECT_FALSE(e.Maskable(0));
  EXPECT_TRUE(e.Clippable(1));
  EXPECT_TRUE(e.Maskable(3));
  e.LayerAt(0)->clipping = true;
  EXPECT_FALSE(e.Clippable(3));
}

TEST_F(ClippingGroup, PassThroughFolderIsABase) {
  e.LayerAt(0)->type = kLayerFolder;
  e.LayerAt(0)->mode = kModeThrough;
  e.LayerAt(0)->clipping = true;
  bool found = false;
  EXPECT_EQ(e.BaseLayer(2, &found), 0);
}

TEST_F(ClippingGroup, InitFirstFolderSetsTheSlotFlags) {
  e.InitFirstFolder(3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(e.LayerAt(i)->FirstFolder(3));
    EXPECT_TRUE(e.LayerAt(i)->FirstClip(3));
  }
}

TEST(LayerTreeTest, FolderIndexThroughScalesByPassThroughFolders) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  // Index 9: a normal folder (id 20); index 8: a pass-through folder (id 21) at 128
  // inside it; the layer at index 7 inside that.
  std::vector<EngineFixture::TRow> rows;
  for (int i = 0; i < 7; ++i) rows.push_back({kLayer32bpp, i, -1});
  rows.push_back({kLayer32bpp, 7, 21});
  rows.push_back({kLayerFolder, 21, 20});
  rows.push_back({kLayerFolder, 20, -1});
  f.Table(rows);
  e.LayerAt(9)->mode = kModeNormal;
  e.LayerAt(8)->alpha = 128;
  bool visible = true;
  int opacity = 255;
  // The pass-through folder is passed over and its alpha scales the opacity, 255 * 128 / 255 =
  // 128; the first normal folder, index 9, is returned.
  EXPECT_EQ(e.FolderIndexThrough(7, &visible, &opacity), 9);
  EXPECT_EQ(opacity, 128);
  EXPECT_TRUE(visible);
  // With both folders pass-through and the inner one hidden, the walk reaches the top and returns
  // -1; opacity becomes 200 * 128 / 255 = 100, then 100 * 255 / 255 = 100, and visibility turns
  // false.
  e.LayerAt(8)->visible = false;
  e.LayerAt(9)->mode = kModeThrough;
  opacity = 200;
  EXPECT_EQ(e.FolderIndexThrough(7, &visible, &opacity), -1);
  EXPECT_EQ(opacity, 200 * 128 / 255 * 255 / 255);
  EXPECT_FALSE(visible);
}

TEST(LayerContentTest, UsedColorLooksAtVisibleLayersOnly) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  f.Table({{kLayer8bpp, 0, -1}, {kLayer32bpp, 1, -1}});
  // The hidden 32-bit layer is ignored, so 8 bits suffice until the 8-bit layer gets a non-white
  // colour.
  e.LayerAt(1)->visible = false;
  EXPECT_EQ(e.UsedColor(), 8);
  e.LayerAt(0)->color = TBpp32(0, 0, 255, 255);
  EXPECT_EQ(e.UsedColor(), 32);
  EXPECT_TRUE(e.IncludeColoredLayer());
  e.LayerAt(0)->color = TBpp32(0xFFFFFFFFu);
  EXPECT_FALSE(e.IncludeColoredLayer());
  // With layer 0 white again, a rectangle object needs 8 bits, an image object 32, and a hidden
  // one nothing.
  f.Push(kLayerVector, 2);
  CMangaVector* object = e.LayerAt(2)->vectors.add(nullptr);
  object->prop.type = kVectorRect;
  EXPECT_EQ(e.UsedColor(), 8);
  object->prop.type = kVectorImage;
  EXPECT_EQ(e.UsedColor(), 32);
  object->prop.visible = false;
  EXPECT_EQ(e.UsedColor(), 8);
}

TEST(LayerContentTest, IncludesFontsAndObjectCounts) {
  EngineFixture f;
  CMangaEngine& e = f.E();
  EXPECT_FALSE(e.IncludeVectorLayer());
  EXPECT_FALSE(e.IncludeClip());
  EXPECT_FALSE(e.IncludeMask());
  EXPECT_FALSE(e.IncludeHalftone());
  CMangaLayer* v = f.Push(kLayerVector, 1);
  // Three text objects with one font repeated, then a comic template; object 0 is hidden
  // afterwards.
  const char16_t* fonts[] = {u"Serif", u"Sans", u"Serif"};
  for (const char16_t* name : fonts) {
    CMangaVector* o = v->vectors.add(nullptr);
    o->prop.type = kVectorText;
    o->balloon.font = name;
    o->prop.cutState = true;
  }
  v->vectors.add(nullptr)->prop.type = kVectorComic;
  v->vectors.At(0)->prop.visible = false;
  std::vector<std::u16string> used{u"Sans"};
  // UsedFonts merges into the given list without repeating a name.
  e.UsedFonts(used);
  EXPECT_EQ(used, (std::vector<std::u16string>{u"Sans", u"Serif"}));
  // Three of the four objects are shown; hiding their layer leaves none counted.
  EXPECT_EQ(e.VisibleVectorObjectNum(), 3);
  EXPECT_EQ(e.ComicTemplateNum(), 1);
  v->visible = false;
  EXPECT_EQ(e.VisibleVectorObjectNum(), 0);
  e.InitCutState();
  EXPECT_FALSE(v->vectors.At(1)->prop.cutState);
  EXPECT_TRUE(e.IncludeVectorLayer());
  CMangaLayer* h = f.Push(kLayer8bpp, 2);
  h->halftoneType = 1;
  h->masking = true;
  EXPECT_TRUE(e.IncludeHalftone());
  EXPECT_TRUE(e.IncludeMask());
}

}  // namespace
}  // namespace sarn
