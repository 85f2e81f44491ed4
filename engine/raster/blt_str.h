#pragma once
// Stretched row kernels into 32-bit rows. Destination pixel dx + i samples source
// pixel (pos + i * step) >> 16 (16.16 fixed point, arithmetic shift). The caller
// keeps every sampled position inside the source row; srcW is not read. Only the
// codes 0 (copy), 6 (normal) and 28 (normal onto destination alpha) are implemented.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dx, int count, int pos,
            int srcW, int step);
void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dx, int count, int pos, int srcW,
            int step);
// Packed source bits: the sample is bit (p >> 16) % 8 of byte p >> 19.
void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dx, int count, int pos, int srcW,
            int step);

}  // namespace sarn
