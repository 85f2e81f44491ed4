#pragma once
// The bell-shaped fade of soft-edged dabs. The table is indexed by the squared
// normalised distance from the dab's centre, so a fill needs no square root per
// pixel: entry i stands for (d / r)^2 = i / L with L = int(4 * radius).

#include <cstdint>
#include <vector>

namespace sarn {

class CDistanceTable {
 public:
  // int((5 + radius) * 4) entries, each 0..scale (scale 0..255): exp(u^2 / -0.146...)
  // with u = sqrt(i / L) raised to power (clamped to 1..100). Empty for a radius
  // whose table would be empty or absurdly large (not finite, or above
  // kMaxRadius).
  static std::vector<int32_t> CreateFadeTable(double radius, int scale, double power);
  // The same profile for one value: x^power (when power is not 1), then the bell.
  static double Gauss(double x, double power);

  static constexpr double kMaxRadius = 1.0e6;
};

}  // namespace sarn
