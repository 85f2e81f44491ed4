/*
 * Fills the CMemoryImage fields of a packed bitmap from the layout that DibParse reports. The
 * pixels are left in place inside the kept block. Both constructors read from offset 0.
 */
#include "engine/raster/dib.h"

#include <utility>

namespace sarn {

CDIB::CDIB(std::vector<uint8_t> mem) : block_(std::move(mem)) { Read(0, 0); }

CDIB::CDIB(const uint8_t* mem, size_t size) {
  if (mem && size) block_.assign(mem, mem + size);
  Read(0, 0);
}

bool CDIB::Read(size_t start, size_t bitsOffset, bool allowRle) {
  // Every read starts from the defaults, so a failed read leaves the empty bitmap with valid_
  // false.
  SetDefaults();
  valid_ = false;
  // start equal to the block size passes and hands DibParse a length of 0.
  if (start > block_.size()) return false;
  const uint8_t* mem = block_.data() + start;
  TDibLayout l;
  if (!DibParse(mem, block_.size() - start, &l, bitsOffset, allowRle)) return false;
  width = l.width;
  height = l.height;
  bpp = l.bitCount;
  topDown = l.topDown;
  if (bpp == 16) is565 = l.is565;
  // Entries past the table keep their grey defaults.
  const uint8_t* table = mem + l.paletteOffset;
  for (int i = 0; i < l.paletteCount; ++i) {
    const uint8_t* e = table + static_cast<size_t>(i) * l.paletteEntryBytes;
    // Three-byte table entries get alpha 0.
    palette[i] = TRgbQuad{e[0], e[1], e[2], l.paletteEntryBytes == 4 ? e[3] : uint8_t(0)};
  }
  if (l.paletteCount > 0) numPals = l.paletteCount;
  // bits points into block_, so block_ must not change while the image is in use.
  bits = mem + l.bitsOffset;
  bitsSize = l.bitsSize;
  compression = l.compression;
  valid_ = true;
  return true;
}

}  // namespace sarn
