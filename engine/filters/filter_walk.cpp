/*
 * Runs the tile walk in two steps. It first lists the positions to visit, in row order with their
 * progress counts, then runs the per-tile operation on each, one at a time or in rounds on the
 * worker pool. A mask with an offset is gathered per tile into a buffer owned by the running
 * thread. The file also holds the global threading switch, the mask gather, the nearby-tile test
 * and the sparse write rule used by the operations.
 */
#include "engine/filters/filter_walk.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/worker_pool.h"

namespace sarn {
namespace {

std::atomic<bool> gThreads{true};

struct TVisit {
  int col;
  int row;
  int counter;
};

template <class TTile>
bool AnyNear(const TTile& img, int col, int row, int margin) {
  const int c0 = std::max(col - margin, 0);
  const int c1 = std::min(col + margin, img.Cols() - 1);
  const int r0 = std::max(row - margin, 0);
  const int r1 = std::min(row + margin, img.Rows() - 1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      if (img.TileBits(c, r)) return true;
  return false;
}

template <class TTile>
void Walk(const CFilterInfo* info, TTile& img, const TFilterWalk& walk,
          const std::function<void(const TFilterTile&)>& op) {
  if (!info || !op) return;
  int tx, ty, tw, th;
  GetFilterRange(&info->rect, tx, ty, tw, th);
  if (tw <= 0 || th <= 0) return;
  // total counts every position of the range, also those outside the grid, so percentages are
  // taken over the whole block.
  const int64_t total = int64_t(tw) * th;
  const bool masked = walk.useMask && info->mask;
  const bool aligned = info->ofsx == 0 && info->ofsy == 0;

  // Which positions are handed over, in walk order, with their progress counts.
  std::vector<TVisit> visits;
  int64_t counter = 0;
  for (int64_t r = ty; r < int64_t(ty) + th; ++r) {
    for (int64_t c = tx; c < int64_t(tx) + tw; ++c) {
      // Counting comes before the grid check, so skipped positions still advance progress.
      ++counter;
      if (c < 0 || r < 0 || c >= img.Cols() || r >= img.Rows()) continue;
      const int col = static_cast<int>(c), row = static_cast<int>(r);
      bool take = false;
      switch (walk.visit) {
        case TFilterVisit::kAllocated: take = img.TileBits(col, row) != nullptr; break;
        case TFilterVisit::kEvery: take = true; break;
        case TFilterVisit::kAllocate: take = img.TileAlloc(col, row) != nullptr; break;
        case TFilterVisit::kNear: take = walk.near && walk.near(col, row); break;
      }
      // With an aligned mask a missing mask tile leaves the image tile alone.
      if (take && masked && aligned && !info->mask->TileBits(col, row)) take = false;
      if (take) visits.push_back({col, row, static_cast<int>(std::min<int64_t>(counter, INT32_MAX))});
    }
  }
  if (visits.empty()) return;

  CWorkerPool& pool = CWorkerPool::Global();
  const bool threaded = walk.threaded && FilterThreads() && visits.size() > 1;
  // The calling thread counts as one more thread, so the mask buffers cover pool.ThreadCount() + 1
  // thread slots.
  const int threads = threaded ? pool.ThreadCount() + 1 : 1;
  // Each thread slot has its own 128 x 128 block, so gathers running at once write separate
  // memory. Aligned masks use the mask tile directly and need no block.
  std::vector<std::vector<uint8_t>> maskBlocks(masked && !aligned ? static_cast<size_t>(threads) : 0);
  for (auto& b : maskBlocks) b.resize(128 * 128);

  auto run = [&](const TVisit& v, int thread) {
    TFilterTile t;
    t.col = v.col;
    t.row = v.row;
    t.x0 = v.col * 128;
    t.y0 = v.row * 128;
    // Edge tiles are cut to the image: on a 300-pixel-wide image the tile at column 2 (x0 = 256)
    // gets w = 44.
    t.w = std::min(128, img.Width() - t.x0);
    t.h = std::min(128, img.Height() - t.y0);
    t.bits = img.TileBits(v.col, v.row);
    if (masked) {
      if (aligned) {
        t.mask = info->mask->TileBits(v.col, v.row);
      } else {
        uint8_t* block = maskBlocks[static_cast<size_t>(thread)].data();
        // An offset mask that is all zero over this tile skips the operation.
        if (!GatherFilterMask(info, t.x0, t.y0, block)) return;
        t.mask = block;
      }
    }
    op(t);
  };

  // Progress goes out before each tile, or before each round of tiles on the pool,
  // with the count of the first tile of the round.
  const size_t round = !threaded ? 1 : info->callback ? static_cast<size_t>(threads) * 4 : visits.size();
  for (size_t first = 0; first < visits.size(); first += round) {
    const size_t count = std::min(round, visits.size() - first);
    // The percent uses the range count of the round's first tile, which already includes the
    // positions skipped before it.
    CallbackPercent(info->callback, double(visits[first].counter) / double(total) * 100.0);
    if (threaded && count > 1) {
      pool.RunChunks(static_cast<int>(count), [&](int i, int thread) { run(visits[first + i], thread); });
    } else {
      for (size_t i = 0; i < count; ++i) run(visits[first + i], 0);
    }
  }
}

template <class TTile, class TPixel>
unsigned char* Store(TTile& img, int col, int row, unsigned char* bits, int x, int y, TPixel v) {
  // A zero never allocates a tile. A failed allocation also returns null and leaves the pixel
  // unwritten.
  if (!bits) {
    if (TTile::IsZero(v)) return nullptr;
    if (!img.TileAlloc(col, row)) return nullptr;
    bits = img.TileBits(col, row);
  }
  TTile::WritePixel(bits, x, y, v);
  return bits;
}

}  // namespace

void FilterTileWalk(const CFilterInfo* info, CImageTile32& img, const TFilterWalk& walk,
                    const std::function<void(const TFilterTile&)>& op) {
  Walk(info, img, walk, op);
}
void FilterTileWalk(const CFilterInfo* info, CImageTile8& img, const TFilterWalk& walk,
                    const std::function<void(const TFilterTile&)>& op) {
  Walk(info, img, walk, op);
}

void SetFilterThreads(bool on) { gThreads.store(on, std::memory_order_relaxed); }
bool FilterThreads() { return gThreads.load(std::memory_order_relaxed); }

bool GatherFilterMask(const CFilterInfo* info, int x0, int y0, uint8_t* out) {
  // Clearing first makes positions outside the mask or on missing mask tiles read 0, also on the
  // early false return.
  std::memset(out, 0, 128 * 128);
  if (!info || !info->mask) return false;
  const CImageTile8& mask = *info->mask;
  bool any = false;
  // The block covers at most 2 x 2 mask tiles; copy row segments tile by tile.
  const int64_t mx0 = int64_t(x0) + info->ofsx;
  const int64_t my0 = int64_t(y0) + info->ofsy;
  for (int y = 0; y < 128; ++y) {
    const int64_t my = my0 + y;
    if (my < 0 || my >= mask.Height()) continue;
    int64_t x = std::max<int64_t>(mx0, 0);
    const int64_t xEnd = std::min<int64_t>(mx0 + 128, mask.Width());
    while (x < xEnd) {
      // Tiles are 128 wide, so x >> 7 is the mask tile column, and each segment stops at that
      // tile's right edge. With mx0 = 100, a row copies 28 bytes from tile 0 into out[0..27], then
      // 100 bytes from tile 1 into out[28..127].
      const int col = static_cast<int>(x >> 7);
      const int64_t segEnd = std::min<int64_t>(xEnd, (int64_t(col) + 1) * 128);
      const unsigned char* bits = mask.TileBits(col, static_cast<int>(my >> 7));
      if (bits) {
        const unsigned char* src = bits + (my & 127) * 128 + (x & 127);
        uint8_t* dst = out + y * 128 + (x - mx0);
        const size_t n = static_cast<size_t>(segEnd - x);
        std::memcpy(dst, src, n);
        // The non-zero scan stops once one copied segment held a non-zero byte.
        if (!any) any = AnyByteNonZero(dst, n);
      }
      x = segEnd;
    }
  }
  return any;
}

bool AnyTileNear(const CImageTile32& img, int col, int row, int margin) { return AnyNear(img, col, row, margin); }
bool AnyTileNear(const CImageTile8& img, int col, int row, int margin) { return AnyNear(img, col, row, margin); }

unsigned char* FilterTileStore(CImageTile32& img, int col, int row, unsigned char* bits, int x, int y, TBpp32 v) {
  return Store(img, col, row, bits, x, y, v);
}
unsigned char* FilterTileStore(CImageTile8& img, int col, int row, unsigned char* bits, int x, int y, TBpp8 v) {
  return Store(img, col, row, bits, x, y, v);
}

}  // namespace sarn
