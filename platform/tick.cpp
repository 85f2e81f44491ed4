/*
 * Returns milliseconds from an installed test clock, or else from CLOCK_MONOTONIC cut to its low
 * 32 bits.
 */
#include "platform/tick.h"

#include <ctime>

namespace sarn {
namespace {

uint64_t SystemTickMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // The mask keeps results in 0..2^32-1, so callers see the wrap.
  return ms & 0xFFFFFFFFu;
}

TickSource g_source = nullptr;

}  // namespace

uint64_t PlatformTickMs() { return g_source ? g_source() : SystemTickMs(); }

void SetTickSource(TickSource source) { g_source = source; }

}  // namespace sarn
