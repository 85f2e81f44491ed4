#include "engine/util/shortage_warm_up.h"

#include <alloca.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <new>

#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

std::atomic<bool> g_warmedUp{false};
std::atomic<size_t> g_warmedStack{0};

size_t StackBytesToWarm() {
  uint64_t bytes = kWarmStackBytes;
  rlimit lim{};
  // Arguments and environment may already take up to a quarter of the stack limit.
  if (getrlimit(RLIMIT_STACK, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
    bytes = std::min<uint64_t>(bytes, lim.rlim_cur / 4);
  // A process started under a limit it nearly fills already keeps half of the rest.
  if (AddressSpaceLimited()) bytes = std::min(bytes, MemoryCeiling() / 2);
  return static_cast<size_t>(bytes);
}

// Writes one byte of every page of `bytes` below this frame, nearest first. The
// writes go through a volatile pointer so that none is dropped; noinline, so that
// the block is gone again when it returns (the pages stay mapped).
[[gnu::noinline]] void TouchStack(size_t bytes) {
  if (bytes == 0) return;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  volatile char* block = static_cast<char*>(alloca(bytes));
  for (size_t at = bytes; at > page; at -= page) block[at - 1] = 0;
  block[0] = 0;
}

[[gnu::noinline]] void ThrowShortage() { throw std::bad_alloc(); }

// Throws and catches once, and passes the exception on as the worker pool does
// (std::current_exception on the thread that met it, std::rethrow_exception on the
// caller's), so that every part of the unwinder and of the exception runtime a
// shortage calls is bound.
void ThrowOnce() {
  std::exception_ptr failure;
  try {
    ThrowShortage();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

void WarmUpForShortage() {
  if (g_warmedUp.exchange(true)) return;
  const size_t bytes = StackBytesToWarm();
  TouchStack(bytes);
  g_warmedStack.store(bytes);
  ThrowOnce();
}

size_t WarmedStackBytes() { return g_warmedStack.load(); }

}  // namespace sarn
