#include "platform/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sarn {
namespace {

// One Run's work: threads claim bands from `next` until none are left. A worker
// holds the batch only between joining it and leaving it (both under the pool's
// mutex), and Run returns only when no worker holds it, so the batch can live on
// the caller's stack.
struct Batch {
  const std::function<void(int)>* job = nullptr;
  int bands = 0;
  std::atomic<int> next{0};
  std::atomic<int> finished{0};
  int holders = 0;

  void Drain() {
    for (;;) {
      int b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands) return;
      (*job)(b);
      finished.fetch_add(1, std::memory_order_acq_rel);
    }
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
  Batch* batch = nullptr;
  uint64_t generation = 0;
  bool stop = false;

  void Loop() {
    uint64_t seen = 0;
    for (;;) {
      Batch* b = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
        b = batch;
        if (!b) continue;
        ++b->holders;
      }
      b->Drain();
      {
        std::lock_guard<std::mutex> lock(mutex);
        --b->holders;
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
    impl_->threads.emplace_back([this] {
      t_insideRun = true;
      impl_->Loop();
    });
  }
}

CWorkerPool::~CWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stop = true;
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
  Batch batch;
  batch.job = &job;
  batch.bands = bands;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->batch = &batch;
    ++impl_->generation;
  }
  impl_->wake.notify_all();
  t_insideRun = true;
  batch.Drain();
  t_insideRun = false;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->batch = nullptr;  // late wakers find nothing to join
  impl_->done.wait(lock, [&] {
    return batch.holders == 0 && batch.finished.load(std::memory_order_acquire) >= bands;
  });
}

int PlatformProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace sarn
