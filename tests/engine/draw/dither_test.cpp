/*
 * Checks CDither's default screen settings and what SetType, SetSize and Set do to its matrix.
 * Most cases go through Exists, which decides per pixel whether a level inks. The threshold kind
 * inks at 128 and above. Matrix kinds ink when the level is above n squared times the entry at (x
 * mod n, y mod n). The halftone kind answers with bit 0 of its screen's DitherPixel.
 */
#include "engine/draw/dither.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(Dither, StartsAsTheSixtyLineScreen) {
  const CDither d;
  EXPECT_EQ(d.type, kDitherHalftone);
  EXPECT_EQ(d.lpi, 60);
  EXPECT_EQ(d.dpi, 600);
  EXPECT_EQ(d.screen.type, kHalftoneCircle);
  EXPECT_EQ(d.screen.cellWidth, 7);
  EXPECT_EQ(d.screen.cellHeight, 7);
}

TEST(Dither, ThresholdKind) {
  CDither d;
  d.SetType(kDitherThreshold);
  struct Case {
    int level;
    bool ink;
  };
  // 127 and 128 sit on either side of the threshold kind's border.
  const Case cases[] = {{0, false}, {127, false}, {128, true}, {255, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(d.Exists(0, 0, static_cast<unsigned char>(c.level)), c.ink) << c.level;
    EXPECT_EQ(d.Exists(5, 9, static_cast<unsigned char>(c.level)), c.ink) << c.level;
  }
}

TEST(Dither, MatricesOfTheMatrixKinds) {
  struct Case {
    TDither kind;
    int entry[16];  // row-major, (x, y) at 4y + x
  };
  const Case cases[] = {
      {kDitherBayer, {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}},
      {kDitherSequentialRow, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {kDitherSequentialCol, {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
  };
  for (const Case& c : cases) {
    CDither d;
    d.SetType(c.kind);
    ASSERT_EQ(d.matrixSize, 4);
    ASSERT_EQ(d.matrix.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(d.matrix[static_cast<size_t>(i)], c.entry[i]) << c.kind << " " << i;
      // Ink exactly above 16 times the entry.
      const int x = i % 4, y = i / 4, t = 16 * c.entry[i];
      EXPECT_FALSE(d.Exists(x, y, static_cast<unsigned char>(t))) << c.kind << " " << i;
      EXPECT_TRUE(d.Exists(x, y, static_cast<unsigned char>(t + 1))) << c.kind << " " << i;
    }
  }
}

TEST(Dither, MatrixExamples) {
  struct Case {
    const char* name;
    TDither kind;
    int x, y, level;
    bool ink;
  };
  // (5, 0) and (1, 8) read the same entry as (1, 0), and the largest Bayer entry, 15 at (0, 3),
  // puts its threshold at 240.
  const Case cases[] = {
      {"bayer origin level 1", kDitherBayer, 0, 0, 1, true},
      {"bayer origin level 0", kDitherBayer, 0, 0, 0, false},
      {"bayer (1,0) 128", kDitherBayer, 1, 0, 128, false},
      {"bayer (1,0) 129", kDitherBayer, 1, 0, 129, true},
      {"bayer repeats in x", kDitherBayer, 5, 0, 128, false},
      {"bayer repeats in y", kDitherBayer, 1, 8, 129, true},
      {"row-major (1,0) 16", kDitherSequentialRow, 1, 0, 16, false},
      {"row-major (1,0) 17", kDitherSequentialRow, 1, 0, 17, true},
      {"column-major (1,0) 64", kDitherSequentialCol, 1, 0, 64, false},
      {"column-major (1,0) 65", kDitherSequentialCol, 1, 0, 65, true},
      {"above 240 always", kDitherBayer, 0, 3, 241, true},
      {"240 at the largest entry", kDitherBayer, 0, 3, 240, false},
      // Negative coordinates continue the pattern.
      {"negative x", kDitherBayer, -3, 0, 128, false},
      {"negative y", kDitherSequentialRow, 1, -4, 17, true},
  };
  for (const Case& c : cases) {
    CDither d;
    d.SetType(c.kind);
    EXPECT_EQ(d.Exists(c.x, c.y, static_cast<unsigned char>(c.level)), c.ink) << c.name;
  }
}

TEST(Dither, HalftoneInfoWaitsForSetType) {
  CDither d;
  // SetHalftoneInfo only stores the screen values; the cell size is worked out again only when
  // SetType chooses the halftone kind.
  d.SetHalftoneInfo(85, 1200);
  EXPECT_EQ(d.screen.cellWidth, 7);
  d.SetType(kDitherThreshold);
  EXPECT_EQ(d.screen.cellWidth, 7);
  d.SetType(kDitherHalftone);
  // 1200 / 85 / sqrt(2) = 9.98, rounded to 10.
  EXPECT_EQ(d.screen.cellWidth, 10);
}

TEST(Dither, HalftoneKindAsksTheScreen) {
  CDither d;
  for (int level : {0, 1, 40, 127, 128, 200, 254, 255}) {
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 30; ++x) {
        // Compared against the screen directly, at every sampled level over a 30 by 30 area.
        ASSERT_EQ(d.Exists(x, y, static_cast<unsigned char>(level)), (d.screen.DitherPixel(x, y, level).v & 1) != 0)
            << level << " " << x << "," << y;
      }
    }
  }
}

TEST(Dither, SetSizeSetAndClear) {
  CDither d;
  d.SetType(kDitherBayer);
  d.SetSize(2);
  EXPECT_EQ(d.matrixSize, 2);
  ASSERT_EQ(d.matrix.size(), 4u);
  d.Clear();
  d.Set(1, 1, 3);
  d.Set(2, 0, 9);   // outside: ignored
  d.Set(-1, 0, 9);  // outside: ignored
  EXPECT_EQ(d.matrix, (std::vector<int32_t>{0, 0, 0, 3}));
  // n = 2: threshold min(4 m, 255).
  EXPECT_FALSE(d.Exists(1, 1, 12));
  EXPECT_TRUE(d.Exists(1, 1, 13));
  // Entry 0 at (0, 0) makes any level above 0 ink.
  EXPECT_TRUE(d.Exists(0, 0, 1));
  d.Set(0, 0, 200);  // 800 is capped at 255: never ink
  EXPECT_FALSE(d.Exists(0, 0, 255));
  // Growing keeps the first entries and adds zeros.
  d.SetSize(3);
  EXPECT_EQ(d.matrix.size(), 9u);
  EXPECT_EQ(d.matrix[8], 0);
}

TEST(Dither, UnusableSizesStaySafe) {
  CDither d;
  d.SetType(kDitherBayer);
  // A negative size leaves an empty matrix and size 0.
  d.SetSize(-5);
  EXPECT_EQ(d.matrixSize, 0);
  EXPECT_TRUE(d.matrix.empty());
  // An empty matrix acts as all zeros: any level above 0 is ink.
  EXPECT_FALSE(d.Exists(3, 3, 0));
  EXPECT_TRUE(d.Exists(3, 3, 1));
  // A huge size is capped at kMaxMatrixSize.
  d.SetSize(1 << 30);
  EXPECT_EQ(d.matrixSize, CDither::kMaxMatrixSize);
  d.Set(0, 0, 1);
  // Entry 1 times the capped size squared goes past 255 and is capped there, so no level inks.
  EXPECT_FALSE(d.Exists(0, 0, 255));
}

}  // namespace
}  // namespace sarn
