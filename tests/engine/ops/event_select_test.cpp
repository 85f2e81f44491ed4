/*
 * Tests for selection commands and tools on a COpsDoc: select all, inverse, extend, shrink,
 * rectize, import from a layer, colour range, move, blur, and the rectangle, ellipse, polygon and
 * wand tools. Each test checks the mask pixels, the selection kind, the ant count, the undo label
 * and, where given, that Undo restores the mask and kind. The large-blur test compares against a
 * reference built with plain two-pass blurs and checks that progress is reported only on the
 * calling thread.
 */
#include "engine/ops/event_select.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/filters/filter_info.h"
#include "engine/filters/gauss_blur.h"

#include "engine/ops/event_select_tool.h"
#include "engine/ops/region_grow.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::CountNonZero;
using testing::Snapshot;

TEST(SelectCommands, AllThenInverseLeavesZeroTilesKindTwoAndNoAnts) {
  COpsDoc d(300, 200);
  EventSelectAll(&d.hub);
  EXPECT_EQ(d.Select()->kind, kSelectAll);
  EXPECT_EQ(d.Select()->ants.Count(), 1000);
  EXPECT_EQ(d.LastLabel(), "Select (All)");
  EventSelectInverse(&d.hub);
  // The inverse of everything is an allocated but empty mask of kind Shape with no ants.
  EXPECT_EQ(d.Select()->kind, kSelectShape);
  EXPECT_EQ(d.Select()->ants.Count(), 0);
  EXPECT_EQ(d.Mask().TileCount(), d.Mask().Cols() * d.Mask().Rows());
  EXPECT_NE(d.Mask().TileBits(0, 0), nullptr);
  EXPECT_EQ(CountNonZero(d.Mask()), 0);
  d.Undo();
  EXPECT_EQ(d.Select()->kind, kSelectAll);
  EXPECT_EQ(CountNonZero(d.Mask()), 300 * 200);
}

TEST(SelectCommands, ExtendOfAnEmptySelectionRecordsAndSetsKindTwo) {
  COpsDoc d(300, 200);
  EventSelectExtend(&d.hub, 5, nullptr);
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.Select()->kind, kSelectShape);
  EXPECT_EQ(CountNonZero(d.Mask()), 0);
  // The event lock must be released after the command.
  EXPECT_FALSE(EventLocked());
}

TEST(SelectCommands, ShrinkOfAllInsetsAndTheCopyFollows) {
  COpsDoc d(300, 200);
  EventSelectAll(&d.hub);
  EventSelectShrink(&d.hub, 10, nullptr);
  // Shrinking a 300x200 full selection by 10 on each side leaves 280 * 180 pixels.
  EXPECT_EQ(CountNonZero(d.Mask()), 280 * 180);
  EXPECT_EQ(d.Mask().PixelGet(10, 10).v, 255);
  EXPECT_EQ(d.Mask().PixelGet(9, 10).v, 0);
  // The copy of the selection must match the mask.
  EXPECT_TRUE(testing::Pixels(d.doc.copySelect) == testing::Pixels(d.Mask()));
  EXPECT_EQ(d.LastLabel(), "Select (Shrink)");
}

TEST(SelectCommands, RectizeOfAnLShapeAndOfNothing) {
  COpsDoc d(300, 200);
  d.SelectRect(10, 10, 5, 40);
  // The two rectangles form an L whose bounds are x 10..69 and y 10..49: 60 by 40, with 200 pixels
  // of ants.
  d.SelectRect(10, 45, 60, 5);
  EventSelectRectize(&d.hub, nullptr);
  EXPECT_EQ(d.Select()->kind, kSelectRect);
  EXPECT_EQ(CountNonZero(d.Mask()), 60 * 40);
  EXPECT_EQ(d.Select()->ants.Count(), 2 * 60 + 2 * 40);
  EventSelectClear(&d.hub);
  EventSelectRectize(&d.hub, nullptr);
  EXPECT_EQ(d.Select()->kind, kSelectRect);
  EXPECT_EQ(CountNonZero(d.Mask()), 0);
}

TEST(SelectCommands, ImportLayerKeepsTheLargerValueOrGivesExactBits) {
  COpsDoc d(300, 200, kLayer8bpp);
  d.Layer()->img8.PixelSet(5, 5, TBpp8(100));
  d.Layer()->img8.PixelSet(6, 5, TBpp8(10));
  d.Mask().PixelSet(5, 5, TBpp8(50));
  d.Mask().PixelSet(6, 5, TBpp8(60));
  // With the flag set, each pixel keeps the larger value: 100 over 50, and 60 over 10.
  EventSelectImportLayer(&d.hub, 0, 0, true, nullptr);
  EXPECT_EQ(d.Mask().PixelGet(5, 5).v, 100);
  EXPECT_EQ(d.Mask().PixelGet(6, 5).v, 60);
  EXPECT_EQ(d.LastLabel(), "Select Pixels");

  COpsDoc b(300, 200, kLayer1bpp);
  b.Layer()->img1.PixelSet(7, 7, TBpp1(1));
  b.Mask().PixelSet(8, 7, TBpp8(77));
  // Without it, a set bit gives 255 and everything else becomes 0, even the 77 that was there.
  EventSelectImportLayer(&b.hub, 0, 0, false, nullptr);
  EXPECT_EQ(b.Mask().PixelGet(7, 7).v, 255);
  EXPECT_EQ(b.Mask().PixelGet(8, 7).v, 0);
  // A missing layer records nothing.
  EventSelectImportLayer(&b.hub, 9, 0, false, nullptr);
  EXPECT_EQ(b.undo.steps, 1);
}

TEST(SelectCommands, RangeSelectsOnlyOpaquePixelsOfTheColour) {
  COpsDoc d(200, 100);
  d.control.SetColor(Bpp32(0xFFFF0000));
  d.Layer()->img32.PixelSet(3, 3, Bpp32(0xFFFF0000));
  // The same red at half alpha must not be selected.
  d.Layer()->img32.PixelSet(4, 3, Bpp32(0x80FF0000));
  d.doc.ClearCache();
  EventSelectForeColor(&d.hub);
  EXPECT_EQ(d.Mask().PixelGet(3, 3).v, 255);
  EXPECT_EQ(d.Mask().PixelGet(4, 3).v, 0);
  EXPECT_EQ(CountNonZero(d.Mask()), 1);
  EXPECT_EQ(d.LastLabel(), "Select (Range)");
}

TEST(SelectCommands, MoveAcrossTheRightBorderLosesColumnsAndUndoRestores) {
  COpsDoc d(300, 200);
  d.SelectRect(280, 50, 20, 10);
  const auto before = Snapshot(d.Mask());
  // The rectangle x 280..299 moves to 290..309; the 10 columns past 299 are lost.
  EventSelectMove(&d.hub, 10, 0);
  EXPECT_EQ(CountNonZero(d.Mask()), 10 * 10);
  EXPECT_EQ(d.Mask().PixelGet(290, 55).v, 255);
  EXPECT_EQ(d.Mask().PixelGet(289, 55).v, 0);
  EXPECT_EQ(d.LastLabel(), "Select (Move)");
  d.Undo();
  EXPECT_EQ(Snapshot(d.Mask()), before);
  EXPECT_EQ(CountNonZero(d.Mask()), 20 * 10);
}

TEST(SelectCommands, GaussSoftensTheEdge) {
  COpsDoc d(300, 200);
  d.SelectRect(100, 50, 60, 60);
  EventSelectGauss(&d.hub, 4, nullptr);
  // x 100 is the rectangle's left edge, so the blur leaves it partly selected.
  const int v = d.Mask().PixelGet(100, 80).v;
  EXPECT_GT(v, 0);
  EXPECT_LT(v, 255);
  EXPECT_EQ(d.LastLabel(), "Select (Gauss)");
}

std::thread::id g_progressThread;
bool g_progressElsewhere = false;
// Flags any call from another thread or with a percent outside 0..100.
bool OnProgress(CProgressCallbackInfo info) {
  if (std::this_thread::get_id() != g_progressThread || info.percent < 0.0 || info.percent > 100.0)
    g_progressElsewhere = true;
  return true;
}

TEST(SelectCommands, GaussOfALargeSelectionGivesTheSampleSumsAndUndoes) {
  // Large enough for the worker threads: the blur gives the bytes of the
  // sample-by-sample passes, reports progress on the calling thread only, and
  // undo brings the hard selection back.
  COpsDoc d(700, 500);
  d.SelectRect(40, 30, 600, 420);
  for (int y = 60; y < 420; y += 45)
    for (int x = 60; x < 620; ++x) d.Mask().PixelSet(x, y + (x % 7), TBpp8(0));
  const auto before = Snapshot(d.Mask());
  CImageTile8 want, tmp;
  want.Copy(d.Mask());
  tmp.Resize(want.Width(), want.Height());
  CFilterInfo info;
  info.rect = NRECT(0, 0, want.Width(), want.Height());
  // The reference: two plain passes, with the flag false and then true, then Optimize; the event
  // must give the same bytes.
  GaussBlurPass8Plain(&info, want, tmp, 20.0, false);
  GaussBlurPass8Plain(&info, tmp, want, 20.0, true);
  want.Optimize(&info.rect);
  g_progressThread = std::this_thread::get_id();
  g_progressElsewhere = false;
  EventSelectGauss(&d.hub, 20, &OnProgress);
  EXPECT_FALSE(g_progressElsewhere);
  EXPECT_EQ(Snapshot(d.Mask()), Snapshot(want));
  EXPECT_EQ(d.LastLabel(), "Select (Gauss)");
  d.Undo();
  EXPECT_EQ(Snapshot(d.Mask()), before);
}

TEST(SelectTools, RectangleBothWaysGivesTheSamePixelsAndKindOne) {
  COpsDoc a(300, 200), b(300, 200);
  a.control.selectAA = true;
  EventSelectRect(&a.hub, 10, 20, 50, 40, 50, 40, 0);
  // Dragging from (60, 60) by (-50, -40) covers the same box as (10, 20) by (50, 40).
  EventSelectRect(&b.hub, 60, 60, -50, -40, 50, 40, 0);
  EXPECT_EQ(Snapshot(a.Mask()), Snapshot(b.Mask()));
  EXPECT_EQ(a.Select()->kind, kSelectRect);
  EXPECT_EQ(CountNonZero(a.Mask()), 50 * 40);
  EXPECT_EQ(a.Select()->ants.Count(), 2 * 50 + 2 * 40);
  EXPECT_EQ(a.LastLabel(), "Select (Rect)");
}

TEST(SelectTools, AClickWithoutDragClearsInEveryMode) {
  COpsDoc d(300, 200);
  d.SelectRect(10, 10, 20, 20);
  // A zero-size drag in mode 1 clears the selection.
  EventSelectRect(&d.hub, 5, 5, 0, 0, 0, 0, 1);
  EXPECT_EQ(d.LastLabel(), "Select (Clear)");
  EXPECT_EQ(CountNonZero(d.Mask()), 0);
  EXPECT_EQ(d.Select()->kind, kSelectNone);
  // Nothing to clear: nothing recorded.
  EventSelectEllipse(&d.hub, 5, 5, 0, 0, 0, 0, 0);
  EXPECT_EQ(d.undo.steps, 1);
}

TEST(SelectTools, SubtractedEllipseLeavesPartialValuesAndRotatedRectIsKindTwo) {
  COpsDoc d(300, 200);
  d.control.selectAA = true;
  EventSelectAll(&d.hub);
  // Mode 2 subtracts the ellipse from a full selection; with anti-aliasing on, row 90 gets partial
  // values.
  EventSelectEllipse(&d.hub, 50, 50, 100, 80, 100, 80, 2);
  EXPECT_EQ(d.LastLabel(), "Select (-Ellipse)");
  int partial = 0;
  for (int x = 40; x < 160; ++x) {
    const int v = d.Mask().PixelGet(x, 90).v;
    if (v > 0 && v < 255) ++partial;
  }
  EXPECT_GT(partial, 0);
  EXPECT_EQ(d.Mask().PixelGet(100, 90).v, 0);

  COpsDoc r(300, 200);
  r.view.angle = 0.5235987755982988;  // 30 degrees
  // With the view turned 30 degrees, the rectangle is not axis aligned, so the kind is Shape.
  EventSelectRect(&r.hub, 150 - 40, 100 - 20, 80, 40, 80, 40, 0);
  EXPECT_EQ(r.Select()->kind, kSelectShape);
  EXPECT_EQ(r.Mask().PixelGet(150, 100).v, 255);
  // A corner of the unrotated box lies outside the turned rectangle.
  EXPECT_EQ(r.Mask().PixelGet(112, 82).v, 0);
}

TEST(SelectTools, LassoRuleAndTwoPointPolygon) {
  // A bow tie crossing itself and then doubling back over its own left lobe.
  const std::vector<CVector2<double>> loop = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10},
                                              {90, 10}, {90, 90}, {10, 90}};
  for (bool oddEven : {false, true}) {
    COpsDoc d(100, 100);
    d.control.selectOddEven = oddEven;
    d.control.selectAA = false;
    auto pts = loop;
    EventSelectPolygon(&d.hub, pts, 0);
    EXPECT_TRUE(pts.empty());
    // The loop covers its inside twice: the nonzero rule keeps the centre and the odd-even rule
    // drops it.
    EXPECT_EQ(d.Mask().PixelGet(50, 50).v, oddEven ? 0 : 255);
  }
  COpsDoc d(100, 100);
  std::vector<CVector2<double>> two = {{1, 1}, {50, 50}};
  // Two points still record a step but select nothing.
  EventSelectPolygon(&d.hub, two, 0);
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(CountNonZero(d.Mask()), 0);
}

TEST(SelectTools, WandStopsAtTheSelectionEdgeAndUndoRestoresTheKind) {
  COpsDoc d(300, 200);
  EventSelectRect(&d.hub, 0, 0, 100, 200, 100, 200, 0);
  ASSERT_EQ(d.Select()->kind, kSelectRect);
  d.control.wandRef = true;
  d.doc.ClearCache();
  // The wand fills from (50, 50) and stops at the rectangle's edge, giving 100 * 200.
  EventSelectWand(&d.hub, 50, 50, 0, 0, nullptr);
  EXPECT_EQ(d.LastLabel(), "Select (Auto)");
  EXPECT_EQ(CountNonZero(d.Mask()), 100 * 200);
  EXPECT_FALSE(EventLocked());
  d.Undo();
  EXPECT_EQ(d.Select()->kind, kSelectRect);
  // Outside the document: nothing.
  const int steps = d.undo.steps;
  // x 400 is outside the 300-wide document, so nothing is recorded.
  EventSelectWand(&d.hub, 400, 50, 0, 2, nullptr);
  EXPECT_EQ(d.undo.steps, steps);
}

}  // namespace
}  // namespace sarn
