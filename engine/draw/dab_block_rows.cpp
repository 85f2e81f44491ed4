#include "engine/draw/dab_block_rows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

void MaxBlockRows8Plain(uint8_t* dst, int stride, const uint8_t* w, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* k = w + static_cast<ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) d[x] = std::max(d[x], k[x]);
  }
}

void MaxBlockRows8(uint8_t* dst, int stride, const uint8_t* w, int width, int rows) {
#if defined(__SSE2__)
  // Sixteen bytes a step: the rows of the dabs this serves are 16 to 64 wide.
  for (int y = 0; y < rows; ++y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* k = w + static_cast<ptrdiff_t>(y) * width;
    for (int x = 0; x < width; x += 16) {
      auto* p = reinterpret_cast<__m128i*>(d + x);
      _mm_storeu_si128(p, _mm_max_epu8(_mm_loadu_si128(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + x))));
    }
  }
#else
  MaxBlockRows8Plain(dst, stride, w, width, rows);
#endif
}

}  // namespace sarn
