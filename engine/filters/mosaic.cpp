/*
 * Builds a mosaic of a tiled image in two phases: first every cell row of the clipped cell grid is
 * averaged into a cell table, then the table is written out one 128x128 tile at a time. The
 * cell-row phase runs in rounds so progress can be reported between them, and the tile phase hands
 * each worker only its own tiles. Both phases share the grid origin, counts and the cell table
 * that Run sets up, so CellRow must finish for all rows before any WriteTile. In mode 1 with a
 * mask, CellRow also fills per-cell whole-or-nothing flags that WriteTile reads.
 */
#include "engine/filters/mosaic.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/filters/filter_walk.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

// Rounds down to a multiple of step (step > 0), also for negative values.
int64_t FloorTo(int64_t v, int64_t step) {
  // Division truncates toward zero, so a negative quotient is stepped down once: v=-5, step=4
  // gives q=-1, then -4 > -5, so the result is -8.
  const int64_t q = v / step;
  return (q * step > v ? q - 1 : q) * step;
}

// The sums of one cell.
struct TCellSum {
  // n counts pixel positions; a sums alpha (or the 8-bit value); r, g and b sum each channel times
  // its alpha.
  int64_t n = 0, a = 0, r = 0, g = 0, b = 0;
};

template <class TTile>
class CMosaic {
 public:
  using P = typename TTile::PixelType;
  static constexpr bool k32 = std::is_same_v<P, TBpp32>;

  CMosaic(CFilterInfo* info, const TTile& src, TTile& dst, int cw, int ch, int mode)
      : info_(*info), src_(src), dst_(dst), cw_(cw), ch_(ch), mode_(mode) {}

  void Run() {
    const NRECT& r = info_.rect;
    const int64_t x0 = FloorTo(r.x, cw_);
    const int64_t y0 = FloorTo(r.y, ch_);
    // The extra cell width makes the grid reach one cell past the rectangle: x=5, width=10, cw=4
    // gives x0=4 and xEnd=19, so there are cells at 4, 8, 12 and 16.
    const int64_t xEnd = int64_t(r.x) + r.width + cw_;
    const int64_t yEnd = int64_t(r.y) + r.height + ch_;
    if (y0 >= yEnd || x0 >= xEnd) return;
    // Only cells with pixels inside the image have anything to write; they start
    // at multiples of the cell size, so clipping keeps the grid.
    cx0_ = std::max<int64_t>(x0, 0);
    cy0_ = std::max<int64_t>(y0, 0);
    const int64_t cx1 = std::min<int64_t>(xEnd, src_.Width());
    const int64_t cy1 = std::min<int64_t>(yEnd, src_.Height());
    // The grid lies wholly outside the image, so nothing is written and progress is reported as
    // complete.
    if (cx0_ >= cx1 || cy0_ >= cy1) {
      CallbackPercent(info_.callback, 100.0);
      return;
    }
    // This rounds up, so a partial last cell at the image edge still gets a column.
    cols_ = static_cast<int>((cx1 - cx0_ + cw_ - 1) / cw_);
    rows_ = static_cast<int>((cy1 - cy0_ + ch_ - 1) / ch_);
    // The pixels written: the cells' extent inside the image.
    px1_ = static_cast<int>(std::min<int64_t>(cx0_ + int64_t(cols_) * cw_, src_.Width()));
    py1_ = static_cast<int>(std::min<int64_t>(cy0_ + int64_t(rows_) * ch_, src_.Height()));
    cells_.assign(static_cast<size_t>(cols_) * rows_, P());
    // The flags start at 1 and are overwritten only by WholeCells, which runs only in masked mode
    // 1.
    whole_.assign(static_cast<size_t>(cols_) * rows_, 1);
    masked_ = info_.mask != nullptr;

    CWorkerPool& pool = CWorkerPool::Global();
    const bool threaded = FilterThreads();
    // With a callback, rows go in rounds of twice the thread count plus two so progress is
    // reported between rounds; without one, all rows form a single round.
    const int round = info_.callback ? std::max(1, (pool.ThreadCount() + 1) * 2) : rows_;
    for (int first = 0; first < rows_; first += round) {
      const int count = std::min(round, rows_ - first);
      if (threaded && count > 1)
        pool.Run(count, [&](int i) { CellRow(first + i); });
      else
        for (int i = 0; i < count; ++i) CellRow(first + i);
      // The counting form with the top of the last cell row done.
      CallbackPercent(info_.callback,
                      double(cy0_ - y0 + int64_t(first + count - 1) * ch_) / double(yEnd - y0) * 100.0);
    }

    // The writes go tile by tile, so that each thread creates only its own tiles.
    const int tc0 = static_cast<int>(cx0_ >> 7), tc1 = (px1_ - 1) >> 7;
    // The shift by 7 turns pixel coordinates into 128-pixel tile indices; the range spans the
    // tiles from the first cell to the last pixel written.
    const int tr0 = static_cast<int>(cy0_ >> 7), tr1 = (py1_ - 1) >> 7;
    const int tcs = tc1 - tc0 + 1;
    const int tiles = tcs * (tr1 - tr0 + 1);
    // There is one scratch mask block per thread slot, so tiles running at the same time never
    // share a buffer.
    std::vector<std::vector<uint8_t>> maskBlocks(static_cast<size_t>(pool.ThreadCount() + 1));
    auto job = [&](int i, int thread) {
      std::vector<uint8_t>& block = maskBlocks[static_cast<size_t>(thread)];
      WriteTile(tc0 + i % tcs, tr0 + i / tcs, block);
    };
    if (threaded && tiles > 1)
      pool.RunChunks(tiles, job);
    else
      for (int i = 0; i < tiles; ++i) job(i, 0);
  }

 private:
  // The average (and for mode 1 the whole-or-nothing choice) of cell row `row`.
  void CellRow(int row) {
    // o is the top of the cell row; yb is clipped to the image, so the last row may be shorter
    // than ch_.
    const int64_t o = cy0_ + int64_t(row) * ch_;
    const int ya = static_cast<int>(o);
    const int yb = static_cast<int>(std::min<int64_t>(o + ch_, src_.Height()));
    // The sums are local, so cell rows running in parallel share nothing but their own slice of
    // cells_.
    std::vector<TCellSum> sums(static_cast<size_t>(cols_));
    for (int y = ya; y < yb; ++y) {
      for (int x = static_cast<int>(cx0_); x < px1_;) {
        // The walk stops at each tile border because TileBits gives one tile, and at each cell
        // border.
        const int tileEnd = std::min(px1_, ((x >> 7) + 1) << 7);
        const unsigned char* bits = src_.TileBits(x >> 7, y >> 7);
        for (; x < tileEnd;) {
          const int cell = static_cast<int>((x - cx0_) / cw_);
          const int cellEnd = std::min<int64_t>(tileEnd, cx0_ + int64_t(cell + 1) * cw_);
          TCellSum& s = sums[static_cast<size_t>(cell)];
          // Positions in unallocated tiles still count in n, so they lower the mean alpha as if
          // transparent.
          s.n += cellEnd - x;
          if (bits) {
            if constexpr (k32) {
              const TBpp32* p = reinterpret_cast<const TBpp32*>(bits) + (y & 127) * 128;
              int64_t a = 0, r = 0, g = 0, b = 0;
              for (int i = x; i < cellEnd; ++i) {
                const TBpp32 q = p[i & 127];
                a += q.a;
                r += q.r * q.a;
                g += q.g * q.a;
                b += q.b * q.a;
              }
              s.a += a, s.r += r, s.g += g, s.b += b;
            } else {
              const uint8_t* p = bits + (y & 127) * 128;
              int64_t v = 0;
              for (int i = x; i < cellEnd; ++i) v += p[i & 127];
              s.a += v;
            }
          }
          x = cellEnd;
        }
      }
    }
    P* out = cells_.data() + static_cast<size_t>(row) * cols_;
    for (int c = 0; c < cols_; ++c) {
      const TCellSum& s = sums[static_cast<size_t>(c)];
      // A cell with no alpha keeps the zero pixel that cells_ was filled with.
      if (s.n == 0 || s.a == 0) continue;
      if constexpr (k32) {
        // Colour is the alpha-weighted mean and alpha the plain mean, both truncated. For (r=200,
        // a=255) plus (r=0, a=0): r = 51000/255 = 200 and a = 255/2 = 127.
        out[c] = TBpp32(static_cast<uint8_t>(s.b / s.a), static_cast<uint8_t>(s.g / s.a),
                        static_cast<uint8_t>(s.r / s.a), static_cast<uint8_t>(s.a / s.n));
      } else {
        out[c] = TBpp8(static_cast<uint8_t>(s.a / s.n));
      }
    }
    if (masked_ && mode_ == 1) WholeCells(row, o);
  }

  // Mode 1: the mean mask value over all cw x ch positions of each cell of the row
  // (0 outside the mask), at least 1 to take the cell whole.
  void WholeCells(int row, int64_t o) {
    std::vector<int64_t> sum(static_cast<size_t>(cols_), 0);
    const CImageTile8& mask = *info_.mask;
    for (int64_t y = o; y < o + ch_; ++y) {
      // The mask is addressed with the filter's offset; rows outside it add nothing but still
      // count in the divisor.
      const int64_t my = y + info_.ofsy;
      if (my < 0 || my >= mask.Height()) continue;
      for (int c = 0; c < cols_; ++c) {
        const int64_t t = cx0_ + int64_t(c) * cw_;
        const int64_t mx0 = std::max<int64_t>(t + info_.ofsx, 0);
        const int64_t mx1 = std::min<int64_t>(t + cw_ + info_.ofsx, mask.Width());
        for (int64_t mx = mx0; mx < mx1;) {
          const int64_t segEnd = std::min<int64_t>(mx1, ((mx >> 7) + 1) << 7);
          const unsigned char* bits = mask.TileBits(static_cast<int>(mx >> 7), static_cast<int>(my >> 7));
          if (bits) {
            const uint8_t* p = bits + (my & 127) * 128;
            for (int64_t i = mx; i < segEnd; ++i) sum[static_cast<size_t>(c)] += p[i & 127];
          }
          mx = segEnd;
        }
      }
    }
    uint8_t* whole = whole_.data() + static_cast<size_t>(row) * cols_;
    // The sum is divided by the full cw x ch, even for clipped cells, so with 4x4 cells the 16
    // values must add up to at least 16.
    for (int c = 0; c < cols_; ++c) whole[c] = sum[static_cast<size_t>(c)] / (int64_t(cw_) * ch_) >= 1 ? 1 : 0;
  }

  static P Blend(P u, P p, int c) {
    // The weight c out of 255 favours the mosaic value u; c=0 leaves the original pixel p.
    auto mix = [c](int a, int b) { return static_cast<uint8_t>(FilterDivTrunc255(a * c + b * (255 - c))); };
    if constexpr (k32) {
      return TBpp32(mix(u.b, p.b), mix(u.g, p.g), mix(u.r, p.r), mix(u.a, p.a));
    } else {
      return TBpp8(mix(u.v, p.v));
    }
  }

  void WriteTile(int col, int row, std::vector<uint8_t>& block) {
    // This tile's pixels are clipped to the written area [cx0_, px1_) x [cy0_, py1_).
    const int xa = std::max<int>(static_cast<int>(cx0_), col << 7), xb = std::min(px1_, (col + 1) << 7);
    const int ya = std::max<int>(static_cast<int>(cy0_), row << 7), yb = std::min(py1_, (row + 1) << 7);
    unsigned char* bits = dst_.TileBits(col, row);
    const unsigned char* srcBits = src_.TileBits(col, row);
    const uint8_t* m = nullptr;
    if (masked_) {
      block.resize(128 * 128);
      GatherFilterMask(&info_, col << 7, row << 7, block.data());
      m = block.data();
    }
    // One tile is at most 128 pixels wide, so this table holds the cell column of every x in the
    // tile.
    int cellOf[128];
    for (int x = xa; x < xb; ++x) cellOf[x - xa] = static_cast<int>((x - cx0_) / cw_);
    for (int y = ya; y < yb; ++y) {
      const size_t cellRow = static_cast<size_t>((y - cy0_) / ch_) * cols_;
      for (int x = xa; x < xb; ++x) {
        const size_t cell = cellRow + static_cast<size_t>(cellOf[x - xa]);
        P v = cells_[cell];
        if (masked_) {
          // Mode 1 turns the cell's flag into full or no weight; mode 0 uses the pixel's own mask
          // value.
          const int c = mode_ == 1 ? (whole_[cell] ? 255 : 0) : m[(y & 127) * 128 + (x & 127)];
          // At full weight the source is not read; an unallocated source tile reads as the zero
          // pixel.
          if (c != 255) {
            const P p = srcBits ? TTile::ReadPixel(srcBits, x & 127, y & 127) : P();
            v = Blend(v, p, c);
          }
        }
        // The returned pointer is kept for the next pixel in this tile.
        bits = FilterTileStore(dst_, col, row, bits, x & 127, y & 127, v);
      }
    }
  }

  // A copy of the caller's info, used for the rectangle, mask, offsets and callback.
  const CFilterInfo info_;
  const TTile& src_;
  TTile& dst_;
  const int cw_, ch_, mode_;
  int64_t cx0_ = 0, cy0_ = 0;
  int cols_ = 0, rows_ = 0;
  int px1_ = 0, py1_ = 0;
  bool masked_ = false;
  // One averaged pixel per cell, row by row, cols_ wide.
  std::vector<P> cells_;
  std::vector<uint8_t> whole_;
};

template <class TTile>
bool Run(CFilterInfo* info, const TTile& src, TTile& dst, int cw, int ch, int mode) {
  // Invalid input is a silent no-op that still returns true, so callers cannot tell it apart from
  // a run.
  if (!info || cw <= 0 || ch <= 0) return true;
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return true;
  CMosaic<TTile>(info, src, dst, cw, ch, mode).Run();
  return true;
}

}  // namespace

bool Mosaic(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int cw, int ch, int mode) {
  return Run(info, src, dst, cw, ch, mode);
}
bool Mosaic(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int cw, int ch, int mode) {
  return Run(info, src, dst, cw, ch, mode);
}

}  // namespace sarn
