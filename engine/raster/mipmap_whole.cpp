#include "engine/raster/mipmap_whole.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/raster/mipmap_level_walk.h"
#include "platform/worker_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {
namespace {

// Level tiles handed to one band of the worker pool: small enough that the threads
// share a level evenly, large enough that a band outweighs its dispatch.
constexpr int kTilesPerBand = 4;
// Levels of fewer tiles are reduced on the calling thread: their work is smaller
// than the cost of a call that waits for a worker a busy machine has switched out.
constexpr int kMinPoolTiles = 48;

template <class F>
void RunTiles(int count, int perBand, const F& work) {
  if (count < kMinPoolTiles) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  const int bands = (count + perBand - 1) / perBand;
  CWorkerPool::Global().Run(bands, [&](int b) {
    const int end = std::min(count, (b + 1) * perBand);
    for (int i = b * perBand; i < end; ++i) work(i);
  });
}

// For each byte of a 1-bit row, the number of set pixels in each of its four pixel
// pairs, one pair per byte of the word (the first pair in the lowest byte).
constexpr std::array<uint32_t, 256> MakePairTable() {
  std::array<uint32_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    uint32_t v = 0;
    for (unsigned k = 0; k < 4; ++k) v |= (((b >> (2 * k)) & 1u) + ((b >> (2 * k + 1)) & 1u)) << (8 * k);
    t[b] = v;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kPairTable = MakePairTable();

// Four coverage values from the same byte of two rows: each count n (0 .. 4) becomes
// 64n - (n >> 2) = min(64n, 255). Every lane's result fits its byte, so the carry of
// 64 * 4 out of a lane is taken back by the borrow of the subtraction.
inline uint32_t PairCoverage(unsigned char top, unsigned char bottom) {
  const uint32_t n = kPairTable[top] + kPairTable[bottom];
  return (n << 6) - ((n >> 2) & 0x01010101u);
}

inline void StoreLanes(uint32_t v, unsigned char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &v, 4);
  } else {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
  }
}

// One quadrant of a level tile (64 x 64 at dst, rows 128 pixels apart) from a whole
// source tile, or cleared when the source tile is missing.
void Quadrant(const unsigned char* src, TBpp8* dst, const CImageTile1*) {
  if (!src) {
    for (int y = 0; y < 64; ++y) std::memset(static_cast<void*>(dst + y * 128), 0, 64);
    return;
  }
  MipReduceTile1Fast(src, dst, 128);
}
void Quadrant(const unsigned char* src, TBpp8* dst, const CImageTile8*) {
  if (!src) {
    for (int y = 0; y < 64; ++y) std::memset(static_cast<void*>(dst + y * 128), 0, 64);
    return;
  }
  MipReduceTile8(src, dst, 128);
}

// One level tile to build from its four source tiles (null where missing).
template <class Pixel>
struct TLevelJob {
  Pixel* bits = nullptr;
  const unsigned char* quads[4] = {};
};

// The tiles of level k + 1 from level k (or the base), four whole source tiles into
// each, as UpdateMipmapFast builds them: a level tile exists where any of its four
// source tiles does, and is written whole. The tiles are made here (uncleared) and
// their jobs returned; index, when given, maps each tile of the level to its job
// (-1 for none).
template <class TSrc, class TDst>
std::vector<TLevelJob<typename TDst::PixelType>> PlanLevel(const TSrc* src, TDst* dst, std::vector<int>* index) {
  using Pixel = typename TDst::PixelType;
  std::vector<TLevelJob<Pixel>> jobs;
  jobs.reserve(static_cast<size_t>(dst->Rows()) * static_cast<size_t>(dst->Cols()));
  if (index) index->assign(static_cast<size_t>(dst->Rows()) * static_cast<size_t>(dst->Cols()), -1);
  for (int r = 0; r < dst->Rows(); ++r) {
    for (int c = 0; c < dst->Cols(); ++c) {
      TLevelJob<Pixel> job;
      for (int q = 0; q < 4; ++q) job.quads[q] = src->TileBits(2 * c + (q & 1), 2 * r + (q >> 1));
      if (!job.quads[0] && !job.quads[1] && !job.quads[2] && !job.quads[3]) {
        dst->TileDelete(c, r);
        continue;
      }
      unsigned char* bits = dst->TileAllocUncleared(c, r);
      if (!bits) continue;
      job.bits = reinterpret_cast<Pixel*>(bits);
      if (index) (*index)[static_cast<size_t>(r) * dst->Cols() + c] = static_cast<int>(jobs.size());
      jobs.push_back(job);
    }
  }
  return jobs;
}

template <class TSrc, class Pixel>
void ReduceJob(const TLevelJob<Pixel>& job, const TSrc* src) {
  for (int q = 0; q < 4; ++q) Quadrant(job.quads[q], job.bits + (q >> 1) * 64 * 128 + (q & 1) * 64, src);
}

template <class TSrc, class TDst>
void WholeLevel(const TSrc* src, TDst* dst) {
  const auto jobs = PlanLevel(src, dst, nullptr);
  RunTiles(static_cast<int>(jobs.size()), kTilesPerBand, [&](int i) { ReduceJob(jobs[static_cast<size_t>(i)], src); });
}

// Levels 1 and 2 in one call of the pool: each band builds a 2 x 2 group of level-1
// tiles and then the level-2 tile made from exactly that group, so no band waits
// for another's tiles.
template <class TBase, class TLevel>
void WholeTwoLevels(const TBase* base, TLevel* one, TLevel* two) {
  std::vector<int> index1, index2;
  const auto jobs1 = PlanLevel(base, one, &index1);
  const auto jobs2 = PlanLevel(static_cast<const TLevel*>(one), two, &index2);
  const int cols = one->Cols(), rows = one->Rows();
  const int groupCols = (cols + 1) / 2;
  const int groups = groupCols * ((rows + 1) / 2);
  RunTiles(groups, 1, [&](int g) {
    const int gc = g % groupCols, gr = g / groupCols;
    for (int q = 0; q < 4; ++q) {
      const int c = 2 * gc + (q & 1), r = 2 * gr + (q >> 1);
      if (c >= cols || r >= rows) continue;
      const int j = index1[static_cast<size_t>(r) * cols + c];
      if (j >= 0) ReduceJob(jobs1[static_cast<size_t>(j)], base);
    }
    if (gc < two->Cols() && gr < two->Rows()) {
      const int j = index2[static_cast<size_t>(gr) * two->Cols() + gc];
      if (j >= 0) ReduceJob(jobs2[static_cast<size_t>(j)], static_cast<const TLevel*>(one));
    }
  });
}

template <class TChain>
void WholeFast(TChain& chain) {
  chain.Resize();
  auto* base = chain.Base();
  if (!base) return;
  using BaseTile = std::remove_pointer_t<decltype(base)>;
  int k = 0;
  auto* one = chain.Level(1);
  auto* two = chain.Level(2);
  const bool baseWhole = std::is_same_v<BaseTile, CImageTile1> || (base->Width() >= 128 && base->Height() >= 128);
  if (one && two && baseWhole && one->Width() >= 128 && one->Height() >= 128) {
    WholeTwoLevels(base, one, two);
    k = 2;
  }
  WalkMipLevels(chain, k, [](auto* src, auto* dst) { WholeLevel(src, dst); });
}

// Level i + 1 of a 32-bit chain as CMipmapChain's serial rebuild makes it: each
// source tile's block is clipped to the level, and a level tile exists only where a
// non-zero value landed inside the level. The tiles that may receive one are made
// first (uncleared, written whole by their band); those that received none are
// deleted after.
void WholeLevel32(const CImageTile32* src, CImageTile32* dst) {
  if (!src || !dst) return;
  dst->Clear();
  struct TJob {
    int col;
    int row;
    TBpp32* bits;
    const unsigned char* quads[4];
    bool any;
  };
  std::vector<TJob> jobs;
  for (int r = 0; r < dst->Rows(); ++r) {
    for (int c = 0; c < dst->Cols(); ++c) {
      TJob job{c, r, nullptr, {}, false};
      bool some = false;
      for (int q = 0; q < 4; ++q) {
        const int x0 = 128 * c + (q & 1) * 64;
        const int y0 = 128 * r + (q >> 1) * 64;
        if (x0 >= dst->Width() || y0 >= dst->Height()) continue;
        job.quads[q] = src->TileBits(2 * c + (q & 1), 2 * r + (q >> 1));
        some |= job.quads[q] != nullptr;
      }
      if (!some) continue;
      unsigned char* bits = dst->TileAllocUncleared(c, r);
      if (!bits) continue;
      job.bits = reinterpret_cast<TBpp32*>(bits);
      jobs.push_back(job);
    }
  }
  const int width = dst->Width();
  const int height = dst->Height();
  RunTiles(static_cast<int>(jobs.size()), kTilesPerBand, [&](int i) {
    TJob& job = jobs[static_cast<size_t>(i)];
    bool any = false;
    for (int q = 0; q < 4; ++q) {
      const int x0 = 128 * job.col + (q & 1) * 64;
      const int y0 = 128 * job.row + (q >> 1) * 64;
      TBpp32* out = job.bits + (q >> 1) * 64 * 128 + (q & 1) * 64;
      const int xn = job.quads[q] ? std::min(64, width - x0) : 0;
      const int yn = job.quads[q] ? std::min(64, height - y0) : 0;
      if (xn > 0 && yn > 0) {
        TBpp32 v;
        if (MipTileFlat32(job.quads[q], &v)) {
          for (int y = 0; y < yn; ++y) std::fill_n(out + y * 128, xn, v);
          any |= !CImageTile32::IsZero(v);
        } else {
          MipReduceTile32(job.quads[q], out, 128);
          for (int y = 0; y < yn && !any; ++y) {
            for (int x = 0; x < xn; ++x) any |= !CImageTile32::IsZero(out[y * 128 + x]);
          }
        }
      }
      // What lies outside the level, or under a missing source tile, stays zero.
      for (int y = 0; y < 64; ++y) {
        if (y >= yn) {
          std::fill_n(out + y * 128, 64, TBpp32());
        } else if (xn < 64) {
          std::fill_n(out + y * 128 + std::max(xn, 0), 64 - std::max(xn, 0), TBpp32());
        }
      }
    }
    job.any = any;
  });
  for (const TJob& job : jobs) {
    if (!job.any) dst->TileDelete(job.col, job.row);
  }
}

}  // namespace

void MipReduceTile1Table(const unsigned char* tile, TBpp8* dst, int dstStride) {
  static_assert(sizeof(TBpp8) == 1);
  for (int y = 0; y < 64; ++y) {
    const unsigned char* top = tile + (2 * y) * 16;
    const unsigned char* bottom = top + 16;
    auto* out = reinterpret_cast<unsigned char*>(dst + y * dstStride);
    uint64_t a, b, c, d;
    std::memcpy(&a, top, 8);
    std::memcpy(&b, top + 8, 8);
    std::memcpy(&c, bottom, 8);
    std::memcpy(&d, bottom + 8, 8);
    if ((a | b | c | d) == 0) {
      std::memset(out, 0, 64);
      continue;
    }
    for (int j = 0; j < 16; ++j) StoreLanes(PairCoverage(top[j], bottom[j]), out + 4 * j);
  }
}

void MipReduceTile1Fast(const unsigned char* tile, TBpp8* dst, int dstStride) {
#if defined(__SSE2__)
  const __m128i m55 = _mm_set1_epi8(0x55);
  const __m128i m33 = _mm_set1_epi8(0x33);
  const __m128i m0f = _mm_set1_epi8(0x0F);
  const __m128i mc0 = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i four = _mm_set1_epi8(4);
  // Set pixels per pair of a row (2-bit fields); the 16-bit shifts carry bits
  // across bytes only where the masks clear them.
  auto pairs = [&](__m128i v) { return _mm_add_epi8(_mm_and_si128(v, m55), _mm_and_si128(_mm_srli_epi16(v, 1), m55)); };
  // Counts n of 0 .. 4 into min(64n, 255).
  auto coverage = [&](__m128i n) {
    return _mm_or_si128(_mm_and_si128(_mm_slli_epi16(n, 6), mc0), _mm_cmpeq_epi8(n, four));
  };
  for (int y = 0; y < 64; ++y) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + (2 * y) * 16));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + (2 * y + 1) * 16));
    auto* out = reinterpret_cast<unsigned char*>(dst + y * dstStride);
    const __m128i pt = pairs(top);
    const __m128i pb = pairs(bottom);
    // Pairs 0 and 2 of each byte in the nibbles of lo, pairs 1 and 3 in hi.
    const __m128i lo = _mm_add_epi8(_mm_and_si128(pt, m33), _mm_and_si128(pb, m33));
    const __m128i hi = _mm_add_epi8(_mm_and_si128(_mm_srli_epi16(pt, 2), m33), _mm_and_si128(_mm_srli_epi16(pb, 2), m33));
    const __m128i c0 = coverage(_mm_and_si128(lo, m0f));
    const __m128i c1 = coverage(_mm_and_si128(hi, m0f));
    const __m128i c2 = coverage(_mm_and_si128(_mm_srli_epi16(lo, 4), m0f));
    const __m128i c3 = coverage(_mm_and_si128(_mm_srli_epi16(hi, 4), m0f));
    // Byte j of the rows gives outputs 4j .. 4j + 3: pairs 0, 1, 2, 3.
    const __m128i c01a = _mm_unpacklo_epi8(c0, c1), c01b = _mm_unpackhi_epi8(c0, c1);
    const __m128i c23a = _mm_unpacklo_epi8(c2, c3), c23b = _mm_unpackhi_epi8(c2, c3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(c01a, c23a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(c01a, c23a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_unpacklo_epi16(c01b, c23b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), _mm_unpackhi_epi16(c01b, c23b));
  }
#else
  MipReduceTile1Table(tile, dst, dstStride);
#endif
}

void UpdateMipmapWhole(CMipmapTileOneBit& chain) { WholeFast(chain); }
void UpdateMipmapWhole(CMipmapTile8& chain) { WholeFast(chain); }

void UpdateMipmapWhole(CMipmapTile32& chain) {
  if (!chain.Base()) return;
  for (int k = 0; k < CMipmapTile32::kLevels; ++k) {
    WholeLevel32(k == 0 ? chain.Base() : chain.Level(k), chain.Level(k + 1));
  }
}

}  // namespace sarn
