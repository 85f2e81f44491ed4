#include "engine/raster/rot_blend_span.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SARN_ROT_X86 1
#endif

namespace sarn {
namespace {

// Blue, green and red of a pixel word spread into three 16-bit lanes.
inline uint64_t RotLanes(uint32_t p) {
  return (p & 0xFFu) | (static_cast<uint64_t>(p & 0xFF00u) << 8) |
         (static_cast<uint64_t>(p & 0xFF0000u) << 16);
}

// One sample. The weights add up to 255, so each lane of w00 c00 + ... + w11 c11 +
// 510 stays within 16 bits and the three channels are summed at once.
inline uint32_t RotBlendOne(const TBpp32* p, int stride, int64_t u, int64_t v) {
  uint32_t p00, p10, p01, p11;
  std::memcpy(&p00, p, 4);
  std::memcpy(&p10, p + 1, 4);
  std::memcpy(&p01, p + stride, 4);
  std::memcpy(&p11, p + stride + 1, 4);
  if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
  const uint32_t fx = static_cast<uint32_t>(u >> 8) & 255;
  const uint32_t fy = static_cast<uint32_t>(v >> 8) & 255;
  const uint32_t w00 = ((256 - fx) * (255 - fy)) >> 8;
  const uint32_t w10 = ((fx + 1) * (255 - fy)) >> 8;
  const uint32_t w01 = ((256 - fx) * fy) >> 8;
  const uint32_t w11 = 255 - w00 - w10 - w01;
  const uint64_t sum = w00 * RotLanes(p00) + w10 * RotLanes(p10) + w01 * RotLanes(p01) +
                       w11 * RotLanes(p11) + 0x01FE01FE01FEull;
  return 0xFF000000u | static_cast<uint32_t>(((sum >> 8) & 0xFFu) | ((sum >> 16) & 0xFF00u) |
                                             ((sum >> 24) & 0xFF0000u));
}

void RotBlendSpanScalar(const TBpp32* src, int stride, int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                        TBpp32* out) {
  for (int k = 0; k < n; ++k, u += du, v += dv) {
    const TBpp32* p = src + static_cast<size_t>(v >> 16) * static_cast<size_t>(stride) +
                      static_cast<size_t>(u >> 16);
    out[k] = TBpp32(RotBlendOne(p, stride, u, v));
  }
}

#ifdef SARN_ROT_X86
// A weight in both 16-bit halves of its lane.
__attribute__((target("avx2"))) inline __m256i RotPairWeight(__m256i w) {
  return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Blue and red, each times its weight, plus green times its weight, added to the
// running sums.
__attribute__((target("avx2"))) inline void RotWeigh(__m256i p, __m256i w, __m256i* rb, __m256i* g) {
  const __m256i mask = _mm256_set1_epi32(0x00FF00FF);
  *rb = _mm256_add_epi16(*rb, _mm256_mullo_epi16(_mm256_and_si256(p, mask), w));
  *g = _mm256_add_epi16(*g, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xFF)), w));
}

// The pixels at the eight indices and their right-hand neighbours: each pair is one
// 64-bit load, then the left pixels and the right ones are sorted apart.
// The pairs are read with plain loads: a hardware gather waits on each of its
// elements in turn on some processors, and the loads below run side by side.
__attribute__((target("avx2"))) inline void RotGatherPairs(const int* row, const int32_t* at, __m256i* left,
                                                          __m256i* right) {
  long long q[8];
  for (int j = 0; j < 8; ++j) std::memcpy(&q[j], row + at[j], 8);
  const __m256 lo = _mm256_castsi256_ps(_mm256_setr_epi64x(q[0], q[1], q[2], q[3]));
  const __m256 hi = _mm256_castsi256_ps(_mm256_setr_epi64x(q[4], q[5], q[6], q[7]));
  // Within each 128-bit half: samples 0 1 4 5 | 2 3 6 7, put back in order.
  const __m256i l = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256i r = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
  *left = _mm256_permute4x64_epi64(l, _MM_SHUFFLE(3, 1, 2, 0));
  *right = _mm256_permute4x64_epi64(r, _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight samples at a time: the four pixels of each block are gathered as two pairs,
// and blue with red and green alone are weighed in 16-bit halves of 32-bit lanes (a
// channel times a weight is at most 255 x 255, the four products plus 510 at most
// 65535, so no half carries into the next) to give the scalar sums' bytes exactly.
__attribute__((target("avx2"))) void RotBlendSpanAvx2(const TBpp32* src, int stride, int64_t u, int64_t v,
                                                     int64_t du, int64_t dv, int n, TBpp32* out) {
  const int* base = reinterpret_cast<const int*>(src);
  // Positions inside the source fit 31 bits (the caller checked the size), and so
  // does the distance between the first and the last of eight inside the span.
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i laneU = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(du)));
  const __m256i laneV = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(dv)));
  const __m256i ws = _mm256_set1_epi32(stride);
  const __m256i c255 = _mm256_set1_epi32(255);
  const __m256i c256 = _mm256_set1_epi32(256);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i rbMask = _mm256_set1_epi32(0x00FF00FF);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i g8Mask = _mm256_set1_epi32(0xFF00);
  int k = 0;
  for (; k + 8 <= n; k += 8, u += 8 * du, v += 8 * dv) {
    const __m256i ui = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(u)), laneU);
    const __m256i vi = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(v)), laneV);
    const __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vi, 16), ws), _mm256_srli_epi32(ui, 16));
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), idx);
    __m256i p00, p10, p01, p11;
    RotGatherPairs(base, at, &p00, &p10);
    RotGatherPairs(base + stride, at, &p01, &p11);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(ui, 8), c255);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vi, 8), c255);
    const __m256i ix = _mm256_sub_epi32(c256, fx);
    const __m256i iy = _mm256_sub_epi32(c255, fy);
    const __m256i w00 = _mm256_srli_epi32(_mm256_mullo_epi32(ix, iy), 8);
    const __m256i w10 = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(fx, one), iy), 8);
    const __m256i w01 = _mm256_srli_epi32(_mm256_mullo_epi32(ix, fy), 8);
    const __m256i w11 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(c255, w00), w10), w01);
    __m256i sRB = _mm256_set1_epi32(0x01FE01FE);
    __m256i sG = _mm256_set1_epi32(0x1FE);
    RotWeigh(p00, RotPairWeight(w00), &sRB, &sG);
    RotWeigh(p10, RotPairWeight(w10), &sRB, &sG);
    RotWeigh(p01, RotPairWeight(w01), &sRB, &sG);
    RotWeigh(p11, RotPairWeight(w11), &sRB, &sG);
    const __m256i blended = _mm256_or_si256(
        alpha, _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sRB, 8), rbMask), _mm256_and_si256(sG, g8Mask)));
    const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(p00, p10), _mm256_cmpeq_epi32(p00, p01)),
                                          _mm256_cmpeq_epi32(p00, p11));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_blendv_epi8(blended, p00, same));
  }
  if (k < n) RotBlendSpanScalar(src, stride, u, v, du, dv, n - k, out + k);
}
#endif

using RotSpanFn = void (*)(const TBpp32*, int, int64_t, int64_t, int64_t, int64_t, int, TBpp32*);

RotSpanFn RotSpanFor(TSimdLevel level) {
#ifdef SARN_ROT_X86
  if (level != TSimdLevel::Base) return RotBlendSpanAvx2;
#endif
  (void)level;
  return RotBlendSpanScalar;
}

// Whether every gathered index (block and its right and lower neighbours) fits the
// 32-bit signed index of a gather, and every position the 31 bits of a lane.
bool RotFitsGather(int stride, int rows) {
  return stride > 0 && rows > 0 && int64_t{stride} < 32768 && int64_t{rows} < 32768 &&
         int64_t{stride} * (int64_t{rows} + 1) < (int64_t{1} << 31) - 2;
}

void RotBlendSpanWith(RotSpanFn fn, const TBpp32* src, int stride, int rows, int64_t u, int64_t v, int64_t du,
                      int64_t dv, int n, TBpp32* out) {
  if (n <= 0) return;
  if (!RotFitsGather(stride, rows)) fn = RotBlendSpanScalar;
  fn(src, stride, u, v, du, dv, n, out);
}

}  // namespace

void RotBlendSpan32(const TBpp32* src, int stride, int rows, int64_t u, int64_t v, int64_t du, int64_t dv,
                    int n, TBpp32* out) {
  static const RotSpanFn fn = RotSpanFor(SimdLevelBest());
  RotBlendSpanWith(fn, src, stride, rows, u, v, du, dv, n, out);
}

bool RotBlendSpan32At(TSimdLevel level, const TBpp32* src, int stride, int rows, int64_t u, int64_t v,
                      int64_t du, int64_t dv, int n, TBpp32* out) {
  if (!SimdLevelAvailable(level)) return false;
  RotBlendSpanWith(RotSpanFor(level), src, stride, rows, u, v, du, dv, n, out);
  return true;
}

}  // namespace sarn
