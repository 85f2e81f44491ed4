#pragma once
// Vectorised rows of the 32<-32 kernel for its hottest codes. They give bit for bit
// the results of the per-pixel functions of pixel.h, which stay the reference and
// finish the rows (the tail of fewer than eight pixels, the other codes).

#include "engine/raster/blt_type.h"
#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// Runs code t over the first pixels of the row, in whole groups of eight, and returns
// how many it did: 0 when the code has no fast path or when s and d overlap without
// being the same row (the per-pixel loop then keeps its left-to-right order).
int BltRow32Fast(TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op);

// Code t of an 8-bit coverage source in the colour `color` (as the 32<-8 kernel gives
// it), in whole groups of eight; returns how many pixels it did, 0 for a code without
// a fast row (those it has: 6, and 28 to 38 but 33).
int BltRow32From8Fast(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count, uint8_t op);

// Lays each pixel of d over the opaque-or-not pixel under[i] as the checker merge
// does (alpha 255 kept, alpha 0 replaced by under[i] whole, otherwise
// floor((d * a + u * (255 - a)) / 255) with alpha 255), in whole groups of eight;
// returns how many pixels it did.
int MergeUnderRowFast(TBpp32* d, const TBpp32* under, int count);

// Widens count bytes of 1-bit pixels (lowest bit first) to 8 * count coverage bytes,
// 255 for a set bit and 0 for a clear one; false when no bit is set.
bool ExpandBitsToCoverage(const TBpp1* bits, int count, TBpp8* coverage);

// For count bytes of 1-bit pixels (lowest bit first), d[i] becomes color where bit
// i is set and is left where it is clear: 8 * count pixels.
void PaintBits(const TBpp1* bits, int count, TBpp32 color, TBpp32* d);

// The rows above use the widest instruction set the processor has (simd_level.h);
// the tests run each available one against the reference.
// BltRow32Fast on the given instruction set; 0 when the processor lacks it.
int BltRow32FastAt(TSimdLevel level, TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op);
int MergeUnderRowFastAt(TSimdLevel level, TBpp32* d, const TBpp32* under, int count);
int BltRow32From8FastAt(TSimdLevel level, TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count,
                        uint8_t op);
// ExpandBitsToCoverage on the given instruction set; false when the processor lacks it.
bool ExpandBitsToCoverageAt(TSimdLevel level, const TBpp1* bits, int count, TBpp8* coverage);
// PaintBits on the given instruction set; false, with nothing done, when the
// processor lacks it.
bool PaintBitsAt(TSimdLevel level, const TBpp1* bits, int count, TBpp32 color, TBpp32* d);

}  // namespace sarn
