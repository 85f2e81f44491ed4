/*
 * Keeps process-wide atomic counters that decide, allocation by allocation, whether to fail it,
 * and routes granted allocations to the C library or to an installed allocator beneath.
 * RefuseAllocations resets the counters and arms the switch; RefusableMalloc, RefusableRealloc or
 * a replaced operator new then ask AllocationRefused before allocating.
 */
#include "engine/util/refused_allocations.h"

#include <atomic>
#include <cstdlib>

namespace sarn {
namespace {

// Constant-initialised: a replaced operator new may ask before any constructor ran.
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_skip{0};
std::atomic<int64_t> g_count{0};  // failures still to give; negative: no end
std::atomic<size_t> g_minBytes{0};
std::atomic<int64_t> g_seen{0};
std::atomic<int64_t> g_refused{0};
std::atomic<void* (*)(size_t)> g_mallocBeneath{nullptr};
std::atomic<void* (*)(void*, size_t)> g_reallocBeneath{nullptr};

}  // namespace

void RefuseAllocations(int64_t count, int64_t skip, size_t minBytes) {
  // Disarmed first so that an allocation meanwhile does not use settings half written; armed again
  // only at the end.
  g_armed.store(false, std::memory_order_seq_cst);
  g_skip.store(skip > 0 ? skip : 0);
  g_count.store(count);
  g_minBytes.store(minBytes);
  g_seen.store(0);
  g_refused.store(0);
  g_armed.store(count != 0, std::memory_order_seq_cst);
}

bool AllocationRefused(size_t bytes) {
  if (!g_armed.load(std::memory_order_relaxed)) return false;
  if (bytes < g_minBytes.load(std::memory_order_relaxed)) return false;
  // Counted before the skip test, so skipped allocations are among those seen: with skip 2, calls
  // 0 and 1 pass and call 2 is the first refused.
  const int64_t call = g_seen.fetch_add(1, std::memory_order_relaxed);
  if (call < g_skip.load(std::memory_order_relaxed)) return false;
  int64_t left = g_count.load(std::memory_order_relaxed);
  while (left != 0) {
    if (left < 0) {
      g_refused.fetch_add(1, std::memory_order_relaxed);
      return true;
    }
    // A lost race reloads left and retries, so concurrent callers hand out no more than count
    // failures; once the count reaches 0 the loop ends and refusals stop.
    if (g_count.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      g_refused.fetch_add(1, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

int64_t AllocationsSeen() { return g_seen.load(); }
int64_t AllocationsRefused() { return g_refused.load(); }

void* MallocAsked(size_t bytes) {
  void* (*beneath)(size_t) = g_mallocBeneath.load(std::memory_order_relaxed);
  return beneath ? beneath(bytes) : std::malloc(bytes);
}

void* ReallocAsked(void* block, size_t bytes) {
  void* (*beneath)(void*, size_t) = g_reallocBeneath.load(std::memory_order_relaxed);
  return beneath ? beneath(block, bytes) : std::realloc(block, bytes);
}

void SetAllocatorBeneath(void* (*malloc)(size_t), void* (*realloc)(void*, size_t)) {
  g_mallocBeneath.store(malloc);
  g_reallocBeneath.store(realloc);
}

void* RefusableMalloc(size_t bytes) { return AllocationRefused(bytes) ? nullptr : MallocAsked(bytes); }

void* RefusableRealloc(void* block, size_t bytes) {
  return AllocationRefused(bytes) ? nullptr : ReallocAsked(block, bytes);
}

}  // namespace sarn
