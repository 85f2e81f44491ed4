#include "platform/worker_pool.h"

#include "platform/worker_pool_test_seam.h"
#include "platform/processor_count.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sarn {
namespace {

// How long a thread keeps polling before it sleeps: a worker after its last band,
// the caller while the last bands finish. The threaded calls of a stroke come a few
// microseconds apart, while waking a sleeping thread can cost a hundred (more in a
// virtual machine), so a thread that polls through those gaps catches the next call
// at once. A longer gap means the caller is busy with work of its own (the rebuild
// between dabs), and polling through it only takes a core from that work or from
// the machine's other processes, which on a machine of two cores is half of it.
// Past this the core is given back, and the next call pays one wake-up, about half
// of the polling spared.
constexpr auto kSpin = std::chrono::microseconds(200);
// How often a caller whose bands outlast kSpin looks again.
constexpr auto kCallerNap = std::chrono::microseconds(50);
// When the workers made a call slower than the caller alone would have been (on a
// machine busy with other work a worker is often switched out in the middle of its
// band, and the caller waits for it), the calls run on the caller alone for a
// while: kFirstSolo at first, doubling up to kMaxSolo while the threads keep
// losing (and halved by a call they win), then a call tries the workers again. A
// try that loses costs about one time slice of the scheduler, so the pause is
// measured in time, not in calls.
constexpr auto kFirstSolo = std::chrono::milliseconds(4);
constexpr auto kMaxSolo = std::chrono::milliseconds(512);
// A call on the caller alone looks at the clock about this many times (between
// bands), so that a long call still running when the pause ends hands the rest of
// its bands to the threads instead of staying serial to its end.
constexpr int kSoloLooks = 64;
// How long a call of RunOnEachThread waits for a thread to take its part.
constexpr auto kOwnerWait = std::chrono::seconds(2);

std::chrono::steady_clock::time_point SteadyNow() { return std::chrono::steady_clock::now(); }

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

// Marks this thread as inside a call for a scope, so that a band that throws on
// the caller's own sweep does not leave every later call on this thread serial.
class CInsideRun {
 public:
  CInsideRun() { t_insideRun = true; }
  ~CInsideRun() { t_insideRun = false; }
  CInsideRun(const CInsideRun&) = delete;
  CInsideRun& operator=(const CInsideRun&) = delete;
};

// A process made by fork() has only the thread that forked: the workers are gone,
// and their flags, the mutexes and the condition variable are copies of a moment in
// threads that no longer exist (waking them can wait forever). Its calls run on the
// caller alone.
std::atomic<bool> g_forkedChild{false};

void MarkForkedChild() { g_forkedChild.store(true, std::memory_order_relaxed); }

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
//
// A chunked call (RunChunks) has no fixed owners: every participant, the caller
// included, takes the next chunk from one shared counter until none is left, which
// also ends the caller's part with every chunk taken.
//
// Once a band or chunk has thrown, the bands still unclaimed are claimed without
// being run and no further chunk is taken, so the call closes as usual with nothing
// more started.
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
  // Set instead of job for a call of RunChunks; `next` is its first untaken chunk,
  // on a line of its own since every thread writes it.
  const std::function<void(int, int)>* chunkJob = nullptr;
  int bands = 0;
  int participants = 1;
  // Set for a call of RunOnEachThread: the caller takes no band but its own. Read
  // by the caller alone.
  bool ownersOnly = false;
  uint64_t call = 0;
  std::unique_ptr<TLineClaim[]> claimed;
  int claimedSize = 0;
  std::unique_ptr<TLineFlag[]> inside;  // one per worker
  alignas(64) std::atomic<int> next{0};

  // Sleeping workers wait on `wake`; a call notifies only when someone sleeps.
  std::mutex sleepMutex;
  std::condition_variable wake;
  std::atomic<int> sleepers{0};
  std::atomic<bool> stop{false};

  // Until when calls run on the caller alone, the length of that pause, and whether
  // the next threaded call only wakes the workers (and is not judged). Guarded by
  // runMutex.
  std::chrono::steady_clock::time_point soloUntil{};
  std::chrono::steady_clock::duration soloTime{};
  bool solo = false;
  bool warming = false;
  bool keepThreads = false;  // see CWorkerPoolTestSeam::KeepThreads
  // The clock of the pause and of judging the threads; tests set their own.
  std::chrono::steady_clock::time_point (*now)() = SteadyNow;

  // The first exception a band of the open call threw, kept until the call has
  // joined and handed it to its caller; later ones of the same call are dropped.
  std::atomic<bool> failed{false};
  std::exception_ptr failure;

  // Runs one band or chunk so that nothing it throws leaves this thread: an
  // exception on a worker would end the process, and one on the caller would
  // leave the call before the other threads are done with its job.
  template <class F>
  void Guard(F&& band) {
    try {
      band();
    } catch (...) {
      if (!failed.exchange(true, std::memory_order_acq_rel)) failure = std::current_exception();
    }
  }

  // Whether a band of the open call has thrown: from then on no band of the call
  // starts (see the header).
  bool Failed() const { return failed.load(std::memory_order_acquire); }

  // Claims band b unless another thread has; true when this thread claimed it. A
  // claimed band runs unless a band of the call has failed meanwhile, or always
  // when it is the thread's own part of a call on each thread.
  bool RunBand(int b, bool ownPart = false) {
    // A plain read first: most bands the caller looks at are taken.
    std::atomic<uint64_t>& c = claimed[b].call;
    if (c.load(std::memory_order_relaxed) == call || c.exchange(call, std::memory_order_acq_rel) == call)
      return false;
    if (ownPart || !Failed()) Guard([&] { (*job)(b); });
    return true;
  }

  // The caller ends with every band claimed; workers take only their own. Returns
  // the number of bands this thread claimed.
  int Drain(int participant) {
    if (participant >= participants) return 0;
    int ran = 0;
    if (chunkJob) {
      while (!Failed()) {
        const int c = next.fetch_add(1, std::memory_order_relaxed);
        if (c >= bands) return ran;
        Guard([&] { (*chunkJob)(c, participant); });
        ++ran;
      }
      return ran;
    }
    if (ownersOnly) return participant < bands ? RunBand(participant, true) : 0;
    for (int b = participant; b < bands; b += participants) ran += RunBand(b);
    if (participant == 0) {
      for (int b = 0; b < bands; ++b) ran += RunBand(b);
    }
    return ran;
  }

  void Loop(int worker) {
    std::atomic<bool>& in = inside[worker].v;
    // A call already open when this thread starts is joined like any other (a
    // call of RunOnEachThread waits for every thread).
    const uint64_t first = state.load(std::memory_order_acquire);
    uint64_t seen = (first >> 1) - (first & 1);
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

  // After the join: hands the call's failure, if any, to the caller.
  void RethrowFailure() {
    if (!failed.load(std::memory_order_acquire)) return;
    std::exception_ptr e = std::move(failure);
    failure = nullptr;
    failed.store(false, std::memory_order_release);
    std::rethrow_exception(e);
  }

  bool AllOut() const {
    for (size_t k = 0; k < threads.size(); ++k) {
      if (inside[k].v.load(std::memory_order_acquire)) return false;
    }
    return true;
  }
};

namespace {

// The thread count SetGlobalThreads asked for (-1: the default), and whether the
// pool has been made, after which the request is refused.
std::atomic<int> g_globalThreads{-1};
std::atomic<bool> g_globalMade{false};

}  // namespace

CWorkerPool& CWorkerPool::Global() {
  static CWorkerPool pool([] {
    g_globalMade.store(true);
    const int asked = g_globalThreads.load();
    return asked >= 0 ? asked : std::max(1, PlatformProcessorCount() - 1);
  }());
  return pool;
}

bool CWorkerPool::SetGlobalThreads(int threads) {
  if (threads < 0 || g_globalMade.load()) return false;
  g_globalThreads.store(threads);
  return !g_globalMade.load();
}

CWorkerPool::CWorkerPool(int threads) : impl_(new Impl) {
  static const bool forkWatched = pthread_atfork(nullptr, nullptr, MarkForkedChild) == 0;
  (void)forkWatched;
  impl_->inside.reset(new TLineFlag[static_cast<size_t>(std::max(threads, 1))]);
  // A thread the system cannot give (no memory for its stack, a thread limit) is
  // done without: the pool works with those it got, down to none, when the calls
  // run on the caller alone.
  try {
    for (int i = 0; i < threads; ++i) {
      impl_->threads.emplace_back([this, i] {
        t_insideRun = true;
        impl_->Loop(i);
      });
    }
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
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
  Dispatch(bands, &job, nullptr, maxThreads);
}

void CWorkerPool::RunChunks(int chunks, const std::function<void(int, int)>& job, int maxThreads) {
  Dispatch(chunks, nullptr, &job, maxThreads);
}

int CWorkerPool::RunOnEachThread(const std::function<void(int)>& job) {
  const int threads = ThreadCount() + 1;
  if (threads == 1 || t_insideRun || g_forkedChild.load(std::memory_order_relaxed)) {
    job(0);
    return 1;
  }
  std::lock_guard<std::mutex> runLock(impl_->runMutex);
  Impl& p = *impl_;
  if (p.claimedSize < threads) {
    p.claimed.reset(new TLineClaim[static_cast<size_t>(threads)]);
    p.claimedSize = threads;
  }
  const uint64_t number = (p.state.load(std::memory_order_relaxed) >> 1) + 1;
  p.call = number;
  p.job = &job;
  p.chunkJob = nullptr;
  p.next.store(0, std::memory_order_relaxed);
  p.bands = threads;
  p.participants = threads;
  p.ownersOnly = true;
  p.state.store((number << 1) | 1, std::memory_order_seq_cst);
  p.Notify();
  t_insideRun = true;
  p.Drain(0);
  t_insideRun = false;
  // Every worker comes to an open call (a sleeping one was woken above); the call
  // stays open until each has claimed its band.
  auto allClaimed = [&] {
    for (int b = 0; b < threads; ++b) {
      if (p.claimed[b].call.load(std::memory_order_acquire) != number) return false;
    }
    return true;
  };
  if (!SpinUntil(allClaimed)) {
    // A thread that cannot come (it never does, but the caller must not hang on
    // it) leaves its part to the caller after a while.
    const auto until = std::chrono::steady_clock::now() + kOwnerWait;
    while (!allClaimed() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(kCallerNap);
    t_insideRun = true;
    for (int b = 1; b < threads; ++b) p.RunBand(b);
    t_insideRun = false;
  }
  p.state.store(number << 1, std::memory_order_seq_cst);
  if (!SpinUntil([&] { return p.AllOut(); })) {
    while (!p.AllOut()) std::this_thread::sleep_for(kCallerNap);
  }
  p.ownersOnly = false;
  p.RethrowFailure();
  return threads;
}

void CWorkerPool::Dispatch(int bands, const std::function<void(int)>* job,
                           const std::function<void(int, int)>* chunkJob, int maxThreads) {
  if (bands <= 0) return;
  // One band on this thread (as thread 0 of a chunked call).
  auto runHere = [&](int b) {
    if (chunkJob) {
      (*chunkJob)(b, 0);
    } else {
      (*job)(b);
    }
  };
  const int threads = maxThreads > 0 ? std::min(maxThreads, ThreadCount() + 1) : ThreadCount() + 1;
  if (bands == 1 || threads == 1 || t_insideRun || impl_->threads.empty() ||
      g_forkedChild.load(std::memory_order_relaxed)) {
    for (int b = 0; b < bands; ++b) runHere(b);
    return;
  }
  std::lock_guard<std::mutex> runLock(impl_->runMutex);
  Impl& p = *impl_;
  // Bands 0 .. alreadyRan - 1 ran here during a pause on the caller alone.
  int alreadyRan = 0;
  if (p.solo) {
    // The bands write disjoint memory, so running them in order here gives the
    // same result as spreading them. When the pause ends between two looks at the
    // clock, the bands left go to the threads below.
    const int look = std::max(1, bands / kSoloLooks);
    {
      const CInsideRun inside;
      while (alreadyRan < bands && (alreadyRan % look != 0 || p.now() < p.soloUntil)) runHere(alreadyRan++);
    }
    if (alreadyRan == bands) return;
    // The workers slept meanwhile: the call that wakes them is not judged.
    p.solo = false;
    p.warming = true;
  }
  // Closed, and no holders since the last call returned: the fields are ours.
  if (!chunkJob && p.claimedSize < bands) {
    p.claimed.reset(new TLineClaim[static_cast<size_t>(bands)]);
    p.claimedSize = bands;
  }
  const uint64_t number = (p.state.load(std::memory_order_relaxed) >> 1) + 1;
  p.call = number;
  p.job = job;
  p.chunkJob = chunkJob;
  // The bands already run count as claimed by this call (published by the opening
  // store below), and chunks start after them.
  if (!chunkJob) {
    for (int b = 0; b < alreadyRan; ++b) p.claimed[b].call.store(number, std::memory_order_relaxed);
  }
  p.next.store(alreadyRan, std::memory_order_relaxed);
  p.bands = bands;
  p.participants = threads;
  const auto start = p.now();
  p.state.store((number << 1) | 1, std::memory_order_seq_cst);
  p.Notify();

  t_insideRun = true;
  const int ran = p.Drain(0);  // ends with every band claimed
  t_insideRun = false;
  const auto drained = p.now();

  p.state.store(number << 1, std::memory_order_seq_cst);  // closed: no one joins now
  // A claimed band runs inside its thread's flag, so with every flag down every
  // band has finished.
  if (!SpinUntil([&] { return p.AllOut(); })) {
    while (!p.AllOut()) std::this_thread::sleep_for(kCallerNap);
  }
  const auto end = p.now();
  if (p.failed.load(std::memory_order_acquire)) {
    // Every band has run or thrown: the call says nothing of the threads' speed.
    p.warming = false;
    p.RethrowFailure();
  }

  // The caller's own bands are a sample spread over the call (every P-th band), so
  // their time scaled to all bands estimates the call on the caller alone.
  if (p.warming) {
    p.warming = false;
    return;
  }
  // A chunked call whose chunks the workers took before the caller got one says
  // nothing of the caller alone (and the workers were there).
  if (chunkJob && ran == 0) return;
  if (p.keepThreads) return;
  const double alone = ran > 0 ? std::chrono::duration<double>(drained - start).count() * bands / ran : 0.0;
  const double took = std::chrono::duration<double>(end - start).count();
  const std::chrono::steady_clock::duration first = kFirstSolo, most = kMaxSolo;
  if (ran == bands || took >= alone) {
    p.soloTime = std::clamp<std::chrono::steady_clock::duration>(2 * p.soloTime, first, most);
    p.soloUntil = end + p.soloTime;
    p.solo = true;
  } else {
    // One good call on a machine whose load comes and goes does not forget the
    // losses before it at once.
    p.soloTime /= 2;
    if (p.soloTime < first) p.soloTime = {};
  }
}

void CWorkerPoolTestSeam::SetClock(CWorkerPool& pool, TClock now) {
  std::lock_guard<std::mutex> lock(pool.impl_->runMutex);
  pool.impl_->now = now ? now : SteadyNow;
}

void CWorkerPoolTestSeam::KeepThreads(CWorkerPool& pool, bool on) {
  std::lock_guard<std::mutex> lock(pool.impl_->runMutex);
  pool.impl_->keepThreads = on;
  if (on) pool.impl_->solo = false;
}

void CWorkerPoolTestSeam::PauseUntil(CWorkerPool& pool, std::chrono::steady_clock::time_point until) {
  std::lock_guard<std::mutex> lock(pool.impl_->runMutex);
  pool.impl_->solo = true;
  pool.impl_->soloUntil = until;
}

}  // namespace sarn
