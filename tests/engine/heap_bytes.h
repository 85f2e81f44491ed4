#pragma once
// The bytes the process has allocated and not freed, from the allocator in use:
// AddressSanitizer's own when the tests are built with it, else glibc's statistics
// (small blocks in use plus blocks mapped on their own). Differences of this count
// around an operation show what it keeps, whatever the pages the system has
// touched.

#include <cstdint>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's runtime exports this; GCC does not ship the header declaring it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace sarn::testing_heap {

inline int64_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks) + static_cast<int64_t>(m.hblkhd);
#endif
}

}  // namespace sarn::testing_heap
