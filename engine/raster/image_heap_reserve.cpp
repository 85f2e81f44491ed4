#include "engine/raster/image_heap_reserve.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "platform/worker_pool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TAVRIK_RESERVE_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
#define TAVRIK_RESERVE_OFF 1
#endif

namespace sarn {
namespace {

// Blocks well below the allocator's threshold for blocks of their own (see
// TuneImageAllocator), so that they come from the heaps and go back to them.
constexpr size_t kReserveBlock = size_t{1} << 20;
constexpr size_t kPageBytes = 4096;
// About a tenth of a core where it competes with threads of the default priority.
constexpr int kWriterNice = 10;
constexpr int64_t kTileSide = 128;
constexpr size_t kTileBytes32 = kTileSide * kTileSide * 4;
constexpr size_t kTileBytes8 = kTileSide * kTileSide;

struct TReserve {
  std::mutex lock;
  size_t laid = 0;  // the largest reserve asked for so far
  std::thread writer;
  // A writer still running at exit is waited for: it only touches its own blocks.
  ~TReserve() {
    if (writer.joinable()) writer.join();
  }
};

TReserve& Reserve() {
  static TReserve reserve;
  return reserve;
}

using TBlocks = std::vector<void*>;

// Writes one byte of every page of each block, so that each is mapped now, and
// frees the block at once, so that an edit that comes before the last one is
// written already finds the first ones. The thread runs at a low priority: a
// document being read or drawn keeps most of a busy core, while the thread still
// gets through within a second or so on a machine whose cores are all busy.
void WriteAndFree(const TBlocks& blocks) {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
  for (void* block : blocks) {
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < kReserveBlock; at += kPageBytes) bytes[at] = 0;
    std::free(block);
  }
}

}  // namespace

size_t ImageHeapReserveFor(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  const int64_t tiles = ((int64_t{w} + kTileSide - 1) / kTileSide) * ((int64_t{h} + kTileSide - 1) / kTileSide);
  const int64_t most = static_cast<int64_t>(kImageHeapReserveMax / (2 * kTileBytes32 + kTileBytes8));
  return static_cast<size_t>(std::min(tiles, most)) * (2 * kTileBytes32 + kTileBytes8);
}

bool ImageHeapReserveActive() {
#if defined(TAVRIK_RESERVE_OFF)
  return false;
#else
  return true;
#endif
}

void ReserveImageHeap(size_t bytes) {
#if defined(TAVRIK_RESERVE_OFF)
  (void)bytes;
#else
  bytes = std::min(bytes, kImageHeapReserveMax);
  TReserve& reserve = Reserve();
  {
    // A reserve is spare memory: it never takes more than a quarter of what the
    // process may still have, and never counts as a shortage.
    std::lock_guard<std::mutex> hold(reserve.lock);
    if (bytes <= reserve.laid || bytes > MemoryCeiling() / 4) return;
    reserve.laid = bytes;
  }
  TuneImageAllocator();
  // Each thread of the pool takes its share from its own heap, where its part of a
  // large edit will allocate. No lock is held here: a band of a call already
  // running may itself ask for a reserve.
  CWorkerPool& pool = CWorkerPool::Global();
  const int threads = pool.ThreadCount() + 1;
  const size_t blocksEach = (bytes / static_cast<size_t>(threads) + kReserveBlock - 1) / kReserveBlock;
  std::vector<TBlocks> taken(static_cast<size_t>(threads));
  pool.RunOnEachThread([&](int thread) {
    TBlocks& mine = taken[static_cast<size_t>(thread)];
    mine.reserve(blocksEach);
    for (size_t i = 0; i < blocksEach; ++i) {
      void* block = std::malloc(kReserveBlock);
      if (!block) break;
      mine.push_back(block);
    }
  });
  auto blocks = std::make_shared<TBlocks>();
  for (const TBlocks& mine : taken) blocks->insert(blocks->end(), mine.begin(), mine.end());
  std::thread previous;
  {
    std::lock_guard<std::mutex> hold(reserve.lock);
    previous = std::move(reserve.writer);
    try {
      reserve.writer = std::thread([blocks] { WriteAndFree(*blocks); });
      blocks.reset();
    } catch (const std::system_error&) {
    }
  }
  // No thread to be had: the blocks go back unwritten, as if nothing was laid.
  if (blocks) {
    for (void* block : *blocks) std::free(block);
  }
  if (previous.joinable()) previous.join();
#endif
}

void WaitImageHeapReserve() {
  TReserve& reserve = Reserve();
  std::thread writer;
  {
    std::lock_guard<std::mutex> hold(reserve.lock);
    writer = std::move(reserve.writer);
  }
  if (writer.joinable()) writer.join();
}

}  // namespace sarn
