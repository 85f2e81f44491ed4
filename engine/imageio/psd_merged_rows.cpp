/*
 * Reads the merged image one channel row at a time: Open reads the compression code and, for
 * PackBits, turns the row byte counts into start offsets; Row then reads and unpacks one row. Open
 * must succeed before Row is called.
 */
#include "engine/imageio/psd_merged_rows.h"

namespace sarn {

bool CPSDMergedRows::Open(const CByteSource& src, const TPSDHeader& header, uint64_t offset) {
  src_ = &src;
  height_ = header.height;
  rowBytes_ = header.mode == 0 ? (size_t(header.width) + 7) / 8 : size_t(header.width);
  CPSDCursor c(src, offset);
  const uint16_t code = c.U16();
  if (!c.Ok() || code > 1) return false;
  rle_ = code == 1;
  const uint64_t rows = uint64_t(header.channels) * header.height;
  if (!rle_) {
    data_ = c.Pos();
    return true;  // short data shows when a row is read
  }
  // Each row has two count bytes: three channels of 100 rows need 600 bytes.
  if (rows * 2 > c.Left()) return false;
  std::vector<uint8_t> counts(rows * 2);
  if (!c.Read(counts.data(), counts.size())) return false;
  starts_.resize(rows + 1);
  uint64_t at = c.Pos();
  for (uint64_t i = 0; i < rows; ++i) {
    starts_[i] = at;
    at += GetBE16(&counts[i * 2]);
  }
  starts_[rows] = at;
  return true;
}

bool CPSDMergedRows::Row(int ch, int y, uint8_t* out) {
  // Rows are stored channel by channel, so row y of channel ch is number ch * height + y.
  const uint64_t i = uint64_t(ch) * height_ + y;
  if (!rle_) return src_->ReadAt(data_ + i * rowBytes_, out, rowBytes_);
  if (i + 1 >= starts_.size()) return false;
  const uint64_t n = starts_[i + 1] - starts_[i];
  packed_.resize(n);
  if (n > 0 && !src_->ReadAt(starts_[i], packed_.data(), n)) return false;
  return CPSDUtil::UnPackRLERow(packed_.data(), n, out, rowBytes_);
}

}  // namespace sarn
