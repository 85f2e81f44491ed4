#include "engine/draw/circle_sampler.h"

#include <gtest/gtest.h>

#include "tests/engine/draw/dab_reference.h"

namespace sarn {
namespace {

TEST(CircleSampler, ClampsTheGrid) {
  struct Case {
    int s, step, clampedS, clampedStep;
  };
  const Case cases[] = {{0, 0, 1, 1}, {-3, -1, 1, 1}, {8, 3, 8, 3}, {8, 20, 8, 8}, {100000, 1, 256, 1}};
  for (const Case& c : cases) {
    const int s = CCircleSampler::ClampSubsample(c.s);
    EXPECT_EQ(s, c.clampedS);
    EXPECT_EQ(CCircleSampler::ClampStep(c.step, s), c.clampedStep);
  }
}

TEST(CircleSampler, CoverageValues) {
  struct Case {
    int s, stepX, stepY;
    double cx, cy, r;
    int x, y, coverage;
  };
  const Case cases[] = {
      {4, 1, 1, 10.0, 10.0, 5.0, 10, 10, 255},   // wholly inside
      {4, 1, 1, 10.0, 10.0, 5.0, 20, 10, 0},     // wholly outside
      {2, 1, 1, 0.0, 0.0, 0.5, 0, 0, 63},        // one of the four samples: (0, 0)
      {2, 1, 1, 0.0, 0.0, 1.0, 0, 0, 255},       // (1, 1) is at distance^2 2 < 4
      {64, 1, 1, 17.02, 10.5, 3.0, 20, 10, 2},   // 39 of 4096 samples
      {8, 3, 3, 0.0, 0.0, 1.0, 0, 0, 226},       // 8 of the 9: only (6, 6) is out
      {1, 1, 1, 3.0, 3.0, 0.5, 3, 3, 0},         // int(0.5) = 0: nothing is inside
  };
  for (const Case& c : cases) {
    CCircleSampler s;
    s.Init(c.s, c.stepX, c.stepY, c.cx, c.cy, c.r);
    s.SetRow(c.y);
    EXPECT_EQ(s.Coverage(c.x), c.coverage) << c.s << " " << c.x << "," << c.y;
  }
}

TEST(CircleSampler, AgreesWithCountingEverySample) {
  struct Grid {
    int s, stepX, stepY;
  };
  // Unit column steps are counted eight sample rows at a time, a few columns of unit
  // rows column by column, other steps row by row; radii up to the dab limit on the
  // finest grid.
  const Grid grids[] = {{1, 1, 1},   {4, 1, 1},   {5, 2, 3},    {16, 1, 4}, {33, 7, 5},
                        {100, 1, 1}, {256, 3, 2}, {256, 1, 1},  {25, 5, 1}, {16, 4, 1},
                        {24, 3, 1},  {7, 2, 1},   {256, 64, 1}, {11, 1, 1}};
  for (const Grid& g : grids) {
    for (double r : {0.7, 2.3, 6.9, 250.4, 1999.7}) {
      const double cx = 11.37 - (r > 100 ? r : 0.0), cy = -3.81;
      CCircleSampler s;
      s.Init(g.s, g.stepX, g.stepY, cx, cy, r);
      for (int y = -12; y <= 5; ++y) {
        s.SetRow(y);
        for (int x = 2; x <= 20; ++x) {
          ASSERT_EQ(s.Coverage(x), dabref::NaiveCoverage(x, y, g.s, g.stepX, g.stepY, cx, cy, r))
              << g.s << " r " << r << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sarn
