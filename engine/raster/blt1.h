#pragma once
// Row kernels into packed 1-bit rows (pixel x is bit x % 8 of byte x / 8); dx counts
// bits, and only the bits dx .. dx + count - 1 of the destination change.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

// Packed source bits; sx counts bits.
void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int sx, TBpp1* dst, int dx, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int sx, TBpp1* dst, int dx, int count);
void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int sx, TBpp1* dst, int dx, int count);

}  // namespace sarn
