#pragma once
// Test polygons shared by the polygon-fill tests.

#include <cmath>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

// A five-pointed star drawn in one stroke: its centre pentagon is crossed twice by
// the outline, so it is a hole under even-odd and filled under non-zero.
inline std::vector<CVector2<double>> Pentagram(double cx, double cy, double r) {
  std::vector<CVector2<double>> pts;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

// A bar over rows 0 .. 5 with `teeth` teeth hanging from it down to row 10: each row
// of the teeth has 2 x teeth crossings.
inline std::vector<CVector2<double>> Comb(int teeth) {
  std::vector<CVector2<double>> pts = {{0, 0}, {4.0 * teeth, 0}, {4.0 * teeth, 5}};
  for (int i = teeth - 1; i >= 0; --i) {
    pts.emplace_back(4 * i + 3, 5);
    pts.emplace_back(4 * i + 3, 10);
    pts.emplace_back(4 * i + 1, 10);
    pts.emplace_back(4 * i + 1, 5);
  }
  pts.emplace_back(0, 5);
  return pts;
}

}  // namespace sarn
