#pragma once
// Reading JPEG files and in-memory JPEG streams into opaque 32-bit images. Colour,
// greyscale and CMYK files all come out as RGB with alpha 255. Sizes outside
// 1..32760 a side, and sizes the data cannot hold, are refused before anything
// is allocated; a truncated or corrupt file gives false, never a padded picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/raster/image32.h"

namespace sarn {

constexpr int kJpegMaxSide = 32760;

// The size a JPEG stream's header states; false when it is no JPEG or the size is
// out of range.
bool ReadJpegSize(const void* data, size_t size, int* width, int* height);

// Decodes the file. A missing file gives false without a message; an image the
// memory cannot hold shows "Not enough memory" with its size in MB.
bool LoadJpeg(CImage32* image, const std::u16string& path);
// Decodes a stream held in memory; no message is shown.
bool LoadJpegStream(CImage32* image, const void* data, size_t size);

}  // namespace sarn
