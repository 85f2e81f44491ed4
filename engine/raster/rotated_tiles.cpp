#include "engine/raster/rotated_tiles.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/raster/pixel_get_aa.h"
#include "engine/raster/rot_geometry.h"
#include "engine/raster/vector2.h"
#include "engine/util/memory_shortage.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr int kT = 128;

// One pixel of the flat copies: the 32-bit word, the 8-bit value, or the bit as 0/1.
template <class TTile>
using TCell = std::conditional_t<TTile::kIs32, uint32_t, uint8_t>;

// n pixels of a tile row from column tx on, as cells.
template <class TTile>
void ReadSegment(const unsigned char* row, int tx, int n, TCell<TTile>* out) {
  if constexpr (TTile::kIs1) {
    for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((row[(tx + i) >> 3] >> ((tx + i) & 7)) & 1);
  } else {
    std::memcpy(out, row + static_cast<size_t>(tx) * sizeof(TCell<TTile>), static_cast<size_t>(n) * sizeof(TCell<TTile>));
  }
}

// The bilinear sample of PixelGetAA from the block whose top-left cell is p. A block
// of one word needs no arithmetic: its weighted mean is the word itself, or 0 when
// it is transparent (no alpha to weigh the colours by).
inline uint32_t Bilinear(const uint32_t* p, int stride, int fx, int fy) {
  const uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
  if ((p00 | p10 | p01 | p11) == 0) return 0;
  if (p00 == p10 && p00 == p01 && p00 == p11) return (p00 >> 24) != 0 ? p00 : 0;
  const TBilinearWeights w = BilinearWeights(fx, fy);
  const int a0 = static_cast<int>(p00 >> 24) * w.w00, a1 = static_cast<int>(p10 >> 24) * w.w10;
  const int a2 = static_cast<int>(p01 >> 24) * w.w01, a3 = static_cast<int>(p11 >> 24) * w.w11;
  const int t = a0 + a1 + a2 + a3;
  if (t == 0) return 0;
  auto ch = [&](int shift) {
    return static_cast<uint32_t>((static_cast<int>((p00 >> shift) & 255) * a0 + static_cast<int>((p10 >> shift) & 255) * a1 +
                                  static_cast<int>((p01 >> shift) & 255) * a2 + static_cast<int>((p11 >> shift) & 255) * a3) /
                                 t);
  };
  return ch(0) | ch(8) << 8 | ch(16) << 16 | static_cast<uint32_t>(t / 255) << 24;
}

inline uint8_t Bilinear(const uint8_t* p, int stride, int fx, int fy) {
  const int p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
  if (p00 == p10 && p00 == p01 && p00 == p11) return static_cast<uint8_t>(p00);
  const TBilinearWeights w = BilinearWeights(fx, fy);
  return static_cast<uint8_t>((p00 * w.w00 + p10 * w.w10 + p01 * w.w01 + p11 * w.w11) / 255);
}

// What one quarter of a destination tile holds, by the destination tile (of the
// unshifted grid) it belongs to: any non-zero pixel, any that Optimize keeps (alpha
// for 32 bits), and the bounds of the non-zero ones.
struct TQuarter {
  bool any = false;
  bool kept = false;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  void Add(const TQuarter& o) {
    any |= o.any;
    kept |= o.kept;
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

// Each thread's flat copy of a tile's source area and the tile it makes.
template <class TTile>
struct TScratch {
  std::vector<TCell<TTile>> window;
  std::vector<TCell<TTile>> tile;
};

template <class TTile>
class CTurn {
 public:
  using Cell = TCell<TTile>;

  CTurn(const TTile& src, const TRotGeometry& g, bool bilinear, int w, int h, int px, int py, TTile& out)
      : src_(src), g_(g), bilinear_(bilinear), w_(w), h_(h), px_(px), py_(py), out_(out),
        ws_(src.Width()), hs_(src.Height()), quarters_(static_cast<size_t>(out.Cols()) * out.Rows() * 4) {}

  // Destination tile row j of out.
  void Row(int j, TScratch<TTile>& s) {
    for (int c = 0; c < out_.Cols() && !failed_.load(std::memory_order_relaxed); ++c) Tile(c, j, s);
  }

  bool Failed() const { return failed_.load(); }

  // The per-quarter records gathered by the destination's own tiles; every quarter
  // Optimize would drop there loses its pixels in out as well. Returns the bounds
  // of what is left.
  NRECT Finish() {
    const int cols = (w_ + kT - 1) / kT, rows = (h_ + kT - 1) / kT;
    std::vector<TQuarter> own(static_cast<size_t>(cols) * rows);
    for (int j = 0; j < out_.Rows(); ++j) {
      for (int c = 0; c < out_.Cols(); ++c) {
        for (int q = 0; q < 4; ++q) {
          const TQuarter& part = quarters_[(static_cast<size_t>(j) * out_.Cols() + c) * 4 + q];
          if (!part.any) continue;
          const int tc = c - 1 + (q & 1), tr = j - 1 + (q >> 1);
          own[static_cast<size_t>(tr) * cols + tc].Add(part);
        }
      }
    }
    TQuarter left;
    for (const TQuarter& t : own) {
      if (t.kept) left.Add(t);
      else if (t.any) Erase(t);
    }
    if (!left.kept) return NRECT();
    return NRECT(left.x0, left.y0, left.x1 - left.x0 + 1, left.y1 - left.y0 + 1);
  }

 private:
  // Zeros the pixels of a dropped tile (destination coordinates) in out.
  void Erase(const TQuarter& t) {
    // Only 32-bit tiles hold non-zero pixels that Optimize drops (colour without alpha).
    if constexpr (!TTile::kIs32) return;
    for (int y = t.y0 + py_; y <= t.y1 + py_; ++y) {
      for (int x = t.x0 + px_; x <= t.x1 + px_;) {
        const int n = std::min(kT - x % kT, t.x1 + px_ - x + 1);
        if (unsigned char* bits = out_.TileBits(x / kT, y / kT)) {
          unsigned char* row = bits + static_cast<size_t>(y % kT) * TTile::kRowBytes;
          std::memset(row + static_cast<size_t>(x % kT) * sizeof(Cell), 0, static_cast<size_t>(n) * sizeof(Cell));
        }
        x += n;
      }
    }
  }

  void Tile(int c, int j, TScratch<TTile>& s) {
    // The tile's pixels in destination coordinates.
    const int X0 = c * kT - px_, Y0 = j * kT - py_;
    const int xa = std::max(X0, 0), xb = std::min(X0 + kT, w_);
    const int ya = std::max(Y0, 0), yb = std::min(Y0 + kT, h_);
    if (xa >= xb || ya >= yb) return;
    // The source area its positions reach: positions are linear in the column and
    // (but for the truncation of each row start) in the row, so the corners bound
    // them; a pixel more on each side covers that truncation and the 2 x 2 block.
    int64_t u0, v0, u1, v1;
    RotRowStart(g_, ya, &u0, &v0);
    RotRowStart(g_, yb - 1, &u1, &v1);
    const int64_t us[4] = {u0 + xa * g_.du, u0 + (xb - 1) * g_.du, u1 + xa * g_.du, u1 + (xb - 1) * g_.du};
    const int64_t vs[4] = {v0 + xa * g_.dv, v0 + (xb - 1) * g_.dv, v1 + xa * g_.dv, v1 + (xb - 1) * g_.dv};
    const int64_t lo = bilinear_ ? -1 : 0;
    const int64_t wx0 = std::max((*std::min_element(us, us + 4) >> 16) - 1, lo);
    const int64_t wx1 = std::min<int64_t>((*std::max_element(us, us + 4) >> 16) + 2, bilinear_ ? ws_ : ws_ - 1);
    const int64_t wy0 = std::max((*std::min_element(vs, vs + 4) >> 16) - 1, lo);
    const int64_t wy1 = std::min<int64_t>((*std::max_element(vs, vs + 4) >> 16) + 2, bilinear_ ? hs_ : hs_ - 1);
    if (wx0 > wx1 || wy0 > wy1) return;
    // Nothing stored there: every sample is zero.
    const int sx0 = static_cast<int>(std::max<int64_t>(wx0, 0)), sx1 = static_cast<int>(std::min<int64_t>(wx1, ws_ - 1));
    const int sy0 = static_cast<int>(std::max<int64_t>(wy0, 0)), sy1 = static_cast<int>(std::min<int64_t>(wy1, hs_ - 1));
    if (sx0 > sx1 || sy0 > sy1) return;
    bool stored = false;
    for (int r = sy0 / kT; r <= sy1 / kT && !stored; ++r)
      for (int k = sx0 / kT; k <= sx1 / kT && !stored; ++k) stored = src_.TileBits(k, r) != nullptr;
    if (!stored) return;

    const int ww = static_cast<int>(wx1 - wx0 + 1), wh = static_cast<int>(wy1 - wy0 + 1);
    s.window.resize(static_cast<size_t>(ww) * wh);
    Cell* win = s.window.data();
    for (int y = static_cast<int>(wy0); y <= wy1; ++y) {
      Cell* row = win + static_cast<size_t>(y - wy0) * ww;
      if (y < 0 || y >= hs_) {
        std::fill(row, row + ww, Cell(0));
        continue;
      }
      // Off the image's sides (the column -1 and the column past the right edge).
      std::fill(row, row + (sx0 - wx0), Cell(0));
      std::fill(row + (sx1 - wx0 + 1), row + ww, Cell(0));
      for (int x = sx0; x <= sx1;) {
        const int n = std::min(kT - x % kT, sx1 - x + 1);
        if (const unsigned char* bits = src_.TileBits(x / kT, y / kT))
          ReadSegment<TTile>(bits + static_cast<size_t>(y % kT) * TTile::kRowBytes, x % kT, n, row + (x - wx0));
        else
          std::fill(row + (x - wx0), row + (x - wx0 + n), Cell(0));
        x += n;
      }
    }

    // Every pixel of the tile is written below, zeros included, so the scratch tile
    // is not cleared first.
    s.tile.resize(static_cast<size_t>(kT) * kT);
    Cell* tile = s.tile.data();
    std::fill(tile, tile + static_cast<size_t>(ya - Y0) * kT, Cell(0));
    std::fill(tile + static_cast<size_t>(yb - Y0) * kT, tile + static_cast<size_t>(kT) * kT, Cell(0));
    // Only positions whose sample the copy holds are visited (the block inside it
    // for the bilinear sample); every other one lies off the source and gives 0.
    const int64_t loU = wx0 * 65536, hiU = (bilinear_ ? wx1 : wx1 + 1) * 65536;
    const int64_t loV = wy0 * 65536, hiV = (bilinear_ ? wy1 : wy1 + 1) * 65536;
    const auto du = static_cast<int32_t>(g_.du), dv = static_cast<int32_t>(g_.dv);
    for (int y = ya; y < yb; ++y) {
      int64_t u, v;
      RotRowStart(g_, y, &u, &v);
      u += xa * g_.du;
      v += xa * g_.dv;
      Cell* line = tile + static_cast<size_t>(y - Y0) * kT;
      Cell* o = line + (xa - X0);
      int k0, k1;
      if (!RotRowSpan(g_, u, v, loU, hiU, loV, hiV, xb - xa, &k0, &k1)) k0 = k1 = 0;
      std::fill(line, o + k0, Cell(0));
      std::fill(o + k1, line + kT, Cell(0));
      if (k0 >= k1) continue;
      // Positions relative to the copy's corner: within it they fit 32 bits.
      auto ur = static_cast<int32_t>(u + k0 * g_.du - loU);
      auto vr = static_cast<int32_t>(v + k0 * g_.dv - loV);
      if (bilinear_) {
        if constexpr (!TTile::kIs1) {
          for (int k = k0; k < k1; ++k, ur += du, vr += dv)
            o[k] = Bilinear(win + static_cast<size_t>(vr >> 16) * ww + (ur >> 16), ww, (ur >> 8) & 255, (vr >> 8) & 255);
        }
      } else {
        for (int k = k0; k < k1; ++k, ur += du, vr += dv) o[k] = win[static_cast<size_t>(vr >> 16) * ww + (ur >> 16)];
      }
    }
    Keep(c, j, X0, Y0, ya - Y0, yb - Y0, tile);
  }

  // Records the tile's quarters and stores it when Optimize keeps it here.
  void Keep(int c, int j, int X0, int Y0, int lyA, int lyB, const Cell* tile) {
    TQuarter* q = &quarters_[(static_cast<size_t>(j) * out_.Cols() + c) * 4];
    bool kept = false;
    for (int ly = lyA; ly < lyB; ++ly) {
      const Cell* row = tile + static_cast<size_t>(ly) * kT;
      for (int half = 0; half < 2; ++half) {
        const int a = half == 0 ? 0 : px_, b = half == 0 ? px_ : kT;
        if (a >= b) continue;
        Cell all = 0;
        for (int x = a; x < b; ++x) all |= row[x];
        if (all == 0) continue;
        int first = a, last = b - 1;
        while (row[first] == 0) ++first;
        while (row[last] == 0) --last;
        TQuarter& part = q[(ly >= py_ ? 2 : 0) + half];
        part.any = true;
        if constexpr (TTile::kIs32) part.kept |= (all >> 24) != 0;
        else part.kept = true;
        kept |= part.kept;
        part.x0 = std::min(part.x0, X0 + first);
        part.x1 = std::max(part.x1, X0 + last);
        part.y0 = std::min(part.y0, Y0 + ly);
        part.y1 = std::max(part.y1, Y0 + ly);
      }
    }
    if (!kept) return;
    unsigned char* bits = out_.TileAllocUncleared(c, j);
    if (!bits) {
      NoteMemoryShortage(TTile::kTileBytes);
      failed_.store(true);
      return;
    }
    if constexpr (TTile::kIs1) {
      for (int i = 0; i < TTile::kTileBytes; ++i) {
        const Cell* p = tile + static_cast<size_t>(i) * 8;
        bits[i] = static_cast<unsigned char>(p[0] | p[1] << 1 | p[2] << 2 | p[3] << 3 | p[4] << 4 | p[5] << 5 |
                                             p[6] << 6 | p[7] << 7);
      }
    } else {
      std::memcpy(bits, tile, TTile::kTileBytes);
    }
  }

  const TTile& src_;
  const TRotGeometry g_;
  const bool bilinear_;
  const int w_, h_, px_, py_;
  TTile& out_;
  const int ws_, hs_;
  // Four per tile of out, each written by the thread of that tile's row only.
  std::vector<TQuarter> quarters_;
  std::atomic<bool> failed_{false};
};

// The tiles of from shifted by (dc, dr) whole tiles into out, which holds none, on
// the worker threads a tile row each (each row lands in a row of its own). False
// when a tile could not be made.
template <class TTile>
bool PlaceTiles(const TTile& from, int dc, int dr, TTile& out, int maxThreads) {
  std::atomic<bool> failed{false};
  CWorkerPool::Global().RunChunks(
      from.Rows(),
      [&](int r, int) {
        for (int c = 0; c < from.Cols() && !failed.load(std::memory_order_relaxed); ++c) {
          const unsigned char* bits = from.TileBits(c, r);
          if (!bits || c + dc < 0 || c + dc >= out.Cols() || r + dr < 0 || r + dr >= out.Rows()) continue;
          unsigned char* own = out.TileAllocUncleared(c + dc, r + dr);
          if (!own) {
            NoteMemoryShortage(TTile::kTileBytes);
            failed.store(true);
            return;
          }
          std::memcpy(own, bits, TTile::kTileBytes);
        }
      },
      maxThreads);
  return !failed.load();
}

template <class TTile>
bool Turn(const TTile& src, double angle, bool interpolate, int width, int height, int phaseX, int phaseY,
          TTile& out, const TRotatedPlace& place, ProgressCallback progress, int maxThreads) {
  phaseX = std::clamp(phaseX, 0, kT - 1);
  phaseY = std::clamp(phaseY, 0, kT - 1);
  TTile turned;
  int shiftX = 0, shiftY = 0;
  if (!turned.Resize(std::max(width, 0) + phaseX, std::max(height, 0) + phaseY)) {
    NoteMemoryShortage();
    return false;
  }
  TRotGeometry g;
  const CVector2<double> axis(1.0, 1.0);
  if (width <= 0 || height <= 0 || !src.HasGrid() || src.Width() <= 0 || src.Height() <= 0 ||
      !RotGeometry(width, height, angle, 1.0, &axis, 0, 0, width, height, src.Width() / 2, src.Height() / 2, &g)) {
    if (place(NRECT(), &shiftX, &shiftY)) return true;
    NoteMemoryShortage();
    return false;
  }
  CTurn<TTile> turn(src, g, interpolate && !TTile::kIs1, width, height, phaseX, phaseY, turned);
  CWorkerPool& pool = CWorkerPool::Global();
  std::vector<TScratch<TTile>> scratch(static_cast<size_t>(pool.ThreadCount()) + 1);
  const int rows = turned.Rows();
  // With a progress window the rows go in rounds, reported between them from this
  // thread.
  const int round = progress ? std::max(1, 2 * static_cast<int>(scratch.size())) : rows;
  for (int first = 0; first < rows && !turn.Failed(); first += round) {
    CallbackPercent(progress, first, rows);
    pool.RunChunks(
        std::min(round, rows - first),
        [&](int i, int t) { turn.Row(first + i, scratch[static_cast<size_t>(t) % scratch.size()]); }, maxThreads);
  }
  if (turn.Failed()) return false;
  if (!place(turn.Finish(), &shiftX, &shiftY)) {
    NoteMemoryShortage();
    return false;
  }
  return PlaceTiles(turned, shiftX / kT, shiftY / kT, out, maxThreads);
}

}  // namespace

bool RotatedTiles(const CImageTile32& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile32& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads) {
  return Turn(src, angle, interpolate, width, height, phaseX, phaseY, out, place, progress, maxThreads);
}

bool RotatedTiles(const CImageTile8& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile8& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads) {
  return Turn(src, angle, interpolate, width, height, phaseX, phaseY, out, place, progress, maxThreads);
}

bool RotatedTiles(const CImageTile1& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile1& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads) {
  return Turn(src, angle, interpolate, width, height, phaseX, phaseY, out, place, progress, maxThreads);
}

}  // namespace sarn
