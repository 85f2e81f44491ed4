#pragma once
// The one allocator of pixel buffers (flat images, tiles, line caches). A failed
// allocation sets a process-wide flag that is never reset, so a caller can tell
// afterwards that some image fell back to its 1 x 1 form.

#include <cstddef>
#include <cstdint>
#include <new>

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
// The same for the calling thread alone: after `skip` more of its calls that
// succeed, its next `count` calls fail, while other threads' calls go on as usual
// (a shortage met by one worker thread of a threaded call). A count of 0 ends it.
void NImageMallocFailNextHere(int count, int skip = 0);

// rows x bytesPerRow without overflow, saturated to SIZE_MAX when it is above
// kImageMaxBytes, so that NImageMalloc refuses it; negative factors count as 0.
size_t ImageByteCount(int64_t bytesPerRow, int64_t rows);

// Releases a block from NImageMalloc; for std::unique_ptr.
struct CImageFreeDeleter {
  void operator()(void* p) const { NImageFree(p); }
};

// NImageMalloc as a standard allocator, for pixel scratch kept in std::vector: a
// block that cannot be had throws std::bad_alloc like the default allocator, with
// the shortage noted.
template <class T>
struct CImageAllocator {
  using value_type = T;
  CImageAllocator() = default;
  template <class U>
  CImageAllocator(const CImageAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > kImageMaxBytes / sizeof(T)) throw std::bad_alloc();
    void* p = NImageMalloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { NImageFree(p); }
  template <class U>
  bool operator==(const CImageAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace sarn
