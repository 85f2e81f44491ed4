#include "engine/raster/tile_shift.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr int kShiftSide = 128;

// The 1-bit rows are read as 64-bit words, bit n of the row being bit n of the word.
static_assert(std::endian::native == std::endian::little, "1-bit rows are shifted as little-endian words");

int64_t ShiftFloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One axis of a result tile: the source tile column (or row) under its pixel 0, how
// far into that tile the pixel lies, and the tile's pixels [lo, hi) whose source is
// inside the area (and that lie inside the result).
struct TShiftSpan {
  int first = 0;
  int offset = 0;
  int lo = 0;
  int hi = 0;
  // The first pixel read from the next source tile.
  int Split() const { return kShiftSide - offset; }
  bool UsesFirst() const { return lo < Split(); }
  bool UsesNext() const { return hi > Split(); }
};

TShiftSpan ShiftSpanOf(int64_t start, int shift, int64_t areaLo, int64_t areaHi, int64_t dstSide) {
  const int64_t s = start - shift;
  const int64_t f = ShiftFloorDiv(s, kShiftSide);
  TShiftSpan t;
  t.first = static_cast<int>(f);
  t.offset = static_cast<int>(s - f * kShiftSide);
  t.lo = static_cast<int>(std::clamp<int64_t>(areaLo - s, 0, kShiftSide));
  t.hi = static_cast<int>(std::clamp<int64_t>(std::min(areaHi - s, dstSide - start), 0, kShiftSide));
  return t;
}

// One row of a result tile of whole-byte pixels from the rows a and b of the two
// source tiles side by side (null where a tile is missing).
template <int P>
void ShiftComposeRow(unsigned char* out, const unsigned char* a, const unsigned char* b, const TShiftSpan& x) {
  const auto put = [out](int from, int to, const unsigned char* row, int at) {
    if (from >= to) return;
    const size_t n = static_cast<size_t>(to - from) * P;
    if (row) {
      std::memcpy(out + static_cast<size_t>(from) * P, row + static_cast<size_t>(at) * P, n);
    } else {
      std::memset(out + static_cast<size_t>(from) * P, 0, n);
    }
  };
  // Most rows lie wholly inside the area: no call is made for the empty ends, as
  // there are hundreds of thousands of rows in a large layer's move.
  const int split = x.Split();
  if (x.lo > 0) std::memset(out, 0, static_cast<size_t>(x.lo) * P);
  put(x.lo, std::min(x.hi, split), a, x.lo + x.offset);
  const int from = std::max(x.lo, split);
  put(from, x.hi, b, from + x.offset - kShiftSide);
  if (x.hi < kShiftSide) std::memset(out + static_cast<size_t>(x.hi) * P, 0, static_cast<size_t>(kShiftSide - x.hi) * P);
}

// The bits [lo, hi) of a window of four 64-bit words.
void ShiftWindowMask(int lo, int hi, uint64_t mask[4]) {
  for (int i = 0; i < 4; ++i) {
    const int a = std::clamp(lo - 64 * i, 0, 64);
    const int b = std::clamp(hi - 64 * i, 0, 64);
    if (a >= b) {
      mask[i] = 0;
    } else {
      const uint64_t upto = b == 64 ? ~uint64_t{0} : (uint64_t{1} << b) - 1;
      mask[i] = upto & ~((uint64_t{1} << a) - 1);
    }
  }
}

// One 1-bit row of a result tile: the two source rows side by side as one window of
// 256 bits, cut to the area and read from the offset on.
void ShiftComposeBits(unsigned char* out, const unsigned char* a, const unsigned char* b, const uint64_t mask[4],
                 int offset) {
  uint64_t w[4] = {0, 0, 0, 0};
  if (a) std::memcpy(w, a, 16);
  if (b) std::memcpy(w + 2, b, 16);
  for (int i = 0; i < 4; ++i) w[i] &= mask[i];
  const int at = offset >> 6;
  const int sh = offset & 63;
  uint64_t o[2];
  for (int k = 0; k < 2; ++k) o[k] = sh ? (w[at + k] >> sh) | (w[at + k + 1] << (64 - sh)) : w[at + k];
  std::memcpy(out, o, 16);
}

}  // namespace

template <class TTile>
bool ShiftTilesInto(const TTile& src, const NRECT& area, int dx, int dy, bool dropClear, TTile& dst) {
  if (area.IsNull() || area.width <= 0 || area.height <= 0 || !dst.HasGrid()) return true;
  const int64_t ax0 = area.x, ay0 = area.y;
  const int64_t ax1 = ax0 + area.width, ay1 = ay0 + area.height;
  const int64_t c0 = std::max<int64_t>(ShiftFloorDiv(ax0 + dx, kShiftSide), 0);
  const int64_t c1 = std::min<int64_t>(ShiftFloorDiv(ax1 - 1 + dx, kShiftSide), dst.Cols() - 1);
  const int64_t r0 = std::max<int64_t>(ShiftFloorDiv(ay0 + dy, kShiftSide), 0);
  const int64_t r1 = std::min<int64_t>(ShiftFloorDiv(ay1 - 1 + dy, kShiftSide), dst.Rows() - 1);
  if (c0 > c1 || r0 > r1) return true;
  constexpr int kRowBytes = TTile::kRowBytes;
  std::atomic<bool> failed{false};
  // Tiles that came out holding nothing, by tile row; deleted here afterwards, since
  // a deletion stays on one thread.
  std::vector<std::vector<int>> empties(static_cast<size_t>(r1 - r0 + 1));
  const auto row = [&](int i, int) {
    const int dr = static_cast<int>(r0 + i);
    const TShiftSpan y = ShiftSpanOf(int64_t{dr} * kShiftSide, dy, ay0, ay1, dst.Height());
    if (y.lo >= y.hi) return;
    for (int dc = static_cast<int>(c0); dc <= c1 && !failed.load(std::memory_order_relaxed); ++dc) {
      const TShiftSpan x = ShiftSpanOf(int64_t{dc} * kShiftSide, dx, ax0, ax1, dst.Width());
      if (x.lo >= x.hi) continue;
      // The source tiles under this one: [row][column], null where missing or unread.
      const unsigned char* tiles[2][2] = {};
      for (int ry = 0; ry < 2; ++ry) {
        if (!(ry == 0 ? y.UsesFirst() : y.UsesNext())) continue;
        for (int cx = 0; cx < 2; ++cx) {
          if (cx == 0 ? x.UsesFirst() : x.UsesNext()) tiles[ry][cx] = src.TileBits(x.first + cx, y.first + ry);
        }
      }
      if (!tiles[0][0] && !tiles[0][1] && !tiles[1][0] && !tiles[1][1]) continue;
      unsigned char* bits = dst.TileAllocUncleared(dc, dr);
      if (!bits) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
      uint64_t mask[4] = {};
      if constexpr (TTile::kIs1) ShiftWindowMask(x.lo + x.offset, x.hi + x.offset, mask);
      for (int ty = 0; ty < kShiftSide; ++ty) {
        unsigned char* out = bits + static_cast<size_t>(ty) * kRowBytes;
        if (ty < y.lo || ty >= y.hi) {
          std::memset(out, 0, kRowBytes);
          continue;
        }
        const int sy = y.offset + ty;
        const int ry = sy >> 7;
        const size_t at = static_cast<size_t>(sy & 127) * kRowBytes;
        const unsigned char* a = tiles[ry][0] ? tiles[ry][0] + at : nullptr;
        const unsigned char* b = tiles[ry][1] ? tiles[ry][1] + at : nullptr;
        if constexpr (TTile::kIs1) {
          ShiftComposeBits(out, a, b, mask, x.offset);
        } else {
          ShiftComposeRow<static_cast<int>(sizeof(typename TTile::PixelType))>(out, a, b, x);
        }
      }
      const bool empty = dropClear ? TTile::IsTileEmpty(bits) : !AnyByteNonZero(bits, TTile::kTileBytes);
      if (empty) empties[static_cast<size_t>(i)].push_back(dc);
    }
  };
  CWorkerPool::Global().RunChunks(static_cast<int>(r1 - r0 + 1), row);
  for (size_t i = 0; i < empties.size(); ++i) {
    for (int dc : empties[i]) dst.TileDelete(dc, static_cast<int>(r0 + static_cast<int64_t>(i)));
  }
  return !failed.load();
}

template bool ShiftTilesInto(const CImageTile32&, const NRECT&, int, int, bool, CImageTile32&);
template bool ShiftTilesInto(const CImageTile8&, const NRECT&, int, int, bool, CImageTile8&);
template bool ShiftTilesInto(const CImageTile1&, const NRECT&, int, int, bool, CImageTile1&);

}  // namespace sarn
