#pragma once
// Ink images shown as the grey picture they make on white paper: for image files
// opened into a 32-bit image from 8-bit or 1-bit data.

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

// out takes ink's size; an 8-bit ink amount v becomes the opaque grey 255 - v, a set
// 1-bit pixel opaque black and a clear one opaque white. False when out cannot be
// allocated.
bool InkToGrey32(const CImage8& ink, CImage32* out);
bool InkToGrey32(const CImage1& ink, CImage32* out);

}  // namespace sarn
