#pragma once
// Row kernels into 8-bit rows (same conventions as the 32-bit kernels). An 8-bit
// value is ink: from a 32-bit source, dark opaque pixels give high values.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int sx, TBpp8* dst, int dx, int count);
void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int sx, TBpp8* dst, int dx, int count);
// Packed source bits; sx counts bits.
void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int sx, TBpp8* dst, int dx, int count);

}  // namespace sarn
