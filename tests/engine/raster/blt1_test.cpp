/*
 * Checks Blt into 1-bit rows from 1-bit, 8-bit and 32-bit sources against per-pixel models. A
 * 1-bit source combines with the destination under codes 0 to 4, and other codes leave it alone.
 * An 8-bit source counts as set at 128 or more, and a 32-bit pixel counts as ink when opaque
 * enough and dark. Each case starts from a fresh destination and checks every bit, so writes
 * outside the span show up.
 */
#include "engine/raster/blt1.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

// Pixel n is bit n & 7 of byte n >> 3, so pixel 0 is the lowest bit of the first byte.
int Bit(const std::vector<TBpp1>& row, int n) { return (row[n >> 3].v >> (n & 7)) & 1; }

TEST(Blt1From1, RasterOperationsChangeOnlyTheSpan) {
  const std::vector<TBpp1> src = {TBpp1(0x5C), TBpp1(0xE3), TBpp1(0x0F)};
  const std::vector<TBpp1> start = {TBpp1(0xA6), TBpp1(0x39), TBpp1(0x71)};
  struct Case {
    TBltType code;
    int (*op)(int d, int s);  // -1: unchanged
  };
  const Case cases[] = {
      {0, [](int, int s) { return s; }},
      {1, [](int d, int s) { return d & s; }},
      {2, [](int d, int s) { return d | s; }},
      {3, [](int d, int s) { return d ^ s; }},   // invert where the source is set
      {4, [](int d, int s) { return d & !s; }},  // clear where the source is set
      {5, nullptr},
      {6, nullptr},
      {18, nullptr},
      {-1, nullptr},
  };
  // Destination bits 3..15 take source bits 5..17, so the first and last bytes are only partly
  // written and bits 16..23 must keep their start values.
  const int sx = 5, dx = 3, count = 13;
  for (const auto& c : cases) {
    CBltInfo<TBpp1> info;
    info.type = c.code;
    std::vector<TBpp1> dst = start;
    Blt(&info, src.data(), sx, dst.data(), dx, count);
    for (int n = 0; n < 24; ++n) {
      int want = Bit(start, n);
      if (c.op && n >= dx && n < dx + count) want = c.op(Bit(start, n), Bit(src, sx + n - dx));
      EXPECT_EQ(Bit(dst, n), want) << "code " << c.code << " bit " << n;
    }
  }
}

TEST(Blt1From8, ThresholdAt128) {
  const std::vector<TBpp8> src = {TBpp8(0), TBpp8(127), TBpp8(128), TBpp8(255)};
  struct Case {
    TBltType code;
    uint8_t start, want;  // bits 2..5 receive the four source values
  };
  // Values 0, 127, 128 and 255 land on bits 2..5, so only bits 4 and 5 pass the threshold; code 2
  // from 0x00 therefore gives 0x30.
  const Case cases[] = {
      {2, 0x00, 0x30},  // set where s >= 128
      {4, 0xFF, 0xCF},  // clear where s >= 128
      {5, 0xFF, 0xF3},  // clear where s < 128
      {6, 0x5A, 0x5A}, {0, 0x5A, 0x5A},
  };
  for (const auto& c : cases) {
    CBltInfo<TBpp1> info;
    info.type = c.code;
    std::vector<TBpp1> dst = {TBpp1(c.start)};
    Blt(&info, src.data(), 0, dst.data(), 2, 4);
    EXPECT_EQ(dst[0].v, c.want) << "code " << c.code;
  }
}

// Long spans go eight pixels to a byte: every start bit, length and value against
// the threshold taken one pixel at a time.
TEST(Blt1From8, LongSpansMatchThePixelRule) {
  std::vector<TBpp8> src(200);
  for (size_t i = 0; i < src.size(); ++i) src[i] = TBpp8(static_cast<uint8_t>((i * 73 + i / 7 * 29) & 255));
  for (TBltType code : {TBltType(2), TBltType(4), TBltType(5)}) {
    for (int dx = 0; dx < 9; ++dx) {
      // Every start bit 0..8 with lengths near 8 and 64 covers partial first bytes, whole bytes
      // and tails.
      for (int count : {1, 7, 8, 9, 63, 64, 150}) {
        CBltInfo<TBpp1> info;
        info.type = code;
        std::vector<TBpp1> dst(30);
        for (size_t k = 0; k < dst.size(); ++k) dst[k] = TBpp1(static_cast<uint8_t>(k * 37 + 11));
        const std::vector<TBpp1> start = dst;
        Blt(&info, src.data(), 3, dst.data(), dx, count);
        for (int n = 0; n < 240; ++n) {
          int want = Bit(start, n);
          if (n >= dx && n < dx + count) {
            const int v = src[3 + n - dx].v;
            if (code == 2 && v >= 128) want = 1;
            if (code == 4 && v >= 128) want = 0;
            if (code == 5 && v < 128) want = 0;
          }
          ASSERT_EQ(Bit(dst, n), want) << "code " << int(code) << " dx " << dx << " count " << count << " bit " << n;
        }
      }
    }
  }
}

TEST(Blt1From32, DarkOpaquePixelsAreInk) {
  const std::vector<TBpp32> src = {
      TBpp32(128, 128, 127, 255),  // sum 383: dark
      TBpp32(128, 128, 128, 255),  // sum 384: light
      TBpp32(0, 0, 0, 127),        // alpha below 128: ignored
      TBpp32(0, 0, 0, 128),        // dark
  };
  struct Case {
    TBltType code;
    uint8_t start, want;  // bits 0..3
  };
  // Code 6 writes 1 for dark and 0 for light opaque pixels, and skips the translucent third one:
  // from 0x06, bits 0, 2 and 3 end set.
  const Case cases[] = {
      {6, 0x06, 0x0D},                   // 1, 0, kept 1, 1
      {6, 0x00, 0x09}, {4, 0x0F, 0x06},  // clear the dark ones
      {0, 0x0A, 0x0A}, {2, 0x0A, 0x0A},
  };
  for (const auto& c : cases) {
    CBltInfo<TBpp1> info;
    info.type = c.code;
    std::vector<TBpp1> dst = {TBpp1(c.start)};
    Blt(&info, src.data(), 0, dst.data(), 0, 4);
    EXPECT_EQ(dst[0].v, c.want) << "code " << c.code << " start " << int(c.start);
  }
}

// A CBltInfo left at its default type copies all 16 bits as they are.
TEST(Blt1From1, DefaultCopiesBits) {
  const std::vector<TBpp1> src = {TBpp1(0xF0), TBpp1(0x0F)};
  std::vector<TBpp1> dst = {TBpp1(0x00), TBpp1(0x00)};
  CBltInfo<TBpp1> info;
  Blt(&info, src.data(), 0, dst.data(), 0, 16);
  EXPECT_EQ(dst[0].v, 0xF0);
  EXPECT_EQ(dst[1].v, 0x0F);
}

}  // namespace
}  // namespace sarn
