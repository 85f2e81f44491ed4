#include "platform/worker_pool.h"

#include "platform/band_slots.h"
#include "platform/worker_pool_test_seam.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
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

// Each part of a call runs on a thread of its own, the caller's as part 0, also
// when the workers slept before the call or had not started yet (a fresh pool).
TEST(WorkerPool, RunOnEachThreadReachesEveryThreadOnce) {
  for (int workers : {0, 1, 3, 7}) {
    CWorkerPool kept(workers);
    for (int repeat = 0; repeat < 12; ++repeat) {
      CWorkerPool fresh(workers);
      CWorkerPool& pool = repeat % 2 == 0 ? fresh : kept;
      std::mutex m;
      std::vector<int> parts;
      std::set<std::thread::id> ids;
      std::thread::id first;
      const int ran = pool.RunOnEachThread([&](int t) {
        std::lock_guard<std::mutex> lock(m);
        parts.push_back(t);
        ids.insert(std::this_thread::get_id());
        if (t == 0) first = std::this_thread::get_id();
      });
      ASSERT_EQ(ran, workers + 1) << workers << " workers, repeat " << repeat;
      std::sort(parts.begin(), parts.end());
      std::vector<int> expected(static_cast<size_t>(workers + 1));
      for (int t = 0; t <= workers; ++t) expected[static_cast<size_t>(t)] = t;
      ASSERT_EQ(parts, expected) << workers << " workers, repeat " << repeat;
      ASSERT_EQ(static_cast<int>(ids.size()), workers + 1) << workers << " workers, repeat " << repeat;
      ASSERT_EQ(first, std::this_thread::get_id());
      if (repeat % 4 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(6));  // workers asleep
    }
  }
}

// Inside a band there are no other threads to give parts to: part 0 runs there.
TEST(WorkerPool, RunOnEachThreadNestedRunsPartZeroOnTheCallingThread) {
  CWorkerPool pool(3);
  std::atomic<int> parts{0}, zeros{0};
  pool.Run(4, [&](int) {
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(pool.RunOnEachThread([&](int t) {
      parts.fetch_add(1);
      if (t == 0 && std::this_thread::get_id() == here) zeros.fetch_add(1);
    }),
              1);
  });
  EXPECT_EQ(parts.load(), 4);
  EXPECT_EQ(zeros.load(), 4);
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

// A band that throws, on a worker or on the caller, must not end the process: the
// call joins and hands the exception to its caller, no band runs twice (nor, in
// general, every band), and the pool serves the next call with all its threads.
TEST(WorkerPool, ABandThatThrowsHandsItsFailureToTheCaller) {
  struct TCase {
    int threads;
    int bands;
    int thrower;  // the band that throws (for chunks, the chunk)
    bool chunks;
    bool badAlloc;
  };
  const TCase cases[] = {
      {0, 1, 0, false, true},   {0, 5, 2, false, true},   {3, 1, 0, false, true},  {3, 2, 1, false, true},
      {3, 8, 0, false, true},   {3, 8, 7, false, false},  {7, 64, 33, false, true}, {7, 64, 1, false, false},
      {3, 5, 4, true, true},    {7, 64, 0, true, true},   {7, 64, 63, true, false}, {0, 4, 3, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.bands << " bands, band " << c.thrower
                                      << (c.chunks ? " (chunks)" : "") << (c.badAlloc ? " bad_alloc" : " runtime_error"));
    CWorkerPool pool(c.threads);
    for (int repeat = 0; repeat < 20; ++repeat) {
      std::vector<std::atomic<int>> hits(static_cast<size_t>(c.bands));
      auto band = [&](int b) {
        hits[static_cast<size_t>(b)].fetch_add(1);
        if (b != c.thrower) return;
        if (c.badAlloc) throw std::bad_alloc();
        throw std::runtime_error("band failed");
      };
      bool caught = false;
      try {
        if (c.chunks) {
          pool.RunChunks(c.bands, [&](int chunk, int) { band(chunk); });
        } else {
          pool.Run(c.bands, band);
        }
      } catch (const std::bad_alloc&) {
        caught = c.badAlloc;
      } catch (const std::runtime_error&) {
        caught = !c.badAlloc;
      }
      ASSERT_TRUE(caught) << "repeat " << repeat;
      ASSERT_EQ(hits[static_cast<size_t>(c.thrower)].load(), 1) << "repeat " << repeat;
      for (int b = 0; b < c.bands; ++b) ASSERT_LE(hits[static_cast<size_t>(b)].load(), 1) << "band " << b;
    }
    // The failure is not carried into the next call, which runs every band once.
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.bands));
    pool.Run(c.bands, [&](int b) { hits[static_cast<size_t>(b)].fetch_add(1); });
    for (int b = 0; b < c.bands; ++b) ASSERT_EQ(hits[static_cast<size_t>(b)].load(), 1) << "band " << b;
    // And the calling thread is not left marked as inside a call: a call on each
    // thread still reaches every worker.
    EXPECT_EQ(pool.RunOnEachThread([](int) {}), c.threads + 1);
  }
}

// Once a band of a call has thrown, no band of the call starts: the worker whose
// band threw (its thread's scratch may be half made) takes none of the bands left,
// nor does the caller. The caller's own band holds until the worker's has thrown
// and then leaves the worker time to take another, which the pool must not give.
TEST(WorkerPool, NoBandStartsAfterABandOfTheCallThrew) {
  for (const bool chunks : {false, true}) {
    SCOPED_TRACE(chunks ? "chunks" : "bands");
    CWorkerPool pool(1);
    const std::thread::id caller = std::this_thread::get_id();
    for (int repeat = 0; repeat < 3; ++repeat) {
      std::atomic<bool> thrown{false};
      std::atomic<bool> waited{false};
      std::atomic<int> started{0};
      std::atomic<int> startedAfter{0};
      auto band = [&] {
        started.fetch_add(1);
        if (thrown.load()) startedAfter.fetch_add(1);
        if (std::this_thread::get_id() != caller) {
          thrown = true;
          throw std::bad_alloc();
        }
        if (waited.exchange(true)) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!thrown.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        // The flag is set just before the throw: the worker needs a moment to reach
        // the pool with it, longer on a loaded machine (5 ms was too short beside a
        // full test run on eight cores).
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      };
      if (chunks) {
        EXPECT_THROW(pool.RunChunks(8, [&](int, int) { band(); }), std::bad_alloc);
      } else {
        EXPECT_THROW(pool.Run(8, [&](int) { band(); }), std::bad_alloc);
      }
      EXPECT_TRUE(thrown.load()) << "repeat " << repeat;
      EXPECT_EQ(startedAfter.load(), 0) << "repeat " << repeat;
      EXPECT_LE(started.load(), 2) << "repeat " << repeat;
    }
  }
}

// The numbers handed to a call's bands: no two bands running at once hold the same,
// and a band that throws gives its number back, so that later bands of the next
// calls still find one (a lost number would leave a band none to take).
TEST(WorkerPool, BandSlotsAreHeldByOneBandAtATimeAndComeBackFromAFailedOne) {
  CWorkerPool pool(3);
  CBandSlots slots(4);
  std::vector<std::atomic<int>> holders(4);
  std::atomic<bool> clash{false};
  for (int call = 0; call < 40; ++call) {
    try {
      pool.Run(
          16,
          [&](int band) {
            const CBandSlots::CLease lease(slots);
            if (holders[static_cast<size_t>(lease.Index())].fetch_add(1) != 0) clash = true;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            holders[static_cast<size_t>(lease.Index())].fetch_sub(1);
            if (band == call % 16 && call % 2 == 0) throw std::bad_alloc();
          },
          slots.Count());
    } catch (const std::bad_alloc&) {
    }
  }
  EXPECT_FALSE(clash.load());
  // Every number is back: as many bands as numbers hold one each.
  std::vector<std::unique_ptr<CBandSlots::CLease>> held;
  std::set<int> numbers;
  for (int i = 0; i < slots.Count(); ++i) {
    held.push_back(std::make_unique<CBandSlots::CLease>(slots));
    numbers.insert(held.back()->Index());
  }
  EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3}));
}

// A part that throws on a worker thread of a call on each thread: the process lives
// and the caller gets the exception once every part has run.
TEST(WorkerPool, RunOnEachThreadHandsAWorkersFailureToTheCaller) {
  CWorkerPool pool(3);
  std::atomic<int> parts{0};
  EXPECT_THROW(pool.RunOnEachThread([&](int t) {
    parts.fetch_add(1);
    if (t == 2) throw std::bad_alloc();
  }),
               std::bad_alloc);
  EXPECT_EQ(parts.load(), 4);
  EXPECT_EQ(pool.RunOnEachThread([](int) {}), 4);
}

// The process-wide pool is shared by everything already running: a later request
// for another thread count must be refused, not half applied.
TEST(WorkerPool, GlobalThreadCountIsFixedOnceThePoolExists) {
  const int threads = CWorkerPool::Global().ThreadCount();
  EXPECT_FALSE(CWorkerPool::SetGlobalThreads(threads + 3));
  EXPECT_FALSE(CWorkerPool::SetGlobalThreads(-1));
  EXPECT_EQ(CWorkerPool::Global().ThreadCount(), threads);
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

namespace sarn {
namespace {

// The pool's pause on the caller alone, driven by a clock the tests move by hand.
std::atomic<int64_t> g_fakeNs{0};

std::chrono::steady_clock::time_point FakeNow() {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(g_fakeNs.load()));
}

// Waits for cond; false after a bound far beyond any wake-up, so a pool that never
// hands work to its threads fails the test instead of hanging it.
template <class Cond>
bool Eventually(const Cond& cond) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

// What each band or chunk of one call saw. Each writes only its own entries
// (plain memory: the join of the call is what makes them readable afterwards).
struct TCallLog {
  explicit TCallLog(int n) : value(n, 0), order(n, -1), onCaller(n, 0), thread(n, -1) {}
  std::vector<int> value;
  std::vector<int> order;  // the caller's running count when the caller ran it
  std::vector<char> onCaller;  // not vector<bool>: its entries share bytes
  std::vector<int> thread;
  std::atomic<int> callerCount{0};
  std::atomic<int> workerRuns{0};
  std::atomic<bool> clash{false};
  std::atomic<bool> waitedInVain{false};
  bool waited = false;  // the caller's only
  std::atomic<int> busy[8] = {};

  // Runs band or chunk i as thread t (-1 for a band); the pause ends once chunk
  // `last` is done, and the caller's first later band waits until a worker ran
  // one, so the test does not depend on how fast the workers wake.
  void Run(int i, int t, int last, std::thread::id caller) {
    const bool here = std::this_thread::get_id() == caller;
    if (t >= 0 && busy[t].fetch_add(1) != 0) clash = true;
    onCaller[i] = here;
    thread[i] = t;
    value[i] += i + 1;
    if (here) {
      order[i] = callerCount.fetch_add(1);
      if (i > last && !waited) {
        waited = true;
        if (!Eventually([&] { return workerRuns.load() > 0; })) waitedInVain = true;
      }
    } else {
      workerRuns.fetch_add(1);
    }
    if (i == last) g_fakeNs += 2'000'000;
    if (t >= 0) busy[t].fetch_sub(1);
  }
};

class WorkerPoolPause : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fakeNs = 1'000'000'000;
    CWorkerPoolTestSeam::SetClock(pool, FakeNow);
    // A worker that starts after a call opened joins only the next one, so calls
    // run until every worker has taken a band (with any pause over each time).
    std::mutex m;
    std::set<std::thread::id> ids;
    ASSERT_TRUE(Eventually([&] {
      g_fakeNs += 1'000'000'000;
      pool.Run(kThreads, [&](int) {
        std::lock_guard<std::mutex> lock(m);
        ids.insert(std::this_thread::get_id());
      });
      std::lock_guard<std::mutex> lock(m);
      return static_cast<int>(ids.size()) == kThreads;
    }));
    CWorkerPoolTestSeam::PauseUntil(pool, FakeNow() + std::chrono::milliseconds(1));
  }
  void TearDown() override { CWorkerPoolTestSeam::SetClock(pool, nullptr); }

  static constexpr int kThreads = 3;  // the caller and two workers
  CWorkerPool pool{kThreads - 1};
  const std::thread::id caller = std::this_thread::get_id();
};

// Calls that start and end within the pause run in order on the caller, chunks as
// thread 0, and the pause holds from one call to the next.
TEST_F(WorkerPoolPause, CallsWithinThePauseRunInOrderOnTheCaller) {
  for (int repeat = 0; repeat < 2; ++repeat) {
    TCallLog bands(12), chunks(12);
    pool.Run(12, [&](int b) { bands.Run(b, -1, 100, caller); });
    pool.RunChunks(12, [&](int c, int t) { chunks.Run(c, t, 100, caller); });
    for (int i = 0; i < 12; ++i) {
      ASSERT_TRUE(bands.onCaller[i]) << i;
      ASSERT_EQ(bands.order[i], i);
      ASSERT_TRUE(chunks.onCaller[i]) << i;
      ASSERT_EQ(chunks.order[i], i);
      ASSERT_EQ(chunks.thread[i], 0);
    }
  }
}

// A pause on the caller alone does not keep a call of RunOnEachThread from the
// workers: their parts are theirs.
TEST_F(WorkerPoolPause, RunOnEachThreadStillReachesTheWorkers) {
  std::mutex m;
  std::set<std::thread::id> ids;
  EXPECT_EQ(pool.RunOnEachThread([&](int) {
    std::lock_guard<std::mutex> lock(m);
    ids.insert(std::this_thread::get_id());
  }),
            kThreads);
  EXPECT_EQ(static_cast<int>(ids.size()), kThreads);
  EXPECT_EQ(ids.count(caller), 1u);
}

// A call that is still running when the pause ends hands its remaining chunks to
// the workers: the chunks before the end ran in order on the caller as thread 0,
// workers ran some of the rest under their own numbers, every chunk ran once, no
// number was used twice at a time, and all of it finished before the call returned.
TEST_F(WorkerPoolPause, ChunksLeftWhenThePauseEndsGoToTheWorkers) {
  constexpr int kChunks = 24, kLast = 5;
  TCallLog log(kChunks);
  pool.RunChunks(kChunks, [&](int c, int t) {
    if (t < 0 || t >= kThreads) {
      log.clash = true;
      return;
    }
    log.Run(c, t, kLast, caller);
  });
  EXPECT_FALSE(log.waitedInVain.load()) << "no worker ran a chunk after the pause";
  EXPECT_FALSE(log.clash.load());
  int onWorkers = 0;
  for (int c = 0; c < kChunks; ++c) {
    ASSERT_EQ(log.value[c], c + 1) << c;
    ASSERT_EQ(log.thread[c] == 0, log.onCaller[c] != 0) << c;
    if (c <= kLast) {
      ASSERT_TRUE(log.onCaller[c]) << c;
      ASSERT_EQ(log.order[c], c);
    }
    onWorkers += !log.onCaller[c];
  }
  EXPECT_GT(onWorkers, 0);
}

// The same for bands: the ones left when the pause ends are shared with the
// workers, and none already run on the caller runs again.
TEST_F(WorkerPoolPause, BandsLeftWhenThePauseEndsGoToTheWorkers) {
  constexpr int kBands = 16, kLast = 3;
  TCallLog log(kBands);
  pool.Run(kBands, [&](int b) { log.Run(b, -1, kLast, caller); });
  EXPECT_FALSE(log.waitedInVain.load()) << "no worker ran a band after the pause";
  int onWorkers = 0;
  for (int b = 0; b < kBands; ++b) {
    ASSERT_EQ(log.value[b], b + 1) << b;
    if (b <= kLast) {
      ASSERT_TRUE(log.onCaller[b]) << b;
      ASSERT_EQ(log.order[b], b);
    }
    onWorkers += !log.onCaller[b];
  }
  EXPECT_GT(onWorkers, 0);
}

}  // namespace
}  // namespace sarn
