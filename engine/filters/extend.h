#pragma once
// Dilation of a flat 8-bit mask with a square window (the outline of text objects).

#include "engine/raster/image8.h"
#include "engine/util/progress.h"

namespace sarn {

// Every pixel becomes the largest value within n pixels in x and in y (a window of
// 2n + 1 a side; 0 outside the image). Progress runs 0..50 over the rows, then
// 50..100 over the columns. False, with the image unchanged, when the work image
// cannot be allocated.
bool Extend(CImage8* image, int n, ProgressCallback callback);

}  // namespace sarn
