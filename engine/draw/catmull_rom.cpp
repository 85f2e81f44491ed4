/*
 * Evaluates the uniform Catmull-Rom spline one coordinate at a time, finds points on a span of a
 * point list whose end neighbours are repeated or extrapolated, and densifies a whole list into a
 * polyline whose step count per span follows the span's measured length.
 */
#include "engine/draw/catmull_rom.h"

#include "engine/draw/geometry.h"
#include "engine/draw/step_count.h"
#include "engine/util/angle.h"

namespace sarn {

double CCatmullRom::Interp(double p0, double p1, double p2, double p3, double t) {
  // m1 and m2 are the tangents at p1 and p2; with these coefficients t = 0 gives p1 and t = 1
  // gives p2 exactly.
  const double m1 = (p2 - p0) * 0.5;
  const double m2 = (p3 - p1) * 0.5;
  return m1 * t + (-3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2) * t * t +
         (2.0 * p1 - 2.0 * p2 + m1 + m2) * t * t * t + p1;
}

CVector2<double> CCatmullRom::Interp(const CVector2<double>& p0, const CVector2<double>& p1,
                                     const CVector2<double>& p2, const CVector2<double>& p3, double t) {
  return {Interp(p0.x, p1.x, p2.x, p3.x, t), Interp(p0.y, p1.y, p2.y, p3.y, t)};
}

bool CCatmullRom::GetPosClamp(const std::vector<CVector2<double>>& points, int i, double t, double* x,
                              double* y) {
  const CVector2<double> p = Interp(ClampPoint(points, i - 1), ClampPoint(points, i),
                                    ClampPoint(points, i + 1), ClampPoint(points, i + 2), t);
  *x = p.x;
  *y = p.y;
  return true;
}

bool CCatmullRom::GetPosPredict(const std::vector<CVector2<double>>& points, int i, double t, double* x,
                                double* y) {
  const CVector2<double> p = Interp(PredictPoint(points, i - 1), PredictPoint(points, i),
                                    PredictPoint(points, i + 1), PredictPoint(points, i + 2), t);
  *x = p.x;
  *y = p.y;
  return true;
}

// Long spans ask CurveStepCount for one step per 5 units, medium ones for one per 2: a length of
// 40 asks for 8, 20 asks for 10, 10 gives 5 and anything under 2 gives 1.
int CCatmullRom::SubdivNum(double length) {
  if (length > 30.0) return CurveStepCount(length / 5.0);
  if (length > 15.0) return CurveStepCount(length * 0.5);
  return length >= 2.0 ? 5 : 1;
}

void CCatmullRom::CreateStroke(const std::vector<CVector2<double>>& in, std::vector<CVector2<double>>& out) {
  out.clear();
  const int count = static_cast<int>(in.size());
  if (count < 2) return;
  for (int i = 0; i + 1 < count; ++i) {
    const CVector2<double> p0 = PredictPoint(in, i - 1);
    const CVector2<double> p1 = PredictPoint(in, i);
    const CVector2<double> p2 = PredictPoint(in, i + 1);
    const CVector2<double> p3 = PredictPoint(in, i + 2);

    // Length from five chords through t = 0, 0.2, ..., 1.
    double length = 0.0;
    CVector2<double> prev = Interp(p0, p1, p2, p3, 0.0);
    for (int c = 1; c <= 5; ++c) {
      const CVector2<double> next = Interp(p0, p1, p2, p3, c * 0.2);
      length += Distance(next.x - prev.x, next.y - prev.y);
      prev = next;
    }
    // A span whose chords are all zero adds nothing, so repeated input points do not pile up
    // duplicates in out.
    if (length == 0.0) continue;

    const int n = SubdivNum(length);
    if (n <= 0) continue;
    const double step = 1.0 / n;
    // t runs from 0 to (n - 1) / n, so each span's end point is left to the next span's start or
    // to the final push of in's last point.
    for (int k = 0; k < n; ++k) out.push_back(Interp(p0, p1, p2, p3, k * step));
  }
  out.push_back(in.back());
}

}  // namespace sarn
