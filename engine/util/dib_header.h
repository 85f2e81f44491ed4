#pragma once
// The headers of device-independent bitmaps (the clipboard's bitmaps and the body of
// .bmp files) and a checked reading of their layout. A bitmap from another program
// is untrusted: DibParse accepts it only when every byte it will read lies inside
// the block.

#include <cstddef>
#include <cstdint>

namespace sarn {

// BITMAPINFOHEADER (40 bytes, little-endian). Longer headers start the same way.
struct TBitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// One colour-table entry.
struct TRgbQuad {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
};
static_assert(sizeof(TRgbQuad) == 4);

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBitmapCoreHeaderSize = 12;
constexpr uint32_t kBitmapInfoHeaderSize = 40;
// BITMAPV5HEADER: the 40 bytes, the red, green, blue and alpha masks, the colour
// space ("sRGB") and the rendering intent.
constexpr uint32_t kBitmapV5HeaderSize = 124;
constexpr uint32_t kLcsSrgb = 0x73524742;  // 'sRGB'
constexpr uint32_t kLcsGmImages = 4;

// The usable colour-table entries: 1 << bit count for a 12-byte core header;
// otherwise biClrUsed when not 0, else 1 << biBitCount up to 8 bits and 0 above;
// any count above 256 gives 0.
int DibNumPals(const TBitmapInfoHeader* h);

// The grey level (luma) of an entry.
int RGBQUADValue(const TRgbQuad* q);

// Bytes per row of a bottom-up or top-down bitmap: rows are padded to 4 bytes.
int64_t DibRowBytes(int64_t width, int bitCount);

// Where everything lies in one checked bitmap block.
struct TDibLayout {
  int width = 0;
  int height = 0;          // always positive
  bool topDown = false;    // the header's height was negative
  int bitCount = 0;        // 1, 4, 8, 16, 24 or 32
  uint32_t compression = kBiRgb;  // or bit fields, RLE8 (8 bits), RLE4 (4 bits)
  bool is565 = false;      // 16 bits: green has 6 bits
  size_t paletteOffset = 0;
  int paletteCount = 0;    // entries to copy, at most 256
  int paletteEntryBytes = 4;  // 3 for core headers
  size_t bitsOffset = 0;
  size_t rowBytes = 0;     // of the uncompressed rows (for RLE: once expanded)
  size_t bitsSize = 0;     // the pixel bytes: every row, or the run-length data
};

// Checks a packed bitmap of size bytes: header size (12, or 40 and more), width above
// 0, height not 0, 1 plane, bit count 1, 4, 8, 16, 24 or 32, no compression (or bit
// fields for 16 and 32 bits), and a block long enough for header, masks, colour
// table and every row. bitsOffset, when not 0, places the pixels (as a file header
// does) instead of right after the colour table. With allowRle, run-length coding
// of a bottom-up 8- or 4-bit bitmap is accepted too, when its data runs to its end
// without a break; only files ask for it, since a few coded bytes can stand for a
// very large image. False, with *out untouched, otherwise.
bool DibParse(const uint8_t* data, size_t size, TDibLayout* out, size_t bitsOffset = 0, bool allowRle = false);

// The pixels of a checked bitmap (DibParse; run-length data as it is stored), or
// null when it does not check; for
// 16 bits with bit fields *is565 receives whether the green mask is 0x07E0, and it is
// not written otherwise.
const uint8_t* DibBits(const uint8_t* data, size_t size, bool* is565);

}  // namespace sarn
