#include "engine/draw/poly_mask_spans.h"

#include <algorithm>

#include "engine/draw/poly_crossings.h"

namespace sarn {

bool TPolyMaskSpans::Columns(int width, int* first, int* last) const {
  if (!any || width <= 0) return false;
  // A narrow pixel lies at most one column right of its own trunc(r), and never left
  // of its trunc(l), so widening the right end by the rightmost one is enough.
  const int f = std::clamp(*first, 0, width - 1);
  const int l = std::clamp(std::max(*last, narrowMax), 0, width - 1);
  if (f > l) return false;
  *first = f;
  *last = l;
  return true;
}

void DrawPolyMaskSpan(CImage8& mask, int k, double l, double r, unsigned char alpha, bool antialias,
                      TPolyMaskSpans& spans) {
  if (antialias) {
    mask.DrawXLineAA(l, r, k, TBpp8(alpha), 255);
  } else {
    const TPolySpanPixels p = PolySpanPixels(l, r);
    mask.DrawXLine(p.x0, p.x1, k, TBpp8(alpha), 255);
    if (p.x0 > PolyTrunc(r)) spans.narrowMax = std::max(spans.narrowMax, p.x0);
  }
  const int tl = PolyTrunc(l);
  const int tr = PolyTrunc(r);
  if (!spans.any) {
    spans.any = true;
    spans.minL = l;
    spans.maxR = r;
    spans.minTruncL = tl;
    spans.maxTruncR = tr;
    return;
  }
  spans.minL = std::min(spans.minL, l);
  spans.maxR = std::max(spans.maxR, r);
  spans.minTruncL = std::min(spans.minTruncL, tl);
  spans.maxTruncR = std::max(spans.maxTruncR, tr);
}

}  // namespace sarn
