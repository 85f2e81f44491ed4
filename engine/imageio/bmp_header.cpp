/*
 * Reads the file and information headers at fixed little-endian offsets and checks the bitmap
 * against the kinds the streaming readers take. It then loads the colour table for 1- and 8-bit
 * files and works out where the rows begin and how many bytes they span. Every sum is done in 64
 * bits and compared with the file's size before anything is allocated.
 */
#include "engine/imageio/bmp_header.h"

#include "engine/util/dib_header.h"

namespace sarn {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint64_t kFileHeaderSize = 14;

}  // namespace

TBmpHeader ReadBmpHeader(const CByteSource& src, TBmpFile* out) {
  uint8_t head[kFileHeaderSize + kBitmapInfoHeaderSize];
  if (!src.ReadAt(0, head, 2) || head[0] != 'B' || head[1] != 'M') return TBmpHeader::kNotBitmap;
  if (!src.ReadAt(0, head, sizeof(head))) return TBmpHeader::kRefused;
  TBmpFile f;
  const uint32_t offBits = Le32(head + 10);
  const uint32_t infoSize = Le32(head + 14);
  // Read as signed 32-bit and held in 64 bits, so negating the most negative height cannot
  // overflow.
  const int64_t width = static_cast<int32_t>(Le32(head + 18));
  int64_t height = static_cast<int32_t>(Le32(head + 22));
  f.bitCount = Le16(head + 28);
  f.compression = Le32(head + 30);
  f.xPelsPerMeter = static_cast<int32_t>(Le32(head + 38));
  const uint32_t clrUsed = Le32(head + 46);
  *out = f;
  // A 12-byte core header shows as an information header shorter than 40 bytes.
  if (infoSize < kBitmapInfoHeaderSize) return TBmpHeader::kRefused;
  if (f.bitCount != 1 && f.bitCount != 8 && f.bitCount != 24) return TBmpHeader::kRefused;
  if (f.compression != kBiRgb) return TBmpHeader::kRefused;
  if (height < 0) {
    height = -height;
    f.topDown = true;
  }
  if (width < 1 || width > kBmpMaxSide || height < 1 || height > kBmpMaxSide) return TBmpHeader::kRefused;
  f.width = static_cast<int>(width);
  f.height = static_cast<int>(height);

  const uint64_t size = src.Size();
  const uint64_t tableOffset = kFileHeaderSize + infoSize;
  uint64_t tableEntries = 0;
  if (f.bitCount <= 8) {
    // A count of 0 means the full table: 2 entries for 1 bit, 256 for 8 bits.
    tableEntries = clrUsed != 0 ? clrUsed : (uint64_t(1) << f.bitCount);
    if (tableEntries > 256) return TBmpHeader::kRefused;
  } else {
    // A 24-bit file may carry a table for display on palette screens; it is skipped.
    tableEntries = clrUsed;
  }
  // In 64 bits even the largest 24-bit table count, times 4, cannot wrap.
  const uint64_t tableEnd = tableOffset + tableEntries * 4;
  if (tableEnd > size) return TBmpHeader::kRefused;
  if (f.bitCount <= 8) {
    uint8_t table[256 * 4];
    if (!src.ReadAt(tableOffset, table, static_cast<size_t>(tableEntries * 4))) return TBmpHeader::kRefused;
    f.paletteCount = static_cast<int>(tableEntries);
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = table + i * 4;
      f.palette[i] = i < f.paletteCount ? TBpp32(e[0], e[1], e[2], 255) : TBpp32(0, 0, 0, 255);
    }
  }
  // The rows start where the file header says; an offset inside the file header
  // means nobody filled it in, and then they follow the table.
  f.bitsOffset = offBits > kFileHeaderSize ? offBits : tableEnd;
  if (f.bitsOffset < tableEnd) return TBmpHeader::kRefused;
  f.rowBytes = static_cast<uint64_t>(DibRowBytes(f.width, f.bitCount));
  f.dataBytes = (static_cast<uint64_t>(f.width) * f.bitCount + 7) / 8;
  const uint64_t need = f.rowBytes * static_cast<uint64_t>(f.height - 1) + f.dataBytes;
  // With width 3 at 24 bits a row holds 9 pixel bytes padded to 12, so 2 rows need 12 + 9 = 21
  // bytes from bitsOffset. bitsOffset is tested first so that the subtraction cannot wrap.
  if (f.bitsOffset > size || need > size - f.bitsOffset) return TBmpHeader::kRefused;
  *out = f;
  return TBmpHeader::kOk;
}

}  // namespace sarn
