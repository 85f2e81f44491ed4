#pragma once
// The rest of a seed fill at once, on the worker threads: the runs of non-zero bytes
// of every row are joined into 4-connected groups (each strip of rows on a thread of
// its own, then the strips across their borders), and the groups that hold a filled
// run become filled. A large fill spends most of its time walking run by run on one
// thread; this does the same work spread out.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/ops/match_bits.h"

namespace sarn {

// `state` holds w x h bytes row by row: 0 outside the region, 1 inside and not yet
// filled, 2 filled. Every maximal run of non-zero bytes holds one value (the walk
// fills runs whole). Every 1 that is 4-connected through non-zero bytes to a 2
// becomes 2; nothing else changes. False, with nothing changed, when the rows hold
// more than maxRuns runs or the memory for them cannot be had.
bool SpreadFilled(uint8_t* state, int w, int h, int threads, int64_t maxRuns);

// The same joining over rows handed in one at a time, so that a row made only to be
// joined need never be kept: rows that are read once go straight from a small
// scratch row into runs, and the result is read back as runs rather than bytes.
class CFillRuns {
 public:
  using TRun = TBitRun;

  // Room for h rows, all without runs; false when the memory cannot be had.
  bool Reset(int h, int64_t maxRuns);
  // The runs of non-zero bytes of `row` (w bytes, values as in SpreadFilled's state)
  // as row y. Distinct rows may be added from several threads at once. False once
  // the rows hold more than maxRuns runs in all or memory ran out; Join then fails.
  bool AddRow(int y, const uint8_t* row, int w);
  // Row y as the given runs of 1s (left to right, apart), as AddRow of their bytes.
  bool AddRuns(int y, const TRun* runs, int count);
  // Makes Join fail, for a row that could not be added.
  void Fail() { failed_.store(true, std::memory_order_relaxed); }
  // Joins the rows: afterwards a run is filled when it is 4-connected to a run of 2s.
  // False when AddRow failed or the memory cannot be had.
  bool Join(int threads);

  int Rows() const { return static_cast<int>(rows_.size()); }
  std::span<const TRun> RowRuns(int y) const { return {rows_[y].runs, static_cast<size_t>(rows_[y].count)}; }
  // After Join: whether run i of row y is filled.
  bool Filled(int y, int i) const { return filled_[static_cast<size_t>(rows_[y].first) + i] != 0; }

 private:
  // Adds a row's runs to the total; false past the limit.
  bool Count(size_t runs);
  bool AddRuns(int y, const TRun* runs, int count, bool clearTwos);
  // Room for count runs. The runs live in large chunks, each thread filling one of
  // its own, rather than in an allocation per row.
  TRun* Take(int count);
  struct TRow {
    TRun* runs = nullptr;
    int32_t count = 0;
    int32_t first = 0;          // index of the row's first run among all
    std::vector<int32_t> twos;  // indices of the runs holding 2
  };
  std::mutex chunkLock_;
  std::vector<std::unique_ptr<TRun[]>> chunks_;
  uint64_t id_ = 0;  // tells this instance's chunks from those a thread took for another
  std::vector<TRow> rows_;
  std::vector<uint8_t> filled_;
  std::atomic<int64_t> total_{0};
  std::atomic<bool> failed_{false};
  int64_t maxRuns_ = 0;
};

}  // namespace sarn
