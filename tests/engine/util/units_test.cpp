/*
 * Checks conversions between inches, centimetres and pixels at a dpi, and between dpi and a
 * per-metre resolution. Also covers rounding and truncation that saturate at the int limits and
 * turn NaN into 0. It ends with the byte length and unused bits of a scan line padded to 4 or 2
 * bytes.
 */
#include "engine/util/units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace sarn {
namespace {

TEST(Units, PixelConversions) {
  struct Case {
    double value;
    int dpi;
    int inchI, cmI;
  };
  // The integer cm form drops the fraction toward zero: 1.5 cm at 350 dpi is 206.69, giving 206,
  // and -1.5 cm at 100 dpi is -59.06, giving -59. A zero dpi gives 0.
  const Case cases[] = {
      {1.5, 350, 525, 206}, {2.54, 600, 1524, 600}, {0.1, 600, 60, 23}, {-1.5, 100, -150, -59},
      {1.0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Inch2PixelI(c.value, c.dpi), c.inchI) << c.value << " @" << c.dpi;
    EXPECT_EQ(Cm2PixelI(c.value, c.dpi), c.cmI) << c.value << " @" << c.dpi;
    EXPECT_DOUBLE_EQ(Inch2Pixel(c.value, c.dpi), c.dpi * c.value);
    EXPECT_DOUBLE_EQ(Cm2Pixel(c.value, c.dpi), c.dpi * c.value / 2.54);
  }
  EXPECT_DOUBLE_EQ(Pixel2Inch(525, 350), 1.5);
  EXPECT_DOUBLE_EQ(Pixel2Cm(600, 600), 2.54);
  EXPECT_EQ(Pixel2Inch(10, 0), 0.0);
  EXPECT_EQ(Pixel2Cm(10, 0), 0.0);
  EXPECT_DOUBLE_EQ(Inch2Cm(2.0), 5.08);
  EXPECT_DOUBLE_EQ(Cm2Inch(5.08), 2.0);
}

TEST(Units, ResolutionRoundTrips) {
  struct Case {
    int dpi, ppm;
  };
  // Each value is dpi / 0.0254, rounded to nearest: 72 gives 2834.6, stored as 2835, and the
  // reverse recovers 72.
  const Case cases[] = {{72, 2835}, {96, 3780}, {350, 13780}, {600, 23622}, {300, 11811}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(dpi2PPM(c.dpi), c.ppm) << c.dpi;
    EXPECT_EQ(PPM2dpi(c.ppm), c.dpi) << c.ppm;
  }
  EXPECT_EQ(dpi2PPM(-72), -2835);
}

TEST(Units, RoundingAndSaturation) {
  struct Case {
    double v;
    int round, trunc;
  };
  const Case cases[] = {
      {2.5, 3, 2},      {2.49, 2, 2},           {-2.5, -3, -2},     {-2.49, -2, -2}, {0.0, 0, 0},
      {1e300, INT_MAX, INT_MAX}, {-1e300, INT_MIN, INT_MIN}, {NAN, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.v), c.round) << c.v;
    EXPECT_EQ(TruncInt(c.v), c.trunc) << c.v;
  }
  // 1e12 in at 600 dpi exceeds int, so the integer form saturates.
  EXPECT_EQ(Inch2PixelI(1e12, 600), INT_MAX);
}

TEST(Units, AlignLine) {
  struct Case {
    int bits;
    int dwordBytes, dwordPad, wordBytes, wordPad;
  };
  // Bits are rounded up to whole 4-byte or 2-byte units, and pad is the bits left over: 33 bits
  // need 8 bytes (64 bits, 31 spare) or 6 bytes (48 bits, 15 spare). Zero or negative widths give
  // 0 and 0. INT_MAX bits give 2^28 bytes without overflowing.
  const Case cases[] = {
      {1, 4, 31, 2, 15},  {32, 4, 0, 4, 0},  {33, 8, 31, 6, 15}, {17, 4, 15, 4, 15},
      {8, 4, 24, 2, 8},   {0, 0, 0, 0, 0},   {16, 4, 16, 2, 0},  {-5, 0, 0, 0, 0},
      {INT_MAX, 268435456, 1, 268435456, 1},
  };
  for (const auto& c : cases) {
    int bytes = -1, pad = -1;
    AlignLineDWORD(c.bits, &bytes, &pad);
    EXPECT_EQ(bytes, c.dwordBytes) << c.bits;
    EXPECT_EQ(pad, c.dwordPad) << c.bits;
    AlignLineWORD(c.bits, &bytes, &pad);
    EXPECT_EQ(bytes, c.wordBytes) << c.bits;
    EXPECT_EQ(pad, c.wordPad) << c.bits;
  }
}

}  // namespace
}  // namespace sarn
