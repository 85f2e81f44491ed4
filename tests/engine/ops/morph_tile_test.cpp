#include "engine/ops/morph_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

// A grid of source tiles, each missing, 255 throughout, 0 throughout, or random
// bytes drawn from a few values (0 and 255 mostly, so that runs form), over an image
// whose size need not fill its last column and row of tiles.
struct TGrid {
  int width, height, cols, rows;
  std::vector<std::vector<unsigned char>> store;
  std::vector<const unsigned char*> tiles;

  TGrid(int w, int h) : width(w), height(h), cols((w + 127) / 128), rows((h + 127) / 128) {
    store.resize(static_cast<size_t>(cols) * rows);
    tiles.assign(store.size(), nullptr);
    for (size_t i = 0; i < store.size(); ++i) {
      const unsigned kind = Rand() % 5;
      if (kind == 0) continue;
      std::vector<unsigned char>& t = store[i];
      t.assign(128 * 128, kind == 1 ? 255 : 0);
      if (kind >= 3) {
        // Runs of one value, some short and some across the tile.
        for (size_t p = 0; p < t.size();) {
          const size_t len = 1 + Rand() % (kind == 3 ? 8 : 300);
          const unsigned pick = Rand() % 8;
          const unsigned char v = pick < 4 ? 255 : pick < 7 ? 0 : static_cast<unsigned char>(Rand() % 256);
          for (size_t e = std::min(t.size(), p + len); p < e; ++p) t[p] = v;
        }
      }
      tiles[i] = t.data();
    }
  }
  TMorphSource Source() const { return {tiles.data(), cols, rows, width, height}; }
};

struct TCase {
  int width, height, n;
};

// Every tile of random grids, dilated and eroded at every instruction level the
// processor has, against the pixel-by-pixel form: reaches of one pixel, of a vector
// and one more, of a tile less one and of a whole tile, on images that end inside a
// tile or on a tile edge.
TEST(MorphTile, EveryLevelMatchesTheDefinition) {
  SRand(23);
  const TCase cases[] = {{384, 384, 1}, {300, 290, 3}, {384, 256, 3},  {260, 385, 16},
                         {384, 300, 64}, {390, 384, 65}, {257, 300, 127}, {384, 384, 128}};
  std::vector<unsigned char> want(128 * 128), got(128 * 128);
  for (const TCase& c : cases) {
    for (int round = 0; round < 1; ++round) {
      const TGrid grid(c.width, c.height);
      const TMorphSource src = grid.Source();
      std::vector<unsigned char> scratch(MorphTileScratchBytes(c.n));
      for (int r = 0; r < grid.rows; ++r) {
        for (int col = 0; col < grid.cols; ++col) {
          for (bool dilate : {true, false}) {
            const bool wantSet = MorphTilePlain(src, col, r, c.n, dilate, want.data());
            for (TSimdLevel level : kSimdLevels) {
              // Stale bytes from the last tile must not show through.
              std::fill(got.begin(), got.end(), 77);
              bool set = false;
              if (!MorphTileAt(level, src, col, r, c.n, dilate, scratch.data(), got.data(), &set)) continue;
              SCOPED_TRACE(::testing::Message() << SimdLevelName(level) << " n " << c.n << " size " << c.width
                                              << "x" << c.height << " tile " << col << "," << r
                                              << (dilate ? " dilate" : " erode"));
              EXPECT_EQ(set, wantSet);
              for (int i = 0; i < 128 * 128; ++i)
                ASSERT_EQ(got[i], want[i]) << "at " << i % 128 << "," << i / 128;
            }
          }
        }
      }
    }
  }
}

TEST(MorphTile, FullMeansEveryByte255) {
  std::vector<unsigned char> t(128 * 128, 255);
  EXPECT_TRUE(MorphTileFull(t.data()));
  for (const int at : {0, 127, 128 * 64 + 5, 128 * 128 - 1}) {
    t[at] = 254;
    EXPECT_FALSE(MorphTileFull(t.data())) << at;
    t[at] = 255;
  }
  EXPECT_FALSE(MorphTileFull(nullptr));
}

}  // namespace
}  // namespace sarn
