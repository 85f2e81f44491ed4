#pragma once
// The points of one stroke. CStroke decides which pointer or pen samples become
// points (a moving mean against hand shake; repeated positions and samples that come
// too fast and too close are refused) and, while the stroke is drawn, supplies
// positions along it (straight or cubic), three-point smoothing, the extrapolated
// points beyond its ends and the taper and random pressure profiles.
//
// Every index that reads a point is clamped to the list, so a segment at or past the
// last point reads a zero-length segment there. Reading an empty stroke gives zero
// points and false results.

#include <cstdint>
#include <vector>

#include "engine/brush/stroke_point.h"
#include "engine/draw/bezier.h"
#include "engine/raster/rect.h"

namespace sarn {

// One segment of a stroke prepared once for many positions along it (the dab walk
// reads hundreds per segment).
struct TStrokeSegment {
  // Cubic (x, y) when the stroke interpolates with curves and the segment has two
  // distinct ends; otherwise straight from p0 to p1.
  bool cubic = false;
  CBezier x;
  CBezier y;
  // The segment's end points; the pressure runs straight between them.
  TStrokePoint p0;
  TStrokePoint p1;
  // The straight chord.
  double length = 0.0;

  // The position and pressure at t, the same values GetInterpolate gives. Inline:
  // the dab walk asks at every step.
  void At(double t, double* px, double* py, double* pressure) const {
    if (cubic) {
      *px = x.GetPos(t);
      *py = y.GetPos(t);
    } else {
      *px = p0.x + (p1.x - p0.x) * t;
      *py = p0.y + (p1.y - p0.y) * t;
    }
    *pressure = p0.pressure + (p1.pressure - p0.pressure) * t;
  }
};

class CStroke {
 public:
  // The smoothing window: the latest raw samples, at most smoothing + 1.
  std::vector<TStrokePoint> input;
  // Hand-shake correction: the number of extra samples averaged (0 = off).
  int32_t smoothing = 0;
  // Union of the rectangles the dab engine has redrawn for this stroke.
  NRECT rect;
  std::vector<TStrokePoint> points;
  // The latest sample as it arrived, before smoothing.
  TStrokePoint lastInput;
  // A sample is thinned when it comes within thinTime ms of the last point and lies
  // closer than thinDistance screen pixels to it.
  int64_t thinTime = 50;
  double thinDistance = 5.0;
  // Keep a sample that repeats the last point's position.
  bool keepSamePos = false;
  // Cubic instead of straight segments.
  bool bezier = true;
  // The dab engine smooths each point with its neighbours while the stroke grows.
  bool average3 = true;

  // Smooths p through the window (the caller sees the smoothed x, y and pressure)
  // and appends it unless it is refused. The first point of a stroke is always kept,
  // seven times with repeatFirst. After 8 points, a sample that comes within thinTime
  // of the last point and closer than thinDistance on screen (distance x zoom) is
  // refused unless force is set. A sample whose x or y is not finite is refused and
  // changes nothing; pen values that are not finite are mended first.
  bool Add(TStrokePoint& p, double zoom, bool force = false, bool repeatFirst = false);
  // Empties the points, the window and rect; the settings stay.
  void Clear();
  int Count() const { return static_cast<int>(points.size()); }

  // Position on segment `segment` (point segment to point segment + 1) at t in 0..1,
  // with the pressure there and the segment's chord length. Cubic when bezier is set.
  bool GetInterpolate(int segment, double t, double* x, double* y, double* pressure, double* length) const;
  bool GetInterpolateLinear(int segment, double t, double* x, double* y, double* pressure,
                            double* length) const;
  // The cubic through points segment - 1 .. segment + 2 (tension 0.2); pressure is
  // linear and the length is the straight chord.
  bool GetInterpolateBezier(int segment, double t, double* x, double* y, double* pressure,
                            double* length) const;

  // Segment `segment` as GetInterpolate reads it. False for an empty stroke.
  bool GetSegment(int segment, TStrokeSegment* out) const;

  // Point i becomes the mean of points i - 1, i, i + 1 (x, y and pressure), in place;
  // nothing when i is outside the list.
  void SetAverage3(int i);
  // Every point becomes the mean of itself and its neighbours as they were before.
  void SetAverage3();
  // The smoothed point i, without changing the stroke.
  TStrokePoint GetAverage3(int i) const;

  // Taper at both ends: pressure rises over the first 40 % of the points to the
  // stroke's largest pressure and falls over the last 40 %; the end points get 0.
  // Strokes of 4 points or fewer are left alone.
  void SetIriNuki();
  // Random pressures: 0.2..0.5 on the first two and last two points, 0.3..1.0 inside.
  void SetIriNukiRand();

  TStrokePoint GetClampPos(int i) const;
  // Null for an empty stroke.
  TStrokePoint* GetClampPosP(int i);
  const TStrokePoint* GetClampPosP(int i) const;
  // Point i; beyond the ends of a stroke of 3 points or more it is extrapolated, the
  // path turning on as the end of the stroke turned.
  TStrokePoint GetPredictPos(int i) const;

  // Keeps the first point, every inner point farther than d from the last kept point,
  // and the last point. Strokes of 2 points or fewer are left alone.
  void CutNearPoint(double d);
  // The points and settings of other (not the window, lastInput or rect).
  void Copy(const CStroke* other);

 private:
  int ClampIndex(int64_t i) const;
};

}  // namespace sarn
