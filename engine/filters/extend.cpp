/*
 * Dilates an 8-bit mask in two separable passes: a horizontal maximum from the image into a work
 * image, then a vertical maximum from the work image back into the image. Together they give the
 * square-window maximum. The work image is allocated before the image is touched, so a failed
 * allocation leaves the image as it was.
 */
#include "engine/filters/extend.h"

#include <algorithm>
#include <cstdint>

namespace sarn {

bool Extend(CImage8* image, int n, ProgressCallback callback) {
  if (!image || !image->pixels) return false;
  const int w = image->width;
  const int h = image->height;
  CImage8 work;
  if (!work.Resize(w, h) || work.width != w || work.height != h) return false;
  work.Fill(TBpp8(0));
  // A window wider than the image reaches no further pixels.
  n = std::clamp(n, 0, std::max(w, h));

  const auto at = [](const CImage8* img, int x, int y) -> uint8_t {
    return img->pixels[static_cast<size_t>(y) * img->stride + x].v;
  };

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t m = at(image, x, y);
      // The scan stops once m reaches 255, since no neighbour can exceed it.
      for (int d = -n; d <= n && m < 255; ++d) {
        const int xx = x + d;
        if (xx >= 0 && xx < w) m = std::max(m, at(image, xx, y));
      }
      if (m != 0) work.PixelSetNC(x, y, TBpp8(m));
    }
    CallbackPercent(callback, static_cast<double>(y) / h * 100.0 * 0.5);
  }

  // Cleared first because only non-zero maxima are written back.
  image->Fill(TBpp8(0));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      uint8_t m = at(&work, x, y);
      for (int d = -n; d <= n && m < 255; ++d) {
        const int yy = y + d;
        if (yy >= 0 && yy < h) m = std::max(m, at(&work, x, yy));
      }
      if (m != 0) image->PixelSetNC(x, y, TBpp8(m));
    }
    CallbackPercent(callback, static_cast<double>(x) / w * 100.0 * 0.5 + 50.0);
  }
  return true;
}

}  // namespace sarn
