#pragma once
// A persistent pool of worker threads for the threaded drawing calls. A call hands
// it a number of bands and a function; every band runs exactly once, on some thread,
// and Run returns only when all of them have finished (the join of the call), unless
// a band throws.
//
// A band that throws (std::bad_alloc when memory runs out) ends neither its thread
// nor the process: the exception is caught where the band ran, and from then on no
// band of that call starts, on any thread; bands already running finish. After the
// join the first exception of the call is thrown again on the calling thread, where
// the command that made the call handles it as if the bands had run there in turn
// up to the one that threw (a call on the caller alone, nested or paused, leaves at
// the throw, which is the same). So no band ever starts on what a failed band left
// behind, such as a thread's scratch memory half made when an allocation threw: the
// thread of a failed band takes no further band of the call. State that lives on
// past the call (scratch or caches kept per thread) is the caller's to make whole
// or not at all. The same holds for chunks (RunChunks). A call on each thread
// (RunOnEachThread) runs each thread's own part on that thread whatever another
// part did, since no part follows another on the same thread; but the caller does
// not take over a part that a thread was slow to take once a part has failed.
// Later calls start afresh.

#include <functional>

#include "platform/processor_count.h"

namespace sarn {

class CWorkerPool {
 public:
  // The process-wide pool, created on first use.
  static CWorkerPool& Global();
  // Gives the process-wide pool `threads` worker threads (0: every call runs on
  // the caller alone) instead of one fewer than the processors. Takes effect only
  // before the first Global(); false when the pool already exists. For processes
  // that run many short jobs side by side, such as fuzzing, where spinning
  // workers would only take cores from their neighbours.
  static bool SetGlobalThreads(int threads);

  explicit CWorkerPool(int threads);
  ~CWorkerPool();
  CWorkerPool(const CWorkerPool&) = delete;
  CWorkerPool& operator=(const CWorkerPool&) = delete;

  // Runs job(0) .. job(bands - 1), spread over the calling thread and the pool's
  // threads (at most maxThreads threads in all when above 0), and waits for all of
  // them. Bands may run concurrently in any order, so they must write disjoint
  // memory. Thread t of T takes bands t, t + T, t + 2T ... of each call, so a
  // band keeps its thread from call to call while the threads stay awake, and
  // bands cut finer than the threads interleave. Nested calls from inside a band
  // run serially on the calling thread. When the threads made a call slower than
  // the caller alone would have been (a busy machine), the next calls run on the
  // caller alone for a while before the threads are tried again; a call still
  // running when that while ends shares its remaining bands with the threads.
  void Run(int bands, const std::function<void(int band)>& job, int maxThreads = 0);

  // Runs job(0, t) .. job(chunks - 1, t) like Run, except that each thread takes the
  // next chunk nobody has taken yet as soon as it is free, so that chunks of uneven
  // cost, or more chunks than threads, keep every thread busy to the end. t is the
  // number of the thread running the chunk, 0 .. (threads in the call) - 1, 0 for
  // the caller: two chunks with the same t never run at the same time, so t can pick
  // per-thread scratch memory. Nested and caller-alone calls pass t = 0.
  void RunChunks(int chunks, const std::function<void(int chunk, int thread)>& job, int maxThreads = 0);

  // Runs job(t) once on every thread of the pool, t = 0 on the caller and k + 1 on
  // worker k, and waits for all of them: for work that belongs to each thread, such
  // as memory taken from each thread's own heap. Unlike Run, no thread takes
  // another's part, so a worker that is slow to wake is waited for. Returns the
  // number of parts run, ThreadCount() + 1, or 1 (job(0) on the caller alone) when
  // nested in a call or when the pool has no threads.
  int RunOnEachThread(const std::function<void(int thread)>& job);

  int ThreadCount() const;

 private:
  friend struct CWorkerPoolTestSeam;
  struct Impl;
  Impl* impl_;

  void Dispatch(int bands, const std::function<void(int)>* job, const std::function<void(int, int)>* chunkJob,
                int maxThreads);
};

}  // namespace sarn
