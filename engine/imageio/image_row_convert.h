#pragma once
// Row conversions shared by the image file writers and readers.

#include <cstdint>

#include "engine/raster/pixel.h"

namespace sarn {

// Each pixel laid over opaque white at full opacity, the colour truncated as the
// normal blend does ((a x c + (255 - a) x 255) / 255: alpha 128 black gives 127),
// written as 3 bytes: blue, green, red (Bgr) or red, green, blue (Rgb).
void RowOverWhiteBgr(const TBpp32* s, uint8_t* d, int w);
void RowOverWhiteRgb(const TBpp32* s, uint8_t* d, int w);

// A 1-bit row of w pixels kept low bit first (the images' order) written with the
// leftmost pixel in the most significant bit, inverted when asked; the bits past w
// in the last byte are 0.
void RowBitsMsbFirst(const uint8_t* s, uint8_t* d, int w, bool invert);

// n bytes with the bit order of each reversed (the exchange between the images'
// low-bit-first rows and files' high-bit-first ones), inverted when asked.
void ReverseBitsInBytes(const uint8_t* s, uint8_t* d, size_t n, bool invert);

// w pixels of red, green, blue bytes into opaque pixels.
void RowRgbToBpp32(const uint8_t* s, TBpp32* d, int w);

}  // namespace sarn
