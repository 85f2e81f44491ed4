#pragma once
// A whole 128 x 128 tile of 32-bit pixels written from a tile of coverage through a
// table of the 256 colours a coverage gives: how a large fill paints a tile that did
// not exist before, where each pixel depends on its coverage alone.

#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

inline constexpr int kCoverageTilePixels = 128 * 128;

// out[i] = table[coverage[i]] for the tile's pixels. The rows use the widest
// instruction set the processor has; the result is the same on each.
void CoverageTileToColour(const unsigned char* coverage, const TBpp32 table[256], TBpp32* out);

// The same on the given instruction set; false (nothing written) when the processor
// lacks it. For the tests.
bool CoverageTileToColourAt(TSimdLevel level, const unsigned char* coverage, const TBpp32 table[256],
                            TBpp32* out);

}  // namespace sarn
