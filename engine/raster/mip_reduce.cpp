#include "engine/raster/mip_reduce.h"

#include <cstring>

namespace sarn {

namespace {

inline TBpp32 Reduce32(const TBpp32& p0, const TBpp32& p1, const TBpp32& p2, const TBpp32& p3) {
  const int a0 = p0.a, a1 = p1.a, a2 = p2.a, a3 = p3.a;
  if ((a0 | a1 | a2 | a3) == 0) return TBpp32();
  if (a0 == a1 && a0 == a2 && a0 == a3) {
    // Equal weights cancel out of the weighted mean, leaving the plain one.
    if (a0 == 255 && p0 == p1 && p0 == p2 && p0 == p3) return p0;
    return TBpp32(static_cast<uint8_t>((p0.b + p1.b + p2.b + p3.b) >> 2),
                  static_cast<uint8_t>((p0.g + p1.g + p2.g + p3.g) >> 2),
                  static_cast<uint8_t>((p0.r + p1.r + p2.r + p3.r) >> 2), static_cast<uint8_t>(a0));
  }
  const TBpp32 block[4] = {p0, p1, p2, p3};
  return PixelGetAverage2x2(block, 2);
}

}  // namespace

void MipReduceTile32(const unsigned char* tile, TBpp32* dst, int dstStride) {
  const auto* src = reinterpret_cast<const TBpp32*>(tile);
  for (int y = 0; y < 64; ++y) {
    const unsigned char* b0 = tile + (2 * y) * 512;
    const unsigned char* b1 = b0 + 512;
    auto w0 = [b0](int i) {
      uint32_t v;
      std::memcpy(&v, b0 + 4 * i, 4);
      return v;
    };
    auto w1 = [b1](int i) {
      uint32_t v;
      std::memcpy(&v, b1 + 4 * i, 4);
      return v;
    };
    // Whole block rows that are opaque (painted areas) or transparent (empty areas)
    // are common; they take loops on words that the compiler vectorises. With every
    // alpha 255 the plain mean of all four bytes is the weighted mean.
    uint32_t andW = 0xFFFFFFFFu, orW = 0;
    for (int i = 0; i < 128; ++i) {
      andW &= w0(i) & w1(i);
      orW |= w0(i) | w1(i);
    }
    TBpp32* o = dst + y * dstStride;
    if ((orW >> 24) == 0) {
      std::memset(static_cast<void*>(o), 0, 64 * 4);
      continue;
    }
    if ((andW >> 24) == 255) {
      uint32_t out[64];
      for (int x = 0; x < 64; ++x) {
        // Two channels in 16-bit lanes per word: b and r, then g and a.
        const uint32_t a = w0(2 * x), b = w0(2 * x + 1), c = w1(2 * x), d = w1(2 * x + 1);
        const uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
        const uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                            ((d >> 8) & 0x00FF00FFu);
        out[x] = ((lo >> 2) & 0x00FF00FFu) | (((hi >> 2) & 0x00FF00FFu) << 8);
      }
      std::memcpy(static_cast<void*>(o), out, sizeof(out));
      continue;
    }
    const TBpp32* r0 = src + (2 * y) * 128;
    const TBpp32* r1 = r0 + 128;
    for (int x = 0; x < 64; ++x) o[x] = Reduce32(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
  }
}

void MipReduceTile8(const unsigned char* tile, TBpp8* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    const unsigned char* r0 = tile + (2 * y) * 128;
    const unsigned char* r1 = r0 + 128;
    TBpp8* out = dst + y * dstStride;
    for (int x = 0; x < 64; ++x) {
      out[x] = TBpp8(static_cast<uint8_t>((r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) >> 2));
    }
  }
}

void MipReduceTile1(const unsigned char* tile, TBpp8* dst, int dstStride) {
  for (int y = 0; y < 64; ++y) {
    TBpp8* out = dst + y * dstStride;
    for (int x = 0; x < 64; ++x) out[x] = MipReduce1(tile, 2 * x, 2 * y);
  }
}

}  // namespace sarn
