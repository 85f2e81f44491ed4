#include "engine/raster/heap_reserve_writer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace sarn {
namespace {

constexpr size_t kPageBytes = 4096;
// About a tenth of a core where it competes with threads of the default priority:
// a document being read or drawn keeps most of a busy core.
constexpr int kWriterNice = 10;

std::atomic<bool> g_holdForTests{false};

}  // namespace

void CHeapReserveWriter::HoldForTests(bool hold) { g_holdForTests.store(hold); }

CHeapReserveWriter::CHeapReserveWriter(std::vector<void*> blocks, size_t blockBytes)
    : blocks_(std::move(blocks)), blockBytes_(blockBytes) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // Nothing written, nothing freed: Finish frees them all.
  }
}

CHeapReserveWriter::~CHeapReserveWriter() { Stop(); }

// Each block is freed as soon as it is written, so that an edit that comes before
// the last one already finds the first ones mapped.
void CHeapReserveWriter::Run() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
  for (void* block : blocks_) {
    while (g_holdForTests.load(std::memory_order_relaxed) && !stop_.load(std::memory_order_relaxed)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < blockBytes_; at += kPageBytes) {
      if (stop_.load(std::memory_order_relaxed)) return;
      bytes[at] = 0;
    }
    std::free(block);
    ++freed_;
  }
}

bool CHeapReserveWriter::Finish() {
  if (thread_.joinable()) thread_.join();
  const bool early = freed_ < blocks_.size();
  for (size_t i = freed_; i < blocks_.size(); ++i) std::free(blocks_[i]);
  freed_ = blocks_.size();
  return early;
}

bool CHeapReserveWriter::Stop() {
  stop_.store(true, std::memory_order_relaxed);
  return Finish();
}

void CHeapReserveWriter::Wait() { Finish(); }

}  // namespace sarn
