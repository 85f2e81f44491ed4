#pragma once
// Any bitmap file the raster core's checked bitmap reader takes, as one opaque
// 32-bit image: 1, 4, 8 (also run-length coded), 16, 24 and 32 bits, bottom-up or
// top-down, with core, information or V4/V5 headers. Image loading by extension
// opens every ".bmp" this way. Uncompressed 8- and 24-bit files stream through the
// own readers; the rest goes through the raster core's checked bitmap (CHBitmap).

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

// False for a file that is missing, not a bitmap, damaged or truncated, or larger
// than 32760 pixels a side. When the image cannot be allocated the user is warned
// ("Not enough memory" and the megabytes needed) and the result is false. Every
// pixel's alpha is 255.
bool OpenBitmapDIB(CImage32* image, const std::u16string& path);

}  // namespace sarn
