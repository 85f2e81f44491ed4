#include "engine/input/floating_transform.h"

#include <cmath>
#include <numbers>

namespace sarn {

std::array<CVector2<double>, 4> AffineCorners(const TFloatingTransform& f) {
  // Whole half sizes, as the view places the affine preview (a transform's box has
  // even sides).
  const int hw = f.rect.width / 2;
  const int hh = f.rect.height / 2;
  const double c = std::cos(f.rot), s = std::sin(f.rot);
  const double mx = f.rect.x + hw + f.ofsX;
  const double my = f.rect.y + hh + f.ofsY;
  const double at[4][2] = {{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}};
  std::array<CVector2<double>, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    const double x = at[i][0] * hw * f.zoomX;
    const double y = at[i][1] * hh * f.zoomY;
    out[i] = CVector2<double>(x * c - y * s + mx, x * s + y * c + my);
  }
  return out;
}

double TransformRotOnce(double a) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

}  // namespace sarn
