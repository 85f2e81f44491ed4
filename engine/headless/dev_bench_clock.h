#pragma once
// The timing bracket and the result line every developer benchmark shares: whole
// milliseconds of the platform tick, printed as "<label><ms> ms" with the span's
// low 32 bits read as a signed value.

#include <cstdint>
#include <string>

namespace sarn {

class CDevBenchClock {
 public:
  // Starts the span (BeforeBench).
  void Before();
  // Ends it (AfterBench): BenchTick becomes the elapsed milliseconds.
  void After();
  int64_t BenchTick = 0;
};

// label, then ms as a signed 32-bit decimal, then " ms".
std::string DevBenchLine(const std::string& label, int64_t ms);

}  // namespace sarn
