/*
 * Converts a dab's centre and radius into fixed-point units and precomputes the squared radius and
 * the fade-table scaling.
 */
#include "engine/brush/round_dab_geometry.h"

namespace sarn {

void TRoundDabGeometry::Init(double x, double y, double r, int unitsPerPixel) {
  unit = unitsPerPixel;
  cx = static_cast<int64_t>(x * unitsPerPixel);
  cy = static_cast<int64_t>(y * unitsPerPixel);
  radius = static_cast<int64_t>(r * unitsPerPixel);
  radius2 = radius * radius;
  // Example, r = 4 at unit 8: radius 32, radius2 1024, fadeDivisor 4, fadeScale 16, so a point on
  // the rim gets fade index 16.
  fadeScale = static_cast<int64_t>(4.0 * r);
  fadeDivisor = radius2 / 256;
}

}  // namespace sarn
