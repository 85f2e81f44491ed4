#include "engine/draw/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/draw/shape2.h"

namespace sarn {
namespace {

using V = CVector2<double>;

void ExpectPoints(const std::vector<V>& got, const std::vector<V>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "point " << i;
  }
}

TEST(ShapeTest, RectCornersAndTurn) {
  CShape s;
  s.Rect(50, 50, 20, 10, 0);
  ExpectPoints(s.points, {{40, 45}, {60, 45}, {60, 55}, {40, 55}});
  s.Rect(50, 50, 20, 10, std::numbers::pi / 2);
  ExpectPoints(s.points, {{55, 40}, {55, 60}, {45, 60}, {45, 40}});
}

TEST(ShapeTest, Rect8ClockwiseFromTopLeft) {
  CShape s;
  s.Rect8(10, 20, 8, 4, 0);
  ExpectPoints(s.points, {{6, 18}, {10, 18}, {14, 18}, {14, 20}, {14, 22}, {10, 22}, {6, 22}, {6, 20}});
}

TEST(ShapeTest, EllipsePointCounts) {
  CShape s;
  s.Ellipse(0, 0, 10, 10, 0);
  EXPECT_EQ(s.points.size(), 32u);
  s.Ellipse(0, 0, 2000, 10, 0);
  EXPECT_EQ(s.points.size(), 512u);
  s.Ellipse(100, 50, 200, 100, 0);
  EXPECT_NEAR(s.points[0].x, 200.0, 1e-9);  // the first point on the +x axis
  EXPECT_NEAR(s.points[0].y, 50.0, 1e-9);
  s.Ellipse(5, 5, 3.0);
  EXPECT_EQ(s.points.size(), 32u);
}

TEST(ShapeTest, RoundRectPointCount) {
  CShape s;
  s.RoundRect(10, 10, 20, 20, 0, 1.0);
  EXPECT_EQ(s.points.size(), 68u);
  EXPECT_NEAR(s.points[0].x, 10.0, 1e-9);  // radius 10: the top edge starts at the middle
  EXPECT_NEAR(s.points[0].y, 0.0, 1e-9);
}

TEST(ShapeTest, ThickPolylineWithMitredJoin) {
  CShape s;
  s.NLine({{0, 0}, {10, 0}, {10, 10}}, 2);
  ExpectPoints(s.points, {{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}});
  // A single point leaves the previous outline.
  s.NLine({{5, 5}}, 2);
  EXPECT_EQ(s.points.size(), 6u);
}

TEST(ShapeTest, ThickPolylineThroughStraightSlopedPoints) {
  // Three points in a row on a slope: the middle point simply moves along the normal.
  CShape s;
  s.NLine({{0, 0}, {10, 10}, {20, 20}}, 2 * std::sqrt(2.0));
  ASSERT_EQ(s.points.size(), 6u);
  EXPECT_NEAR(s.points[1].x, 9.0, 1e-9);
  EXPECT_NEAR(s.points[1].y, 11.0, 1e-9);
}

TEST(ShapeTest, CloseVertex) {
  CShape s;
  s.CloseVertex();
  EXPECT_TRUE(s.points.empty());
  s.points = {{1, 2}, {3, 4}};
  s.CloseVertex();
  ExpectPoints(s.points, {{1, 2}, {3, 4}, {1, 2}});
}

TEST(Shape2Test, FrameInnerContourLiesInsideForEitherWinding) {
  const std::vector<V> clockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<V> anticlockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (const auto& square : {clockwise, anticlockwise}) {
    CShape2 f;
    f.Frame(square, 2, true);
    ASSERT_EQ(f.contours.size(), 2u);
    ExpectPoints(f.contours[1], square);
    ASSERT_EQ(f.contours[0].size(), 4u);
    for (const V& p : f.contours[0]) {
      EXPECT_TRUE(p.x == 2 || p.x == 8) << p.x;
      EXPECT_TRUE(p.y == 2 || p.y == 8) << p.y;
    }
  }
}

TEST(Shape2Test, OpenFrameIsCentredOnTheLine) {
  CShape2 f;
  f.Frame({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4, false);
  for (const V& p : f.contours[0]) EXPECT_TRUE(p.x == 2 || p.x == 8);
  for (const V& p : f.contours[1]) EXPECT_TRUE(p.x == -2 || p.x == 12);
}

TEST(Shape2Test, FrameWithoutPointsHasTwoEmptyContours) {
  CShape2 f;
  f.Frame({}, 3, true);
  ASSERT_EQ(f.contours.size(), 2u);
  EXPECT_TRUE(f.contours[0].empty());
  EXPECT_TRUE(f.contours[1].empty());
}

TEST(Shape2Test, FrameKeepsAPointBetweenStraightSlopedEdges) {
  // A diamond with an extra point in the middle of one sloped edge: the inner
  // contour's point there stays on the inner edge instead of jumping to x = 0.
  const std::vector<V> diamond = {{50, 0}, {75, 25}, {100, 50}, {50, 100}, {0, 50}};
  CShape2 f;
  f.Frame(diamond, 2, true);
  const V p = f.contours[0][1];
  EXPECT_NEAR(p.x, 75 - std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(p.y, 25 + std::sqrt(2.0), 1e-9);
}

TEST(ShapeTest, NAngleAppendsAndStartsUp) {
  CShape s;
  s.NAngle(0, 0, 2, 10, 0);
  EXPECT_TRUE(s.points.empty());
  s.NAngle(0, 0, 3, 10, 0);
  s.NAngle(50, 50, 3, 10, 0);
  ASSERT_EQ(s.points.size(), 6u);
  EXPECT_NEAR(s.points[0].x, 0, 1e-9);
  EXPECT_NEAR(s.points[0].y, -10, 1e-9);
  // Clockwise on the screen: the second vertex lies to the lower right.
  EXPECT_NEAR(s.points[1].x, 10 * std::sqrt(3.0) / 2, 1e-9);
  EXPECT_NEAR(s.points[1].y, 5, 1e-9);
  EXPECT_NEAR(s.points[3].y, 40, 1e-9);
  // A quarter turn moves the first vertex of a square to the right.
  CShape q;
  q.NAngle(0, 0, 4, 10, std::numbers::pi / 2);
  EXPECT_NEAR(q.points[0].x, 10, 1e-9);
  EXPECT_NEAR(q.points[0].y, 0, 1e-9);
}

TEST(ShapeTest, GearAlternatesTipsAndValleys) {
  CShape s;
  s.points = {{1, 1}};
  s.Gear(100, 100, 10, 0.5, 0);
  EXPECT_TRUE(s.points.empty());
  s.Gear(100, 100, 10, 0.5, 5);
  ASSERT_EQ(s.points.size(), 10u);
  EXPECT_NEAR(s.points[0].x, 100, 1e-9);
  EXPECT_NEAR(s.points[0].y, 90, 1e-9);
  const double a = 36.0 * std::numbers::pi / 180.0;
  EXPECT_NEAR(s.points[1].x, 100 + 5 * std::sin(a), 1e-9);
  EXPECT_NEAR(s.points[1].y, 100 - 5 * std::cos(a), 1e-9);
  EXPECT_NEAR(std::hypot(s.points[2].x - 100, s.points[2].y - 100), 10, 1e-9);
}

TEST(ShapeTest, SegmentOutlines) {
  CShape s;
  // A segment running right: the normal (0, 1) points down the screen.
  s.NLine(0, 0, 2, 10, 0, 1);
  ExpectPoints(s.points, {{0, 2}, {0, -2}, {10, -1}, {10, 1}});
  s.NLineCap(0, 0, 2, 10, 0, 1);
  ExpectPoints(s.points, {{-2, 2}, {-2, -2}, {11, -1}, {11, 1}});
  s.NLineTri(0, 0, 10, 0, 3);
  ExpectPoints(s.points, {{0, 3}, {0, -3}, {10, 0}});
  s.NLineDia(0, 0, 0, 10, 2, 0.25);
  // Running down: the normal (-1, 0) points left.
  ExpectPoints(s.points, {{0, 0}, {-2, 2.5}, {0, 10}, {2, 2.5}});
  // A segment without length keeps its (zero) direction: every point collapses.
  s.NLineCap(5, 5, 3, 5, 5, 3);
  ExpectPoints(s.points, {{5, 5}, {5, 5}, {5, 5}, {5, 5}});
}

}  // namespace
}  // namespace sarn
