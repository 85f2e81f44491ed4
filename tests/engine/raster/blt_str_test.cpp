/*
 * Tests BltStr, the stretching span blit: each destination pixel reads the source at a 16.16
 * fixed-point position that a signed step advances per pixel. The cases cover sampling positions
 * for 32-bit sources, blend codes onto colour and alpha, coverage of info.color from 8-bit
 * sources, and 1-bit sources read across a byte boundary. After the destination come its start,
 * the count, the start position, the source length in pixels and the step.
 */
#include "engine/raster/blt_str.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

using P = TBpp32;

TEST(BltStr32From32, SamplingFollowsTheFixedPointSteps) {
  // Words 1 to 4 make each written value name the source index that was read.
  const std::vector<P> src = {P(1u), P(2u), P(3u), P(4u)};
  struct Case {
    int pos, step, count;
    std::vector<uint32_t> want;
  };
  // A fraction below 65536 never moves the sample: 65536 + 512 floors to index 1, and 3 * 65536 +
  // 65535 floors to 3 before the -65536 step walks back.
  const Case cases[] = {
      {0, 65536, 4, {1, 2, 3, 4}},              // 1:1 is the plain copy
      {0, 32768, 8, {1, 1, 2, 2, 3, 3, 4, 4}},  // each source pixel twice
      {0, 131072, 2, {1, 3}},
      {65536 + 512, 65536, 3, {2, 3, 4}},  // a sub-step start stays on its pixel
      {3 * 65536 + 65535, -65536, 4, {4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    CBltInfo<P> info;
    // Two extra words with destination start 1 leave a guard at each end.
    std::vector<P> dst(c.count + 2, P(0xEEEEEEEEu));
    BltStr(&info, src.data(), dst.data(), 1, c.count, c.pos, 4, c.step);
    EXPECT_EQ(dst.front().Word(), 0xEEEEEEEEu);
    EXPECT_EQ(dst.back().Word(), 0xEEEEEEEEu);
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(dst[1 + i].Word(), c.want[i]) << "pos " << c.pos << " i " << i;
  }
}

TEST(BltStr32From32, NormalAndOntoAlpha) {
  struct Case {
    TBltType code;
    P s, d;
    int op;
    P want;
  };
  // First case: strength floor(200 * 180 / 255) = 141, so blue 250 becomes 250 - floor(240 * 141 /
  // 255) = 117, and code 6 keeps alpha 77.
  const Case cases[] = {
      {6, P(10, 200, 128, 200), P(250, 100, 30, 77), 180, P(117, 155, 84, 77)},
      {6, P(10, 200, 128, 0), P(250, 100, 30, 77), 255, P(250, 100, 30, 77)},
      {28, P(10, 200, 128, 200), P(250, 100, 30, 77), 180, P(57, 180, 108, 175)},
      {28, P(10, 200, 128, 200), P(250, 100, 30, 255), 180, P(117, 155, 84, 255)},
      {28, P(10, 200, 128, 255), P(250, 100, 30, 77), 255, P(10, 200, 128, 255)},
      // onto a clear pixel the alpha is (sA * (op + 1)) >> 8: 1 here, where the
      // division of the unstretched kernel gives 0
      {28, P(10, 20, 30, 2), P(250, 100, 30, 0), 127, P(10, 20, 30, 1)},
      {28, P(10, 20, 30, 0), P(250, 100, 30, 0), 255, P(250, 100, 30, 0)},
      {7, P(10, 20, 30, 255), P(250, 100, 30, 7), 255, P(250, 100, 30, 7)},  // not implemented
  };
  for (const auto& c : cases) {
    CBltInfo<P> info;
    info.type = c.code;
    info.opacity = static_cast<uint8_t>(c.op);
    P d = c.d;
    // One pixel: destination start 0, count 1, position 0, source length 1, unit step.
    BltStr(&info, &c.s, &d, 0, 1, 0, 1, 65536);
    EXPECT_EQ(d.Word(), c.want.Word()) << "code " << c.code;
  }
}

TEST(BltStr32From8, CoverageOfTheColour) {
  const P color(40, 90, 200, 180);
  struct Case {
    TBltType code;
    int v, op;
    P d, want;
  };
  // Code 10 leaves the destination unchanged, as does a zero value with code 28.
  const Case cases[] = {
      {0, 77, 255, P(1, 2, 3, 4), P(40, 90, 200, 77)},  // colour with alpha v
      {6, 0, 255, P(1, 2, 3, 4), P(1, 2, 3, 4)},
      {6, 255, 255, P(1, 2, 3, 4), P(40, 90, 200, 180)},  // full strength: the whole word
      {6, 200, 128, P(100, 150, 250, 77), P(83, 133, 236, 77)},
      {28, 200, 128, P(100, 150, 250, 77), P(66, 116, 222, 126)},
      {28, 0, 128, P(100, 150, 250, 77), P(100, 150, 250, 77)},
      {10, 200, 128, P(100, 150, 250, 77), P(100, 150, 250, 77)},
  };
  for (const auto& c : cases) {
    CBltInfo<P> info;
    info.type = c.code;
    info.opacity = static_cast<uint8_t>(c.op);
    info.color = color;
    const TBpp8 s(static_cast<uint8_t>(c.v));
    P d = c.d;
    BltStr(&info, &s, &d, 0, 1, 0, 1, 65536);
    EXPECT_EQ(d.Word(), c.want.Word()) << "code " << c.code << " v " << c.v;
  }
  // info.color keeps its default, so a full-strength kBltNormal writes the all-zero word.
  CBltInfo<P> info;  // a zero colour is not replaced by black here
  const TBpp8 s(255);
  P d(1, 2, 3, 4);
  info.type = kBltNormal;
  BltStr(&info, &s, &d, 0, 1, 0, 1, 65536);
  EXPECT_EQ(d.Word(), 0u);
}

TEST(BltStr32From1, BitsSampledAcrossBytes) {
  const std::vector<TBpp1> bits = {TBpp1(0x80), TBpp1(0x01)};  // bits 7 and 8 set
  const P color(40, 90, 200, 180);
  struct Case {
    TBltType code;
    P want[4];  // samples of bits 6, 7, 8, 9
  };
  const P d0(100, 150, 250, 77);
  // Code 0 writes opaque white for clear bits and opaque black for set bits, ignoring info.color;
  // code 2 leaves all four.
  const Case cases[] = {
      {0, {P(0xFFFFFFFFu), P(0xFF000000u), P(0xFF000000u), P(0xFFFFFFFFu)}},
      {6, {d0, P(66, 116, 222, 77), P(66, 116, 222, 77), d0}},
      {28, {d0, P(51, 101, 209, 175), P(51, 101, 209, 175), d0}},
      {2, {d0, d0, d0, d0}},
  };
  for (const auto& c : cases) {
    CBltInfo<P> info;
    info.type = c.code;
    info.opacity = 200;
    info.color = color;
    std::vector<P> dst(4, d0);
    // Starting at bit 6 with a unit step, the four samples are bits 6 to 9, crossing into the
    // second byte at bit 8 of a 16-bit source.
    BltStr(&info, bits.data(), dst.data(), 0, 4, 6 * 65536, 16, 65536);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i].Word(), c.want[i].Word()) << "code " << c.code << " i " << i;
  }
}

}  // namespace
}  // namespace sarn
