#include "engine/filters/gauss_pass.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/filters/filter_walk.h"
#include "engine/raster/image_malloc.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

#if defined(__GNUC__)
#define TAVRIK_PASS_INLINE inline __attribute__((always_inline))
#else
#define TAVRIK_PASS_INLINE inline
#endif

// floor(v / 255) for the products of a weight and a mask value.
TAVRIK_PASS_INLINE uint32_t Div255u(uint32_t v) { return (v + 1 + ((v + 1) >> 8)) >> 8; }

// The sums of one line. Planes are padded by `reach` zeros on both sides, so that
// samples outside the line add nothing; index i of a plane is line position i.
struct TLineJob {
  int n = 0;
  int reach = 0;
  const int32_t* w = nullptr;
  const uint32_t* in[4] = {};     // padded planes (pointers to position 0): 32-bit
                                  // alpha, alpha x red, x green, x blue; 8-bit value
  const uint32_t* mask = nullptr; // padded mask values, null without a mask
  uint32_t* sum[4] = {};          // output sums over [s, e)
  uint32_t* sf = nullptr;         // masked: the weight sums
  const uint32_t* sfPlain = nullptr;  // unmasked: the weight sums, fixed per position
  uint32_t* out = nullptr;        // the blurred pixels over [s, e)
};

constexpr int kChunk = 256;

// The sums at positions [s, e), in chunks that stay in the first-level cache.
template <int kPlanes, bool kMasked>
TAVRIK_PASS_INLINE void SumsBody(const TLineJob& j, int s, int e) {
  for (int c0 = s; c0 < e; c0 += kChunk) {
    const int c1 = std::min(e, c0 + kChunk);
    const int len = c1 - c0;
    uint32_t* __restrict acc[4];
    const uint32_t* in[4];
    for (int p = 0; p < kPlanes; ++p) {
      acc[p] = j.sum[p] + c0;
      in[p] = j.in[p] + c0;
    }
    uint32_t* __restrict sf = kMasked ? j.sf + c0 : nullptr;
    const uint32_t* m = kMasked ? j.mask + c0 : nullptr;
    const uint32_t w0 = static_cast<uint32_t>(j.w[0]);
    if constexpr (kMasked) {
      for (int i = 0; i < len; ++i) {
        const uint32_t f = Div255u(w0 * m[i]);
        sf[i] = f;
        for (int p = 0; p < kPlanes; ++p) acc[p][i] = f * in[p][i];
      }
    } else {
      for (int p = 0; p < kPlanes; ++p)
        for (int i = 0; i < len; ++i) acc[p][i] = w0 * in[p][i];
    }
    for (int k = 1; k <= j.reach; ++k) {
      const uint32_t wk = static_cast<uint32_t>(j.w[k]);
      if (wk == 0) continue;
      if constexpr (kMasked) {
        const uint32_t* __restrict mlo = m - k;
        const uint32_t* __restrict mhi = m + k;
        for (int i = 0; i < len; ++i) {
          const uint32_t flo = Div255u(wk * mlo[i]);
          const uint32_t fhi = Div255u(wk * mhi[i]);
          sf[i] += flo + fhi;
          for (int p = 0; p < kPlanes; ++p) acc[p][i] += flo * in[p][i - k] + fhi * in[p][i + k];
        }
      } else {
        for (int p = 0; p < kPlanes; ++p) {
          const uint32_t* __restrict lo = in[p] - k;
          const uint32_t* __restrict hi = in[p] + k;
          uint32_t* __restrict a = acc[p];
          for (int i = 0; i < len; ++i) a[i] += wk * (lo[i] + hi[i]);
        }
      }
    }
    // The truncated divisions, in doubles so that they run in vector lanes; every
    // sum is below 2^31, so the double quotient truncates to the integer one.
    const uint32_t* __restrict wsum = kMasked ? sf : j.sfPlain + c0;
    uint32_t* __restrict out = j.out + c0;
    if constexpr (kPlanes == 4) {
      for (int i = 0; i < len; ++i) {
        const int32_t sg = static_cast<int32_t>(acc[0][i]);
        const double g = static_cast<double>(sg != 0 ? sg : 1);
        const double f = static_cast<double>(std::max<int32_t>(static_cast<int32_t>(wsum[i]), 1));
        const uint32_t al = static_cast<uint32_t>(static_cast<int32_t>(static_cast<double>(sg) / f));
        const uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int32_t>(acc[1][i]) / g));
        const uint32_t gr = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int32_t>(acc[2][i]) / g));
        const uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int32_t>(acc[3][i]) / g));
        const uint32_t v = (al << 24) | (r << 16) | (gr << 8) | b;
        out[i] = sg != 0 ? v : 0u;
      }
    } else {
      for (int i = 0; i < len; ++i) {
        const int32_t v = static_cast<int32_t>(acc[0][i]);
        const double f = static_cast<double>(std::max<int32_t>(static_cast<int32_t>(wsum[i]), 1));
        out[i] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<double>(v) / f));
      }
    }
  }
}

using TSumsFn = void (*)(const TLineJob&, int, int);

template <int kPlanes, bool kMasked>
void SumsBase(const TLineJob& j, int s, int e) {
  SumsBody<kPlanes, kMasked>(j, s, e);
}

#if defined(__x86_64__) || defined(__i386__)
template <int kPlanes, bool kMasked>
__attribute__((target("avx2"))) void SumsAvx2(const TLineJob& j, int s, int e) {
  SumsBody<kPlanes, kMasked>(j, s, e);
}
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#else
template <int kPlanes, bool kMasked>
void SumsAvx2(const TLineJob& j, int s, int e) {
  SumsBody<kPlanes, kMasked>(j, s, e);
}
bool HasAvx2() { return false; }
#endif

template <int kPlanes, bool kMasked>
TSumsFn PickSums() {
  return HasAvx2() ? &SumsAvx2<kPlanes, kMasked> : &SumsBase<kPlanes, kMasked>;
}

// Pixel access of the two depths as 32-bit words.
template <class TTile>
struct TDepth;
template <>
struct TDepth<CImageTile32> {
  static constexpr int kPlanes = 4;
  static uint32_t Word(const unsigned char* bits, int i) {
    uint32_t v;
    std::memcpy(&v, bits + 4 * i, 4);
    return v;
  }
  static void Put(unsigned char* bits, int i, uint32_t v) { std::memcpy(bits + 4 * i, &v, 4); }
};
template <>
struct TDepth<CImageTile8> {
  static constexpr int kPlanes = 1;
  static uint32_t Word(const unsigned char* bits, int i) { return bits[i]; }
  static void Put(unsigned char* bits, int i, uint32_t v) { bits[i] = static_cast<uint8_t>(v); }
};

// The scratch memory of one thread. line, planes and columns are kept all zero
// between lines: each line fills only its blocks and clears them afterwards, so
// that the work of a line follows its allocated tiles, not its length. The line
// buffers come from the pixel allocator, as the page's tiles do.
template <class T>
using TPixelScratch = std::vector<T, CImageAllocator<T>>;
struct TScratch {
  TPixelScratch<uint32_t> line, columns, planes, sums, sf, out, mask, dstLine;
  TPixelScratch<uint8_t> write;
  std::vector<int> spans;
  std::vector<std::vector<int>> columnBlocks;
  bool ready = false;  // every buffer above made (see CPass::Prepare)
};

template <class TTile>
class CPass {
 public:
  static constexpr bool k32 = std::is_same_v<TTile, CImageTile32>;
  static constexpr int kPlanes = TDepth<TTile>::kPlanes;

  CPass(const CFilterInfo* info, const TTile& src, TTile& dst, const std::vector<int32_t>& w, bool vertical)
      : info_(*info), src_(src), dst_(dst), w_(w), vertical_(vertical), masked_(info->mask != nullptr) {
    reach_ = static_cast<int>(w.size()) - 1;
    while (reach_ > 0 && w[static_cast<size_t>(reach_)] == 0) --reach_;
    uint64_t total = 0;
    for (int k = -reach_; k <= reach_; ++k) total += static_cast<uint64_t>(w[static_cast<size_t>(std::abs(k))]);
    total_ = total;
    sums_ = masked_ ? PickSums<kPlanes, true>() : PickSums<kPlanes, false>();
  }

  // The largest sum is the weight total times 255 x 255 (32-bit) or 255 (8-bit).
  bool Usable() const { return total_ * (k32 ? 65025u : 255u) < (uint64_t(1) << 31); }

  void Run() {
    const NRECT& r = info_.rect;
    x0_ = std::max(r.x, 0);
    y0_ = std::max(r.y, 0);
    x1_ = static_cast<int>(std::min<int64_t>(r.Right(), src_.Width()) - 1);
    y1_ = static_cast<int>(std::min<int64_t>(r.Bottom(), src_.Height()) - 1);
    if (x0_ > x1_ || y0_ > y1_) return;
    n_ = vertical_ ? y1_ - y0_ + 1 : x1_ - x0_ + 1;
    lines_ = vertical_ ? x1_ - x0_ + 1 : y1_ - y0_ + 1;
    // The weight sums without a mask depend only on the distance to the line's ends.
    if (!masked_) {
      sfPlain_.resize(static_cast<size_t>(n_));
      std::vector<uint64_t> cum(static_cast<size_t>(2 * reach_ + 2), 0);
      for (int k = -reach_; k <= reach_; ++k)
        cum[static_cast<size_t>(k + reach_ + 1)] =
            cum[static_cast<size_t>(k + reach_)] + static_cast<uint64_t>(w_[static_cast<size_t>(std::abs(k))]);
      for (int i = 0; i < n_; ++i) {
        const int lo = std::max(-reach_, -i);
        const int hi = std::min(reach_, n_ - 1 - i);
        sfPlain_[static_cast<size_t>(i)] =
            static_cast<uint32_t>(cum[static_cast<size_t>(hi + reach_ + 1)] - cum[static_cast<size_t>(lo + reach_)]);
      }
    }
    const int b0 = (vertical_ ? x0_ : y0_) >> 7;
    const int b1 = (vertical_ ? x1_ : y1_) >> 7;
    const int bands = b1 - b0 + 1;
    CWorkerPool& pool = CWorkerPool::Global();
    const bool threaded = FilterThreads() && bands > 1 && int64_t(n_) * lines_ >= (int64_t(1) << 16);
    const int threads = threaded ? pool.ThreadCount() + 1 : 1;
    std::vector<TScratch> scratch(static_cast<size_t>(threads));
    auto job = [&](int band, int thread) {
      TScratch& s = scratch[static_cast<size_t>(thread)];
      Prepare(s);
      try {
        if (vertical_)
          ColumnBand(b0 + band, s);
        else
          RowBand(b0 + band, s);
      } catch (...) {
        // A band cut short leaves its lines uncleared: the scratch goes.
        s = TScratch();
        throw;
      }
    };
    // With a listener, the bands go in rounds and progress is reported between them
    // from this thread (the callback may run the user interface).
    const int round = info_.callback ? threads : bands;
    for (int first = 0; first < bands; first += round) {
      const int count = std::min(round, bands - first);
      if (threaded && count > 1)
        pool.RunChunks(count, [&](int i, int t) { job(first + i, t); });
      else
        for (int i = 0; i < count; ++i) job(first + i, 0);
      if (info_.callback) {
        const double done = double(done_.load(std::memory_order_relaxed));
        CallbackPercent(info_.callback, done / lines_ * 100.0 * 0.5 + (vertical_ ? 50.0 : 0.0));
      }
    }
  }

 private:
  // Makes the thread's scratch on its first band, whole or not at all: it is made
  // aside and taken only when every buffer was had, so that a band that cannot have
  // its memory throws before touching anything, and no later band finds a scratch
  // that a failed allocation left half made.
  void Prepare(TScratch& s) const {
    if (s.ready) return;
    const size_t n = static_cast<size_t>(n_);
    TScratch made;
    made.planes.assign((n + 2 * static_cast<size_t>(reach_)) * kPlanes, 0);
    made.sums.resize(n * kPlanes);
    made.out.resize(n);
    made.write.resize(n);
    if (masked_) {
      made.sf.resize(n);
      made.mask.assign(n + 2 * static_cast<size_t>(reach_), 0);
      made.dstLine.resize(n);
    }
    if (vertical_) {
      made.columns.assign(n * 128, 0);
      made.columnBlocks.resize(128);
    } else {
      made.line.assign(n, 0);
    }
    made.ready = true;
    s = std::move(made);
  }

  // The spans of positions that the blocks (pairs [b, e) of positions that may hold
  // something) reach.
  void Spans(const std::vector<int>& blocks, TScratch& s) const {
    s.spans.clear();
    for (size_t q = 0; q < blocks.size(); q += 2) {
      const int lo = std::max(0, blocks[q] - reach_);
      const int hi = std::min(n_, blocks[q + 1] + reach_);
      if (!s.spans.empty() && s.spans.back() >= lo)
        s.spans.back() = std::max(s.spans.back(), hi);
      else
        s.spans.push_back(lo), s.spans.push_back(hi);
    }
  }

  // Blurs the line (n words, zero outside the blocks) into s.out over the spans.
  // With a mask, s.mask holds the line's mask values (padded) and s.out and s.write
  // are then made whole: every position's value after the output mask rule, and
  // whether it is written. P for the blend is the line itself, or s.dstLine for the
  // 8-bit vertical pass.
  void BlurLine(const uint32_t* line, const std::vector<int>& blocks, TScratch& s) const {
    Spans(blocks, s);
    const size_t padded = static_cast<size_t>(n_ + 2 * reach_);
    const size_t pad = static_cast<size_t>(reach_);
    auto fill = [&](bool clear) {
      for (size_t q = 0; q < blocks.size(); q += 2) {
        for (int i = blocks[q]; i < blocks[q + 1]; ++i) {
          const size_t at = pad + static_cast<size_t>(i);
          if (clear) {
            for (int p = 0; p < kPlanes; ++p) s.planes[p * padded + at] = 0;
            continue;
          }
          const uint32_t v = line[i];
          if constexpr (k32) {
            const uint32_t a = v >> 24;
            s.planes[at] = a;
            s.planes[padded + at] = a * ((v >> 16) & 255);
            s.planes[2 * padded + at] = a * ((v >> 8) & 255);
            s.planes[3 * padded + at] = a * (v & 255);
          } else {
            s.planes[at] = v;
          }
        }
      }
    };
    fill(false);
    TLineJob j;
    j.n = n_;
    j.reach = reach_;
    j.w = w_.data();
    for (int p = 0; p < kPlanes; ++p) {
      j.in[p] = s.planes.data() + p * padded + pad;
      j.sum[p] = s.sums.data() + static_cast<size_t>(p) * n_;
    }
    if (masked_) {
      j.mask = s.mask.data() + pad;
      j.sf = s.sf.data();
    } else {
      j.sfPlain = sfPlain_.data();
    }
    j.out = s.out.data();
    for (size_t q = 0; q < s.spans.size(); q += 2) sums_(j, s.spans[q], s.spans[q + 1]);
    fill(true);
    if (!masked_) return;
    // Outside the spans the blur is 0; then the output mask rule everywhere.
    int at = 0;
    for (size_t q = 0; q <= s.spans.size(); q += 2) {
      const int end = q < s.spans.size() ? s.spans[q] : n_;
      std::fill(s.out.begin() + at, s.out.begin() + end, 0u);
      if (q < s.spans.size()) at = s.spans[q + 1];
    }
    for (int i = 0; i < n_; ++i) {
      const uint32_t mp = s.mask[pad + static_cast<size_t>(i)];
      s.write[static_cast<size_t>(i)] = 1;
      if (mp >= 255) continue;
      uint32_t& b = s.out[static_cast<size_t>(i)];
      if constexpr (k32) {
        if (mp == 0) {
          s.write[static_cast<size_t>(i)] = 0;
          continue;
        }
        const uint32_t p = line[i];
        if ((p >> 24) == 0) {
          b = (b & 0xFFFFFFu) | (Div255u(mp * (b >> 24)) << 24);
        } else {
          uint32_t o = 0;
          for (int sh = 0; sh < 32; sh += 8)
            o |= Div255u(((b >> sh) & 255) * mp + ((p >> sh) & 255) * (255 - mp)) << sh;
          b = o;
        }
      } else {
        const uint32_t p = vertical_ ? s.dstLine[static_cast<size_t>(i)] : line[i];
        b = Div255u(p * (255 - mp) + b * mp);
      }
    }
  }

  // Writes line positions [ia, ib] (one tile's part of the line) into tile (tc, tr)
  // of dst, through put(bits, i, value); bits is null while the tile is missing.
  // Zeros create no tile. Without a mask, positions outside the spans are 0.
  template <class TPut, class TAlloc>
  void WriteSegment(const TScratch& s, int ia, int ib, int tc, int tr, const TPut& put, const TAlloc& alloc) {
    unsigned char* bits = dst_.TileBits(tc, tr);
    if (masked_) {
      for (int i = ia; i <= ib; ++i) {
        const size_t ii = static_cast<size_t>(i);
        if (!s.write[ii]) continue;
        if (!bits) {
          if (s.out[ii] == 0) continue;
          if (!(bits = alloc(i))) return;
        }
        put(bits, i, s.out[ii]);
      }
      return;
    }
    int at = ia;
    for (size_t q = 0; q <= s.spans.size() && at <= ib; q += 2) {
      // The gap before span q (or after the last), then span q, clipped to [at, ib].
      const int gapEnd = q < s.spans.size() ? std::min(ib + 1, s.spans[q]) : ib + 1;
      if (bits)
        for (int i = at; i < gapEnd; ++i) put(bits, i, 0u);
      at = std::max(at, gapEnd);
      if (q >= s.spans.size()) break;
      const int spanEnd = std::min(ib + 1, s.spans[q + 1]);
      for (int i = at; i < spanEnd; ++i) {
        const uint32_t v = s.out[static_cast<size_t>(i)];
        if (!bits) {
          if (v == 0) continue;
          if (!(bits = alloc(i))) return;
        }
        put(bits, i, v);
      }
      at = std::max(at, spanEnd);
    }
  }

  // Rows of tile row `tr`: each row read from its allocated tiles, blurred and
  // written back tile by tile. Without a mask every position of a row segment is
  // written once its tile exists, so new tiles are taken uncleared and only what
  // the rows leave is cleared: the rows above the first write, the part of that row
  // before it, the columns outside the rectangle, skipped rows and the rows below.
  void RowBand(int tr, TScratch& s) {
    const int ya = std::max(y0_, tr << 7);
    const int yb = std::min(y1_, (tr << 7) + 127);
    const int tc0 = x0_ >> 7, tc1 = x1_ >> 7;
    constexpr size_t kRow = TTile::kRowBytes;
    constexpr size_t kBpp = k32 ? 4 : 1;
    std::vector<uint8_t> fresh(static_cast<size_t>(tc1 - tc0 + 1), 0);
    std::vector<int> blocks;
    for (int y = ya; y <= yb; ++y) {
      const size_t rowOfs = static_cast<size_t>(y & 127) * kRow;
      blocks.clear();
      for (int tc = tc0; tc <= tc1; ++tc) {
        const unsigned char* bits = src_.TileBits(tc, tr);
        if (!bits) continue;
        const int xs = std::max(x0_, tc << 7), xe = std::min(x1_, (tc << 7) + 127);
        const unsigned char* row = bits + rowOfs;
        if (!AnyByteNonZero(row + (xs & 127) * kBpp, static_cast<size_t>(xe - xs + 1) * kBpp)) continue;
        uint32_t* l = s.line.data() + (xs - x0_);
        for (int x = xs; x <= xe; ++x) l[x - xs] = TDepth<TTile>::Word(row, x & 127);
        blocks.push_back(xs - x0_);
        blocks.push_back(xe - x0_ + 1);
      }
      const bool processed = !blocks.empty();
      if (processed) {
        if (masked_)
          for (int i = 0; i < n_; ++i) s.mask[static_cast<size_t>(reach_ + i)] = MaskAt(x0_ + i, y);
        BlurLine(s.line.data(), blocks, s);
        for (size_t q = 0; q < blocks.size(); q += 2)
          std::fill(s.line.begin() + blocks[q], s.line.begin() + blocks[q + 1], 0u);
        for (int tc = tc0; tc <= tc1; ++tc) {
          const int xs = std::max(x0_, tc << 7), xe = std::min(x1_, (tc << 7) + 127);
          auto put = [&](unsigned char* bits, int i, uint32_t v) {
            TDepth<TTile>::Put(bits + rowOfs, (x0_ + i) & 127, v);
          };
          if (masked_) {
            WriteSegment(s, xs - x0_, xe - x0_, tc, tr, put, [&](int) -> unsigned char* {
              return dst_.TileAlloc(tc, tr) ? dst_.TileBits(tc, tr) : nullptr;
            });
            continue;
          }
          WriteSegment(s, xs - x0_, xe - x0_, tc, tr, put, [&](int i) -> unsigned char* {
            unsigned char* bits = dst_.TileAllocUncleared(tc, tr);
            if (!bits) return nullptr;
            fresh[static_cast<size_t>(tc - tc0)] = 1;
            std::memset(bits, 0, rowOfs + static_cast<size_t>((x0_ + i) & 127) * kBpp);
            return bits;
          });
        }
      }
      for (int tc = tc0; tc <= tc1; ++tc) {
        if (!fresh[static_cast<size_t>(tc - tc0)]) continue;
        unsigned char* row = dst_.TileBits(tc, tr) + rowOfs;
        if (!processed) {
          std::memset(row, 0, kRow);
          continue;
        }
        const int xs = std::max(x0_, tc << 7) & 127, xe = std::min(x1_, (tc << 7) + 127) & 127;
        std::memset(row, 0, static_cast<size_t>(xs) * kBpp);
        std::memset(row + static_cast<size_t>(xe + 1) * kBpp, 0, static_cast<size_t>(127 - xe) * kBpp);
      }
      if (processed) done_.fetch_add(1, std::memory_order_relaxed);
    }
    for (int tc = tc0; tc <= tc1; ++tc) {
      if (!fresh[static_cast<size_t>(tc - tc0)]) continue;
      const size_t below = static_cast<size_t>((yb & 127) + 1) * kRow;
      std::memset(dst_.TileBits(tc, tr) + below, 0, TTile::kTileBytes - below);
    }
  }

  // Columns of tile column `tc`: the allocated tiles are turned into columns, each
  // column blurred as a line and written back tile by tile.
  void ColumnBand(int tc, TScratch& s) {
    const int xa = std::max(x0_, tc << 7);
    const int xb = std::min(x1_, (tc << 7) + 127);
    const int wd = xb - xa + 1;
    const int tr0 = y0_ >> 7, tr1 = y1_ >> 7;
    for (int c = 0; c < wd; ++c) s.columnBlocks[static_cast<size_t>(c)].clear();
    bool any = false;
    for (int tr = tr0; tr <= tr1; ++tr) {
      const unsigned char* bits = src_.TileBits(tc, tr);
      if (!bits) continue;
      const int ya = std::max(y0_, tr << 7), yb = std::min(y1_, (tr << 7) + 127);
      for (int c = 0; c < wd; ++c) {
        uint32_t* col = s.columns.data() + static_cast<size_t>(c) * n_ + (ya - y0_);
        const int tx = (xa + c) & 127;
        uint32_t orAll = 0;
        for (int y = ya; y <= yb; ++y) {
          const uint32_t v = TDepth<TTile>::Word(bits + static_cast<size_t>(y & 127) * TTile::kRowBytes, tx);
          col[y - ya] = v;
          orAll |= v;
        }
        if (!orAll) continue;
        any = true;
        std::vector<int>& b = s.columnBlocks[static_cast<size_t>(c)];
        b.push_back(ya - y0_);
        b.push_back(yb - y0_ + 1);
      }
    }
    if (!any) return;
    for (int c = 0; c < wd; ++c) {
      std::vector<int>& blocks = s.columnBlocks[static_cast<size_t>(c)];
      uint32_t* col = s.columns.data() + static_cast<size_t>(c) * n_;
      if (blocks.empty()) continue;
      const int x = xa + c;
      if (masked_) {
        for (int i = 0; i < n_; ++i) s.mask[static_cast<size_t>(reach_ + i)] = MaskAt(x, y0_ + i);
        if (!k32)
          for (int i = 0; i < n_; ++i) s.dstLine[static_cast<size_t>(i)] = ReadDst(x, y0_ + i);
      }
      BlurLine(col, blocks, s);
      for (int tr = tr0; tr <= tr1; ++tr) {
        const int ya = std::max(y0_, tr << 7), yb = std::min(y1_, (tr << 7) + 127);
        WriteSegment(
            s, ya - y0_, yb - y0_, tc, tr,
            [&](unsigned char* bits, int i, uint32_t v) {
              TDepth<TTile>::Put(bits + static_cast<size_t>((y0_ + i) & 127) * TTile::kRowBytes, x & 127, v);
            },
            [&](int) -> unsigned char* { return dst_.TileAlloc(tc, tr) ? dst_.TileBits(tc, tr) : nullptr; });
      }
      done_.fetch_add(1, std::memory_order_relaxed);
    }
    // Every column written or not, the strip goes back to zero.
    for (int c = 0; c < wd; ++c) {
      uint32_t* col = s.columns.data() + static_cast<size_t>(c) * n_;
      const std::vector<int>& blocks = s.columnBlocks[static_cast<size_t>(c)];
      for (size_t q = 0; q < blocks.size(); q += 2) std::fill(col + blocks[q], col + blocks[q + 1], 0u);
    }
  }

  uint32_t MaskAt(int x, int y) const { return static_cast<uint32_t>(info_.MaskAt(x, y)); }
  uint32_t ReadDst(int x, int y) const {
    if constexpr (k32)
      return dst_.PixelGet(x, y).Word();
    else
      return dst_.PixelGet(x, y).v;
  }

  const CFilterInfo info_;
  const TTile& src_;
  TTile& dst_;
  const std::vector<int32_t>& w_;
  const bool vertical_;
  const bool masked_;
  int reach_ = 0;
  uint64_t total_ = 0;
  TSumsFn sums_ = nullptr;
  int x0_ = 0, x1_ = -1, y0_ = 0, y1_ = -1;
  int n_ = 0, lines_ = 0;
  std::vector<uint32_t> sfPlain_;
  std::atomic<int> done_{0};
};

template <class TTile>
bool Pass(const CFilterInfo* info, const TTile& src, TTile& dst, const std::vector<int32_t>& w, bool vertical) {
  if (!info || w.empty()) return false;
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return false;
  CPass<TTile> pass(info, src, dst, w, vertical);
  if (!pass.Usable()) return false;
  pass.Run();
  return true;
}

}  // namespace

bool GaussPassLines(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst,
                    const std::vector<int32_t>& w, bool vertical) {
  return Pass(info, src, dst, w, vertical);
}

bool GaussPassLines(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst,
                    const std::vector<int32_t>& w, bool vertical) {
  if (!info || !info->mask) return false;
  return Pass(info, src, dst, w, vertical);
}

}  // namespace sarn
