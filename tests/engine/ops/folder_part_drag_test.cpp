// The move tool's drag of a folder's selected part: every raster layer of the folder,
// and of the folder inside it, ends exactly as the same drag of that layer alone
// leaves it (cut or copied, Shift's axis lock included), the selection moves with a
// cut and stays with a copy, and the one step undoes and redoes exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/document/undo_redo_act.h"
#include "engine/ops/event_layer_move.h"
#include "engine/view/manga_view_floating.h"
#include "tests/engine/ops/ops_fixture.h"
#include "tests/engine/ops/table_rows.h"

namespace sarn::testing {
namespace {

// Layers from the bottom: 0 a 32-bit layer of noise outside the folders; 1 a 32-bit
// layer over the left half, in the outer folder; 2 an 8-bit and 3 a 1-bit layer of
// noise, in the inner folder; 4 the inner folder, in the outer one; 5 the outer
// folder. A selection with soft edges across the 32-bit layer's edge of ink.
constexpr int kOuter = 5;
constexpr int kRasterLayers[] = {1, 2, 3};

struct TPage {
  COpsDoc d;
  CMangaViewFloating f{nullptr};
  explicit TPage(int active, int w = 320, int h = 260) : d(w, h) {
    CMangaEngine& e = d.doc;
    size_t at = 0;
    int index = 0;
    NoiseTiles(e.LayerAt(0)->img32, 1 << 20, &at);
    CMangaLayer* half = e.AddLayer32(&index, false, false);
    NoiseTiles(half->img32, (half->img32.Cols() + 1) / 2, &at);
    NoiseTiles(e.AddLayer8(&index, false)->img8, 1 << 20, &at);
    NoiseTiles(e.AddLayer1(&index, false)->img1, 1 << 20, &at);
    const int inner = e.AddLayerFolder(&index, false)->id;
    const int outer = e.AddLayerFolder(&index, false)->id;
    e.LayerAt(1)->parentId = outer;
    e.LayerAt(2)->parentId = inner;
    e.LayerAt(3)->parentId = inner;
    e.LayerAt(4)->parentId = outer;
    for (int i = 0; i < e.layers.Count(); ++i) e.LayerAt(i)->OnUpdate();
    CImageTile8& mask = d.Mask();
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) {
        const int edge = std::min(std::min(x, 119 - x), std::min(y, 89 - y)) + 1;
        mask.PixelSet(70 + x, 60 + y, TBpp8(static_cast<uint8_t>(std::min(255, edge * 255 / 9))));
      }
    d.Select()->kind = kSelectShape;
    d.Select()->ants.GetRegion(&mask);
    e.SetActive(active);
    e.UpdateCopySelect();
    d.undo.Clear();
    f.document = &e;
  }
  // The move tool's drag: the lift, the moves, the release.
  TFormUpdateFlag Drag(bool cut, double dx, double dy, bool shift) {
    d.doc.shiftDown = shift;
    if (!f.BeginMovePart(cut)) return 0;
    f.AddMovePartOfs(dx * 0.5, dy * 0.5);
    f.AddMovePartOfs(dx * 0.5, dy * 0.5);
    return EventLayerMovePart(&d.hub, &f);
  }
};

using TLayerPixels = std::vector<std::vector<unsigned char>>;

TLayerPixels PixelsOf(const CMangaLayer& l) {
  if (l.type == kLayer32bpp) return Snapshot(l.img32);
  if (l.type == kLayer8bpp) return Snapshot(l.img8);
  return Snapshot(l.img1);
}

// Every layer's pixels and the selection.
std::vector<TLayerPixels> PageOf(TPage& p) {
  std::vector<TLayerPixels> out;
  for (int i = 0; i < p.d.doc.layers.Count(); ++i) {
    const CMangaLayer& l = *p.d.doc.LayerAt(i);
    out.push_back(l.TypeBitmap() ? PixelsOf(l) : TLayerPixels());
  }
  out.push_back(Snapshot(p.d.Mask()));
  return out;
}

struct TDrag {
  const char* name;
  bool cut;
  double dx, dy;
  bool shift;
};

const TDrag kDrags[] = {
    {"cut", true, 37.4, -22.6, false},
    {"copy", false, -41.0, 30.5, false},
    {"cut with Shift", true, 12.0, 33.0, true},
    {"copy with Shift", false, 52.0, -8.0, true},
    {"cut past the page edge", true, 230.0, 180.0, false},
};

class FolderPartDrag : public ::testing::TestWithParam<TDrag> {};

TEST_P(FolderPartDrag, EveryLayerEndsAsTheSameDragOfItAloneAndTheStepUndoesExactly) {
  const TDrag& g = GetParam();
  TPage folder(kOuter);
  const auto before = PageOf(folder);
  ASSERT_EQ(folder.Drag(g.cut, g.dx, g.dy, g.shift), 0x123);
  EXPECT_FALSE(folder.f.Pending());
  EXPECT_EQ(folder.d.undo.steps, 1);
  EXPECT_EQ(folder.d.LastLabel(), g.cut ? "Move Selected" : "Copy Selected");
  const auto after = PageOf(folder);

  auto expected = before;
  for (const int i : kRasterLayers) {
    TPage alone(i);
    ASSERT_EQ(alone.Drag(g.cut, g.dx, g.dy, g.shift), 0x123) << "layer " << i << " alone";
    const auto moved = PageOf(alone);
    EXPECT_NE(moved[size_t(i)], before[size_t(i)]) << "the drag of layer " << i << " alone changed nothing";
    expected[size_t(i)] = moved[size_t(i)];
    expected.back() = moved.back();
  }
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_TRUE(after[i] == expected[i]) << (i + 1 == after.size() ? "the selection" : "layer " + std::to_string(i));
  // A copy leaves the selection where it was.
  if (!g.cut) EXPECT_TRUE(after.back() == before.back());

  folder.d.Undo();
  EXPECT_TRUE(PageOf(folder) == before) << "undone";
  int kind = 0;
  UndoRedoAct(1, nullptr, &folder.d.doc, &folder.d.undoView, &folder.d.undo, &kind);
  EXPECT_TRUE(PageOf(folder) == after) << "redone";
  folder.d.Undo();
  EXPECT_TRUE(PageOf(folder) == before) << "undone again";
}

INSTANTIATE_TEST_SUITE_P(Drags, FolderPartDrag, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<TDrag>& info) { return CamelName(info.param.name); });

// A hidden or locked layer of the folder keeps its pixels; the others come down.
TEST(FolderPartDragLayers, AHiddenOrLockedLayerKeepsItsPixels) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "locked");
    TPage p(kOuter);
    CMangaLayer* kept = p.d.doc.LayerAt(2);
    if (hide) kept->visible = false;
    else kept->locked = true;
    const auto before = PageOf(p);
    ASSERT_EQ(p.Drag(true, 30.0, 20.0, false), 0x123);
    const auto after = PageOf(p);
    EXPECT_TRUE(after[2] == before[2]);
    EXPECT_FALSE(after[1] == before[1]);
    EXPECT_FALSE(after[3] == before[3]);
    p.d.Undo();
    EXPECT_TRUE(PageOf(p) == before);
  }
}

// The record holds each layer's range, not whole layers: on a page much larger than
// the part, the step stays about the size of the part's pixels.
TEST(FolderPartDragLayers, TheStepHoldsTheLayersRangesNotTheLayers) {
  TPage p(kOuter, 1024, 768);
  ASSERT_EQ(p.Drag(true, 10.0, 10.0, false), 0x123);
  const int64_t wholeLayers = 1024LL * 768 * 4 + 1024LL * 768 + 1024LL * 768 / 8;
  EXPECT_LT(p.d.undo.Size(), wholeLayers / 4);
}

}  // namespace
}  // namespace sarn::testing
