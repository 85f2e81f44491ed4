#pragma once
// The headers and colour table of a Windows bitmap file, read and checked for the
// bitmap readers: the 14-byte file header, an information header of 40 bytes or a
// longer one (V4, V5), the colour table after it, and where the rows lie (bfOffBits
// when the file states it). Every size is checked in 64 bits against the limits
// and the file's length before anything is allocated.

#include <cstdint>

#include "engine/imageio/byte_source.h"
#include "engine/raster/pixel.h"

namespace sarn {

// The largest side the image readers take.
constexpr int kBmpMaxSide = 32760;

struct TBmpFile {
  // Known once the signature matched, even when the file is then refused.
  int bitCount = 0;
  uint32_t compression = 0;
  int32_t xPelsPerMeter = 0;

  int width = 0;
  int height = 0;        // always positive
  bool topDown = false;  // the header's height was negative
  // The colour table as opaque colours; entries the file does not hold are black.
  int paletteCount = 0;
  TBpp32 palette[256];
  uint64_t bitsOffset = 0;
  uint64_t rowBytes = 0;  // a row with its padding to 4 bytes
  uint64_t dataBytes = 0; // the pixel bytes of a row
};

enum class TBmpHeader {
  kOk,
  kNotBitmap,  // unreadable, or no "BM": nothing in *out was set
  kRefused,    // a bitmap, but not one of 1, 8 or 24 uncompressed bits that fits
};

// Reads the headers. kOk means an uncompressed 1-, 8- or 24-bit bitmap of 1..32760
// pixels a side with an information header of 40 bytes or more, at most 256 colour
// table entries (1 and 8 bits), and every row inside the file (the last row's
// padding may be missing).
TBmpHeader ReadBmpHeader(const CByteSource& src, TBmpFile* out);

}  // namespace sarn
