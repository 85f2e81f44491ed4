#include "engine/raster/rot_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/raster/blt_rot32.h"
#include "engine/raster/fixed_span.h"
#include "engine/raster/vector2.h"

namespace sarn {

bool RotGeometry(int w, int h, double angle, double scale, const CVector2<double>* axis, int x, int y, int width,
                 int height, int cx, int cy, TRotGeometry* g) {
  if (scale == 0.0) return false;
  if (!BltRotClip(w, h, x, y, width, height, &g->rect)) return false;
  g->r = 1.0 / scale;
  g->sx = axis ? axis->x : 1.0;
  g->sy = axis ? axis->y : 1.0;
  // Values that are not finite numbers have no position to sample.
  if (!std::isfinite(g->r) || !std::isfinite(angle) || !std::isfinite(g->sx) || !std::isfinite(g->sy))
    return false;
  // A scale so small that the 16.16 positions leave 62 bits shows nothing either
  // (only a single pixel at the very centre could reach the source).
  if (!(std::fabs(g->r) * std::max(std::fabs(g->sx), std::fabs(g->sy)) * (2.0 + w + h) * 65536.0 <
        kPositionLimit))
    return false;
  g->c = std::cos(angle);
  g->s = std::sin(angle);
  g->halfW = w / 2;
  g->halfH = h / 2;
  g->cx = cx;
  g->cy = cy;
  g->du = Fixed16(g->sx * g->r * g->c * 65536.0);
  g->dv = Fixed16(g->sx * g->r * g->s * 65536.0);
  return true;
}

void RotRowStart(const TRotGeometry& g, int y, int64_t* u, int64_t* v) {
  const double dx = g.sx * (g.rect.x - g.halfW);
  const double dy = g.sy * (y - g.halfH);
  *u = Fixed16(((dx * g.r) * g.c - (dy * g.r) * g.s + (g.cx + 0.5)) * 65536.0);
  *v = Fixed16(((dx * g.r) * g.s + (dy * g.r) * g.c + (g.cy + 0.5)) * 65536.0);
}

bool RotRowSpan(const TRotGeometry& g, int64_t u, int64_t v, int64_t loU, int64_t hiU, int64_t loV, int64_t hiV,
                int n, int* k0, int* k1) {
  int a, b, c, d;
  if (!FixedSpan(u, g.du, loU, hiU, n, &a, &b) || !FixedSpan(v, g.dv, loV, hiV, n, &c, &d)) return false;
  *k0 = std::max(a, c);
  *k1 = std::min(b, d);
  return *k0 < *k1;
}

}  // namespace sarn
