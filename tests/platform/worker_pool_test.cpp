#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace sarn {
namespace {

TEST(WorkerPool, EveryBandRunsExactlyOnceAcrossManyRuns) {
  CWorkerPool pool(7);
  for (int bands : {1, 2, 3, 8, 12, 16, 100}) {
    for (int repeat = 0; repeat < 50; ++repeat) {
      std::vector<std::atomic<int>> hits(bands);
      pool.Run(bands, [&](int b) { hits[b].fetch_add(1); });
      for (int b = 0; b < bands; ++b) ASSERT_EQ(hits[b].load(), 1) << bands << " bands, band " << b;
    }
  }
}

TEST(WorkerPool, NestedRunCompletesOnCallingThread) {
  CWorkerPool pool(3);
  std::atomic<int> total{0};
  pool.Run(4, [&](int) { pool.Run(5, [&](int) { total.fetch_add(1); }); });
  EXPECT_EQ(total.load(), 20);
}

TEST(WorkerPool, ZeroBandsAndNoThreadsAreFine) {
  CWorkerPool empty(0);
  int ran = 0;
  empty.Run(0, [&](int) { ++ran; });
  empty.Run(3, [&](int) { ++ran; });
  EXPECT_EQ(ran, 3);
  EXPECT_GE(PlatformProcessorCount(), 1);
}

}  // namespace
}  // namespace sarn
