#pragma once
// Row kernels that paint info->color through an 8-bit coverage row and an 8-bit mask
// row; mask[sx + i] belongs to src[sx + i]. The strength of a pixel is
// floor(v * op / 255), reduced by the mask.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

// Codes 6, 22, 28. A null mask does nothing.
void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int sx, TBpp32* dst, int dx, int count,
             const TBpp8* mask);
// Codes 6 and 17 (identical).
void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int sx, TBpp8* dst, int dx, int count,
             const TBpp8* mask);
// Codes 2 (set) and 4 (clear) where both mask and source are at least 128.
void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int sx, TBpp1* dst, int dx, int count,
             const TBpp8* mask);

}  // namespace sarn
