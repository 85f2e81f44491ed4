#include "engine/raster/heap_reserve_writer.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace sarn {
namespace {

constexpr size_t kPageBytes = 4096;
// A rest after each block (about 0.3 ms of work) keeps the thread to a tenth of a
// core or so. It rests rather than running at a lower priority: a busy machine
// would seldom run such a thread, and the process cannot end before its last
// thread has run once more, while a resting thread wakes at once for a stop.
constexpr auto kRest = std::chrono::milliseconds(2);

std::atomic<bool> g_holdForTests{false};

}  // namespace

void CHeapReserveWriter::HoldForTests(bool hold) { g_holdForTests.store(hold); }

CHeapReserveWriter::CHeapReserveWriter(std::vector<void*> blocks, size_t blockBytes)
    : state_(std::make_shared<TState>()) {
  state_->blocks = std::move(blocks);
  state_->blockBytes = blockBytes;
  try {
    thread_ = std::thread([state = state_] { Run(*state); });
  } catch (const std::system_error&) {
    for (void* block : state_->blocks) std::free(block);
  }
}

void CHeapReserveWriter::TState::RequestStop() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stop.store(true, std::memory_order_relaxed);
  }
  woken.notify_all();
}

CHeapReserveWriter::~CHeapReserveWriter() {
  state_->RequestStop();
  if (thread_.joinable()) thread_.detach();
}

// Each block is freed as soon as it is written, so that an edit that comes before
// the last one already finds the first ones mapped.
void CHeapReserveWriter::Run(TState& state) {
  const auto stopped = [&state] { return state.stop.load(std::memory_order_relaxed); };
  size_t at = 0;
  for (; at < state.blocks.size() && !stopped(); ++at) {
    if (at > 0 || g_holdForTests.load(std::memory_order_relaxed)) {
      std::unique_lock<std::mutex> hold(state.lock);
      do {
        state.woken.wait_for(hold, kRest, stopped);
      } while (g_holdForTests.load(std::memory_order_relaxed) && !stopped());
    }
    auto* bytes = static_cast<volatile unsigned char*>(state.blocks[at]);
    for (size_t page = 0; page < state.blockBytes && !stopped(); page += kPageBytes) bytes[page] = 0;
    if (stopped()) break;
    std::free(state.blocks[at]);
  }
  state.written = at;
  for (; at < state.blocks.size(); ++at) std::free(state.blocks[at]);
}

bool CHeapReserveWriter::Stop() {
  state_->RequestStop();
  Wait();
  return state_->written < state_->blocks.size();
}

void CHeapReserveWriter::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace sarn
