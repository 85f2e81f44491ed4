/*
 * Writes the result of a normal blend as a plain store, never reading the destination: each pixel
 * becomes the colour with its coverage as alpha, or 0 where nothing is drawn. Both overloads
 * return false and write nothing unless the blend type is kBltNormalDA; the 32-bit one also needs
 * opacity 255. An SSE2 path handles 16 or 4 pixels a step and a scalar loop the rest.
 */
#include "engine/brush/compose_onto_clear.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

bool ComposeOntoClear(const CBltInfo<TBpp32>* blt, const TBpp8* s, TBpp32* d, int n) {
  if (!blt || blt->type != kBltNormalDA) return false;
  // A colour whose whole word is 0 is taken as opaque black (0xFF000000).
  const TBpp32 c = blt->color.Word() == 0 ? TBpp32(0xFF000000u) : blt->color;
  const uint32_t rgb = c.Word() & 0x00FFFFFFu;
  // Adding 1 lets full values map exactly: v 255 at opacity 255 gives 255*256 >> 8 = 255, and v
  // 128 at opacity 127 gives 128*128 >> 8 = 64.
  const uint32_t op1 = uint32_t(blt->opacity) + 1;
  const auto* v = reinterpret_cast<const uint8_t*>(s);
  int i = 0;
#if defined(__SSE2__)
  // Sixteen pixels a step: k = (v (op + 1)) >> 8 in 16-bit lanes (v (op + 1) is at
  // most 65280), then each pixel's word rgb | k << 24, 0 where v is 0.
  const __m128i zero = _mm_setzero_si128();
  const __m128i o1 = _mm_set1_epi16(static_cast<int16_t>(op1));
  const __m128i colour = _mm_set1_epi32(static_cast<int32_t>(rgb));
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
    // Zero bytes become all-ones masks, widened alongside the values so that andnot zeroes those
    // pixels.
    const __m128i none = _mm_cmpeq_epi8(bytes, zero);
    const __m128i v16[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
    const __m128i none16[2] = {_mm_unpacklo_epi8(none, none), _mm_unpackhi_epi8(none, none)};
    for (int h = 0; h < 2; ++h) {
      const __m128i k = _mm_srli_epi16(_mm_mullo_epi16(v16[h], o1), 8);
      const __m128i k32[2] = {_mm_unpacklo_epi16(k, zero), _mm_unpackhi_epi16(k, zero)};
      const __m128i none32[2] = {_mm_unpacklo_epi16(none16[h], none16[h]), _mm_unpackhi_epi16(none16[h], none16[h])};
      for (int q = 0; q < 2; ++q) {
        const __m128i word = _mm_or_si128(_mm_slli_epi32(k32[q], 24), colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + h * 8 + q * 4), _mm_andnot_si128(none32[q], word));
      }
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t k = (uint32_t(v[i]) * op1) >> 8;
    const uint32_t word = v[i] != 0 ? rgb | k << 24 : 0u;
    std::memcpy(static_cast<void*>(d + i), &word, sizeof(word));
  }
  return true;
}

bool ComposeOntoClear(const CBltInfo<TBpp32>* blt, const TBpp32* s, TBpp32* d, int n) {
  if (!blt || blt->type != kBltNormalDA || blt->opacity != 255) return false;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i none = _mm_cmpeq_epi32(_mm_srli_epi32(w, 24), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_andnot_si128(none, w));
  }
#endif
  for (; i < n; ++i) {
    uint32_t word;
    std::memcpy(&word, s + i, sizeof(word));
    // A word whose top byte is 0 is stored as all zero; any other word is copied as is.
    if ((word >> 24) == 0) word = 0;
    std::memcpy(static_cast<void*>(d + i), &word, sizeof(word));
  }
  return true;
}

}  // namespace sarn
