#pragma once
// The allocation benchmarks: tiles of a 5000 x 5000 tiled image created and written
// against a flat image of the same size ("Alloc"), and how much memory the C
// allocator hands out in blocks of 1 MiB to 1 GiB and how fast ("Memory").

#include <cstdint>

#include "engine/headless/dev_bench_sink.h"

namespace sarn {

// Four lines; false (last line "<label>allocation failed") when an image could
// not be allocated.
bool AllocBench(const TBenchSink& sink);

// Six lines, one per block size: megabytes allocated, block size, milliseconds and
// whether the probe ran out of time.
bool MemoryBench(const TBenchSink& sink);
// The same with each probe's budget in bytes given.
bool MemoryBench(const TBenchSink& sink, uint64_t budgetBytes);

}  // namespace sarn
