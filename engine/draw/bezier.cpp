/*
 * Evaluates and measures single-axis cubic Bezier curves, and builds segments from a run of four
 * points.
 */
#include "engine/draw/bezier.h"

#include <algorithm>

#include "engine/util/angle.h"

namespace sarn {

// A cubic lies within the hull of its control values, so these bounds enclose the whole curve
// along this axis.
void CBezier::GetRange(double* min, double* max) const {
  *min = std::min({a, b, c, d});
  *max = std::max({a, b, c, d});
}

// Sums the chords between sampled points, which gives a little less than the true arc length. For
// n = 4 the samples fall at t = 0, 0.25, 0.5, 0.75 and about 1; t is accumulated, so the last one
// may land just off 1.
double BezierLength(const CBezier* x, const CBezier* y, int n) {
  if (n <= 0) return 0.0;
  const double step = 1.0 / n;
  double t = 0.0;
  double px = x->GetPos(t);
  double py = y->GetPos(t);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    t += step;
    const double qx = x->GetPos(t);
    const double qy = y->GetPos(t);
    sum += Distance(qx - px, qy - py);
    px = qx;
    py = qy;
  }
  return sum;
}

double BezierLength(const CBezierPos* pos, int n) { return BezierLength(&pos->x, &pos->y, n); }

void PointsToBezier(const CVector2<double>& p0, const CVector2<double>& p1, const CVector2<double>& p2,
                    const CVector2<double>& p3, CBezier* outX, CBezier* outY, double tension) {
  // With tension 1/6 this gives the usual uniform Catmull-Rom handles.
  outX->SetParams(p1.x, p1.x + (p2.x - p0.x) * tension, p2.x - (p3.x - p1.x) * tension, p2.x);
  outY->SetParams(p1.y, p1.y + (p2.y - p0.y) * tension, p2.y - (p3.y - p1.y) * tension, p2.y);
}

}  // namespace sarn
