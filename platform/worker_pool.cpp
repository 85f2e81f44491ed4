#include "platform/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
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
// a virtual machine), which is as long as the work of a large dab; so a thread
// that polls through the gaps catches the next call at once, and one that finds
// nothing for this long gives the core back.
constexpr auto kSpin = std::chrono::microseconds(2000);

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

// One Run's work. Participant p (the caller is 0, worker k is k + 1) first takes
// the bands p, p + P, p + 2P ... (P participants), then any band still unclaimed.
// Consecutive calls of a stroke draw over nearly the same rows, so band b staying
// on one thread keeps its pixels in that core's cache; taking the rest keeps a
// late or sleeping thread from holding up the call. A worker joins the batch and
// leaves it under the pool's mutex, and Run returns only when no worker holds it,
// so the batch can live on the caller's stack.
struct Batch {
  const std::function<void(int)>* job = nullptr;
  int bands = 0;
  int participants = 1;
  std::vector<std::atomic<bool>> claimed;
  std::atomic<int> next{0};  // bands below next have been tried by a thief
  std::atomic<int> finished{0};
  std::atomic<int> holders{0};

  Batch(const std::function<void(int)>* j, int n, int p) : job(j), bands(n), participants(p), claimed(size_t(n)) {}

  void RunBand(int b) {
    if (claimed[size_t(b)].exchange(true, std::memory_order_acq_rel)) return;
    (*job)(b);
    finished.fetch_add(1, std::memory_order_acq_rel);
  }

  void Drain(int participant) {
    // A thread with no band of its own stays out: it would only take the bands of
    // threads about to start them.
    if (participant >= bands) return;
    for (int b = participant; b < bands; b += participants) RunBand(b);
    for (;;) {
      int b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands) return;
      RunBand(b);
    }
  }

  bool Done() const {
    return holders.load(std::memory_order_acquire) == 0 && finished.load(std::memory_order_acquire) >= bands;
  }
};

thread_local bool t_insideRun = false;

}  // namespace

struct CWorkerPool::Impl {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::vector<std::thread> threads;
  std::mutex runMutex;  // one Run at a time
  Batch* batch = nullptr;  // guarded by mutex
  // Raised (under mutex) for every Run and for the stop; polled without the lock.
  std::atomic<uint64_t> generation{0};
  bool stop = false;

  void Loop(int participant) {
    uint64_t seen = 0;
    for (;;) {
      SpinUntil([&] { return generation.load(std::memory_order_acquire) != seen; });
      Batch* b = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stop || generation.load(std::memory_order_relaxed) != seen; });
        if (stop) return;
        seen = generation.load(std::memory_order_relaxed);
        b = batch;
        if (!b) continue;
        b->holders.fetch_add(1, std::memory_order_relaxed);
      }
      b->Drain(participant);
      {
        std::lock_guard<std::mutex> lock(mutex);
        b->holders.fetch_sub(1, std::memory_order_release);
      }
      done.notify_all();
    }
  }
};

CWorkerPool& CWorkerPool::Global() {
  static CWorkerPool pool(std::max(1, PlatformProcessorCount() - 1));
  return pool;
}

CWorkerPool::CWorkerPool(int threads) : impl_(new Impl) {
  for (int i = 0; i < threads; ++i) {
    impl_->threads.emplace_back([this, i] {
      t_insideRun = true;
      impl_->Loop(i + 1);
    });
  }
}

CWorkerPool::~CWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stop = true;
    impl_->generation.fetch_add(1, std::memory_order_release);
  }
  impl_->wake.notify_all();
  for (auto& t : impl_->threads) t.join();
  delete impl_;
}

int CWorkerPool::ThreadCount() const { return static_cast<int>(impl_->threads.size()); }

void CWorkerPool::Run(int bands, const std::function<void(int)>& job) {
  if (bands <= 0) return;
  if (bands == 1 || t_insideRun || impl_->threads.empty()) {
    for (int b = 0; b < bands; ++b) job(b);
    return;
  }
  std::lock_guard<std::mutex> runLock(impl_->runMutex);
  Batch batch(&job, bands, ThreadCount() + 1);
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->batch = &batch;
    impl_->generation.fetch_add(1, std::memory_order_release);
  }
  impl_->wake.notify_all();
  t_insideRun = true;
  batch.Drain(0);
  t_insideRun = false;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->batch = nullptr;  // late wakers find nothing to join
  }
  // No worker can join any more; the last holder's decrement is its last touch of
  // the batch.
  if (SpinUntil([&] { return batch.Done(); })) return;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->done.wait(lock, [&] { return batch.Done(); });
}

int PlatformProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace sarn
