/*
 * Draws speed lines. The figure's radius is the distance from the rectangle's centre to its
 * farthest corner, and lines are spaced evenly across that diameter, perpendicular to the angle.
 * Each line starts on the circle's far side and runs along the angle. The three target overloads
 * only set one target and its value, then share the untargeted pass.
 */
#include "engine/filters/filter_ryusen.h"

#include <cmath>

#include "engine/util/random_value.h"

namespace sarn {

void CFilterRyusen::Rasterlize(NRECT* rect, double scale) {
  if (!Begin(rect, scale) || !std::isfinite(angle)) return;
  const NRECT& r = *rect;
  double cx = double(r.x) + r.width / 2;
  double cy = double(r.y) + r.height / 2;
  const double x0 = r.x, y0 = r.y, x1 = double(r.x) + r.width, y1 = double(r.y) + r.height;
  double R = 0.0;
  FarLength(cx, cy, x0, y0, &R);
  FarLength(cx, cy, x1, y0, &R);
  FarLength(cx, cy, x0, y1, &R);
  FarLength(cx, cy, x1, y1, &R);
  cx -= offsetX;
  cy -= offsetY;
  const double D = 2.0 * R;
  // A 200 x 100 rectangle gives R of about 111.8 and D of about 223.6. With width 10 and density
  // 0.5, n is about 11.2, so the loop below (i < n) draws 12 lines.
  const double n = D / width * density;
  if (!UsableCount(n)) return;
  const double spacing = D / n;
  // Spacing works out to width / density, 20 in the example above, so the margin is 40.
  const double margin = std::trunc(2.0 * spacing);
  const CVector2<double> d(std::cos(angle), std::sin(angle));
  const CVector2<double> nrm(-d.y, d.x);
  const CVector2<double> c(cx, cy);
  const TOutline outline = taper ? TOutline::kTriangle : TOutline::kBand;
  for (int i = 0; i < n; ++i) {
    // The three random draws for length, place and width stay in this order for every line,
    // whatever the clip test decides.
    const double L = length * (1.0 - Frand() * lengthRandom) * D;
    // Place runs from -R across the diameter and is pushed forward by up to 2 x spacingRandom
    // spacings.
    const double t = i * spacing - R + 2.0 * Frand() * spacingRandom * spacing;
    const double hw = LineHalfWidth(scale, Frand());
    const CVector2<double> start = c - d * R + nrm * t;
    const CVector2<double> end = c + d * (L - R) + nrm * t;
    DrawOne(i, n, start, end, hw, scale, outline, 0.0, margin);
  }
}

void CFilterRyusen::Rasterlize(CImageTile32* dst, NRECT* rect, double scale, TBpp32 colour) {
  target32 = dst;
  colour32 = colour;
  Rasterlize(rect, scale);
}

void CFilterRyusen::Rasterlize(CImageTile8* dst, NRECT* rect, double scale, TBpp8 value) {
  target8 = dst;
  value8 = value;
  Rasterlize(rect, scale);
}

void CFilterRyusen::Rasterlize(CImageTile1* dst, NRECT* rect, double scale, TBpp1 value) {
  target1 = dst;
  value1 = value;
  Rasterlize(rect, scale);
}

}  // namespace sarn
