#include "engine/filters/tone_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

std::vector<CVector2<double>> Points(std::initializer_list<CVector2<double>> p) { return p; }

TEST(ToneCurveData, TablesFromThePoints) {
  CToneCurveData fresh;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(fresh.Curve(i), i);
  EXPECT_EQ(fresh.Curve(-1), 0.0);
  EXPECT_EQ(fresh.Curve(256), 0.0);

  // Two end points anywhere else go through the path: (0, 50)-(255, 200) is a
  // straight ramp.
  CToneCurveData ramp;
  ramp.points = Points({{0, 50}, {255, 200}});
  ramp.UpdateCurve();
  for (int k = 0; k < 256; ++k) ASSERT_NEAR(ramp.Curve(k), 50 + k * 150.0 / 255, 0.5) << k;
  CToneCurveData almost;
  almost.points = Points({{0, 0}, {255, 254}});
  almost.UpdateCurve();
  EXPECT_EQ(almost.Curve(255), 254);
  EXPECT_NEAR(almost.Curve(128), 127.5, 0.6);

  // Flat parts outside the end points.
  CToneCurveData flat;
  flat.points = Points({{30, 0}, {200, 255}});
  flat.UpdateCurve();
  for (int k = 0; k < 30; ++k) ASSERT_EQ(flat.Curve(k), 0) << k;
  for (int k = 200; k < 256; ++k) ASSERT_EQ(flat.Curve(k), 255) << k;
  for (int k = 31; k < 200; ++k) ASSERT_GE(flat.Curve(k), flat.Curve(k - 1)) << k;

  // A path that overshoots is clamped.
  CToneCurveData wild;
  wild.points = Points({{0, 0}, {40, 255}, {60, 0}, {80, 255}, {255, 0}});
  wild.UpdateCurve();
  bool touched = false;
  for (int k = 0; k < 256; ++k) {
    ASSERT_GE(wild.Curve(k), 0.0) << k;
    ASSERT_LE(wild.Curve(k), 255.0) << k;
    touched = touched || wild.Curve(k) == 255.0 || wild.Curve(k) == 0.0;
  }
  EXPECT_TRUE(touched);

  CToneCurveData copy;
  copy.Copy(&wild);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(copy.Curve(k), wild.Curve(k));
  EXPECT_EQ(copy.path.SegmentCount(), 4);
}

TEST(ToneCurve, DraggingTheFirstPointFlattensTheLeftPart) {
  CToneCurve e;
  e.OnMouseDown(0, 0, CToneCurve::kLeft);
  EXPECT_TRUE(e.dragging);
  e.OnMouseMove(30, 0, 0);
  e.OnMouseUp(30, 0, CToneCurve::kLeft);
  EXPECT_FALSE(e.dragging);
  const CToneCurveData& c = e.curves[0];
  ASSERT_EQ(c.points.size(), 2u);
  EXPECT_EQ(c.points[0].x, 30);
  for (int k = 0; k < 30; ++k) ASSERT_EQ(c.Curve(k), 0) << k;
  EXPECT_NEAR(c.Curve(30), 0, 0.5);
  EXPECT_NEAR(c.Curve(142), 127.5, 1.0);
  // An end point dragged out of the square is pinned at its edge.
  e.OnMouseDown(30, 0, CToneCurve::kLeft);
  e.OnMouseMove(-40, -9, 0);
  EXPECT_EQ(c.points.size(), 2u);
  EXPECT_EQ(c.points[0].x, 0);
  EXPECT_EQ(c.points[0].y, 0);
}

TEST(ToneCurve, PressesAddMoveAndRemovePoints) {
  CToneCurve e;
  // Far from the path: nothing, with either button.
  e.OnMouseDown(100, 140, CToneCurve::kLeft);
  e.OnMouseDown(100, 140, CToneCurve::kRight);
  EXPECT_FALSE(e.dragging);
  EXPECT_EQ(e.curves[0].points.size(), 2u);
  // On the path: a new point, dragged at once.
  e.OnMouseDown(100, 104, CToneCurve::kLeft);
  ASSERT_EQ(e.curves[0].points.size(), 3u);
  EXPECT_EQ(e.dragIndex, 1);
  EXPECT_EQ(e.curves[0].points[1].x, 100);
  EXPECT_EQ(e.curves[0].points[1].y, 104);
  e.OnMouseMove(100, 160, 0);
  e.OnMouseUp(100, 160, 0);
  EXPECT_NEAR(e.curves[0].Curve(100), 160, 0.5);
  // Onto the neighbour's input level it stops one level before.
  e.OnMouseDown(100, 160, CToneCurve::kLeft);
  e.OnMouseMove(255, 200, 0);
  EXPECT_EQ(e.curves[0].points[1].x, 254);
  e.OnMouseMove(0, 200, 0);
  EXPECT_EQ(e.curves[0].points[1].x, 1);
  e.OnMouseUp(0, 0, 0);
  // A right press on an end point does nothing, on an inner one removes it.
  e.OnMouseDown(0, 0, CToneCurve::kRight);
  e.OnMouseDown(255, 255, CToneCurve::kRight);
  EXPECT_EQ(e.curves[0].points.size(), 3u);
  e.OnMouseDown(1, 200, CToneCurve::kRight);
  EXPECT_EQ(e.curves[0].points.size(), 2u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(e.curves[0].Curve(i), i);
  // Dragging an inner point out of the square removes it and ends the drag.
  e.OnMouseDown(60, 60, CToneCurve::kLeft);
  ASSERT_EQ(e.curves[0].points.size(), 3u);
  e.OnMouseMove(-1, 60, 0);
  EXPECT_FALSE(e.dragging);
  EXPECT_EQ(e.curves[0].points.size(), 2u);
  // Only the active curve is edited.
  e.active = 2;
  e.OnMouseDown(128, 128, CToneCurve::kLeft);
  EXPECT_EQ(e.curves[2].points.size(), 3u);
  EXPECT_EQ(e.curves[0].points.size(), 2u);
  e.Init();
  EXPECT_EQ(e.active, 0);
  EXPECT_FALSE(e.dragging);
  EXPECT_EQ(e.curves[2].points.size(), 2u);
}

TEST(ToneCurve, PressOnAFlatPartChangesNothing) {
  CToneCurve e;
  e.curves[0].points = Points({{30, 0}, {255, 255}});
  e.curves[0].UpdateCurve();
  const std::vector<CVector2<double>> before = e.curves[0].points;
  e.OnMouseDown(10, 0, CToneCurve::kLeft);
  EXPECT_FALSE(e.dragging);
  ASSERT_EQ(e.curves[0].points.size(), before.size());
  // Just inside 7.0 of the first point it is taken; just outside it is not.
  e.OnMouseDown(23, 0, CToneCurve::kLeft);
  EXPECT_FALSE(e.dragging);
  e.OnMouseDown(24, 0, CToneCurve::kLeft);
  EXPECT_TRUE(e.dragging);
}

TEST(ToneCurve, DrawsDotsGridAndPoints) {
  CToneCurve e;
  e.active = 1;
  e.curves[1].points = Points({{0, 0}, {255, 128}});
  e.curves[1].UpdateCurve();
  CImage32 img(256, 256);
  e.Draw(&img);
  EXPECT_EQ(img.PixelGet(40, 20).Word(), 0xFFFFFFFFu);  // background
  // The grid lines: black at opacity 32 over white.
  const TBpp32 grid = img.PixelGet(128, 20);
  EXPECT_EQ(grid.r, grid.b);
  EXPECT_NEAR(grid.r, 255 - 32, 1);
  EXPECT_EQ(img.PixelGet(20, 128).Word(), grid.Word());
  // The active red curve is opaque: input 100 gives output about 50, on row
  // trunc(255 - output).
  const int row = static_cast<int>(255.0 - e.curves[1].Curve(100));
  EXPECT_NEAR(row, 205, 1);
  EXPECT_EQ(img.PixelGet(100, row).Word(), 0xFFFF0000u);
  // The inactive identity curve is faint black, with the green and blue ones over it.
  const TBpp32 faint = img.PixelGet(100, 155);
  EXPECT_GT(faint.r, 100);
  EXPECT_LT(faint.r, 255);
  // The active curve's end points: black squares with white centres.
  EXPECT_EQ(img.PixelGet(2, 253).Word(), 0xFF000000u);
  EXPECT_EQ(img.PixelGet(0, 254).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(img.PixelGet(254, 126).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(img.PixelGet(252, 125).Word(), 0xFF000000u);
}

}  // namespace
}  // namespace sarn
