#include "engine/draw/halftone_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

int Ink(const CImage1& cell) {
  int n = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) n += cell.PixelGet(x, y).Bit();
  return n;
}

// The bits of a cell as rows of '#' and '.'.
std::string Picture(const CImage1& cell) {
  std::string s;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) s += cell.PixelGet(x, y).Bit() ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(HalftoneData, OrderIsTheEightByEightBayerMatrix) {
  const CHalftoneData h;
  const int firstRow[8] = {0, 32, 8, 40, 2, 34, 10, 42};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(h.order[static_cast<size_t>(x)], firstRow[x]);
  std::array<int32_t, 64> sorted = h.order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
  // The recursive construction: entry = 4 * (4x4 entry of (x/2, y/2)) + 2x2 entry
  // of (x mod 2, y mod 2), with the 2x2 matrix 0 2 / 3 1 inverted in weight.
  const int b2[4] = {0, 2, 3, 1};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int v = 16 * b2[(y & 1) * 2 + (x & 1)] + 4 * b2[((y >> 1) & 1) * 2 + ((x >> 1) & 1)] +
                    b2[((y >> 2) & 1) * 2 + ((x >> 2) & 1)];
      EXPECT_EQ(h.order[static_cast<size_t>(8 * y + x)], v) << x << "," << y;
    }
  }
}

TEST(HalftoneData, NewScreenHasNoCells) {
  const CHalftoneData h;
  EXPECT_EQ(h.type, kHalftoneNone);
  EXPECT_EQ(h.cellWidth, 1);
  EXPECT_EQ(h.cellHeight, 1);
  EXPECT_TRUE(h.cells.empty());
  EXPECT_TRUE(h.baseCells.empty());
  // Without cells only the two ends answer.
  EXPECT_EQ(h.DitherPixel(3, 4, 0).v, 0);
  EXPECT_EQ(h.DitherPixel(3, 4, 255).v, 255);
  EXPECT_EQ(h.DitherPixel(3, 4, 100).v, 0);
  EXPECT_EQ(h.Pixel(3, 4, 100).v, 0);
}

TEST(HalftoneData, CellSizes) {
  struct Case {
    const char* name;
    THalftoneType type;
    double lpi;
    int dpi;
    int side;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"circle 60 at 600", kHalftoneCircle, 60, 600, 7},
      {"xline 60 at 600", kHalftoneXLine, 60, 600, 10},
      {"yline 60 at 600", kHalftoneYLine, 60, 600, 10},
      {"circle 85 at 1200", kHalftoneCircle, 85, 1200, 10},
      {"xline 85 at 1200", kHalftoneXLine, 85, 1200, 14},
      // Cells below 2 pixels are raised to 2.
      {"circle finer than the pixels", kHalftoneCircle, 1000, 600, 2},
      {"xline finer than the pixels", kHalftoneXLine, 1000, 600, 2},
      // Settings from a file without a usable period: 60 lines or 600 dpi instead.
      {"zero lpi", kHalftoneCircle, 0, 600, 7},
      {"negative lpi", kHalftoneXLine, -30, 600, 10},
      {"nan lpi", kHalftoneCircle, nan, 600, 7},
      {"zero dpi", kHalftoneXLine, 60, 0, 10},
      {"negative dpi", kHalftoneYLine, 30, -600, 20},
      // A tiny lpi is capped instead of asking for gigabytes.
      {"tiny lpi xline", kHalftoneXLine, 0.001, 600, CHalftoneData::kMaxCellSize},
      {"tiny lpi yline", kHalftoneYLine, 1e-300, 1200, CHalftoneData::kMaxCellSize},
      {"none", kHalftoneNone, 60, 600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHalftoneData h;
    h.Create(c.type, c.lpi, c.dpi);
    EXPECT_EQ(h.type, c.type);
    EXPECT_EQ(h.cellWidth, c.side);
    EXPECT_EQ(h.cellHeight, c.side);
    ASSERT_EQ(h.cells.size(), 256u);
    ASSERT_EQ(h.baseCells.size(), 256u);
    for (const CImage1& cell : h.cells) {
      ASSERT_EQ(cell.width, c.side);
      ASSERT_EQ(cell.height, c.side);
    }
  }
}

TEST(HalftoneData, LineCells) {
  CHalftoneData x, y;
  x.Create(kHalftoneXLine, 60, 600);
  y.Create(kHalftoneYLine, 60, 600);
  // Level 128 sets the pixels while floor(100 b / 100) <= 50: 51 pixels, the top
  // five rows and the first pixel of the sixth.
  const std::string half =
      "##########\n##########\n##########\n##########\n##########\n"
      "#.........\n..........\n..........\n..........\n..........\n";
  EXPECT_EQ(Picture(x.cells[128]), half);
  std::string transposed(half.size(), '.');
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) transposed[static_cast<size_t>(r * 11 + c)] = half[static_cast<size_t>(c * 11 + r)];
  for (int r = 0; r < 10; ++r) transposed[static_cast<size_t>(r * 11 + 10)] = '\n';
  EXPECT_EQ(Picture(y.cells[128]), transposed);

  struct Case {
    int level, ink;
  };
  // ink = floor(100 level / 256) + 1 for the levels between the ends.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {100, 40}, {253, 99}, {254, 100}, {255, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(Ink(x.cells[static_cast<size_t>(c.level)]), c.ink) << c.level;
    EXPECT_EQ(Ink(y.cells[static_cast<size_t>(c.level)]), c.ink) << c.level;
  }
}

TEST(HalftoneData, LevelTablesOfALineScreen) {
  CHalftoneData h;
  h.Create(kHalftoneXLine, 60, 600);
  struct Case {
    int level, low, high, frac;
  };
  const Case cases[] = {
      {0, 0, 1, -1},      // a run of one level
      {1, 1, 3, 0},       // levels 1 and 2 share one pixel
      {2, 1, 3, 32},      //
      {3, 3, 6, 0},       // levels 3 to 5 share two
      {4, 3, 6, 21},      //
      {5, 3, 6, 42},      //
      {254, 254, 255, -1},  // the last run reaches 255
      {255, 254, 255, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(h.levelLow[static_cast<size_t>(c.level)], c.low);
    EXPECT_EQ(h.levelHigh[static_cast<size_t>(c.level)], c.high);
    EXPECT_EQ(h.levelFrac[static_cast<size_t>(c.level)], c.frac);
  }
}

TEST(HalftoneData, LineScreenMixesNeighbourCellsByTheOrderMatrix) {
  CHalftoneData h;
  h.Create(kHalftoneXLine, 60, 600);
  // Level 4 (fraction 21) takes cells[3] where 21 < the cell's order entry, else
  // cells[6].
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 8; ++cx) {
      const int t = h.order[static_cast<size_t>(8 * cy + cx)];
      const CImage1& want = h.cells[21 < t ? 3 : 6];
      for (int py = 0; py < 10; ++py)
        for (int px = 0; px < 10; ++px)
          ASSERT_EQ(h.DitherPixel(cx * 10 + px, cy * 10 + py, 4).Bit(), want.PixelGet(px, py).Bit())
              << cx << "," << cy << " " << px << "," << py;
    }
  }
  // A level at the start of its run is its own cell.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(h.DitherPixel(x, 0, 3).Bit(), h.cells[3].PixelGet(x % 10, 0).Bit());
}

TEST(HalftoneData, EndLevelsEverywhere) {
  const THalftoneType types[] = {kHalftoneCircle, kHalftoneXLine, kHalftoneYLine};
  for (THalftoneType t : types) {
    CHalftoneData h;
    h.Create(t, 60, 600);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(h.DitherPixel(x, y, 0).v, 0);
        ASSERT_EQ(h.DitherPixel(x, y, 255).v, 255);
        // Out-of-range levels count as the nearest end.
        ASSERT_EQ(h.DitherPixel(x, y, -7).v, 0);
        ASSERT_EQ(h.DitherPixel(x, y, 999).v, 255);
      }
    }
  }
}

TEST(HalftoneData, GrowthSequences) {
  std::vector<CImage1> grow;
  CHalftoneData::SetGrowBaseCircle(grow, 4, 4);
  ASSERT_EQ(grow.size(), 16u);
  EXPECT_EQ(Ink(grow[0]), 0);
  // The four centre pixels first, row-major on the tie.
  EXPECT_EQ(Picture(grow[1]), "....\n.#..\n....\n....\n");
  EXPECT_EQ(Picture(grow[4]), "....\n.##.\n.##.\n....\n");
  EXPECT_EQ(Picture(grow[6]), ".##.\n.##.\n.##.\n....\n");
  EXPECT_EQ(Picture(grow[15]), "####\n####\n####\n###.\n");

  CHalftoneData::SetGrowBaseCircle2(grow, 4, 4);
  ASSERT_EQ(grow.size(), 16u);
  EXPECT_EQ(Picture(grow[4]), "#..#\n....\n....\n#..#\n");
  EXPECT_EQ(Picture(grow[15]), "####\n####\n##.#\n####\n");

  // An odd cell: outward growth starts at the centre, inward growth never sets it.
  CHalftoneData::SetGrowBaseCircle(grow, 3, 3);
  EXPECT_EQ(Picture(grow[1]), "...\n.#.\n...\n");
  CHalftoneData::SetGrowBaseCircle2(grow, 3, 3);
  EXPECT_EQ(Picture(grow[8]), "###\n#.#\n###\n");
}

TEST(HalftoneData, SmallCircleCells) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 60, 600);
  ASSERT_EQ(h.cellWidth, 7);
  // Level j < 128 holds floor(j * 49 / 128) pixels grown from the centre; level 128 + j
  // as many grown from the corners.
  struct Case {
    int level, ink;
  };
  const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {64, 24}, {127, 48}, {128, 0}, {192, 24}, {255, 48}};
  for (const Case& c : cases) EXPECT_EQ(Ink(h.cells[static_cast<size_t>(c.level)]), c.ink) << c.level;
  EXPECT_EQ(h.cells[3].PixelGet(3, 3).Bit(), 1);
  EXPECT_EQ(h.cells[255].PixelGet(3, 3).Bit(), 0);
  EXPECT_EQ(h.cells[129].PixelGet(0, 0).Bit(), 0);
}

// The checkerboard: even cells carry the dots up to 127 and are solid from 128; odd
// cells are clear below 128.
void ExpectCheckerboard(const CHalftoneData& h) {
  const int w = h.cellWidth;
  for (int y = 0; y < 4 * w; ++y) {
    for (int x = 0; x < 4 * w; ++x) {
      const bool odd = ((x / w + y / w) & 1) != 0;
      if (odd) {
        ASSERT_EQ(h.DitherPixel(x, y, 127).Bit(), 0) << x << "," << y;
        ASSERT_EQ(h.DitherPixel(x, y, 1).Bit(), 0) << x << "," << y;
      } else {
        ASSERT_EQ(h.DitherPixel(x, y, 128).Bit(), 1) << x << "," << y;
        ASSERT_EQ(h.DitherPixel(x, y, 254).Bit(), 1) << x << "," << y;
      }
    }
  }
}

TEST(HalftoneData, CircleCheckerboard) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 60, 600);
  ExpectCheckerboard(h);
}

TEST(HalftoneData, LargeCircleCells) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 30, 1200);
  ASSERT_EQ(h.cellWidth, 28);
  ASSERT_EQ(h.cellHeight, 28);
  const double area = 28.0 * 28.0;
  // The lower half are discs whose coverage is nearest to level / 127; they grow.
  EXPECT_EQ(Ink(h.cells[0]), 0);
  for (int j = 0; j < 128; ++j) {
    EXPECT_NEAR(Ink(h.baseCells[static_cast<size_t>(j)]) / area, j / 127.0, 0.01) << j;
    EXPECT_TRUE(h.cells[static_cast<size_t>(j)].IsSame(&h.baseCells[static_cast<size_t>(j)])) << j;
    if (j > 0) {
      EXPECT_GE(Ink(h.cells[static_cast<size_t>(j)]), Ink(h.cells[static_cast<size_t>(j - 1)])) << j;
    }
  }
  // The upper half is the lower half inverted: level i is the complement of 255 - i.
  for (int i = 128; i < 256; ++i) {
    const CImage1& upper = h.cells[static_cast<size_t>(i)];
    const CImage1& lower = h.cells[static_cast<size_t>(255 - i)];
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 28; ++x) ASSERT_NE(upper.PixelGet(x, y).Bit(), lower.PixelGet(x, y).Bit()) << i;
  }
  EXPECT_EQ(Ink(h.cells[255]), 28 * 28);
  // The dot sits at the cell centre (shifted a quarter and a sixth of a pixel).
  const CImage1& small = h.cells[10];
  ASSERT_GT(Ink(small), 0);
  EXPECT_EQ(small.PixelGet(14, 14).Bit(), 1);
  EXPECT_EQ(small.PixelGet(0, 0).Bit(), 0);
  ExpectCheckerboard(h);
}

TEST(HalftoneData, SmallCircleMixesByTheDotGrid) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 60, 600);
  // Levels 0..2 share an empty cell; level 1 (fraction 21) shows the centre pixel of
  // cells[3] in an even cell where 21 >= order[8 (v & 7) + (u & 7)] with
  // u = floor((cx + cy) / 2) + cx and v = cy - u.
  ASSERT_EQ(h.levelFrac[1], 21);
  ASSERT_EQ(h.levelHigh[1], 3);
  struct Case {
    int cx, cy;
    bool ink;
  };
  const Case cases[] = {
      {0, 0, true},   // u 0, v 0: entry 0
      {2, 0, false},  // u 3, v -3: entry 27
      {1, 1, false},  // u 2, v -1: entry 55
      {0, 2, true},   // u 1, v 1: entry 16
      {4, 0, true},   // u 6, v -6: entry 6
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.DitherPixel(c.cx * 7 + 3, c.cy * 7 + 3, 1).Bit(), c.ink ? 1 : 0) << c.cx << "," << c.cy;
    // Only the centre pixel can be ink.
    EXPECT_EQ(h.DitherPixel(c.cx * 7, c.cy * 7, 1).Bit(), 0);
  }
  // Level 127 ends its run at 128: the cell turns solid where the fraction reaches
  // the entry, else it shows cells[126].
  ASSERT_EQ(h.levelHigh[127], 128);
  ASSERT_EQ(h.levelFrac[127], 32);
  EXPECT_EQ(h.DitherPixel(0, 0, 127).Bit(), 1);  // entry 0: solid, corner included
  EXPECT_EQ(h.DitherPixel(14, 0, 127).Bit(), h.cells[126].PixelGet(0, 0).Bit());  // entry 27: cells[126]
}

TEST(HalftoneData, PixelIgnoresTheCheckerboard) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 60, 600);
  for (int level : {1, 64, 127, 128, 200}) {
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x)
        ASSERT_EQ(h.Pixel(x, y, level).Bit(), h.cells[static_cast<size_t>(level)].PixelGet(x % 7, y % 7).Bit());
  }
  EXPECT_EQ(h.Pixel(5, 5, 0).v, 0);
  EXPECT_EQ(h.Pixel(5, 5, 255).v, 1);
}

TEST(HalftoneData, NegativeCoordinatesContinueThePattern) {
  const THalftoneType types[] = {kHalftoneCircle, kHalftoneXLine};
  for (THalftoneType t : types) {
    CHalftoneData h;
    h.Create(t, 60, 600);
    // The pattern repeats every 16 cells (8 order entries, or 8 dots of two cells).
    const int period = 16 * h.cellWidth;
    for (int level : {1, 40, 100, 127, 128, 180, 250}) {
      for (int y = -30; y < 0; ++y)
        for (int x = -30; x < 5; ++x)
          ASSERT_EQ(h.DitherPixel(x, y, level).Bit(), h.DitherPixel(x + period, y + period, level).Bit())
              << t << " " << level << " " << x << "," << y;
    }
  }
}

// A row at a time the screen follows the cell along the row; it must give the
// pixel-by-pixel screen on any levels, at any start (negative, inside a cell), for
// every kind and cell size, and leave the bits it does not set alone.
TEST(HalftoneData, RowsMatchThePixelByPixelScreen) {
  struct TCase {
    THalftoneType type;
    double lpi;
    int dpi;
  };
  const TCase cases[] = {{kHalftoneCircle, 60, 600}, {kHalftoneCircle, 85, 600}, {kHalftoneCircle, 33, 350},
                         {kHalftoneXLine, 60, 600},  {kHalftoneXLine, 41, 600},  {kHalftoneYLine, 55, 600},
                         {kHalftoneYLine, 120, 350}};
  std::mt19937 random(7);
  for (const TCase& c : cases) {
    CHalftoneData h;
    h.Create(c.type, c.lpi, c.dpi);
    for (int k = 0; k < 40; ++k) {
      const int x = static_cast<int>(random() % 700) - 200;
      const int y = static_cast<int>(random() % 700) - 200;
      const int n = 1 + static_cast<int>(random() % 300);
      std::vector<uint8_t> levels(static_cast<size_t>(n));
      // Levels of every kind: none, full, and in between (runs, as tones are).
      for (int i = 0; i < n; ++i) {
        const uint32_t pick = random() % 8;
        levels[static_cast<size_t>(i)] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random() % 256);
      }
      std::vector<uint8_t> bits(static_cast<size_t>((n + 7) / 8) + 1, 0);
      bits.back() = 0xA5;  // past the row: untouched
      h.DitherRow(x, y, levels.data(), n, bits.data());
      for (int i = 0; i < n; ++i) {
        const int expected = h.DitherPixel(x + i, y, levels[static_cast<size_t>(i)]).Bit();
        ASSERT_EQ((bits[static_cast<size_t>(i >> 3)] >> (i & 7)) & 1, expected)
            << c.type << " lpi " << c.lpi << " at " << x + i << "," << y << " level " << int(levels[i]);
      }
      EXPECT_EQ(bits.back(), 0xA5);
      // Bits already set stay set.
      std::vector<uint8_t> full(bits.size(), 0xFF);
      h.DitherRow(x, y, levels.data(), n, full.data());
      EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](uint8_t b) { return b == 0xFF; }));
    }
  }
  // A screen without cells inks full ink alone, as pixel by pixel.
  CHalftoneData none;
  const uint8_t levels[3] = {0, 100, 255};
  uint8_t bits = 0;
  none.DitherRow(0, 0, levels, 3, &bits);
  EXPECT_EQ(bits, 4);
  EXPECT_EQ(none.DitherPixel(2, 0, 255).Bit(), 1);
}

void ExpectSameScreen(const CHalftoneData& a, const CHalftoneData& b) {
  ASSERT_EQ(a.type, b.type);
  ASSERT_EQ(a.cellWidth, b.cellWidth);
  for (int level = 0; level < 256; level += 3)
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(a.DitherPixel(x, y, level).v, b.DitherPixel(x, y, level).v) << level << " " << x << "," << y;
}

TEST(HalftoneData, CopiesAnswerAlike) {
  CHalftoneData source;
  source.Create(kHalftoneCircle, 60, 600);
  CHalftoneData copied;
  copied.Create(kHalftoneXLine, 30, 600);
  copied.Copy(&source);
  ExpectSameScreen(copied, source);
  const CHalftoneData constructed(source);
  ExpectSameScreen(constructed, source);
  CHalftoneData assigned;
  assigned = source;
  ExpectSameScreen(assigned, source);
  // Copying from null or from itself changes nothing.
  copied.Copy(nullptr);
  copied.Copy(&copied);
  ExpectSameScreen(copied, source);
  // The copy owns its cells.
  source.Clear();
  EXPECT_TRUE(source.cells.empty());
  EXPECT_EQ(copied.cells.size(), 256u);
  EXPECT_EQ(copied.DitherPixel(3, 3, 128).Bit(), 1);
}

TEST(HalftoneData, RecreatingReplacesTheScreen) {
  CHalftoneData h;
  h.Create(kHalftoneCircle, 60, 600);
  h.Create(kHalftoneYLine, 60, 600);
  EXPECT_EQ(h.type, kHalftoneYLine);
  EXPECT_EQ(h.cellWidth, 10);
  // Column-major: level 1 sets the top-left pixel, level 3 the one below it.
  EXPECT_EQ(Picture(h.cells[3]).substr(0, 22), "#.........\n#.........\n");
  h.Create(kHalftoneNone, 60, 600);
  EXPECT_EQ(h.cellWidth, 1);
  EXPECT_EQ(h.DitherPixel(4, 4, 100).v, 0);
}

TEST(HalftoneData, TypeNames) {
  struct Case {
    THalftoneType type;
    const char* name;
  };
  const Case cases[] = {{kHalftoneNone, "none"}, {kHalftoneCircle, "circle"}, {kHalftoneXLine, "xline"},
                        {kHalftoneYLine, "yline"}};
  for (const Case& c : cases) {
    EXPECT_EQ(HalftoneTypeName(c.type), c.name);
    EXPECT_EQ(HalftoneTypeFromName(c.name), c.type);
  }
  EXPECT_EQ(HalftoneTypeName(17), "none");
  EXPECT_EQ(HalftoneTypeFromName("Circle"), kHalftoneNone);
}

}  // namespace
}  // namespace sarn
