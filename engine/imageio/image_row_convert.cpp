#include "engine/imageio/image_row_convert.h"

#include <array>

namespace sarn {
namespace {

inline uint8_t OverWhite(uint32_t c, uint32_t a) { return static_cast<uint8_t>((a * c + (255 - a) * 255) / 255); }

template <int R, int B>
void OverWhite3(const TBpp32* s, uint8_t* d, int w) {
  for (int x = 0; x < w; ++x, d += 3) {
    const TBpp32 p = s[x];
    d[R] = OverWhite(p.r, p.a);
    d[1] = OverWhite(p.g, p.a);
    d[B] = OverWhite(p.b, p.a);
  }
}

// Byte b with its bit order reversed, and inverted.
constexpr std::array<uint8_t, 256> MakeReverse(bool invert) {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    int r = 0;
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) r |= 0x80 >> i;
    t[static_cast<size_t>(b)] = static_cast<uint8_t>(invert ? ~r : r);
  }
  return t;
}
constexpr std::array<uint8_t, 256> kReverse = MakeReverse(false);
constexpr std::array<uint8_t, 256> kReverseInvert = MakeReverse(true);

}  // namespace

void RowOverWhiteBgr(const TBpp32* s, uint8_t* d, int w) { OverWhite3<2, 0>(s, d, w); }
void RowOverWhiteRgb(const TBpp32* s, uint8_t* d, int w) { OverWhite3<0, 2>(s, d, w); }

void RowBitsMsbFirst(const uint8_t* s, uint8_t* d, int w, bool invert) {
  const auto& t = invert ? kReverseInvert : kReverse;
  const int n = (w + 7) / 8;
  for (int i = 0; i < n; ++i) d[i] = t[s[i]];
  if (w & 7) d[n - 1] &= static_cast<uint8_t>(0xFF00 >> (w & 7));
}

void RowRgbToBpp32(const uint8_t* s, TBpp32* d, int w) {
  for (int x = 0; x < w; ++x, s += 3) d[x] = TBpp32(s[2], s[1], s[0], 255);
}

}  // namespace sarn
