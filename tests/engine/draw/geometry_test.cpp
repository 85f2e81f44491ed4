/*
 * Tests the free geometry helpers. They find where a line meets a given y or x, extrapolate or
 * clamp an index into a point list, find the nearest vertex or point on a polyline or Bezier path,
 * detect axis-aligned rectangles and winding, and rotate points. Most tests are case tables run
 * under SCOPED_TRACE. The Bezier tests share a fixture path of two straight segments and read the
 * found position back through GetPos.
 */
#include "engine/draw/geometry.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/bezier_path.h"

namespace sarn {
namespace {

using V = CVector2<double>;
using Points = std::vector<V>;

constexpr double kPi = std::numbers::pi;

// Both helpers extend the line past the segment. With slope 2 from (2, 1), y = -3 lies 4 below, so
// x = 2 - 4 / 2 = 0.
TEST(GeometryTest, CrossYAndCrossX) {
  V out;
  CrossY(V(0, 0), V(10, 5), 2.5, out);
  EXPECT_DOUBLE_EQ(out.x, 5.0);
  EXPECT_DOUBLE_EQ(out.y, 2.5);
  CrossX(V(0, 0), V(10, 5), 4, out);
  EXPECT_DOUBLE_EQ(out.x, 4.0);
  EXPECT_DOUBLE_EQ(out.y, 2.0);
  CrossY(V(2, 1), V(4, 5), -3, out);  // slope 2
  EXPECT_DOUBLE_EQ(out.x, 0.0);
  EXPECT_DOUBLE_EQ(out.y, -3.0);
}

// Inside the list the point at the index is returned. Outside it, an empty list gives zero and one
// or two points give the nearer end. Three or more points extrapolate one step from the last
// three, the same for any distance: a quarter of the last step, turned by the last turn. Steps of
// 10 give 22.5, and the steps 4, 4 give 9.
TEST(GeometryTest, PredictPointCases) {
  struct Case {
    const char* name;
    Points pts;
    int index;
    V expect;
  };
  const Case cases[] = {
      {"empty", {}, 0, {0, 0}},
      {"empty, outside", {}, -4, {0, 0}},
      {"one point after", {{3, 4}}, 1, {3, 4}},
      {"one point before", {{3, 4}}, -1, {3, 4}},
      {"two points after", {{0, 0}, {5, 5}}, 5, {5, 5}},
      {"two points before", {{0, 0}, {5, 5}}, -3, {0, 0}},
      {"inside", {{0, 0}, {10, 0}, {20, 0}}, 1, {10, 0}},
      {"straight after", {{0, 0}, {10, 0}, {20, 0}}, 3, {22.5, 0}},
      {"straight far after", {{0, 0}, {10, 0}, {20, 0}}, 40, {22.5, 0}},
      {"straight before", {{0, 0}, {10, 0}, {20, 0}}, -1, {-2.5, 0}},
      {"straight far before", {{0, 0}, {10, 0}, {20, 0}}, -7, {-2.5, 0}},
      {"right turn continues", {{0, 0}, {10, 0}, {10, 10}}, 3, {7.5, 10}},
      // Extrapolating backwards turns the first step the other way.
      {"right turn, before", {{0, 0}, {10, 0}, {10, 10}}, -1, {0, 2.5}},
      {"repeated end point", {{0, 0}, {10, 0}, {10, 0}}, 3, {10, 0}},
      {"uses the last three only", {{50, 50}, {0, 0}, {0, 4}, {0, 8}}, 4, {0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V p = PredictPoint(c.pts, c.index);
    EXPECT_NEAR(p.x, c.expect.x, 1e-12);
    EXPECT_NEAR(p.y, c.expect.y, 1e-12);
  }
}

// The index is clamped to 0 .. size - 1, and an empty list gives the zero vector.
TEST(GeometryTest, ClampPointCases) {
  const Points pts = {{1, 1}, {2, 2}, {3, 3}};
  struct Case {
    int index;
    V expect;
  };
  const Case cases[] = {{-5, {1, 1}}, {-1, {1, 1}}, {0, {1, 1}}, {2, {3, 3}}, {3, {3, 3}}, {99, {3, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ClampPoint(pts, c.index), c.expect);
  }
  EXPECT_EQ(ClampPoint(Points{}, 2), V(0, 0));
}

// From (0, 0), the points (-1, 0) and (1, 0) are both at distance 1, and the later index 2 wins.
// An empty list returns 0 with index 0.
TEST(GeometryTest, NearestVertexTiesGoToTheLaterVertex) {
  int index = -1;
  EXPECT_DOUBLE_EQ(NearestVertex(Points{}, 1, 1, &index), 0.0);
  EXPECT_EQ(index, 0);

  const Points pts = {{-1, 0}, {5, 5}, {1, 0}, {0, 7}};
  EXPECT_DOUBLE_EQ(NearestVertex(pts, 0, 0, &index), 1.0);
  EXPECT_EQ(index, 2);
  EXPECT_DOUBLE_EQ(NearestVertex(pts, 5, 8, &index), 3.0);
  EXPECT_EQ(index, 1);
}

// Only perpendicular feet that fall within an edge count; there is no fallback to an end point. A
// point beyond every edge's range yields edge -1 and distance 0 and leaves the foot outputs
// untouched. A closed list adds the edge back to point 0. A single closed point acts as an edge
// onto itself, and the square's centre, 5 from all four edges, keeps edge 0.
TEST(GeometryTest, NearestPosOnPolyline) {
  const Points corner = {{0, 0}, {10, 0}, {10, 10}};
  const Points square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* name;
    Points pts;
    bool closed;
    V p;
    int edge;
    V foot;
    double dist;
  };
  const Case cases[] = {
      {"open, out of every range", corner, false, {12, -3}, -1, {}, 0},
      {"closed, closing edge", corner, true, {12, -3}, 2, {4.5, 4.5}, 15 / std::sqrt(2.0)},
      {"first edge", corner, false, {5, 1}, 0, {5, 0}, 1},
      {"second edge", corner, false, {11, 4}, 1, {10, 4}, 1},
      {"nearer edge wins", corner, false, {9, 4}, 1, {10, 4}, 1},
      {"tie keeps the earlier edge", square, true, {5, 5}, 0, {5, 0}, 5},
      {"one point, closed", {{2, 2}}, true, {5, 6}, 0, {2, 2}, 5},
      {"one point, open", {{2, 2}}, false, {5, 6}, -1, {}, 0},
      {"empty", {}, true, {5, 6}, -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int edge = 99;
    double fx = -99, fy = -99;
    const double d = NearestPos(c.pts, c.closed, c.p.x, c.p.y, &edge, &fx, &fy);
    EXPECT_EQ(edge, c.edge);
    EXPECT_NEAR(d, c.dist, 1e-12);
    if (c.edge >= 0) {
      EXPECT_NEAR(fx, c.foot.x, 1e-12);
      EXPECT_NEAR(fy, c.foot.y, 1e-12);
    } else {
      EXPECT_EQ(fx, -99);  // untouched
    }
  }
}

// Exactly four points are accepted, in either vertex order: horizontal edge first (form A) or
// vertical edge first (form B). Width and height come back positive from the smaller corner.
// Coordinates are compared exactly, so an offset of 1e-9 is refused, while one point repeated
// gives a zero-sized rectangle.
TEST(GeometryTest, IsRectCases) {
  struct Case {
    const char* name;
    Points pts;
    bool ok;
    double x, y, w, h;
  };
  const Case cases[] = {
      {"form A, both sizes negative", {{10, 5}, {0, 5}, {0, 0}, {10, 0}}, true, 0, 0, 10, 5},
      {"form A, positive", {{1, 2}, {4, 2}, {4, 8}, {1, 8}}, true, 1, 2, 3, 6},
      {"form B", {{0, 0}, {0, 5}, {10, 5}, {10, 0}}, true, 0, 0, 10, 5},
      {"form B, negative width", {{10, 0}, {10, 5}, {0, 5}, {0, 0}}, true, 0, 0, 10, 5},
      {"one point four times", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, true, 3, 3, 0, 0},
      {"skewed", {{0, 0}, {10, 0}, {11, 5}, {1, 5}}, false, 0, 0, 0, 0},
      {"three points", {{0, 0}, {10, 0}, {10, 5}}, false, 0, 0, 0, 0},
      {"five points", {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, false, 0, 0, 0, 0},
      {"nearly", {{0, 0}, {10, 0}, {10, 5}, {1e-9, 5}}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x = -1, y = -1, w = -1, h = -1;
    ASSERT_EQ(IsRect(c.pts, &x, &y, &w, &h), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// With y pointing down, -1 means clockwise on screen. Zero is returned for fewer than three
// points, for collinear points, and for a bow tie whose two halves cancel.
TEST(GeometryTest, ClockWiseCases) {
  struct Case {
    const char* name;
    Points pts;
    int expect;
  };
  const Case cases[] = {
      {"clockwise on screen", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1},
      {"counter-clockwise on screen", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},
      {"two points", {{0, 0}, {1, 0}}, 0},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0},
      // One reflex corner does not outvote four clockwise ones.
      {"concave clockwise", {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClockWise(c.pts), c.expect);
  }
}

// The pressure field shows Rotate accepts any type with x and y and touches no other field.
struct TestStrokePoint {
  double x;
  double y;
  double pressure;
};

// A positive angle maps (1, 0) to (0, 1), a clockwise turn on a y-down screen, and (2, 3) to (-3,
// 2). The point at the centre stays put.
TEST(GeometryTest, RotateTurnsClockwiseOnScreen) {
  Points pts = {{1, 0}, {0, 0}, {2, 3}};
  Rotate(pts, 0, 0, kPi / 2);
  EXPECT_NEAR(pts[0].x, 0, 1e-12);
  EXPECT_NEAR(pts[0].y, 1, 1e-12);
  EXPECT_NEAR(pts[1].x, 0, 1e-12);
  EXPECT_NEAR(pts[1].y, 0, 1e-12);
  EXPECT_NEAR(pts[2].x, -3, 1e-12);
  EXPECT_NEAR(pts[2].y, 2, 1e-12);

  Points about = {{6, 5}};
  Rotate(about, 5, 5, kPi);
  EXPECT_NEAR(about[0].x, 4, 1e-12);
  EXPECT_NEAR(about[0].y, 5, 1e-12);
}

TEST(GeometryTest, RotateStrokePointsLeavesOtherFields) {
  std::vector<TestStrokePoint> pts = {{11, 10, 0.25}, {10, 12, 0.75}};
  // Minus a quarter turn about (10, 10): (11, 10), one unit right, goes to one unit above, (10,
  // 9).
  Rotate(pts, 10, 10, -kPi / 2);
  EXPECT_NEAR(pts[0].x, 10, 1e-12);
  EXPECT_NEAR(pts[0].y, 9, 1e-12);
  EXPECT_NEAR(pts[1].x, 12, 1e-12);
  EXPECT_NEAR(pts[1].y, 10, 1e-12);
  EXPECT_EQ(pts[0].pressure, 0.25);
  EXPECT_EQ(pts[1].pressure, 0.75);
}

class NearestOnPathTest : public ::testing::Test {
 protected:
  // (0, 0) -> (100, 0) -> (100, 100), two straight segments.
  void SetUp() override {
    path.AddL(100, 0);
    path.AddL(100, 100);
  }
  CBezierPath path;
};

// Each case reports the segment and parameter t. The returned distance must match the point GetPos
// gives for them, and t stays in [0, 1).
TEST_F(NearestOnPathTest, FindsTheNearestPoint) {
  struct Case {
    V p;
    int seg;
    double dist;
  };
  const Case cases[] = {
      {{30, 7}, 0, 7},
      {{70, -4}, 0, 4},
      {{105, 60}, 1, 5},
      {{90, 50}, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    int seg = -1;
    double t = -1;
    const double d = NearestPos(&path, c.p.x, c.p.y, &seg, &t);
    EXPECT_EQ(seg, c.seg);
    // Two samples per unit of length: the found point is within a sample spacing.
    EXPECT_NEAR(d, c.dist, 0.05);
    double px = 0, py = 0;
    ASSERT_TRUE(path.GetPos(seg, t, &px, &py));
    EXPECT_NEAR(std::hypot(px - c.p.x, py - c.p.y), d, 1e-9);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 1.0);
  }
}

// The shared point (100, 0) is reported as segment 1 at t = 0, not as segment 0 at t = 1, matching
// the t < 1 bound above.
TEST_F(NearestOnPathTest, JointGoesToTheLaterSegment) {
  int seg = -1;
  double t = -1;
  EXPECT_DOUBLE_EQ(NearestPos(&path, 100, 0, &seg, &t), 0.0);
  EXPECT_EQ(seg, 1);
  EXPECT_EQ(t, 0.0);
}

// An empty path gives distance 0, segment 0 and t = 0 for both searches.
TEST(NearestOnPathEmptyTest, EmptyPathGivesZero) {
  const CBezierPath empty;
  int seg = -1;
  double t = -1;
  EXPECT_EQ(NearestPos(&empty, 3, 4, &seg, &t), 0.0);
  EXPECT_EQ(seg, 0);
  EXPECT_EQ(t, 0.0);
  seg = -1;
  t = -1;
  EXPECT_EQ(NearestPosX(&empty, 3, 4, &seg, &t), 0.0);
  EXPECT_EQ(seg, 0);
  EXPECT_EQ(t, 0.0);
}

// Only x is matched: segment 1 spans x 50 .. 100 and holds x = 70, and the distance is the x gap
// at the found point. An x right of every segment falls back to segment 0.
TEST(NearestPosXTest, PicksTheSegmentSpanningX) {
  CBezierPath path;
  path.AddL(50, 10);
  path.AddL(100, 0);
  int seg = -1;
  double t = -1;
  const double d = NearestPosX(&path, 70, 1000, &seg, &t);  // y plays no part
  EXPECT_EQ(seg, 1);
  EXPECT_LT(d, 0.5);
  double px = 0, py = 0;
  path.GetPos(seg, t, &px, &py);
  EXPECT_NEAR(std::fabs(px - 70), d, 1e-12);

  // Right of every segment: segment 0 is searched.
  EXPECT_GT(NearestPosX(&path, 150, 0, &seg, &t), 100.0);
  EXPECT_EQ(seg, 0);
}

// A path with only a move-to has one zero-length segment, which yields distance 0 at segment 0, t
// = 0.
TEST(NearestPosXTest, ZeroLengthSegmentGivesZero) {
  CBezierPath path;
  path.AddM(5, 5);
  int seg = -1;
  double t = -1;
  EXPECT_EQ(NearestPosX(&path, 5, 0, &seg, &t), 0.0);
  EXPECT_EQ(seg, 0);
  EXPECT_EQ(t, 0.0);
}

}  // namespace
}  // namespace sarn
