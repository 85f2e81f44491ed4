/*
 * Paints a 128 x 128 tile of 32-bit pixels by looking up each coverage byte in a 256-entry colour
 * table. Coverage and output are both packed, with no stride: a row is 128 coverage bytes and 512
 * output bytes. There is a portable form and, on x86 builds, an AVX-512 form. Each form first
 * tests whether a row holds one coverage only and then writes a single repeated word.
 * CoverageTileFor picks the form for a level. CoverageTileToColour picks once from the best level
 * the processor has, and CoverageTileToColourAt refuses a level the processor lacks.
 */
#include "engine/raster/coverage_colour_tile.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sarn {
namespace {

using CoverageTileFn = void (*)(const unsigned char*, const TBpp32*, TBpp32*);

// Whole tile rows of one coverage are the usual case inside a filled region: they
// are written as one word, which the compiler turns into wide stores.
void CoverageTileBase(const unsigned char* coverage, const TBpp32* table, TBpp32* out) {
  uint32_t words[256];
  // The table's words are copied once per tile, so each of the 16384 look-ups is a plain array
  // read.
  for (int i = 0; i < 256; ++i) words[i] = table[i].Word();
  auto* o = reinterpret_cast<unsigned char*>(out);
  for (int y = 0; y < 128; ++y) {
    const unsigned char* c = coverage + y * 128;
    unsigned char* row = o + y * 128 * 4;
    bool even = true;
    // Compares each of the row's other 127 bytes with its first.
    for (int x = 1; x < 128; ++x) even = even && c[x] == c[0];
    uint32_t line[128];
    if (even) {
      for (int x = 0; x < 128; ++x) line[x] = words[c[0]];
    } else {
      for (int x = 0; x < 128; ++x) line[x] = words[c[x]];
    }
    // The row is built in a local array and copied out as 512 bytes in one go.
    std::memcpy(row, line, sizeof(line));
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define TAVRIK_TARGET_AVX512_COV __attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma")))

// The table's 256 words in 16 registers; sixteen coverages look up at once: each pair
// of registers serves 32 entries (permutex2var on the low five bits), and the three
// high bits choose among the eight results.
struct TTable512 {
  // Register t[n] holds entries 16n .. 16n + 15, so the pair t[2m], t[2m + 1] covers entries 32m
  // .. 32m + 31.
  __m512i t[16];
};

TAVRIK_TARGET_AVX512_COV inline __m512i Look16(const TTable512& tb, __m128i cov) {
  // The zero-masked form is the same instruction; the plain one trips a false
  // "uninitialised" warning in the compiler's header.
  const __m512i idx = _mm512_maskz_cvtepu8_epi32(0xFFFF, cov);
  // permutex2var reads only the low five bits of each index. Bit 4 picks one register of the pair
  // and bits 0..3 pick the lane, so r_m holds entry 32m + (coverage & 31).
  const __m512i r0 = _mm512_permutex2var_epi32(tb.t[0], idx, tb.t[1]);
  const __m512i r1 = _mm512_permutex2var_epi32(tb.t[2], idx, tb.t[3]);
  const __m512i r2 = _mm512_permutex2var_epi32(tb.t[4], idx, tb.t[5]);
  const __m512i r3 = _mm512_permutex2var_epi32(tb.t[6], idx, tb.t[7]);
  const __m512i r4 = _mm512_permutex2var_epi32(tb.t[8], idx, tb.t[9]);
  const __m512i r5 = _mm512_permutex2var_epi32(tb.t[10], idx, tb.t[11]);
  const __m512i r6 = _mm512_permutex2var_epi32(tb.t[12], idx, tb.t[13]);
  const __m512i r7 = _mm512_permutex2var_epi32(tb.t[14], idx, tb.t[15]);
  // Bits 5, 6 and 7 of each coverage pick one of the eight r values through three rounds of
  // blends. For coverage 200, bits 7 and 6 are set and bit 5 is clear, so q3 = r6, then h1, then
  // h1 again: entry 6 * 32 + 8 = 200.
  const __mmask16 b5 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(32));
  const __mmask16 b6 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(64));
  const __mmask16 b7 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(128));
  const __m512i q0 = _mm512_mask_blend_epi32(b5, r0, r1);
  const __m512i q1 = _mm512_mask_blend_epi32(b5, r2, r3);
  const __m512i q2 = _mm512_mask_blend_epi32(b5, r4, r5);
  const __m512i q3 = _mm512_mask_blend_epi32(b5, r6, r7);
  const __m512i h0 = _mm512_mask_blend_epi32(b6, q0, q1);
  const __m512i h1 = _mm512_mask_blend_epi32(b6, q2, q3);
  return _mm512_mask_blend_epi32(b7, h0, h1);
}

TAVRIK_TARGET_AVX512_COV void CoverageTileAvx512(const unsigned char* coverage, const TBpp32* table,
                                                 TBpp32* out) {
  TTable512 tb;
  // The table is 16 pixels of 4 bytes per register, which is 256 entries in 16 loads.
  for (int i = 0; i < 16; ++i) tb.t[i] = _mm512_loadu_si512(table + 16 * i);
  auto* o = reinterpret_cast<unsigned char*>(out);
  for (int y = 0; y < 128; ++y) {
    const unsigned char* c = coverage + y * 128;
    unsigned char* row = o + y * 512;
    const __m512i c0 = _mm512_loadu_si512(c);
    const __m512i c1 = _mm512_loadu_si512(c + 64);
    const __m512i first = _mm512_set1_epi8(static_cast<char>(c[0]));
    // Two 64-byte compares cover the row's 128 coverages, and the row is uniform only when neither
    // finds a difference.
    const bool even = _mm512_cmpneq_epi8_mask(c0, first) == 0 && _mm512_cmpneq_epi8_mask(c1, first) == 0;
    __m512i v[8];
    if (even) {
      // A uniform row broadcasts the one word and skips the look-ups.
      const __m512i w = _mm512_set1_epi32(static_cast<int>(table[c[0]].Word()));
      for (int k = 0; k < 8; ++k) v[k] = w;
    } else {
      // Eight groups of 16 coverages look up the row's 128 pixels.
      for (int k = 0; k < 8; ++k) v[k] = Look16(tb, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * k)));
    }
    // Each store writes 64 bytes, which is 16 pixels.
    for (int k = 0; k < 8; ++k) _mm512_storeu_si512(row + 64 * k, v[k]);
  }
}
#endif

CoverageTileFn CoverageTileFor(TSimdLevel level) {
#if defined(__x86_64__) || defined(__i386__)
  // Only Avx512 has a form of its own; every other level, Avx2 included, takes the portable one.
  if (level == TSimdLevel::Avx512) return CoverageTileAvx512;
#endif
  (void)level;
  return CoverageTileBase;
}

}  // namespace

void CoverageTileToColour(const unsigned char* coverage, const TBpp32 table[256], TBpp32* out) {
  // The static is set on the first call, and its initialisation is thread-safe under C++11. The
  // form chosen then serves every later call.
  static const CoverageTileFn run = CoverageTileFor(SimdLevelBest());
  run(coverage, table, out);
}

bool CoverageTileToColourAt(TSimdLevel level, const unsigned char* coverage, const TBpp32 table[256],
                            TBpp32* out) {
  // A level the processor lacks writes nothing to out.
  if (!SimdLevelAvailable(level)) return false;
  CoverageTileFor(level)(coverage, table, out);
  return true;
}

}  // namespace sarn
