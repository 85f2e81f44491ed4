/*
 * Tests for CColorTransformTable, which converts between pixels and 16.16 fixed-point HSV through
 * a precomputed table. Lookups fail and leave their outputs untouched until CreateRGB2HSV or
 * CreateHSV2RGB has run. After that, each input lands in a cell and gets the colour or HSV
 * computed for that cell. The tests check the results against the double conversions of
 * color_model.
 */
#include "engine/raster/color_transform_table.h"

#include <gtest/gtest.h>

#include "engine/raster/color_model.h"

namespace sarn {
namespace {

// Takes r, g, b, a and passes them to TBpp32 in its b, g, r, a order.
TBpp32 RgbColorTransformTable(int r, int g, int b, int a = 255) {
  return TBpp32(static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                static_cast<uint8_t>(a));
}

TEST(ColorTransformTableTest, LookUpsRefuseBeforeATableExists) {
  CColorTransformTable table;
  EXPECT_FALSE(table.IsReady());
  int h = 7, s = 8, v = 9;
  EXPECT_FALSE(table.RGB2HSV(RgbColorTransformTable(10, 20, 30), &h, &s, &v));
  EXPECT_EQ(h, 7);
  EXPECT_EQ(s, 8);
  EXPECT_EQ(v, 9);
  TBpp32 c(0x12345678u);
  EXPECT_FALSE(table.HSV2RGB(0, 0, 0, c));
  EXPECT_EQ(c.Word(), 0x12345678u);
}

TEST(ColorTransformTableTest, RGB2HSVGivesTheLatticeColour) {
  CColorTransformTable table;
  ASSERT_TRUE(table.CreateRGB2HSV());
  EXPECT_TRUE(table.IsReady());
  struct Case {
    TBpp32 c;
    TBpp32 lattice;  // the colour the cell was computed for
  };
  // Each input is looked up at a nearby lattice colour, so 128 reads as 131, and (248, 7, 0) reads
  // as pure red. The result is the double conversion of that colour times 65536, truncated, so
  // grey's hue of -1 becomes -65536.
  const Case cases[] = {
      {RgbColorTransformTable(128, 128, 128), RgbColorTransformTable(131, 131, 131)},
      {RgbColorTransformTable(255, 0, 0), RgbColorTransformTable(255, 0, 0)},
      {RgbColorTransformTable(248, 7, 0), RgbColorTransformTable(255, 0, 0)},
      {RgbColorTransformTable(0, 0, 0), RgbColorTransformTable(0, 0, 0)},
      {RgbColorTransformTable(8, 16, 200), RgbColorTransformTable(8, 16, 205)},
      {RgbColorTransformTable(100, 50, 250), RgbColorTransformTable(98, 49, 255)},
  };
  for (const Case& c : cases) {
    int h, s, v;
    ASSERT_TRUE(table.RGB2HSV(c.c, &h, &s, &v));
    double fh, fs, fv;
    RGB2HSV(c.lattice, &fh, &fs, &fv);
    EXPECT_EQ(h, static_cast<int>(fh * 65536.0)) << c.c.Word();
    EXPECT_EQ(s, static_cast<int>(fs * 65536.0)) << c.c.Word();
    EXPECT_EQ(v, static_cast<int>(fv * 65536.0)) << c.c.Word();
  }
  int h, s, v;
  table.RGB2HSV(RgbColorTransformTable(128, 128, 128), &h, &s, &v);
  EXPECT_EQ(h, -65536);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(v, static_cast<int>(131 / 255.0 * 65536.0));
}

TEST(ColorTransformTableTest, HSV2RGBLooksUpTheCell) {
  CColorTransformTable table;
  ASSERT_TRUE(table.CreateHSV2RGB());
  const int one = 65536;
  struct Case {
    int h, s, v;
    uint32_t expected;  // alpha of the start pixel 0x44 stays
  };
  // Each axis has 32 cells: a saturation or value cell spans 2048 in 16.16, a hue cell spans 11.25
  // degrees, and each cell holds the colour at its lower corner. Full value falls in cell 31, and
  // 31 / 32 * 255 gives 247, 0xF7. Hue 120 / 11.25 is 10.67, so it falls in cell 10, which holds
  // the colour for 112.5 degrees.
  const Case cases[] = {
      // Full saturation and value land on the last cell, 31/32: p = 1/32 of 31/32.
      {0, one - 1, one - 1, 0x44F70707},
      // Hue 90 is cell 8: sector 1 at f = 0.5.
      {90 * one, one - 1, one - 1, 0x447FF707},
      {180 * one, one - 1, one - 1, 0x4407F7F7},
      // Hue 120 lies inside cell 10, whose colour is that of hue 112.5.
      {120 * one, one - 1, one - 1, 0x4425F707},
      // Saturation cell 0 is the grey of the value.
      {45 * one, 100, one / 2, 0x447F7F7F},
      {-one, 0, one / 2, 0x447F7F7F},
      // Out of range: the hue wraps, saturation and value clamp to the lattice.
      {360 * one, one - 1, one - 1, 0x44F70707},
      {450 * one, 2 * one, 5 * one, 0x447FF707},
      {0, -one, -one, 0x44000000},
      {-90 * one, one - 1, one - 1, 0x447F07F7},
  };
  for (const Case& c : cases) {
    TBpp32 p(0x44ABCDEFu);
    EXPECT_TRUE(table.HSV2RGB(c.h, c.s, c.v, p));
    EXPECT_EQ(p.Word(), c.expected) << c.h << " " << c.s << " " << c.v;
  }
}

TEST(ColorTransformTableTest, HSV2RGBMatchesTheFloatConversionAtLatticePoints) {
  CColorTransformTable table;
  ASSERT_TRUE(table.CreateHSV2RGB());
  // j starts at 1 because, at saturation 0 with a hue other than -1, the double conversion returns
  // false and writes nothing, while the table gives grey.
  for (int i = 0; i < 32; i += 5)
    for (int j = 1; j < 32; j += 3)
      for (int k = 0; k < 32; k += 4) {
        TBpp32 expected(0u), got(0u);
        HSV2RGB(i * 360.0 / 32.0, j / 32.0, k / 32.0, &expected);
        // The centre of the cell, in 16.16.
        const int h = static_cast<int>((i + 0.5) * 360.0 / 32.0 * 65536.0);
        ASSERT_TRUE(table.HSV2RGB(h, j * 2048 + 1024, k * 2048 + 1024, got));
        // Only the colour channels are compared; alpha is whatever each conversion leaves.
        EXPECT_EQ(got.Word() & 0xFFFFFF, expected.Word() & 0xFFFFFF) << i << " " << j << " " << k;
      }
}

// Creating one direction after the other makes that direction's lookup work. After CreateRGB2HSV,
// pure red reads as 0, 65536, 65536. After CreateHSV2RGB again, the top cell gives 0x00F70707, the
// same as in the cell test.
TEST(ColorTransformTableTest, LastCreateDecidesTheDirection) {
  CColorTransformTable table;
  ASSERT_TRUE(table.CreateHSV2RGB());
  ASSERT_TRUE(table.CreateRGB2HSV());
  int h, s, v;
  table.RGB2HSV(RgbColorTransformTable(255, 0, 0), &h, &s, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 65536);
  EXPECT_EQ(v, 65536);
  ASSERT_TRUE(table.CreateHSV2RGB());
  TBpp32 c(0u);
  table.HSV2RGB(0, 65535, 65535, c);
  EXPECT_EQ(c.Word(), 0x00F70707u);
}

}  // namespace
}  // namespace sarn
