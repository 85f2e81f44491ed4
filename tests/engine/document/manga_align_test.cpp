/*
 * Tests the ruler state in CMangaAlign, the snapping functions MangaSnapImage and MangaSnap, and
 * CSnapData. It checks the defaults, resets, curve flips and the ellipse builder. It checks
 * per-axis snapping to pixels, grid steps and metric steps at a given dpi. It checks how CSnapData
 * captures a ruler from the brush, restores it into another CMangaAlign, and keeps a ten-entry
 * saved list.
 */
#include "engine/document/manga_align.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/document/manga_grid.h"
#include "engine/document/snap_data.h"

namespace sarn {
namespace {

// Index fields start at -1 to mean none. All four buttons get 20x20 images that are white at both
// corners.
TEST(MangaAlign, Defaults) {
  CMangaAlign a;
  EXPECT_EQ(a.Shape(), kAlignShapeNone);
  EXPECT_EQ(a.Brush(), kAlignBrushNone);
  EXPECT_EQ(a.centerX, 10);
  EXPECT_EQ(a.circleRadius, 10);
  // atan(1) = π/4, a 45° default parallel angle.
  EXPECT_DOUBLE_EQ(a.paraAngle, std::atan(1.0));
  EXPECT_EQ(a.dragVertex, -1);
  EXPECT_EQ(a.curveNearest, -1);
  EXPECT_EQ(a.guide3DFound, -1);
  EXPECT_EQ(a.guide3DPoint, -1);
  EXPECT_EQ(a.guide3DAngle, -1);
  EXPECT_EQ(a.marks[0], -1.0);
  EXPECT_FALSE(a.rulerEntry);
  for (const TAlignButton* b : {&a.closeButton, &a.updownButton, &a.mirrorButton, &a.rotateButton}) {
    ASSERT_EQ(b->image.width, 20);
    ASSERT_EQ(b->image.height, 20);
    EXPECT_EQ(b->image.PixelGet(0, 0), TBpp32(0xFFFFFFFFu));
    EXPECT_EQ(b->image.PixelGet(19, 19), TBpp32(0xFFFFFFFFu));
  }
}

TEST(MangaAlign, InitVanishKeepsThePoints) {
  CMangaAlign a;
  a.vanishPoints[2] = {5.0, 6.0};
  a.vanishCount = 4;
  a.vanishX = 30;
  a.vanishY = -40;
  // InitVanish resets the count and offset but keeps the stored points. InitMark sets every mark
  // back to -1.
  a.InitVanish();
  EXPECT_EQ(a.vanishCount, 0);
  EXPECT_EQ(a.vanishX, 0);
  EXPECT_EQ(a.vanishY, 0);
  EXPECT_EQ(a.vanishPoints[2], (CVector2<double>{5.0, 6.0}));
  a.marks = {1, 2, 3, 4};
  a.InitMark();
  for (double m : a.marks) EXPECT_EQ(m, -1.0);
}

// Each flip maps a point across its own curve's extent: y' = 0 + 10 - y turns 4 into 6, and x' = 0
// + 20 - x. Both flips copy the result into curveSaved and keep curveEllipse.
TEST(MangaAlign, FlipsKeepTheCurveExtent) {
  CMangaAlign a;
  a.curvePoints = {{0, 0}, {10, 4}, {20, 10}};
  a.curveEllipse = true;
  a.CurveUpdown();
  const std::vector<CVector2<double>> up = {{0, 10}, {10, 6}, {20, 0}};
  EXPECT_EQ(a.curvePoints, up);
  EXPECT_EQ(a.curveSaved, up);
  a.CurveMirror();
  const std::vector<CVector2<double>> mirrored = {{20, 10}, {10, 6}, {0, 0}};
  EXPECT_EQ(a.curvePoints, mirrored);
  EXPECT_EQ(a.curveSaved, mirrored);
  EXPECT_TRUE(a.curveEllipse);

  // A single point is left alone, and curveSaved stays untouched.
  CMangaAlign single;
  single.curvePoints = {{3, 4}};
  single.CurveUpdown();
  single.CurveMirror();
  EXPECT_EQ(single.curvePoints, (std::vector<CVector2<double>>{{3, 4}}));
  EXPECT_TRUE(single.curveSaved.empty());
}

TEST(MangaAlign, SetEllipseMakesAClosedCircle) {
  CMangaAlign a;
  // 33 points make 32 steps plus a closing point equal to the first. The circle starts at (cx, cy
  // + r) = (100, 150), and index 8 is a quarter turn, at (150, 100).
  a.SetEllipse(100, 100, 50);
  ASSERT_EQ(a.curvePoints.size(), 33u);
  EXPECT_NEAR(a.curvePoints.front().x, 100, 1e-9);
  EXPECT_NEAR(a.curvePoints.front().y, 150, 1e-9);
  EXPECT_NEAR(a.curvePoints.back().x, 100, 1e-9);
  EXPECT_NEAR(a.curvePoints.back().y, 150, 1e-9);
  EXPECT_NEAR(a.curvePoints[8].x, 150, 1e-9);  // a quarter turn
  EXPECT_NEAR(a.curvePoints[8].y, 100, 1e-9);
  EXPECT_EQ(a.curveSaved, a.curvePoints);
  EXPECT_TRUE(a.curveEllipse);
}

struct SnapCase {
  TMangaAlignShape shape;
  bool gridShow;
  int32_t gridUnit;
  double x;
  double expected;
};

// Without a shape, values round with ties upward: 3.5 → 4, -3.5 → -3. The step-10 grid sends ties
// downward: 15 → 10, -15 → -20. With the grid hidden, values only round. Unit 1 and the cm shape
// agree with 600 / 2.54 ≈ 236.2 px per cm: 118.2 is just over half a step, so it becomes 236. The
// mm cases agree with ≈ 23.6 px per mm, rounded to 24.
TEST(MangaSnapImage, RoundsAndSnapsEachAxis) {
  const SnapCase cases[] = {
      {kAlignShapeNone, true, 0, 3.5, 4},      {kAlignShapeNone, true, 0, 3.49, 3},
      {kAlignShapeNone, true, 0, -3.7, -4},    {kAlignShapeNone, true, 0, -3.5, -3},
      {kAlignShapeGrid, true, 0, 14.999, 10},  {kAlignShapeGrid, true, 0, 15.0, 10},
      {kAlignShapeGrid, true, 0, 15.001, 20},  {kAlignShapeGrid, true, 0, -3.2, 0},
      {kAlignShapeGrid, true, 0, -13.2, -10},  {kAlignShapeGrid, true, 0, -16, -20},
      {kAlignShapeGrid, true, 0, -15, -20},    {kAlignShapeGrid, true, 0, -14.999, -10},
      {kAlignShapeGrid, false, 0, 14.999, 15}, {kAlignShapeGrid, true, 2, 14.4, 14},
      {kAlignShapeGrid, true, 1, 118.2, 236},  {kAlignShapeCm, true, 0, 118.11, 0},
      {kAlignShapeCm, true, 0, 118.2, 236},    {kAlignShapeCm, true, 0, -118.2, -236},
      {kAlignShapeCm, true, 0, 354.4, 472},    {kAlignShapeMm, true, 0, 30.0, 24},
      {kAlignShapeMm, true, 0, 11.9, 24},
  };
  for (const SnapCase& c : cases) {
    CMangaAlign a;
    a.shape = c.shape;
    CMangaGrid g;
    g.gridShow = c.gridShow;
    g.gridUnit = c.gridUnit;
    g.gridPixelX = g.gridPixelY = 10;
    g.gridCmX = g.gridCmY = 1.0;
    double x = 0;
    double y = 0;
    MangaSnapImage(&a, &g, 600, c.x, c.x, &x, &y);
    EXPECT_EQ(x, c.expected) << "shape " << c.shape << " x " << c.x;
    EXPECT_EQ(y, c.expected) << "shape " << c.shape << " y " << c.x;
  }
}

// The steps are 10 in x and 100 in y. So 26 → 30 and 26 → 0, while -51 is just past half a step
// and goes to -100.
TEST(MangaSnapImage, AxesHaveTheirOwnSteps) {
  CMangaAlign a;
  a.shape = kAlignShapeGrid;
  CMangaGrid g;
  g.gridShow = true;
  g.gridUnit = 0;
  g.gridPixelX = 10;
  g.gridPixelY = 100;
  double x = 0, y = 0;
  MangaSnapImage(&a, &g, 600, 26, 26, &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 0);
  MangaSnapImage(&a, &g, 600, -26, -51, &x, &y);
  EXPECT_EQ(x, -30);
  EXPECT_EQ(y, -100);
}

// A null ruler or grid leaves the outputs untouched. A zero or negative step, or a cm shape at
// zero dpi, falls back to pixel rounding (12.6 → 13), and a NaN input yields 0.
TEST(MangaSnapImage, NullInputsAndTinyStepsAreHarmless) {
  CMangaAlign a;
  CMangaGrid g;
  double x = 7, y = 8;
  MangaSnapImage(nullptr, &g, 600, 1, 2, &x, &y);
  MangaSnapImage(&a, nullptr, 600, 1, 2, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  a.shape = kAlignShapeGrid;
  g.gridShow = true;
  g.gridUnit = 0;
  g.gridPixelX = 0;
  g.gridPixelY = -10;
  MangaSnapImage(&a, &g, 600, 12.6, 3.2, &x, &y);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 3);
  a.shape = kAlignShapeCm;
  MangaSnapImage(&a, &g, 0, 12.6, std::numeric_limits<double>::quiet_NaN(), &x, &y);  // no dpi: no step
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 0);
  MangaSnapImage(&a, &g, 600, 1e300, -1e300, &x, &y);  // far outside: finite and ordered
  EXPECT_GT(x, 0);
  EXPECT_LT(y, 0);
}

TEST(MangaSnap, OneValue) {
  EXPECT_EQ(MangaSnap(14.999, 10), 10);
  EXPECT_EQ(MangaSnap(15.0, 10), 10);
  EXPECT_EQ(MangaSnap(15.001, 10), 20);
  EXPECT_EQ(MangaSnap(-13.2, 10), -10);
  EXPECT_EQ(MangaSnap(-16, 10), -20);
  // A step this small is treated as unusable, and the value comes back unrounded.
  EXPECT_EQ(MangaSnap(2.25, 0.0005), 2.25);  // no usable step
}

// The brush decides the stored type: para 0, radial 1, circle 2, curve 3, vanish 4. Any other
// brush stores a curve with two points, even when curvePoints is empty. Get keeps the record's
// name.
TEST(CSnapData, GetCapturesTheSavableRulers) {
  CMangaAlign a;
  a.paraAngle = 1.25;
  a.centerX = 40;
  a.centerY = 50;
  a.curvePoints = {{1, 2}, {3, 4}};
  a.curveEllipse = true;
  a.vanishPoints = {CVector2<double>{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  a.vanishCount = 3;
  CSnapData d;
  a.brush = kAlignBrushPara;
  d.Get(a);
  EXPECT_EQ(d.type, 0);
  EXPECT_EQ(d.angle, 1.25);
  a.brush = kAlignBrushCircle;
  d.Get(a);
  EXPECT_EQ(d.type, 2);
  EXPECT_EQ(d.x, 40);
  EXPECT_EQ(d.y, 50);
  a.brush = kAlignBrushRadial;
  d.Get(a);
  EXPECT_EQ(d.type, 1);
  a.brush = kAlignBrushVanish;
  d.Get(a);
  EXPECT_EQ(d.type, 4);
  EXPECT_EQ(d.vanish[3], (CVector2<double>{4, 4}));
  EXPECT_EQ(d.vanishCount, 3);
  a.brush = kAlignBrushCurve;
  d.name = u"mine";
  d.Get(a);
  EXPECT_EQ(d.type, 3);
  EXPECT_EQ(d.points, a.curvePoints);
  EXPECT_TRUE(d.ellipse);
  EXPECT_EQ(d.name, u"mine");
  for (TMangaAlignBrush b : {kAlignBrushNone, kAlignBrushXY, kAlignBrush3D}) {
    a.brush = b;
    a.curvePoints.clear();
    d.Get(a);
    EXPECT_EQ(d.type, 3) << b;
    EXPECT_EQ(d.points.size(), 2u) << b;
  }
}

TEST(CSnapData, SetRoundTripAndCopiesAreDeep) {
  CMangaAlign a;
  a.brush = kAlignBrushCurve;
  a.curvePoints = {{1, 2}, {3, 4}, {5, 6}};
  CSnapData saved;
  saved.Get(a);
  // Copies are deep: editing the copy's points leaves the saved record unchanged.
  CSnapData copy = saved;
  copy.points[0].x = 99;
  EXPECT_EQ(saved.points[0].x, 1);

  CMangaAlign b;
  b.rulerEntry = true;
  b.paraCross = 1;
  b.xyAxis = 1;
  b.circleRadius = 77;
  // Set clears rulerEntry and restores the brush and the curve, also into curveSaved. Fields the
  // record does not hold, such as paraCross, xyAxis and circleRadius, stay as they were.
  saved.Set(b);
  EXPECT_FALSE(b.rulerEntry);
  EXPECT_EQ(b.brush, kAlignBrushCurve);
  EXPECT_EQ(b.curvePoints, a.curvePoints);
  EXPECT_EQ(b.curveSaved, a.curvePoints);
  EXPECT_EQ(b.paraCross, 1);
  EXPECT_EQ(b.xyAxis, 1);
  EXPECT_EQ(b.circleRadius, 77);

  struct Case {
    int32_t type;
    TMangaAlignBrush brush;
  };
  // Each type restores its brush, and Get maps that brush back to the same type. Every case sets
  // the same values, so b ends with centre 12, angle 0.5 and count 2.
  for (const Case& c : {Case{0, kAlignBrushPara}, Case{1, kAlignBrushRadial}, Case{2, kAlignBrushCircle},
                        Case{4, kAlignBrushVanish}}) {
    CSnapData d;
    d.type = c.type;
    d.angle = 0.5;
    d.x = 12;
    d.y = 13;
    d.vanishCount = 2;
    d.Set(b);
    EXPECT_EQ(b.brush, c.brush);
    CSnapData back;
    back.Get(b);
    EXPECT_EQ(back.type, c.type);
  }
  EXPECT_EQ(b.centerX, 12);
  EXPECT_EQ(b.paraAngle, 0.5);
  EXPECT_EQ(b.vanishCount, 2);
}

TEST(CSnapData, SavedListKeepsTenNewestFirst) {
  std::vector<CSnapData> list;
  for (int i = 0; i < 12; ++i) {
    CSnapData d;
    d.x = i;
    // Each save goes to the front and drops anything past ten, so twelve saves leave x = 11 down
    // to 2.
    SaveSnapData(list, d);
  }
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front().x, 11);
  EXPECT_EQ(list.back().x, 2);

  CMangaAlign a;
  a.rulerEntry = true;
  list[4].type = 1;
  // Applying moves entry 4 (x = 7) to the front and shifts entries 0 to 3 down one. So list[1]
  // holds 11 and list[4] holds the old list[3], 8. Its type 1 sets the radial brush with centre 7.
  // An index outside 0–9 returns false and changes nothing.
  ASSERT_TRUE(ApplySnapData(list, 4, a));
  EXPECT_EQ(list.front().x, 7);
  EXPECT_EQ(list[1].x, 11);
  EXPECT_EQ(list[4].x, 8);
  EXPECT_EQ(a.brush, kAlignBrushRadial);
  EXPECT_EQ(a.centerX, 7);
  EXPECT_FALSE(a.rulerEntry);
  EXPECT_FALSE(ApplySnapData(list, 10, a));
  EXPECT_FALSE(ApplySnapData(list, -1, a));
  EXPECT_EQ(list.size(), 10u);
}

}  // namespace
}  // namespace sarn
