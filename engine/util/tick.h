#pragma once
// The millisecond tick and a running average of how long a repeated job takes.

#include <cstdint>
#include <cstddef>
#include <deque>

namespace sarn {

// The system's millisecond counter: 32 bits wide, widened without sign, so it
// wraps to 0 every 2^32 ms.
uint64_t NTick();

class CAverageTick {
 public:
  static constexpr size_t kMaxSamples = 10;

  void begin();
  // Records the time since begin; keeps the 10 most recent durations.
  void end();
  // Integer mean of the recorded durations (rounded down); 0 with none.
  uint64_t ms() const;

  std::deque<uint64_t> samples;
  uint64_t startTick = 0;
};

}  // namespace sarn
