#pragma once
// The output side shared by the image writers: bytes gathered into large blocks and
// written to a temporary file beside the target, which replaces the target only
// after every write and the flush succeeded, so a failed save leaves the previous
// file as it was. The block comes from the pixel allocator, so one that cannot be
// had counts as a shortage and the save says memory ran out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/raster/image_malloc.h"
#include "engine/util/atomic_file.h"

namespace sarn {

class CImageFileWriter {
 public:
  // Creates the temporary file; false when it or the block cannot be made.
  bool Open(const std::u16string& path);
  // Appends bytes; false once anything failed.
  bool Put(const void* data, size_t n);
  // Room for n bytes at the end of the block, for the caller to fill completely
  // before the next call; null once anything failed.
  uint8_t* Reserve(size_t n);
  // Writes what is left, flushes and renames over the target; false (target
  // untouched, temporary file gone) when anything failed on the way.
  bool Commit();

 private:
  bool Flush();

  CAtomicFile file_;
  std::unique_ptr<uint8_t, CImageFreeDeleter> block_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  bool ok_ = false;
};

}  // namespace sarn
