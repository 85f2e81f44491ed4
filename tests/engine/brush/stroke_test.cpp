/*
 * Checks how CStroke takes in pen samples and reads them back. Add refuses non-finite or repeated
 * positions, mends non-finite pen values, thins close samples that arrive quickly once seven
 * points are stored, and can average a window of recent samples. The fixture installs a clock that
 * returns gNow, so each test sets the time Add compares against. The read side covers straight and
 * cubic interpolation, clamped and predicted reads past the ends, three-point means, tapers,
 * random pressures and cutting close points. The point helpers, CBrushStroke's brush pointer and
 * CDrawLineBuffer's coverage counters are checked at the end.
 */
#include "engine/brush/stroke.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/draw_line_buffer.h"
#include "platform/random.h"
#include "platform/tick.h"

namespace sarn {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fake time in milliseconds; tests move it to place a new sample a chosen span after the last
// point's tick.
uint64_t gNow = 0;
uint64_t TestClock() { return gNow; }

TStrokePoint Pt(double x, double y, double pressure = 1.0, int64_t tick = 0) {
  TStrokePoint p;
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  p.tick = tick;
  return p;
}

class StrokeTest : public ::testing::Test {
 protected:
  // The clock is installed before any Add, so every stamp and every thinning comparison reads
  // gNow.
  void SetUp() override {
    gNow = 1000;
    SetTickSource(&TestClock);
  }
  // Passes nullptr at the end so the fake clock does not outlive the fixture.
  void TearDown() override { SetTickSource(nullptr); }

  // Adds points at 10-pixel steps along x, each stamped with the clock.
  void AddLine(int n) {
    for (int i = 0; i < n; ++i) {
      // x is ten times the current count, so each point lands 10 pixels past the last; at zoom 1
      // that is above thinDistance 5, so the assertion holds for every point.
      TStrokePoint p = Pt(10.0 * stroke.Count(), 0.0, 1.0, static_cast<int64_t>(gNow));
      ASSERT_TRUE(stroke.Add(p, 1.0));
    }
  }

  CStroke stroke;
};

TEST_F(StrokeTest, Defaults) {
  EXPECT_EQ(stroke.smoothing, 0);
  EXPECT_TRUE(stroke.rect.IsNull());
  // thinTime and thinDistance are the limits the thinning test below sits on either side of.
  EXPECT_EQ(stroke.thinTime, 50);
  EXPECT_EQ(stroke.thinDistance, 5.0);
  EXPECT_FALSE(stroke.keepSamePos);
  EXPECT_TRUE(stroke.bezier);
  EXPECT_TRUE(stroke.average3);
}

TEST_F(StrokeTest, FirstPointIsAlwaysKept) {
  TStrokePoint p = Pt(3, 4);
  EXPECT_TRUE(stroke.Add(p, 1.0));
  EXPECT_EQ(stroke.Count(), 1);

  stroke.Clear();
  TStrokePoint q = Pt(5, 6, 0.5);
  // With the fourth argument true, the first sample is stored seven times, all equal to it.
  EXPECT_TRUE(stroke.Add(q, 1.0, false, true));
  ASSERT_EQ(stroke.Count(), 7);
  for (const TStrokePoint& s : stroke.points) {
    EXPECT_EQ(s.x, 5.0);
    EXPECT_EQ(s.y, 6.0);
    EXPECT_EQ(s.pressure, 0.5);
  }
}

TEST_F(StrokeTest, RepeatedPositionIsRefusedUnlessKept) {
  TStrokePoint p = Pt(3, 4, 1.0);
  ASSERT_TRUE(stroke.Add(p, 1.0));
  TStrokePoint same = Pt(3, 4, 1.0);
  EXPECT_FALSE(stroke.Add(same, 1.0));
  TStrokePoint lighter = Pt(3, 4, 0.2);
  // A changed pressure alone does not make a new position, yet the refused sample still becomes
  // lastInput.
  EXPECT_FALSE(stroke.Add(lighter, 1.0));
  EXPECT_EQ(stroke.lastInput.pressure, 0.2);
  stroke.keepSamePos = true;
  EXPECT_TRUE(stroke.Add(lighter, 1.0));
  EXPECT_EQ(stroke.Count(), 2);
}

TEST_F(StrokeTest, QuickCloseSamplesAreThinnedFromTheEighthPoint) {
  AddLine(7);
  // Seven points: nothing is thinned yet.
  TStrokePoint near7 = Pt(60.5, 0.0, 1.0, static_cast<int64_t>(gNow));
  gNow += 20;
  EXPECT_TRUE(stroke.Add(near7, 2.0));
  ASSERT_EQ(stroke.Count(), 8);

  struct Case {
    uint64_t later;
    double dx, zoom;
    bool force, kept;
  };
  const Case cases[] = {
      {20, 0.5, 2.0, false, false},  // 1 screen pixel within 20 ms
      {20, 0.5, 2.0, true, true},    // forced
      {60, 0.5, 2.0, false, true},   // too late to thin
      {50, 0.5, 2.0, false, true},   // exactly the time limit is not below it
      {20, 3.0, 2.0, false, true},   // 6 screen pixels
      {20, 2.5, 2.0, false, true},   // exactly the distance limit
      {20, 2.4, 2.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    SCOPED_TRACE(c.dx);
    // Each case works on its own copy, so all of them start from the same eight points.
    CStroke s = stroke;
    const TStrokePoint& last = s.points.back();
    // The elapsed time Add sees is exactly c.later milliseconds after the last point's stamp.
    gNow = static_cast<uint64_t>(last.tick) + c.later;
    // The screen distance is dx times zoom, compared with thinDistance 5: 2.5 gives exactly 5,
    // which is not below the limit and is kept, while 2.4 gives 4.8 and is thinned.
    TStrokePoint p = Pt(last.x + c.dx, 0.0);
    EXPECT_EQ(s.Add(p, c.zoom, c.force), c.kept);
    EXPECT_EQ(s.Count(), c.kept ? 9 : 8);
  }
}

TEST_F(StrokeTest, ThinningTimeIsComparedWithoutSign) {
  AddLine(8);
  // A last point stamped after "now" is far in the past, read without sign.
  stroke.points.back().tick = static_cast<int64_t>(gNow) + 5;
  TStrokePoint p = Pt(stroke.points.back().x + 0.1, 0.0);
  EXPECT_TRUE(stroke.Add(p, 1.0));
}

TEST_F(StrokeTest, SmoothingAveragesTheLatestSamples) {
  // A smoothing of 2 keeps a window of three samples, as input.size() shows after four adds.
  stroke.smoothing = 2;
  TStrokePoint a = Pt(0, 0, 0.3);
  ASSERT_TRUE(stroke.Add(a, 1.0));
  EXPECT_EQ(stroke.points[0].x, 0.0);
  EXPECT_EQ(a.pressure, 0.3);
  TStrokePoint b = Pt(6, 3, 0.6);
  ASSERT_TRUE(stroke.Add(b, 1.0));
  // The mean of a and b: (0 + 6) / 2 and (0 + 3) / 2, written back into the caller's point.
  EXPECT_DOUBLE_EQ(b.x, 3.0);  // the caller sees the smoothed point
  EXPECT_DOUBLE_EQ(b.y, 1.5);
  EXPECT_EQ(stroke.lastInput.x, 6.0);  // the raw sample is kept apart
  TStrokePoint c = Pt(12, 0, 0.9);
  ASSERT_TRUE(stroke.Add(c, 1.0));
  TStrokePoint d = Pt(30, 6, 0.0);
  d.azimuth = 0.7;
  ASSERT_TRUE(stroke.Add(d, 1.0));
  // The mean of the last three samples: b, c and d.
  const TStrokePoint& last = stroke.points.back();
  // (6 + 12 + 30) / 3 = 16, (3 + 0 + 6) / 3 = 3 and pressure (0.6 + 0.9 + 0.0) / 3 = 0.5.
  EXPECT_DOUBLE_EQ(last.x, 16.0);
  EXPECT_DOUBLE_EQ(last.y, 3.0);
  EXPECT_DOUBLE_EQ(last.pressure, 0.5);
  // Azimuth is not averaged: only d carries 0.7, and it comes out unchanged.
  EXPECT_EQ(last.azimuth, 0.7);
  EXPECT_EQ(stroke.input.size(), 3u);

  // Clear empties the window too, so the next stroke starts unsmoothed.
  stroke.Clear();
  // Clear keeps the smoothing setting while emptying the window.
  EXPECT_EQ(stroke.smoothing, 2);
  TStrokePoint e = Pt(100, 100, 1.0);
  ASSERT_TRUE(stroke.Add(e, 1.0));
  EXPECT_EQ(stroke.points[0].x, 100.0);
}

TEST_F(StrokeTest, PositionsThatAreNotNumbersAreRefused) {
  stroke.smoothing = 3;
  TStrokePoint a = Pt(1, 1);
  ASSERT_TRUE(stroke.Add(a, 1.0));
  for (double bad : {kNaN, kInf, -kInf}) {
    TStrokePoint p = Pt(bad, 2.0);
    // Forcing does not help: a NaN or infinite coordinate never enters points, input or lastInput.
    EXPECT_FALSE(stroke.Add(p, 1.0, true));
    TStrokePoint q = Pt(2.0, bad);
    EXPECT_FALSE(stroke.Add(q, 1.0, true));
  }
  EXPECT_EQ(stroke.Count(), 1);
  EXPECT_EQ(stroke.input.size(), 1u);
  EXPECT_EQ(stroke.lastInput.x, 1.0);

  stroke.Clear();
  TStrokePoint p = Pt(kNaN, 0.0);
  // A non-finite position is refused even as the first point of a stroke.
  EXPECT_FALSE(stroke.Add(p, 1.0));
  EXPECT_EQ(stroke.Count(), 0);
}

TEST_F(StrokeTest, PenValuesThatAreNotNumbersAreMended) {
  TStrokePoint p = Pt(1, 1, kNaN);
  p.azimuth = kInf;
  p.altitude = -kInf;
  p.twist = kNaN;
  ASSERT_TRUE(stroke.Add(p, 1.0));
  const TStrokePoint& s = stroke.points[0];
  // NaN becomes 0, +infinity 1 and -infinity -1, for pressure as for the tilt values.
  EXPECT_EQ(s.pressure, 0.0);
  EXPECT_EQ(s.azimuth, 1.0);
  EXPECT_EQ(s.altitude, -1.0);
  EXPECT_EQ(s.twist, 0.0);
  TStrokePoint q = Pt(2, 1, kInf);
  ASSERT_TRUE(stroke.Add(q, 1.0));
  EXPECT_EQ(stroke.points[1].pressure, 1.0);
  // Finite values are left to the drawing code, even outside 0..1.
  TStrokePoint r = Pt(3, 1, 1.5);
  ASSERT_TRUE(stroke.Add(r, 1.0));
  EXPECT_EQ(stroke.points[2].pressure, 1.5);
}

TEST_F(StrokeTest, LinearInterpolation) {
  stroke.points = {Pt(0, 0, 0.0), Pt(30, 40, 1.0)};
  stroke.bezier = false;
  double x = 0, y = 0, p = 0, len = 0;
  // Segment 0 at t 0.25 of (0,0)-(30,40) gives (7.5, 10); len is the 3-4-5 chord of 50.
  ASSERT_TRUE(stroke.GetInterpolate(0, 0.25, &x, &y, &p, &len));
  EXPECT_DOUBLE_EQ(x, 7.5);
  EXPECT_DOUBLE_EQ(y, 10.0);
  EXPECT_DOUBLE_EQ(p, 0.25);
  EXPECT_DOUBLE_EQ(len, 50.0);
  // The last index reads a zero-length segment at the last point.
  for (int seg : {1, 2, 1000, INT_MAX}) {
    ASSERT_TRUE(stroke.GetInterpolate(seg, 0.5, &x, &y, &p, &len));
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);
    EXPECT_EQ(len, 0.0);
  }
}

TEST_F(StrokeTest, CubicInterpolation) {
  stroke.points = {Pt(0, 0, 0.0), Pt(10, 0, 0.5), Pt(10, 10, 1.0), Pt(0, 10, 1.0)};
  double x = 0, y = 0, p = 0, len = 0;
  // The middle span: controls (12, 2) and (12, 8).
  ASSERT_TRUE(stroke.GetInterpolate(1, 0.5, &x, &y, &p, &len));
  EXPECT_DOUBLE_EQ(x, 11.5);
  EXPECT_DOUBLE_EQ(y, 5.0);
  // Pressure is interpolated straight: halfway from 0.5 to 1.0.
  EXPECT_DOUBLE_EQ(p, 0.75);
  EXPECT_DOUBLE_EQ(len, 10.0);  // the chord, not the curve
  ASSERT_TRUE(stroke.GetInterpolateBezier(1, 0.0, &x, &y, &p, &len));
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  // The straight form ignores the neighbours.
  ASSERT_TRUE(stroke.GetInterpolateLinear(1, 0.5, &x, &y, &p, &len));
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 5.0);
  // Evenly spaced points on a line stay on it, at even speed in the middle.
  stroke.points = {Pt(0, 0), Pt(10, 0), Pt(20, 0), Pt(30, 0)};
  // The controls are 10 + 20 / 5 = 14 and 20 - 4 = 16, which puts t 0.5 at 15.
  ASSERT_TRUE(stroke.GetInterpolate(1, 0.5, &x, &y, &p, &len));
  EXPECT_DOUBLE_EQ(x, 15.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  // Past the last point the cubic holds there too, instead of swinging out.
  for (int seg : {3, 4, -1}) {
    SCOPED_TRACE(seg);
    ASSERT_TRUE(stroke.GetInterpolate(seg, 0.5, &x, &y, &p, &len));
    // A negative index reads the first point, one past the end the last.
    EXPECT_EQ(x, seg < 0 ? 0.0 : 30.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(len, 0.0);
  }
}

TEST_F(StrokeTest, EmptyStrokeReadsNothing) {
  double x = 1, y = 1, p = 1, len = 1;
  EXPECT_FALSE(stroke.GetInterpolate(0, 0.5, &x, &y, &p, &len));
  // On failure the outputs are zeroed rather than left at 1.
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(len, 0.0);
  EXPECT_FALSE(stroke.GetInterpolateLinear(0, 0.5, &x, &y, &p, &len));
  EXPECT_EQ(stroke.GetClampPosP(0), nullptr);
  EXPECT_EQ(stroke.GetClampPos(3).x, 0.0);
  EXPECT_EQ(stroke.GetPredictPos(-2).x, 0.0);
  EXPECT_EQ(stroke.GetAverage3(0).x, 0.0);
  // None of these changes an empty stroke, and none of them fails.
  stroke.SetAverage3();
  stroke.SetAverage3(0);
  stroke.SetIriNuki();
  stroke.SetIriNukiRand();
  stroke.CutNearPoint(1.0);
  EXPECT_EQ(stroke.Count(), 0);
}

TEST_F(StrokeTest, ThreePointMeans) {
  stroke.points = {Pt(0, 0, 0.0), Pt(3, 3, 0.3), Pt(9, 0, 0.6), Pt(0, 6, 0.0)};
  stroke.points[1].tick = 77;
  stroke.points[1].azimuth = 0.4;
  const TStrokePoint g = stroke.GetAverage3(1);
  // The mean of points 0, 1 and 2: (0 + 3 + 9) / 3 = 4, (0 + 3 + 0) / 3 = 1 and pressure (0 + 0.3
  // + 0.6) / 3 = 0.3.
  EXPECT_DOUBLE_EQ(g.x, 4.0);
  EXPECT_DOUBLE_EQ(g.y, 1.0);
  EXPECT_DOUBLE_EQ(g.pressure, 0.3);
  // tick and azimuth come from the middle point, not the mean.
  EXPECT_EQ(g.tick, 77);
  EXPECT_EQ(g.azimuth, 0.4);
  EXPECT_EQ(stroke.points[1].x, 3.0);

  CStroke inPlace = stroke;
  inPlace.SetAverage3(1);
  inPlace.SetAverage3(2);
  EXPECT_DOUBLE_EQ(inPlace.points[1].x, 4.0);
  EXPECT_DOUBLE_EQ(inPlace.points[2].x, 13.0 / 3.0);  // reads the smoothed point 1
  // Indices outside 0..Count() - 1 leave the points alone.
  inPlace.SetAverage3(-1);
  inPlace.SetAverage3(4);
  EXPECT_EQ(inPlace.points[0].x, 0.0);

  // Unlike the one-index form, the whole-stroke pass reads unsmoothed neighbours, and an end
  // counts itself twice: point 0 gets x (0 + 0 + 3) / 3 = 1, point 3 gets y (0 + 6 + 6) / 3 = 4.
  stroke.SetAverage3();
  const double xs[] = {1.0, 4.0, 4.0, 3.0};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(stroke.points[i].x, xs[i]);
  EXPECT_DOUBLE_EQ(stroke.points[0].y, 1.0);
  EXPECT_DOUBLE_EQ(stroke.points[3].y, 4.0);
  EXPECT_EQ(stroke.points[1].tick, 77);
}

TEST_F(StrokeTest, TaperAtBothEnds) {
  stroke.points = {Pt(0, 0), Pt(1, 0), Pt(2, 0), Pt(3, 0)};
  stroke.SetIriNuki();
  // Four points are too few for a taper, so pressures stay as they are.
  for (const TStrokePoint& p : stroke.points) EXPECT_EQ(p.pressure, 1.0);

  stroke.points.push_back(Pt(4, 0));
  stroke.SetIriNuki();
  const double five[] = {0.0, 0.625, 1.0, 0.625, 0.0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(stroke.points[i].pressure, five[i]);

  // Scaled to the largest pressure of the stroke.
  stroke.points.clear();
  for (int i = 0; i < 11; ++i) stroke.points.push_back(Pt(i, 0, i == 4 ? 0.8 : 0.1));
  stroke.SetIriNuki();
  // The ramp multiplies the stroke's largest pressure, 0.8, so even the 0.1 points in the middle
  // are raised to it.
  const double eleven[] = {0.0, 0.2, 0.4, 0.6, 0.8, 0.8, 0.8, 0.6, 0.4, 0.2, 0.0};
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(stroke.points[i].pressure, eleven[i], 1e-12);
}

TEST_F(StrokeTest, RandomPressuresStayInTheirBandsAndReplay) {
  for (int i = 0; i < 12; ++i) stroke.points.push_back(Pt(i, 0));
  // Reseeding with the same value must give the same pressures, so SetIriNukiRand draws from the
  // SRand generator.
  SRand(42);
  stroke.SetIriNukiRand();
  CStroke again = stroke;
  SRand(42);
  again.SetIriNukiRand();
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const double p = stroke.points[i].pressure;
    // The first two and last two points get the lower band, the rest the higher.
    if (i < 2 || i >= 10) {
      EXPECT_GE(p, 0.2);
      EXPECT_LE(p, 0.5);
    } else {
      EXPECT_GE(p, 0.3);
      EXPECT_LE(p, 1.0);
    }
    EXPECT_EQ(p, again.points[i].pressure);
  }
}

TEST_F(StrokeTest, ClampedReads) {
  stroke.points = {Pt(1, 0), Pt(2, 0), Pt(3, 0)};
  EXPECT_EQ(stroke.GetClampPos(-5).x, 1.0);
  EXPECT_EQ(stroke.GetClampPos(1).x, 2.0);
  EXPECT_EQ(stroke.GetClampPos(INT_MAX).x, 3.0);
  ASSERT_NE(stroke.GetClampPosP(INT_MIN), nullptr);
  // The pointer form points into points itself, not at a copy.
  EXPECT_EQ(stroke.GetClampPosP(INT_MIN), &stroke.points[0]);
  EXPECT_EQ(stroke.GetClampPosP(9), &stroke.points[2]);
}

TEST_F(StrokeTest, PredictionContinuesAStraightEnd) {
  stroke.points = {Pt(0, 0, 0.2, 100), Pt(10, 0, 0.4, 110), Pt(20, 0, 0.6, 120)};
  stroke.points[2].altitude = -0.5;
  const TStrokePoint a = stroke.GetPredictPos(3);
  // The step is 0.4 of the last segment's length: 20 + 0.4 × 10 = 24. Pressure and tick go on by
  // their last step per index, giving 0.6 + 0.2 and 120 + 10.
  EXPECT_NEAR(a.x, 24.0, 1e-9);
  EXPECT_NEAR(a.y, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(a.pressure, 0.8);
  EXPECT_EQ(a.tick, 130);
  EXPECT_DOUBLE_EQ(a.altitude, -1.0);
  const TStrokePoint b = stroke.GetPredictPos(4);
  EXPECT_NEAR(b.x, 28.0, 1e-9);
  EXPECT_DOUBLE_EQ(b.pressure, 1.0);
  const TStrokePoint c = stroke.GetPredictPos(-1);
  // Before the start, the first segment is run backward: 0 - 4, pressure 0.2 - 0.2, tick 100 - 10.
  EXPECT_NEAR(c.x, -4.0, 1e-9);
  EXPECT_DOUBLE_EQ(c.pressure, 0.0);
  EXPECT_EQ(c.tick, 90);
  // Inside the stroke, and on strokes of two points, the point itself.
  EXPECT_EQ(stroke.GetPredictPos(1).x, 10.0);
  // With two points there is no prediction; out-of-range indices clamp to the ends.
  stroke.points.pop_back();
  EXPECT_EQ(stroke.GetPredictPos(5).x, 10.0);
  EXPECT_EQ(stroke.GetPredictPos(-5).x, 0.0);
}

// The prediction step by step: each step turns further by the end's turn.
TStrokePoint StepwisePrediction(const TStrokePoint& e, const TStrokePoint& m, const TStrokePoint& m2, int k) {
  // The raw atan2 difference may come out near plus or minus two pi across the seam; since s whole
  // turns leave cos and sin unchanged, the reference needs no wrapping.
  const double aEnd = std::atan2(e.y - m.y, e.x - m.x);
  const double aNext = std::atan2(m.y - m2.y, m.x - m2.x);
  const double len = std::hypot(e.x - m.x, e.y - m.y) * 0.4;
  TStrokePoint p = e;
  for (int s = 1; s <= k; ++s) {
    p.x += len * std::cos(aEnd + s * (aEnd - aNext));
    p.y += len * std::sin(aEnd + s * (aEnd - aNext));
  }
  return p;
}

TEST_F(StrokeTest, PredictionKeepsTurningAsTheStrokeTurned) {
  const double r = 10.0 / std::sqrt(2.0);
  // A 45-degree left turn at the end; then heading along -x across the +-pi seam.
  const std::vector<TStrokePoint> shapes[] = {
      {Pt(-5, 3), Pt(0, 0), Pt(10, 0), Pt(10 + r, r)},
      {Pt(0, 0), Pt(-10, 0.1), Pt(-20, -0.1)},
      {Pt(0, 0), Pt(0, 10), Pt(-7, 3)},
  };
  for (const auto& shape : shapes) {
    stroke.points = shape;
    const int n = stroke.Count();
    for (int k = 1; k <= 9; ++k) {
      SCOPED_TRACE(k);
      const TStrokePoint want = StepwisePrediction(shape[n - 1], shape[n - 2], shape[n - 3], k);
      const TStrokePoint got = stroke.GetPredictPos(n - 1 + k);
      EXPECT_NEAR(got.x, want.x, 1e-9);
      EXPECT_NEAR(got.y, want.y, 1e-9);
      const TStrokePoint wantStart = StepwisePrediction(shape[0], shape[1], shape[2], k);
      // The start is predicted the same way, with the first three points taken in reverse.
      const TStrokePoint gotStart = stroke.GetPredictPos(-k);
      EXPECT_NEAR(gotStart.x, wantStart.x, 1e-9);
      EXPECT_NEAR(gotStart.y, wantStart.y, 1e-9);
    }
  }
  // The first step of the turning stroke goes straight up.
  stroke.points = shapes[0];
  // The last heading is 45 degrees and the previous 0, so the first step turns to 90 degrees and
  // goes 0.4 × 10 = 4 straight up.
  const TStrokePoint up = stroke.GetPredictPos(4);
  EXPECT_NEAR(up.x, 10 + r, 1e-9);
  EXPECT_NEAR(up.y, r + 4.0, 1e-9);
}

TEST_F(StrokeTest, PredictionFarBeyondTheEndStaysFiniteAndQuick) {
  stroke.points = {Pt(0, 0, 0.5, 0), Pt(10, 0, 0.5, 10), Pt(20, 5, 0.5, 20)};
  for (int i : {INT_MAX, INT_MIN, -1000000}) {
    const TStrokePoint p = stroke.GetPredictPos(i);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
    // All three points share 0.5, so no pressure step builds up however far the index goes.
    EXPECT_EQ(p.pressure, 0.5);
  }
}

TEST_F(StrokeTest, CutNearPoints) {
  stroke.points = {Pt(0, 0), Pt(1, 0), Pt(2, 0), Pt(5, 0), Pt(6, 0), Pt(10, 0)};
  // A point is dropped when within 2.5 of the last kept one: 1 and 2 fall to 0, 6 falls to 5.
  stroke.CutNearPoint(2.5);
  ASSERT_EQ(stroke.Count(), 3);
  EXPECT_EQ(stroke.points[0].x, 0.0);
  EXPECT_EQ(stroke.points[1].x, 5.0);
  EXPECT_EQ(stroke.points[2].x, 10.0);
  // The last point is kept once, however far it lies.
  stroke.points = {Pt(0, 0), Pt(10, 0), Pt(20, 0)};
  stroke.CutNearPoint(1.0);
  EXPECT_EQ(stroke.Count(), 3);
  stroke.points = {Pt(0, 0), Pt(0.1, 0)};
  stroke.CutNearPoint(5.0);
  EXPECT_EQ(stroke.Count(), 2);
}

TEST_F(StrokeTest, CopyTakesPointsAndSettingsOnly) {
  CStroke other;
  other.points = {Pt(1, 2), Pt(3, 4)};
  other.smoothing = 4;
  other.thinTime = 25;
  other.thinDistance = 1.0;
  other.keepSamePos = true;
  other.bezier = false;
  other.average3 = false;
  other.input = {Pt(9, 9)};
  other.lastInput = Pt(9, 9);
  other.rect.Set(1, 2, 3, 4);
  stroke.Copy(&other);
  EXPECT_EQ(stroke.Count(), 2);
  EXPECT_EQ(stroke.points[1].y, 4.0);
  EXPECT_EQ(stroke.smoothing, 4);
  EXPECT_EQ(stroke.thinTime, 25);
  EXPECT_EQ(stroke.thinDistance, 1.0);
  EXPECT_TRUE(stroke.keepSamePos);
  EXPECT_FALSE(stroke.bezier);
  EXPECT_FALSE(stroke.average3);
  // The smoothing window, raw sample and rect are not copied but come out empty or zero.
  EXPECT_TRUE(stroke.input.empty());
  EXPECT_EQ(stroke.lastInput.x, 0.0);
  EXPECT_TRUE(stroke.rect.IsNull());

  stroke.rect.Set(5, 5, 5, 5);
  stroke.input = {Pt(1, 1)};
  stroke.Clear();
  EXPECT_TRUE(stroke.rect.IsNull());
  EXPECT_TRUE(stroke.input.empty());
  EXPECT_EQ(stroke.Count(), 0);
  // Clear resets the collected state but keeps the settings taken over by Copy.
  EXPECT_EQ(stroke.thinTime, 25);
}

TEST(StrokePointTest, InitForceAdd) {
  TStrokePoint p = Pt(1, 2, 3.0, 4);
  p.azimuth = -1.0;
  p.altitude = 2.0;
  p.twist = kNaN;
  // Values are clamped: pressure 3 to 1, azimuth -1 to 0, altitude 2 to 1, and NaN twist to 0.
  ForceStrokePoint(p);
  EXPECT_EQ(p.pressure, 1.0);
  EXPECT_EQ(p.azimuth, 0.0);
  EXPECT_EQ(p.altitude, 1.0);
  EXPECT_EQ(p.twist, 0.0);
  p.pressure = kNaN;
  p.altitude = -3.0;
  ForceStrokePoint(p);
  // A NaN pressure becomes 0; the position is untouched.
  EXPECT_EQ(p.pressure, 0.0);
  EXPECT_EQ(p.altitude, -1.0);
  EXPECT_EQ(p.x, 1.0);

  TStrokePoint q = Pt(10, 20, 0.5, 100);
  q.twist = 0.25;
  // Fields are summed: x 1 + 10, tick 4 + 100, and pressure 0 + 0.5 after the NaN was mended.
  AddStrokePoint(p, q);
  EXPECT_EQ(p.x, 11.0);
  EXPECT_EQ(p.y, 22.0);
  EXPECT_EQ(p.pressure, 0.5);
  EXPECT_EQ(p.twist, 0.25);
  EXPECT_EQ(p.tick, 104);

  InitStrokePoint(p);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.pressure, 0.0);
  EXPECT_EQ(p.altitude, 0.0);
  EXPECT_EQ(p.tick, 0);
}

TEST(BrushStrokeTest, KnowsItsBrush) {
  CBrushStroke s;
  EXPECT_EQ(s.Info(), nullptr);
  CBrushInfo b;
  s.SetInfo(&b);
  EXPECT_EQ(s.Info(), &b);
  EXPECT_TRUE(s.bezier);
}

TEST(DrawLineBufferTest, CountersAndPositions) {
  CDrawLineBuffer buf;
  EXPECT_EQ(buf.threshold, 1);
  EXPECT_EQ(buf.lastX, -99999);
  EXPECT_EQ(buf.lastY2, -99999);
  // Coverage is decided by summing a counter array and comparing with threshold; fresh counters
  // are all zero.
  EXPECT_FALSE(buf.IsCoveredX());
  EXPECT_FALSE(buf.IsCoveredY());
  buf.coverageX[19] = 1;
  EXPECT_TRUE(buf.IsCoveredX());
  EXPECT_FALSE(buf.IsCoveredY());
  buf.threshold = 300;
  for (auto& c : buf.coverageY) c = 15;
  // Twenty counters at 15 reach the threshold of 300 exactly; lowering one to 14 gives 299.
  EXPECT_TRUE(buf.IsCoveredY());  // 20 x 15 = 300
  buf.coverageY[0] = 14;
  EXPECT_FALSE(buf.IsCoveredY());
  // Clearing one axis leaves the other's counters alone.
  buf.ClearCoverageX();
  EXPECT_EQ(buf.coverageX[19], 0);
  EXPECT_EQ(buf.coverageY[1], 15);

  buf.lastX = 5;
  buf.lastY = 6;
  buf.lastX2 = 7;
  buf.lastY2 = 8;
  // Initialize resets positions and counters but keeps the threshold.
  buf.Initialize();
  EXPECT_EQ(buf.threshold, 300);
  EXPECT_EQ(buf.lastX, -99999);
  EXPECT_EQ(buf.lastY, -99999);
  EXPECT_EQ(buf.lastX2, -99999);
  EXPECT_EQ(buf.lastY2, -99999);
  EXPECT_EQ(buf.coverageY[1], 0);
}

}  // namespace
}  // namespace sarn
