#include "platform/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sarn {
namespace {

// How long a thread keeps polling before it sleeps: a worker after its last band,
// the caller while the last bands finish. The calls of a stroke come a few
// microseconds apart, while waking a sleeping thread can cost a hundred (more in
// a virtual machine), as long as the work of a large dab; so a thread that polls
// through the gaps catches the next call at once, and one that finds nothing for
// this long gives the core back.
constexpr auto kSpin = std::chrono::microseconds(2000);
// How often a caller whose bands outlast kSpin looks again.
constexpr auto kCallerNap = std::chrono::microseconds(50);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Polls until done() holds or kSpin has passed; true when done() held. The clock is
// read every 64 polls only.
template <class Done>
bool SpinUntil(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

thread_local bool t_insideRun = false;

}  // namespace

// One call's work lives in the pool and is reused by the next call (calls are
// serialised by runMutex), so no thread ever reads freed memory, and nothing here
// takes a lock while threads are awake.
//
// `state` is (call number << 1) | open. A worker that sees the number change first
// raises its own `inside` flag and only then reads `state` again: if the call is
// still open it may read the call's fields (published before the opening store)
// and take bands. A call closes before it waits for every flag to drop, so a
// worker that raised its flag in time is waited for, and one that raised it too
// late finds the call closed and leaves without touching anything. A call rewrites
// the fields only while closed with every flag down. Each flag and each band's
// claim sits on its own cache line, so the threads of a call write no line in
// common: a call costs a few cache misses, not a queue of them.
//
// Participant p (the caller is 0, worker k is k + 1) takes bands p, p + P, ...
// (P participants); the caller then takes any band still unclaimed. Consecutive
// calls of a stroke draw over nearly the same rows, so band b staying on one
// thread keeps its pixels in that core's cache, and the caller's sweep keeps a
// late or sleeping worker from holding up the call. A band is claimed by writing
// the call's number into it, so claims need no clearing between calls.
struct alignas(64) TLineFlag {
  std::atomic<bool> v{false};
};

// The number of the last call that claimed a band.
struct alignas(64) TLineClaim {
  std::atomic<uint64_t> call{0};
};

struct CWorkerPool::Impl {
  std::vector<std::thread> threads;
  std::mutex runMutex;  // one call at a time

  alignas(64) std::atomic<uint64_t> state{0};
  const std::function<void(int)>* job = nullptr;
  int bands = 0;
  int participants = 1;
  uint64_t call = 0;
  std::unique_ptr<TLineClaim[]> claimed;
  int claimedSize = 0;
  std::unique_ptr<TLineFlag[]> inside;  // one per worker

  // Sleeping workers wait on `wake`; a call notifies only when someone sleeps.
  std::mutex sleepMutex;
  std::condition_variable wake;
  std::atomic<int> sleepers{0};
  std::atomic<bool> stop{false};

  void RunBand(int b) {
    // A plain read first: most bands the caller looks at are taken.
    std::atomic<uint64_t>& c = claimed[b].call;
    if (c.load(std::memory_order_relaxed) == call || c.exchange(call, std::memory_order_acq_rel) == call) return;
    (*job)(b);
  }

  // The caller ends with every band claimed; workers take only their own.
  void Drain(int participant) {
    if (participant >= participants) return;
    for (int b = participant; b < bands; b += participants) RunBand(b);
    if (participant == 0) {
      for (int b = 0; b < bands; ++b) RunBand(b);
    }
  }

  void Loop(int worker) {
    std::atomic<bool>& in = inside[worker].v;
    uint64_t seen = state.load(std::memory_order_acquire) >> 1;
    for (;;) {
      auto changed = [&] {
        return stop.load(std::memory_order_acquire) || (state.load(std::memory_order_acquire) >> 1) != seen;
      };
      if (!SpinUntil(changed)) {
        std::unique_lock<std::mutex> lock(sleepMutex);
        sleepers.fetch_add(1, std::memory_order_seq_cst);
        wake.wait(lock, changed);
        sleepers.fetch_sub(1, std::memory_order_relaxed);
      }
      if (stop.load(std::memory_order_acquire)) return;
      in.store(true, std::memory_order_seq_cst);
      const uint64_t s = state.load(std::memory_order_seq_cst);
      seen = s >> 1;
      if (s & 1) Drain(worker + 1);
      in.store(false, std::memory_order_release);
    }
  }

  void Notify() {
    if (sleepers.load(std::memory_order_seq_cst) == 0) return;
    { std::lock_guard<std::mutex> lock(sleepMutex); }
    wake.notify_all();
  }

  bool AllOut() const {
    for (size_t k = 0; k < threads.size(); ++k) {
      if (inside[k].v.load(std::memory_order_acquire)) return false;
    }
    return true;
  }
};

CWorkerPool& CWorkerPool::Global() {
  static CWorkerPool pool(std::max(1, PlatformProcessorCount() - 1));
  return pool;
}

CWorkerPool::CWorkerPool(int threads) : impl_(new Impl) {
  impl_->inside.reset(new TLineFlag[static_cast<size_t>(std::max(threads, 1))]);
  for (int i = 0; i < threads; ++i) {
    impl_->threads.emplace_back([this, i] {
      t_insideRun = true;
      impl_->Loop(i);
    });
  }
}

CWorkerPool::~CWorkerPool() {
  impl_->stop.store(true, std::memory_order_seq_cst);
  { std::lock_guard<std::mutex> lock(impl_->sleepMutex); }
  impl_->wake.notify_all();
  for (auto& t : impl_->threads) t.join();
  delete impl_;
}

int CWorkerPool::ThreadCount() const { return static_cast<int>(impl_->threads.size()); }

void CWorkerPool::Run(int bands, const std::function<void(int)>& job, int maxThreads) {
  if (bands <= 0) return;
  const int threads = maxThreads > 0 ? std::min(maxThreads, ThreadCount() + 1) : ThreadCount() + 1;
  if (bands == 1 || threads == 1 || t_insideRun || impl_->threads.empty()) {
    for (int b = 0; b < bands; ++b) job(b);
    return;
  }
  std::lock_guard<std::mutex> runLock(impl_->runMutex);
  Impl& p = *impl_;
  // Closed, and no holders since the last call returned: the fields are ours.
  if (p.claimedSize < bands) {
    p.claimed.reset(new TLineClaim[static_cast<size_t>(bands)]);
    p.claimedSize = bands;
  }
  const uint64_t number = (p.state.load(std::memory_order_relaxed) >> 1) + 1;
  p.call = number;
  p.job = &job;
  p.bands = bands;
  p.participants = threads;
  p.state.store((number << 1) | 1, std::memory_order_seq_cst);
  p.Notify();

  t_insideRun = true;
  p.Drain(0);  // ends with every band claimed
  t_insideRun = false;

  p.state.store(number << 1, std::memory_order_seq_cst);  // closed: no one joins now
  // A claimed band runs inside its thread's flag, so with every flag down every
  // band has finished.
  if (SpinUntil([&] { return p.AllOut(); })) return;
  while (!p.AllOut()) std::this_thread::sleep_for(kCallerNap);
}

int PlatformProcessorCount() {
  // Read once: the C library reads it from /sys on every call, which costs more
  // than a threaded dab's own bookkeeping.
  static const int count = [] {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
  }();
  return count;
}

}  // namespace sarn
