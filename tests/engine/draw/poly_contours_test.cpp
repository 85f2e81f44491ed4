/*
 * Checks the helpers that turn polygon contours into edge lists. TPolyRowExtent tracks the rows
 * the points cover. AddPolyContour closes a contour into edges pointing into the caller's points,
 * and drops edges that lie outside the image height. PolyPointsFinite rejects NaN or infinite
 * coordinates.
 */
#include "engine/draw/poly_contours.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;

TEST(PolyContoursTest, RowExtentTruncatesAfterComparingAsDoubles) {
  struct Case {
    const char* name;
    std::vector<double> ys;
    int minY, maxY;
  };
  // Min and max are compared on the raw doubles and only then truncated toward zero. So -0.5 beats
  // 0.3 as the minimum yet still yields row 0. Values past plus or minus 1 << 30 saturate there.
  const Case cases[] = {
      {"first point sets both", {3.7}, 3, 3},
      {"a point just above row 0 still truncates to 0", {0.3, -0.5, 5.7, 5.2}, 0, 5},
      {"a later point above the first one's row", {2.5, 2.2}, 2, 2},
      {"negative rows truncate toward zero", {3, -1.5}, -1, 3},
      {"huge values saturate", {1e300, -1e300}, -(1 << 30), 1 << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPolyRowExtent e;
    for (double y : c.ys) e.Add(y);
    EXPECT_TRUE(e.any);
    EXPECT_EQ(e.minY, c.minY);
    EXPECT_EQ(e.maxY, c.maxY);
  }
}

TEST(PolyContoursTest, EdgesWhollyAboveOrBelowTheImageAreLeftOut) {
  // Height 10. Each pair of points is one edge of its own two-point contour (the
  // closing edge back is the same edge reversed).
  struct Case {
    const char* name;
    double y0, y1;
    bool kept;
  };
  // With height 10, an edge is kept when its y range meets the closed range 0 .. 10, so touching
  // row 0 or y = 10 is enough.
  const Case cases[] = {
      {"both above", -1, -2, false},   {"one on row 0", -1, 0, true},
      {"both below", 11, 12, false},   {"one on the bottom edge", 10, 12, true},
      {"crossing the image", -5, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<V> pts = {{0, c.y0}, {5, c.y1}};
    CPolySides sides;
    TPolyRowExtent e;
    AddPolyContour(sides, pts, 10, e);
    EXPECT_EQ(sides.Size(), c.kept ? 2 : 0);
  }
}

TEST(PolyContoursTest, ContourIsClosedInOrder) {
  const std::vector<V> pts = {{0, 0}, {4, 1}, {2, 5}};
  CPolySides sides;
  TPolyRowExtent e;
  AddPolyContour(sides, pts, 10, e);
  ASSERT_EQ(sides.Size(), 3);
  // The edges hold the addresses of the points in pts, so pts must outlive sides.
  EXPECT_EQ(sides.Sides()[0].p0, &pts[0]);
  EXPECT_EQ(sides.Sides()[0].p1, &pts[1]);
  EXPECT_EQ(sides.Sides()[2].p0, &pts[2]);
  EXPECT_EQ(sides.Sides()[2].p1, &pts[0]);
  EXPECT_EQ(e.minY, 0);
  EXPECT_EQ(e.maxY, 5);
}

TEST(PolyContoursTest, FinitePoints) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(PolyPointsFinite({}));
  EXPECT_TRUE(PolyPointsFinite({{1e300, -1e300}}));
  EXPECT_FALSE(PolyPointsFinite({{0, 0}, {std::nan(""), 1}}));
  EXPECT_FALSE(PolyPointsFinite({{0, inf}}));
  EXPECT_FALSE(PolyPointsFinite({{-inf, 0}}));
}

}  // namespace
}  // namespace sarn
