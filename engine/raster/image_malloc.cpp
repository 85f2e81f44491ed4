#include "engine/raster/image_malloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sarn {
namespace {

// Concurrent writers only ever store true, so relaxed order is enough.
std::atomic<bool> g_mallocFailed{false};
std::atomic<int> g_failNext{0};
std::atomic<int> g_failSkip{0};
thread_local int t_failNext = 0;
thread_local int t_failSkip = 0;

// Takes one forced failure when some are pending (once the calls to pass are used):
// the calling thread's own first, then the process's.
bool ForcedFailure() {
  if (t_failNext > 0) {
    if (t_failSkip > 0) {
      --t_failSkip;
    } else {
      --t_failNext;
      return true;
    }
  }
  int skip = g_failSkip.load(std::memory_order_relaxed);
  while (skip > 0) {
    if (g_failSkip.compare_exchange_weak(skip, skip - 1, std::memory_order_relaxed)) return false;
  }
  int n = g_failNext.load(std::memory_order_relaxed);
  while (n > 0) {
    if (g_failNext.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) return true;
  }
  return false;
}

}  // namespace

// Image memory comes and goes in large amounts (a page of tiles is tens of
// megabytes, freed again by undo or the next edit). By default the C library hands
// freed memory at the top of the heap back to the system at once and takes blocks
// above a moving threshold from the system each time, so the next edit of the same
// size pays a page fault for every 4 KiB it touches, which costs more than the edit
// itself. Keeping up to 256 MiB of freed memory for reuse and taking only blocks of
// 32 MiB and more straight from the system avoids that.
//
// Worker threads allocate from heaps of their own, and the C library unmaps such a
// heap as soon as everything in it is freed, whatever the trim threshold; keeping a
// padding of 64 MiB (address space only, until used) keeps those heaps too.
//
// Each such heap also reserves 64 MiB of address space as it is made, and the C
// library makes up to eight a core. Under an address-space ceiling (ulimit -v) those
// reservations alone can use up what the window system needs before a page is
// opened, so there the threads share two heaps; without a ceiling the reservations
// cost nothing and every thread keeps its own.
void TuneImageAllocator() {
#if defined(__GLIBC__)
  static const bool tuned = [] {
    if (AddressSpaceLimited()) mallopt(M_ARENA_MAX, 2);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    return true;
  }();
  (void)tuned;
#endif
}

void* NImageMalloc(size_t size) {
  TuneImageAllocator();
  // Checked before asking: an absurd request must fail cleanly rather than reach
  // an allocator that may abort on it.
  void* p = nullptr;
  bool measured = false;  // refused by MemoryFits, which counted it already
  if (size <= kImageMaxBytes && !ForcedFailure() && !AllocationRefused(size)) {
    // Large blocks are measured against what the process can have before they
    // are asked for.
    measured = !BlockFits(size);
    if (!measured) p = MallocAsked(size == 0 ? 1 : size);
  }
  if (!p) {
    g_mallocFailed.store(true, std::memory_order_relaxed);
    // A saturated size says nothing of the amount.
    if (!measured) NoteMemoryShortage(size == SIZE_MAX ? 0 : size);
  }
  return p;
}

void NImageFree(void* p) { std::free(p); }

void NImageMallocFailNext(int count, int skip) {
  g_failSkip.store(count > 0 && skip > 0 ? skip : 0, std::memory_order_relaxed);
  g_failNext.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

void NImageMallocFailNextHere(int count, int skip) {
  t_failSkip = count > 0 && skip > 0 ? skip : 0;
  t_failNext = count > 0 ? count : 0;
}

bool NImageMallocFailed() { return g_mallocFailed.load(std::memory_order_relaxed); }

size_t ImageByteCount(int64_t bytesPerRow, int64_t rows) {
  if (bytesPerRow <= 0 || rows <= 0) return 0;
  const auto limit = static_cast<int64_t>(kImageMaxBytes);
  if (bytesPerRow > limit || rows > limit / bytesPerRow) return SIZE_MAX;
  return static_cast<size_t>(bytesPerRow * rows);
}

}  // namespace sarn
