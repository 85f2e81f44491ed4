/*
 * Draws concentration lines. The base class checks parameters and draws each wedge. Rasterlize
 * works out the outer radius from the area's farthest corner, spaces the lines round the centre
 * with random jitter, and sets how far in each one reaches. The three target overloads set one
 * target and its colour, then share that drawing.
 */
#include "engine/filters/filter_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/util/random_value.h"

namespace sarn {

void CFilterLine::Rasterlize(NRECT* rect, double scale, double cx, double cy) {
  if (!Begin(rect, scale) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(aspect)) return;
  constexpr double kPi = std::numbers::pi;
  const NRECT& r = *rect;
  const double x0 = r.x, y0 = r.y, x1 = double(r.x) + r.width, y1 = double(r.y) + r.height;
  double R = 0.0;
  FarLength(cx, cy, x0, y0, &R);
  FarLength(cx, cy, x1, y0, &R);
  FarLength(cx, cy, x0, y1, &R);
  FarLength(cx, cy, x1, y1, &R);
  cx -= offsetX;
  cy -= offsetY;
  // Line count is the circumference at R over the line width, times density: R = 1000, width 10,
  // density 1 gives about 628.
  const double n = 2.0 * kPi * R / width * density;
  if (!UsableCount(n)) return;
  const double step = 2.0 * kPi / n;
  const double sx = aspect < 0 ? 1.0 + aspect / 2.0 : 1.0;
  const double sy = aspect > 0 ? 1.0 - aspect / 2.0 : 1.0;
  // The outer radius grows by half the squash so the squashed figure still reaches R.
  const double ro = R * (1.0 + std::fabs(aspect) / 2.0);
  for (int i = 0; i < n; ++i) {
    const double r1 = Frand();
    const double angle = i * step + step * r1 * spacingRandom;
    const double r2 = Frand();
    // v is the inner end as a fraction of ro: length 0.3 with no randomness puts it at 0.7.
    double v = std::min(1.0, 1.0 - length * (1.0 - r2 * lengthRandom));
    // The wave only shortens lines, since subtracting wavePower again keeps v at or below its
    // unwaved value.
    if (waveCount != 0) v = v - wavePower * std::sin(waveCount * (angle - 2.0 * kPi * wavePhase)) - wavePower;
    v = std::clamp(v, 0.0, 1.0);
    const double ri = v * ro;
    const double c = std::cos(angle), s = std::sin(angle);
    const CVector2<double> outer(cx + ro * c * sx, cy + ro * s * sy);
    const CVector2<double> inner(cx + ri * c * sx, cy + ri * s * sy);
    const double hw = LineHalfWidth(scale, Frand());
    DrawOne(i, n, outer, inner, hw, scale, TOutline::kTriangle, 0.0, 0.0);
  }
}

void CFilterLine::Rasterlize(CImageTile32* dst, NRECT* rect, double scale, double cx, double cy, TBpp32 colour) {
  target32 = dst;
  colour32 = colour;
  Rasterlize(rect, scale, cx, cy);
}

void CFilterLine::Rasterlize(CImageTile8* dst, NRECT* rect, double scale, double cx, double cy, TBpp8 value) {
  target8 = dst;
  value8 = value;
  Rasterlize(rect, scale, cx, cy);
}

void CFilterLine::Rasterlize(CImageTile1* dst, NRECT* rect, double scale, double cx, double cy, TBpp1 value) {
  target1 = dst;
  value1 = value;
  Rasterlize(rect, scale, cx, cy);
}

}  // namespace sarn
