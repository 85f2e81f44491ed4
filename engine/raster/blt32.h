#pragma once
// Row kernels into 32-bit rows. Each changes destination pixels dx .. dx + count - 1
// from source pixels sx .. sx + count - 1 by the blend code of the descriptor; a null
// row, count <= 0 or a code the depth pair does not implement changes nothing.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int sx, TBpp32* dst, int dx, int count);
// The source is the coverage of info->color (a zero colour paints opaque black).
void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int sx, TBpp32* dst, int dx, int count);
// Packed source bits (pixel x is bit x % 8 of byte x / 8); sx counts bits.
void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int sx, TBpp32* dst, int dx, int count);

}  // namespace sarn
