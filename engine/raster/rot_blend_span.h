#pragma once
// The bilinear row of the turned canvas view: n destination pixels sampled from a
// 32-bit source at 16.16 positions (u, v), (u + du, v + dv), ... Every sample's
// 2 x 2 block must lie inside the source. A uniform block is copied whole (alpha
// included); any other block is blended by the bilinear weights (adding up to 255)
// into an opaque pixel whose colours are not weighted by alpha.

#include <cstdint>

#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// src is the source's first pixel, stride its width in pixels.
void RotBlendSpan32(const TBpp32* src, int stride, int rows, int64_t u, int64_t v, int64_t du, int64_t dv,
                    int n, TBpp32* out);

// The same row at a given instruction set (Base is the portable twin); false when
// the processor lacks it.
bool RotBlendSpan32At(TSimdLevel level, const TBpp32* src, int stride, int rows, int64_t u, int64_t v,
                      int64_t du, int64_t dv, int n, TBpp32* out);

}  // namespace sarn
