// Linked into every fuzz target: the process-wide worker pool gets no threads, so
// each input runs on the caller alone. Fuzzing runs many targets side by side, and
// workers polling between calls would only take cores from the neighbours (and
// make an input's path depend on the scheduler).

#include "platform/worker_pool.h"

namespace {

[[maybe_unused]] const bool g_fuzzPoolSerial = sarn::CWorkerPool::SetGlobalThreads(0);

}  // namespace
