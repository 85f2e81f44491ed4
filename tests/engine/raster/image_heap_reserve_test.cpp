#include "engine/raster/image_heap_reserve.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr size_t kPerTile = 2 * 128 * 128 * 4 + 128 * 128;

TEST(ImageHeapReserve, SizeForAPage) {
  struct Case {
    int w, h;
    size_t expected;
  };
  const Case cases[] = {
      {0, 0, 0},
      {-5, 10, 0},
      {10, 0, 0},
      {1, 1, kPerTile},
      {128, 128, kPerTile},
      {129, 128, 2 * kPerTile},
      {4961, 3508, 39 * 28 * kPerTile},
      // Capped at whole tiles below the most a reserve takes.
      {100000, 100000, (kImageHeapReserveMax / kPerTile) * kPerTile},
      {0x7FFFFFFF, 0x7FFFFFFF, (kImageHeapReserveMax / kPerTile) * kPerTile},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageHeapReserveFor(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// Minor page faults of the calling thread so far.
long ThreadFaults() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_minflt;
}

// After the reserve, every thread of the pool writes its share of new tile-sized
// blocks with few page faults: the memory was mapped ahead, in its own heap.
TEST(ImageHeapReserve, EveryThreadFindsItsShareMapped) {
  if (!ImageHeapReserveActive()) GTEST_SKIP() << "this build's allocator is not the C library's";
  constexpr size_t kBytes = size_t{48} << 20;
  ReserveImageHeap(kBytes);
  WaitImageHeapReserve();
  CWorkerPool& pool = CWorkerPool::Global();
  const size_t share = kBytes / static_cast<size_t>(pool.ThreadCount() + 1);
  constexpr size_t kBlock = 65536;
  const long pages = static_cast<long>(share / 2 / 4096);
  std::vector<long> faults(static_cast<size_t>(pool.ThreadCount() + 1), -1);
  pool.RunOnEachThread([&](int t) {
    std::vector<unsigned char*> blocks;
    const long before = ThreadFaults();
    for (size_t got = 0; got < share / 2; got += kBlock) {
      auto* block = static_cast<unsigned char*>(std::malloc(kBlock));
      if (!block) break;
      for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
      blocks.push_back(block);
    }
    faults[static_cast<size_t>(t)] = ThreadFaults() - before;
    for (unsigned char* block : blocks) std::free(block);
  });
  for (size_t t = 0; t < faults.size(); ++t) EXPECT_LT(faults[t], pages / 8) << "thread " << t << " of " << pages;
}

// A reserve no larger than one laid before, or of nothing, does nothing; one
// above the most is capped; none of them blocks or fails.
TEST(ImageHeapReserve, RepeatedAndOutsizedRequestsAreHarmless) {
  ReserveImageHeap(0);
  ReserveImageHeap(size_t{1} << 20);
  ReserveImageHeap(size_t{1} << 20);
  ReserveImageHeap(SIZE_MAX);
  WaitImageHeapReserve();
  WaitImageHeapReserve();
  std::atomic<int> ran{0};
  CWorkerPool::Global().Run(4, [&](int) {
    ReserveImageHeap(kImageHeapReserveMax);
    ran.fetch_add(1);
  });
  WaitImageHeapReserve();
  EXPECT_EQ(ran.load(), 4);
}

}  // namespace
}  // namespace sarn
