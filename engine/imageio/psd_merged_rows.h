#pragma once
// The merged image at the end of a PSD file, row by row: raw rows, or PackBits rows
// found through their stated byte counts, each checked against the file.

#include <cstdint>
#include <vector>

#include "engine/imageio/psd_util.h"

namespace sarn {

class CPSDMergedRows {
 public:
  // offset: the compression code. False when the code is unknown or the rows
  // would pass the end of the file.
  bool Open(const CByteSource& src, const TPSDHeader& header, uint64_t offset);
  // Bytes of one row: (width + 7) / 8 in bitmap mode, else width.
  size_t RowBytes() const { return rowBytes_; }
  // Row y of channel ch into RowBytes() bytes; false when it cannot be read whole.
  bool Row(int ch, int y, uint8_t* out);

 private:
  const CByteSource* src_ = nullptr;
  int height_ = 0;
  size_t rowBytes_ = 0;
  bool rle_ = false;
  uint64_t data_ = 0;
  std::vector<uint64_t> starts_;  // RLE: where each row begins, and the end
  std::vector<uint8_t> packed_;
};

}  // namespace sarn
