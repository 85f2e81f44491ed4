#include "engine/raster/filter_aa.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

TEST(FilterAA, RampValues) {
  struct Case {
    int type, n;
    std::vector<int> values;
  };
  const Case cases[] = {
      {kFilterAARising, 1, {85}},
      {kFilterAATent, 1, {85}},
      {kFilterAAFalling, 1, {170}},
      {kFilterAAValley, 1, {170}},
      {kFilterAARising, 5, {36, 72, 109, 145, 182}},
      {kFilterAAFalling, 5, {219, 183, 146, 110, 73}},
      {kFilterAATent, 10, {42, 84, 126, 170, 212, 213, 171, 129, 85, 43}},
      {kFilterAAValley, 4, {171, 85, 84, 170}},
      {7, 3, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    for (int j = 0; j < c.n; ++j)
      EXPECT_EQ(FilterAARampValue(c.type, j, c.n), c.values[size_t(j)])
          << "type " << c.type << " n " << c.n << " j " << j;
  }
  // 2 s(k) stays below 255 in both halves, for every length.
  for (int n = 1; n < 600; ++n)
    for (int type = 0; type < 4; ++type)
      for (int j = 0; j < n; ++j) {
        const int v = FilterAARampValue(type, j, n);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
      }
}

TEST(FilterAA, InterpolateLaysValuesOverWhatIsThere) {
  CImageTile8 img;
  img.Resize(300, 10);
  img.PixelSet(130, 2, TBpp8(100));
  int x = 129;
  FilterAAInterpolateX(img, kFilterAARising, x, 2, 5);
  EXPECT_EQ(x, 134);
  EXPECT_EQ(img.PixelGet(129, 2).v, 36);
  EXPECT_EQ(img.PixelGet(130, 2).v, (255 * 72 + 100 * (255 - 72)) / 255);  // 143
  EXPECT_EQ(img.PixelGet(133, 2).v, 182);
  int y = 8;
  FilterAAInterpolateY(img, kFilterAAFalling, 299, y, 5);  // runs off the bottom edge
  EXPECT_EQ(y, 13);
  EXPECT_EQ(img.PixelGet(299, 8).v, 219);
  EXPECT_EQ(img.PixelGet(299, 9).v, 183);
}

// 255 only in row 6, columns 10 to 19.
void MaskWithRow6(CImageTile8& m) {
  m.Resize(30, 12);
  for (int x = 10; x < 20; ++x) m.PixelSet(x, 6, TBpp8(255));
}

TEST(FilterAA, BarOfOneRow) {
  CImageTile8 m;
  MaskWithRow6(m);
  const NRECT all(0, 0, 30, 12);
  EXPECT_TRUE(FilterAA(&m, &all));
  const int tent[] = {42, 84, 126, 170, 212, 213, 171, 129, 85, 43};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) {
      int want = 0;
      if ((y == 5 || y == 7) && x >= 10 && x < 20) want = tent[x - 10];
      if (y == 6 && x >= 10 && x < 20) want = 255;
      if (y == 6 && (x == 9 || x == 20)) want = 85;
      ASSERT_EQ(m.PixelGet(x, y).v, want) << x << "," << y;
    }
}

TEST(FilterAA, RectangleChoosesWhereRampsStart) {
  struct Case {
    NRECT rect;
    bool rowAbove, rowBelow, ends;
  };
  const Case cases[] = {
      {NRECT(0, 0, 30, 12), true, true, true},
      {NRECT(0, 5, 30, 1), true, false, false},   // only row 5 is scanned
      {NRECT(10, 7, 1, 1), false, true, false},   // one place starts the whole ramp of row 7
      {NRECT(9, 0, 1, 12), false, false, true},   // column 9 only: its single pixel
      {NRECT(0, 0, 8, 12), false, false, false},  // nowhere near the bar
      {NRECT(-50, -50, 500, 500), true, true, true},
  };
  for (const auto& c : cases) {
    CImageTile8 m;
    MaskWithRow6(m);
    FilterAA(&m, &c.rect);
    EXPECT_EQ(m.PixelGet(10, 5).v, c.rowAbove ? 42 : 0) << c.rect.x << "," << c.rect.y;
    EXPECT_EQ(m.PixelGet(19, 7).v, c.rowBelow ? 43 : 0) << c.rect.x << "," << c.rect.y;
    EXPECT_EQ(m.PixelGet(9, 6).v, c.ends ? 85 : 0) << c.rect.x << "," << c.rect.y;
  }
}

TEST(FilterAA, StaircaseGetsARisingRamp) {
  // Row 6 set from column 10 on, row 5 from column 15 on: the empty part of row 5
  // above the lower step rises towards the upper one.
  CImageTile8 m;
  m.Resize(20, 12);
  for (int x = 10; x < 20; ++x) m.PixelSet(x, 6, TBpp8(255));
  for (int x = 15; x < 20; ++x) m.PixelSet(x, 5, TBpp8(255));
  FilterAA(&m, nullptr);
  const int rising[] = {36, 72, 109, 145};
  for (int x = 10; x < 14; ++x) EXPECT_EQ(m.PixelGet(x, 5).v, rising[x - 10]) << x;
  // Column 14 also meets the step of column 15: 85 laid over 182.
  EXPECT_EQ(m.PixelGet(14, 5).v, (255 * 85 + 182 * 170) / 255);
  // Set pixels are never lowered.
  for (int x = 15; x < 20; ++x) EXPECT_EQ(m.PixelGet(x, 5).v, 255);
  for (int x = 10; x < 20; ++x) EXPECT_EQ(m.PixelGet(x, 6).v, 255);
}

TEST(FilterAA, EmptyMaskStaysWithoutTiles) {
  CImageTile8 m;
  m.Resize(500, 300);
  EXPECT_TRUE(FilterAA(&m, nullptr));
  EXPECT_TRUE(m.AllocatedRect().IsNull());
  CImageTile8 none;
  EXPECT_TRUE(FilterAA(&none, nullptr));
  EXPECT_TRUE(FilterAA(nullptr, nullptr));
}

}  // namespace
}  // namespace sarn
