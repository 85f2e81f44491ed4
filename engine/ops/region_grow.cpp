// The seed fill scans whole runs of a row and leaves at most one seed per run of
// matching pixels in the rows above and below; the mask doubles as the visited set.
// A fill that turns out large hands the rest of its area to SpreadFilled, which
// joins the runs on the worker threads.
//
// Dilation and erosion are separable: a horizontal pass into an intermediate image,
// then a vertical pass back into the mask. Each 1-D pass takes the running maximum
// (minimum) over blocks of 2n + 1 from both ends, so its cost does not grow with n.
// Only rows and columns near allocated tiles are visited. Reaches up to a tile go
// tile by tile instead (MorphTiles, the kernel in morph_tile.h), with the same result.

#include "engine/ops/region_grow.h"

#include "engine/ops/byte_scan.h"
#include "engine/ops/fill_spread.h"
#include "engine/ops/match_bits.h"
#include "engine/ops/morph_tile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/document/manga_engine.h"
#include "engine/raster/image_malloc.h"
#include "platform/band_slots.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr int kTile = 128;

// ---------------------------------------------------------------- seed fill

// Reference readers: Value(x, y) gives the comparable value of a pixel inside the
// image. The tiled ones keep a table of tile pointers so that a read is one index
// and one load.
template <class TImg>
class CTileReader {
 public:
  explicit CTileReader(const TImg& img) : img_(img), cols_(img.Cols()) {
    tiles_.resize(static_cast<size_t>(img.Cols()) * img.Rows());
    for (int r = 0; r < img.Rows(); ++r)
      for (int c = 0; c < img.Cols(); ++c) tiles_[static_cast<size_t>(r) * cols_ + c] = img.TileBits(c, r);
  }
  int Width() const { return img_.Width(); }
  int Height() const { return img_.Height(); }
  bool Ready(int) { return true; }
  const unsigned char* Tile(int x, int y) const {
    return tiles_[static_cast<size_t>(y >> 7) * cols_ + (x >> 7)];
  }

 protected:
  const TImg& img_;
  int cols_;
  std::vector<const unsigned char*> tiles_;
};

// Writes 1 where the reader's value equals target and 0 elsewhere, for columns
// [x0, x1) of row y, one tile segment at a time; a missing tile reads 0.
template <class TReader, class TSeg>
void SegmentMatch(const TReader& r, int y, int x0, int x1, uint32_t target, uint8_t* out, TSeg seg) {
  for (int x = x0; x < x1;) {
    const int end = std::min(x1, (x | 127) + 1);
    const unsigned char* t = r.Tile(x, y);
    if (!t) {
      std::memset(out + (x - x0), target == 0 ? 1 : 0, static_cast<size_t>(end - x));
    } else {
      seg(t, y & 127, x & 127, end - x, out + (x - x0));
    }
    x = end;
  }
}

class CRead32 : public CTileReader<CImageTile32> {
 public:
  using CTileReader::CTileReader;
  uint32_t Value(int x, int y) const {
    const unsigned char* t = Tile(x, y);
    return t ? reinterpret_cast<const uint32_t*>(t)[(y & 127) * kTile + (x & 127)] : 0u;
  }
  void RowMatch(int y, int x0, int x1, uint32_t target, uint8_t* out) const {
    SegmentMatch(*this, y, x0, x1, target, out,
                 [&](const unsigned char* t, int ty, int tx, int n, uint8_t* o) {
                   const uint32_t* p = reinterpret_cast<const uint32_t*>(t) + ty * kTile + tx;
                   for (int i = 0; i < n; ++i) o[i] = p[i] == target;
                 });
  }
};
class CRead32Alpha : public CTileReader<CImageTile32> {
 public:
  using CTileReader::CTileReader;
  uint32_t Value(int x, int y) const {
    const unsigned char* t = Tile(x, y);
    if (!t) return 0u;
    const uint32_t v = reinterpret_cast<const uint32_t*>(t)[(y & 127) * kTile + (x & 127)];
    return (v >> 24) == 0 ? 0u : v;
  }
  void RowMatch(int y, int x0, int x1, uint32_t target, uint8_t* out) const {
    SegmentMatch(*this, y, x0, x1, target, out,
                 [&](const unsigned char* t, int ty, int tx, int n, uint8_t* o) {
                   const uint32_t* p = reinterpret_cast<const uint32_t*>(t) + ty * kTile + tx;
                   for (int i = 0; i < n; ++i) o[i] = ((p[i] >> 24) == 0 ? 0u : p[i]) == target;
                 });
  }
};
class CRead8 : public CTileReader<CImageTile8> {
 public:
  using CTileReader::CTileReader;
  uint32_t Value(int x, int y) const {
    const unsigned char* t = Tile(x, y);
    return t ? t[(y & 127) * kTile + (x & 127)] : 0u;
  }
  void RowMatch(int y, int x0, int x1, uint32_t target, uint8_t* out) const {
    SegmentMatch(*this, y, x0, x1, target, out,
                 [&](const unsigned char* t, int ty, int tx, int n, uint8_t* o) {
                   const unsigned char* p = t + ty * kTile + tx;
                   for (int i = 0; i < n; ++i) o[i] = p[i] == target;
                 });
  }
};
// Byte i of entry v is bit i of v (the lowest bit is the leftmost pixel).
constexpr auto kSpreadBits = [] {
  std::array<uint64_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int i = 0; i < 8; ++i) t[v] |= static_cast<uint64_t>((v >> i) & 1) << (8 * i);
  return t;
}();

class CRead1 : public CTileReader<CImageTile1> {
 public:
  using CTileReader::CTileReader;
  uint32_t Value(int x, int y) const {
    const unsigned char* t = Tile(x, y);
    return t ? (t[(y & 127) * (kTile / 8) + ((x & 127) >> 3)] >> (x & 7)) & 1u : 0u;
  }
  void RowMatch(int y, int x0, int x1, uint32_t target, uint8_t* out) const {
    SegmentMatch(*this, y, x0, x1, target, out,
                 [&](const unsigned char* t, int ty, int tx, int n, uint8_t* o) {
                   const unsigned char* row = t + ty * (kTile / 8);
                   // A bit is 1 in the output where it equals the target: the bits themselves
                   // for target 1, flipped for target 0.
                   const uint64_t flip = target ? 0 : 0x0101010101010101ull;
                   for (int i = 0; i < n;) {
                     const int b = tx + i;
                     // Whole bytes at once, each bit spread to one output byte.
                     if ((b & 7) == 0 && i + 8 <= n) {
                       const uint64_t spread = kSpreadBits[row[b >> 3]] ^ flip;
                       std::memcpy(o + i, &spread, 8);
                       i += 8;
                       continue;
                     }
                     o[i] = ((row[b >> 3] >> (b & 7)) & 1u) == target;
                     ++i;
                   }
                 });
  }
};

// The composite rows of the document, fetched once each.
class CReadComposite {
 public:
  static constexpr int kPrefetchRows = 512;

  CReadComposite(CMangaEngine* engine, bool masked)
      : engine_(engine), masked_(masked), rows_(static_cast<size_t>(std::max(0, engine->height)), nullptr) {}
  int Width() const { return engine_->width; }
  int Height() const { return engine_->height; }
  // Fetches row y; false when it cannot be had.
  bool Ready(int y) {
    if (y < 0 || y >= Height()) return false;
    if (!rows_[y]) {
      // After the first row (the seed's, which may be all a fill needs), the rows
      // around y are composed together on the worker threads: a fill that needs one
      // row mostly needs its neighbours too.
      if (prefetch_) engine_->CacheLines(y / kPrefetchRows * kPrefetchRows, kPrefetchRows, masked_);
      prefetch_ = true;
      rows_[y] = engine_->CacheLine(y, masked_);
    }
    return rows_[y] != nullptr;
  }
  uint32_t Value(int x, int y) const { return rows_[y] ? rows_[y][x].Word() : 0u; }
  void RowMatch(int y, int x0, int x1, uint32_t target, uint8_t* out) const {
    Match(rows_[y], x0, x1, target, out);
  }
  // Rows y0 .. y1 - 1 handed to each(y, pixels) on the worker threads without being
  // kept, for a fill that reads each row once; rows that cannot be had are not handed.
  template <class F>
  void Stream(int y0, int y1, F&& each) {
    engine_->StreamLines(y0, y1 - y0, masked_, each);
  }
  static void Match(const TBpp32* p, int x0, int x1, uint32_t target, uint8_t* out) {
    if (!p) {
      std::memset(out, 0, static_cast<size_t>(x1 - x0));
      return;
    }
    int x = x0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
      // Sixteen pixels at a time: a pixel's bytes in memory are its word.
      const __m128i t = _mm_set1_epi32(static_cast<int>(target));
      const __m128i one = _mm_set1_epi8(1);
      for (; x + 16 <= x1; x += 16) {
        const __m128i* q = reinterpret_cast<const __m128i*>(p + x);
        const __m128i e0 = _mm_cmpeq_epi32(_mm_loadu_si128(q), t);
        const __m128i e1 = _mm_cmpeq_epi32(_mm_loadu_si128(q + 1), t);
        const __m128i e2 = _mm_cmpeq_epi32(_mm_loadu_si128(q + 2), t);
        const __m128i e3 = _mm_cmpeq_epi32(_mm_loadu_si128(q + 3), t);
        const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(e0, e1), _mm_packs_epi32(e2, e3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_and_si128(bytes, one));
      }
    }
#endif
    for (; x < x1; ++x) out[x - x0] = p[x].Word() == target;
  }

 private:
  CMangaEngine* engine_;
  bool masked_;
  bool prefetch_ = false;
  std::vector<const TBpp32*> rows_;
};

// The mask as a table of tile pointers; tiles are made when a run is marked.
class CMaskWriter {
 public:
  explicit CMaskWriter(CImageTile8& mask) : mask_(mask), cols_(mask.Cols()) {
    tiles_.resize(static_cast<size_t>(mask.Cols()) * mask.Rows());
    for (int r = 0; r < mask.Rows(); ++r)
      for (int c = 0; c < mask.Cols(); ++c) tiles_[static_cast<size_t>(r) * cols_ + c] = mask.TileBits(c, r);
  }
  bool Marked(int x, int y) const {
    const unsigned char* t = tiles_[static_cast<size_t>(y >> 7) * cols_ + (x >> 7)];
    return t && t[(y & 127) * kTile + (x & 127)] != 0;
  }
  // Sets [x0, x1] of row y to v.
  void Mark(int x0, int x1, int y, unsigned char v) {
    while (x0 <= x1) {
      const int c = x0 >> 7;
      const int end = std::min(x1, c * kTile + kTile - 1);
      unsigned char*& t = tiles_[static_cast<size_t>(y >> 7) * cols_ + c];
      if (!t && mask_.TileAlloc(c, y >> 7)) t = mask_.TileBits(c, y >> 7);
      if (t) std::memset(t + (y & 127) * kTile + (x0 & 127), v, static_cast<size_t>(end - x0 + 1));
      x0 = end + 1;
    }
  }

 private:
  CImageTile8& mask_;
  int cols_;
  std::vector<unsigned char*> tiles_;
};

// The same fill over a flat state image of the clip area, built row by row on first
// use: 1 a target pixel not yet filled, 2 filled here, 0 anything else (other
// values and pixels the mask already holds). The filled pixels are written into
// the mask at the end. Far quicker than reading tiles pixel by pixel, for areas up
// to the flat limit.
constexpr int64_t kDefaultFlatLimit = int64_t(1) << 26;
int64_t g_flatLimit = kDefaultFlatLimit;

template <class TRef>
bool SeedFillFlat(TRef& ref, CImageTile8& mask, int x, int y, uint32_t target, unsigned char v, int left,
                  int right, int top, int bottom) {
  const int w = right - left;
  const int h = bottom - top;
  // Rows are written whole when first used, so the state starts uninitialised. It is
  // page-sized: memory that cannot hold it is noted, so that the fill says why it
  // did nothing.
  std::unique_ptr<uint8_t, CImageFreeDeleter> stateMem(
      static_cast<uint8_t*>(NImageMalloc(static_cast<size_t>(w) * h)));
  if (!stateMem) return false;
  uint8_t* const state = stateMem.get();
  std::vector<uint8_t> built(static_cast<size_t>(h), 0);
  // Large areas build their state rows a block at a time on the worker threads (a
  // fill that reaches a row mostly reaches its neighbours), and write the filled
  // runs back a tile row per thread. The rows are the same whoever builds them.
  CWorkerPool& pool = CWorkerPool::Global();
  const int threads = int64_t{w} * h >= (int64_t{1} << 18) ? pool.ThreadCount() + 1 : 1;
  constexpr int kBlockRows = 512;
  std::vector<uint8_t> ready(threads > 1 ? static_cast<size_t>(h) : 0);
  // Pixels the mask already holds count as filled before.
  auto dropMarked = [&](int yy, uint8_t* r) {
    for (int c = left >> 7; c <= (right - 1) >> 7; ++c) {
      const unsigned char* t = mask.TileBits(c, yy >> 7);
      if (!t) continue;
      const unsigned char* mr = t + (yy & 127) * kTile;
      const int a = std::max(left, c * kTile), b = std::min(right, c * kTile + kTile);
      for (int k = a; k < b; ++k)
        if (mr[k & 127]) r[k - left] = 0;
    }
  };
  auto buildRow = [&](int yy, bool isReady) {
    uint8_t* r = state + static_cast<size_t>(yy - top) * w;
    if (!isReady) {
      std::memset(r, 0, w);
      return;
    }
    ref.RowMatch(yy, left, right, target, r);
    dropMarked(yy, r);
  };
  // Rows b0 .. b1 - 1, those not built yet. Fetching a row may compose the
  // document, which stays on this thread.
  int blocksBuilt = 0;
  auto buildBlock = [&](int b0, int b1) {
    ++blocksBuilt;
    if constexpr (requires { ref.Stream(b0, b1, [](int, const TBpp32*) {}); }) {
      // Rows read once each are matched as they are composed, never kept whole.
      for (int k = b0; k < b1; ++k) ready[k - top] = built[k - top] ? 0 : 2;
      ref.Stream(b0, b1, [&](int k, const TBpp32* p) {
        if (ready[k - top] == 0) return;
        uint8_t* out = state + static_cast<size_t>(k - top) * w;
        TRef::Match(p, left, right, target, out);
        dropMarked(k, out);
        ready[k - top] = 1;
      });
      for (int k = b0; k < b1; ++k) {
        if (ready[k - top] == 2) buildRow(k, false);
        built[k - top] = 1;
      }
      return;
    }
    for (int k = b0; k < b1; ++k) ready[k - top] = built[k - top] ? 0 : (ref.Ready(k) ? 1 : 2);
    // More strips than threads, so that a thread held up elsewhere leaves its
    // strips to the others. A strip is a run of neighbouring rows: they read the
    // same lines of memory of the reference's tiles.
    const int strips = std::min(2 * threads, b1 - b0);
    pool.Run(
        strips,
        [&](int j) {
          const int s0 = b0 + static_cast<int>(int64_t{b1 - b0} * j / strips);
          const int s1 = b0 + static_cast<int>(int64_t{b1 - b0} * (j + 1) / strips);
          for (int k = s0; k < s1; ++k) {
            if (ready[k - top] != 0) buildRow(k, ready[k - top] == 1);
          }
        },
        threads);
    for (int k = b0; k < b1; ++k) built[k - top] = 1;
  };
  auto row = [&](int yy) -> uint8_t* {
    uint8_t* r = state + static_cast<size_t>(yy - top) * w;
    if (built[yy - top]) return r;
    if (threads <= 1) {
      built[yy - top] = 1;
      buildRow(yy, ref.Ready(yy));
      return r;
    }
    const int b0 = top + (yy - top) / kBlockRows * kBlockRows;
    buildBlock(b0, std::min(bottom, b0 + kBlockRows));
    return r;
  };
  // The rest of a large fill at once: every row reduced to runs and joined on the
  // worker threads, the filled runs written straight into the mask. Rows the walk
  // has not reached are matched into a scratch row of the thread and never kept,
  // so the state of the whole area is neither written nor read again. False when
  // the rows hold too many runs or memory runs out; the walk then goes on.
  auto spreadRest = [&]() -> bool {
    CFillRuns runs;
    if (!runs.Reset(h, int64_t{w} * h / 16 + 65536)) return false;
    const int strips = std::min(2 * threads, h);
    auto stripTop = [&](int j) { return top + static_cast<int>(int64_t{h} * j / strips); };
    pool.Run(
        strips,
        [&](int j) {
          for (int k = stripTop(j); k < stripTop(j + 1); ++k)
            if (built[k - top] && !runs.AddRow(k - top, state + static_cast<size_t>(k - top) * w, w)) return;
        },
        threads);
    // Tile rows where the mask holds some tile in the area, whose pixels count as
    // filled before.
    std::vector<uint8_t> held(static_cast<size_t>(((bottom - 1) >> 7) - (top >> 7) + 1), 0);
    for (size_t r = 0; r < held.size(); ++r)
      for (int c = left >> 7; c <= (right - 1) >> 7 && !held[r]; ++c)
        held[r] = mask.TileBits(c, (top >> 7) + static_cast<int>(r)) != nullptr;
    auto scratchRow = [&]() -> uint8_t* {
      thread_local std::vector<uint8_t> scratch;
      if (scratch.size() < static_cast<size_t>(w)) scratch.resize(static_cast<size_t>(w));
      return scratch.data();
    };
    try {
      for (int b0 = top; b0 < bottom;) {
        if (built[b0 - top]) {
          ++b0;
          continue;
        }
        int b1 = b0;
        while (b1 < bottom && !built[b1 - top]) ++b1;
        if constexpr (requires { ref.Stream(b0, b1, [](int, const TBpp32*) {}); }) {
          ref.Stream(b0, b1, [&](int k, const TBpp32* p) {
            try {
              if (!p || held[(k >> 7) - (top >> 7)]) {
                uint8_t* out = scratchRow();
                TRef::Match(p, left, right, target, out);
                dropMarked(k, out);
                runs.AddRow(k - top, out, w);
                return;
              }
              // Where the mask holds nothing, a row goes from pixels to bits to runs.
              thread_local std::vector<uint64_t> bits;
              thread_local std::vector<CFillRuns::TRun> found;
              bits.resize(static_cast<size_t>(w + 63) / 64);
              found.clear();
              MatchWordBits(p + left, w, target, bits.data());
              BitRuns(bits.data(), w, found);
              runs.AddRuns(k - top, found.data(), static_cast<int>(found.size()));
            } catch (const std::bad_alloc&) {
              runs.Fail();
            }
          });
        } else {
          for (int k = b0; k < b1; ++k) ready[k - top] = ref.Ready(k) ? 1 : 0;
          const int n = std::min(2 * threads, b1 - b0);
          pool.Run(
              n,
              [&](int j) {
                const int s0 = b0 + static_cast<int>(int64_t{b1 - b0} * j / n);
                const int s1 = b0 + static_cast<int>(int64_t{b1 - b0} * (j + 1) / n);
                uint8_t* out = nullptr;
                try {
                  out = scratchRow();
                } catch (const std::bad_alloc&) {
                  runs.Fail();
                  return;
                }
                for (int k = s0; k < s1; ++k) {
                  if (!ready[k - top]) continue;
                  ref.RowMatch(k, left, right, target, out);
                  dropMarked(k, out);
                  if (!runs.AddRow(k - top, out, w)) return;
                }
              },
              threads);
        }
        b0 = b1;
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!runs.Join(threads)) return false;
    // A tile row of the mask per band: a band makes the tiles of its own tile row
    // only, and a tile only where some pixel was filled, cleared when new.
    const int tr0 = top >> 7, tr1 = (bottom - 1) >> 7;
    const int c0 = left >> 7, c1 = (right - 1) >> 7;
    std::vector<unsigned char*> tileTable;
    try {
      tileTable.assign(static_cast<size_t>(tr1 - tr0 + 1) * (c1 - c0 + 1), nullptr);
    } catch (const std::bad_alloc&) {
      return false;
    }
    pool.Run(
        tr1 - tr0 + 1,
        [&](int i) {
          const int tr = tr0 + i;
          const int y0 = std::max(top, tr * kTile), y1 = std::min(bottom, tr * kTile + kTile);
          unsigned char** tiles = tileTable.data() + static_cast<size_t>(i) * (c1 - c0 + 1);
          for (int yy = y0; yy < y1; ++yy) {
            const std::span<const CFillRuns::TRun> rr = runs.RowRuns(yy - top);
            for (size_t j = 0; j < rr.size(); ++j) {
              if (!runs.Filled(yy - top, static_cast<int>(j))) continue;
              for (int a = left + rr[j].x0, b = left + rr[j].x1; a < b;) {
                const int c = a >> 7;
                const int e = std::min(b, c * kTile + kTile);
                unsigned char*& t = tiles[c - c0];
                if (!t) {
                  t = mask.TileBits(c, tr);
                  if (!t && (t = mask.TileAllocUncleared(c, tr)) != nullptr) std::memset(t, 0, kTile * kTile);
                }
                if (t) std::memset(t + (yy & 127) * kTile + (a & 127), v, static_cast<size_t>(e - a));
                a = e;
              }
            }
          }
        },
        threads);
    return true;
  };
  // A seed carries the stretch [x0, x1) of its run that was seen unfilled when it was
  // pushed. Runs are filled whole, so when the first pixel is still unfilled the
  // whole stretch is, and only what lies beyond it is scanned again.
  struct TSpanSeed {
    int32_t x0, x1, y;
  };
  std::vector<TSpanSeed> seeds;
  seeds.reserve(1024);
  seeds.push_back({x - left, x - left + 1, y});
  bool spread = false;
  int64_t walked = 0;
  while (!seeds.empty()) {
    // A fill that reaches a second block of rows, or fills a good part of one, is
    // likely to cover much of the area: the rest is spread on the worker threads.
    // Should that fail (too many runs, no memory) the walk goes on where it was.
    if (!spread && threads > 1 && (blocksBuilt >= 2 || walked >= int64_t{w} * kBlockRows / 4)) {
      spread = true;
      if (spreadRest()) return true;
    }
    const TSpanSeed s = seeds.back();
    seeds.pop_back();
    uint8_t* r0 = row(s.y);
    if (r0[s.x0] != 1) continue;
    const int l = SkipByteBack(r0, s.x0, 1);
    const int r = SkipByte(r0, s.x1, w, 1) - 1;
    std::memset(r0 + l, 2, static_cast<size_t>(r - l + 1));
    walked += r - l + 1;
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < top || ny >= bottom) continue;
      const uint8_t* nr = row(ny);
      for (int k = FindByte(nr, l, r + 1, 1); k <= r; k = FindByte(nr, k, r + 1, 1)) {
        const int e = SkipByte(nr, k, r + 1, 1);
        seeds.push_back({k, e, ny});
        k = e;
      }
    }
  }
  // Filled runs into the mask, a tile row of the mask per band: a band makes the
  // tiles of its own tile row only.
  const int tr0 = top >> 7, tr1 = (bottom - 1) >> 7;
  pool.Run(
      tr1 - tr0 + 1,
      [&](int i) {
        const int y0 = std::max(top, (tr0 + i) * kTile), y1 = std::min(bottom, (tr0 + i + 1) * kTile);
        // Tile by tile: a tile is made only where some pixel was filled, and each of
        // its rows takes v where filled and keeps what it held elsewhere.
        for (int c = left >> 7; c <= (right - 1) >> 7; ++c) {
          const int x0 = std::max(left, c * kTile), x1 = std::min(right, c * kTile + kTile);
          int first = y1;
          for (int yy = y0; yy < y1 && first == y1; ++yy) {
            if (built[yy - top] &&
                FindByte(state + static_cast<size_t>(yy - top) * w, x0 - left, x1 - left, 2) < x1 - left)
              first = yy;
          }
          if (first == y1) continue;
          unsigned char* t = mask.TileBits(c, (tr0 + i));
          // A new tile is written whole here, zeros around the filled pixels, rather
          // than cleared first and then read back.
          const bool fresh = !t;
          if (fresh) t = mask.TileAllocUncleared(c, tr0 + i);
          if (!t) continue;
          const int tileTop = (tr0 + i) * kTile;
          for (int yy = tileTop; yy < tileTop + kTile; ++yy) {
            unsigned char* row = t + (yy & 127) * kTile;
            if (yy < first || yy >= y1 || !built[yy - top]) {
              if (fresh) std::memset(row, 0, kTile);
              continue;
            }
            const uint8_t* sr = state + static_cast<size_t>(yy - top) * w + (x0 - left);
            unsigned char* out = row + (x0 & 127);
            const int n = x1 - x0;
            if (fresh) {
              std::memset(row, 0, x0 & 127);
              std::memset(out + n, 0, static_cast<size_t>(kTile - (x0 & 127) - n));
            }
            // Sixteen or eight at a time: the state holds only 0, 1 and 2, so bit 1 of
            // a byte says "filled", and widens to a byte mask.
            const uint64_t vv = 0x0101010101010101ull * v;
            int k = 0;
#if defined(__SSE2__)
            const __m128i two = _mm_set1_epi8(2);
            const __m128i v16 = _mm_set1_epi8(static_cast<char>(v));
            for (; k + 16 <= n; k += 16) {
              const __m128i st = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sr + k));
              const __m128i filled = _mm_cmpeq_epi8(_mm_and_si128(st, two), two);
              __m128i o = _mm_and_si128(filled, v16);
              if (!fresh) {
                const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
                o = _mm_or_si128(o, _mm_andnot_si128(filled, held));
              }
              _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), o);
            }
#endif
            for (; k + 8 <= n; k += 8) {
              uint64_t st, o = 0;
              std::memcpy(&st, sr + k, 8);
              if (!fresh) std::memcpy(&o, out + k, 8);
              const uint64_t filled = ((st >> 1) & 0x0101010101010101ull) * 0xFF;
              o = (o & ~filled) | (vv & filled);
              std::memcpy(out + k, &o, 8);
            }
            for (; k < n; ++k) out[k] = sr[k] == 2 ? v : (fresh ? 0 : out[k]);
          }
        }
      },
      threads);
  return true;
}

// Span fill: a seed's whole run of target pixels is marked at once, and every run of
// unmarked target pixels beside it in the rows above and below gets one seed. Runs
// are always marked whole, so an unmarked seed lies in an unmarked run.
template <class TRef>
bool SeedFill(TRef& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  const int W = ref.Width();
  const int H = ref.Height();
  if (x < 0 || y < 0 || x >= W || y >= H) return false;
  if (!ref.Ready(y)) return false;
  const uint32_t target = ref.Value(x, y);
  const unsigned char v = value.v;
  int left = 0, right = W, top = 0, bottom = H;
  if (clip) {
    left = std::max(0, clip->x);
    right = static_cast<int>(std::min<int64_t>(W, clip->Right()));
    top = std::max(0, clip->y);
    bottom = static_cast<int>(std::min<int64_t>(H, clip->Bottom()));
  }
  // Nothing is written beyond the mask.
  right = std::min(right, mask.Width());
  bottom = std::min(bottom, mask.Height());
  if (x < left || x >= right || y < top || y >= bottom) return true;
  if (static_cast<int64_t>(right - left) * (bottom - top) <= g_flatLimit) {
    return SeedFillFlat(ref, mask, x, y, target, v, left, right, top, bottom);
  }
  CMaskWriter m(mask);
  TSeedList seeds;
  seeds.reserve(1024);
  BucketPushSeed(seeds, x, y);
  while (!seeds.empty()) {
    const IPOINT s = seeds.back();
    seeds.pop_back();
    if (s.y < top || s.y >= bottom || s.x < left || s.x >= right) continue;
    if (m.Marked(s.x, s.y) || !ref.Ready(s.y) || ref.Value(s.x, s.y) != target) continue;
    int l = s.x, r = s.x;
    while (l > left && ref.Value(l - 1, s.y) == target) --l;
    while (r + 1 < right && ref.Value(r + 1, s.y) == target) ++r;
    m.Mark(l, r, s.y, v);
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < top || ny >= bottom || !ref.Ready(ny)) continue;
      bool inRun = false;
      for (int k = l; k <= r; ++k) {
        const bool open = ref.Value(k, ny) == target && !m.Marked(k, ny);
        if (open && !inRun) BucketPushSeed(seeds, k, ny);
        inRun = open;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- dilation, erosion

// out[i] = max (or min) of p[i .. i + k - 1] for i in [0, n), p holding n + k - 1
// values; g and h are scratch of the same length as p.
template <bool kMax>
void WindowRun(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g, unsigned char* h) {
  const int len = n + k - 1;
  auto op = [](unsigned char a, unsigned char b) { return kMax ? std::max(a, b) : std::min(a, b); };
  for (int b = 0; b < len; b += k) {
    const int e = std::min(len, b + k);
    g[b] = p[b];
    for (int i = b + 1; i < e; ++i) g[i] = op(g[i - 1], p[i]);
    h[e - 1] = p[e - 1];
    for (int i = e - 2; i >= b; --i) h[i] = op(h[i + 1], p[i]);
  }
  for (int i = 0; i < n; ++i) out[i] = op(h[i], g[i + k - 1]);
}

// The same for short windows by doubling: after step s every entry holds the
// maximum (minimum) of 2^s neighbours, and two overlapping such spans make a window.
// Straight loops over bytes, which the compiler turns into vector code.
template <bool kMax>
void WindowShort(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g,
                 unsigned char* h) {
  auto op = [](unsigned char a, unsigned char b) { return kMax ? std::max(a, b) : std::min(a, b); };
  int len = n + k - 1;
  int span = 1;
  const unsigned char* src = p;
  unsigned char* bufs[2] = {g, h};
  int which = 0;
  while (span * 2 <= k) {
    unsigned char* dst = bufs[which];
    which ^= 1;
    const int m = len - span;
    for (int i = 0; i < m; ++i) dst[i] = op(src[i], src[i + span]);
    src = dst;
    len = m;
    span *= 2;
  }
  const int shift = k - span;
  for (int i = 0; i < n; ++i) out[i] = op(src[i], src[i + shift]);
}

// Windows up to this long go by doubling.
constexpr int kShortWindow = 64;

template <bool kMax>
void Window(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g, unsigned char* h) {
  if (n <= 0) return;
  if (k <= kShortWindow) {
    WindowShort<kMax>(p, out, n, k, g, h);
  } else {
    WindowRun<kMax>(p, out, n, k, g, h);
  }
}

// The same over 128 columns at once: rows of 128 bytes, the window along the rows.
template <bool kMax>
void WindowColumns(const unsigned char* p, unsigned char* out, int n, int k, unsigned char* g,
                   unsigned char* h) {
  const int len = n + k - 1;
  for (int i = 0; i < len; ++i) {
    unsigned char* gi = g + static_cast<size_t>(i) * kTile;
    const unsigned char* pi = p + static_cast<size_t>(i) * kTile;
    if (i % k == 0) {
      std::memcpy(gi, pi, kTile);
    } else {
      const unsigned char* gp = gi - kTile;
      for (int c = 0; c < kTile; ++c) gi[c] = kMax ? std::max(gp[c], pi[c]) : std::min(gp[c], pi[c]);
    }
  }
  for (int i = len - 1; i >= 0; --i) {
    unsigned char* hi = h + static_cast<size_t>(i) * kTile;
    const unsigned char* pi = p + static_cast<size_t>(i) * kTile;
    if (i == len - 1 || (i + 1) % k == 0) {
      std::memcpy(hi, pi, kTile);
    } else {
      const unsigned char* hn = hi + kTile;
      for (int c = 0; c < kTile; ++c) hi[c] = kMax ? std::max(hn[c], pi[c]) : std::min(hn[c], pi[c]);
    }
  }
  for (int i = 0; i < n; ++i) {
    const unsigned char* hi = h + static_cast<size_t>(i) * kTile;
    const unsigned char* gi = g + static_cast<size_t>(i + k - 1) * kTile;
    unsigned char* o = out + static_cast<size_t>(i) * kTile;
    for (int c = 0; c < kTile; ++c) o[c] = kMax ? std::max(hi[c], gi[c]) : std::min(hi[c], gi[c]);
  }
}

// A tile whose every byte is 255: the dilation of anything holding it is 255 over
// the whole tile, so its window need not be taken.
bool FullTile(const unsigned char* bits) {
  if (!bits) return false;
  constexpr uint64_t kAll = ~uint64_t{0};
  for (int i = 0; i < kTile * kTile; i += 64) {
    uint64_t acc = kAll;
    for (int j = 0; j < 64; j += 8) {
      uint64_t w;
      std::memcpy(&w, bits + i + j, 8);
      acc &= w;
    }
    if (acc != kAll) return false;
  }
  return true;
}

// Calls run(a, b) for every stretch [a, b) of [from, to) cut into 128-wide pieces
// (piece i covering [i * 128, i * 128 + 128)) whose piece is not full, neighbouring
// pieces joined; full pieces are passed to full(a, b).
template <class Full, class Run, class Whole>
void SplitFull(int from, int to, Full isFull, Run run, Whole full) {
  int a = from;
  while (a < to) {
    const int piece = a / kTile;
    const int end = std::min(to, (piece + 1) * kTile);
    if (isFull(piece)) {
      full(a, end);
      a = end;
      continue;
    }
    int b = end;
    while (b < to && !isFull(b / kTile)) b = std::min(to, (b / kTile + 1) * kTile);
    run(a, b);
    a = b;
  }
}

bool RowHasTile(const CImageTile8& img, int row) {
  for (int c = 0; c < img.Cols(); ++c) {
    if (img.TileBits(c, row)) return true;
  }
  return false;
}
bool ColHasTile(const CImageTile8& img, int col) {
  for (int r = 0; r < img.Rows(); ++r) {
    if (img.TileBits(col, r)) return true;
  }
  return false;
}

// Writes a 128-pixel segment into a tile, creating the tile only for non-zero data.
void PutSegment(CImageTile8& img, int col, int y, const unsigned char* src) {
  unsigned char* bits = img.TileBits(col, y >> 7);
  if (!bits) {
    if (!AnyByteNonZero(src, kTile)) return;
    if (!img.TileAlloc(col, y >> 7)) return;
    bits = img.TileBits(col, y >> 7);
  }
  std::memcpy(bits + (y & 127) * kTile, src, kTile);
}

// Runs job(i, worker) for i in [0, count) on the worker pool, worker being the
// index of the scratch set the call may use (0 .. workers - 1). Items go out in
// chunks; after each chunk `done` is called on this thread for every item of the
// chunk in order and stops the work when it returns false. Items write disjoint
// tiles, and creating distinct tiles from several threads touches distinct slots of
// the tile table only.
template <class Job, class Done>
bool RunItems(int count, int workers, bool chunked, Job job, Done done) {
  const int chunk = chunked ? std::max(workers * 4, 1) : std::max(count, 1);
  // Every item is a band of its own, so that a thread held up elsewhere leaves its
  // items to the others; the scratch sets go to the bands running at one time.
  CBandSlots sets(workers);
  for (int first = 0; first < count; first += chunk) {
    const int n = std::min(chunk, count - first);
    const int w = std::min(workers, n);
    if (w <= 1) {
      for (int i = 0; i < n; ++i) job(first + i, 0);
    } else {
      CWorkerPool::Global().Run(
          n,
          [&](int i) {
            const CBandSlots::CLease set(sets);
            job(first + i, set.Index());
          },
          w);
    }
    for (int i = 0; i < n; ++i) {
      if (!done(first + i)) return false;
    }
  }
  return true;
}

// Threads for a morphology pass over an image of this many tiles: the pool's, when
// there is enough work to share.
int MorphWorkers(const CImageTile8& mask) {
  if (mask.Cols() * mask.Rows() < 16) return 1;
  return std::clamp(CWorkerPool::Global().ThreadCount() + 1, 1, 16);
}

// Reaches up to this many pixels go tile by tile (MorphTiles), longer ones by rows
// and columns through the whole image (Morph).
int g_morphTileLimit = kMorphTileMaxReach;

// Dilation (kMax) or erosion tile by tile, for reaches up to a tile: every output
// tile is made from the source tiles around it into a second image, which then
// takes the mask's place tile by tile. A tile of 255 throughout (and wholly inside
// the image) comes out the same under a dilation, as does one whose eight
// neighbours are such tiles too under an erosion: it stays where it is, neither
// read again nor copied. Tile rows run on the worker pool; progress runs 0..100
// over them, and a cancel leaves the mask as it was.
template <bool kMax>
bool MorphTiles(CImageTile8& mask, int n, ProgressCallback progress) {
  const int W = mask.Width();
  const int H = mask.Height();
  const int cols = mask.Cols();
  const int rows = mask.Rows();
  CImageTile8 out;
  if (!out.Resize(W, H)) return true;
  auto at = [cols](int c, int r) { return static_cast<size_t>(r) * cols + c; };
  std::vector<const unsigned char*> tiles(static_cast<size_t>(cols) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) tiles[at(c, r)] = mask.TileBits(c, r);
  const TMorphSource src{tiles.data(), cols, rows, W, H};
  const int workers = MorphWorkers(mask);
  std::vector<uint8_t> full(tiles.size(), 0);
  CWorkerPool::Global().Run(
      rows,
      [&](int r) {
        if ((r + 1) * kTile > H) return;
        for (int c = 0; c < cols && (c + 1) * kTile <= W; ++c) full[at(c, r)] = MorphTileFull(tiles[at(c, r)]);
      },
      workers);
  // Whether tile (c, r) of the result is the mask's own.
  auto kept = [&](int c, int r) {
    if constexpr (kMax) {
      return full[at(c, r)] != 0;
    } else {
      for (int rr = r - 1; rr <= r + 1; ++rr)
        for (int cc = c - 1; cc <= c + 1; ++cc)
          if (cc < 0 || rr < 0 || cc >= cols || rr >= rows || !full[at(cc, rr)]) return false;
      return true;
    }
  };
  // Whether tile (c, r) of the result may hold anything at all.
  auto reached = [&](int c, int r) {
    if constexpr (!kMax) {
      return tiles[at(c, r)] != nullptr;
    } else {
      for (int rr = std::max(0, r - 1); rr <= std::min(rows - 1, r + 1); ++rr)
        for (int cc = std::max(0, c - 1); cc <= std::min(cols - 1, c + 1); ++cc)
          if (tiles[at(cc, rr)]) return true;
      return false;
    }
  };
  struct TScratch {
    std::vector<unsigned char> rows;
    std::vector<std::pair<int, int>> empty;  // tiles that came out all 0
  };
  std::vector<TScratch> scratch(static_cast<size_t>(workers));
  for (TScratch& s : scratch) s.rows.assign(MorphTileScratchBytes(n), 0);
  auto tileRow = [&](int r, int j) {
    for (int c = 0; c < cols; ++c) {
      if (kept(c, r) || !reached(c, r)) continue;
      // Made in place, and dropped afterwards should it hold nothing (rare: a tile
      // within reach of others mostly gains from them). Tiles of this tile row
      // only: distinct slots of the table.
      unsigned char* bits = out.TileAllocUncleared(c, r);
      if (bits && !MorphTile(src, c, r, n, kMax, scratch[j].rows.data(), bits)) scratch[j].empty.emplace_back(c, r);
    }
  };
  const bool ok = RunItems(rows, workers, progress != nullptr, tileRow, [&](int r) {
    return CallbackPercent(progress, static_cast<double>(r) / rows * 100.0);
  });
  if (!ok) return false;
  for (const TScratch& s : scratch)
    for (const auto& [c, r] : s.empty) out.TileDelete(c, r);
  // The result into the mask. Should the table fail to grow part way, what was
  // exchanged goes back and the mask stays as it was.
  std::vector<std::pair<int, int>> swapped;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (kept(c, r) || (!tiles[at(c, r)] && !out.TileBits(c, r))) continue;
      if (!mask.TileSwap(out, c, r)) {
        for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) mask.TileSwap(out, it->first, it->second);
        return true;
      }
      swapped.emplace_back(c, r);
    }
  }
  return true;
}

// One separable morphology pass pair. kMax: dilation (outside adds nothing);
// otherwise erosion (outside counts 0). Tile rows of the horizontal pass and tile
// columns of the vertical pass are independent and run on the worker pool; progress
// is reported on the calling thread as they finish, in order.
template <bool kMax>
bool Morph(CImageTile8& mask, int n, ProgressCallback progress) {
  if (n <= 0 || !HasTile(mask)) return true;
  if (n <= g_morphTileLimit) return MorphTiles<kMax>(mask, n, progress);
  const int W = mask.Width();
  const int H = mask.Height();
  const int cols = mask.Cols();
  const int rows = mask.Rows();
  const int k = 2 * n + 1;
  CImageTile8 mid;
  if (!mid.Resize(W, H)) return true;
  const int workers = MorphWorkers(mask);
  const bool chunked = progress != nullptr;

  // Horizontal pass, one tile row band at a time.
  {
    const int span = cols * kTile;
    struct TScratch {
      std::vector<unsigned char> p, g, h, out, full;
    };
    std::vector<TScratch> scratch(static_cast<size_t>(workers));
    for (TScratch& s : scratch) {
      s.p.assign(static_cast<size_t>(span) + 2 * n, 0);
      s.g.resize(s.p.size());
      s.h.resize(s.p.size());
      s.out.assign(span, 0);
    }
    auto rowBand = [&](int r, int j) {
      if (!RowHasTile(mask, r)) return;
      std::vector<unsigned char>& p = scratch[j].p;
      std::vector<unsigned char>& out = scratch[j].out;
      int c0 = cols, c1 = -1;
      for (int c = 0; c < cols; ++c) {
        if (mask.TileBits(c, r)) {
          c0 = std::min(c0, c);
          c1 = c;
        }
      }
      // Output columns that can be non-zero.
      const int x0 = kMax ? std::max(0, c0 * kTile - n) : c0 * kTile;
      const int x1 = kMax ? std::min(W, (c1 + 1) * kTile + n) : std::min(W, (c1 + 1) * kTile);
      const int oc0 = x0 / kTile, oc1 = (x1 - 1) / kTile;
      const int y1 = std::min(H, (r + 1) * kTile);
      std::vector<uint8_t>& full = scratch[j].full;
      full.assign(static_cast<size_t>(cols), 0);
      if constexpr (kMax) {
        for (int c = c0; c <= c1; ++c) full[c] = FullTile(mask.TileBits(c, r)) ? 1 : 0;
      }
      for (int y = r * kTile; y < y1; ++y) {
        // p[j] = mask(x0 - n + j), 0 outside the image.
        const int len = (x1 - x0) + 2 * n;
        const int xEnd = x0 - n + len;
        for (int i = 0; i < len;) {
          // One tile segment, or the stretch outside the image, at a time.
          const int x = x0 - n + i;
          const unsigned char* bits = nullptr;
          int end = xEnd;
          if (x < 0) {
            end = std::min(0, xEnd);
          } else if (x < W) {
            end = std::min({(x | 127) + 1, W, xEnd});
            bits = mask.TileBits(x >> 7, r);
          }
          if (bits) {
            std::memcpy(&p[i], bits + (y & 127) * kTile + (x & 127), static_cast<size_t>(end - x));
          } else {
            std::memset(&p[i], 0, static_cast<size_t>(end - x));
          }
          i += end - x;
        }
        std::fill(out.begin() + oc0 * kTile, out.begin() + (oc1 + 1) * kTile, 0);
        if constexpr (kMax) {
          SplitFull(
              x0, x1, [&](int c) { return full[c] != 0; },
              [&](int a, int b) {
                Window<kMax>(p.data() + (a - x0), out.data() + a, b - a, k, scratch[j].g.data(),
                             scratch[j].h.data());
              },
              [&](int a, int b) { std::memset(out.data() + a, 255, static_cast<size_t>(b - a)); });
        } else {
          Window<kMax>(p.data(), out.data() + x0, x1 - x0, k, scratch[j].g.data(), scratch[j].h.data());
        }
        for (int c = oc0; c <= oc1; ++c) {
          if (!kMax && !mask.TileBits(c, r)) continue;
          PutSegment(mid, c, y, out.data() + c * kTile);
        }
      }
    };
    const bool ok = RunItems(rows, workers, chunked, rowBand, [&](int r) {
      return CallbackPercent(progress, static_cast<double>(r) / rows * 100.0 * 0.5);
    });
    if (!ok) return false;
  }

  mask.Clear();

  // Vertical pass, one tile column strip at a time.
  {
    const size_t strip = static_cast<size_t>(rows) * kTile + 2 * n;
    struct TScratch {
      std::vector<unsigned char> p, g, h, out, full;
    };
    std::vector<TScratch> scratch(static_cast<size_t>(workers));
    for (TScratch& s : scratch) {
      s.p.resize(strip * kTile);
      s.g.resize(s.p.size());
      s.h.resize(s.p.size());
      s.out.resize(static_cast<size_t>(rows) * kTile * kTile);
    }
    auto colStrip = [&](int c, int j) {
      if (!ColHasTile(mid, c)) return;
      std::vector<unsigned char>& p = scratch[j].p;
      std::vector<unsigned char>& out = scratch[j].out;
      int r0 = rows, r1 = -1;
      for (int r = 0; r < rows; ++r) {
        if (mid.TileBits(c, r)) {
          r0 = std::min(r0, r);
          r1 = r;
        }
      }
      const int y0 = kMax ? std::max(0, r0 * kTile - n) : r0 * kTile;
      const int y1 = kMax ? std::min(H, (r1 + 1) * kTile + n) : std::min(H, (r1 + 1) * kTile);
      const int len = (y1 - y0) + 2 * n;
      for (int i = 0; i < len; ++i) {
        const int y = y0 - n + i;
        unsigned char* dst = &p[static_cast<size_t>(i) * kTile];
        const unsigned char* bits = (y >= 0 && y < H) ? mid.TileBits(c, y >> 7) : nullptr;
        if (bits) {
          std::memcpy(dst, bits + (y & 127) * kTile, kTile);
        } else {
          std::memset(dst, 0, kTile);
        }
      }
      if constexpr (kMax) {
        std::vector<uint8_t>& full = scratch[j].full;
        full.assign(static_cast<size_t>(rows), 0);
        for (int r = r0; r <= r1; ++r) full[r] = FullTile(mid.TileBits(c, r)) ? 1 : 0;
        SplitFull(
            y0, y1, [&](int r) { return full[r] != 0; },
            [&](int a, int b) {
              WindowColumns<kMax>(p.data() + static_cast<size_t>(a - y0) * kTile,
                                  out.data() + static_cast<size_t>(a - y0) * kTile, b - a, k,
                                  scratch[j].g.data(), scratch[j].h.data());
            },
            [&](int a, int b) {
              std::memset(out.data() + static_cast<size_t>(a - y0) * kTile, 255,
                          static_cast<size_t>(b - a) * kTile);
            });
      } else {
        WindowColumns<kMax>(p.data(), out.data(), y1 - y0, k, scratch[j].g.data(), scratch[j].h.data());
      }
      for (int y = y0; y < y1; ++y) {
        if (!kMax && !mid.TileBits(c, y >> 7)) continue;
        PutSegment(mask, c, y, out.data() + static_cast<size_t>(y - y0) * kTile);
      }
    };
    const bool ok = RunItems(cols, workers, chunked, colStrip, [&](int c) {
      return CallbackPercent(progress, 50.0 + static_cast<double>(c) / cols * 100.0 * 0.5);
    });
    if (!ok) return false;
  }
  return true;
}

// 1-bit masks run through an 8-bit copy (set = 255) and come back at 128.
template <bool kMax>
bool Morph1(CImageTile1& mask, int n, ProgressCallback progress) {
  CImageTile8 tmp;
  if (!tmp.Resize(mask.Width(), mask.Height())) return true;
  for (int r = 0; r < mask.Rows(); ++r) {
    for (int c = 0; c < mask.Cols(); ++c) {
      if (!mask.TileBits(c, r)) continue;
      for (int y = r * kTile; y < std::min(mask.Height(), (r + 1) * kTile); ++y) {
        for (int x = c * kTile; x < std::min(mask.Width(), (c + 1) * kTile); ++x) {
          if (mask.PixelGet(x, y).Bit()) tmp.PixelSet(x, y, TBpp8(255));
        }
      }
    }
  }
  const bool ok = Morph<kMax>(tmp, n, progress);
  mask.Clear();
  for (int r = 0; r < tmp.Rows(); ++r) {
    for (int c = 0; c < tmp.Cols(); ++c) {
      if (!tmp.TileBits(c, r)) continue;
      for (int y = r * kTile; y < std::min(tmp.Height(), (r + 1) * kTile); ++y) {
        for (int x = c * kTile; x < std::min(tmp.Width(), (c + 1) * kTile); ++x) {
          if (tmp.PixelGet(x, y).v >= 128) mask.PixelSet(x, y, TBpp1(1));
        }
      }
    }
  }
  return ok;
}

}  // namespace

int64_t SeedFillFlatLimit() { return g_flatLimit; }
void SetSeedFillFlatLimit(int64_t pixels) { g_flatLimit = pixels; }

bool FillBucket(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  CRead32 r(ref);
  return SeedFill(r, mask, x, y, value, clip);
}
bool FillBucket(const CImageTile8& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  CRead8 r(ref);
  return SeedFill(r, mask, x, y, value, clip);
}
bool FillBucket(const CImageTile1& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  CRead1 r(ref);
  return SeedFill(r, mask, x, y, value, clip);
}
bool FillBucket32(const CImageTile32& ref, CImageTile8& mask, int x, int y, TBpp8 value, const NRECT* clip) {
  CRead32Alpha r(ref);
  return SeedFill(r, mask, x, y, value, clip);
}
bool FillBucketFast(CMangaEngine* engine, CImageTile8& mask, int x, int y, TBpp8 value, bool masked,
                    const NRECT* clip) {
  if (!engine) return false;
  CReadComposite r(engine, masked);
  return SeedFill(r, mask, x, y, value, clip);
}

bool Extend(CImageTile8& mask, int n, ProgressCallback progress) { return Morph<true>(mask, n, progress); }
bool Extend(CImageTile1& mask, int n, ProgressCallback progress) { return Morph1<true>(mask, n, progress); }
bool Shrink(CImageTile8& mask, int n, ProgressCallback progress) { return Morph<false>(mask, n, progress); }
bool Shrink(CImageTile1& mask, int n, ProgressCallback progress) { return Morph1<false>(mask, n, progress); }

int MorphTileLimit() { return g_morphTileLimit; }
void SetMorphTileLimit(int n) { g_morphTileLimit = std::clamp(n, 0, kMorphTileMaxReach); }

}  // namespace sarn
