/*
 * Checks the ruler snapping helpers. DecideParaCross and DecideXYAxis pick a direction from a
 * stroke's offset and store it in the CMangaAlign state. SnapParaPoint and SnapXYPoint then read
 * that stored choice, so the Decide calls come first. SnapRayPoint and SnapCirclePoint move the
 * pointer onto a ray or onto the align circle.
 */
#include "engine/input/align_snap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/document/manga_align.h"

namespace sarn {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(AlignSnap, ParallelStrokeDirection) {
  struct Case {
    double offDegrees;
    int cross;
  };
  // The ruler is at 30°. Offsets up to 59° either side stay parallel, and 61° to 90° cross it.
  // 130° is 50° from the reversed direction, so it counts as parallel again.
  for (const Case& c : {Case{0, 0}, Case{50, 0}, Case{-50, 0}, Case{59, 0}, Case{61, 1}, Case{70, 1},
                        Case{-70, 1}, Case{90, 1}, Case{130, 0}, Case{180, 0}}) {
    CMangaAlign a;
    a.paraAngle = kPi / 6;
    const double t = a.paraAngle + c.offDegrees * kPi / 180;
    DecideParaCross(a, 40 * std::cos(t), 40 * std::sin(t));
    EXPECT_EQ(a.paraCross, c.cross) << c.offDegrees;
  }
  CMangaAlign still;
  still.paraCross = 1;
  // A stroke of no length resets the choice to parallel.
  DecideParaCross(still, 0, 0);
  EXPECT_EQ(still.paraCross, 0);
}

TEST(AlignSnap, ParallelPointKeepsItsDistanceAndSide) {
  CMangaAlign a;
  a.paraAngle = 0;  // horizontal ruler
  double x = 0, y = 0;
  // The point keeps its distance from the press (50 here) and lands on the ruler line on the
  // pointer's side.
  SnapParaPoint(a, 100, 100, 130, 140, &x, &y);  // 50 from the press, to the right
  EXPECT_NEAR(x, 150, 1e-9);
  EXPECT_NEAR(y, 100, 1e-9);
  SnapParaPoint(a, 100, 100, 70, 60, &x, &y);  // to the left
  EXPECT_NEAR(x, 50, 1e-9);
  EXPECT_NEAR(y, 100, 1e-9);
  a.paraCross = 1;  // perpendicular: vertical through the press point
  SnapParaPoint(a, 100, 100, 130, 140, &x, &y);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 150, 1e-9);
  SnapParaPoint(a, 100, 100, 90, 80, &x, &y);
  EXPECT_NEAR(x, 100, 1e-9);
  // (90, 80) is √500 from the press and above it, so it lands √500 above the press on the
  // vertical.
  EXPECT_NEAR(y, 100 - std::sqrt(500.0), 1e-9);
}

TEST(AlignSnap, AxesRaysAndCircles) {
  CMangaAlign a;
  double x = 0, y = 0;
  // A mostly horizontal offset picks axis 0; the snap keeps the press y and takes the pointer x.
  DecideXYAxis(a, 30, -10);
  EXPECT_EQ(a.xyAxis, 0);
  SnapXYPoint(a, 5, 6, 40, 70, &x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 6);
  // An equal offset picks axis 1, vertical.
  DecideXYAxis(a, 10, 10);
  EXPECT_EQ(a.xyAxis, 1);
  SnapXYPoint(a, 5, 6, 40, 70, &x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 70);

  // The arguments are the ray's start, a point the ray passes through, and the pointer; the result
  // lies on the ray at the pointer's distance from the start.
  SnapRayPoint(0, 0, 10, 0, 0, 25, &x, &y);  // the ray runs right; the pointer is 25 away
  EXPECT_NEAR(x, 25, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);

  a.centerX = 10;
  a.centerY = 10;
  a.circleRadius = 5;
  // The pointer is pulled onto the circle along the line from the centre: radius 5 from (10, 10)
  // toward (10, 40).
  SnapCirclePoint(a, 10, 40, &x, &y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 15, 1e-9);
}

}  // namespace
}  // namespace sarn
