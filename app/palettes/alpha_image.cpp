/*
 * Rewrites each pixel in place as a grey from green, with alpha taken from red.
 */
#include "app/palettes/alpha_image.h"

namespace sarn {

void MakeAlphaImage(CImage32& image) {
  for (int y = 0; y < image.height; ++y) {
    TBpp32* row = image.PixelAddress(0, y);
    for (int x = 0; x < image.width; ++x) {
      // Both values are read before the write, which overwrites red.
      const uint8_t a = row[x].r;
      const uint8_t g = row[x].g;
      row[x] = TBpp32(g, g, g, a);
    }
  }
}

}  // namespace sarn
