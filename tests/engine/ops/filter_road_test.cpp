// The filter dialogs' OK road: one record under the label, the filter run once on the
// layer's own kind over the target rectangle, nothing for kinds it does not process
// or a locked layer, and the progress bracket only around real work.

#include <gtest/gtest.h>

#include "engine/document/progress_link.h"
#include "engine/filters/filter_table.h"
#include "engine/ops/filter_road.h"
#include "engine/ops/op_target.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

// Counts how often the filter road opens and closes a progress bracket and keeps the cancelable
// flag of the last opening; MangaCallback returns nullptr, so the filter gets no progress
// callback.
class CCountingProgress final : public IProgressLink {
 public:
  int before = 0, after = 0;
  bool lastCancelable = true;
  ProgressCallback MangaCallback() override { return nullptr; }
  void BeforeProgress(bool cancelable) override {
    ++before;
    lastCancelable = cancelable;
  }
  void AfterProgress() override { ++after; }
};

// Installs the counting link for one scope and clears it on destruction, since the link is a
// member that dies with the scope.
struct CProgressScope {
  CCountingProgress link;
  CProgressScope() { SetProgressLink(&link); }
  ~CProgressScope() { SetProgressLink(nullptr); }
};

// Records the kind run and the filter info it got.
struct TSeen {
  int kind = 0;
  int calls = 0;
  CFilterInfo info;
};

// Only the passes whose flag is set are filled in, so a kind without its pass finds the member
// left at its default; each pass stores its kind, counts the call and copies the CFilterInfo it
// got.
TFilterRun Recording(TSeen* seen, bool with32, bool with8, bool with1) {
  TFilterRun run;
  if (with32) run.run32 = [seen](CFilterInfo* i, CImageTile32*) { seen->kind = 32, ++seen->calls, seen->info = *i; };
  if (with8) run.run8 = [seen](CFilterInfo* i, CImageTile8*) { seen->kind = 8, ++seen->calls, seen->info = *i; };
  if (with1) run.run1 = [seen](CFilterInfo* i, CImageTile1*) { seen->kind = 1, ++seen->calls, seen->info = *i; };
  return run;
}

// All three passes are offered, yet only the one matching the layer's type may run, once, over the
// whole 300 x 200 page with no mask, under one labelled step and one progress bracket that is not
// cancelable.
TEST(FilterRoadTest, EachKindRunsItsOwnPassUnderOneRecord) {
  const struct {
    TLayerType type;
    int kind;
  } cases[] = {{kLayer32bpp, 32}, {kLayer8bpp, 8}, {kLayer1bpp, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CProgressScope progress;
    COpsDoc d(300, 200, c.type);
    TSeen seen;
    EXPECT_TRUE(EventFilterRun(&d.hub, "Filter (Test)", Recording(&seen, true, true, true)));
    EXPECT_EQ(seen.kind, c.kind);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.info.rect, NRECT(0, 0, 300, 200));
    EXPECT_EQ(seen.info.mask, nullptr);
    EXPECT_EQ(d.undo.steps, 1);
    EXPECT_EQ(d.LastLabel(), "Filter (Test)");
    EXPECT_EQ(progress.link.before, 1);
    EXPECT_EQ(progress.link.after, 1);
    EXPECT_FALSE(progress.link.lastCancelable);
  }
}

// Four refusals share one TSeen and one progress link: an 8-bit layer offered only run32, a locked
// layer, a vector layer offered every pass, and a null hub. None may call a pass, record a step or
// open a bracket.
TEST(FilterRoadTest, KindsNotProcessedAndLockedLayersGetNoRecord) {
  CProgressScope progress;
  COpsDoc d8(64, 64, kLayer8bpp);
  TSeen seen;
  EXPECT_FALSE(EventFilterRun(&d8.hub, "Filter (ARGB)", Recording(&seen, true, false, false)));
  COpsDoc locked(64, 64);
  locked.Layer()->locked = true;
  EXPECT_FALSE(EventFilterRun(&locked.hub, "Filter (ARGB)", Recording(&seen, true, false, false)));
  COpsDoc vec(64, 64);
  int index = 0;
  vec.doc.AddLayerVector(&index, false);
  vec.doc.SetActive(index);
  EXPECT_FALSE(EventFilterRun(&vec.hub, "Filter (ARGB)", Recording(&seen, true, true, true)));
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(d8.undo.steps + locked.undo.steps + vec.undo.steps, 0);
  EXPECT_EQ(progress.link.before, 0);
  EXPECT_FALSE(EventFilterRun(nullptr, "x", Recording(&seen, true, true, true)));
}

// With the layer at ofsx 30 and ofsy -20, document pixel (150, 140) is layer pixel (120, 160).
// That is why the rect is expected as the mask's allocated rect moved by (-30, +20).
TEST(FilterRoadTest, SelectionOnAnOffsetLayerFiltersTheSelectedPixelsOnlyAndUndoes) {
  COpsDoc d(400, 300);
  CMangaLayer* layer = d.Layer();
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) layer->img32.PixelSet(x, y, TBpp32(0xFF804020u));
  d.doc.UpdateCopy();
  layer->ofsx = 30;
  layer->ofsy = -20;
  d.SelectRect(150, 140, 40, 30);
  const auto before = Pixels(layer->img32);
  TSeen seen;
  TFilterRun run = Recording(&seen, true, false, false);
  auto record = run.run32;
  // Posterizing after recording makes the filter really change pixels, so the undo check below has
  // something to restore.
  run.run32 = [record](CFilterInfo* i, CImageTile32* img) {
    record(i, img);
    FilterPoster(i, img, 2);
  };
  ASSERT_TRUE(EventFilterRun(&d.hub, "Filter (Poster)", run));
  // The selection's tiles moved into the layer's own pixels.
  const NRECT a = d.Mask().AllocatedRect();
  EXPECT_EQ(seen.info.rect, NRECT(a.x - 30, a.y + 20, a.width, a.height));
  EXPECT_EQ(seen.info.mask, &d.Mask());
  EXPECT_EQ(seen.info.ofsx, 30);
  EXPECT_EQ(seen.info.ofsy, -20);
  EXPECT_EQ(d.undo.NextUndo()->rect, seen.info.rect);
  // Inside the selection (document 150.., 140..) the layer pixel sits 30 left, 20 down.
  EXPECT_NE(layer->img32.PixelGet(150 - 30 + 5, 140 + 20 + 5).Word(), 0xFF804020u);
  // Two pixels left of its left edge, and just below its 30 rows at +31, must keep the fill
  // colour.
  EXPECT_EQ(layer->img32.PixelGet(150 - 30 - 2, 140 + 20 + 5).Word(), 0xFF804020u);
  EXPECT_EQ(layer->img32.PixelGet(150 - 30 + 5, 140 + 20 + 31).Word(), 0xFF804020u);
  d.Undo();
  EXPECT_EQ(Pixels(layer->img32), before);
}

// A shape selection whose mask has no tile gives the whole layer as the filter's rectangle.
TEST(FilterRoadTest, AnEmptySelectionSlotIsTheWholeLayer) {
  COpsDoc d(300, 200);
  d.Select()->kind = kSelectShape;  // a slot without a tile
  TOpTarget t;
  ASSERT_TRUE(ResolveTarget(&d.hub, &t));
  NRECT r;
  ASSERT_TRUE(FilterTargetRect(t, &r));
  EXPECT_EQ(r, NRECT(0, 0, 300, 200));
}

}  // namespace
}  // namespace sarn::testing
