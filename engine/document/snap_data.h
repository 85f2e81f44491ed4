#pragma once
// One saved brush ruler of a document: a named copy of the geometry of the ruler in
// use. A new record is all zero and empty; copies are deep.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

struct CSnapData {
  std::u16string name;
  int32_t type = 0;                      // 0 parallel, 1 radial, 2 circle, 3 curve, 4 vanishing point
  double angle = 0.0;                    // radians (parallel)
  std::vector<CVector2<double>> points;  // curve control points
  bool ellipse = false;                  // curve
  int32_t x = 0;                         // radial and circle centre
  int32_t y = 0;
  std::array<CVector2<double>, 4> vanish{};
  int32_t vanishCount = 0;
};

}  // namespace sarn
