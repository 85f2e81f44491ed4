#pragma once
// floor(sqrt(v)) of an integer, exact for 0 <= v < 2^53: the double square root as
// one instruction (std::sqrt keeps errno semantics and may become a library call),
// then corrected by at most a step either way. Below 0 gives 0.

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

inline int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
#if defined(__SSE2__)
  auto q = static_cast<int64_t>(_mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(static_cast<double>(v)))));
#else
  auto q = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
#endif
  if (q * q > v) --q;
  else if ((q + 1) * (q + 1) <= v) ++q;
  return q;
}

// floor(sqrt(u)) and floor(sqrt(v)) in one instruction, for u, v below 2^48: there
// the truncated double root is exact (the root is below 2^24, where its rounding
// never reaches the next integer). Below 0 gives 0.
inline void ISqrtPair(int64_t u, int64_t v, int64_t& ru, int64_t& rv) {
#if defined(__SSE2__)
  const __m128d x = _mm_max_pd(_mm_set_pd(static_cast<double>(v), static_cast<double>(u)), _mm_setzero_pd());
  const __m128i q = _mm_cvttpd_epi32(_mm_sqrt_pd(x));
  ru = _mm_cvtsi128_si32(q);
  rv = _mm_cvtsi128_si32(_mm_srli_si128(q, 4));
#else
  ru = ISqrt(u);
  rv = ISqrt(v);
#endif
}

}  // namespace sarn
