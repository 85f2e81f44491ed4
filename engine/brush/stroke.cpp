/*
 * Implements how samples enter a stroke and how positions are read back along it. Add is where
 * samples join points: it mends the sample, averages it through the input window, then refuses
 * repeated positions and samples that come too fast and too close. Every reader (interpolation,
 * segments, three-point means, clamped and extrapolated points) goes through ClampIndex, so any
 * index is accepted and indices past the ends reuse the end points. The profile setters and
 * CutNearPoint rewrite points in place.
 */
#include "engine/brush/stroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/bezier.h"
#include "engine/util/angle.h"
#include "engine/util/random_value.h"
#include "engine/util/tick.h"

namespace sarn {

namespace {

// hypot does not overflow for far-off points.
double PointDistance(const TStrokePoint& a, const TStrokePoint& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// NaN maps to 0, because std::clamp would return a NaN unchanged.
double Clamp(double v, double lo, double hi) { return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi); }

void ZeroOut(double* x, double* y, double* pressure, double* length) {
  if (x) *x = 0.0;
  if (y) *y = 0.0;
  if (pressure) *pressure = 0.0;
  if (length) *length = 0.0;
}

// An angle difference taken the short way round, in (-pi, pi].
double TurnAngle(double d) {
  constexpr double kPi = std::numbers::pi;
  d = std::remainder(d, 2.0 * kPi);
  return d <= -kPi ? d + 2.0 * kPi : d;
}

}  // namespace

// For an empty list last is -1 and max turns the range into 0..0, so a caller must still check for
// emptiness before indexing with the result.
int CStroke::ClampIndex(int64_t i) const {
  const int64_t last = static_cast<int64_t>(points.size()) - 1;
  return static_cast<int>(std::clamp<int64_t>(i, 0, std::max<int64_t>(last, 0)));
}

bool CStroke::Add(TStrokePoint& p, double zoom, bool force, bool repeatFirst) {
  // A position that is not a number would poison the window and every segment.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  SanitizeStrokePoint(p);
  // lastInput keeps the sample before the mean replaces p's x, y and pressure.
  lastInput = p;

  if (smoothing > 0) {
    input.push_back(p);
    // Example: smoothing 2 keeps the latest 3 samples and p becomes their mean. The window is not
    // emptied between strokes unless Clear runs.
    const size_t window = static_cast<size_t>(smoothing) + 1;
    if (input.size() > window) input.erase(input.begin(), input.end() - static_cast<ptrdiff_t>(window));
    double sx = 0.0, sy = 0.0, sp = 0.0;
    for (const TStrokePoint& s : input) {
      sx += s.x;
      sy += s.y;
      sp += s.pressure;
    }
    const double n = static_cast<double>(input.size());
    p.x = sx / n;
    p.y = sy / n;
    p.pressure = sp / n;
  }

  if (points.empty()) {
    // With repeatFirst the list starts with seven copies, so thinning, which waits for 8 points,
    // applies from the second sample after this one.
    points.insert(points.end(), repeatFirst ? 7 : 1, p);
    return true;
  }
  const TStrokePoint& last = points.back();
  // The check runs after smoothing, so a raw sample that moved but whose mean lands on the last
  // point is also refused.
  if (!keepSamePos && p.x == last.x && p.y == last.y) return false;

  const uint64_t now = NTick();
  // A sample is refused only when both hold: it came within thinTime ms and lies too close on
  // screen. Example: thinDistance 5 at zoom 2 refuses samples under 2.5 image pixels from the last
  // point.
  if (points.size() >= 8 && !force) {
    // Unsigned subtraction: if last.tick is later than now, elapsed wraps to a huge value and the
    // sample is kept.
    const uint64_t elapsed = now - static_cast<uint64_t>(last.tick);
    if (elapsed < static_cast<uint64_t>(thinTime) && thinDistance > PointDistance(last, p) * zoom)
      return false;
  }
  points.push_back(p);
  return true;
}

// lastInput and all settings are left as they are.
void CStroke::Clear() {
  rect.SetNull();
  points.clear();
  input.clear();
}

bool CStroke::GetInterpolate(int segment, double t, double* x, double* y, double* pressure,
                             double* length) const {
  return bezier ? GetInterpolateBezier(segment, t, x, y, pressure, length)
                : GetInterpolateLinear(segment, t, x, y, pressure, length);
}

bool CStroke::GetInterpolateLinear(int segment, double t, double* x, double* y, double* pressure,
                                   double* length) const {
  if (points.empty()) {
    ZeroOut(x, y, pressure, length);
    return false;
  }
  const TStrokePoint& p0 = points[ClampIndex(segment)];
  const TStrokePoint& p1 = points[ClampIndex(int64_t{segment} + 1)];
  if (x) *x = p0.x + (p1.x - p0.x) * t;
  if (y) *y = p0.y + (p1.y - p0.y) * t;
  if (pressure) *pressure = p0.pressure + (p1.pressure - p0.pressure) * t;
  // The chord is between the clamped points, so it is 0 past either end.
  if (length) *length = PointDistance(p0, p1);
  return true;
}

bool CStroke::GetInterpolateBezier(int segment, double t, double* x, double* y, double* pressure,
                                   double* length) const {
  if (points.empty()) {
    ZeroOut(x, y, pressure, length);
    return false;
  }
  // Widened so that k - 1 and k + 2 cannot overflow int.
  const int64_t k = segment;
  // Past either end both ends clamp to one point: hold there, as the straight form
  // does, rather than bulge toward the previous point.
  if (ClampIndex(k) == ClampIndex(k + 1)) return GetInterpolateLinear(segment, t, x, y, pressure, length);
  const TStrokePoint& a = points[ClampIndex(k - 1)];
  const TStrokePoint& b = points[ClampIndex(k)];
  const TStrokePoint& c = points[ClampIndex(k + 1)];
  const TStrokePoint& d = points[ClampIndex(k + 2)];
  CBezier bx, by;
  // a and d only shape the tangents at b and c; on segment 0, a clamps to b itself.
  PointsToBezier({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, &bx, &by, 0.2);
  if (x) *x = bx.GetPos(t);
  if (y) *y = by.GetPos(t);
  // Pressure stays linear in t, the same as TStrokeSegment::At.
  if (pressure) *pressure = b.pressure + (c.pressure - b.pressure) * t;
  if (length) *length = PointDistance(b, c);
  return true;
}

bool CStroke::GetSegment(int segment, TStrokeSegment* out) const {
  if (points.empty() || !out) return false;
  const int64_t k = segment;
  out->p0 = points[ClampIndex(k)];
  out->p1 = points[ClampIndex(k + 1)];
  out->length = PointDistance(out->p0, out->p1);
  // As GetInterpolateBezier: past either end the segment holds at one point.
  out->cubic = bezier && ClampIndex(k) != ClampIndex(k + 1);
  if (out->cubic) {
    const TStrokePoint& a = points[ClampIndex(k - 1)];
    const TStrokePoint& d = points[ClampIndex(k + 2)];
    // Same tension as GetInterpolateBezier, so At gives the same positions.
    PointsToBezier({a.x, a.y}, {out->p0.x, out->p0.y}, {out->p1.x, out->p1.y}, {d.x, d.y}, &out->x, &out->y,
                   0.2);
  }
  return true;
}

TStrokePoint CStroke::GetAverage3(int i) const {
  // At an end the clamped neighbour is the point itself: for i = 0 the mean counts point 0 twice
  // and point 1 once.
  if (points.empty()) return TStrokePoint();
  const int64_t k = i;
  TStrokePoint p = points[ClampIndex(k)];
  const TStrokePoint& prev = points[ClampIndex(k - 1)];
  const TStrokePoint& next = points[ClampIndex(k + 1)];
  p.x = (prev.x + p.x + next.x) / 3.0;
  p.y = (prev.y + p.y + next.y) / 3.0;
  p.pressure = (prev.pressure + p.pressure + next.pressure) / 3.0;
  return p;
}

void CStroke::SetAverage3(int i) {
  if (i < 0 || i >= Count()) return;
  // In place: a later SetAverage3(i + 1) averages with the already smoothed point i.
  points[i] = GetAverage3(i);
}

void CStroke::SetAverage3() {
  // The copy keeps every mean on the original neighbours; a single point averages with itself and
  // stays unchanged.
  const std::vector<TStrokePoint> before = points;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    const TStrokePoint& prev = before[std::max(i - 1, 0)];
    const TStrokePoint& next = before[std::min(i + 1, n - 1)];
    points[i].x = (prev.x + before[i].x + next.x) / 3.0;
    points[i].y = (prev.y + before[i].y + next.y) / 3.0;
    points[i].pressure = (prev.pressure + before[i].pressure + next.pressure) / 3.0;
  }
}

void CStroke::SetIriNuki() {
  const int n = Count();
  if (n <= 4) return;
  double m = 0.0;
  // m, the largest pressure, is the plateau height; when m is 0 every point gets 0.
  for (const TStrokePoint& p : points) m = std::max(m, p.pressure);
  for (int i = 0; i < n; ++i) {
    // The last point takes t = 0 rather than 1; both give f = 0. Example, n = 11: point 2 has t =
    // 0.2 and f = 0.5, points 4 to 6 keep f = 1, and point 7 gets 0.75.
    const double t = (i == 0 || i == n - 1) ? 0.0 : static_cast<double>(i) / (n - 1);
    double f = 1.0;
    if (t < 0.4) {
      f = t / 0.4;
    } else if (t > 0.6) {
      f = (1.0 - t) / 0.4;
    }
    points[i].pressure = Clamp(f * m, 0.0, 1.0);
  }
}

void CStroke::SetIriNukiRand() {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    const double r = Frand();
    // For n of 4 or fewer no point is inner, so all get the end range.
    const double p = (i >= 2 && i < n - 2) ? 0.3 + r * 0.7 : 0.2 + r * 0.3;
    points[i].pressure = Clamp(p, 0.0, 1.0);
  }
}

TStrokePoint CStroke::GetClampPos(int i) const {
  const TStrokePoint* p = GetClampPosP(i);
  return p ? *p : TStrokePoint();
}

TStrokePoint* CStroke::GetClampPosP(int i) { return points.empty() ? nullptr : &points[ClampIndex(i)]; }

const TStrokePoint* CStroke::GetClampPosP(int i) const {
  return points.empty() ? nullptr : &points[ClampIndex(i)];
}

TStrokePoint CStroke::GetPredictPos(int i) const {
  const int n = Count();
  // Indices inside the list, and strokes of two points or fewer, give the clamped point.
  if (n <= 2 || (i >= 0 && i < n)) return GetClampPos(i);
  const bool atStart = i < 0;
  const TStrokePoint& e = atStart ? points[0] : points[n - 1];
  const TStrokePoint& m = atStart ? points[1] : points[n - 2];
  const TStrokePoint& m2 = atStart ? points[2] : points[n - 3];
  // steps counts the points beyond the end: i = -2 gives 2 at the start, i = n gives 1 at the end.
  const int64_t steps = atStart ? -int64_t{i} : int64_t{i} - n + 1;
  const double k = static_cast<double>(steps);

  // At the start e, m and m2 are points 0, 1 and 2, so the direction points backward out of the
  // stroke.
  const double aEnd = Atan3(e.y - m.y, e.x - m.x);
  const double aNext = Atan3(m.y - m2.y, m.x - m2.x);
  const double turn = TurnAngle(aEnd - aNext);
  // Each extra point advances 0.4 of the last segment's length and turns by the angle between the
  // last two segments.
  const double step = 0.4 * PointDistance(m, e);
  // The sum over s = 1..k of the unit vectors at aEnd + s * turn, in closed form so
  // that any distance beyond the end costs the same.
  const double mid = aEnd + (k + 1.0) * turn * 0.5;
  const double half = std::sin(turn * 0.5);
  // gain is the length of that sum; with no turn it is k, a straight line. Example: k = 2 and turn
  // = pi/2 give gain 1/sin(pi/4), about 1.414.
  const double gain = std::abs(half) < 1e-12 ? k : std::sin(k * turn * 0.5) / half;

  TStrokePoint p = e;
  p.x = e.x + step * gain * std::cos(mid);
  p.y = e.y + step * gain * std::sin(mid);
  // The pen values go on by the last difference per step and are clamped to their ranges.
  p.pressure = Clamp(e.pressure + k * (e.pressure - m.pressure), 0.0, 1.0);
  p.azimuth = Clamp(e.azimuth + k * (e.azimuth - m.azimuth), 0.0, 1.0);
  p.altitude = Clamp(e.altitude + k * (e.altitude - m.altitude), -1.0, 1.0);
  p.twist = Clamp(e.twist + k * (e.twist - m.twist), 0.0, 1.0);
  // The tick moves on by the last interval for each step, in unsigned arithmetic so that the
  // product wraps rather than overflowing a signed value.
  const uint64_t dt = static_cast<uint64_t>(e.tick) - static_cast<uint64_t>(m.tick);
  p.tick = static_cast<int64_t>(static_cast<uint64_t>(e.tick) + static_cast<uint64_t>(steps) * dt);
  return p;
}

void CStroke::CutNearPoint(double d) {
  const int n = Count();
  if (n <= 2) return;
  std::vector<TStrokePoint> kept;
  kept.push_back(points[0]);
  for (int i = 1; i < n - 1; ++i) {
    // Distance is measured from the last kept point, so a run of small steps is dropped until one
    // lies farther than d from it.
    if (PointDistance(kept.back(), points[i]) > d) kept.push_back(points[i]);
  }
  // The last point is kept even when it lies within d of the point kept before it.
  kept.push_back(points[n - 1]);
  points = std::move(kept);
}

void CStroke::Copy(const CStroke* other) {
  // Copying onto itself is skipped; input, lastInput and rect are never copied.
  if (!other || other == this) return;
  points = other->points;
  smoothing = other->smoothing;
  thinTime = other->thinTime;
  thinDistance = other->thinDistance;
  keepSamePos = other->keepSamePos;
  bezier = other->bezier;
  average3 = other->average3;
}

}  // namespace sarn
