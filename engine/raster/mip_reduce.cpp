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

void MipReduceTile32(const unsigned char* tile, TBpp32* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    const unsigned char* b0 = tile + (2 * y) * 512;
    const unsigned char* b1 = b0 + 512;
    auto w0 = [b0](int i) {
      uint32_t v;
      std::memcpy(&v, b0 + 4 * i, 4);
      return v;
    };
    auto w1 = [b1](int i) {
      uint32_t v;
      std::memcpy(&v, b1 + 4 * i, 4);
      return v;
    };
    // Whole block rows that are opaque (painted areas) or transparent (empty areas)
    // are common; they take loops on words that the compiler vectorises. With every
    // alpha 255 the plain mean of all four bytes is the weighted mean.
    uint32_t andW = 0xFFFFFFFFu, orW = 0;
    for (int i = 0; i < 128; ++i) {
      andW &= w0(i) & w1(i);
      orW |= w0(i) | w1(i);
    }
    TBpp32* o = dst + y * dstStride;
    if ((orW >> 24) == 0) {
      std::memset(static_cast<void*>(o), 0, 64 * 4);
      continue;
    }
    if ((andW >> 24) == 255) {
      uint32_t out[64];
      for (int x = 0; x < 64; ++x) {
        // Two channels in 16-bit lanes per word: b and r, then g and a.
        const uint32_t a = w0(2 * x), b = w0(2 * x + 1), c = w1(2 * x), d = w1(2 * x + 1);
        const uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
        const uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                            ((d >> 8) & 0x00FF00FFu);
        out[x] = ((lo >> 2) & 0x00FF00FFu) | (((hi >> 2) & 0x00FF00FFu) << 8);
      }
      std::memcpy(static_cast<void*>(o), out, sizeof(out));
      continue;
    }
    // Partly transparent rows take the weighted mean, vectorised where the
    // processor allows.
    MipReduceSpan32(tile, 0, 2 * y, 64, o);
  }
}

void MipReduceSpan32Scalar(const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  const auto* r0 = reinterpret_cast<const TBpp32*>(tile) + y * 128 + x;
  const auto* r1 = r0 + 128;
  for (int i = 0; i < n; ++i) out[i] = Reduce32(r0[2 * i], r0[2 * i + 1], r1[2 * i], r1[2 * i + 1]);
}

#ifdef SARN_MIP_X86
namespace {

// Two pixels widened to 32-bit lanes, each channel times the pixel's alpha except
// the alpha itself.
__attribute__((target("avx2"))) inline __m256i Weighed2(const unsigned char* p) {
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
__attribute__((target("avx2"))) inline __m128i ReducePair(const unsigned char* p0, const unsigned char* p1) {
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

__attribute__((target("avx2"))) void MipReduceSpan32Avx2(const unsigned char* tile, int x, int y, int n,
                                                         TBpp32* out) {
  const unsigned char* r0 = tile + (y * 128 + x) * 4;
  const unsigned char* r1 = r0 + 512;
  int i = 0;
  for (; i + 2 <= n; i += 2)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), ReducePair(r0 + 8 * i, r1 + 8 * i));
  // A last single block takes the pair form too while the tile has a block after
  // it; only its own value is kept.
  if (i < n && x + 2 * i + 4 <= 128) {
    const int v = _mm_cvtsi128_si32(ReducePair(r0 + 8 * i, r1 + 8 * i));
    std::memcpy(static_cast<void*>(out + i), &v, 4);
    ++i;
  }
  if (i < n) MipReduceSpan32Scalar(tile, x + 2 * i, y, n - i, out + i);
}

}  // namespace
#endif

namespace {

using SpanFn = void (*)(const unsigned char*, int, int, int, TBpp32*);

SpanFn Span32For(TSimdLevel level) {
#ifdef SARN_MIP_X86
  if (level != TSimdLevel::Base) return MipReduceSpan32Avx2;
#endif
  (void)level;
  return MipReduceSpan32Scalar;
}

}  // namespace

void MipReduceSpan32(const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  static const SpanFn span = Span32For(SimdLevelBest());
  span(tile, x, y, n, out);
}

bool MipReduceSpan32At(TSimdLevel level, const unsigned char* tile, int x, int y, int n, TBpp32* out) {
  if (!SimdLevelAvailable(level)) return false;
  Span32For(level)(tile, x, y, n, out);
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
