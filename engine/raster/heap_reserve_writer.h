#pragma once
// The thread that maps a heap reserve (see image_heap_reserve.h): it writes one
// byte of every page of each block and frees the block, at a low priority, off the
// caller's path, resting between blocks. Nothing waits for it to finish: a stop
// wakes it, is seen within a page, and the blocks it has not reached are then
// freed unwritten.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sarn {

class CHeapReserveWriter {
 public:
  // Takes the blocks (each of blockBytes, from malloc) and starts writing them.
  // When no thread can be had they are freed at once, unwritten.
  CHeapReserveWriter(std::vector<void*> blocks, size_t blockBytes);
  // Asks the thread to stop and leaves it, for the process may be ending: it frees
  // what it did not reach once it runs, and touches nothing but its own state.
  ~CHeapReserveWriter();
  CHeapReserveWriter(const CHeapReserveWriter&) = delete;
  CHeapReserveWriter& operator=(const CHeapReserveWriter&) = delete;

  // Asks the thread to stop and waits for it (a page at most, once it runs). True
  // when it stopped before the last block.
  bool Stop();
  // Waits until every block is written and freed.
  void Wait();

  // For tests: while held, writers wait before each block until released or stopped.
  static void HoldForTests(bool hold);

 private:
  struct TState {
    std::vector<void*> blocks;
    size_t blockBytes = 0;
    std::mutex lock;
    std::condition_variable woken;  // by a stop, during a rest
    std::atomic<bool> stop{false};
    size_t written = 0;  // blocks written before a stop; read once the thread ended
    void RequestStop();
  };
  static void Run(TState& state);

  std::shared_ptr<TState> state_;  // shared with the thread, which may outlive this
  std::thread thread_;
};

}  // namespace sarn
