#pragma once
// Rows of composite pixels compared with a seed's colour, one bit a pixel, and the
// runs of set bits read straight from the words: a large seed fill needs only the
// runs of the rows it has not walked, so the rows never become bytes.

#include <cstdint>
#include <vector>

#include "engine/raster/pixel.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// Bit i of bits[i / 64] (lowest bit first) becomes whether p[i] equals target, for
// i in [0, n); the bits of the last word past n are 0. bits holds (n + 63) / 64 words.
void MatchWordBits(const TBpp32* p, int n, uint32_t target, uint64_t* bits);
// The same on the given instruction set; false, with nothing written, when the
// processor lacks it.
bool MatchWordBitsAt(TSimdLevel level, const TBpp32* p, int n, uint32_t target, uint64_t* bits);

struct TBitRun {
  int32_t x0, x1;  // [x0, x1)
};
// Appends the maximal runs of set bits among the first n bits, left to right.
void BitRuns(const uint64_t* bits, int n, std::vector<TBitRun>& runs);

}  // namespace sarn
