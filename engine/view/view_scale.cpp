/*
 * Splits a zoom factor into a mip level, a power-of-two draw scale and the residual left for the
 * final blit, combining ViewLevelOf and PreStretchOf.
 */
#include "engine/view/view_scale.h"

namespace sarn {

void ViewLevelOf(double zoom, int* level, double* levelScale) {
  int l = -1;
  double s = 1.0;
  if (zoom > 0.5) {
    l = 0;
  } else {
    double lower = 0.25;  // 2^-(L+1) for L = 1
    // For zoom 0.3, the first pass has lower 0.25 and 0.3 exceeds it, giving level 1 and scale
    // 0.5.
    for (int k = 1; k <= 6; ++k, lower *= 0.5) {
      if (zoom > lower) {
        l = k;
        s = lower * 2.0;
        break;
      }
    }
  }
  if (level) *level = l;
  if (levelScale) *levelScale = s;
}

int PreStretchOf(double zoom) {
  for (int t = 2; t <= 64; t *= 2) {
    if (zoom <= t) return t;
  }
  return 128;
}

TViewScale ViewScaleOf(double zoom) {
  TViewScale v;
  ViewLevelOf(zoom, &v.level, &v.levelScale);
  if (zoom > 1.0) {
    // For example, zoom 3 gives draw scale 4 and residual 0.75.
    v.drawScale = PreStretchOf(zoom);
    v.residualScale = zoom / v.drawScale;
  } else if (v.level < 0) {
    v.drawScale = 1.0;
    v.residualScale = 1.0;
  } else {
    v.drawScale = v.levelScale;
    v.residualScale = zoom / v.levelScale;
  }
  return v;
}

}  // namespace sarn
