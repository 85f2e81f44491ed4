/*
 * Checks edge detection, which turns the alpha of a pixel's four neighbours into a strength
 * through a 256-entry table, writes strengths above a threshold into an 8-bit mask, spreads the
 * mask softly or hard with ExtendBlur8, and applies it to the picture to darken grey or raise
 * saturation. Each fixture builds the table, then sizes a 400x300 picture and mask. Images are
 * stored in 128-pixel tiles, so several cases sit on tile borders to show that the tiled form
 * reads across them. CountTiles checks that only tiles something was written to get allocated.
 */
#include "engine/filters/wc_edge.h"

#include <gtest/gtest.h>

#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// The colour is fixed and only alpha varies, because detection reads alpha alone.
TBpp32 Opaque(uint8_t a = 255) { return TBpp32(10, 20, 30, a); }

class WcEdge : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeWcEdgeTable(table);
    ASSERT_TRUE(pic.Resize(400, 300));
    ASSERT_TRUE(mask.Resize(400, 300));
  }
  // Sets the pixel and its four neighbours to the given alphas.
  void Cross(int x, int y, int centre, int l, int r, int u, int d) {
    pic.PixelSet(x, y, Opaque(centre));
    pic.PixelSet(x - 1, y, Opaque(l));
    pic.PixelSet(x + 1, y, Opaque(r));
    pic.PixelSet(x, y - 1, Opaque(u));
    pic.PixelSet(x, y + 1, Opaque(d));
  }
  // The fast form takes one tile and coordinates inside it, so it only works where all four
  // neighbours lie in the same 128-pixel tile.
  int Fast(int x, int y) { return DetectWcEdgeFast(pic.TileGet(x / 128, y / 128), x % 128, y % 128, table); }

  int table[256];
  CImageTile32 pic;
  CImageTile8 mask;
};

TEST_F(WcEdge, Table) {
  EXPECT_EQ(table[0], 0);
  // The entries follow (d / 255)^2.5 x 255, truncated: for 100 that is 0.0963 x 255 = 24.6, giving
  // 24.
  EXPECT_EQ(table[100], 24);
  EXPECT_EQ(table[128], 45);  // (128 / 255)^2.5 x 255 = 45.5
  EXPECT_EQ(table[255], 255);
}

TEST_F(WcEdge, StrengthOfOnePixel) {
  struct TCase {
    int centre, l, r, u, d, expected;
  } const cases[] = {
      {255, 0, 0, 0, 0, 0},           // alone: every difference cancels
      {255, 0, 255, 255, 255, 255},   // transparent left: 255 + 255, limited
      {255, 100, 200, 255, 255, 24},  // r = 100
      {255, 255, 255, 255, 255, 0},   // inside a painted area
      {0, 0, 255, 255, 255, 0},       // a transparent pixel has no edge
      {255, 40, 30, 255, 255, 0},     // r = 10: table[10] is 0
  };
  // Inside a tile (fast and tiled forms) and on a tile border (tiled form only).
  for (const TCase& c : cases) {
    // At (60, 60) the whole cross lies in tile (0, 0), so the fast and tiled forms must agree.
    Cross(60, 60, c.centre, c.l, c.r, c.u, c.d);
    EXPECT_EQ(DetectWcEdge(&pic, 60, 60, table), c.expected) << c.l << " " << c.r;
    EXPECT_EQ(Fast(60, 60), c.expected) << c.l << " " << c.r;
    // At (128, 127) the left neighbour lies in tile column 0 and the pixel below in tile row 1, so
    // only the tiled form is checked there.
    Cross(128, 127, c.centre, c.l, c.r, c.u, c.d);
    EXPECT_EQ(DetectWcEdge(&pic, 128, 127, table), c.expected) << c.l << " " << c.r;
  }
}

TEST_F(WcEdge, OutsideOrOnMissingTilesIsZero) {
  // (5, 5) lies in a tile that was never allocated. -1 and 400 lie just outside the 400-wide
  // image.
  EXPECT_EQ(DetectWcEdge(&pic, 5, 5, table), 0);
  EXPECT_EQ(DetectWcEdge(&pic, -1, 0, table), 0);
  EXPECT_EQ(DetectWcEdge(&pic, 400, 0, table), 0);
  // The image's own edge reads as transparency beyond it.
  pic.PixelSet(0, 50, Opaque());
  pic.PixelSet(1, 50, Opaque());
  pic.PixelSet(0, 49, Opaque());
  pic.PixelSet(0, 51, Opaque());
  // The absent neighbour at x = -1 counts as transparent, so this pixel gets the same full
  // strength as the case with a transparent left neighbour.
  EXPECT_EQ(DetectWcEdge(&pic, 0, 50, table), 255);
}

TEST_F(WcEdge, MaskMarksTheRimOfAPaintedSquareAcrossTiles) {
  // Square [100, 200) x [100, 200) spans four tiles.
  for (int y = 100; y < 200; ++y) {
    for (int x = 100; x < 200; ++x) pic.PixelSet(x, y, Opaque());
  }
  // A null rectangle covers the whole image; 16 is the threshold.
  GetWcEdge(&pic, &mask, nullptr, 16);
  for (int y = 95; y < 205; ++y) {
    for (int x = 95; x < 205; ++x) {
      const bool inside = x >= 100 && x < 200 && y >= 100 && y < 200;
      // Only the one-pixel rim inside the square is 255. Interior pixels have no differences, and
      // outside pixels are transparent and so have no edge.
      const bool rim = inside && (x == 100 || x == 199 || y == 100 || y == 199);
      ASSERT_EQ(mask.PixelGet(x, y).v, rim ? 255 : 0) << x << "," << y;
    }
  }
  // The square spans tile columns and rows 0 and 1, so exactly those four mask tiles exist.
  EXPECT_EQ(CountTiles(mask), 4);
}

TEST_F(WcEdge, ThresholdAndRectangleLimitWhatIsWritten) {
  // Finds the largest alpha difference whose strength is still at or below the threshold 16.
  int weak = 0;  // the largest difference whose strength is at most 16
  while (table[weak + 1] <= 16) ++weak;
  // The cross at 50 has exactly that difference and stays unwritten. The one at 70 has one more,
  // so its strength passes 16 and is written as it is. The one at 300 is outside r.
  Cross(50, 50, 255, 255 - weak, 255, 255, 255);
  Cross(70, 50, 255, 255 - weak - 1, 255, 255, 255);
  Cross(300, 200, 255, 0, 255, 255, 255);
  NRECT r(0, 0, 128, 128);
  GetWcEdge(&pic, &mask, &r, 16);
  EXPECT_EQ(mask.PixelGet(50, 50).v, 0);
  EXPECT_EQ(mask.PixelGet(70, 50).v, table[weak + 1]);
  EXPECT_GT(table[weak + 1], 16);
  EXPECT_EQ(mask.PixelGet(300, 200).v, 0);  // outside the rectangle
  // Only tile (0, 0), the one under r, gets written.
  EXPECT_EQ(CountTiles(mask), 1);
}

TEST_F(WcEdge, SoftSpreadOfOnePixel) {
  // x = 130 puts the pixel in tile column 1, just past a tile border, so the spread reaches back
  // into column 0.
  mask.PixelSet(130, 60, TBpp8(200));
  ASSERT_TRUE(ExtendBlur8(&mask, 1, true, nullptr));
  // Width 1 gives the edge neighbours half the value and the diagonals a quarter: 200 becomes 100
  // and 50.
  const int expected[3][3] = {{50, 100, 50}, {100, 200, 100}, {50, 100, 50}};
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const bool near = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
      EXPECT_EQ(mask.PixelGet(130 + dx, 60 + dy).v, near ? expected[dy + 1][dx + 1] : 0) << dx << "," << dy;
    }
  }
}

TEST_F(WcEdge, FalloffByWidth) {
  // Row n - 1 lists the value at each distance d along an axis for width n. Diagonals are expected
  // at w x w / 255, the product of the two axis falloffs; for n = 1 that is 128 x 128 / 255 = 64.
  const int rows[10][11] = {
      {255, 128},
      {255, 255, 127},
      {255, 255, 170, 85},
      {255, 255, 255, 170, 85},
      {255, 255, 255, 189, 126, 63},
      {255, 255, 255, 255, 189, 126, 63},
      {255, 255, 255, 255, 204, 153, 102, 51},
      {255, 255, 255, 255, 255, 204, 153, 102, 51},
      {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
      {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
  };
  for (int n = 1; n <= 10; ++n) {
    CImageTile8 m;
    ASSERT_TRUE(m.Resize(300, 300));
    // (127, 128) is the last column of tile column 0 and the first row of tile row 1, so every
    // width spreads across two tile borders.
    m.PixelSet(127, 128, TBpp8(255));  // next to a tile corner
    ASSERT_TRUE(ExtendBlur8(&m, n, true, nullptr));
    for (int d = 0; d <= n; ++d) {
      const int w = rows[n - 1][d];
      EXPECT_EQ(m.PixelGet(127 - d, 128).v, w) << n << " " << d;
      EXPECT_EQ(m.PixelGet(127 + d, 128).v, w) << n << " " << d;
      EXPECT_EQ(m.PixelGet(127, 128 + d).v, w) << n << " " << d;
      EXPECT_EQ(m.PixelGet(127 + d, 128 - d).v, w * w / 255) << n << " " << d;
    }
    // One step past the width nothing is written.
    EXPECT_EQ(m.PixelGet(127 + n + 1, 128).v, 0) << n;
    EXPECT_EQ(m.PixelGet(127, 128 - n - 1).v, 0) << n;
  }
}

TEST_F(WcEdge, HardSpreadFillsTheSquareAndKeepsLargerValues) {
  mask.PixelSet(200, 100, TBpp8(90));
  mask.PixelSet(202, 100, TBpp8(150));
  // A hard spread takes the largest value in the square of radius 2. (198, 98) lies within 2 of
  // the 90 only. (200, 100) is also within 2 of the 150, which is larger. x = 197 and x = 205 are
  // 3 away from both sources.
  ASSERT_TRUE(ExtendBlur8(&mask, 2, false, nullptr));
  EXPECT_EQ(mask.PixelGet(198, 98).v, 90);
  EXPECT_EQ(mask.PixelGet(200, 100).v, 150);  // the stronger neighbour wins
  EXPECT_EQ(mask.PixelGet(204, 102).v, 150);
  EXPECT_EQ(mask.PixelGet(197, 100).v, 0);
  EXPECT_EQ(mask.PixelGet(205, 100).v, 0);
}

TEST_F(WcEdge, SpreadRefusesWideWindowsAndIgnoresEmptyOnes) {
  mask.PixelSet(10, 10, TBpp8(200));
  // Width 11 is refused, one past the largest width FalloffByWidth uses. Zero and negative widths
  // succeed without spreading, and no tile is added.
  EXPECT_FALSE(ExtendBlur8(&mask, 11, true, nullptr));
  EXPECT_TRUE(ExtendBlur8(&mask, 0, true, nullptr));
  EXPECT_TRUE(ExtendBlur8(&mask, -3, false, nullptr));
  EXPECT_EQ(mask.PixelGet(10, 10).v, 200);
  EXPECT_EQ(mask.PixelGet(11, 10).v, 0);
  EXPECT_EQ(CountTiles(mask), 1);
}

TEST_F(WcEdge, SpreadOnlyFromRowsAndColumnsOfTheRectangle) {
  mask.PixelSet(50, 50, TBpp8(255));
  mask.PixelSet(50, 90, TBpp8(255));
  // (50, 90) lies below the rectangle's 20 rows, so nothing spreads from it.
  NRECT r(40, 40, 30, 20);  // holds (50, 50) only
  ASSERT_TRUE(ExtendBlur8(&mask, 2, false, &r));
  EXPECT_EQ(mask.PixelGet(52, 52).v, 255);
  EXPECT_EQ(mask.PixelGet(52, 90).v, 0);  // its row is outside
  EXPECT_EQ(mask.PixelGet(50, 92).v, 0);
}

class WcApply : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pic.Resize(300, 200));
    ASSERT_TRUE(mask.Resize(300, 200));
  }
  // Writes one pixel and its edge value, then applies mask tile (0, 0) with zero offsets over the
  // whole 300x200 range, so only that pixel can change.
  TBpp32 ApplyOne(TBpp32 c, int edge, int kind, int strength) {
    pic.PixelSet(5, 5, c);
    mask.PixelSet(5, 5, TBpp8(static_cast<uint8_t>(edge)));
    ApplyWcEdgeTile(mask.TileGet(0, 0), &pic, 0, 0, 0, 0, 300, 200, kind, strength);
    return pic.PixelGet(5, 5);
  }
  CImageTile32 pic;
  CImageTile8 mask;
};

TEST_F(WcApply, GreyIsOnlyDarkened) {
  struct TCase {
    // At full strength kind 1 blends black at 85: 128 x 170 / 255 = 85. At strength 128 the black
    // is 85 x 128 / 255 = 42, so 128 x 213 / 255 = 106. Kind 0 blends black at 25: 128 x 230 / 255
    // = 115.
    int edge, kind, strength, expected;
  } const cases[] = {
      {255, 1, 255, 85},                     // black at 85
      {255, 0, 255, 115},                    // black at 25
      {255, 2, 255, 128},                    // other kinds do not darken
      {255, 1, 128, 106},                    // C = 128, black at 42
      {255, 1, 1000, 85},                    // strength beyond 255 counts as 255
      {255, 1, 0, 128},   {0, 1, 255, 128},  // no edge, no change
  };
  for (const TCase& c : cases) {
    const TBpp32 out = ApplyOne(TBpp32(128, 128, 128, 200), c.edge, c.kind, c.strength);
    EXPECT_EQ(out.r, c.expected) << c.kind << " " << c.strength;
    EXPECT_EQ(out.g, c.expected);
    EXPECT_EQ(out.b, c.expected);
    EXPECT_EQ(out.a, 200);  // alpha kept
  }
}

TEST_F(WcApply, ColourGainsSaturation) {
  // R 200, G B 100: saturation 0.5 becomes 0.75 at full edge, value unchanged.
  const TBpp32 out = ApplyOne(TBpp32(100, 100, 200, 255), 255, 2, 255);
  EXPECT_EQ(out.r, 200);
  EXPECT_NEAR(out.g, 50, 1);
  EXPECT_NEAR(out.b, 50, 1);
}

TEST_F(WcApply, NothingWithoutAPictureTileOrOutsideTheRange) {
  mask.PixelSet(200, 5, TBpp8(255));
  // Mask tile (1, 0) covers x 128 .. 255, but the picture has no tile there, and none is created.
  ApplyWcEdgeTile(mask.TileGet(1, 0), &pic, 128, 0, 0, 0, 300, 200, 1, 255);
  EXPECT_EQ(CountTiles(pic), 0);

  for (int x : {10, 20}) {
    pic.PixelSet(x, 10, TBpp32(128, 128, 128, 255));
    mask.PixelSet(x, 10, TBpp8(255));
  }
  NRECT r(15, 0, 50, 50);
  // The rectangle starts at x = 15, so it holds the pixel at 20 but not the one at 10.
  ApplyWcEdge(&mask, &pic, 1, 255, &r);
  EXPECT_EQ(pic.PixelGet(10, 10).r, 128);
  EXPECT_EQ(pic.PixelGet(20, 10).r, 85);
  ApplyWcEdge(&mask, &pic, 1, 255, nullptr);
  EXPECT_EQ(pic.PixelGet(10, 10).r, 85);
  // Both pixels lie in tile (0, 0), which stays the only picture tile.
  EXPECT_EQ(CountTiles(pic), 1);
}

}  // namespace
}  // namespace sarn
