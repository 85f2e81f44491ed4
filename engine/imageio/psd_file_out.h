#pragma once
// The PSD writer's output: bytes appended to a temporary file beside the target,
// with fields written earlier filled in later at their offsets, renamed over the
// target only when everything was written.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/atomic_file.h"

namespace sarn {

class CPSDFileOut {
 public:
  bool Open(const std::u16string& path);
  void Put(const void* data, size_t n);
  void Put(const std::vector<uint8_t>& b) { Put(b.data(), b.size()); }
  // Overwrites bytes written before, then returns to the end.
  void PutAt(uint64_t offset, const void* data, size_t n);
  void PutAt32(uint64_t offset, uint32_t v);
  // Lengthens the file by n zero bytes without writing them, for PutAt to fill.
  void Extend(uint64_t n);
  uint64_t Pos() const { return pos_; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  // Renames over the target when nothing failed; otherwise removes the temporary.
  bool Commit();

 private:
  CAtomicFile file_;
  uint64_t pos_ = 0;
  bool ok_ = false;
};

}  // namespace sarn
