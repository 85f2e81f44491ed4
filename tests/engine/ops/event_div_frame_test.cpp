/*
 * Tests for cutting frames into pieces: a line cut across a vector frame rectangle, a point cut
 * that splits it vertically or horizontally, a grid split, and the same line cut on an overlay
 * frame material. Each test builds a document, sends one or more cut events through its hub, then
 * checks the resulting rectangles or points, the undo label, and that one undo brings back the
 * single original frame. Vector frames take their gap from the system frame margins, and materials
 * take it from the control's division sizes. A refused cut must leave both the objects and the
 * undo count untouched.
 */
#include "engine/ops/event_div_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vector/manga_vector.h"
#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {
namespace {

class DivFrameTest : public ::testing::Test {
 protected:
  COpsDoc d{400, 400, kLayerVector};
  // Appends a frame-rectangle object with the given bounds to the active vector layer and returns
  // it, so a test can adjust it further.
  CMangaVector* AddFrame(int x, int y, int w, int h) {
    CMangaVector* v = d.doc.AddVector(d.Layer(), d.Layer()->vectors.Count() + 1);
    v->prop.type = kVectorFrameRect;
    v->rect = NRECT(x, y, w, h);
    return v;
  }
  auto& Objects() { return d.Layer()->vectors; }
  // Margin unit 1 makes the gaps plain pixels: a gap of 6 leaves 6 pixels between the pieces in
  // the first test.
  void PixelGaps(int gx, int gy) {
    d.system.frameMarginUnit = 1;
    d.system.frameMarginX = gx;
    d.system.frameMarginY = gy;
  }
};

TEST_F(DivFrameTest, HorizontalCutLeavesTheGap) {
  const struct {
    int gap, bottom, top;
  } cases[] = {{6, 97, 103}, {5, 97, 102}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    COpsDoc doc(400, 400, kLayerVector);
    CMangaVector* v = doc.doc.AddVector(doc.Layer(), 1);
    v->prop.type = kVectorFrameRect;
    v->rect = NRECT(10, 20, 200, 300);
    doc.system.frameMarginUnit = 1;
    doc.system.frameMarginY = c.gap;
    // A horizontal line across the whole frame, which spans y = 20 to 320; false keeps the margin.
    EventDivFrame(&doc.hub, 0, 100, 300, 100, false);
    auto& objs = doc.Layer()->vectors;
    ASSERT_EQ(objs.Count(), 2);
    EXPECT_EQ(objs.At(0)->rect.y + objs.At(0)->rect.height, c.bottom);
    EXPECT_EQ(objs.At(1)->rect.y, c.top);
    EXPECT_EQ(objs.At(1)->rect.y + objs.At(1)->rect.height, 320);
    EXPECT_EQ(doc.LastLabel(), "Div Frame");
    // One undo must remove the added piece and restore the cut frame's full rectangle.
    doc.Undo();
    ASSERT_EQ(doc.Layer()->vectors.Count(), 1);
    EXPECT_EQ(doc.Layer()->vectors.At(0)->rect, NRECT(10, 20, 200, 300));
  }
}

TEST_F(DivFrameTest, MillimetreGapsAt600Dpi) {
  // 2 mm at 600 dpi is 47.24 pixels and 6 mm is 141.73, so the expected 47 and 141 show that the
  // fraction is dropped rather than rounded. Without millimetres, 4 stays 4.
  EXPECT_EQ(DivGapPixels(2, true, 600), 47);
  EXPECT_EQ(DivGapPixels(6, true, 600), 141);
  EXPECT_EQ(DivGapPixels(4, false, 600), 4);
}

TEST_F(DivFrameTest, CtrlCutsWithoutMarginAndObliqueCutMakesPolygons) {
  PixelGaps(4, 6);
  AddFrame(0, 0, 100, 100);
  EventDivFrame(&d.hub, 50, -10, 50, 110, true);  // vertical, no margin
  ASSERT_EQ(Objects().Count(), 2);
  EXPECT_EQ(Objects().At(0)->rect, NRECT(0, 0, 50, 100));
  EXPECT_EQ(Objects().At(1)->rect, NRECT(50, 0, 50, 100));
  // This line enters the left piece at (0, 30) and leaves through its bottom at x = 35. Only that
  // piece is cut and its parts become polygon frames, while the right piece keeps its rectangle
  // type.
  EventDivFrame(&d.hub, -10, 10, 40, 110, false);  // oblique across the left piece
  ASSERT_EQ(Objects().Count(), 3);
  EXPECT_EQ(Objects().At(0)->prop.type, kVectorFrame);
  EXPECT_EQ(Objects().At(2)->prop.type, kVectorFrame);
  EXPECT_EQ(Objects().At(1)->prop.type, kVectorFrameRect);
}

TEST_F(DivFrameTest, GridCellsAndTheUncoveredRemainder) {
  AddFrame(0, 0, 60, 101);
  // The frame is 101 high and the cells come out 30 high with tops 5 apart. Three rows take (101 -
  // 2 * 5) / 3 = 30 each, with tops 0, 35 and 70, and the last pixel row stays uncovered.
  EventDivFrameRectN(&d.hub, 5, 5, 3, 1, 5, 5, 1);
  ASSERT_EQ(Objects().Count(), 3);
  std::vector<int> tops;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Objects().At(i)->rect.height, 30);
    tops.push_back(Objects().At(i)->rect.y);
  }
  // Sorted so that the test does not depend on the order in which the cells are stored.
  std::sort(tops.begin(), tops.end());
  EXPECT_EQ(tops, (std::vector<int>{0, 35, 70}));
  EXPECT_EQ(d.LastLabel(), "Div Frame (Vector)");
  d.Undo();
  ASSERT_EQ(Objects().Count(), 1);
  EXPECT_EQ(Objects().At(0)->rect, NRECT(0, 0, 60, 101));
}

TEST_F(DivFrameTest, FullListRefusesBeforeChangingAnything) {
  AddFrame(0, 0, 100, 100);
  while (Objects().Count() < CMangaLayer::kMaxVectors) AddFrame(300, 300, 10, 10);
  EventDivFrameRectN(&d.hub, 5, 5, 2, 2, 1, 1, 1);
  EventDivFrame(&d.hub, 50, -10, 50, 110, false);
  EventDivFrameRect(&d.hub, 50, 50, true);
  // All three events must refuse before touching the first frame or recording a step.
  EXPECT_EQ(Objects().At(0)->rect, NRECT(0, 0, 100, 100));
  EXPECT_EQ(d.undo.steps, 0);
}

TEST_F(DivFrameTest, CutAtAPointAndTooCloseToTheSide) {
  PixelGaps(4, 6);
  AddFrame(0, 0, 100, 100);
  EventDivFrameRect(&d.hub, 50, 3, true);  // 3 - 3 - 2 < 1: refused
  EXPECT_EQ(Objects().Count(), 1);
  // Starts at -2 so the check below shows that CanEventDivFrameRect wrote the index of the frame
  // it hit.
  int index = -2;
  EXPECT_TRUE(CanEventDivFrameRect(&d.hub, 50, 50, &index));
  EXPECT_EQ(index, 0);
  // A point outside every frame cannot be cut.
  EXPECT_FALSE(CanEventDivFrameRect(&d.hub, 150, 50, &index));
  // With false the cut runs vertically at x = 40, and the 4-pixel X gap takes 2 from each side,
  // leaving 0..38 and 42..100.
  EventDivFrameRect(&d.hub, 40, 50, false);
  ASSERT_EQ(Objects().Count(), 2);
  // The new piece goes below the cut frame.
  EXPECT_EQ(Objects().At(1)->rect, NRECT(0, 0, 38, 100));
  EXPECT_EQ(Objects().At(0)->rect, NRECT(42, 0, 58, 100));
}

TEST(DivFrameMaterialTest, LineCutOfAFrameMaterialKeepsTheToolGap) {
  COpsDoc d(400, 400);
  // Materials take their gap from the control's division height, here 8 with unit 0, and not from
  // the system frame margin.
  d.control.divHeight = 8;
  d.control.divHeightUnit = 0;
  CMangaLayerOverlayProp prop;
  prop.x0 = 10;
  prop.y0 = 20;
  prop.x1 = 210;
  prop.y1 = 320;
  d.Layer()->overlay.AddFrame(prop, true, true);
  EventDivFrame(&d.hub, 0, 100, 300, 100, true);  // Ctrl changes nothing on materials
  auto& items = d.Layer()->overlay.items;
  ASSERT_EQ(items.Count(), 2);
  // The 8-pixel gap is split 4 and 4 around the cut at y = 100, even with Ctrl held.
  EXPECT_EQ(items.At(0)->prop.y1, 96.0);
  EXPECT_EQ(items.At(1)->prop.y0, 104.0);
  EXPECT_EQ(items.At(1)->prop.y1, 320.0);
  EXPECT_EQ(d.LastLabel(), "Div Frame (Material)");
  d.Undo();
  ASSERT_EQ(d.Layer()->overlay.items.Count(), 1);
  EXPECT_EQ(d.Layer()->overlay.items.At(0)->prop.y1, 320.0);
}

// A frame polygon stays within its limit of points: a cut that would leave a piece
// one point more than the limit is not made, one that leaves both within it is.
TEST(DivFrameMaterialTest, NoPieceOfACutPassesTheLimitOfPoints) {
  COpsDoc d(400, 400);
  d.control.divWidth = 0;
  // A round frame of the most points a polygon may have, with one point (0) far out
  // to the right, so that a cut near it crosses its two edges only.
  const int n = CMangaLayerOverlay::kMaxFramePoints;
  CMangaLayerOverlayProp prop;
  prop.points.push_back({380, 200});
  for (int i = 1; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    prop.points.push_back({200 + 100 * std::cos(a), 200 + 100 * std::sin(a)});
  }
  d.Layer()->overlay.AddFrame(prop, false, true);
  auto& items = d.Layer()->overlay.items;

  // The line at x = 350 crosses only the two edges meeting at point 0. The larger piece would keep
  // n - 1 old points plus 2 crossings, n + 1 in all, so the cut is refused and the points stay as
  // they were.
  EventDivFrame(&d.hub, 350, 0, 350, 400, false);
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.At(0)->prop.points, prop.points);

  EventDivFrame(&d.hub, 203, 0, 203, 400, false);
  ASSERT_EQ(items.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(items.At(i)->kind, kMaterialFramePoly);
    EXPECT_LE(items.At(i)->prop.points.size(), static_cast<size_t>(n));
  }
  // Each piece gains the two crossing points, so their sizes add up to the n originals plus 4.
  EXPECT_EQ(items.At(0)->prop.points.size() + items.At(1)->prop.points.size(), static_cast<size_t>(n) + 4);
}

}  // namespace
}  // namespace sarn::testing
