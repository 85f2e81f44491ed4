#include "engine/draw/shape2.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/draw/geometry.h"
#include "engine/draw/shape.h"

namespace sarn {

void CShape2::Frame(const std::vector<CVector2<double>>& points, double width, bool closed) {
  contours.assign(2, {});
  const size_t m = points.size();
  if (m == 0) return;

  double offset[2];
  double angle;
  if (closed) {
    offset[0] = width;
    offset[1] = 0.0;
    angle = ClockWise(points) == 1 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
  } else {
    offset[0] = width / 2;
    offset[1] = -width / 2;
    angle = std::numbers::pi / 2;
  }
  const double ca = std::cos(angle);
  const double sa = std::sin(angle);
  // The edge a -> b moved sideways by its unit direction turned by the angle.
  auto shifted = [&](const CVector2<double>& a, const CVector2<double>& b, double o) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double ux = len > 0 ? dx / len : dx;
    const double uy = len > 0 ? dy / len : dy;
    const CVector2<double> d((ux * ca - uy * sa) * o, (ux * sa + uy * ca) * o);
    return std::pair(a + d, b + d);
  };
  for (int c = 0; c < 2; ++c) {
    std::vector<CVector2<double>>& contour = contours[c];
    contour.reserve(m);
    for (size_t i = 0; i < m; ++i) {
      const size_t prev = (i + m - 1) % m;
      const size_t next = (i + 1) % m;
      const auto in = shifted(points[prev], points[i], offset[c]);
      const auto out = shifted(points[i], points[next], offset[c]);
      CVector2<double> p;
      // Parallel edges (three points in a row) have no crossing: the point just moves
      // with its edge.
      if (!OutlineCross(in.first, in.second, out.first, out.second, &p)) p = in.second;
      contour.push_back(p);
    }
  }
}

}  // namespace sarn
