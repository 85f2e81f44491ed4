#pragma once
// The output side shared by the image writers: bytes gathered into large blocks and
// written to a temporary file beside the target, which replaces the target only
// after every write and the flush succeeded, so a failed save leaves the previous
// file as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/atomic_file.h"

namespace sarn {

class CImageFileWriter {
 public:
  // Creates the temporary file; false when it cannot be created.
  bool Open(const std::u16string& path);
  // Appends bytes; false once any write failed.
  bool Put(const void* data, size_t n);
  // Room for n bytes at the end of the block, to be filled by the caller.
  uint8_t* Reserve(size_t n);
  // Writes what is left, flushes and renames over the target; false (target
  // untouched, temporary file gone) when anything failed on the way.
  bool Commit();

 private:
  bool Flush();

  CAtomicFile file_;
  std::vector<uint8_t> block_;
  bool ok_ = false;
};

}  // namespace sarn
