#include "engine/ops/fill_spread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "engine/ops/byte_scan.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

struct TRun {
  int32_t x0, x1;  // [x0, x1)
};

// A group's root is its lowest run.
int32_t Root(int32_t* parent, int32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

void Join(int32_t* parent, int32_t a, int32_t b) {
  a = Root(parent, a);
  b = Root(parent, b);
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
    if (a[i].x0 < b[j].x1 && b[j].x0 < a[i].x1) Join(parent, baseA + i, baseB + j);
    if (a[i].x1 < b[j].x1) {
      ++i;
    } else {
      ++j;
    }
  }
}

struct TStrip {
  int y0 = 0, y1 = 0;
  std::vector<TRun> runs;
  std::vector<int32_t> rowStart;  // y1 - y0 + 1 entries
  std::vector<int32_t> parent;    // strip-local indices
  std::vector<int32_t> filled;    // strip-local indices of the runs holding 2
  int32_t base = 0;               // index of the strip's first run among all
  bool ok = true;
};

}  // namespace

bool SpreadFilled(uint8_t* state, int w, int h, int threads, int64_t maxRuns) {
  if (!state || w <= 0 || h <= 0) return true;
  threads = std::max(1, threads);
  const int count = std::min(h, threads * 2);
  std::vector<TStrip> strips(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    strips[s].y0 = static_cast<int>(int64_t{h} * s / count);
    strips[s].y1 = static_cast<int>(int64_t{h} * (s + 1) / count);
  }
  std::atomic<int64_t> total{0};
  CWorkerPool& pool = CWorkerPool::Global();

  // The runs of each strip, joined within it.
  pool.Run(
      count,
      [&](int s) {
        TStrip& st = strips[s];
        try {
          st.rowStart.reserve(static_cast<size_t>(st.y1 - st.y0 + 1));
          for (int y = st.y0; y < st.y1; ++y) {
            if (total.load(std::memory_order_relaxed) > maxRuns) {
              st.ok = false;
              return;
            }
            const uint8_t* p = state + static_cast<size_t>(y) * w;
            const int32_t first = static_cast<int32_t>(st.runs.size());
            st.rowStart.push_back(first);
            for (int x = SkipByte(p, 0, w, 0); x < w;) {
              const int e = FindByte(p, x, w, 0);
              if (p[x] == 2) st.filled.push_back(static_cast<int32_t>(st.runs.size()));
              st.runs.push_back({x, e});
              st.parent.push_back(static_cast<int32_t>(st.parent.size()));
              x = SkipByte(p, e, w, 0);
            }
            total.fetch_add(static_cast<int64_t>(st.runs.size()) - first, std::memory_order_relaxed);
            if (y > st.y0) {
              const int32_t prev = st.rowStart[y - st.y0 - 1];
              JoinRows(st.runs.data() + prev, first - prev, prev, st.runs.data() + first,
                       static_cast<int>(st.runs.size()) - first, first, st.parent.data());
            }
          }
          st.rowStart.push_back(static_cast<int32_t>(st.runs.size()));
        } catch (const std::bad_alloc&) {
          st.ok = false;
        }
      },
      threads);
  if (total.load() > maxRuns) return false;
  for (const TStrip& st : strips)
    if (!st.ok) return false;

  int64_t n = 0;
  for (TStrip& st : strips) {
    st.base = static_cast<int32_t>(n);
    n += static_cast<int64_t>(st.runs.size());
  }
  std::vector<int32_t> parent, root;
  std::vector<uint8_t> hot;
  try {
    parent.resize(static_cast<size_t>(n));
    root.resize(static_cast<size_t>(n));
    hot.assign(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (const TStrip& st : strips)
    for (size_t i = 0; i < st.parent.size(); ++i) parent[st.base + i] = st.base + st.parent[i];

  // The strips across their borders: the last row of one with the first of the next.
  for (int s = 1; s < count; ++s) {
    const TStrip& a = strips[s - 1];
    const TStrip& b = strips[s];
    const int rowsA = a.y1 - a.y0;
    if (rowsA == 0 || b.y1 == b.y0) continue;
    const int32_t a0 = a.rowStart[rowsA - 1], a1 = a.rowStart[rowsA];
    const int32_t b0 = b.rowStart[0], b1 = b.rowStart[1];
    JoinRows(a.runs.data() + a0, a1 - a0, a.base + a0, b.runs.data() + b0, b1 - b0, b.base + b0, parent.data());
  }

  // Every run straight to its root; a root is hot when one of its runs is filled.
  pool.Run(
      count,
      [&](int s) {
        const TStrip& st = strips[s];
        for (int32_t g = st.base; g < st.base + static_cast<int32_t>(st.runs.size()); ++g) {
          int32_t r = parent[g];
          while (parent[r] != r) r = parent[r];
          root[g] = r;
        }
      },
      threads);
  for (const TStrip& st : strips)
    for (const int32_t i : st.filled) hot[root[st.base + i]] = 1;

  pool.Run(
      count,
      [&](int s) {
        const TStrip& st = strips[s];
        for (int y = st.y0; y < st.y1; ++y) {
          uint8_t* p = state + static_cast<size_t>(y) * w;
          for (int32_t i = st.rowStart[y - st.y0]; i < st.rowStart[y - st.y0 + 1]; ++i) {
            const TRun r = st.runs[i];
            if (hot[root[st.base + i]] && p[r.x0] != 2) std::memset(p + r.x0, 2, static_cast<size_t>(r.x1 - r.x0));
          }
        }
      },
      threads);
  return true;
}

}  // namespace sarn
