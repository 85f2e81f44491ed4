/*
 * Groups the runs of non-zero bytes of each row into 4-connected sets with a union-find over run
 * indices. Worker threads add rows to CFillRuns, whose runs are copied into per-thread chunks and
 * counted against a limit. Join numbers every run, links overlapping runs of neighbouring rows
 * strip by strip and then across strip borders, and marks each run whose group holds a 2.
 * SpreadFilled drives this over a byte grid and writes 2 over every filled run; a failure before
 * that write leaves the grid unchanged.
 */
#include "engine/ops/fill_spread.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

#include "engine/ops/byte_scan.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

using TRun = CFillRuns::TRun;

// A group's root is its lowest run.
int32_t Root(int32_t* parent, int32_t i) {
  // Path halving: each visited run is pointed at its grandparent, shortening later walks.
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void Join(int32_t* parent, int32_t a, int32_t b) {
  a = Root(parent, a);
  b = Root(parent, b);
  // The lower index always becomes the root; equal roots are already one group.
  if (a < b) {
    parent[b] = a;
  } else if (b < a) {
    parent[a] = b;
  }
}

// Joins the runs of two neighbouring rows that share a column.
void JoinRows(const TRun* a, int na, int32_t baseA, const TRun* b, int nb, int32_t baseB, int32_t* parent) {
  int i = 0, j = 0;
  while (i < na && j < nb) {
    // Runs are half-open [x0, x1), so only a shared column joins: [2, 6) and [5, 9) meet, while
    // [0, 5) and [5, 8) are only diagonal neighbours and stay apart.
    if (a[i].x0 < b[j].x1 && b[j].x0 < a[i].x1) Join(parent, baseA + i, baseB + j);
    // The run that ends first cannot meet any later run of the other row, so it is the one passed.
    if (a[i].x1 < b[j].x1) {
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace

bool CFillRuns::Reset(int h, int64_t maxRuns) {
  // Each Reset draws a fresh id, so a thread's cursor left from an earlier reset or another
  // instance, whose chunk may be gone, is never reused.
  static std::atomic<uint64_t> ids{0};
  try {
    rows_.clear();
    rows_.resize(static_cast<size_t>(std::max(h, 0)));
    filled_.clear();
    chunks_.clear();
  } catch (const std::bad_alloc&) {
    return false;
  }
  id_ = ++ids;
  total_.store(0);
  failed_.store(false);
  maxRuns_ = maxRuns;
  return true;
}

CFillRuns::TRun* CFillRuns::Take(int count) {
  struct TCursor {
    uint64_t id = 0;
    TRun* next = nullptr;
    int left = 0;
  };
  thread_local TCursor cursor;
  // A new chunk holds 4096 runs, or count when larger; what was left of the previous chunk is
  // abandoned.
  if (cursor.id != id_ || cursor.left < count) {
    constexpr int kChunkRuns = 4096;
    const int size = std::max(kChunkRuns, count);
    auto chunk = std::make_unique_for_overwrite<TRun[]>(static_cast<size_t>(size));
    TRun* at = chunk.get();
    {
      // Several threads may add chunks at once.
      std::lock_guard<std::mutex> hold(chunkLock_);
      chunks_.push_back(std::move(chunk));
    }
    cursor = {id_, at, size};
  }
  TRun* out = cursor.next;
  cursor.next += count;
  cursor.left -= count;
  return out;
}

bool CFillRuns::AddRow(int y, const uint8_t* p, int w) {
  if (failed_.load(std::memory_order_relaxed)) return false;
  // Scratch kept per thread, so rows stop allocating once it has grown.
  thread_local std::vector<TRun> found;
  TRow& row = rows_[y];
  row.twos.clear();
  try {
    found.clear();
    for (int x = SkipByte(p, 0, w, 0); x < w;) {
      const int e = FindByte(p, x, w, 0);
      // A run holds one value, so its first byte tells whether it is filled; its index within the
      // row is kept.
      if (p[x] == 2) row.twos.push_back(static_cast<int32_t>(found.size()));
      found.push_back({x, e});
      x = SkipByte(p, e, w, 0);
    }
  } catch (const std::bad_alloc&) {
    failed_.store(true, std::memory_order_relaxed);
    return false;
  }
  // twos stays as just built, hence clearTwos false.
  return AddRuns(y, found.data(), static_cast<int>(found.size()), false);
}

bool CFillRuns::AddRuns(int y, const TRun* runs, int count) { return AddRuns(y, runs, count, true); }

bool CFillRuns::AddRuns(int y, const TRun* runs, int count, bool clearTwos) {
  if (failed_.load(std::memory_order_relaxed)) return false;
  TRow& row = rows_[y];
  if (clearTwos) row.twos.clear();
  row.runs = nullptr;
  row.count = 0;
  if (count > 0) {
    try {
      row.runs = Take(count);
    } catch (const std::bad_alloc&) {
      failed_.store(true, std::memory_order_relaxed);
      return false;
    }
    std::memcpy(row.runs, runs, sizeof(TRun) * static_cast<size_t>(count));
    row.count = count;
  }
  return Count(static_cast<size_t>(count));
}

bool CFillRuns::Count(size_t runs) {
  const auto n = static_cast<int64_t>(runs);
  // The total grows even on failure: maxRuns 100, total 95 and 10 new runs give 105, which fails
  // and marks the whole set failed.
  if (total_.fetch_add(n, std::memory_order_relaxed) + n > maxRuns_) {
    failed_.store(true, std::memory_order_relaxed);
    return false;
  }
  return true;
}

bool CFillRuns::Join(int threads) {
  if (failed_.load()) return false;
  const int h = Rows();
  int64_t n = 0;
  // Global run indices: row.first counts the runs of all rows above.
  for (TRow& row : rows_) {
    row.first = static_cast<int32_t>(n);
    n += row.count;
  }
  // Run indices are int32, so more runs than that cannot be joined.
  if (n > INT32_MAX) return false;
  std::vector<int32_t> parent, root;
  std::vector<uint8_t> hot;
  try {
    parent.resize(static_cast<size_t>(n));
    root.resize(static_cast<size_t>(n));
    hot.assign(static_cast<size_t>(n), 0);
    filled_.assign(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::iota(parent.begin(), parent.end(), 0);
  if (h == 0) return true;

  // Each strip of rows joins its own runs, which no other strip touches; then the
  // strips across their borders, the last row of one with the first of the next.
  threads = std::max(1, threads);
  // Up to two strips per thread: h 10 and count 4 give strip tops 0, 2, 5, 7 and end 10.
  const int count = std::min(h, threads * 2);
  auto stripTop = [&](int s) { return static_cast<int>(int64_t{h} * s / count); };
  auto joinPair = [&](int y) {
    const TRow& a = rows_[y - 1];
    const TRow& b = rows_[y];
    JoinRows(a.runs, a.count, a.first, b.runs, b.count, b.first, parent.data());
  };
  CWorkerPool& pool = CWorkerPool::Global();
  pool.Run(
      count,
      [&](int s) {
        // A strip starts at its second row, since its first row's link upward crosses a border.
        for (int y = stripTop(s) + 1; y < stripTop(s + 1); ++y) joinPair(y);
      },
      threads);
  // Border rows are joined serially after all strips finish, so no two threads write parent at
  // once.
  for (int s = 1; s < count; ++s)
    if (stripTop(s) > 0) joinPair(stripTop(s));

  // Every run straight to its root; a root is hot when one of its runs is filled.
  auto runsOf = [&](int s, auto&& each) {
    const int32_t g0 = rows_[stripTop(s)].first;
    const int32_t g1 = s + 1 < count ? rows_[stripTop(s + 1)].first : static_cast<int32_t>(n);
    for (int32_t g = g0; g < g1; ++g) each(g);
  };
  pool.Run(
      count,
      [&](int s) {
        runsOf(s, [&](int32_t g) {
          int32_t r = parent[g];
          while (parent[r] != r) r = parent[r];
          root[g] = r;
        });
      },
      threads);
  // Serial, since runs of different strips can mark the same root.
  for (const TRow& row : rows_)
    for (const int32_t i : row.twos) hot[root[row.first + i]] = 1;
  pool.Run(
      count, [&](int s) { runsOf(s, [&](int32_t g) { filled_[g] = hot[root[g]]; }); }, threads);
  return true;
}

bool SpreadFilled(uint8_t* state, int w, int h, int threads, int64_t maxRuns) {
  if (!state || w <= 0 || h <= 0) return true;
  threads = std::max(1, threads);
  CFillRuns runs;
  if (!runs.Reset(h, maxRuns)) return false;
  const int count = std::min(h, threads * 2);
  auto stripTop = [&](int s) { return static_cast<int>(int64_t{h} * s / count); };
  CWorkerPool& pool = CWorkerPool::Global();
  pool.Run(
      count,
      [&](int s) {
        // A failed row stops its strip, and Join then fails.
        for (int y = stripTop(s); y < stripTop(s + 1); ++y)
          if (!runs.AddRow(y, state + static_cast<size_t>(y) * w, w)) return;
      },
      threads);
  if (!runs.Join(threads)) return false;
  pool.Run(
      count,
      [&](int s) {
        for (int y = stripTop(s); y < stripTop(s + 1); ++y) {
          uint8_t* p = state + static_cast<size_t>(y) * w;
          const std::span<const TRun> rr = runs.RowRuns(y);
          for (size_t i = 0; i < rr.size(); ++i)
            if (runs.Filled(y, static_cast<int>(i)) && p[rr[i].x0] != 2)
              std::memset(p + rr[i].x0, 2, static_cast<size_t>(rr[i].x1 - rr[i].x0));
        }
      },
      threads);
  return true;
}

}  // namespace sarn
