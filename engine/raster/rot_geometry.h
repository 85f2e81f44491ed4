#pragma once
// The geometry of the rotate-and-scale blits with the destination centre rounded to
// whole pixels (BltRot, BltRotSlow, and the whole-layer turn of rotated_tiles.h),
// kept in one place so that every one of them samples the very same 16.16
// positions: row starts computed per row in doubles, column steps added exactly.

#include <cstdint>

#include "engine/raster/rect.h"

namespace sarn {

template <class T>
struct CVector2;

// One blit: the clipped rectangle, the rounded centre and the 16.16 column steps.
struct TRotGeometry {
  NRECT rect;
  double r, sx, sy, c, s;
  int halfW, halfH, cx, cy;
  int64_t du, dv;
};

// Sets g up for a w x h destination; false when nothing is to be drawn (a zero or
// non-finite scale, an empty rectangle, positions beyond 64 bits).
bool RotGeometry(int w, int h, double angle, double scale, const CVector2<double>* axis, int x, int y, int width,
                 int height, int cx, int cy, TRotGeometry* g);

// The 16.16 source position of the first pixel (g.rect.x) of row y.
void RotRowStart(const TRotGeometry& g, int y, int64_t* u, int64_t* v);

// The columns k of a row of n pixels starting at (u, v) (0 <= k < n) whose position
// lies in [loU, hiU) and [loV, hiV), as [k0, k1); false when there is none.
bool RotRowSpan(const TRotGeometry& g, int64_t u, int64_t v, int64_t loU, int64_t hiU, int64_t loV, int64_t hiV,
                int n, int* k0, int* k1);

}  // namespace sarn
