/*
 * Scatters spikes around an ellipse the size of rect, centred on (cx, cy) less offsetX/offsetY,
 * and hands each to DrawOne. The count follows the ellipse size over the line width times density.
 * Each spike gets a jittered angle, a randomly shortened length kept centred on the full one, an
 * optional inward wave and a random half width. The typed overloads only set the target and value,
 * then run the untyped pass.
 */
#include "engine/filters/filter_uni.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/util/random_value.h"

namespace sarn {

void CFilterUni::Rasterlize(NRECT* rect, double scale, double cx, double cy) {
  if (!Begin(rect, scale) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(taperCentre) ||
      !std::isfinite(offsetRandom))
    return;
  constexpr double kPi = std::numbers::pi;
  const double rx = rect->width / 2;
  const double ry = rect->height / 2;
  cx -= offsetX;
  cy -= offsetY;
  // With rx = ry = 100, width 2 and density 1, n ≈ 444.3; the int loop below compares against it
  // and draws spikes 0 .. 444.
  const double n = (rx == 0 && ry == 0) ? 0.0 : 2.0 * kPi * std::sqrt(rx * rx + ry * ry) / width * density;
  if (!UsableCount(n)) return;
  const double step = 2.0 * kPi / n;
  TOutline outline = TOutline::kBand;
  if (taperOuter && taperInner) {
    outline = TOutline::kDiamond;
  } else if (taperOuter || taperInner) {
    outline = TOutline::kTriangle;
  }
  for (int i = 0; i < n; ++i) {
    const double r1 = Frand();
    const double r2 = Frand();
    const double angle = i * step + r1 * step * spacingRandom;
    const double len = length * (1.0 - r2 * lengthRandom);
    // With length 0.6, lengthRandom 0.5 and r2 = 1, len is 0.3 and shift 0.15 before the random
    // part. The spike then runs from 0.55 to 0.85 of the radius, around the same 0.7 midpoint as
    // the full 0.4 .. 1.0 spike.
    const double shift = (length - len) / 2.0 + Frand() * offsetRandom;
    // A shortened spike keeps the middle of a full one.
    double inner = 1.0 - len - shift;
    double outer = 1.0 - shift;
    if (waveCount != 0) {
      const double s = wavePower * std::sin(waveCount * (angle - 2.0 * kPi * wavePhase));
      // Subtracting s + wavePower moves both ends inward by 0 to 2 wavePower (for non-negative
      // wavePower), so the wave only pulls spikes towards the centre.
      inner -= s + wavePower;
      outer -= s + wavePower;
    }
    inner = std::clamp(inner, 0.0, 1.0);
    outer = std::clamp(outer, 0.0, 1.0);
    const double c = std::cos(angle), s = std::sin(angle);
    // Ends are scaled by rx along x and ry along y, so they lie on the ellipse, not a circle.
    const CVector2<double> in(cx + inner * rx * c, cy + inner * ry * s);
    const CVector2<double> out(cx + outer * rx * c, cy + outer * ry * s);
    const double hw = LineHalfWidth(scale, Frand());
    // A spike pointed only at its outer end is a triangle standing on its inner end.
    DrawOne(i, n, out, in, hw, scale, outline, taperCentre, 0.0, outline == TOutline::kTriangle && !taperInner);
  }
}

void CFilterUni::Rasterlize(CImageTile32* dst, NRECT* rect, double scale, double cx, double cy, TBpp32 colour) {
  target32 = dst;
  colour32 = colour;
  Rasterlize(rect, scale, cx, cy);
}

void CFilterUni::Rasterlize(CImageTile8* dst, NRECT* rect, double scale, double cx, double cy, TBpp8 value) {
  target8 = dst;
  value8 = value;
  Rasterlize(rect, scale, cx, cy);
}

void CFilterUni::Rasterlize(CImageTile1* dst, NRECT* rect, double scale, double cx, double cy, TBpp1 value) {
  target1 = dst;
  value1 = value;
  Rasterlize(rect, scale, cx, cy);
}

}  // namespace sarn
