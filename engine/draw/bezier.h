#pragma once
// One axis of a cubic Bezier segment, and the helpers that work on a pair of them.

#include "engine/raster/vector2.h"

namespace sarn {

// Start value a, first control b, second control c, end value d.
class CBezier {
 public:
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;

  CBezier() = default;
  CBezier(double pa, double pb, double pc, double pd) : a(pa), b(pb), c(pc), d(pd) {}

  void SetParams(double pa, double pb, double pc, double pd) {
    a = pa;
    b = pb;
    c = pc;
    d = pd;
  }
  void GetParams(double* pa, double* pb, double* pc, double* pd) const {
    *pa = a;
    *pb = b;
    *pc = c;
    *pd = d;
  }

  // Straight along this axis: each control sits on its end.
  bool IsLinear() const { return a == b && c == d; }

  // (1 - t)^3 a + 3t(1 - t)^2 b + 3t^2(1 - t) c + t^3 d. Inline: the dab walk
  // evaluates it at every step.
  double GetPos(double t) const {
    const double u = 1.0 - t;
    return u * u * u * a + 3.0 * t * u * u * b + 3.0 * t * t * u * c + t * t * t * d;
  }

  void GetRange(double* min, double* max) const;

  void Move(double delta) {
    a += delta;
    b += delta;
    c += delta;
    d += delta;
  }
};

// A whole segment: the x axis, then the y axis.
struct CBezierPos {
  CBezier x;
  CBezier y;
};

// Length of the polyline through n + 1 evenly spaced points of the segment; 0 for n <= 0.
double BezierLength(const CBezier* x, const CBezier* y, int n);
double BezierLength(const CBezierPos* pos, int n);

// The Catmull-Rom span from p1 to p2 written as a Bezier segment: controls
// p1 + (p2 - p0) * tension and p2 - (p3 - p1) * tension.
void PointsToBezier(const CVector2<double>& p0, const CVector2<double>& p1, const CVector2<double>& p2,
                    const CVector2<double>& p3, CBezier* outX, CBezier* outY, double tension);

}  // namespace sarn
