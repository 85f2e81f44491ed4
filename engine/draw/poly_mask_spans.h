#pragma once
// The scratch coverage mask of the polygon fills: spans of one image row are drawn
// into mask rows 0 .. 3 (one per sample row) and the record below keeps what the
// composite needs to find, read and reset every byte they wrote.

#include <climits>

#include "engine/raster/image8.h"

namespace sarn {

struct TPolyMaskSpans {
  bool any = false;       // at least one span was drawn
  double minL = 0.0;      // smallest left end
  double maxR = 0.0;      // largest right end
  int minTruncL = 0;      // smallest trunc(l)
  int maxTruncR = 0;      // largest trunc(r)
  // The rightmost pixel x0 of a whole-pixel span narrower than a pixel that starts
  // in the right half of its pixel: such a span writes pixel x0 > trunc(r).
  int narrowMax = INT_MIN;

  // first .. last (in: the rule's range of the row) widened to the narrow spans'
  // pixels and clamped to a row of width pixels. False when no span was drawn.
  bool Columns(int width, int* first, int* last) const;
};

// Draws the span (l, r) into row k of the mask with value alpha at opacity 255: a
// whole pixel's byte becomes alpha, an anti-aliased end pixel's byte moves toward
// alpha by its coverage. Finite ends are expected (the crossing rows hand out only
// such ends). Records the span in spans.
void DrawPolyMaskSpan(CImage8& mask, int k, double l, double r, unsigned char alpha, bool antialias,
                      TPolyMaskSpans& spans);

// Whether mask can serve as the scratch mask of an image width pixels wide.
inline bool PolyMaskFits(const CImage8& mask, int width) {
  return mask.pixels != nullptr && mask.width >= width && mask.height >= 4;
}

// Reads the four mask bytes of column x, resets them to 0 and returns their mean.
inline int TakePolyCoverage(CImage8& mask, int x) {
  TBpp8* p = mask.pixels + x;
  const size_t s = static_cast<size_t>(mask.stride);
  const int sum = p[0].v + p[s].v + p[2 * s].v + p[3 * s].v;
  p[0].v = 0;
  p[s].v = 0;
  p[2 * s].v = 0;
  p[3 * s].v = 0;
  return sum >> 2;
}

}  // namespace sarn
