#pragma once
// Bilinear sampling of 8-bit images through an optional ease curve, for the noise
// and texture filters. It blends the block one pixel up and to the left of the other
// samplers: with both fractions 0 the sample is pixel (X - 1, Y - 1).

#include <cstdint>

#include "engine/raster/image8.h"
#include "engine/raster/pixel.h"

namespace sarn {

// Entry i replaces the fraction i; entries are expected in 0..255.
struct CEaseFunction {
  int32_t table[256] = {};

  int32_t operator[](int i) const { return table[i]; }
  // The cosine ease trunc((1 - cos(pi * i / 255)) * 0.5 * 255 + 0.5).
  void SetCosine();
};

// Always true. With loop set each place is wrapped once into the image (below 0 the
// size is added, then at or beyond the size it is subtracted); without it, and for
// a place still outside after that, pixels read 0.
bool PixelGetBL(const CImage8* img, int x16, int y16, TBpp8& out, const CEaseFunction* ease, bool loop);

}  // namespace sarn
