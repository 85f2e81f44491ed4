#include "engine/headless/dev_bench_clock.h"

#include "engine/util/tick.h"

namespace sarn {

void CDevBenchClock::Before() { BenchTick = static_cast<int64_t>(NTick()); }

// The tick wraps at 2^32 ms; the span modulo 2^32 is right across the wrap.
void CDevBenchClock::After() {
  BenchTick = static_cast<int64_t>((NTick() - static_cast<uint64_t>(BenchTick)) & 0xFFFFFFFFu);
}

std::string DevBenchLine(const std::string& label, int64_t ms) {
  return label + std::to_string(static_cast<int32_t>(static_cast<uint32_t>(ms))) + " ms";
}

}  // namespace sarn
