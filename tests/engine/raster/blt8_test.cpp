/*
 * Tests the 8-bit Blt kernel against 8-bit, 32-bit and 1-bit sources, comparing each written pixel
 * with a value worked out by hand from the blend formulas. RunOne wraps a single-pixel call
 * between guard pixels, and per-code tables drive the loops over inputs. Any code without an
 * expected row must leave the destination as it was.
 */
#include "engine/raster/blt8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sarn {
namespace {

// Written on both sides of the one-pixel destination; a changed guard means the kernel wrote
// outside its span.
constexpr uint8_t kGuard = 0xA7;

// Runs one value pair through a 1-pixel span with guard bytes on both sides.
template <class S>
int RunOne(const CBltInfo<TBpp8>& info, const S& s, int d) {
  // Index 0 holds a default pixel and index 1 the value under test, so Blt is given source start
  // 1.
  const std::vector<S> src = {S(), s};
  std::vector<TBpp8> row = {TBpp8(kGuard), TBpp8(static_cast<uint8_t>(d)), TBpp8(kGuard)};
  // Destination start 1 with a length of 1, so only row[1] may change.
  Blt(&info, src.data(), 1, row.data(), 1, 1);
  EXPECT_EQ(row[0].v, kGuard);
  EXPECT_EQ(row[2].v, kGuard);
  return row[1].v;
}

TEST(Blt8From8, EveryCodeOnEveryInput) {
  struct In {
    int s, d, op;
  };
  // colour 90, key 33
  const In ins[] = {{200, 100, 180}, {33, 240, 255}, {0, 77, 200}, {255, 10, 128}, {100, 200, 0}};
  struct Row {
    TBltType code;
    int want[5];
  };
  // Worked out from the formulas; codes not listed leave the destination.
  const Row rows[] = {
      {0, {200, 33, 0, 255, 100}},    {1, {64, 32, 0, 10, 64}},     {2, {236, 241, 77, 255, 236}},
      {4, {0, 207, 77, 0, 200}},      {5, {62, 18, 0, 10, 200}},    {6, {170, 33, 16, 132, 200}},
      {7, {241, 255, 77, 138, 200}},  {17, {94, 220, 77, 50, 200}}, {25, {170, 240, 16, 132, 200}},
      {27, {170, 240, 77, 132, 200}},
  };
  // Runs from -1 to 40 so that codes missing from the table, including a negative one, are checked
  // as well as the listed ones.
  for (TBltType code = -1; code <= 40; ++code) {
    const Row* row = nullptr;
    for (const auto& r : rows) {
      if (r.code == code) row = &r;
    }
    for (int i = 0; i < 5; ++i) {
      CBltInfo<TBpp8> info;
      info.type = code;
      info.opacity = static_cast<uint8_t>(ins[i].op);
      info.color = TBpp8(90);
      info.key = TBpp8(33);
      // Without a row the expectation is the untouched destination, e.g. code 3 on input 0 expects
      // 100.
      const int want = row ? row->want[i] : ins[i].d;
      EXPECT_EQ(RunOne(info, TBpp8(static_cast<uint8_t>(ins[i].s)), ins[i].d), want)
          << "code " << code << " input " << i;
    }
  }
}

TEST(Blt8From32, InkFromLuma) {
  struct Case {
    TBltType code;
    TBpp32 s;
    int d, op, want;
  };
  const TBpp32 px(10, 200, 128, 200);  // luma 156, ink 99
  const Case cases[] = {
      {0, TBpp32(255, 255, 255, 255), 9, 77, 0},  // white opaque: no ink
      {0, TBpp32(0, 0, 0, 255), 9, 77, 255},      // black opaque: full ink
      {0, TBpp32(0, 0, 0, 0), 9, 77, 0},          // transparent: none
      {0, px, 9, 0, 77},                          // floor(200 * 99 / 255), opacity unused
      {20, px, 9, 0, 77},
      {6, px, 100, 180, 99},  // strength floor(200 * 180 / 255) = 141
      {28, px, 100, 180, 99},
      {6, px, 100, 255, 99},
      {4, px, 100, 180, 46},  // 100 - floor(99 * 141 / 255)
      {21, px, 100, 0, 200},  // the alpha itself
      {2, px, 100, 255, 100},
      {18, px, 100, 255, 100},
      {39, px, 100, 255, 100},
  };
  for (const auto& c : cases) {
    CBltInfo<TBpp8> info;
    info.type = c.code;
    info.opacity = static_cast<uint8_t>(c.op);
    // Colour and key keep their defaults here; only the code and the opacity vary between cases.
    EXPECT_EQ(RunOne(info, c.s, c.d), c.want) << "code " << c.code;
  }
}

TEST(Blt8From1, CopyAndSet) {
  const std::vector<TBpp1> bits = {TBpp1(0x96), TBpp1(0x01)};  // bits 1, 2, 4, 7, 8
  struct Case {
    TBltType code;
    int want[6];
  };
  // Span of 6 from source bit 3: bits 3..8 = 0, 1, 0, 0, 1, 1
  const Case cases[] = {
      {0, {0, 255, 0, 0, 255, 255}},
      {2, {50, 255, 50, 50, 255, 255}},
      {6, {50, 50, 50, 50, 50, 50}},
  };
  // Code 2 writes 255 only on set bits and keeps 50 elsewhere, code 0 also writes 0 on clear bits,
  // and code 6 changes nothing.
  for (const auto& c : cases) {
    CBltInfo<TBpp8> info;
    info.type = c.code;
    // Eight pixels of 50 with the span at 1..6, so row[0] and row[7] act as guards.
    std::vector<TBpp8> row(8, TBpp8(50));
    // Source start 3 is a bit offset into the first byte, so the six samples cross into the second
    // byte at bit 8.
    Blt(&info, bits.data(), 3, row.data(), 1, 6);
    EXPECT_EQ(row[0].v, 50);
    EXPECT_EQ(row[7].v, 50);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(row[1 + i].v, c.want[i]) << "code " << c.code << " pixel " << i;
  }
}

}  // namespace
}  // namespace sarn
