#pragma once
// The thread that maps a heap reserve (see image_heap_reserve.h): it writes one
// byte of every page of each block and frees the block, at a low priority, off the
// caller's path. A busy machine gives that thread a tenth of a core, so nothing
// waits for it to finish: a stop is seen within a page, and the blocks it has not
// reached are then freed unwritten.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace sarn {

class CHeapReserveWriter {
 public:
  // Takes the blocks (each of blockBytes, from malloc) and starts writing them.
  // When no thread can be had they are freed at once, unwritten.
  CHeapReserveWriter(std::vector<void*> blocks, size_t blockBytes);
  // Stops.
  ~CHeapReserveWriter();
  CHeapReserveWriter(const CHeapReserveWriter&) = delete;
  CHeapReserveWriter& operator=(const CHeapReserveWriter&) = delete;

  // Asks the thread to stop, waits for it (a page at most) and frees what it did not
  // reach. True when it stopped before the last block.
  bool Stop();
  // Waits until every block is written and freed.
  void Wait();

  // For tests: while held, writers wait before each block until released or stopped.
  static void HoldForTests(bool hold);

 private:
  void Run();
  bool Finish();

  std::vector<void*> blocks_;
  size_t blockBytes_;
  std::atomic<bool> stop_{false};
  size_t freed_ = 0;  // blocks the thread freed; read once it has ended
  std::thread thread_;
};

}  // namespace sarn
