/*
 * Paints the filled part of a slider track and its frame, and turns slider doubles into ints
 * without an undefined cast. DrawTrackbarGrad blends each column by its position, and
 * DrawTrackbarFrame draws four grey lines.
 */
#include "engine/util/trackbar/trackbar_grad.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_line.h"
#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {

void DrawTrackbarGrad(CImage32* image, int end) {
  if (!image || end < 0) return;
  const int width = image->width;
  // Columns beyond the image would be skipped by PixelSet anyway.
  const int last = std::min(end, width - 1);
  const TBpp32 base = UIColorHighlight2();
  const TBpp32 over = UIColorHighlight();
  const TBpp32 thumb = UIColorHighlight3();
  for (int x = 0; x <= last; ++x) {
    TBpp32 colour = thumb;
    if (x != end) {
      colour = base;
      // Done in 64 bits so that 255 * x cannot overflow. For width 100, column 50 gets 127 and
      // column 99 gets 252, so even the last column never reaches the full highlight.
      const auto op = static_cast<uint8_t>(255 * static_cast<long long>(x) / width);
      PixelSet(&colour, &over, op);
    }
    for (int y = 0; y < image->height; ++y) image->PixelSet(x, y, colour);
  }
}

void DrawTrackbarFrame(CImageViewWin32* image, int width, int height) {
  const int w = width - 1 > 0 ? width - 1 : 1;
  const int h = height - 1 > 0 ? height - 1 : 1;
  const TBpp32 grey = Bpp32(0xFF606060);
  DrawLine(image, 0, 0, w, 0, grey, 255);
  DrawLine(image, 0, h, w, h, grey, 255);
  // The side lines start at row 1 and stop at h - 1 because the top and bottom lines already paint
  // the corners.
  DrawLine(image, 0, 1, 0, h - 1, grey, 255);
  DrawLine(image, w, 1, w, h - 1, grey, 255);
}

int TrackbarTrunc(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1073741824.0;  // 2^30
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace sarn
