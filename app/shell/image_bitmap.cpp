/*
 * Copies an engine image into a new RGB888 QImage pixel by pixel, taking r, g and b from each
 * pixel.
 */
#include "app/shell/image_bitmap.h"

#include "engine/raster/image32.h"

namespace sarn {

QImage SetCImage32(const CImage32& image) {
  const int w = image.width;
  const int h = image.height;
  QImage out(w, h, QImage::Format_RGB888);
  // A null QImage, for example one whose allocation failed, is returned unchanged.
  if (out.isNull()) return out;
  for (int y = 0; y < h; ++y) {
    const TBpp32* src = image.PixelAddress(0, y);
    uchar* dst = out.scanLine(y);
    if (!src) continue;
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[x].r;
      dst[3 * x + 1] = src[x].g;
      dst[3 * x + 2] = src[x].b;
    }
  }
  return out;
}

}  // namespace sarn
