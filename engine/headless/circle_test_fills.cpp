/*
 * Provides alternative circle fills for the benchmark to time against the engine's own. Two of
 * them draw aliased discs as one span per row of the clipped box, through a shared helper. The
 * third draws the anti-aliased 8-bit dab through the sampler and the row fill.
 */
#include "engine/headless/circle_test_fills.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/dab_box.h"
#include "engine/draw/fill_line_info.h"
#include "engine/draw/fill_line_tile.h"

namespace sarn {
namespace {

// One span per row of the clipped box, the ends compared as doubles: a row is
// skipped when its right end is left of the image, even by less than a pixel.
template <class TDst, class TSpan>
bool TestFillSpans(TDst* dst, double cx, double cy, double r, TSpan span) {
  TClipFillInfo box;
  if (!DabClipBox(dst->Width(), dst->Height(), cx, cy, r, &box)) return false;
  const double width = dst->Width();
  for (int y = box.y; y < box.y + box.h; ++y) {
    // This is the chord's half-width at the row index itself. Example: cx = cy = 10, r 5 and y 13
    // give d 16, s 4 and a span from 6 to 14. Rows at or beyond the radius are skipped.
    const double d = r * r - (y - cy) * (y - cy);
    if (d <= 0.0) continue;
    const double s = std::sqrt(d);
    const double right = cx + s;
    const double left = cx - s;
    if (right < 0.0 || left >= width) continue;
    // Ends truncate toward zero, and start is clamped so it never goes below 0.
    const int start = left < 0.0 ? 0 : static_cast<int>(left);
    const int end = static_cast<int>(std::min(right, width));
    span(start, end, y);
  }
  return true;
}

}  // namespace

bool FillCircle32_Fast(CImageTile32* dst, double cx, double cy, double r, CCircleInfo<TBpp32>* info) {
  if (!dst || !info) return false;
  const TBpp32 colour = info->colour;
  return TestFillSpans(dst, cx, cy, r,
                       [&](int x0, int x1, int y) { dst->DrawXLine(x0, x1, y, colour, 255); });
}

bool FillCircleAA8_Test(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                        double cx, double cy, double r, CCircleInfo<TBpp8>* info) {
  if (!dst || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(dst->Width(), dst->Height(), cx, cy, r, &box)) return false;
  CFillLineInfo<TBpp8> line;
  line.Init(info, &box, cx, cy, r, true);
  FillLineTileRows(dst, mask, maskOffsetX, maskOffsetY, line, box.y, box.y + box.h, true);
  return true;
}

bool FillCircle8Fast_Test(CImageTile8* dst, double cx, double cy, double r, CCircleInfo<TBpp8>* info) {
  if (!dst || !info) return false;
  return TestFillSpans(dst, cx, cy, r, [&](int x0, int x1, int y) {
    if (info->maxMode) {
      dst->DrawXLineAbove(x0, x1, y, info->colour, info->opacity);
    } else {
      dst->DrawXLine(x0, x1, y, info->colour, info->opacity);
    }
  });
}

}  // namespace sarn
