#include "engine/filters/filter_walk.h"

#include "tests/engine/raster/tile_count.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <set>
#include <utility>
#include <vector>

namespace sarn {
namespace {

using Positions = std::set<std::pair<int, int>>;

using filter_test::Info;

TFilterWalk Serial(TFilterVisit visit = TFilterVisit::kAllocated, bool useMask = true) {
  TFilterWalk w;
  w.visit = visit;
  w.useMask = useMask;
  w.threaded = false;
  return w;
}

// The positions a walk hands over, serially so that the set needs no lock.
template <class TTile>
Positions Visited(const CFilterInfo& info, TTile& img, TFilterWalk walk) {
  Positions seen;
  walk.threaded = false;
  FilterTileWalk(&info, img, walk, [&](const TFilterTile& t) { seen.insert({t.col, t.row}); });
  return seen;
}

void FillAll(CImageTile32& img, TBpp32 v) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.PixelSet(x, y, v);
}

TEST(FilterWalk, OnePixelRectangleTouchesThreeByThreeTiles) {
  CImageTile32 img;
  img.Resize(640, 640);
  FillAll(img, TBpp32(1, 2, 3, 255));
  CFilterInfo info = Info(64, 64, 1, 1);
  FilterTileWalk(&info, img, TFilterWalk{}, [](const TFilterTile& t) {
    TBpp32* p = reinterpret_cast<TBpp32*>(t.bits);
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) p[y * 128 + x].b = 9;
  });
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      const bool inside = col <= 2 && row <= 2;
      // Every pixel of a visited tile changes, not only the one in the rectangle.
      EXPECT_EQ(img.PixelGet(col * 128 + 127, row * 128 + 127).b, inside ? 9 : 1) << col << "," << row;
      EXPECT_EQ(img.PixelGet(col * 128, row * 128).b, inside ? 9 : 1) << col << "," << row;
    }
  }
}

TEST(FilterWalk, VisitsOnlyWhatTheWalkAsksFor) {
  CImageTile32 img;
  img.Resize(300, 300);  // a 3 x 3 tile grid
  img.PixelSet(130, 10, TBpp32(0, 0, 0, 255));
  const CFilterInfo empty = Info(0, 0, 0, 0);
  const CFilterInfo all = Info(0, 0, 300, 300);
  // A rectangle of no size still visits the 2 x 2 block at its position.
  EXPECT_EQ(Visited(empty, img, Serial(TFilterVisit::kEvery)), (Positions{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(Visited(empty, img, {}), (Positions{{1, 0}}));
  // Positions off the grid are skipped; kEvery creates nothing, kAllocate does.
  EXPECT_EQ(Visited(all, img, Serial(TFilterVisit::kEvery)).size(), 9u);
  EXPECT_EQ(CountTiles(img), 1);
  TFilterWalk nearWalk = Serial(TFilterVisit::kNear);
  nearWalk.near = [&](int col, int row) { return AnyTileNear(img, col, row, 0); };
  EXPECT_EQ(Visited(all, img, nearWalk), (Positions{{1, 0}}));
  EXPECT_EQ(Visited(all, img, Serial(TFilterVisit::kAllocate)).size(), 9u);
  EXPECT_EQ(CountTiles(img), 9);
}

TEST(FilterWalk, MaskPaths) {
  CImageTile32 img;
  img.Resize(256, 256);
  FillAll(img, TBpp32(0, 0, 0, 255));
  CImageTile8 mask;
  mask.Resize(256, 256);
  // Only mask tile (1, 0) exists, and only its pixel (130, 3) is selected.
  mask.PixelSet(130, 3, TBpp8(200));
  CFilterInfo info = Info(0, 0, 256, 256);
  info.mask = &mask;

  // Without an offset a missing mask tile leaves its image tile alone, and the mask
  // tile comes through as it is.
  std::vector<std::pair<int, int>> seen;
  int value = -1;
  FilterTileWalk(&info, img, Serial(), [&](const TFilterTile& t) {
    seen.push_back({t.col, t.row});
    value = t.mask[3 * 128 + 2];
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(value, 200);

  // With an offset the values are looked up at the offset positions; a block that
  // is all zero is skipped.
  info.ofsx = 130;
  info.ofsy = 1;
  seen.clear();
  FilterTileWalk(&info, img, Serial(), [&](const TFilterTile& t) {
    seen.push_back({t.col, t.row});
    value = t.mask[2 * 128 + 0];
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(value, 200);

  // The channel remap does not consult the mask.
  seen.clear();
  FilterTileWalk(&info, img, Serial(TFilterVisit::kAllocated, false),
                 [&](const TFilterTile& t) { seen.push_back({t.col, t.row}); });
  EXPECT_EQ(seen.size(), 4u);
}

TEST(FilterWalk, GatheredMaskReadsZeroOutsideTheMask) {
  CImageTile8 mask;
  mask.Resize(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(1 + (x + y) % 250)));
  CFilterInfo info = Info(0, 0, 1, 1);
  info.mask = &mask;
  info.ofsx = -50;
  info.ofsy = 100;
  std::vector<uint8_t> block(128 * 128);
  ASSERT_TRUE(GatherFilterMask(&info, 0, 0, block.data()));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      ASSERT_EQ(block[y * 128 + x], info.MaskAt(x, y)) << x << "," << y;
}

TEST(FilterWalk, StoreKeepsZerosOutOfMissingTiles) {
  CImageTile8 img;
  img.Resize(256, 128);
  EXPECT_EQ(FilterTileStore(img, 1, 0, nullptr, 5, 5, TBpp8(0)), nullptr);
  EXPECT_EQ(CountTiles(img), 0);
  unsigned char* bits = FilterTileStore(img, 1, 0, nullptr, 5, 5, TBpp8(7));
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(img.PixelGet(133, 5).v, 7);
  // A zero on an existing tile is stored.
  FilterTileStore(img, 1, 0, bits, 5, 5, TBpp8(0));
  EXPECT_EQ(img.PixelGet(133, 5).v, 0);
  EXPECT_EQ(CountTiles(img), 1);
}

TEST(FilterWalk, DivisionsBy255) {
  for (int v = 0; v <= 65025; ++v) {
    ASSERT_EQ(FilterDivRound255(v), (v * 257 + 257) >> 16) << v;
    ASSERT_EQ(FilterDivTrunc255(v), v / 255);
  }
}

}  // namespace
}  // namespace sarn
