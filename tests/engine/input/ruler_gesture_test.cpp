// Rulers set up and edited on the canvas with the pointer.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/manga_key_state.h"
#include "engine/input/ruler_util.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

using testing::GestureTest;
// kPi converts degrees to radians and back; the 1e-9 tolerance leaves room for the rounding of
// that round trip.
constexpr double kPi = 3.14159265358979323846;

// ParallelAngle takes a direction as cosine and sine and returns radians. With true it snaps to a
// multiple of 15 degrees. The cases put the step from 0 to 15 between 7.9 and 8.0 degrees, and the
// same on the negative side. 100 degrees first folds by 180 to -80, which lands on -75.
TEST(RulerGesture, CtrlSnapsTheParallelAngleTo15Degrees) {
  struct Case {
    double degrees;
    double snapped;
  };
  for (const Case& c : {Case{7.9, 0}, Case{8.0, 15}, Case{-7.9, 0}, Case{-8.5, -15}, Case{100, -75}}) {
    const double a = c.degrees * kPi / 180.0;
    EXPECT_NEAR(ParallelAngle(std::cos(a), std::sin(a), true) * 180.0 / kPi, c.snapped, 1e-9) << c.degrees;
  }
  // Unsnapped, the angle is folded into (-90, 90).
  EXPECT_NEAR(ParallelAngle(-1, 0, false), 0.0, 1e-12);
}

// The press with 2 as its last argument places no point. Clicks at x = 10, 30, 50 and 70 then fill
// the four points, and entry ends on the fourth by itself.
TEST_F(GestureTest, VanishingPointEntryEndsAtTheFourthPoint) {
  tool.SetFillRect();
  align.brush = kAlignBrushVanish;
  align.rulerEntry = true;
  EXPECT_EQ(Down(10, 10, 2), fuAlignControl);
  Up(10, 10, 2);
  EXPECT_EQ(align.vanishCount, 0);
  for (int i = 0; i < 4; ++i) Click(10 + 20 * i, 10);
  EXPECT_FALSE(align.rulerEntry);
  EXPECT_EQ(align.vanishCount, 4);
  EXPECT_EQ(align.vanishPoints[3].x, 70);
  EXPECT_TRUE(ops.calls.empty());  // the presses never reached the tool
}

// While entry is on, a plain move puts the centre at the pointer with the fractions dropped, so
// 33.7, 44.2 becomes 33, 44.
TEST_F(GestureTest, CentreRulersFollowThePointerAndThePressFixesThem) {
  align.brush = kAlignBrushRadial;
  align.rulerEntry = true;
  Move(33.7, 44.2, 0);
  EXPECT_EQ(align.centerX, 33);
  EXPECT_EQ(align.centerY, 44);
  Click(33.7, 44.2);
  EXPECT_FALSE(align.rulerEntry);
}

// The click with 2 takes back the point before it, so three clicks leave one point and the fourth
// leaves two. The double-click ends entry with only two, and the three saved points come back.
TEST_F(GestureTest, CurveEntryWithTooFewPointsRestoresThePreviousCurve) {
  align.brush = kAlignBrushCurve;
  align.curveSaved = {{1, 1}, {2, 2}, {3, 3}};
  align.rulerEntry = true;
  Click(10, 10);
  Click(20, 20, 2);  // removes the last point
  Click(30, 30);
  EXPECT_EQ(align.curvePoints.size(), 1u);
  Click(40, 40);
  EXPECT_EQ(hub.OnMouseDouble() & fuAlignControl, fuAlignControl);
  EXPECT_FALSE(align.rulerEntry);
  EXPECT_EQ(align.curvePoints, align.curveSaved);
  ASSERT_EQ(align.curvePoints.size(), 3u);
}

// With Ctrl held, the press and drag span an ellipse instead of placing points. The result is 33
// points whose last repeats the first, which closes the ring.
TEST_F(GestureTest, CtrlDragMakesAnEllipseCurve) {
  align.brush = kAlignBrushCurve;
  align.rulerEntry = true;
  Hold(CMangaKeyState::kCtrl);
  Down(100, 100);
  Move(140, 130);
  EXPECT_EQ(Up(140, 130), fuAlignControl);
  EXPECT_FALSE(align.rulerEntry);
  EXPECT_TRUE(align.curveEllipse);
  ASSERT_EQ(align.curvePoints.size(), 33u);
  EXPECT_EQ(align.curvePoints.front(), align.curvePoints.back());
  // A 3 x 3 drag (radii 1.5 x 1.5) is refused and leaves the curve empty.
  hub.mouse->pressImageX = hub.mouse->pressImageY = 100;
  hub.mouse->imageX = hub.mouse->imageY = 103;
  EXPECT_FALSE(hub.SetSnapCurveEllipse(true));
  EXPECT_TRUE(align.curvePoints.empty());
}

// A square of four points around (150, 150) with an equal saved copy. The bar runs from x 300 to
// 400, with four 20-wide buttons from 300 to 380, so 380 to 400 is bar with no button.
class CurveEdit : public GestureTest {
 protected:
  void SetUp() override {
    GestureTest::SetUp();
    align.brush = kAlignBrushCurve;
    align.curvePoints = align.curveSaved = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    align.curveBarRect = NRECT(300, 10, 100, 20);
    align.closeButton.rect = NRECT(300, 10, 20, 20);
    align.updownButton.rect = NRECT(320, 10, 20, 20);
    align.mirrorButton.rect = NRECT(340, 10, 20, 20);
    align.rotateButton.rect = NRECT(360, 10, 20, 20);
    align.handleRects = {NRECT(150, 250, 10, 10), NRECT(170, 250, 10, 10), NRECT(190, 240, 10, 10)};
  }
};

// The press at (365, 15) hits the rotate button. The press and last client point are then set 10
// right of the centre, and the move goes 20 right. Without Ctrl the points scale by 20 / 10 = 2
// about the centre, so (100, 100) becomes (50, 50). With Ctrl the size is kept.
TEST_F(CurveEdit, RotatingWithCtrlKeepsTheSizeAndWithoutScales) {
  const CVector2<double> c(150, 150);
  // Without Ctrl: the pointer goes twice as far from the centre on the same ray.
  Down(365, 15);
  EXPECT_TRUE(align.rotating);
  // The press and the last pointer as if 10 pixels right of the centre.
  hub.mouse->pressImageX = hub.mouse->clientX = 160;
  hub.mouse->pressImageY = hub.mouse->clientY = 150;
  Move(170, 150);
  EXPECT_NEAR(align.curvePoints[0].x, c.x + 2 * (100 - c.x), 1e-9);
  EXPECT_NEAR(align.curvePoints[0].y, c.y + 2 * (100 - c.y), 1e-9);
  Up(170, 150);
  EXPECT_FALSE(align.rotating);
  EXPECT_EQ(align.curveSaved, align.curvePoints);

  // With Ctrl the size stays.
  align.curvePoints = align.curveSaved = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  Hold(CMangaKeyState::kCtrl);
  Down(365, 15);
  hub.mouse->pressImageX = hub.mouse->clientX = 160;
  hub.mouse->pressImageY = hub.mouse->clientY = 150;
  Move(170, 150);
  EXPECT_NEAR(align.curvePoints[0].x, 100, 1e-9);
  EXPECT_NEAR(align.curvePoints[0].y, 100, 1e-9);
  Up(170, 150);
}

// Each handle scales by the same ratio of 2, from a press 10 to a pointer 20 right of the centre.
// Handle 1 scales y although the pointer moved along x, and handle 2 scales both. So 100 becomes
// 150 - 50 × factor on a scaled axis.
TEST_F(CurveEdit, StretchHandlesScaleTheirAxes) {
  struct Case {
    int handle;
    double fx, fy;
  };
  for (const Case& k : {Case{0, 2, 1}, Case{1, 1, 2}, Case{2, 2, 2}}) {
    align.curvePoints = align.curveSaved = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    const NRECT& r = align.handleRects[k.handle];
    Down(r.x + 1, r.y + 1);
    ASSERT_TRUE(align.handleDragging[k.handle]);
    hub.mouse->pressImageX = 160;
    hub.mouse->pressImageY = 150;
    Move(170, 150);
    EXPECT_NEAR(align.curvePoints[0].x, 150 - 50 * k.fx, 1e-9) << k.handle;
    EXPECT_NEAR(align.curvePoints[0].y, 150 - 50 * k.fy, 1e-9) << k.handle;
    Up(170, 150);
  }
}

// With the bar widened to 290, a press at 295 hits no button: Down returns 0 and nothing starts. A
// press at 305 hits the close button and clears the brush. A press at 385, past the rotate button,
// drags the curve by the move of (10, 5).
TEST_F(CurveEdit, BarButtonsAndTheDragArea) {
  // On the bar left of the mirror button but on no button: consumed, nothing done.
  align.curveBarRect = NRECT(290, 10, 110, 20);
  EXPECT_EQ(Down(295, 15), 0);
  EXPECT_FALSE(hub.mouse->buttonDown);
  EXPECT_FALSE(align.barDragging);
  EXPECT_EQ(align.brush, kAlignBrushCurve);
  Up(295, 15);
  Down(305, 15);
  EXPECT_EQ(align.brush, kAlignBrushNone);
  Up(305, 15);
  align.brush = kAlignBrushCurve;
  Click(385, 15);  // right of the mirror button: the bar drags the curve
  Down(385, 15);
  EXPECT_TRUE(align.barDragging);
  Move(395, 20);
  EXPECT_EQ(align.curvePoints[0].x, 110);
  EXPECT_EQ(align.curvePoints[0].y, 105);
  Up(395, 20);
  EXPECT_FALSE(align.barDragging);
}

}  // namespace
}  // namespace sarn
