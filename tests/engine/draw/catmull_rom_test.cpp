/*
 * Checks CCatmullRom's static helpers. These cover scalar and vector interpolation between the
 * middle two of four points, the step count chosen for a span length, and CreateStroke, which
 * flattens a point list into a curve through every point. They also cover position lookups that
 * fill missing neighbours either by repeating the end points or by extrapolating past them.
 */
#include "engine/draw/catmull_rom.h"

#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;
using Points = std::vector<V>;

TEST(CatmullRomTest, InterpCases) {
  struct Case {
    double p0, p1, p2, p3, t, expect;
  };
  // The span passes through p1 at t = 0 and p2 at t = 1. Repeated ends ease it: with 0, 0, 10, 10
  // at t = 0.2 the value is 0.5 * (2 + 30 * 0.04 - 20 * 0.008) = 1.52 rather than 2. A far p3
  // pulls the span below p1, giving -0.625.
  const Case cases[] = {
      {0, 0, 10, 10, 0.0, 0},    {0, 0, 10, 10, 0.5, 5},     {0, 0, 10, 10, 1.0, 10},
      {0, 0, 10, 10, 0.2, 1.52}, {0, 10, 20, 30, 0.5, 15},   {0, 10, 20, 30, 0.25, 12.5},
      {5, 5, 5, 5, 0.7, 5},      {0, 0, 0, 10, 0.5, -0.625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " t=" << c.t);
    EXPECT_NEAR(CCatmullRom::Interp(c.p0, c.p1, c.p2, c.p3, c.t), c.expect, 1e-12);
  }
  const V v = CCatmullRom::Interp(V(0, 0), V(10, 0), V(20, 10), V(30, 10), 0.5);
  EXPECT_NEAR(v.x, 15, 1e-12);
  EXPECT_NEAR(v.y, 5, 1e-12);
}

TEST(CatmullRomTest, SubdivNumCases) {
  struct Case {
    double length;
    int steps;
  };
  // Lengths below 2 take one step and 1e300 stops at the 65536 cap. The counts do not rise
  // steadily with length (15 gives 5 and 15.5 gives 7; 30 gives 15 and 30.5 gives 6), so each row
  // pins one length.
  const Case cases[] = {{0, 1},   {1.9, 1}, {2.0, 5},  {15, 5},  {15.5, 7},
                        {20, 10}, {30, 15}, {30.5, 6}, {50, 10}, {1e300, 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(CCatmullRom::SubdivNum(c.length), c.steps);
  }
}

void ExpectPointsCatmullRom(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
  }
}

TEST(CatmullRomTest, CreateStrokeCases) {
  struct Case {
    const char* name;
    Points in;
    Points out;
  };
  const Case cases[] = {
      {"two points ease out and in",
       {{0, 0}, {10, 0}},
       {{0, 0}, {1.52, 0}, {3.76, 0}, {6.24, 0}, {8.48, 0}, {10, 0}}},
      {"equal points add only the last", {{3, 3}, {3, 3}}, {{3, 3}}},
      {"short span takes one step", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      {"one point", {{4, 4}}, {}},
      {"no point", {}, {}},
      // Three points in a row: the neighbours past the ends are extrapolated a quarter
      // step out, so the curve eases less than with repeated end points.
      {"straight run",
       {{0, 0}, {10, 0}, {20, 0}},
       {{0, 0},
        {1.52, 0},
        {3.46, 0},
        {5.64, 0},
        {7.88, 0},
        {10, 0},
        {12.12, 0},
        {14.36, 0},
        {16.54, 0},
        {18.48, 0},
        {20, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale {99, 99} shows that CreateStroke replaces out rather than appending to it.
    Points out = {{99, 99}};
    CCatmullRom::CreateStroke(c.in, out);
    ExpectPointsCatmullRom(out, c.out);
  }
}

TEST(CatmullRomTest, GetPosClampAndPredict) {
  const Points pts = {{0, 0}, {10, 0}, {20, 0}};
  double x = -1, y = -1;
  struct Case {
    int i;
    double t;
    double clampX;
    double predictX;
  };
  // Point i starts the span to point i + 1. GetPosClamp repeats the end point for a missing
  // neighbour, while GetPosPredict places it a quarter step beyond, e.g. -2.5 before (0, 0). Only
  // spans touching an end differ: at i = 0, t = 0.5 the value is 4.375 with clamping and 4.53125
  // with extrapolation.
  const Case cases[] = {
      {0, 0.0, 0, 0},
      {0, 1.0, 10, 10},
      {0, 0.5, 4.375, 4.53125},  // the neighbour before is (0, 0) or (-2.5, 0)
      {1, 0.5, 15.625, 15.46875},
      {5, 0.5, 20, 22.5},  // past the end: every neighbour is clamped / extrapolated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << " " << c.t);
    EXPECT_TRUE(CCatmullRom::GetPosClamp(pts, c.i, c.t, &x, &y));
    EXPECT_NEAR(x, c.clampX, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_TRUE(CCatmullRom::GetPosPredict(pts, c.i, c.t, &x, &y));
    EXPECT_NEAR(x, c.predictX, 1e-12);
  }
  // An empty list still returns true and gives (0, 0).
  EXPECT_TRUE(CCatmullRom::GetPosPredict(Points{}, 0, 0.5, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace sarn
