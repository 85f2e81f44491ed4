#pragma once
// The one allocator of pixel buffers (flat images, tiles, line caches). A failed
// allocation sets a process-wide flag that is never reset, so a caller can tell
// afterwards that some image fell back to its 1 x 1 form.

#include <cstddef>
#include <cstdint>

namespace sarn {

// Pixel buffers larger than this many bytes are refused: byte counts and row
// offsets of images are kept within a signed 32-bit integer.
inline constexpr size_t kImageMaxBytes = 0x7FFFFFFFu;

// malloc of size bytes; null (and the flag set) when the memory cannot be had or
// size is above kImageMaxBytes. The block is released with NImageFree.
void* NImageMalloc(size_t size);
// Sets the C library allocator up for image memory (once; NImageMalloc calls it).
void TuneImageAllocator();
void NImageFree(void* p);

// True once any NImageMalloc has failed during this run.
bool NImageMallocFailed();

// For tests of out-of-memory paths: after `skip` more calls that succeed, the next
// `count` calls of NImageMalloc fail as if memory had run out (setting the flag).
// A count of 0 ends it.
void NImageMallocFailNext(int count, int skip = 0);

// rows x bytesPerRow without overflow, saturated to SIZE_MAX when it is above
// kImageMaxBytes, so that NImageMalloc refuses it; negative factors count as 0.
size_t ImageByteCount(int64_t bytesPerRow, int64_t rows);

// Releases a block from NImageMalloc; for std::unique_ptr.
struct CImageFreeDeleter {
  void operator()(void* p) const { NImageFree(p); }
};

}  // namespace sarn
