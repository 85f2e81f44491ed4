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

}  // namespace sarn
