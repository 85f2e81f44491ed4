// The outlines shown while dragging: each figure with its white twin, and the
// figures each drag produces.

#include "engine/input/rubber_band.h"

#include <gtest/gtest.h>

#include "engine/input/manga_event_display.h"
#include "engine/input/manga_key_state.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

using testing::GestureTest;

// Builds the expected line figure; white marks the twin drawn beside it.
TRubberFigure Line(bool white, int x1, int y1, int x2, int y2) {
  return TRubberFigure{TRubberKind::kLine, white, {{x1, y1}, {x2, y2}}};
}

// The twin shifts down by one when the line is wider than tall, and right by one otherwise; equal
// sizes count as tall.
TEST(RubberBand, EachLineGetsItsWhiteTwinOnePixelAcross) {
  struct Case {
    int x1, y1, x2, y2;
    TRubberFigure twin;
  };
  const Case cases[] = {
      {10, 10, 50, 12, Line(true, 10, 11, 50, 13)},  // wider than tall: one lower
      {10, 10, 12, 50, Line(true, 11, 10, 13, 50)},  // taller: one to the right
      {10, 10, 30, 30, Line(true, 11, 10, 31, 30)},  // 45 degrees counts as tall
  };
  for (const Case& c : cases) {
    TRubberBand band;
    RubberLine(band, c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(band[0], Line(false, c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(band[1], c.twin);
  }
}

// Polygon points truncate, so (1.7, 2.2) becomes (1, 2); its twin comes first in the band, shifted
// to (2, 3).
TEST(RubberBand, PolygonDrawsItsTwinFirstAndEllipseAndBezierFollowTheirExtent) {
  TRubberBand band;
  RubberPolygon(band, {{1.7, 2.2}, {10.9, 3.5}});
  ASSERT_EQ(band.size(), 2u);
  EXPECT_TRUE(band[0].white);
  EXPECT_EQ(band[0].points, (std::vector<CVector2<int>>{{2, 3}, {11, 4}}));
  EXPECT_EQ(band[1].points, (std::vector<CVector2<int>>{{1, 2}, {10, 3}}));
  band.clear();
  // An ellipse of height 10 is wider than tall, so its twin moves down one, to (0, 1) and (40,
  // 11).
  RubberEllipse(band, 0, 0, 40, 10);
  EXPECT_EQ(band[1].points, (std::vector<CVector2<int>>{{0, 1}, {40, 11}}));
  band.clear();
  RubberBezier(band, 0, 0, 10, 20, 20, 0);  // quadratic: controls 0.7 toward (10, 20)
  // Controls: 0.7 of (10, 20) gives (7, 14), and 20 + 0.7 × (10 - 20) = 13 gives (13, 14).
  EXPECT_EQ(band[0].points, (std::vector<CVector2<int>>{{0, 0}, {7, 14}, {13, 14}, {20, 0}}));
  EXPECT_EQ(band[1].points[0], (CVector2<int>{0, 1}));
}

// The band matches the committed rectangle: from the centre (80, 90) by 40 by 20, and with fixed
// aspect 30 by -30.
TEST_F(GestureTest, FromCentreRectangleBandAndFixedAspect) {
  tool.SetFillRect();
  control.fillCenter = true;
  Down(100, 100);
  Move(120, 110);
  ASSERT_FALSE(view.bands.empty());
  TRubberBand want;
  RubberRect(want, 80, 90, 40, 20);
  EXPECT_EQ(view.bands.back(), want);
  Up(120, 110);

  control.fillCenter = false;
  control.fillAspect = true;
  Down(100, 100);
  Move(130, 90);
  want.clear();
  RubberRect(want, 100, 100, 30, -30);
  EXPECT_EQ(view.bands.back(), want);
  Up(130, 90);
}

// After one click, the band runs from that point to the pointer, and back to the first point,
// because mode 3 closes.
TEST_F(GestureTest, PolygonBandFollowsThePointerAndClosesForTheBrushPolygon) {
  tool.SetBrushNormal();
  control.lineMode = 3;
  EXPECT_TRUE(hub.display->PolygonBand(true).empty());
  Click(10, 10);
  Move(40, 20, 0);
  TRubberBand want;
  RubberLine(want, 10, 10, 40, 20);
  RubberLine(want, 40, 20, 10, 10);
  EXPECT_EQ(view.bands.back(), want);
}

// Division locks unless Shift is held; with Shift still down, switching to the gradient locks the
// line again.
TEST_F(GestureTest, LineBandLocksByTheToolsShiftRule) {
  tool.SetDiv();
  Down(10, 10);
  Move(50, 20);
  TRubberBand want;
  RubberLine(want, 10, 10, 50, 10);
  EXPECT_EQ(hub.display->LineBand(), want);
  Hold(CMangaKeyState::kShift);
  want.clear();
  RubberLine(want, 10, 10, 50, 20);
  EXPECT_EQ(hub.display->LineBand(), want);
  tool.SetGrad();
  want.clear();
  RubberLine(want, 10, 10, 50, 10);
  EXPECT_EQ(hub.display->LineBand(), want);
}

// On a vector layer in a rotated view the rectangle band draws nothing; DisplayStraight then adds
// only one empty band.
TEST_F(GestureTest, DisabledRectangleBandLeavesTheWindowAlone) {
  int index = -1;
  doc.AddLayerVector(&index, false);
  doc.SetActive(index);
  view.rotatedOrMirrored = true;
  tool.SetFillRect();
  hub.display->DisplayRect();
  EXPECT_TRUE(view.bands.empty());
  align.rulerEntry = true;
  hub.display->DisplayStraight();
  ASSERT_EQ(view.bands.size(), 1u);
  EXPECT_TRUE(view.bands[0].empty());  // only the re-shown view
}

}  // namespace
}  // namespace sarn
