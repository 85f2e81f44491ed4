#pragma once
// An infinite line through two points, with its intersection and perpendicular-foot
// operations. Only InRange and ToThePointRate look at the segment between the points.
// Horizontal and vertical are decided by exact comparison, so axis-aligned lines take
// the exact branches and never divide by a zero slope.

#include "engine/raster/vector2.h"

namespace sarn {

class CLine {
 public:
  CVector2<double> from;  // (x1, y1)
  CVector2<double> to;    // (x2, y2)

  CLine() = default;
  CLine(const CVector2<double>& a, const CVector2<double>& b) : from(a), to(b) {}
  CLine(double x1, double y1, double x2, double y2) : from(x1, y1), to(x2, y2) {}

  void Set(const CVector2<double>& a, const CVector2<double>& b) {
    from = a;
    to = b;
  }
  void Set(double x1, double y1, double x2, double y2) {
    from.Set(x1, y1);
    to.Set(x2, y2);
  }

  // Intersection of the two infinite lines. Parallel sloped lines give x = 0 and true
  // (kept for callers that expect a point); two horizontal or two vertical lines give false.
  bool GetCrossPoint(const CLine& other, CVector2<double>* out) const;
  // As GetCrossPoint, but parallel sloped lines give false and leave out untouched.
  bool GetCrossPointNew(const CLine& other, CVector2<double>* out) const;

  // Foot (fx, fy) of the perpendicular from p and the distance from p to it.
  void ToVirticalPoint(const CVector2<double>& p, double* dist, double* fx, double* fy) const;

  // True when p's projection lies on the closed segment; a line of one point accepts all.
  bool InRange(const CVector2<double>& p) const;

  // Where p lies along the segment, as a ratio of squared lengths (0 at from, 1 at to).
  double ToThePointRate(const CVector2<double>& p) const;

 private:
  bool CrossPoint(const CLine& other, CVector2<double>* out, bool parallelIsCross) const;
};

}  // namespace sarn
