/*
 * Wraps atan2, sqrt and degree-radian conversion with defined results at zero and negative input.
 * It also snaps angles lying within 1e-9 of a quarter turn, so CosSin gives exact 0 and +-1 there.
 */
#include "engine/util/angle.h"

#include <cmath>
#include <numbers>

namespace sarn {

double Atan3(double y, double x) {
  if (x == 0.0) {
    if (y == 0.0) return 0.0;
    return y > 0.0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  }
  return std::atan2(y, x);
}

double Sqrt2(double x) { return x <= 0.0 ? 0.0 : std::sqrt(x); }

double Distance(double dx, double dy) {
  const double s = dx * dx + dy * dy;
  return s <= 0.0 ? 0.0 : std::sqrt(s);
}

double Rad(double deg) { return deg / 360 * 2 * std::numbers::pi; }

double Deg(double rad) { return rad / (2 * std::numbers::pi) * 360; }

int QuarterTurns(double a) {
  if (!std::isfinite(a)) return -1;
  constexpr double kQuarter = std::numbers::pi / 2;
  const double k = std::nearbyint(a / kQuarter);
  // More than 1e-9 away from k quarters is no exact turn.
  if (!(std::fabs(a - k * kQuarter) < 1e-9)) return -1;
  // a = -pi/2 gives k = -1, fmod gives -1, returned as 3.
  const double m = std::fmod(k, 4.0);
  return static_cast<int>(m < 0 ? m + 4.0 : m);
}

void CosSin(double a, double* c, double* s) {
  static constexpr double kCos[4] = {1.0, 0.0, -1.0, 0.0};
  static constexpr double kSin[4] = {0.0, 1.0, 0.0, -1.0};
  const int q = QuarterTurns(a);
  *c = q >= 0 ? kCos[q] : std::cos(a);
  *s = q >= 0 ? kSin[q] : std::sin(a);
}

}  // namespace sarn
