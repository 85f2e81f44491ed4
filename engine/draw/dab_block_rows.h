#pragma once
// Whole small dabs at once: their weights laid out as a block of rows of a fixed
// width (a multiple of 16 pixels up to 64, 0 where the dab does not reach), written into the rows
// of one tile with no per-row set-up. Each has a plain twin the tests hold it to.

#include <cstdint>

#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// dst[y * stride + x] = max(dst[y * stride + x], w[y * wStride + x]) for x < width,
// y < rows; width is a multiple of 16.
void MaxBlockRows8(uint8_t* dst, int stride, const uint8_t* w, int wStride, int width, int rows);
void MaxBlockRows8Plain(uint8_t* dst, int stride, const uint8_t* w, int wStride, int width, int rows);

// The colour at weight k[y * kStride + x] onto the destination's alpha (as the dab
// fills write a pixel onto it; a weight of 0 leaves the pixel alone) for x < width,
// y < rows, stride in pixels; width is a multiple of 16. Transparent pixels, pixels of
// the colour and opaque ones go in vector lanes, others one by one.
void OwnColourBlockRows32Plain(TBpp32* dst, int stride, const uint8_t* k, int kStride, int width, int rows,
                               TBpp32 colour);
// At the given level; false (nothing written) when the processor lacks it or the
// level has no vector form of these rows (Base: the fills keep their own rows).
bool OwnColourBlockRows32At(TSimdLevel level, TBpp32* dst, int stride, const uint8_t* k, int kStride,
                            int width, int rows, TBpp32 colour);
// Whether the processor has a level with a vector form of these rows.
bool OwnColourBlockRows32Available();
// At the widest level the processor has (the plain rows without one).
void OwnColourBlockRows32(TBpp32* dst, int stride, const uint8_t* k, int kStride, int width, int rows,
                          TBpp32 colour);

}  // namespace sarn
