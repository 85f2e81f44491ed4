#include "engine/raster/mip_reduce.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SARN_MIP_X86 1
#endif

namespace sarn {

namespace {

inline TBpp32 Reduce32(const TBpp32& p0, const TBpp32& p1, const TBpp32& p2, const TBpp32& p3) {
  const int a0 = p0.a, a1 = p1.a, a2 = p2.a, a3 = p3.a;
  if ((a0 | a1 | a2 | a3) == 0) return TBpp32();
  if (a0 == a1 && a0 == a2 && a0 == a3) {
    // Equal weights cancel out of the weighted mean, leaving the plain one.
    if (a0 == 255 && p0 == p1 && p0 == p2 && p0 == p3) return p0;
    return TBpp32(static_cast<uint8_t>((p0.b + p1.b + p2.b + p3.b) >> 2),
                  static_cast<uint8_t>((p0.g + p1.g + p2.g + p3.g) >> 2),
                  static_cast<uint8_t>((p0.r + p1.r + p2.r + p3.r) >> 2), static_cast<uint8_t>(a0));
  }
  const TBpp32 block[4] = {p0, p1, p2, p3};
  return PixelGetAverage2x2(block, 2);
}

}  // namespace

namespace {

inline uint32_t MipWord(const unsigned char* p, int i) {
  uint32_t v;
  std::memcpy(&v, p + 4 * i, 4);
  return v;
}

// The plain mean of four opaque pixels, two channels in 16-bit lanes per word: b and
// r, then g and a. With every alpha 255 it is the weighted mean.
inline uint32_t MipOpaqueMean(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
  const uint32_t hi =
      ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu);
  return ((lo >> 2) & 0x00FF00FFu) | (((hi >> 2) & 0x00FF00FFu) << 8);
}

}  // namespace

// Groups of eight blocks: opaque groups (painted areas) take the plain mean, clear
// ones (empty areas) zeros, and only groups that mix them or hold partial alphas
// (edges, holes along line art) take the weighted mean block by block.
void MipReduceRows32Scalar(const unsigned char* r0, const unsigned char* r1, int n, TBpp32* out) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const unsigned char* p0 = r0 + 8 * i;
    const unsigned char* p1 = r1 + 8 * i;
    uint32_t andW = 0xFFFFFFFFu, orW = 0;
    for (int k = 0; k < 16; ++k) {
      andW &= MipWord(p0, k) & MipWord(p1, k);
      orW |= MipWord(p0, k) | MipWord(p1, k);
    }
    if ((orW >> 24) == 0) {
      std::memset(static_cast<void*>(out + i), 0, 8 * 4);
    } else if ((andW >> 24) == 255) {
      uint32_t v[8];
      for (int k = 0; k < 8; ++k)
        v[k] = MipOpaqueMean(MipWord(p0, 2 * k), MipWord(p0, 2 * k + 1), MipWord(p1, 2 * k), MipWord(p1, 2 * k + 1));
      std::memcpy(static_cast<void*>(out + i), v, sizeof(v));
    } else {
      const auto* q0 = reinterpret_cast<const TBpp32*>(p0);
      const auto* q1 = reinterpret_cast<const TBpp32*>(p1);
      for (int k = 0; k < 8; ++k) out[i + k] = Reduce32(q0[2 * k], q0[2 * k + 1], q1[2 * k], q1[2 * k + 1]);
    }
  }
  const auto* q0 = reinterpret_cast<const TBpp32*>(r0);
  const auto* q1 = reinterpret_cast<const TBpp32*>(r1);
  for (; i < n; ++i) out[i] = Reduce32(q0[2 * i], q0[2 * i + 1], q1[2 * i], q1[2 * i + 1]);
}

void MipReduceSpan32Scalar(const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  const auto* r0 = reinterpret_cast<const TBpp32*>(tile) + y * 128 + x;
  const auto* r1 = r0 + 128;
  for (int i = 0; i < n; ++i) out[i] = Reduce32(r0[2 * i], r0[2 * i + 1], r1[2 * i], r1[2 * i + 1]);
}

#ifdef SARN_MIP_X86
namespace {

#define SARN_MIP_AVX2 __attribute__((target("avx2,fma")))
#define SARN_MIP_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma")))

// Two pixels widened to 32-bit lanes, each channel times the pixel's alpha except
// the alpha itself.
SARN_MIP_AVX2 inline __m256i Weighed2(const unsigned char* p) {
  const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  const __m256i a = _mm256_shuffle_epi32(v, 0xFF);
  return _mm256_blend_epi32(_mm256_mullo_epi32(v, a), v, 0x88);
}

// Two neighbouring blocks whose top rows start at p0 and bottom rows at p1, as two
// pixels in the low 8 bytes. The alpha-weighted mean in 32-bit lanes: every shortcut
// of the scalar form gives the weighted mean's value, so one formula serves. The
// division is done in single precision: numerators (below 2^18) and alpha sums
// (below 2^10) convert exactly, and a correctly rounded quotient below 256 can
// neither reach the next integer nor fall below an exact one, so truncating it
// gives the integer quotient.
SARN_MIP_AVX2 inline __m128i ReducePair(const unsigned char* p0, const unsigned char* p1) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i sx = _mm256_add_epi32(Weighed2(p0), Weighed2(p1));
  const __m256i sy = _mm256_add_epi32(Weighed2(p0 + 8), Weighed2(p1 + 8));
  // Lanes b, g, r, alpha sum of block i, then of block i + 1.
  const __m256i t =
      _mm256_add_epi32(_mm256_permute2x128_si256(sx, sy, 0x20), _mm256_permute2x128_si256(sx, sy, 0x31));
  const __m256i sa = _mm256_shuffle_epi32(t, 0xFF);
  __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(t), _mm256_cvtepi32_ps(sa)));
  q = _mm256_andnot_si256(_mm256_cmpeq_epi32(sa, zero), q);
  q = _mm256_blend_epi32(q, _mm256_srli_epi32(t, 2), 0x88);
  q = _mm256_packus_epi32(q, q);
  q = _mm256_packus_epi16(q, q);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(q, _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0)));
}

// The blocks after the last whole group: pairs, then a last single block.
SARN_MIP_AVX2 inline void MipRowsTailAvx2(const unsigned char* r0, const unsigned char* r1, int i, int n,
                                          TBpp32* out) {
  for (; i + 2 <= n; i += 2)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), ReducePair(r0 + 8 * i, r1 + 8 * i));
  if (i < n) {
    const auto* q0 = reinterpret_cast<const TBpp32*>(r0) + 2 * i;
    const auto* q1 = reinterpret_cast<const TBpp32*>(r1) + 2 * i;
    out[i] = Reduce32(q0[0], q0[1], q1[0], q1[1]);
  }
}

// The plain means of the four blocks whose pixels a (top row) and b (bottom row)
// hold, in the low words of the four 64-bit lanes.
SARN_MIP_AVX2 inline __m256i MipOpaqueMean4(__m256i a, __m256i b) {
  const __m256i m = _mm256_set1_epi32(0x00FF00FF);
  __m256i lo = _mm256_add_epi32(_mm256_and_si256(a, m), _mm256_and_si256(b, m));
  __m256i hi = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 8), m),
                                _mm256_and_si256(_mm256_srli_epi32(b, 8), m));
  // Each lane's 16-bit sums stay below 1021, so adding the neighbouring pixel
  // through the 64-bit lane carries nothing across fields.
  lo = _mm256_add_epi64(lo, _mm256_srli_epi64(lo, 32));
  hi = _mm256_add_epi64(hi, _mm256_srli_epi64(hi, 32));
  return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(lo, 2), m),
                         _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(hi, 2), m), 8));
}

SARN_MIP_AVX2 void MipReduceRows32Avx2(const unsigned char* r0, const unsigned char* r1, int n, TBpp32* out) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const unsigned char* p0 = r0 + 8 * i;
    const unsigned char* p1 = r1 + 8 * i;
    const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0));
    const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0 + 32));
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1 + 32));
    const __m256i all = _mm256_and_si256(_mm256_and_si256(a0, a1), _mm256_and_si256(b0, b1));
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a0, a1), _mm256_or_si256(b0, b1));
    if (_mm256_testz_si256(any, alpha)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_setzero_si256());
    } else if (_mm256_testc_si256(all, alpha)) {
      const __m256i m0 = MipOpaqueMean4(a0, b0);
      const __m256i m1 = MipOpaqueMean4(a1, b1);
      // Words 0, 2 of each half of m0 and m1, in block order.
      const __m256i packed = _mm256_castps_si256(
          _mm256_shuffle_ps(_mm256_castsi256_ps(m0), _mm256_castsi256_ps(m1), _MM_SHUFFLE(2, 0, 2, 0)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    } else {
      for (int k = 0; k < 8; k += 2)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i + k), ReducePair(p0 + 8 * k, p1 + 8 * k));
    }
  }
  MipRowsTailAvx2(r0, r1, i, n, out);
}

// Four pixels widened to 32-bit lanes, each channel times the pixel's alpha except
// the alpha itself.
SARN_MIP_AVX512 inline __m512i MipWeighed4(const unsigned char* p) {
  const __m512i v = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return _mm512_mask_mullo_epi32(v, 0x7777, v, _mm512_shuffle_epi32(v, _MM_PERM_DDDD));
}

// The weighted means of the four blocks whose pixels start at p0 (top) and p1
// (bottom), as ReducePair computes them.
SARN_MIP_AVX512 inline __m128i MipWeighted4(const unsigned char* p0, const unsigned char* p1) {
  const __m512i s0 = _mm512_add_epi32(MipWeighed4(p0), MipWeighed4(p1));
  const __m512i s1 = _mm512_add_epi32(MipWeighed4(p0 + 16), MipWeighed4(p1 + 16));
  // Lanes b, g, r, alpha sum of blocks 0 .. 3: even pixels plus odd ones.
  const __m512i t = _mm512_add_epi32(_mm512_shuffle_i32x4(s0, s1, _MM_SHUFFLE(2, 0, 2, 0)),
                                     _mm512_shuffle_i32x4(s0, s1, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m512i sa = _mm512_shuffle_epi32(t, _MM_PERM_DDDD);
  const __mmask16 live = _mm512_test_epi32_mask(sa, sa);
  __m512i q = _mm512_maskz_cvttps_epi32(live, _mm512_div_ps(_mm512_cvtepi32_ps(t), _mm512_cvtepi32_ps(sa)));
  q = _mm512_mask_mov_epi32(q, 0x8888, _mm512_srli_epi32(t, 2));
  return _mm512_cvtepi32_epi8(q);
}

SARN_MIP_AVX512 void MipReduceRows32Avx512(const unsigned char* r0, const unsigned char* r1, int n, TBpp32* out) {
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i m = _mm512_set1_epi32(0x00FF00FF);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const unsigned char* p0 = r0 + 8 * i;
    const unsigned char* p1 = r1 + 8 * i;
    const __m512i a = _mm512_loadu_si512(p0);
    const __m512i b = _mm512_loadu_si512(p1);
    const __mmask16 opaque = _mm512_cmpeq_epi32_mask(_mm512_and_si512(_mm512_and_si512(a, b), alpha), alpha);
    if (opaque == 0xFFFF) {
      __m512i lo = _mm512_add_epi32(_mm512_and_si512(a, m), _mm512_and_si512(b, m));
      __m512i hi = _mm512_add_epi32(_mm512_and_si512(_mm512_srli_epi32(a, 8), m),
                                    _mm512_and_si512(_mm512_srli_epi32(b, 8), m));
      lo = _mm512_add_epi64(lo, _mm512_srli_epi64(lo, 32));
      hi = _mm512_add_epi64(hi, _mm512_srli_epi64(hi, 32));
      const __m512i v = _mm512_ternarylogic_epi32(_mm512_and_si512(_mm512_srli_epi32(lo, 2), m),
                                                  _mm512_slli_epi32(_mm512_srli_epi32(hi, 2), 8),
                                                  _mm512_set1_epi32(static_cast<int>(0xFF00FF00u)), 0xF8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm512_cvtepi64_epi32(v));
    } else if (_mm512_test_epi32_mask(_mm512_or_si512(a, b), alpha) == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_setzero_si256());
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), MipWeighted4(p0, p1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), MipWeighted4(p0 + 32, p1 + 32));
    }
  }
  MipRowsTailAvx2(r0, r1, i, n, out);
}

}  // namespace
#undef SARN_MIP_AVX2
#undef SARN_MIP_AVX512
#endif

namespace {

using RowsFn = void (*)(const unsigned char*, const unsigned char*, int, TBpp32*);

RowsFn Rows32For(TSimdLevel level) {
#ifdef SARN_MIP_X86
  if (level == TSimdLevel::Avx512) return MipReduceRows32Avx512;
  if (level == TSimdLevel::Avx2) return MipReduceRows32Avx2;
#endif
  (void)level;
  return MipReduceRows32Scalar;
}

RowsFn Rows32Best() {
  static const RowsFn rows = Rows32For(SimdLevelBest());
  return rows;
}

// The row pair kMipAhead pairs below is asked for while a pair is reduced: a tile
// read from memory crosses a page every four pairs, where the processor's own
// prefetching starts over.
constexpr int kMipAhead = 4;

void MipReduceTile32With(RowsFn rows, const unsigned char* tile, TBpp32* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    if (y + kMipAhead < 64) {
      const unsigned char* ahead = tile + 2 * (y + kMipAhead) * 512;
      for (int i = 0; i < 1024; i += 64) __builtin_prefetch(ahead + i, 0, 3);
    }
    rows(tile + 2 * y * 512, tile + (2 * y + 1) * 512, 64, dst + y * dstStride);
  }
}

}  // namespace

void MipReduceRows32(const unsigned char* r0, const unsigned char* r1, int n, TBpp32* out) {
  Rows32Best()(r0, r1, n, out);
}

bool MipReduceRows32At(TSimdLevel level, const unsigned char* r0, const unsigned char* r1, int n, TBpp32* out) {
  if (!SimdLevelAvailable(level)) return false;
  Rows32For(level)(r0, r1, n, out);
  return true;
}

void MipReduceTile32(const unsigned char* tile, TBpp32* dst, int dstStride) {
  MipReduceTile32With(Rows32Best(), tile, dst, dstStride);
}

bool MipReduceTile32At(TSimdLevel level, const unsigned char* tile, TBpp32* dst, int dstStride) {
  if (!SimdLevelAvailable(level)) return false;
  MipReduceTile32With(Rows32For(level), tile, dst, dstStride);
  return true;
}

void MipReduceSpan32(const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  const unsigned char* r0 = tile + (y * 128 + x) * 4;
  Rows32Best()(r0, r0 + 512, n, out);
}

bool MipReduceSpan32At(TSimdLevel level, const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  if (!SimdLevelAvailable(level)) return false;
  const unsigned char* r0 = tile + (y * 128 + x) * 4;
  Rows32For(level)(r0, r0 + 512, n, out);
  return true;
}

void MipReduceSpan8(const unsigned char* tile, int x, int y, int n, TBpp8* out) {
  const unsigned char* r0 = tile + y * 128 + x;
  const unsigned char* r1 = r0 + 128;
  for (int i = 0; i < n; ++i) {
    out[i] = TBpp8(static_cast<uint8_t>((r0[2 * i] + r0[2 * i + 1] + r1[2 * i] + r1[2 * i + 1]) >> 2));
  }
}

void MipReduceSpan1(const unsigned char* tile, int x, int y, int n, TBpp8* out) {
  for (int i = 0; i < n; ++i) out[i] = MipReduce1(tile, x + 2 * i, y);
}

void MipReduceTile8(const unsigned char* tile, TBpp8* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    const unsigned char* r0 = tile + (2 * y) * 128;
    const unsigned char* r1 = r0 + 128;
    TBpp8* out = dst + y * dstStride;
    for (int x = 0; x < 64; ++x) {
      out[x] = TBpp8(static_cast<uint8_t>((r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) >> 2));
    }
  }
}

void MipReduceTile1(const unsigned char* tile, TBpp8* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    TBpp8* out = dst + y * dstStride;
    for (int x = 0; x < 64; ++x) out[x] = MipReduce1(tile, 2 * x, 2 * y);
  }
}

}  // namespace sarn
