#include "engine/raster/image_heap_reserve.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/raster/heap_reserve_writer.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr size_t kPerTile = 2 * 128 * 128 * 4 + 128 * 128;

TEST(ImageHeapReserve, SizeForAPage) {
  struct Case {
    int w, h;
    size_t expected;
  };
  const Case cases[] = {
      {0, 0, 0},
      {-5, 10, 0},
      {10, 0, 0},
      {1, 1, kPerTile},
      {128, 128, kPerTile},
      {129, 128, 2 * kPerTile},
      {4961, 3508, 39 * 28 * kPerTile},
      // Capped at whole tiles below the most a reserve takes.
      {100000, 100000, (kImageHeapReserveMax / kPerTile) * kPerTile},
      {0x7FFFFFFF, 0x7FFFFFFF, (kImageHeapReserveMax / kPerTile) * kPerTile},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageHeapReserveFor(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// Minor page faults of the calling thread so far.
long ThreadFaults() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_minflt;
}

// After the reserve, every thread of the pool writes its share of new tile-sized
// blocks with few page faults: the memory was mapped ahead, in its own heap.
TEST(ImageHeapReserve, EveryThreadFindsItsShareMapped) {
  if (!ImageHeapReserveActive()) GTEST_SKIP() << "this build's allocator is not the C library's";
  constexpr size_t kBytes = size_t{48} << 20;
  ReserveImageHeap(kBytes);
  WaitImageHeapReserve();
  CWorkerPool& pool = CWorkerPool::Global();
  const size_t share = kBytes / static_cast<size_t>(pool.ThreadCount() + 1);
  constexpr size_t kBlock = 65536;
  const long pages = static_cast<long>(share / 2 / 4096);
  std::vector<long> faults(static_cast<size_t>(pool.ThreadCount() + 1), -1);
  pool.RunOnEachThread([&](int t) {
    std::vector<unsigned char*> blocks;
    const long before = ThreadFaults();
    for (size_t got = 0; got < share / 2; got += kBlock) {
      auto* block = static_cast<unsigned char*>(std::malloc(kBlock));
      if (!block) break;
      for (size_t at = 0; at < kBlock; at += 4096) block[at] = 1;
      blocks.push_back(block);
    }
    faults[static_cast<size_t>(t)] = ThreadFaults() - before;
    for (unsigned char* block : blocks) std::free(block);
  });
  for (size_t t = 0; t < faults.size(); ++t) EXPECT_LT(faults[t], pages / 8) << "thread " << t << " of " << pages;
}

// A reserve no larger than one laid before, or of nothing, does nothing; one
// above the most is capped; none of them blocks or fails.
TEST(ImageHeapReserve, RepeatedAndOutsizedRequestsAreHarmless) {
  ReserveImageHeap(0);
  ReserveImageHeap(size_t{1} << 20);
  ReserveImageHeap(size_t{1} << 20);
  ReserveImageHeap(SIZE_MAX);
  WaitImageHeapReserve();
  WaitImageHeapReserve();
  std::atomic<int> ran{0};
  CWorkerPool::Global().Run(4, [&](int) {
    ReserveImageHeap(kImageHeapReserveMax);
    ran.fetch_add(1);
  });
  StopImageHeapReserve();
  EXPECT_EQ(ran.load(), 4);
}

constexpr size_t kWriterBlock = size_t{1} << 20;

std::vector<void*> Blocks(int count) {
  std::vector<void*> blocks;
  for (int i = 0; i < count; ++i) blocks.push_back(std::malloc(kWriterBlock));
  return blocks;
}

// Holds every writer for the test's length, and ends the process should a stop
// wait for the held writer instead of ending it.
struct THeldWriters {
  THeldWriters() {
    CHeapReserveWriter::HoldForTests(true);
    alarm(120);
  }
  ~THeldWriters() {
    alarm(0);
    CHeapReserveWriter::HoldForTests(false);
  }
};

// A writer that cannot have finished ends on a stop, and the blocks it had not
// reached are freed (the leak check of the sanitizer build sees any left).
TEST(HeapReserveWriter, AStopEndsAWriterThatHasNotFinished) {
  const THeldWriters held;
  CHeapReserveWriter writer(Blocks(64), kWriterBlock);
  EXPECT_TRUE(writer.Stop());
}

TEST(HeapReserveWriter, AWriterLeftAloneWritesAndFreesEveryBlock) {
  CHeapReserveWriter writer(Blocks(8), kWriterBlock);
  writer.Wait();
  EXPECT_FALSE(writer.Stop());
}

TEST(HeapReserveWriter, AWriterOfNoBlocksEndsAtOnce) {
  CHeapReserveWriter writer({}, kWriterBlock);
  EXPECT_FALSE(writer.Stop());
}

// Nothing waits for a writer that has not finished: a larger reserve replaces a
// smaller one, and the process ends, while the writer is held. Each in a fresh
// process, whose first reserves these are; the alarm ends one that waits.
class ImageHeapReserveDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ImageHeapReserveActive()) GTEST_SKIP() << "this build's allocator is not the C library's";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(ImageHeapReserveDeathTest, ALargerReserveStopsTheSmallerOne) {
  EXPECT_EXIT(
      {
        alarm(120);
        CHeapReserveWriter::HoldForTests(true);
        ReserveImageHeap(size_t{16} << 20);
        ReserveImageHeap(size_t{32} << 20);
        std::_Exit(StopImageHeapReserve() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ImageHeapReserveDeathTest, TheProcessEndsWithoutWaitingForTheWriter) {
  EXPECT_EXIT(
      {
        alarm(120);
        CHeapReserveWriter::HoldForTests(true);
        ReserveImageHeap(size_t{32} << 20);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sarn
