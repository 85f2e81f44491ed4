#pragma once
// Byte scans of the seed fill's state rows: the first index in [from, to) holding v
// (to when none), the first index at or after from not holding v, and the smallest
// index at or before from - 1 such that everything from it up to from - 1 holds v.
// The runs are mostly long, so the scans go 16 or 32 bytes at a time; the word-wise
// scalar forms stay beside the SSE2 ones, and tests compare the two.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

inline int FindByte(const uint8_t* p, int from, int to, uint8_t v) {
  if (from >= to) return to;
  const void* hit = std::memchr(p + from, v, static_cast<size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - p) : to;
}

namespace byte_scan_detail {
inline uint64_t Load64(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
constexpr bool kLittle = std::endian::native == std::endian::little;
}  // namespace byte_scan_detail

// Words of 8 bytes, four at a time; the byte where a word first differs comes from
// its bits.
inline int SkipByteScalar(const uint8_t* p, int from, int to, uint8_t v) {
  using namespace byte_scan_detail;
  const uint64_t all = 0x0101010101010101ull * v;
  int k = from;
  while (k + 32 <= to && ((Load64(p + k) ^ all) | (Load64(p + k + 8) ^ all) | (Load64(p + k + 16) ^ all) |
                          (Load64(p + k + 24) ^ all)) == 0)
    k += 32;
  while (k + 8 <= to) {
    const uint64_t diff = Load64(p + k) ^ all;
    if (diff != 0) {
      if constexpr (kLittle) return k + (std::countr_zero(diff) >> 3);
      break;
    }
    k += 8;
  }
  while (k < to && p[k] == v) ++k;
  return k;
}

inline int SkipByteBackScalar(const uint8_t* p, int from, uint8_t v) {
  using namespace byte_scan_detail;
  const uint64_t all = 0x0101010101010101ull * v;
  int k = from;
  while (k >= 32 && ((Load64(p + k - 32) ^ all) | (Load64(p + k - 24) ^ all) | (Load64(p + k - 16) ^ all) |
                     (Load64(p + k - 8) ^ all)) == 0)
    k -= 32;
  while (k >= 8) {
    const uint64_t diff = Load64(p + k - 8) ^ all;
    if (diff != 0) {
      // The last differing byte of the word is at k - 8 + 7 - (leading zero bits / 8).
      if constexpr (kLittle) return k - (std::countl_zero(diff) >> 3);
      break;
    }
    k -= 8;
  }
  while (k > 0 && p[k - 1] == v) --k;
  return k;
}

#if defined(__SSE2__)
// Bit i of the result set when byte i of the 16 at p equals all's.
inline unsigned EqualMask16(const uint8_t* p, __m128i all) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), all)));
}

inline int SkipByteSse2(const uint8_t* p, int from, int to, uint8_t v) {
  const __m128i all = _mm_set1_epi8(static_cast<char>(v));
  int k = from;
  while (k + 32 <= to && (EqualMask16(p + k, all) & EqualMask16(p + k + 16, all)) == 0xFFFFu) k += 32;
  while (k + 16 <= to) {
    const unsigned other = ~EqualMask16(p + k, all) & 0xFFFFu;
    if (other != 0) return k + std::countr_zero(other);
    k += 16;
  }
  while (k < to && p[k] == v) ++k;
  return k;
}

inline int SkipByteBackSse2(const uint8_t* p, int from, uint8_t v) {
  const __m128i all = _mm_set1_epi8(static_cast<char>(v));
  int k = from;
  while (k >= 32 && (EqualMask16(p + k - 32, all) & EqualMask16(p + k - 16, all)) == 0xFFFFu) k -= 32;
  while (k >= 16) {
    const unsigned other = ~EqualMask16(p + k - 16, all) & 0xFFFFu;
    // The last differing byte is at k - 16 + (31 - leading zero bits).
    if (other != 0) return k - 16 + 32 - std::countl_zero(other);
    k -= 16;
  }
  while (k > 0 && p[k - 1] == v) --k;
  return k;
}
#endif

inline int SkipByte(const uint8_t* p, int from, int to, uint8_t v) {
#if defined(__SSE2__)
  return SkipByteSse2(p, from, to, v);
#else
  return SkipByteScalar(p, from, to, v);
#endif
}

inline int SkipByteBack(const uint8_t* p, int from, uint8_t v) {
#if defined(__SSE2__)
  return SkipByteBackSse2(p, from, v);
#else
  return SkipByteBackScalar(p, from, v);
#endif
}

}  // namespace sarn
