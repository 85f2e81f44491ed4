#include "engine/util/tick.h"

#include "platform/tick.h"

namespace sarn {

uint64_t NTick() { return static_cast<uint32_t>(PlatformTickMs()); }

void CAverageTick::begin() { startTick = NTick(); }

void CAverageTick::end() {
  // Both ticks come from the 32-bit counter, so the elapsed time is their difference
  // modulo 2^32; that stays right when the counter wraps between begin and end.
  samples.push_back(static_cast<uint32_t>(NTick() - startTick));
  if (samples.size() > kMaxSamples) samples.pop_front();
}

uint64_t CAverageTick::ms() const {
  if (samples.empty()) return 0;
  uint64_t sum = 0;
  for (uint64_t s : samples) sum += s;
  return sum / samples.size();
}

}  // namespace sarn
