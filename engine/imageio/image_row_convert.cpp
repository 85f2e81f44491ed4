#include "engine/imageio/image_row_convert.h"

#include <cstring>

namespace sarn {
namespace {

inline uint8_t OverWhite(uint32_t c, uint32_t a) { return static_cast<uint8_t>((a * c + (255 - a) * 255) / 255); }

template <int R, int B>
void OverWhite3(const TBpp32* s, uint8_t* d, int w) {
  for (int x = 0; x < w; ++x, d += 3) {
    const TBpp32 p = s[x];
    // Most pixels of a page are opaque.
    if (p.a == 255) {
      d[R] = p.r;
      d[1] = p.g;
      d[B] = p.b;
    } else {
      d[R] = OverWhite(p.r, p.a);
      d[1] = OverWhite(p.g, p.a);
      d[B] = OverWhite(p.b, p.a);
    }
  }
}

// The bits of every byte of v reversed: three swaps of neighbours, pairs and
// nibbles, which the compiler turns into vector code over whole rows.
inline uint64_t Reverse8x8(uint64_t v) {
  v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
  v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
  return ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
}

}  // namespace

void RowOverWhiteBgr(const TBpp32* s, uint8_t* d, int w) { OverWhite3<2, 0>(s, d, w); }
void RowOverWhiteRgb(const TBpp32* s, uint8_t* d, int w) { OverWhite3<0, 2>(s, d, w); }

void ReverseBitsInBytes(const uint8_t* s, uint8_t* d, size_t n, bool invert) {
  const uint64_t flip = invert ? ~uint64_t(0) : 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, s + i, 8);
    v = Reverse8x8(v) ^ flip;
    std::memcpy(d + i, &v, 8);
  }
  for (; i < n; ++i) d[i] = static_cast<uint8_t>(Reverse8x8(s[i]) ^ flip);
}

void RowBitsMsbFirst(const uint8_t* s, uint8_t* d, int w, bool invert) {
  const int n = (w + 7) / 8;
  ReverseBitsInBytes(s, d, static_cast<size_t>(n), invert);
  if (w & 7) d[n - 1] &= static_cast<uint8_t>(0xFF00 >> (w & 7));
}

void RowRgbToBpp32(const uint8_t* s, TBpp32* d, int w) {
  for (int x = 0; x < w; ++x, s += 3) d[x] = TBpp32(s[2], s[1], s[0], 255);
}

}  // namespace sarn
