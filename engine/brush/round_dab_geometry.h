#pragma once
// The fixed-point geometry of the stamp and finger dabs: the centre and radius at
// 1/unit pixel, which corners of a pixel lie inside the disc, and the index into
// the soft edge's fade table of a point at a given squared distance.

#include <cstdint>

namespace sarn {

struct TRoundDabGeometry {
  int64_t unit = 8;
  // int(cx x unit), int(cy x unit), int(r x unit) and its square.
  int64_t cx = 0;
  int64_t cy = 0;
  int64_t radius = 0;
  int64_t radius2 = 0;
  // int(4 r) and int(radius2 / 256): the fade index is
  // int(d2 / 256) x fadeScale / fadeDivisor.
  int64_t fadeScale = 0;
  int64_t fadeDivisor = 0;

  // The caller has checked that the centre and radius are finite and in range.
  void Init(double x, double y, double r, int unitsPerPixel);
  // Squared distance from the centre of the point (x + fx / unit, y + fy / unit).
  int64_t Distance2(int x, int y, int64_t fx, int64_t fy) const {
    const int64_t dx = unit * x + fx - cx;
    const int64_t dy = unit * y + fy - cy;
    return dx * dx + dy * dy;
  }
  // How many of the four corners of pixel (x, y) lie strictly inside a circle of
  // squared radius r2 (in units).
  int CornersInside(int x, int y, int64_t r2) const {
    return int(Distance2(x, y, 0, 0) < r2) + int(Distance2(x, y, unit, 0) < r2) +
           int(Distance2(x, y, 0, unit) < r2) + int(Distance2(x, y, unit, unit) < r2);
  }
  // The fade-table index of a point at squared distance d2, or -1 when it has none.
  int64_t FadeIndex(int64_t d2) const {
    if (fadeDivisor <= 0) return -1;
    return (d2 / 256) * fadeScale / fadeDivisor;
  }
};

}  // namespace sarn
