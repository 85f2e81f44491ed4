/*
 * Checks CLine, a segment held as its from and to points. The tests cover its constructors, the
 * two crossing-point forms GetCrossPoint and GetCrossPointNew, the perpendicular foot from
 * ToVirticalPoint, the closed-segment test InRange and the squared ratio from ToThePointRate. Each
 * method is called on a const line, so none of them may change the line. Most tests run a table of
 * cases under SCOPED_TRACE, so a failure names its case.
 */
#include "engine/draw/line.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;

TEST(LineTest, ConstructorsStartFromZeroAndKeepOrder) {
  const CLine zero;
  EXPECT_EQ(zero.from, V(0, 0));
  EXPECT_EQ(zero.to, V(0, 0));
  const CLine byPoints(V(1, 2), V(3, 4));
  const CLine byCoords(1, 2, 3, 4);
  EXPECT_EQ(byPoints.from, byCoords.from);
  EXPECT_EQ(byPoints.to, byCoords.to);
  EXPECT_EQ(byCoords.to, V(3, 4));
}

TEST(LineTest, CrossPointCases) {
  struct Case {
    const char* name;
    CLine a, b;
    bool ok;
    V point;
  };
  // Each pair is treated as two infinite lines through their points, so the crossing may lie past
  // either segment. Worked offset case: a runs (0, 1)-(2, 5), so y = 2x + 1, and b runs (0, 4)-(1,
  // 3), so y = 4 - x. They are equal at x = 1, y = 3.
  const Case cases[] = {
      {"horizontal x vertical", {0, 5, 10, 5}, {3, 0, 3, 10}, true, {3, 5}},
      {"horizontal x horizontal", {0, 5, 10, 5}, {0, 7, 10, 7}, false, {}},
      {"horizontal x sloped", {0, 5, 10, 5}, {0, 0, 10, 10}, true, {5, 5}},
      {"vertical x horizontal", {2, 0, 2, 10}, {0, 7, 5, 7}, true, {2, 7}},
      {"vertical x vertical", {2, 0, 2, 10}, {4, 0, 4, 10}, false, {}},
      {"vertical x sloped", {2, 0, 2, 10}, {0, 0, 1, 2}, true, {2, 4}},
      {"sloped x horizontal", {0, 0, 10, 10}, {0, 3, 1, 3}, true, {3, 3}},
      {"sloped x vertical", {0, 0, 10, 10}, {4, 0, 4, 1}, true, {4, 4}},
      {"sloped x sloped", {0, 0, 10, 10}, {0, 10, 10, 0}, true, {5, 5}},
      {"sloped x sloped offset", {0, 1, 2, 5}, {0, 4, 1, 3}, true, {1, 3}},
      // A line of one point counts as horizontal.
      {"point x vertical", {3, 3, 3, 3}, {5, 0, 5, 9}, true, {5, 3}},
      {"point x horizontal", {3, 3, 3, 3}, {0, 1, 9, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Outputs start at -99, so a method that reports success without writing is caught. On failure
    // the outputs are not compared.
    V out(-99, -99);
    EXPECT_EQ(c.a.GetCrossPoint(c.b, &out), c.ok);
    V outNew(-99, -99);
    EXPECT_EQ(c.a.GetCrossPointNew(c.b, &outNew), c.ok);
    if (c.ok) {
      EXPECT_NEAR(out.x, c.point.x, 1e-12);
      EXPECT_NEAR(out.y, c.point.y, 1e-12);
      // Both forms must give identical points, not just near ones.
      EXPECT_EQ(out, outNew);
    }
  }
}

// For parallel sloped lines the two forms part. GetCrossPoint still reports a crossing at x = 0 on
// the calling line: a gives (0, 0), and c, where y = x + 2, gives (0, 2). GetCrossPointNew reports
// none and leaves its output as it was.
TEST(LineTest, ParallelSlopedLinesDifferBetweenTheTwoForms) {
  const CLine a(0, 0, 1, 1);
  const CLine b(0, 2, 1, 3);
  V out(-99, -99);
  EXPECT_TRUE(a.GetCrossPoint(b, &out));
  EXPECT_EQ(out, V(0, 0));  // x = 0 on the first line

  const CLine c(1, 3, 2, 4);
  EXPECT_TRUE(c.GetCrossPoint(b, &out));
  EXPECT_EQ(out.x, 0.0);
  EXPECT_NEAR(out.y, 2.0, 1e-12);

  V untouched(-99, -99);
  EXPECT_FALSE(a.GetCrossPointNew(b, &untouched));
  EXPECT_EQ(untouched, V(-99, -99));
}

TEST(LineTest, PerpendicularFootCases) {
  struct Case {
    const char* name;
    CLine line;
    V p;
    V foot;
    double dist;
  };
  // The foot is taken on the infinite line. Worked case beyond the segment: the direction is (2,
  // 1), and (10, 0) projects to t = (10*2 + 0*1) / 5 = 4. So the foot is (8, 4) and the distance
  // is sqrt(2*2 + 4*4) = sqrt(20). A one-point line returns its own point as the foot.
  const Case cases[] = {
      {"one point", {0, 0, 0, 0}, {3, 4}, {0, 0}, 5},
      {"vertical", {2, 0, 2, 10}, {5, 7}, {2, 7}, 3},
      {"vertical, point left", {2, 0, 2, 10}, {-1, 20}, {2, 20}, 3},
      {"horizontal", {0, 1, 10, 1}, {4, -3}, {4, 1}, 4},
      {"diagonal", {0, 0, 10, 10}, {0, 10}, {5, 5}, std::sqrt(50.0)},
      {"on the line", {0, 0, 10, 10}, {20, 20}, {20, 20}, 0},
      {"beyond the segment", {0, 0, 2, 1}, {10, 0}, {8, 4}, std::sqrt(20.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double dist = -1, fx = -1, fy = -1;
    c.line.ToVirticalPoint(c.p, &dist, &fx, &fy);
    EXPECT_NEAR(fx, c.foot.x, 1e-12);
    EXPECT_NEAR(fy, c.foot.y, 1e-12);
    EXPECT_NEAR(dist, c.dist, 1e-12);
  }
}

TEST(LineTest, InRangeUsesTheClosedSegment) {
  struct Case {
    CLine line;
    V p;
    bool in;
  };
  // A point is in range when it lies across the closed stretch from start to end, however far off
  // the line it sits. Both ends count.
  const Case cases[] = {
      {{0, 0, 10, 0}, {-1, 5}, false},   {{0, 0, 10, 0}, {0, 5}, true},     {{0, 0, 10, 0}, {10, -5}, true},
      {{0, 0, 10, 0}, {10.5, 1}, false}, {{0, 0, 10, 0}, {5, 100}, true},   {{0, 0, 10, 10}, {-1, 0}, false},
      {{0, 0, 10, 10}, {0, 1}, true},    {{3, 3, 3, 3}, {100, -100}, true},  // a line of one point accepts
                                                                             // every point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(c.line.InRange(c.p), c.in);
  }
}

TEST(LineTest, ToThePointRateIsASquaredRatio) {
  struct Case {
    CLine line;
    V p;
    double rate;
  };
  // On the line the rate is (distance from start / length) squared, so 5 of 10 gives 0.25. Off the
  // line the expected values snap to 0 or 1 by the nearer end, with a tie going to 1.
  const Case cases[] = {
      {{0, 0, 10, 0}, {0, 0}, 0.0},  {{0, 0, 10, 0}, {5, 0}, 0.25}, {{0, 0, 10, 0}, {10, 0}, 1.0},
      {{0, 0, 10, 0}, {2, 10}, 0.0},  // far off, nearer to the start
      {{0, 0, 10, 0}, {8, 10}, 1.0},  // far off, nearer to the end
      {{0, 0, 10, 0}, {5, 10}, 1.0},  // far off, as near to both ends
      {{0, 0, 10, 0}, {-5, 0}, 0.0}, {{0, 0, 10, 0}, {15, 0}, 1.0}, {{4, 4, 4, 4}, {9, 9}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_DOUBLE_EQ(c.line.ToThePointRate(c.p), c.rate);
  }
}

}  // namespace
}  // namespace sarn
