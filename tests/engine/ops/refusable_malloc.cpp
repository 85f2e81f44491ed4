// The C library's allocation functions of this test executable, asking the engine's
// allocation switch first: while a test arms it, what zlib, libpng, libjpeg, libtiff,
// TinyXML-2 and the C library itself allocate runs short as the engine's own
// buffers do. Each forwards to the allocator it replaces: AddressSanitizer's, whose
// interceptors are weak definitions a program may override on Linux, or else the
// C library's own entry points. Unarmed each costs one relaxed load.

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "engine/util/refused_allocations.h"

extern "C" {
// AddressSanitizer's allocator, where the executable is built with it.
void* __interceptor_malloc(size_t) __attribute__((weak));
void* __interceptor_calloc(size_t, size_t) __attribute__((weak));
void* __interceptor_realloc(void*, size_t) __attribute__((weak));
void* __interceptor_memalign(size_t, size_t) __attribute__((weak));
// The C library's, otherwise.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

void* Beneath(size_t n) { return __interceptor_malloc ? __interceptor_malloc(n) : __libc_malloc(n); }

void* BeneathRealloc(void* p, size_t n) {
  return __interceptor_realloc ? __interceptor_realloc(p, n) : __libc_realloc(p, n);
}

void* BeneathAligned(size_t align, size_t n) {
  return __interceptor_memalign ? __interceptor_memalign(align, n) : __libc_memalign(align, n);
}

// The engine's own asking callers go straight to the allocator beneath, so that one
// allocation is counted once.
const bool g_installed = [] {
  sarn::SetAllocatorBeneath(Beneath, BeneathRealloc);
  return true;
}();

bool Refused(size_t n) { return sarn::AllocationRefused(n == 0 ? 1 : n); }

void* NoMemory() {
  errno = ENOMEM;
  return nullptr;
}

}  // namespace

extern "C" {

void* malloc(size_t n) noexcept { return Refused(n) ? NoMemory() : Beneath(n); }

void* calloc(size_t count, size_t size) noexcept {
  size_t n = 0;
  if (__builtin_mul_overflow(count, size, &n)) return NoMemory();
  if (Refused(n)) return NoMemory();
  return __interceptor_calloc ? __interceptor_calloc(count, size) : __libc_calloc(count, size);
}

// realloc(p, 0) frees and asks nothing.
void* realloc(void* p, size_t n) noexcept {
  if (!(p && n == 0) && Refused(n)) return NoMemory();
  return BeneathRealloc(p, n);
}

void* reallocarray(void* p, size_t count, size_t size) noexcept {
  size_t n = 0;
  if (__builtin_mul_overflow(count, size, &n)) return NoMemory();
  return realloc(p, n);
}

void* memalign(size_t align, size_t n) noexcept { return Refused(n) ? NoMemory() : BeneathAligned(align, n); }

void* aligned_alloc(size_t align, size_t n) noexcept { return memalign(align, n); }

int posix_memalign(void** out, size_t align, size_t n) noexcept {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  if (Refused(n)) return ENOMEM;
  void* p = BeneathAligned(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t n) noexcept { return memalign(4096, n); }

void* pvalloc(size_t n) noexcept { return memalign(4096, (n + 4095) & ~size_t{4095}); }

}  // extern "C"
