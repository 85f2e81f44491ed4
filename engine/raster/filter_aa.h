#pragma once
// Edge smoothing of an 8-bit mask whose values are 0 and 255 (after a bucket fill or
// a magic-wand selection): linear ramps are laid into the empty pixels along every
// horizontal and vertical step of the border, and the ramps are then ORed into the
// mask. Pixels already set are never lowered.

#include <cstddef>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/raster/simd_level.h"

namespace sarn {

// Ramp shapes, by how a run of empty pixels meets the border beside it.
constexpr int kFilterAARising = 0;   // rising towards the far end
constexpr int kFilterAATent = 1;     // up and down again
constexpr int kFilterAAFalling = 2;  // falling from the near end
constexpr int kFilterAAValley = 3;   // down and up again

// Smooths the steps found in rect (null: the whole mask); a ramp may reach beyond
// the rectangle, never beyond the image. Always true.
bool FilterAA(CImageTile8* mask, const NRECT* rect);

// Value j (0 <= j < n) of a ramp of n pixels; 0 for an unknown type.
int FilterAARampValue(int type, int j, int n);

// Lay a ramp of count pixels into img along row y from x (down column x from y),
// each value v over the pixel d as floor((255 v + d (255 - v)) / 255), and advance
// x (y) by count. Places outside the image are skipped.
void FilterAAInterpolateX(CImageTile8& img, int type, int& x, int y, int count);
void FilterAAInterpolateY(CImageTile8& img, int type, int x, int& y, int count);

// How a 128 x 128 tile of the mask reads to the smoothing: with some 0, with none, or
// 255 throughout.
constexpr int kTileHasZero = 0;
constexpr int kTileNoZero = 1;
constexpr int kTileAll255 = 2;
int FilterAATileSolidness(const unsigned char* bits);

// Columns [a, b) of rows [0, rows) of a 128 x 128 tile (0 <= a <= b <= 128, rows at
// most 128), each written as one run of bytes: column x at out + (x - a) * stride.
// The plain form reads pixel by pixel; both write the same bytes.
void FilterAATileColumns(const unsigned char* bits, int a, int b, int rows, unsigned char* out, size_t stride);
void FilterAATileColumnsPlain(const unsigned char* bits, int a, int b, int rows, unsigned char* out,
                              size_t stride);

// The first position from pos on (end at most) where a ramp may start along the
// line here: it reads 0 there and above or below reads 255; end when there is none.
// The lines hold at least end bytes. The At form takes the rows of one instruction
// level (false when the processor lacks it); the plain form reads byte by byte.
int FilterAANextStart(const unsigned char* above, const unsigned char* here, const unsigned char* below, int pos,
                      int end);
bool FilterAANextStartAt(TSimdLevel level, const unsigned char* above, const unsigned char* here,
                         const unsigned char* below, int pos, int end, int* at);
int FilterAANextStartPlain(const unsigned char* above, const unsigned char* here, const unsigned char* below,
                           int pos, int end);

}  // namespace sarn
