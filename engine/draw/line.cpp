/*
 * Computes where lines cross, the foot of a perpendicular, and where a point lies along a segment,
 * all from the endpoints alone and with no state kept. CrossPoint chooses its branch by testing
 * whether each line is horizontal or vertical, so slopes are taken only for sloped lines. Its two
 * public wrappers differ only in what parallel sloped lines return.
 */
#include "engine/draw/line.h"

#include <cmath>

#include "engine/util/angle.h"

namespace sarn {

bool CLine::CrossPoint(const CLine& other, CVector2<double>* out, bool parallelIsCross) const {
  const double x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  const double x3 = other.from.x, y3 = other.from.y, x4 = other.to.x, y4 = other.to.y;
  const bool thisH = (y1 == y2);
  const bool thisV = (x1 == x2);
  const bool otherH = (y3 == y4);
  const bool otherV = (x3 == x4);

  // A line of one point counts as horizontal, because that test comes first.
  if (thisH) {
    if (otherV) {
      *out = {x3, y1};
      return true;
    }
    if (otherH) return false;
    // Here this line is horizontal and the other is sloped, so x is found by solving y1 = k2 (x -
    // x3) + y3.
    const double k2 = (y4 - y3) / (x4 - x3);
    *out = {(y1 - y3) / k2 + x3, y1};
    return true;
  }
  if (thisV) {
    if (otherH) {
      *out = {x1, y3};
      return true;
    }
    if (otherV) return false;
    const double k2 = (y4 - y3) / (x4 - x3);
    *out = {x1, (x1 - x3) * k2 + y3};
    return true;
  }
  const double k1 = (y2 - y1) / (x2 - x1);
  if (otherH) {
    *out = {(y3 - y1) / k1 + x1, y3};
    return true;
  }
  if (otherV) {
    *out = {x3, (x3 - x1) * k1 + y1};
    return true;
  }
  const double k2 = (y4 - y3) / (x4 - x3);
  const double b1 = y1 - x1 * k1;
  double x = 0.0;
  // Equates k1 x + b1 with k2 x + (y3 - k2 x3). Parallel sloped lines keep x = 0 unless they are
  // to be refused. out is written only when the result is true.
  if (k1 != k2) {
    x = (y3 - x3 * k2 - b1) / (k1 - k2);
  } else if (!parallelIsCross) {
    return false;
  }
  *out = {x, k1 * x + b1};
  return true;
}

bool CLine::GetCrossPoint(const CLine& other, CVector2<double>* out) const {
  return CrossPoint(other, out, true);
}

bool CLine::GetCrossPointNew(const CLine& other, CVector2<double>* out) const {
  return CrossPoint(other, out, false);
}

void CLine::ToVirticalPoint(const CVector2<double>& p, double* dist, double* fx, double* fy) const {
  const double x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (x1 == x2 && y1 == y2) {
    *fx = x1;
    *fy = y1;
    *dist = Distance(p.x - x1, p.y - y1);
    return;
  }
  if (x1 == x2) {
    *fx = x1;
    *fy = p.y;
    *dist = std::fabs(x1 - p.x);
    return;
  }
  if (y1 == y2) {
    *fx = p.x;
    *fy = y1;
    *dist = std::fabs(y1 - p.y);
    return;
  }
  const double k = (y2 - y1) / (x2 - x1);
  const double b = y1 - x1 * k;
  // m is the slope of the perpendicular, and the line through p with slope m meets this one at fx.
  // For example, from (0,0) to (2,2) with p at (2,0) gives k 1, m -1 and a foot at (1, 1).
  const double m = -1.0 / k;
  *fx = (p.y - m * p.x - b) / (k - m);
  *fy = k * *fx + b;
  const double dy = p.y - *fy;
  const double dx = p.x - *fx;
  *dist = Sqrt2(dy * dy + dx * dx);
}

namespace {

CVector2<double> Unit(const CVector2<double>& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len == 0.0) return v;
  return {v.x / len, v.y / len};
}

double Dot(const CVector2<double>& a, const CVector2<double>& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

bool CLine::InRange(const CVector2<double>& p) const {
  const CVector2<double> pa = Unit(p - from);
  const CVector2<double> ba = Unit(to - from);
  const CVector2<double> pb = Unit(p - to);
  const CVector2<double> ab = Unit(from - to);
  // A zero unit vector arises when p is on an endpoint or the line has one point. Its dot product
  // is 0, which passes.
  return Dot(pa, ba) >= 0.0 && Dot(pb, ab) >= 0.0;
}

double CLine::ToThePointRate(const CVector2<double>& p) const {
  const CVector2<double> ab = from - to;
  const CVector2<double> ap = from - p;
  const CVector2<double> bp = to - p;
  const double l2 = Dot(ab, ab);
  const double da2 = Dot(ap, ap);
  const double db2 = Dot(bp, bp);
  if (l2 == 0.0) return 0.0;
  // When da2 + db2 exceeds l2, the result snaps to the nearer endpoint. For example, from (0,0) to
  // (4,0) with p at (5,0): 25 + 1 > 16, giving 1. With p at (2,0) the result is 4/16 = 0.25.
  if (da2 + db2 > l2) return db2 > da2 ? 0.0 : 1.0;
  return da2 / l2;
}

}  // namespace sarn
