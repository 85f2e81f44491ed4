#include "engine/draw/distance_table.h"

#include <algorithm>
#include <cmath>

namespace sarn {
namespace {

// About -1 / 6.845: the rim of the table (u = 1) gets about 0.1 % of the centre.
constexpr double kBellDivisor = -0.14609203798392983;

}  // namespace

std::vector<int32_t> CDistanceTable::CreateFadeTable(double radius, int scale, double power) {
  std::vector<int32_t> table;
  if (!(radius <= kMaxRadius)) return table;  // also NaN
  const int count = static_cast<int>((5.0 + radius) * 4.0);
  if (count <= 0) return table;
  const int l4 = static_cast<int>(4.0 * radius);
  const double l = l4 > 1 ? static_cast<double>(l4) : 1.0;
  const double p = std::isnan(power) ? 1.0 : std::clamp(power, 1.0, 100.0);
  table.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    double u = std::sqrt(i / l);
    if (p != 1.0) u = std::pow(u, p);
    const double f = std::exp(u * u / kBellDivisor);
    // The order of the operations is kept: it decides the last bit of some entries.
    const double v = f * scale / 255.0 * 255.0;
    table[static_cast<size_t>(i)] = std::clamp(static_cast<int>(std::clamp(v, -1.0, 256.0)), 0, 255);
  }
  return table;
}

double CDistanceTable::Gauss(double x, double power) {
  if (power != 1.0) x = std::pow(x, power);
  return std::exp(x * x / kBellDivisor);
}

}  // namespace sarn
