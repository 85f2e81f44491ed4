/*
 * Tests BltMask, which blends info.color into 32-, 8- and 1-bit destinations with a strength made
 * from an 8-bit source value and an 8-bit mask value scaled by the opacity. Each case runs one
 * pixel and compares the result. Guard words around the 32-bit pixel check that nothing else is
 * written, and a null mask must leave the destination alone.
 */
#include "engine/raster/blt_mask.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

using P = TBpp32;

// v = 200, m = 100 at op 180: w = floor(100 * floor(200 * 180 / 255) / 255) = 55.
TEST(BltMask32, StrengthFromSourceAndMask) {
  // Its alpha of 180 also weighs the blend: code 6 moves blue 100 to 91 with w = 55, and keeps the
  // destination alpha 77, while code 28 also raises the alpha.
  const P color(40, 90, 200, 180);
  struct Case {
    TBltType code;
    int v, m, op;
    P d, want;
  };
  // Code 22 only lowers the destination alpha by w and stops at zero: 77 - 55 = 22, while 50 - 55
  // becomes 0.
  const Case cases[] = {
      {6, 200, 100, 180, P(100, 150, 250, 77), P(91, 141, 242, 77)},
      {6, 255, 255, 255, P(100, 150, 250, 77), P(40, 90, 200, 77)},  // full: colours only
      {6, 0, 255, 255, P(100, 150, 250, 77), P(100, 150, 250, 77)},
      {6, 255, 0, 255, P(100, 150, 250, 77), P(100, 150, 250, 77)},
      {28, 200, 100, 180, P(100, 150, 250, 77), P(77, 127, 231, 104)},
      {28, 200, 100, 180, P(100, 150, 250, 255), P(91, 141, 242, 255)},
      {28, 200, 100, 180, P(100, 150, 250, 0), P(40, 90, 200, 38)},  // floor(180 * 55 / 255)
      {28, 255, 255, 255, P(100, 150, 250, 0), P(40, 90, 200, 180)},
      {22, 200, 100, 180, P(100, 150, 250, 77), P(100, 150, 250, 22)},
      {22, 200, 100, 180, P(100, 150, 250, 50), P(100, 150, 250, 0)},
      {2, 200, 100, 180, P(100, 150, 250, 77), P(100, 150, 250, 77)},
  };
  for (const auto& c : cases) {
    CBltInfo<P> info;
    info.type = c.code;
    info.opacity = static_cast<uint8_t>(c.op);
    info.color = color;
    // Source and mask both put a filler 9 at index 0 and the tested value at index 1, matching
    // start 1.
    const std::vector<TBpp8> src = {TBpp8(9), TBpp8(static_cast<uint8_t>(c.v))};
    const std::vector<TBpp8> mask = {TBpp8(9), TBpp8(static_cast<uint8_t>(c.m))};
    // The 0xEEEEEEEE words on both sides must survive the call unchanged.
    std::vector<P> dst = {P(0xEEEEEEEEu), c.d, P(0xEEEEEEEEu)};
    BltMask(&info, src.data(), 1, dst.data(), 1, 1, mask.data());
    EXPECT_EQ(dst[1].Word(), c.want.Word()) << "code " << c.code << " v " << c.v << " m " << c.m;
    EXPECT_EQ(dst[0].Word(), 0xEEEEEEEEu);
    EXPECT_EQ(dst[2].Word(), 0xEEEEEEEEu);
  }
}

TEST(BltMask32, NullMaskDoesNothing) {
  CBltInfo<P> info;
  info.type = kBltNormal;
  info.color = P(1, 2, 3, 255);
  const TBpp8 s(255);
  P d(9, 9, 9, 9);
  // Even a full-strength source with kBltNormal writes nothing when the mask pointer is null.
  BltMask(&info, &s, 0, &d, 0, 1, nullptr);
  EXPECT_EQ(d.Word(), P(9, 9, 9, 9).Word());
}

TEST(BltMask8, ColourByStrength) {
  struct Case {
    TBltType code;
    int v, m, d, want;
  };
  const Case cases[] = {
      {6, 200, 100, 100, 97},  // (90 * 55 + 100 * 200) / 255
      {17, 200, 100, 100, 97}, {6, 255, 255, 100, 90}, {6, 0, 255, 100, 100}, {7, 200, 100, 100, 100},
  };
  for (const auto& c : cases) {
    CBltInfo<TBpp8> info;
    info.type = c.code;
    info.opacity = 180;
    // Raised to 255 for the full-strength case so v = m = 255 gives full weight and the result is
    // the colour 90 itself.
    if (c.v == 255) info.opacity = 255;
    info.color = TBpp8(90);
    const TBpp8 s(static_cast<uint8_t>(c.v)), m(static_cast<uint8_t>(c.m));
    TBpp8 d(static_cast<uint8_t>(c.d));
    BltMask(&info, &s, 0, &d, 0, 1, &m);
    EXPECT_EQ(d.v, c.want) << "code " << c.code;
  }
}

// A destination bit is affected only where both source and mask are at least 128: here pixels 0
// (128, 128) and 3 (200, 255), while 127 on either side rules a pixel out.
TEST(BltMask1, SetAndClearWhereBothAreHalfOrMore) {
  const std::vector<TBpp8> src = {TBpp8(128), TBpp8(127), TBpp8(255), TBpp8(200)};
  const std::vector<TBpp8> mask = {TBpp8(128), TBpp8(255), TBpp8(127), TBpp8(255)};
  struct Case {
    TBltType code;
    uint8_t start, want;  // bits 4..7
  };
  // From destination bit 4, pixels 0 and 3 are bits 4 and 7: code 2 sets them (0x00 to 0x90), code
  // 4 clears them (0xFF to 0x6F), code 6 leaves the byte.
  const Case cases[] = {{2, 0x00, 0x90}, {4, 0xFF, 0x6F}, {6, 0x33, 0x33}};
  for (const auto& c : cases) {
    CBltInfo<TBpp1> info;
    info.type = c.code;
    TBpp1 d(c.start);
    BltMask(&info, src.data(), 0, &d, 4, 4, mask.data());
    EXPECT_EQ(d.v, c.want) << "code " << c.code;
  }
}

}  // namespace
}  // namespace sarn
