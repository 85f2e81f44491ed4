#pragma once
// Millisecond clock of the platform (monotonic). Tests can replace it with a clock
// they control.

#include <cstdint>

namespace sarn {

using TickSource = uint64_t (*)();

// Milliseconds of a monotonic clock, truncated to 32 bits like the system's
// multimedia timer (it wraps every 2^32 ms) and widened without sign.
uint64_t PlatformTickMs();

// Installs another clock (nullptr restores the system clock).
void SetTickSource(TickSource source);

}  // namespace sarn
