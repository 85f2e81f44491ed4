#pragma once
// Noise of tiled images: uniform random offsets on 32-bit and 8-bit pixels, random
// flips of 1-bit pixels. Every call restarts the engine-wide generator from the
// noise seed, so that a preview and the final result with the same seed and the
// same pixels give the same noise. The generator is shared with the other users of
// the engine's rand on the same thread.

#include <cstdint>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Sets the process-wide noise seed (0 at start); the filters use its low 32 bits.
void NoiseSeed(uint64_t seed);
uint64_t GetNoiseSeed();

// M = max(1, (int)amount); offsets rand() % M - M / 2.
// 32-bit: only pixels with alpha > 0 draw numbers and change; mode 0 draws one offset
// per channel (red, green, blue in this order), mode 1 one for all three; other
// modes change nothing. 8-bit: one draw for every pixel of the rectangle. 1-bit:
// each pixel flips when (rand() & 255) < min(M, 128); with a mask only pixels whose
// mask value is 128 or more. The one-image forms read from a copy they make. Always
// true.
bool Noise(CFilterInfo* info, CImageTile32& img, double amount, int mode);
bool Noise(CFilterInfo* info, CImageTile8& img, double amount);
bool Noise(CFilterInfo* info, CImageTile1& img, double amount);
bool Noise(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double amount, int mode);
bool Noise(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double amount);
bool Noise(CFilterInfo* info, const CImageTile1& src, CImageTile1& dst, double amount);

}  // namespace sarn
