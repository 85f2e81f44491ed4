/*
 * Tests copying, cutting and pasting vector objects through an in-memory clipboard service. Each
 * test builds a CCanvas, selects objects in one layer and writes a block with SetVectorClipboard,
 * using kClipKindVector for a copy and kClipKindVector2 for a cut. It then pastes with
 * PasteVectorClipboard, given the open canvases and the destination, and checks the names, the
 * selection, the undo labels and whether the block remains. The fixture installs the memory
 * clipboard before each test and removes it afterwards. The last test writes raw blocks to probe
 * how GetClipVector checks them word by word.
 */
#include "engine/ops/vector_clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/util/clipboard.h"
#include "platform/clipboard.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

// A canvas with two vector layers above its first layer, n named objects on each.
class CCanvas : public COpsDoc {
 public:
  // These receive the indices AddLayerVector assigns, and stay -1 until the constructor has added
  // both layers.
  int a = -1, b = -1;
  TVectorCanvas canvas;
  // Layer a is added before b, so b sits above a. The canvas is bound last, with serial as its id,
  // so that two fixtures can be told apart.
  CCanvas(uint32_t serial, int n, const char16_t* prefix) : COpsDoc(100, 100) {
    doc.AddLayerVector(&a, false);
    Fill(a, n, prefix, u'a');
    doc.AddLayerVector(&b, false);
    Fill(b, n, prefix, u'b');
    canvas = {VectorCanvasId(serial), &doc, &undo};
  }
  void Fill(int layer, int n, const char16_t* prefix, char16_t tag) {
    for (int i = 0; i < n; ++i) {
      CMangaVector* o = doc.LayerAt(layer)->vectors.add(nullptr);
      o->SetParent(&doc);
      // Each object is offset by its index, so the objects of one layer differ in position as well
      // as in name.
      o->SetRect(i, i, 10, 10);
      // The name is prefix, tag, then one character for the index: prefix u"A", layer b and i = 1
      // give "Ab1". Only indices 0 to 9 give a decimal digit.
      o->prop.name = std::u16string(prefix) + tag + static_cast<char16_t>(u'0' + i);
    }
  }
  class_array_sel<CMangaVector, CMangaLayer::kMaxVectors>& List(int layer) { return doc.LayerAt(layer)->vectors; }
  std::vector<std::u16string> Names(int layer) {
    std::vector<std::u16string> out;
    for (int i = 0; i < List(layer).Count(); ++i) out.push_back(List(layer).At(i)->prop.name);
    return out;
  }
  // This also makes the layer active and replaces any earlier selection rather than adding to it.
  void Select(int layer, std::vector<int> picked) {
    doc.SetActive(layer);
    List(layer).ClearSelection();
    for (int i : picked) List(layer).SetSelected(i, true);
  }
};

class VectorClipboardTest : public ::testing::Test {
 protected:
  CMemoryClipboard clip;
  // Every clipboard call in these tests then goes to clip instead of a system clipboard.
  void SetUp() override { SetClipboardService(&clip); }
  void TearDown() override { SetClipboardService(nullptr); }
};

using Names = std::vector<std::u16string>;

TEST_F(VectorClipboardTest, CopyAndPasteInTheSameLayerAppendsAndSelects) {
  CCanvas c(1, 4, u"");
  c.Select(c.a, {0, 2, 3});
  ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector));
  EXPECT_TRUE(ClipboardIsVector());
  EXPECT_NE(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  // The selection {0, 2, 3} is copied after the four originals, giving 4 + 3 = 7 objects.
  EXPECT_EQ(c.Names(c.a), (Names{u"a0", u"a1", u"a2", u"a3", u"a0", u"a2", u"a3"}));
  // Only the pasted copies at indices 4 to 6 end up selected, and the current object is the last
  // one pasted.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.List(c.a).IsSelected(i), i >= 4) << i;
  EXPECT_EQ(c.List(c.a).current, 6);
  EXPECT_EQ(c.LastLabel(), "Paste Vector");
  // The copies are objects of their own, and a copy block pastes again.
  EXPECT_NE(c.List(c.a).At(4), c.List(c.a).At(0));
  // The paste changed the source layer's object count: the block no longer fits.
  EXPECT_EQ(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  EXPECT_EQ(c.List(c.a).Count(), 7);
  // A refused paste also withdraws the block, so the clipboard no longer holds vectors.
  EXPECT_FALSE(ClipboardIsVector());
  c.Undo();
  EXPECT_EQ(c.Names(c.a), (Names{u"a0", u"a1", u"a2", u"a3"}));
}

TEST_F(VectorClipboardTest, CutPastedIntoAnotherLayerOfTheCanvasMovesTheObjects) {
  CCanvas c(1, 3, u"");
  c.Select(c.a, {0, 2});
  ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector2));
  // Only selected objects are marked as cut; index 1 was not selected and keeps its mark cleared.
  ChangeCutState({c.canvas});
  EXPECT_TRUE(c.List(c.a).At(0)->prop.cutState);
  EXPECT_FALSE(c.List(c.a).At(1)->prop.cutState);
  c.doc.SetActive(c.b);
  EXPECT_NE(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  EXPECT_EQ(c.Names(c.a), Names{u"a1"});
  // The moved objects are appended to b in their source order, and their cut marks are cleared.
  EXPECT_EQ(c.Names(c.b), (Names{u"b0", u"b1", u"b2", u"a0", u"a2"}));
  EXPECT_EQ(c.LastLabel(), "Cut/Paste Vector");
  EXPECT_FALSE(ClipboardIsVector());
  for (int i = 0; i < c.List(c.b).Count(); ++i) EXPECT_FALSE(c.List(c.b).At(i)->prop.cutState);
  c.Undo();
  EXPECT_EQ(c.Names(c.a), (Names{u"a0", u"a1", u"a2"}));
  EXPECT_EQ(c.Names(c.b), (Names{u"b0", u"b1", u"b2"}));
  // A cut and paste within one canvas is a single step: one Undo restores both layers and leaves
  // nothing more to undo.
  EXPECT_FALSE(c.undo.CanUndo());
}

TEST_F(VectorClipboardTest, CutInOneCanvasPastedInAnotherRecordsInBoth) {
  CCanvas A(1, 3, u"A"), B(2, 2, u"B");
  A.Select(A.a, {1});
  ASSERT_TRUE(SetVectorClipboard(A.canvas, kClipKindVector2));
  const std::vector<TVectorCanvas> open{A.canvas, B.canvas};
  // Canvas A is in the open list, so the source is found. Each canvas then records its own step,
  // and A can undo its cut alone.
  EXPECT_NE(PasteVectorClipboard(open, B.canvas), 0);
  EXPECT_EQ(B.Names(B.b), (Names{u"Bb0", u"Bb1", u"Aa1"}));
  // The moved object's parent is re-pointed to the destination document.
  EXPECT_EQ(B.List(B.b).At(2)->parent, &B.doc);
  EXPECT_EQ(A.Names(A.a), (Names{u"Aa0", u"Aa2"}));
  EXPECT_EQ(B.LastLabel(), "Paste Vector");
  EXPECT_EQ(A.LastLabel(), "Cut Vector");
  A.Undo();
  EXPECT_EQ(A.Names(A.a), (Names{u"Aa0", u"Aa1", u"Aa2"}));
}

TEST_F(VectorClipboardTest, CutAndPasteInTheSameLayerMovesToTheEnd) {
  CCanvas c(1, 3, u"");
  c.Select(c.a, {0});
  ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector2));
  EXPECT_NE(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  // In the same layer, a cut object is removed and appended, so a0 moves to index 2 and is
  // selected there.
  EXPECT_EQ(c.Names(c.a), (Names{u"a1", u"a2", u"a0"}));
  EXPECT_TRUE(c.List(c.a).IsSelected(2));
  c.Undo();
  EXPECT_EQ(c.Names(c.a), (Names{u"a0", u"a1", u"a2"}));
}

// A stale block pastes nothing and is withdrawn, without a record.
TEST_F(VectorClipboardTest, StaleSourcesPasteNothingAndClearTheBlock) {
  {
    CCanvas c(1, 3, u"");
    c.Select(c.a, {0, 1});
    ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector));
    // After the erase the layer holds 2 objects where the block recorded 3, so the paste finds the
    // block stale.
    c.List(c.a).erase(2);
    c.List(c.a).selected.erase(2);
    c.doc.SetActive(c.b);
    EXPECT_EQ(PasteVectorClipboard({c.canvas}, c.canvas), 0);
    EXPECT_EQ(c.List(c.b).Count(), 3);
    EXPECT_FALSE(c.undo.CanUndo());
    EXPECT_FALSE(ClipboardIsVector());
  }
  {
    CCanvas A(1, 3, u"A"), B(2, 3, u"B");
    A.Select(A.a, {0});
    ASSERT_TRUE(SetVectorClipboard(A.canvas, kClipKindVector));
    // A closed: only B is open.
    EXPECT_EQ(PasteVectorClipboard({B.canvas}, B.canvas), 0);
    EXPECT_EQ(B.List(B.b).Count(), 3);
    EXPECT_FALSE(ClipboardIsVector());
  }
  {
    // Another running instance: the same canvas number in another process.
    CCanvas c(1, 3, u"");
    c.Select(c.a, {0});
    TVectorCanvas foreign = c.canvas;
    // XOR changes the id's upper bits, so the id matches no open canvas even though the layer data
    // match.
    foreign.id = c.canvas.id ^ 0x5A5A0000u;
    ASSERT_TRUE(SetVectorClipboard(foreign, kClipKindVector));
    EXPECT_EQ(PasteVectorClipboard({c.canvas}, c.canvas), 0);
    EXPECT_EQ(c.List(c.a).Count(), 3);
  }
}

TEST_F(VectorClipboardTest, CopyOfAnEmptyLayerPushesARecordAndAddsNothing) {
  CCanvas c(1, 0, u"");
  ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector));
  EXPECT_TRUE(ClipboardIsVector());  // an empty selection still makes a block of 16 bytes
  // The paste still reports success and pushes a step even though no object arrives.
  EXPECT_NE(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  EXPECT_EQ(c.List(c.b).Count(), 0);
  EXPECT_EQ(c.LastLabel(), "Paste Vector");
}

// A cut pasted into a layer with room for only some objects removes from its source
// only those that arrived.
TEST_F(VectorClipboardTest, FullDestinationTakesWhatFitsAndTheCutKeepsTheRest) {
  CCanvas c(1, 3, u"");
  // Filling b with kMaxVectors - 4 objects on top of its 3 leaves room for exactly one. Only a0
  // arrives, so only a0 leaves a.
  c.Fill(c.b, CMangaLayer::kMaxVectors - 3 - 1, u"x", u'x');
  c.Select(c.a, {0, 1, 2});
  ASSERT_TRUE(SetVectorClipboard(c.canvas, kClipKindVector2));
  c.doc.SetActive(c.b);
  EXPECT_NE(PasteVectorClipboard({c.canvas}, c.canvas), 0);
  EXPECT_EQ(c.List(c.b).Count(), CMangaLayer::kMaxVectors);
  EXPECT_EQ(c.List(c.b).At(CMangaLayer::kMaxVectors - 1)->prop.name, u"a0");
  EXPECT_EQ(c.Names(c.a), (Names{u"a1", u"a2"}));
}

// Blocks that do not say exactly what they hold are refused.
TEST_F(VectorClipboardTest, MalformedBlocksAreRefused) {
  CCanvas c(1, 3, u"");
  const uint32_t id = c.canvas.id;
  // Writes the words as raw 4-byte integers, then extraBytes zero bytes, under a header whose size
  // covers them all.
  auto put = [&](int32_t kind, std::vector<int32_t> words, int extraBytes) {
    std::vector<uint8_t> data(words.size() * 4 + static_cast<size_t>(extraBytes));
    if (!words.empty()) std::memcpy(data.data(), words.data(), words.size() * 4);
    TClipboardHeader h;
    h.kind = kind;
    h.size = static_cast<uint32_t>(data.size());
    ASSERT_TRUE(SetClipboardOwn(&h, data.data(), true));
  };
  const auto I = [](uint32_t v) { return static_cast<int32_t>(v); };
  const int a = c.a;
  // Going by the valid case, the words are the canvas id, the layer, that layer's object count,
  // the index count and then the indices.
  const struct {
    const char* why;
    std::vector<int32_t> words;
    int extra;
    bool ok;
  } cases[] = {
      {"valid", {I(id), a, 3, 2, 0, 2}, 0, true},
      {"trailing bytes", {I(id), a, 3, 2, 0, 2}, 4, false},
      {"short", {I(id), a, 3, 2, 0}, 0, false},
      {"more indices than objects", {I(id), a, 3, 4, 0, 1, 2, 2}, 0, false},
      {"negative count", {I(id), a, 3, -1}, 0, false},
      {"index out of range", {I(id), a, 3, 1, 3}, 0, false},
      {"negative index", {I(id), a, 3, 1, -1}, 0, false},
      {"repeated index", {I(id), a, 3, 2, 1, 1}, 0, false},
      {"layer out of range", {I(id), 99, 3, 1, 0}, 0, false},
      {"not a vector layer", {I(id), 0, 0, 0}, 0, false},
      {"wrong object count", {I(id), a, 4, 1, 0}, 0, false},
      {"header only", {}, 0, false},
  };
  for (const auto& k : cases) {
    put(kClipKindVector, k.words, k.extra);
    TVectorClip out;
    EXPECT_EQ(GetClipVector({c.canvas}, &out), k.ok) << k.why;
  }
  // A bitmap-kind block is refused even with well-formed words. Passing nullptr for the output is
  // accepted here.
  put(kClipKindBitmap, {I(id), a, 3, 1, 0}, 0);
  EXPECT_FALSE(GetClipVector({c.canvas}, nullptr));
  EXPECT_FALSE(ClipboardIsVector());
}

}  // namespace
}  // namespace sarn::testing
