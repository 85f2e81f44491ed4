/*
 * Fills the cosine ease table and samples an 8-bit image bilinearly, passing both fractions
 * through the table when one is given; the two pairs of each row are blended first, then the two
 * rows.
 */
#include "engine/raster/pixel_get_bl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/raster/image_access.h"

namespace sarn {

void CEaseFunction::SetCosine() {
  for (int i = 0; i < 256; ++i) {
    table[i] = static_cast<int32_t>((1.0 - std::cos(std::numbers::pi * i / 255.0)) * 0.5 * 255.0 + 0.5);
  }
}

namespace {

inline int WrapOnce(int v, int size) {
  if (v < 0) v += size;
  if (v >= size) v -= size;
  return v;
}

}  // namespace

bool PixelGetBL(const CImage8* img, int x16, int y16, TBpp8& out, const CEaseFunction* ease, bool loop) {
  out = TBpp8();
  // A missing image still reports success, with out already 0.
  if (!img) return true;
  int x0 = (x16 >> 16) - 1, x1 = x16 >> 16;
  int y0 = (y16 >> 16) - 1, y1 = y16 >> 16;
  // Only one wrap: a place more than one size outside stays outside and reads 0.
  if (loop) {
    x0 = WrapOnce(x0, img->width);
    x1 = WrapOnce(x1, img->width);
    y0 = WrapOnce(y0, img->height);
    y1 = WrapOnce(y1, img->height);
  }
  const int q00 = ImagePixelGet(*img, x0, y0).v;
  const int q10 = ImagePixelGet(*img, x1, y0).v;
  const int q01 = ImagePixelGet(*img, x0, y1).v;
  const int q11 = ImagePixelGet(*img, x1, y1).v;
  int u = (x16 >> 8) & 255;
  int v = (y16 >> 8) & 255;
  if (ease) {
    // Kept in range so that a stray entry cannot take the blend outside 0..255.
    u = std::clamp<int>((*ease)[u], 0, 255);
    v = std::clamp<int>((*ease)[v], 0, 255);
  }
  // With u = 0 this is Div255(255 * q00), exactly q00.
  const int top = Div255(u * q10 + (255 - u) * q00);
  const int bottom = Div255(u * q11 + (255 - u) * q01);
  out = TBpp8(static_cast<uint8_t>(Div255(v * bottom + (255 - v) * top)));
  return true;
}

}  // namespace sarn
