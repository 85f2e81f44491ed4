/*
 * Applies a block of 8-bit dab weights to rows of pixels: MaxBlockRows8 raises each 8-bit pixel to
 * its weight, and OwnColourBlockRows32 composes one colour at each nonzero weight onto 32-bit
 * pixels while keeping the destination's own alpha. OwnColourPixel holds the per-pixel rule; the
 * AVX2 and AVX-512 kernels compute it in lanes for pixels that are opaque, transparent or already
 * of the colour, and hand every other active pixel back to it. The kernel is chosen on first use
 * from the best SIMD level, with the plain loop when none applies.
 */
#include "engine/draw/dab_block_rows.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only on x86 builds; the AVX kernels carry their own target attributes, and without this
// macro OwnColourRowsFor returns null for every level.
#define TAVRIK_DAB_BLOCK_X86 1
#endif

namespace sarn {
namespace {

// One pixel of the colour at weight k (not 0) onto the destination's alpha.
inline void OwnColourPixel(TBpp32* p, int k, const TBpp32& c) {
  // n is the colour's alpha times the weight, 0 to 65025, and a its 8-bit form: alpha 255 at
  // weight 128 gives n 32640 and a 128.
  const int n = c.a * k;
  const int a = n / 255;
  const int dA = p->a;
  // A transparent pixel has no colour to keep, so it takes the colour outright with alpha a.
  if (dA == 0) {
    *p = c;
    p->a = static_cast<uint8_t>(a);
  } else if (dA == 255) {
    p->b = static_cast<uint8_t>((c.b * a + p->b * (255 - a)) / 255);
    p->g = static_cast<uint8_t>((c.g * a + p->g * (255 - a)) / 255);
    p->r = static_cast<uint8_t>((c.r * a + p->r * (255 - a)) / 255);
  } else if (p->b == c.b && p->g == c.g && p->r == c.r) {
    p->a = static_cast<uint8_t>((n + (255 - a) * dA) / 255);
  } else {
    // W > 0: either dA weighs in (a < 255) or n is at least 65025.
    const int w = n + (255 - a) * dA;
    // Channels are averaged with weight n for the colour and (255 - a) dA for the destination: dA
    // 100 with n 32640 gives w 45340 and alpha 177.
    const int dw = (255 - a) * dA;
    p->b = static_cast<uint8_t>((p->b * dw + c.b * n) / w);
    p->g = static_cast<uint8_t>((p->g * dw + c.g * n) / w);
    p->r = static_cast<uint8_t>((p->r * dw + c.r * n) / w);
    p->a = static_cast<uint8_t>(w / 255);
  }
}

#if defined(TAVRIK_DAB_BLOCK_X86)
// In 32-bit lanes: floor(x / 255) for x <= 65535 as (x + ((x + 1) >> 8) + 1) >> 8;
// the grown alpha floor(w / 255), w < 2^17, as the truncated float (w + 0.5) / 255,
// exact over that range. A transparent pixel takes the colour and alpha floor(n /
// 255), n = alpha x k; a pixel of the colour the grown alpha floor((n + (255 -
// floor(n / 255)) dA) / 255), which is the same for dA = 0; an opaque one mixes
// each channel, floor((c a + d (255 - a)) / 255), and stays opaque.

__attribute__((target("avx2,fma"))) inline __m256i OwnDiv255Avx2(__m256i x) {
  // 254 gives 0, 255 gives 1 and 65025 gives 255; the biased shift matches x / 255 up to 65535,
  // which n and every channel sum c a + d (255 - a) stay within.
  const __m256i one = _mm256_set1_epi32(1);
  return _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_add_epi32(x, one), 8)), one), 8);
}

// Eight pixels per step against eight weight bytes; x walks whole groups of eight, so each row is
// read and written up to the next multiple of eight at or past width.
__attribute__((target("avx2,fma"))) void OwnColourRowsAvx2(TBpp32* dst, int stride, const uint8_t* k,
                                                           int kStride, int width, int rows, TBpp32 c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i full = _mm256_set1_epi32(255);
  const __m256i opaqueAlpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i colourRgb = _mm256_set1_epi32(static_cast<int32_t>(c.Word() & 0x00FFFFFFu));
  const __m256i alpha = _mm256_set1_epi32(c.a);
  const __m256i cb = _mm256_set1_epi32(c.b);
  const __m256i cg = _mm256_set1_epi32(c.g);
  const __m256i cr = _mm256_set1_epi32(c.r);
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 inv255 = _mm256_set1_ps(1.0f / 255.0f);
  for (int y = 0; y < rows; ++y) {
    TBpp32* row = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* kr = k + static_cast<ptrdiff_t>(y) * kStride;
    for (int x = 0; x < width; x += 8) {
      int64_t k8;
      __builtin_memcpy(&k8, kr + x, sizeof(k8));
      // All eight weights are zero, so the pixels stay as they are and are not even loaded.
      if (k8 == 0) continue;
      auto* p = reinterpret_cast<__m256i*>(row + x);
      const __m256i d = _mm256_loadu_si256(p);
      const __m256i kk = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(k8));
      const __m256i dA = _mm256_srli_epi32(d, 24);
      const __m256i active = _mm256_cmpgt_epi32(kk, zero);
      const __m256i opaque = _mm256_cmpeq_epi32(dA, full);
      // same marks pixels that are not opaque and either already have the colour or are
      // transparent; both kinds take colourRgb with the grown alpha.
      const __m256i same = _mm256_andnot_si256(
          opaque, _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(d, rgbMask), colourRgb),
                                  _mm256_cmpeq_epi32(dA, zero)));
      // vector marks the active lanes this pass finishes; active lanes outside it are left to
      // OwnColourPixel below.
      const __m256i vector = _mm256_and_si256(active, _mm256_or_si256(opaque, same));
      const __m256i n = _mm256_mullo_epi32(kk, alpha);
      const __m256i a = OwnDiv255Avx2(n);
      const __m256i ia = _mm256_sub_epi32(full, a);
      const __m256i w = _mm256_add_epi32(n, _mm256_mullo_epi32(ia, dA));
      const __m256i grown =
          _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(_mm256_cvtepi32_ps(w), half), inv255));
      const __m256i outSame = _mm256_or_si256(colourRgb, _mm256_slli_epi32(grown, 24));
      const __m256i db = _mm256_and_si256(d, byte);
      const __m256i dg = _mm256_and_si256(_mm256_srli_epi32(d, 8), byte);
      const __m256i dr = _mm256_and_si256(_mm256_srli_epi32(d, 16), byte);
      const __m256i ob =
          OwnDiv255Avx2(_mm256_add_epi32(_mm256_mullo_epi32(cb, a), _mm256_mullo_epi32(db, ia)));
      const __m256i og =
          OwnDiv255Avx2(_mm256_add_epi32(_mm256_mullo_epi32(cg, a), _mm256_mullo_epi32(dg, ia)));
      const __m256i orr =
          OwnDiv255Avx2(_mm256_add_epi32(_mm256_mullo_epi32(cr, a), _mm256_mullo_epi32(dr, ia)));
      const __m256i outOpaque = _mm256_or_si256(_mm256_or_si256(ob, _mm256_slli_epi32(og, 8)),
                                                _mm256_or_si256(_mm256_slli_epi32(orr, 16), opaqueAlpha));
      // Opaque lanes take the mixed channels and all others outSame; blendv picks by each byte's
      // top bit, which the all-ones or all-zero lane masks set alike across the lane.
      const __m256i out = _mm256_blendv_epi8(outSame, outOpaque, opaque);
      // Lanes outside vector are written back with their old value, so this store has to come
      // before the scalar pass, which would otherwise be overwritten.
      _mm256_storeu_si256(p, _mm256_blendv_epi8(d, out, vector));
      // Partly transparent pixels of another colour, one by one.
      unsigned others =
          static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(vector, active))));
      while (others != 0) {
        // One bit per remaining lane, lowest first; each pass clears the bit it handles.
        const int i = __builtin_ctz(others);
        others &= others - 1;
        OwnColourPixel(row + x + i, kr[x + i], c);
      }
    }
  }
}

__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma"))) inline __m512i OwnDiv255Avx512(__m512i x) {
  const __m512i one = _mm512_set1_epi32(1);
  return _mm512_srli_epi32(
      _mm512_add_epi32(_mm512_add_epi32(x, _mm512_srli_epi32(_mm512_add_epi32(x, one), 8)), one), 8);
}

// Sixteen pixels per step with mask registers and the same lane rules as the AVX2 kernel; rows are
// likewise touched up to the next multiple of sixteen at or past width.
__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma"))) void OwnColourRowsAvx512(
    TBpp32* dst, int stride, const uint8_t* k, int kStride, int width, int rows, TBpp32 c) {
  const __m512i rgbMask = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i byte = _mm512_set1_epi32(0xFF);
  const __m512i full = _mm512_set1_epi32(255);
  const __m512i opaqueAlpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i colourRgb = _mm512_set1_epi32(static_cast<int32_t>(c.Word() & 0x00FFFFFFu));
  const __m512i alpha = _mm512_set1_epi32(c.a);
  const __m512i cb = _mm512_set1_epi32(c.b);
  const __m512i cg = _mm512_set1_epi32(c.g);
  const __m512i cr = _mm512_set1_epi32(c.r);
  const __m512 half = _mm512_set1_ps(0.5f);
  const __m512 inv255 = _mm512_set1_ps(1.0f / 255.0f);
  for (int y = 0; y < rows; ++y) {
    TBpp32* row = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* kr = k + static_cast<ptrdiff_t>(y) * kStride;
    for (int x = 0; x < width; x += 16) {
      const __m512i kk = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kr + x)));
      // active holds the lanes of nonzero weight; a group with none is skipped before the pixels
      // are loaded.
      const __mmask16 active = _mm512_test_epi32_mask(kk, kk);
      if (active == 0) continue;
      const __m512i d = _mm512_loadu_si512(row + x);
      const __m512i dA = _mm512_srli_epi32(d, 24);
      const __mmask16 opaque = _mm512_cmpeq_epi32_mask(dA, full);
      const __mmask16 same =
          static_cast<__mmask16>(~opaque & (_mm512_cmpeq_epi32_mask(_mm512_and_si512(d, rgbMask), colourRgb) |
                                            _mm512_testn_epi32_mask(dA, dA)));
      const __mmask16 vector = static_cast<__mmask16>(active & (opaque | same));
      const __m512i n = _mm512_mullo_epi32(kk, alpha);
      const __m512i a = OwnDiv255Avx512(n);
      const __m512i ia = _mm512_sub_epi32(full, a);
      const __m512i w = _mm512_add_epi32(n, _mm512_mullo_epi32(ia, dA));
      const __m512i grown =
          _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_add_ps(_mm512_cvtepi32_ps(w), half), inv255));
      const __m512i outSame = _mm512_or_si512(colourRgb, _mm512_slli_epi32(grown, 24));
      __m512i out = outSame;
      // The channel mixing runs only when some active lane is opaque; otherwise every lane of
      // vector takes outSame.
      if (opaque & active) {
        const __m512i db = _mm512_and_si512(d, byte);
        const __m512i dg = _mm512_and_si512(_mm512_srli_epi32(d, 8), byte);
        const __m512i dr = _mm512_and_si512(_mm512_srli_epi32(d, 16), byte);
        const __m512i ob =
            OwnDiv255Avx512(_mm512_add_epi32(_mm512_mullo_epi32(cb, a), _mm512_mullo_epi32(db, ia)));
        const __m512i og =
            OwnDiv255Avx512(_mm512_add_epi32(_mm512_mullo_epi32(cg, a), _mm512_mullo_epi32(dg, ia)));
        const __m512i orr =
            OwnDiv255Avx512(_mm512_add_epi32(_mm512_mullo_epi32(cr, a), _mm512_mullo_epi32(dr, ia)));
        const __m512i outOpaque = _mm512_or_si512(_mm512_or_si512(ob, _mm512_slli_epi32(og, 8)),
                                                  _mm512_or_si512(_mm512_slli_epi32(orr, 16), opaqueAlpha));
        out = _mm512_mask_blend_epi32(opaque, outSame, outOpaque);
      }
      // The masked store leaves lanes outside vector untouched in memory, so here the scalar pass
      // does not depend on the store's order.
      _mm512_mask_storeu_epi32(row + x, vector, out);
      // Partly transparent pixels of another colour, one by one.
      unsigned others = static_cast<unsigned>(active & ~vector) & 0xFFFFu;
      while (others != 0) {
        const int i = __builtin_ctz(others);
        others &= others - 1;
        OwnColourPixel(row + x + i, kr[x + i], c);
      }
    }
  }
}
#endif

}  // namespace

// Raises each 8-bit pixel to its weight, so where dabs overlap the larger value wins.
void MaxBlockRows8Plain(uint8_t* dst, int stride, const uint8_t* w, int wStride, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* k = w + static_cast<ptrdiff_t>(y) * wStride;
    for (int x = 0; x < width; ++x) d[x] = std::max(d[x], k[x]);
  }
}

void MaxBlockRows8(uint8_t* dst, int stride, const uint8_t* w, int wStride, int width, int rows) {
#if defined(__SSE2__)
  // Sixteen bytes a step: the rows of the dabs this serves are 16 to 64 wide.
  for (int y = 0; y < rows; ++y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* k = w + static_cast<ptrdiff_t>(y) * wStride;
    // Sixteen bytes per step, so each row is touched up to the next multiple of sixteen at or past
    // width.
    for (int x = 0; x < width; x += 16) {
      auto* p = reinterpret_cast<__m128i*>(d + x);
      _mm_storeu_si128(
          p, _mm_max_epu8(_mm_loadu_si128(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + x))));
    }
  }
#else
  MaxBlockRows8Plain(dst, stride, w, wStride, width, rows);
#endif
}

void OwnColourBlockRows32Plain(TBpp32* dst, int stride, const uint8_t* k, int kStride, int width, int rows,
                               TBpp32 colour) {
  // Per-pixel loop: a zero weight leaves the pixel as it is, every other weight goes through
  // OwnColourPixel.
  for (int y = 0; y < rows; ++y) {
    TBpp32* row = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* kr = k + static_cast<ptrdiff_t>(y) * kStride;
    for (int x = 0; x < width; ++x) {
      if (kr[x] != 0) OwnColourPixel(row + x, kr[x], colour);
    }
  }
}

namespace {

using TOwnColourRows = void (*)(TBpp32*, int, const uint8_t*, int, int, int, TBpp32);

// Kernel for one level, or null when the level is not available, the build is not x86, or the
// level is neither AVX-512 nor AVX2.
TOwnColourRows OwnColourRowsFor(TSimdLevel level) {
#if defined(TAVRIK_DAB_BLOCK_X86)
  if (!SimdLevelAvailable(level)) return nullptr;
  if (level == TSimdLevel::Avx512) return OwnColourRowsAvx512;
  if (level == TSimdLevel::Avx2) return OwnColourRowsAvx2;
#else
  (void)level;
#endif
  return nullptr;
}

TOwnColourRows BestOwnColourRows() {
  // Chosen on the first call and kept; a function-local static is initialised once even when
  // several threads arrive together.
  static const TOwnColourRows best = OwnColourRowsFor(SimdLevelBest());
  return best;
}

}  // namespace

bool OwnColourBlockRows32At(TSimdLevel level, TBpp32* dst, int stride, const uint8_t* k, int kStride,
                            int width, int rows, TBpp32 colour) {
  const TOwnColourRows rowsAt = OwnColourRowsFor(level);
  // No kernel for this level: returns false with dst untouched, without falling back to the plain
  // loop.
  if (!rowsAt) return false;
  rowsAt(dst, stride, k, kStride, width, rows, colour);
  return true;
}

// False means OwnColourBlockRows32 runs the plain loop.
bool OwnColourBlockRows32Available() { return BestOwnColourRows() != nullptr; }

void OwnColourBlockRows32(TBpp32* dst, int stride, const uint8_t* k, int kStride, int width, int rows,
                          TBpp32 colour) {
  if (const TOwnColourRows best = BestOwnColourRows()) {
    best(dst, stride, k, kStride, width, rows, colour);
  } else {
    OwnColourBlockRows32Plain(dst, stride, k, kStride, width, rows, colour);
  }
}

}  // namespace sarn
