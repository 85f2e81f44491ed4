#include "engine/raster/image_heap_reserve.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "engine/raster/heap_reserve_writer.h"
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
constexpr int64_t kTileSide = 128;
constexpr size_t kTileBytes32 = kTileSide * kTileSide * 4;
constexpr size_t kTileBytes8 = kTileSide * kTileSide;

struct TReserve {
  std::mutex lock;
  size_t laid = 0;  // the largest reserve asked for so far
  // Stopped, not waited for, when the process ends (by its destructor).
  std::unique_ptr<CHeapReserveWriter> writer;
};

TReserve& Reserve() {
  static TReserve reserve;
  return reserve;
}

std::unique_ptr<CHeapReserveWriter> TakeWriter() {
  TReserve& reserve = Reserve();
  std::lock_guard<std::mutex> hold(reserve.lock);
  return std::move(reserve.writer);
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
  // A writer still at a smaller reserve stops first: the blocks it had not reached
  // go back to the heaps, where the new blocks take them again.
  if (std::unique_ptr<CHeapReserveWriter> previous = TakeWriter()) previous->Stop();
  TuneImageAllocator();
  // Each thread of the pool takes its share from its own heap, where its part of a
  // large edit will allocate. No lock is held here: a band of a call already
  // running may itself ask for a reserve.
  CWorkerPool& pool = CWorkerPool::Global();
  const int threads = pool.ThreadCount() + 1;
  const size_t blocksEach = (bytes / static_cast<size_t>(threads) + kReserveBlock - 1) / kReserveBlock;
  // Each thread's list has room for its blocks before it takes one, and the blocks
  // go back should anything on the way run out of memory: a reserve that cannot be
  // laid is no reserve, and never a leak.
  std::vector<std::vector<void*>> taken(static_cast<size_t>(threads));
  auto giveBack = [&] {
    for (std::vector<void*>& mine : taken) {
      for (void* block : mine) std::free(block);
      mine.clear();
    }
  };
  std::unique_ptr<CHeapReserveWriter> writer;
  try {
    pool.RunOnEachThread([&](int thread) {
      std::vector<void*>& mine = taken[static_cast<size_t>(thread)];
      mine.reserve(blocksEach);
      for (size_t i = 0; i < blocksEach; ++i) {
        void* block = std::malloc(kReserveBlock);
        if (!block) break;
        mine.push_back(block);
      }
    });
    std::vector<void*> blocks;
    for (const std::vector<void*>& mine : taken) blocks.insert(blocks.end(), mine.begin(), mine.end());
    writer = std::make_unique<CHeapReserveWriter>(std::move(blocks), kReserveBlock);
  } catch (const std::bad_alloc&) {
    giveBack();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(reserve.lock);
    std::swap(writer, reserve.writer);
  }
  // Another request laid its writer meanwhile: that one stops, these blocks being
  // the newer.
  if (writer) writer->Stop();
#endif
}

void WaitImageHeapReserve() {
  if (std::unique_ptr<CHeapReserveWriter> writer = TakeWriter()) writer->Wait();
}

bool StopImageHeapReserve() {
  std::unique_ptr<CHeapReserveWriter> writer = TakeWriter();
  return writer && writer->Stop();
}

}  // namespace sarn
