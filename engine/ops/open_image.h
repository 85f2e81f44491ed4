#pragma once
// Reading an image file into the image of its depth, chosen by the lower-case
// extension of its path. The open road and image import share it: each format's
// own reader comes first (one row per extension), and whatever no row read, or its
// row failed to read, gets a second chance through LoadImageAuto as 32 bits. A
// ".psd" file is never read this way: layered files have their own road.

#include <string>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/progress.h"

namespace sarn {

// *depth: 1 the 1-bit image, 8 the 8-bit image (ink density), 24 or 32 the 32-bit
// image; 0 and false when nothing was read. *dpi (may be null) starts at 600 and
// takes what the reader reports. progress may be null; it cannot cancel. Memory
// that runs out while reading fails the read (no image comes back with a part
// missing); a CMemoryWatch around the call tells that failure from a bad file.
bool OpenImage(const std::u16string& path, CImage32& image32, CImage8& image8, CImage1& image1, int* depth,
               int* dpi = nullptr, ProgressCallback progress = nullptr);

}  // namespace sarn
