/*
 * Builds pressure-scaled stroke outlines over the path's segments. Each public overload gives
 * ExportOutline two callbacks: a step count per segment and a half-width at (segment, t).
 * ExportOutline walks one side forward and the other side backward, using Vertical to offset every
 * point.
 */
#include "engine/draw/bezier_brush.h"

#include <algorithm>

namespace sarn {

namespace {

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

}  // namespace

double CBezierBrush::Pressure(int i, double t, int n, double a, double b) {
  // u runs from 0 at the start of the path to 1 at its end, so b weighs fully at the start and a
  // at the end.
  const double u = (i + t) / n;
  return Clamp01(u * a + (1.0 - u) * b);
}

double CBezierBrush::PressureM(int i, double t, int n, double a, double b, double c) {
  const double u = (i + t) / n;
  // The first half blends a into b and the second blends b into c. For example, n = 4, i = 3 and t
  // = 0.5 give u = 0.875 and v = 0.75, so the result is 0.25 b + 0.75 c.
  if (u < 0.5) {
    const double v = 2.0 * u;
    return Clamp01((1.0 - v) * a + v * b);
  }
  const double v = 2.0 * (u - 0.5);
  return Clamp01((1.0 - v) * b + v * c);
}

double CBezierBrush::Pressure2(double t, double a, double b) { return Clamp01((1.0 - t) * a + t * b); }

// Maps p from [0, 1] onto [w * minRatio, w]. For example, w = 10, minRatio = 0.2 and p = 0.5 give
// 4 + 2 = 6.
double CBezierBrush::BrushWidth(double w, double minRatio, double p) {
  return (1.0 - minRatio) * w * p + w * minRatio;
}

template <class StepsFn, class HalfWidthFn>
int CBezierBrush::ExportOutline(std::vector<CVector2<double>>* out, StepsFn steps,
                                HalfWidthFn halfWidth) const {
  out->clear();
  const int n = SegmentCount();
  if (n == 0) return 0;

  std::vector<int> counts(static_cast<size_t>(n));
  const bool clipToView = !viewRect.IsNull();
  for (int i = 0; i < n; ++i) {
    int s = steps(i);
    // Off-screen segments only need their ends.
    if (clipToView && !PathRect(i).HitTest(viewRect.width, viewRect.height)) s = 1;
    // A step count below 1 is raised to 1, which keeps step = 1 / s finite.
    counts[i] = std::max(s, 1);
  }

  auto append = [&](int i, double t, double sign) {
    double x = 0.0, y = 0.0;
    Vertical(i, t, sign * halfWidth(i, t), &x, &y);
    out->emplace_back(x, y);
  };

  for (int i = 0; i < n; ++i) {
    const int s = counts[i];
    // Each segment except the last stops one step short of t = 1, because that point is the next
    // segment's t = 0. For example, counts 3 and 4 give 3 + 5 = 8 points on this side.
    const int last = (i == n - 1) ? s : s - 1;
    const double step = 1.0 / s;
    double t = 0.0;
    for (int k = 0; k <= last; ++k) {
      append(i, t, -1.0);
      t += step;
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    const int s = counts[i];
    // The return side mirrors the first pass, starting at the path's end with t = 1 and closing at
    // segment 0's t = 0. The point count is therefore twice the sum of the counts plus 2.
    const int last = (i == 0) ? s : s - 1;
    const double step = 1.0 / s;
    for (int k = 0; k <= last; ++k) append(i, 1.0 - k * step, 1.0);
  }
  return static_cast<int>(out->size());
}

int CBezierBrush::ExportBrushPressure(std::vector<CVector2<double>>* out, double width, double pStart,
                                      double pMid, double pEnd) const {
  const int n = SegmentCount();
  return ExportOutline(
      out, [this](int i) { return SubdivNum(i); },
      [&](int i, double t) { return width * PressureM(i, t, n, pStart, pMid, pEnd); });
}

int CBezierBrush::ExportBrushPressure(std::vector<CVector2<double>>* out, double width, double minRatio,
                                      const std::vector<double>& pressures) const {
  const int n = SegmentCount();
  // Segment i blends knot pressures i and i + 1, so the path needs exactly one more pressure than
  // it has segments.
  if (n == 0 || pressures.size() != static_cast<size_t>(n) + 1) return 0;
  return ExportOutline(
      out, [this](int i) { return SubdivNum(i, 3); },
      [&](int i, double t) {
        const double p = Clamp01((1.0 - t) * pressures[i] + t * pressures[i + 1]);
        return BrushWidth(width, minRatio, p);
      });
}

}  // namespace sarn
