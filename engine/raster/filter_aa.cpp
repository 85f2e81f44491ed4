#include "engine/raster/filter_aa.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/tile_blt.h"
#include "platform/worker_pool.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

int FilterAARampValue(int type, int j, int n) {
  // s(k) = floor(255 k / (n + 2)); 2 s(k) stays below 255 in both halves.
  auto s = [n](int k) { return static_cast<int>(int64_t(255) * k / (int64_t(n) + 2)); };
  const int m = n / 2;
  switch (type) {
    case kFilterAARising:
      return s(j + 1);
    case kFilterAATent:
      return j < m ? 2 * s(j + 1) : 255 - 2 * s(j - m + 1);
    case kFilterAAFalling:
      return 255 - s(j + 1);
    case kFilterAAValley:
      return j < m ? 255 - 2 * s(j + 1) : 2 * s(j - m + 1);
    default:
      return 0;
  }
}

int FilterAATileSolidness(const unsigned char* bits) {
  // The smallest byte, a row of the tile at a time, stopping at the first 0.
  unsigned lowest = 255;
  for (int y = 0; y < 128 && lowest != 0; ++y) {
    const unsigned char* row = bits + y * 128;
#if defined(__SSE2__)
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    for (int i = 16; i < 128; i += 16)
      lo = _mm_min_epu8(lo, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 8));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 4));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 2));
    lo = _mm_min_epu8(lo, _mm_srli_si128(lo, 1));
    lowest = std::min<unsigned>(lowest, static_cast<unsigned>(_mm_cvtsi128_si32(lo)) & 0xFFu);
#else
    for (int i = 0; i < 128; ++i) lowest = std::min<unsigned>(lowest, row[i]);
#endif
  }
  return lowest == 0 ? kTileHasZero : (lowest == 255 ? kTileAll255 : kTileNoZero);
}

namespace {

// Columns [a, a + 16) of rows [y, y + 16) of a tile, transposed: column a + i of the
// tile goes to the 16 bytes at t + i * stride.
void TransposeBlock16(const unsigned char* bits, int a, int y, unsigned char* t, size_t stride) {
#if defined(__SSE2__)
  __m128i r[16];
  for (int i = 0; i < 16; ++i) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + (y + i) * 128 + a));
  // Four rounds of interleaving: bytes, then pairs, fours and eights of them.
  __m128i s[16];
  for (int i = 0; i < 8; ++i) {
    s[i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
    s[i + 8] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
  }
  for (int i = 0; i < 4; ++i) {
    r[i] = _mm_unpacklo_epi16(s[2 * i], s[2 * i + 1]);
    r[i + 4] = _mm_unpackhi_epi16(s[2 * i], s[2 * i + 1]);
    r[i + 8] = _mm_unpacklo_epi16(s[8 + 2 * i], s[8 + 2 * i + 1]);
    r[i + 12] = _mm_unpackhi_epi16(s[8 + 2 * i], s[8 + 2 * i + 1]);
  }
  for (int q = 0; q < 4; ++q) {
    for (int i = 0; i < 2; ++i) {
      s[4 * q + i] = _mm_unpacklo_epi32(r[4 * q + 2 * i], r[4 * q + 2 * i + 1]);
      s[4 * q + i + 2] = _mm_unpackhi_epi32(r[4 * q + 2 * i], r[4 * q + 2 * i + 1]);
    }
  }
  for (int q = 0; q < 8; ++q) {
    r[2 * q] = _mm_unpacklo_epi64(s[2 * q], s[2 * q + 1]);
    r[2 * q + 1] = _mm_unpackhi_epi64(s[2 * q], s[2 * q + 1]);
  }
  // r[k] now holds column k.
  for (int k = 0; k < 16; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(t + k * stride), r[k]);
#else
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) t[i * stride + j] = bits[(y + j) * 128 + a + i];
#endif
}

}  // namespace

void FilterAATileColumnsPlain(const unsigned char* bits, int a, int b, int rows, unsigned char* out,
                              size_t stride) {
  for (int x = a; x < b; ++x) {
    unsigned char* o = out + static_cast<size_t>(x - a) * stride;
    for (int y = 0; y < rows; ++y) o[y] = bits[y * 128 + x];
  }
}

void FilterAATileColumns(const unsigned char* bits, int a, int b, int rows, unsigned char* out, size_t stride) {
  // Blocks of 16 x 16 go through a transpose; where a block sticks out of the
  // columns or rows asked for, only its part inside is written.
  alignas(16) unsigned char t[16 * 16];
  for (int bx = a & ~15; bx < b; bx += 16) {
    const int xa = std::max(a, bx), xb = std::min(b, bx + 16);
    for (int by = 0; by < rows; by += 16) {
      const int n = std::min(16, rows - by);
      if (n == 16 && xa == bx && xb == bx + 16) {
        TransposeBlock16(bits, bx, by, out + static_cast<size_t>(bx - a) * stride + by, stride);
        continue;
      }
      TransposeBlock16(bits, bx, by, t, 16);
      for (int x = xa; x < xb; ++x)
        std::memcpy(out + static_cast<size_t>(x - a) * stride + by, t + (x - bx) * 16, static_cast<size_t>(n));
    }
  }
}

int FilterAANextStartPlain(const unsigned char* above, const unsigned char* here, const unsigned char* below,
                           int pos, int end) {
  for (; pos < end; ++pos)
    if (here[pos] == 0 && (above[pos] == 255 || below[pos] == 255)) return pos;
  return end;
}

namespace {

int NextStartBase(const unsigned char* above, const unsigned char* here, const unsigned char* below, int pos,
                  int end) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi8(static_cast<char>(0xFF));
  for (; pos + 16 <= end; pos += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here + pos));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + pos));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + pos));
    const __m128i side = _mm_or_si128(_mm_cmpeq_epi8(a, full), _mm_cmpeq_epi8(b, full));
    const int hits = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(c, zero), side));
    if (hits) return pos + __builtin_ctz(static_cast<unsigned>(hits));
  }
#endif
  return FilterAANextStartPlain(above, here, below, pos, end);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2,fma"))) int NextStartAvx2(const unsigned char* above, const unsigned char* here,
                                                       const unsigned char* below, int pos, int end) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi8(static_cast<char>(0xFF));
  for (; pos + 32 <= end; pos += 32) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(here + pos));
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + pos));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + pos));
    const __m256i side = _mm256_or_si256(_mm256_cmpeq_epi8(a, full), _mm256_cmpeq_epi8(b, full));
    const unsigned hits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(c, zero), side)));
    if (hits) return pos + __builtin_ctz(hits);
  }
  return FilterAANextStartPlain(above, here, below, pos, end);
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma"))) int NextStartAvx512(const unsigned char* above,
                                                                                   const unsigned char* here,
                                                                                   const unsigned char* below,
                                                                                   int pos, int end) {
  const __m512i full = _mm512_set1_epi8(static_cast<char>(0xFF));
  for (; pos + 64 <= end; pos += 64) {
    const __m512i c = _mm512_loadu_si512(here + pos);
    const __m512i a = _mm512_loadu_si512(above + pos);
    const __m512i b = _mm512_loadu_si512(below + pos);
    const __mmask64 side = _mm512_cmpeq_epi8_mask(a, full) | _mm512_cmpeq_epi8_mask(b, full);
    const __mmask64 hits = _mm512_mask_testn_epi8_mask(side, c, c);
    if (hits) return pos + static_cast<int>(__builtin_ctzll(hits));
  }
  // The last stretch under a mask of its length.
  if (pos < end) {
    const __mmask64 in = (uint64_t{1} << (end - pos)) - 1;  // end - pos < 64
    const __m512i c = _mm512_maskz_loadu_epi8(in, here + pos);
    const __m512i a = _mm512_maskz_loadu_epi8(in, above + pos);
    const __m512i b = _mm512_maskz_loadu_epi8(in, below + pos);
    const __mmask64 side = _mm512_cmpeq_epi8_mask(a, full) | _mm512_cmpeq_epi8_mask(b, full);
    const __mmask64 hits = _mm512_mask_testn_epi8_mask(side & in, c, c);
    if (hits) return pos + static_cast<int>(__builtin_ctzll(hits));
  }
  return end;
}
#endif

using TNextStartFn = int (*)(const unsigned char*, const unsigned char*, const unsigned char*, int, int);

TNextStartFn NextStartFor(TSimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  if (level == TSimdLevel::Avx512) return NextStartAvx512;
  if (level == TSimdLevel::Avx2) return NextStartAvx2;
#endif
  (void)level;
  return NextStartBase;
}

}  // namespace

int FilterAANextStart(const unsigned char* above, const unsigned char* here, const unsigned char* below, int pos,
                      int end) {
  static const TNextStartFn fn = NextStartFor(SimdLevelBest());
  return fn(above, here, below, pos, end);
}

bool FilterAANextStartAt(TSimdLevel level, const unsigned char* above, const unsigned char* here,
                         const unsigned char* below, int pos, int end, int* at) {
  if (!SimdLevelAvailable(level)) return false;
  *at = NextStartFor(level)(above, here, below, pos, end);
  return true;
}

namespace {

// The 8-bit PixelSet (x, y, 255, v): v = 255 stores 255, else v of 255 over d.
void LayOver(CImageTile8& img, int x, int y, int v) {
  if (v <= 0) return;  // leaves the pixel as it is
  const int d = img.PixelGet(x, y).v;
  const int out = v >= 255 ? 255 : (255 * v + d * (255 - v)) / 255;
  img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(out)));
}

// s(k) = floor(255 k / (n + 2)) for k = 1, 2, ... in turn, by running quotient and
// remainder instead of a division each.
struct TAARampSteps {
  int d, dq, dr, q = 0, r = 0;
  explicit TAARampSteps(int n) : d(n + 2), dq(255 / (n + 2)), dr(255 % (n + 2)) {}
  void Restart() { q = r = 0; }
  int Next() {
    q += dq;
    r += dr;
    if (r >= d) {
      r -= d;
      ++q;
    }
    return q;
  }
};

// FilterAAInterpolateX (kAcross) or FilterAAInterpolateY straight on the tiles: the
// ramp's values come in turn (FilterAARampValue j = 0 .. count - 1) and a tile is
// looked up when the ramp enters it. The same bytes.
template <bool kAcross>
void LayRamp(CImageTile8& img, int type, int x, int y, int count) {
  if (count <= 0) return;
  const int w = img.Width(), h = img.Height();
  // A line outside the image takes nothing.
  if (kAcross ? (y < 0 || y >= h) : (x < 0 || x >= w)) return;
  if (type < kFilterAARising || type > kFilterAAValley) return;
  TAARampSteps steps(count);
  const int m = count / 2;
  unsigned char* bits = nullptr;
  int tile = -1;  // the tile column (row) bits belongs to
  const int fixedTile = kAcross ? (y >> 7) : (x >> 7);
  for (int j = 0; j < count; ++j) {
    if (j == m && (type == kFilterAATent || type == kFilterAAValley)) steps.Restart();
    const int s = steps.Next();
    int v = 0;
    switch (type) {
      case kFilterAARising:
        v = s;
        break;
      case kFilterAATent:
        v = j < m ? 2 * s : 255 - 2 * s;
        break;
      case kFilterAAFalling:
        v = 255 - s;
        break;
      default:
        v = j < m ? 255 - 2 * s : 2 * s;
        break;
    }
    const int p = (kAcross ? x : y) + j;
    if (v <= 0 || p < 0 || p >= (kAcross ? w : h)) continue;
    if ((p >> 7) != tile) {
      tile = p >> 7;
      bits = kAcross ? img.TileBits(tile, fixedTile) : img.TileBits(fixedTile, tile);
    }
    if (!bits) {
      CImage8* made = kAcross ? img.TileAlloc(tile, fixedTile) : img.TileAlloc(fixedTile, tile);
      if (!made) continue;
      bits = kAcross ? img.TileBits(tile, fixedTile) : img.TileBits(fixedTile, tile);
    }
    unsigned char& px = kAcross ? bits[(y & 127) * 128 + (p & 127)] : bits[(p & 127) * 128 + (x & 127)];
    px = static_cast<unsigned char>(v >= 255 ? 255 : (255 * v + px * (255 - v)) / 255);
  }
}

// memset and memcpy for the stretches of a band load, mostly a whole tile row (128
// bytes): that size goes as a few vector moves in place rather than a call.
inline void FillRun(uint8_t* p, int v, size_t n) {
  if (n == 128) {
    std::memset(p, v, 128);
  } else {
    std::memset(p, v, n);
  }
}
inline void CopyRun(uint8_t* p, const unsigned char* from, size_t n) {
  if (n == 128) {
    std::memcpy(p, from, 128);
  } else {
    std::memcpy(p, from, n);
  }
}

// One pass over lines of the mask. get(line, pos) reads the mask along a line (a row
// for the row pass, a column for the column pass); the lines before and after a
// line play the parts of the rows above and below.
// next(line, pos, end) gives the first position from pos on (end at most) where a
// ramp may start: the line reads 0 there and a line beside it 255 (every start
// below needs both), so that everything between is passed over at once.
template <class Get, class Write, class Next>
void Pass(Get get, Write write, Next next, int line0, int line1, int pos0, int pos1) {
  for (int e = line0; e < line1; ++e) {
    int x = pos0;
    while (x < pos1) {
      x = next(e, x, pos1);
      if (x >= pos1) break;
      int h = 0;
      bool wrote = false;
      // Measures the run from x along line e beside line n; it ends on a set pixel
      // (type ifSet) or where both lines are empty (type ifEmpty).
      auto run = [&](int n, int ifSet, int ifEmpty) {
        for (int l = 1;; ++l) {
          h = get(e, x + l);
          const int t = get(n, x + l);
          if (h == 255 || (h == 0 && t == 0)) {
            write(h == 255 ? ifSet : ifEmpty, e, x, l);  // advances x by l
            wrote = true;
            return;
          }
        }
      };
      if (get(e + 1, x - 1) == 0 && get(e + 1, x) == 255) run(e + 1, kFilterAARising, kFilterAATent);
      if (get(e + 1, x - 1) == 255 && get(e + 1, x) == 255 && h == 0)
        run(e + 1, kFilterAAValley, kFilterAAFalling);
      if (h == 0 && get(e - 1, x - 1) == 0 && get(e - 1, x) == 255)
        run(e - 1, kFilterAARising, kFilterAATent);
      if (get(e - 1, x - 1) == 255 && get(e - 1, x) == 255 && h == 0)
        run(e - 1, kFilterAAValley, kFilterAAFalling);
      if (!wrote) ++x;
    }
  }
}

}  // namespace

void FilterAAInterpolateX(CImageTile8& img, int type, int& x, int y, int count) {
  for (int j = 0; j < count; ++j) LayOver(img, x + j, y, FilterAARampValue(type, j, count));
  x += std::max(count, 0);
}

void FilterAAInterpolateY(CImageTile8& img, int type, int x, int& y, int count) {
  for (int j = 0; j < count; ++j) LayOver(img, x, y + j, FilterAARampValue(type, j, count));
  y += std::max(count, 0);
}

bool FilterAA(CImageTile8* mask, const NRECT* rect) {
  if (!mask) return true;
  const int w = mask->Width(), h = mask->Height();
  // Places outside the image never start a ramp (they need a set neighbour beside
  // them), so clipping the rectangle changes nothing but the time taken.
  NRECT r = rect ? *rect : NRECT(0, 0, w, h);
  const NRECT all(0, 0, w, h);
  r.GetAnd(&r, &all);
  if (r.IsNull() || r.width <= 0 || r.height <= 0) return true;

  CImageTile8 ramps;
  if (!ramps.Resize(w, h)) return true;
  const CImageTile8& m = *mask;

  // The passes read every pixel, the second one down the columns. Each pass runs
  // one band of 128 lines at a time over a flat copy of the band and the line on
  // either side (the column band transposed), so that a read is one load and set
  // stretches are skipped with a byte search; no copy of the whole mask is made.
  // Lines outside the image read 0. A row band lays its ramps into one tile row of
  // the ramps, a column band into one tile column, so the bands of a pass run on
  // the worker threads, each with a band buffer of its own; the column pass starts
  // when the row pass is over, since it lays its ramps over the row pass's.
  constexpr int kBand = 128;
  struct TBand {
    // Every byte is written by the load before it is read: no clearing first.
    struct TBuffer {
      std::unique_ptr<uint8_t[]> bytes;
      size_t size = 0;
      void resize(size_t n) {
        if (n > size) bytes.reset(new uint8_t[n]);
        size = std::max(size, n);
      }
      uint8_t* data() { return bytes.get(); }
      const uint8_t* data() const { return bytes.get(); }
      uint8_t operator[](size_t i) const { return bytes[i]; }
    } buf;
    int first = 0;  // the image line held in the band's line 0
    // Band line `line` of len positions. Each line has a byte of 0 before and after
    // it, so that positions -1 and len read 0 like the outside of the image: a pass
    // reads one place before its first position and a run stops at the latest on
    // the place after the last, so a read needs no bounds check.
    // Lines start on 16 bytes, past 16 bytes of room.
    static size_t Stride(int len) { return (static_cast<size_t>(len) + 32 + 15) & ~size_t{15}; }
    uint8_t* Line(int line, int len) const {
      return buf.bytes.get() + static_cast<size_t>(line - first) * Stride(len) + 16;
    }
  };

  // A ramp starts only on a 0 inside the rectangle, so a band whose tiles across the
  // rectangle all exist and hold no 0 is passed over without being read, and a tile
  // of 255 alone is not read either. A filled region is mostly such tiles.
  std::vector<uint8_t> solid(static_cast<size_t>(m.Cols()) * m.Rows(), 0);
  CWorkerPool& pool = CWorkerPool::Global();
  const int threads = m.Cols() * m.Rows() >= 16 ? pool.ThreadCount() + 1 : 1;
  pool.Run(
      m.Rows(),
      [&](int tr) {
        for (int tc = 0; tc < m.Cols(); ++tc) {
          const unsigned char* bits = m.TileBits(tc, tr);
          solid[static_cast<size_t>(tr) * m.Cols() + tc] = bits ? FilterAATileSolidness(bits) : kTileHasZero;
        }
      },
      threads);
  // Rows [y0, y1) of the mask into the band, one row of w bytes each.
  auto loadRows = [&](TBand& band, int y0, int y1) {
    band.first = y0;
    band.buf.resize(static_cast<size_t>(y1 - y0) * TBand::Stride(w));
    for (int y = y0; y < y1; ++y) {
      uint8_t* dst = band.Line(y, w);
      dst[-1] = dst[w] = 0;
      if (y < 0 || y >= h) {
        std::memset(dst, 0, static_cast<size_t>(w));
        continue;
      }
      for (int tc = 0; tc < m.Cols(); ++tc) {
        const int x0 = tc * 128, x1 = std::min(w, x0 + 128);
        const unsigned char* bits = m.TileBits(tc, y / 128);
        // A tile of 255 alone is written, not read.
        if (bits && solid[static_cast<size_t>(y / 128) * m.Cols() + tc] != kTileAll255)
          CopyRun(dst + x0, bits + (y % 128) * 128, static_cast<size_t>(x1 - x0));
        else
          FillRun(dst + x0, bits ? 255 : 0, static_cast<size_t>(x1 - x0));
      }
    }
  };
  // Columns [x0, x1) of the mask into the band, one column of h bytes each. A tile
  // is read row by row and its bytes go out to the columns, so every read is
  // contiguous and the writes advance on a hundred-odd lines at once.
  auto loadCols = [&](TBand& band, int x0, int x1) {
    band.first = x0;
    band.buf.resize(static_cast<size_t>(x1 - x0) * TBand::Stride(h));
    auto column = [&](int x) { return band.Line(x, h); };
    for (int x = x0; x < x1; ++x) {
      column(x)[-1] = column(x)[h] = 0;
      if (x < 0 || x >= w) std::memset(column(x), 0, static_cast<size_t>(h));
    }
    const int cx0 = std::max(x0, 0), cx1 = std::min(x1, w);
    for (int tc = cx0 / 128; tc * 128 < cx1; ++tc) {
      const int a = std::max(cx0, tc * 128), b = std::min(cx1, tc * 128 + 128);
      for (int tr = 0; tr < m.Rows(); ++tr) {
        const int y0 = tr * 128, y1 = std::min(h, y0 + 128);
        const unsigned char* bits = m.TileBits(tc, tr);
        // A missing tile reads 0 and a solid one 255 everywhere: no need to read it.
        if (!bits || solid[static_cast<size_t>(tr) * m.Cols() + tc] == kTileAll255) {
          const int fill = bits ? 255 : 0;
          for (int x = a; x < b; ++x) FillRun(column(x) + y0, fill, static_cast<size_t>(y1 - y0));
          continue;
        }
        FilterAATileColumns(bits, a - tc * 128, b - tc * 128, y1 - y0, column(a) + y0, TBand::Stride(h));
      }
    }
  };
  // Lines of the pass lie inside the image, so a band line is one block of memory,
  // and the lines on either side are there too (0 outside the image).
  auto nextIn = [](const TBand& band, int len) {
    return [&band, len](int line, int pos, int end) {
      const uint8_t* above = band.Line(line - 1, len);
      return FilterAANextStart(above, above + TBand::Stride(len), above + 2 * TBand::Stride(len), pos, end);
    };
  };

  auto solidRow = [&](int tr, int x0, int x1) {
    for (int tc = x0 / 128; tc <= (x1 - 1) / 128; ++tc)
      if (!solid[static_cast<size_t>(tr) * m.Cols() + tc]) return false;
    return true;
  };
  auto solidCol = [&](int tc, int y0, int y1) {
    for (int tr = y0 / 128; tr <= (y1 - 1) / 128; ++tr)
      if (!solid[static_cast<size_t>(tr) * m.Cols() + tc]) return false;
    return true;
  };

  // Row pass: lines are rows, positions columns.
  const int rowBand0 = r.y / kBand, rowBands = (r.y + r.height - 1) / kBand - rowBand0 + 1;
  // A band buffer per thread, kept from band to band: warm in the cache, and no
  // fresh pages to fault in for every band.
  std::vector<TBand> bands(static_cast<size_t>(threads));
  pool.RunChunks(
      rowBands,
      [&](int i, int t) {
        const int b = rowBand0 + i;
        const int y0 = std::max(r.y, b * kBand);
        const int y1 = std::min<int>(r.y + r.height, (b + 1) * kBand);
        if (solidRow(b, r.x, r.x + r.width)) return;
        TBand& band = bands[static_cast<size_t>(t)];
        loadRows(band, y0 - 1, y1 + 1);
        auto rowAt = [&](int line, int pos) -> int {
          return band.Line(line, w)[pos];
        };
        Pass(
            rowAt,
            [&](int type, int line, int& pos, int n) {
              LayRamp<true>(ramps, type, pos, line, n);
              pos += std::max(n, 0);
            },
            nextIn(band, w), y0, y1, r.x, r.x + r.width);
      },
      threads);
  // Column pass, the transpose: lines are columns, positions rows.
  const int colBand0 = r.x / kBand, colBands = (r.x + r.width - 1) / kBand - colBand0 + 1;
  pool.RunChunks(
      colBands,
      [&](int i, int t) {
        const int b = colBand0 + i;
        const int x0 = std::max(r.x, b * kBand);
        const int x1 = std::min<int>(r.x + r.width, (b + 1) * kBand);
        if (solidCol(b, r.y, r.y + r.height)) return;
        TBand& band = bands[static_cast<size_t>(t)];
        loadCols(band, x0 - 1, x1 + 1);
        auto colAt = [&](int line, int pos) -> int {
          return band.Line(line, h)[pos];
        };
        Pass(
            colAt,
            [&](int type, int line, int& pos, int n) {
              LayRamp<false>(ramps, type, line, pos, n);
              pos += std::max(n, 0);
            },
            nextIn(band, h), x0, x1, r.y, r.y + r.height);
      },
      threads);

  // The ramps ORed into the mask, tile by tile; a ramp tile holds non-zero values
  // only, so every mask tile it meets gains something.
  pool.Run(
      ramps.Rows(),
      [&](int tr) {
        for (int tc = 0; tc < ramps.Cols(); ++tc) {
          const unsigned char* src = ramps.TileBits(tc, tr);
          if (!src) continue;
          if (!mask->TileAlloc(tc, tr)) continue;
          unsigned char* dst = mask->TileBits(tc, tr);
          for (int i = 0; i < 128 * 128; ++i) dst[i] |= src[i];
        }
      },
      threads);
  return true;
}

}  // namespace sarn
