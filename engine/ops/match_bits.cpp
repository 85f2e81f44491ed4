/*
 * Compares a row of 32-bit pixels with one colour into a bit per pixel, then reads the runs of set
 * bits out of those words. MatchWordBits picks a plain, AVX2 or AVX-512 kernel once and clears the
 * bits past the row's end. MatchWordBitsAt runs a named kernel instead, when the processor has it.
 * BitRuns expects those cleared trailing bits, since it scans whole words.
 */
#include "engine/ops/match_bits.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <immintrin.h>

namespace sarn {
namespace {

// The last word keeps only the bits of pixels inside the row.
void ClearPastEnd(int n, uint64_t* bits) {
  // For n = 70, bits[1] is masked with 0x3F, keeping only bits 64 to 69.
  if (n % 64 != 0) bits[n / 64] &= (uint64_t{1} << (n % 64)) - 1;
}

void MatchWordBitsBase(const TBpp32* p, int n, uint32_t target, uint64_t* bits) {
  // The last word may be partial: end stops at n, so no pixel past the row is read.
  for (int w = 0; w * 64 < n; ++w) {
    const int end = std::min(64, n - w * 64);
    uint64_t word = 0;
    for (int i = 0; i < end; ++i) word |= uint64_t{p[w * 64 + i].Word() == target} << i;
    bits[w] = word;
  }
}

// Eight pixels a compare, their lanes' sign bits gathered.
__attribute__((target("avx2,fma"))) void MatchWordBitsAvx2(const TBpp32* p, int n, uint32_t target,
                                                          uint64_t* bits) {
  const __m256i t = _mm256_set1_epi32(static_cast<int>(target));
  int w = 0;
  // Only whole 64-pixel words go through the vector compare; the remaining tail goes to the plain
  // loop.
  for (; w * 64 + 64 <= n; ++w) {
    uint64_t word = 0;
    for (int q = 0; q < 8; ++q) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + w * 64 + q * 8));
      const uint64_t m = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, t))));
      // Each compare yields one bit per lane, so 8 pixels fill 8 bits, and block q lands at bit q
      // * 8.
      word |= m << (q * 8);
    }
    bits[w] = word;
  }
  if (w * 64 < n) MatchWordBitsBase(p + w * 64, n - w * 64, target, bits + w);
}

// Sixteen pixels a compare, straight into a mask register.
__attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma"))) void MatchWordBitsAvx512(const TBpp32* p, int n,
                                                                                      uint32_t target,
                                                                                      uint64_t* bits) {
  const __m512i t = _mm512_set1_epi32(static_cast<int>(target));
  int w = 0;
  for (; w * 64 + 64 <= n; ++w) {
    const TBpp32* q = p + w * 64;
    const uint64_t m0 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(q), t);
    const uint64_t m1 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(q + 16), t);
    const uint64_t m2 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(q + 32), t);
    const uint64_t m3 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(q + 48), t);
    bits[w] = m0 | (m1 << 16) | (m2 << 32) | (m3 << 48);
  }
  if (w * 64 < n) {
    // The tail through masked loads, which read nothing past the row.
    uint64_t word = 0;
    for (int k = 0; w * 64 + k * 16 < n; ++k) {
      const int left = n - w * 64 - k * 16;
      // For n = 70 with w = 1, left is 6 and the mask is 0x3F; the loop stops once k * 16 reaches
      // the tail's length.
      const __mmask16 in = left >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << left) - 1);
      const __m512i v = _mm512_maskz_loadu_epi32(in, p + w * 64 + k * 16);
      word |= static_cast<uint64_t>(_mm512_mask_cmpeq_epi32_mask(in, v, t)) << (k * 16);
    }
    bits[w] = word;
  }
}

using MatchFn = void (*)(const TBpp32*, int, uint32_t, uint64_t*);

MatchFn MatchFor(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return MatchWordBitsAvx512;
    case TSimdLevel::Avx2:
      return MatchWordBitsAvx2;
    default:
      return MatchWordBitsBase;
  }
}

}  // namespace

void MatchWordBits(const TBpp32* p, int n, uint32_t target, uint64_t* bits) {
  // The kernel is chosen on the first call and reused after, even when that call has n <= 0.
  static const MatchFn run = MatchFor(SimdLevelBest());
  if (n <= 0) return;
  run(p, n, target, bits);
  ClearPastEnd(n, bits);
}

bool MatchWordBitsAt(TSimdLevel level, const TBpp32* p, int n, uint32_t target, uint64_t* bits) {
  if (!SimdLevelAvailable(level)) return false;
  // An empty row counts as success with nothing written.
  if (n <= 0) return true;
  MatchFor(level)(p, n, target, bits);
  ClearPastEnd(n, bits);
  return true;
}

void BitRuns(const uint64_t* bits, int n, std::vector<TBitRun>& runs) {
  bool in = false;
  int start = 0;
  for (int w = 0; w * 64 < n; ++w) {
    // Inside a run the word is read inverted, so that the next set bit is always
    // where the run starts or ends.
    const uint64_t word = bits[w];
    int pos = 0;
    while (pos < 64) {
      // A run can cross a word boundary: in and start carry over into the next word.
      const uint64_t look = (in ? ~word : word) >> pos;
      if (look == 0) break;
      // For word 0b0110: start becomes 1, then the inverted word's next set bit is at 3, giving
      // the run [1, 3).
      pos += std::countr_zero(look);
      if (in) {
        runs.push_back({start, w * 64 + pos});
      } else {
        start = w * 64 + pos;
      }
      in = !in;
    }
  }
  // A run still open at the end is closed at n.
  if (in) runs.push_back({start, n});
}

}  // namespace sarn
