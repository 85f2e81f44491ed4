#include "platform/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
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

// Between these calls the workers stop polling and sleep; the next call must wake
// them (or do their bands itself) and still run every band once, and a band's
// writes must be visible when Run returns.
TEST(WorkerPool, CallsAfterTheWorkersSleptRunEveryBand) {
  CWorkerPool pool(5);
  for (int repeat = 0; repeat < 4; ++repeat) {
    std::vector<int> value(9, 0);
    pool.Run(9, [&](int b) { value[b] = b + 1; });
    for (int b = 0; b < 9; ++b) ASSERT_EQ(value[b], b + 1) << "repeat " << repeat;
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
  }
}

// Calls from several threads at once take turns; none loses or repeats a band.
TEST(WorkerPool, CallsFromSeveralThreadsTakeTurns) {
  CWorkerPool pool(3);
  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        std::vector<int> hits(static_cast<size_t>(2 + (i + t) % 7), 0);
        pool.Run(static_cast<int>(hits.size()), [&](int b) { ++hits[static_cast<size_t>(b)]; });
        for (int h : hits) {
          if (h != 1) return;
        }
        total.fetch_add(1);
      }
    });
  }
  for (auto& c : callers) c.join();
  EXPECT_EQ(total.load(), 800);
}

// A pool destroyed while its workers sleep, or right after a call while they
// still poll, shuts down.
TEST(WorkerPool, DestroyedWhileIdle) {
  {
    CWorkerPool pool(4);
    pool.Run(4, [](int) {});
  }
  {
    CWorkerPool pool(4);
    pool.Run(4, [](int) {});
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
  }
  SUCCEED();
}

// A thread limit holds however many bands there are, and one thread runs
// everything on the calling thread.
TEST(WorkerPool, ThreadLimitBoundsTheThreadsThatRunBands) {
  CWorkerPool pool(7);
  for (int limit : {1, 2, 3}) {
    for (int repeat = 0; repeat < 20; ++repeat) {
      std::mutex m;
      std::set<std::thread::id> ids;
      std::vector<std::atomic<int>> hits(24);
      pool.Run(
          24,
          [&](int b) {
            hits[b].fetch_add(1);
            std::lock_guard<std::mutex> lock(m);
            ids.insert(std::this_thread::get_id());
          },
          limit);
      for (int b = 0; b < 24; ++b) ASSERT_EQ(hits[b].load(), 1);
      ASSERT_LE(static_cast<int>(ids.size()), limit);
      if (limit == 1) {
        ASSERT_EQ(*ids.begin(), std::this_thread::get_id());
      }
    }
  }
}

// Bands that are slow on the workers make the threads lose against the caller, so
// the pool switches to running calls on the caller alone and later tries the
// threads again; through both kinds of call every band runs once, and nested
// calls inside a caller-only call stay serial.
TEST(WorkerPool, CallsOnTheCallerAloneAfterSlowWorkersRunEveryBand) {
  CWorkerPool pool(3);
  const std::thread::id caller = std::this_thread::get_id();
  for (int repeat = 0; repeat < 60; ++repeat) {
    std::vector<std::atomic<int>> hits(12);
    std::atomic<int> nested{0};
    pool.Run(12, [&](int b) {
      if (std::this_thread::get_id() != caller) std::this_thread::sleep_for(std::chrono::microseconds(300));
      pool.Run(3, [&](int) { nested.fetch_add(1); });
      hits[b].fetch_add(1);
    });
    for (int b = 0; b < 12; ++b) ASSERT_EQ(hits[b].load(), 1) << "repeat " << repeat << ", band " << b;
    ASSERT_EQ(nested.load(), 36);
    if (repeat % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Chunks are shared out as threads come free: each runs once, the thread numbers
// stay below the call's thread count, a number is never used by two chunks at the
// same time, and number 0 is the caller's.
TEST(WorkerPool, ChunksRunOnceAndThreadNumbersAreExclusive) {
  CWorkerPool pool(7);
  const std::thread::id caller = std::this_thread::get_id();
  for (int limit : {0, 3, 12}) {
    for (int chunks : {1, 2, 7, 48, 200}) {
      std::vector<std::atomic<int>> hits(static_cast<size_t>(chunks));
      std::vector<std::atomic<int>> busy(16);
      std::atomic<bool> clash{false};
      std::atomic<bool> outOfRange{false};
      std::atomic<bool> zeroElsewhere{false};
      pool.RunChunks(
          chunks,
          [&](int c, int t) {
            if (t < 0 || t >= 8 || (limit > 0 && t >= limit)) {
              outOfRange = true;
              return;
            }
            if (busy[static_cast<size_t>(t)].fetch_add(1) != 0) clash = true;
            if (t == 0 && std::this_thread::get_id() != caller) zeroElsewhere = true;
            hits[static_cast<size_t>(c)].fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(c % 3 == 0 ? 50 : 5));
            busy[static_cast<size_t>(t)].fetch_sub(1);
          },
          limit);
      for (int c = 0; c < chunks; ++c) {
        ASSERT_EQ(hits[static_cast<size_t>(c)].load(), 1) << chunks << " " << c;
      }
      ASSERT_FALSE(clash.load());
      ASSERT_FALSE(outOfRange.load());
      ASSERT_FALSE(zeroElsewhere.load());
    }
  }
}

// Inside a band, and on a pool without workers, chunks run in order on the calling
// thread as thread 0.
TEST(WorkerPool, NestedAndWorkerlessChunksRunInOrderAsThreadZero) {
  CWorkerPool pool(3);
  std::vector<int> order;
  std::mutex m;
  pool.Run(2, [&](int b) {
    std::vector<int> mine;
    pool.RunChunks(4, [&](int c, int t) { mine.push_back(t == 0 ? c : -1); });
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(mine, (std::vector<int>{0, 1, 2, 3})) << b;
  });
  CWorkerPool empty(0);
  empty.RunChunks(3, [&](int c, int t) { order.push_back(t == 0 ? c : -1); });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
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

namespace sarn {
namespace {

// A child made by fork() has no workers: its calls still run every band, whether
// the parent's workers were asleep, waking or polling when it forked.
TEST(WorkerPool, CallsInAForkedChildRunEveryBand) {
  CWorkerPool pool(5);
  for (int repeat = 0; repeat < 12; ++repeat) {
    std::vector<int> warm(16, 0);
    pool.Run(16, [&](int b) { warm[b] = 1; });
    if (repeat % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(6));  // workers asleep
    if (repeat % 3 == 2) pool.Run(16, [&](int b) { warm[b] = 2; });                 // workers just woken
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(20);  // a hung child fails the test instead of stalling it
      std::vector<int> value(40, 0);
      pool.Run(40, [&](int b) { value[b] = b + 1; });
      for (int b = 0; b < 40; ++b) {
        if (value[b] != b + 1) _exit(2);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "repeat " << repeat;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "repeat " << repeat;
  }
}

}  // namespace
}  // namespace sarn
