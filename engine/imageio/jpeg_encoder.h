#pragma once
// Writing JPEG files and in-memory JPEG streams from 32-bit images. The colour of
// every pixel goes out unchanged: alpha is dropped, never composited (callers that
// want paper under transparent pixels composite first).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/raster/image32.h"

namespace sarn {

// Encodes at quality (1..100, clamped) and replaces the file at path atomically. A
// dpi above 0 is stored as the JFIF density in dots per inch. The pixels are read
// in place, so no copy of the image is needed.
bool SaveJpeg(const CImage32* image, const std::u16string& path, int quality, int dpi = 0);

// Encodes into memory; *data is allocated with malloc and the caller frees it with
// free. No message is shown.
bool SaveJpegStream(const CImage32* image, int quality, void** data, int* size);
// The same from width x height pixels of 3 bytes (red, green, blue), rows packed
// without padding.
bool SaveJpegStream(const uint8_t* rgb, int width, int height, int quality, void** data, int* size);

// The thumbnail encoder handed to the PSD writer: quality 90 into memory, *data
// allocated with malloc for the caller to free.
bool SaveJpegCallback(const CImage32& image, void** data, int* size);

}  // namespace sarn
