#include "engine/raster/fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

using P = TBpp32;

TEST(Fill32, Modes) {
  const P color(40, 90, 200, 180);
  struct Case {
    int mode, op;
    P d, want;
  };
  const Case cases[] = {
      {0, 7, P(1, 2, 3, 4), color},  // the whole word, opacity unused
      {1, 128, P(100, 150, 250, 255), P(78, 128, 232, 255)},
      {1, 128, P(100, 150, 250, 77), P(78, 128, 232, 77)},
      {2, 128, P(100, 150, 250, 255), P(78, 128, 232, 255)},
      {2, 128, P(100, 150, 250, 77), P(61, 111, 217, 140)},
      {2, 128, P(100, 150, 250, 0), P(40, 90, 200, 90)},  // floor(180 * 128 / 255)
      {2, 255, P(100, 150, 250, 0), color},
      {3, 255, P(1, 2, 3, 4), P(1, 2, 3, 4)},
      {6, 255, P(1, 2, 3, 4), P(1, 2, 3, 4)},
  };
  for (const auto& c : cases) {
    CFillInfo<P> info;
    info.mode = c.mode;
    info.opacity = static_cast<uint8_t>(c.op);
    info.color = color;
    std::vector<P> row = {P(0xEEEEEEEEu), c.d, c.d, P(0xEEEEEEEEu)};
    Fill(&info, row.data(), 1, 2);
    EXPECT_EQ(row[1].Word(), c.want.Word()) << "mode " << c.mode;
    EXPECT_EQ(row[2].Word(), c.want.Word()) << "mode " << c.mode;
    EXPECT_EQ(row[0].Word(), 0xEEEEEEEEu);
    EXPECT_EQ(row[3].Word(), 0xEEEEEEEEu);
  }
  // An opaque colour at full opacity is written whole, whatever the destination.
  CFillInfo<P> opaque{2, 255, P(1, 2, 3, 255)};
  P d(9, 9, 9, 77);
  Fill(&opaque, &d, 0, 1);
  EXPECT_EQ(d.Word(), P(1, 2, 3, 255).Word());
}

TEST(Fill8, Modes) {
  struct Case {
    int mode, op, d, want;
  };
  const Case cases[] = {
      {0, 9, 100, 200},   {1, 255, 100, 200}, {1, 128, 100, 150},  // (100*127 + 200*128) / 255
      {2, 128, 100, 150}, {6, 128, 90, 100},                       // max(d, floor(200 * 128 / 255) = 100)
      {6, 128, 120, 120}, {3, 255, 100, 100}, {5, 255, 100, 100},
  };
  for (const auto& c : cases) {
    CFillInfo<TBpp8> info{c.mode, static_cast<uint8_t>(c.op), TBpp8(200)};
    std::vector<TBpp8> row = {TBpp8(7), TBpp8(static_cast<uint8_t>(c.d)), TBpp8(7)};
    Fill(&info, row.data(), 1, 1);
    EXPECT_EQ(row[1].v, c.want) << "mode " << c.mode;
    EXPECT_EQ(row[0].v, 7);
    EXPECT_EQ(row[2].v, 7);
  }
}

TEST(Fill1, ModesOnBits) {
  struct Case {
    int mode;
    uint8_t color;
    uint16_t want;  // bits 3..12 filled, start 0xA5A5
  };
  const Case cases[] = {
      {0, 1, 0xBFFD}, {0, 0, 0xA005}, {2, 0xFF, 0xBFFD}, {2, 0xFE, 0xA005},  // only bit 0 of the colour
      {3, 0, 0xA005}, {3, 1, 0xA5A5}, {4, 1, 0xBFFD},    {4, 0, 0xA5A5},
      {5, 1, 0xBA5D}, {1, 1, 0xA5A5}, {6, 1, 0xA5A5},
  };
  for (const auto& c : cases) {
    CFillInfo<TBpp1> info{c.mode, 255, TBpp1(c.color)};
    std::vector<TBpp1> row = {TBpp1(0xA5), TBpp1(0xA5)};
    Fill(&info, row.data(), 3, 10);
    EXPECT_EQ(row[0].v | (row[1].v << 8), c.want) << "mode " << c.mode << " colour " << int(c.color);
  }
}

// Strengths of FillAA on an 8-bit row of 100s painting 200 at full opacity: a pixel
// at strength w becomes floor((200 * w + 100 * (255 - w)) / 255).
int Painted(int w) { return (200 * w + 100 * (255 - w)) / 255; }

TEST(FillAA8, FractionalEnds) {
  struct Case {
    double x0, x1;
    int want[6];
  };
  const Case cases[] = {
      {2.25, 5.5, {100, 100, Painted(192), 200, 200, Painted(127)}},
      {5.5, 2.25, {100, 100, Painted(192), 200, 200, Painted(127)}},  // either order
      {2.25, 2.75, {100, 100, Painted(127), 100, 100, 100}},          // one pixel
      {1.0, 5.0, {100, 200, 200, 200, 200, 100}},                     // exact right end: strength 0
      {-3.0, 1.5, {200, Painted(127), 100, 100, 100, 100}},
      {-7.0, -0.5, {100, 100, 100, 100, 100, 100}},
      {6.0, 9.0, {100, 100, 100, 100, 100, 100}},
      {4.5, 40.0, {100, 100, 100, 100, Painted(128), 200}},
      // A left end between -1 and 0 is clamped to 0: pixel 0 is fully covered and
      // must not get a strength above 255.
      {-0.25, 1.5, {200, Painted(127), 100, 100, 100, 100}},
      {-0.5, 0.5, {Painted(127), 100, 100, 100, 100, 100}},
      // A span clipped at the right edge keeps the strength of its left end.
      {5.7, 6.2, {100, 100, 100, 100, 100, Painted(77)}},
  };
  for (const auto& c : cases) {
    CFillInfo<TBpp8> info{0, 255, TBpp8(200)};
    std::vector<TBpp8> row(6, TBpp8(100));
    FillAA(&info, row.data(), 6, c.x0, c.x1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i].v, c.want[i]) << c.x0 << ".." << c.x1 << " pixel " << i;
  }
}

TEST(FillAA8, OpacityScalesTheStrength) {
  CFillInfo<TBpp8> info{0, 128, TBpp8(200)};
  std::vector<TBpp8> row(4, TBpp8(100));
  FillAA(&info, row.data(), 4, 0.25, 2.5);
  EXPECT_EQ(row[0].v, Painted(96));  // floor(192 * 128 / 255)
  EXPECT_EQ(row[1].v, Painted(128));
  EXPECT_EQ(row[2].v, Painted(63));  // floor(127 * 128 / 255)
  EXPECT_EQ(row[3].v, 100);
}

TEST(FillAA32, OpaqueAndTranslucentDestinations) {
  const P color(40, 90, 200, 255);
  struct Case {
    double x0, x1;
    P d;
    P want[4];
  };
  const P o(100, 150, 250, 255), t(100, 150, 250, 77);
  const Case cases[] = {
      {0.25, 3.5, o, {P(54, 104, 212, 255), color, color, P(70, 120, 225, 255)}},
      {0.25, 3.5, t, {P(45, 95, 204, 211), color, color, P(53, 103, 211, 165)}},
      {1.25, 1.75, o, {o, P(70, 120, 225, 255), o, o}},  // one pixel: the onto-alpha blend
      {1.25, 1.75, t, {t, P(53, 103, 211, 165), t, t}},
      {0.0, 3.0, t, {color, color, color, t}},
  };
  for (const auto& c : cases) {
    CFillInfo<P> info{0, 255, color};
    std::vector<P> row(4, c.d);
    FillAA(&info, row.data(), 4, c.x0, c.x1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(row[i].Word(), c.want[i].Word()) << c.x0 << ".." << c.x1 << " pixel " << i;
    }
  }
}

TEST(FillAA1, WholeBitsClippedToTheRow) {
  struct Case {
    double x0, x1;
    uint16_t want;
  };
  const Case cases[] = {
      {2.5, 5.2, 0x001C},     // from bit 2, trunc(5.2 - 2.5 + 1) = 3 bits
      {-3.0, 2.0, 0x0007},    // bits -3..2, clipped: 0, 1, 2
      {10.0, 100.0, 0x0C00},  // clipped at the row width of 12
      {20.0, 30.0, 0x0000},
  };
  for (const auto& c : cases) {
    CFillInfo<TBpp1> info{0, 255, TBpp1(1)};
    std::vector<TBpp1> row(2);
    FillAA(&info, row.data(), 12, c.x0, c.x1);
    EXPECT_EQ(row[0].v | (row[1].v << 8), c.want) << c.x0 << ".." << c.x1;
  }
}

}  // namespace
}  // namespace sarn
