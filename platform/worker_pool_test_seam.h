#pragma once
// For tests only: drives the pool's pause on the caller alone without waiting for
// a loaded machine or for real time to pass, or keeps it from pausing at all.

#include <chrono>

#include "platform/worker_pool.h"

namespace sarn {

struct CWorkerPoolTestSeam {
  using TClock = std::chrono::steady_clock::time_point (*)();
  // The clock the pool reads for its pause and for judging its threads (the
  // steady clock again when null). Call it while no call runs.
  static void SetClock(CWorkerPool& pool, TClock now);
  // Calls run on the caller alone until the pool's clock reaches `until`.
  static void PauseUntil(CWorkerPool& pool, std::chrono::steady_clock::time_point until);
  // While on, threaded calls keep their threads however the threads fare (tests of
  // what the worker threads do, on a machine whose load would send the calls to the
  // caller alone); a pause under way ends.
  static void KeepThreads(CWorkerPool& pool, bool on);
};

}  // namespace sarn
