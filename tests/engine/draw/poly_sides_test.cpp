/*
 * Checks CPolySides, the edge list shared by the polygon fillers. Add stores two point addresses
 * and leaves slope, x-major and direction at zero until CalcSideInfo fills them in. AddInside
 * appends the edges that meet a row window to another list. FindIntersection and Get read single
 * edges by index and refuse indices outside the list.
 */
#include "engine/draw/poly_sides.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;

TEST(PolySidesTest, SideInformationIsZeroUntilCalculated) {
  const V a(1, 2), b(7, 4);
  CPolySides sides;
  EXPECT_TRUE(sides.Add(&a, &b));
  const CPolySides::TPolySide& s = sides.Sides()[0];
  EXPECT_EQ(s.p0, &a);
  EXPECT_EQ(s.p1, &b);
  EXPECT_EQ(s.dxdy, 0.0);
  EXPECT_FALSE(s.xMajor);
  EXPECT_FALSE(s.downward);
}

TEST(PolySidesTest, CalcSideInfoCases) {
  struct Case {
    const char* name;
    V p0, p1;
    double dxdy;
    bool xMajor, downward;
  };
  // dxdy is dx / dy, so (0, 0)-(6, 2) gives 3 and (5, 9)-(4, 5) gives -1 / -4 = 0.25. An edge with
  // no height gets 0. xMajor needs |dx| strictly above |dy|, and downward means y grows from p0 to
  // p1.
  const Case cases[] = {
      {"down and right, x-major", {0, 0}, {6, 2}, 3.0, true, true},
      {"up and left, y-major", {5, 9}, {4, 5}, 0.25, false, false},
      {"diagonal is not x-major", {0, 0}, {3, -3}, -1.0, false, false},
      {"horizontal gives slope 0", {2, 4}, {9, 4}, 0.0, true, false},
      {"vertical downward", {3, 1}, {3, 8}, 0.0, false, true},
      {"single point", {3, 3}, {3, 3}, 0.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPolySides sides;
    sides.Add(&c.p0, &c.p1);
    sides.CalcSideInfo();
    const CPolySides::TPolySide& s = sides.Sides()[0];
    EXPECT_DOUBLE_EQ(s.dxdy, c.dxdy);
    EXPECT_EQ(s.xMajor, c.xMajor);
    EXPECT_EQ(s.downward, c.downward);
  }
}

TEST(PolySidesTest, AddInsideTakesEdgesMeetingTheClosedInterval) {
  // Interval [16, 32].
  struct Case {
    const char* name;
    double y0, y1;
    bool taken;
  };
  const Case cases[] = {
      {"inside", 20, 25, true},
      {"inside reversed", 25, 20, true},
      {"crossing the top", 0, 20, true},
      {"crossing the bottom reversed", 40, 30, true},
      {"spanning the whole window", -100, 100, true},
      {"spanning reversed", 100, -100, true},
      {"ending on the top edge", 0, 16, true},
      {"starting on the bottom edge", 32, 50, true},
      {"wholly above", 0, 15.9, false},
      {"wholly below", 32.1, 40, false},
      {"wholly above reversed", 15.9, 0, false},
      {"NaN end", std::nan(""), 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V a(0, c.y0), b(5, c.y1);
    CPolySides sides;
    sides.Add(&a, &b);
    sides.CalcSideInfo();
    CPolySides window;
    // The window starts at 16 and is 16 high, so it spans 16 .. 32 with both ends included. An
    // edge with a NaN end is never taken.
    sides.AddInside(window, 16, 16.0);
    ASSERT_EQ(window.Size(), c.taken ? 1 : 0);
    if (c.taken) {
      // Only the end points travel; the slope waits for the window's own calculation.
      EXPECT_EQ(window.Sides()[0].p0, &a);
      EXPECT_EQ(window.Sides()[0].dxdy, 0.0);
    }
  }
}

TEST(PolySidesTest, AddInsideKeepsInsertionOrderAndAppends) {
  const std::vector<V> pts = {{0, 0}, {10, 5}, {0, 30}, {4, 100}};
  CPolySides sides;
  for (size_t i = 0; i + 1 < pts.size(); ++i) sides.Add(&pts[i], &pts[i + 1]);
  CPolySides window;
  const V x(1, 1), y(2, 2);
  window.Add(&x, &y);
  // The window is 20 .. 36. The edge from y 0 to 5 misses it, and the other two are appended after
  // the edge already there.
  sides.AddInside(window, 20, 16.0);
  ASSERT_EQ(window.Size(), 3);
  EXPECT_EQ(window.Sides()[1].p0, &pts[1]);
  EXPECT_EQ(window.Sides()[2].p0, &pts[2]);
  window.Clear();
  EXPECT_EQ(window.Size(), 0);
}

TEST(PolySidesTest, FindIntersectionCases) {
  struct Case {
    const char* name;
    V p0, p1;
    double y;
    bool hit;
    double x;
  };
  const double off = kPolySampleOffset;
  // The sample height is y + kPolySampleOffset, so on the 45 degree slope the crossing is x = 5 +
  // off, whichever end comes first. Both ends count, so an edge ending exactly at the sample
  // height is crossed, while one ending at 5 is not.
  const Case cases[] = {
      {"middle of a slope", {0, 0}, {10, 10}, 5, true, 5 + off},
      {"upward edge measures from its upper end", {10, 10}, {0, 0}, 5, true, 5 + off},
      {"vertical", {3, 0}, {3, 10}, 9, true, 3},
      {"horizontal never crosses", {0, 4}, {10, 4}, 4 - off, false, 0},
      {"upper end included", {2, 5 + off}, {8, 9}, 5, true, 2},
      {"lower end included", {2, 1}, {2, 5 + off}, 5, true, 2},
      {"just past the lower end", {2, 1}, {2, 5}, 5, false, 0},
      {"above the edge", {2, 6}, {2, 9}, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPolySides sides;
    sides.Add(&c.p0, &c.p1);
    sides.CalcSideInfo();
    double x = -1;
    EXPECT_EQ(sides.FindIntersection(0, c.y, &x), c.hit);
    if (c.hit) {
      EXPECT_NEAR(x, c.x, 1e-12);
    }
  }
}

TEST(PolySidesTest, IndexOutsideTheListIsRefused) {
  const V a(0, 0), b(4, 8);
  CPolySides sides;
  sides.Add(&a, &b);
  sides.CalcSideInfo();
  const V* p0 = nullptr;
  const V* p1 = nullptr;
  double dxdy = -7;
  bool down = false;
  double x = -7;
  // Both Get overloads and FindIntersection must reject -1, the size and far indices, and leave
  // their outputs untouched.
  for (int i : {-1, 1, 1000}) {
    EXPECT_FALSE(sides.Get(&p0, &p1, &dxdy, i));
    EXPECT_FALSE(sides.Get(&p0, &p1, &down, i));
    EXPECT_FALSE(sides.FindIntersection(i, 2, &x));
  }
  EXPECT_EQ(p0, nullptr);
  EXPECT_EQ(dxdy, -7);
  EXPECT_EQ(x, -7);
  ASSERT_TRUE(sides.Get(&p0, &p1, &dxdy, 0));
  EXPECT_EQ(p0, &a);
  EXPECT_EQ(p1, &b);
  EXPECT_DOUBLE_EQ(dxdy, 0.5);
  ASSERT_TRUE(sides.Get(&p0, &p1, &down, 0));
  EXPECT_TRUE(down);
}

}  // namespace
}  // namespace sarn
