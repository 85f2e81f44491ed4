/*
 * Builds a bitmap from a .bmp file on disk or in memory: both constructors fill block_, and Load
 * checks it and then calls Read with offsets past the 14-byte file header.
 */
#include "engine/raster/h_bitmap.h"

#include <utility>

#include "engine/util/file_read.h"

namespace sarn {

namespace {
constexpr size_t kFileHeaderSize = 14;
}

CHBitmap::CHBitmap(const std::u16string& fileName) {
  CFileRead reader;
  if (reader.Open(fileName)) block_ = std::move(reader.buffer);
  Load();
}

CHBitmap::CHBitmap(const uint8_t* file, size_t size) {
  if (file && size) block_.assign(file, file + size);
  Load();
}

void CHBitmap::Load() {
  // A block of fourteen bytes or fewer, or one without the BM signature, returns before Read is
  // called.
  if (block_.size() <= kFileHeaderSize || block_[0] != 'B' || block_[1] != 'M') return;
  const uint32_t offBits = uint32_t(block_[10]) | (uint32_t(block_[11]) << 8) |
                           (uint32_t(block_[12]) << 16) | (uint32_t(block_[13]) << 24);
  // An offset inside the file header cannot be right; 0 then means "after the table".
  const size_t bitsOffset = offBits > kFileHeaderSize ? offBits - kFileHeaderSize : 0;
  Read(kFileHeaderSize, bitsOffset, true);
}

}  // namespace sarn
