#include "engine/util/dib_header.h"

#include <cstring>

#include "engine/raster/pixel.h"
#include "engine/util/dib_rle.h"

namespace sarn {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The largest side we accept; far beyond any image the engine can hold, small enough
// that every product below stays exact in 64 bits.
constexpr int64_t kMaxSide = int64_t(1) << 30;

}  // namespace

int DibNumPals(const TBitmapInfoHeader* h) {
  if (!h) return 0;
  int64_t n;
  if (h->biSize == kBitmapCoreHeaderSize) {
    // In a core header the bit count sits where biPlanes' high word would be.
    const auto* raw = reinterpret_cast<const uint8_t*>(h);
    const int bits = Le16(raw + 10);
    n = bits <= 8 ? (int64_t(1) << bits) : 0;
  } else if (h->biClrUsed != 0) {
    n = h->biClrUsed;
  } else {
    n = h->biBitCount <= 8 ? (int64_t(1) << h->biBitCount) : 0;
  }
  return n > 256 ? 0 : static_cast<int>(n);
}

int RGBQUADValue(const TRgbQuad* q) {
  return ARGB2Y(TBpp32(q->rgbBlue, q->rgbGreen, q->rgbRed, 255));
}

int64_t DibRowBytes(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool DibParse(const uint8_t* data, size_t size, TDibLayout* out, size_t bitsOffset, bool allowRle) {
  if (!data || size < 4) return false;
  const uint32_t headerSize = Le32(data);
  TDibLayout l;
  int64_t width, height;
  int planes;
  uint64_t tableEntries;
  if (headerSize == kBitmapCoreHeaderSize) {
    if (size < kBitmapCoreHeaderSize) return false;
    width = Le16(data + 4);
    height = Le16(data + 6);
    planes = Le16(data + 8);
    l.bitCount = Le16(data + 10);
    l.paletteEntryBytes = 3;
    tableEntries = l.bitCount <= 8 ? (uint64_t(1) << l.bitCount) : 0;
  } else {
    if (headerSize < kBitmapInfoHeaderSize || headerSize > size) return false;
    width = static_cast<int32_t>(Le32(data + 4));
    height = static_cast<int32_t>(Le32(data + 8));
    planes = Le16(data + 12);
    l.bitCount = Le16(data + 14);
    l.compression = Le32(data + 16);
    const uint32_t used = Le32(data + 32);
    // The table really holds biClrUsed entries even when there are more than the 256
    // that can be used; the pixels come after all of them.
    tableEntries = used != 0 ? used : (l.bitCount <= 8 ? (uint64_t(1) << l.bitCount) : 0);
  }
  if (planes != 1) return false;
  switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  const bool rle =
      allowRle && ((l.compression == kBiRle8 && l.bitCount == 8) || (l.compression == kBiRle4 && l.bitCount == 4));
  if (l.compression != kBiRgb && !rle &&
      !(l.compression == kBiBitfields && (l.bitCount == 16 || l.bitCount == 32)))
    return false;
  // Run-length coding runs bottom-up only.
  if (rle && height < 0) return false;
  if (height < 0) {
    height = -height;
    l.topDown = true;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);

  uint64_t pos = headerSize;
  if (l.compression == kBiBitfields) {
    // The masks sit right after the first 40 bytes: after a 40-byte header they
    // follow it, longer headers hold them in that place.
    if (headerSize == kBitmapInfoHeaderSize) {
      if (size - pos < 12) return false;
      pos += 12;
    } else if (headerSize < 52) {
      return false;
    }
    l.is565 = l.bitCount == 16 && Le32(data + kBitmapInfoHeaderSize + 4) == 0x07E0;
  }
  // Uncompressed 16-bit pixels are 5-5-5 by definition of the format (is565 stays
  // false).
  if (tableEntries > (size - pos) / l.paletteEntryBytes) return false;
  l.paletteOffset = static_cast<size_t>(pos);
  l.paletteCount = static_cast<int>(tableEntries > 256 ? 256 : tableEntries);
  pos += tableEntries * l.paletteEntryBytes;

  if (bitsOffset != 0) {
    if (bitsOffset < pos) return false;
    pos = bitsOffset;
  }
  l.rowBytes = static_cast<size_t>(DibRowBytes(width, l.bitCount));
  if (rle) {
    if (pos >= size) return false;
    // The data runs to the end of the block, or over biSizeImage bytes when that is
    // stated and fits.
    uint64_t bytes = size - pos;
    const uint32_t stated = Le32(data + 20);
    if (stated != 0 && stated < bytes) bytes = stated;
    if (!DibRleDecode(data + pos, static_cast<size_t>(bytes), l.width, l.height, l.compression == kBiRle4, {}))
      return false;
    l.bitsOffset = static_cast<size_t>(pos);
    l.bitsSize = static_cast<size_t>(bytes);
    if (out) *out = l;
    return true;
  }
  const uint64_t pixels = static_cast<uint64_t>(l.rowBytes) * static_cast<uint64_t>(height);
  if (pos > size || pixels > size - pos) return false;
  l.bitsOffset = static_cast<size_t>(pos);
  l.bitsSize = static_cast<size_t>(pixels);
  if (out) *out = l;
  return true;
}

const uint8_t* DibBits(const uint8_t* data, size_t size, bool* is565) {
  TDibLayout l;
  if (!DibParse(data, size, &l)) return nullptr;
  if (is565 && l.bitCount == 16 && l.compression == kBiBitfields) *is565 = l.is565;
  return data + l.bitsOffset;
}

}  // namespace sarn
