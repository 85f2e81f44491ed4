#include "engine/view/ants_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <utility>

#include "engine/raster/image_view_win32.h"

namespace sarn {
namespace {

using TPixels = std::map<std::pair<int, int>, unsigned long>;

TPixels Draw(CAnts& ants, unsigned long phase = 0) {
  TPixels out;
  PutRegion(
      ants, [&](int x, int y, unsigned long c) { out[{x, y}] = c; }, phase, 0x000000, 0xFFFFFF, 0, 0);
  return out;
}

CAnts Outline(int w, int h, std::initializer_list<std::pair<int, int>> pixels) {
  CImageTile8 mask;
  mask.Resize(w, h);
  for (auto [x, y] : pixels) mask.PixelSet(x, y, TBpp8(255));
  CAnts ants;
  ants.GetRegion(&mask);
  return ants;
}

TEST(AntsDraw, SinglePixelAndTheFarBorderIsDrawnInside) {
  CAnts a = Outline(20, 20, {{5, 7}});
  const TPixels p = Draw(a);
  EXPECT_EQ(p.size(), 3u);  // (5, 7) twice, (6, 7), (5, 8)
  EXPECT_TRUE(p.count({5, 7}) && p.count({6, 7}) && p.count({5, 8}));

  CAnts b = Outline(10, 10, {{9, 3}});
  const TPixels q = Draw(b);
  for (const auto& [xy, c] : q) EXPECT_LT(xy.first, 10) << xy.first;
  EXPECT_TRUE(q.count({9, 3}));
}

TEST(AntsDraw, ZoomRunsAndDashes) {
  for (double zoom : {3.0, 2.5}) {
    CAnts a;
    a.GetRegionRect(nullptr, 2, 2, 1, 1);
    a.maskWidth = a.maskHeight = 100;
    a.scale = zoom;
    a.segments = {{2, 2, true}};
    const TPixels p = Draw(a);
    EXPECT_EQ(p.size(), 3u) << zoom;
  }
  // Dashes of four: a long horizontal edge alternates every 4 pixels, and one phase
  // step moves the pattern by one pixel.
  CAnts a;
  a.maskWidth = a.maskHeight = 100;
  for (int x = 0; x < 16; ++x) a.segments.push_back({x, 10, false});
  const TPixels p0 = Draw(a, 0), p1 = Draw(a, 1);
  EXPECT_EQ(p0.at({0, 10}), 0x000000u);
  EXPECT_EQ(p0.at({4, 10}), 0xFFFFFFu);
  EXPECT_EQ(p0.at({8, 10}), 0x000000u);
  EXPECT_EQ(p1.at({3, 10}), 0xFFFFFFu);
}

TEST(AntsDraw, QuarterTurnDashesVerticalEdgesAlongScreenX) {
  CAnts a;
  a.maskWidth = a.maskHeight = 100;
  a.angle = std::numbers::pi / 2;
  a.scale = 1.0;
  a.segments = {{3, 0, true}, {7, 0, true}};
  const TPixels p = Draw(a, 0);
  // Mapped x = -y*s: both starts have x = 0; their dash follows the screen x.
  ASSERT_EQ(p.size(), 2u);
  for (const auto& [xy, c] : p) EXPECT_EQ(c, (xy.first & 4) ? 0xFFFFFFu : 0x000000u);
  // A negative angle is normalised once.
  CAnts b;
  b.angle = -0.5;
  Draw(b);
  EXPECT_NEAR(b.angle, 2 * std::numbers::pi - 0.5, 1e-12);
}

TEST(AntsDraw, AStartOutsideTheClipIsNotDrawnAtAll) {
  CAnts a;
  a.maskWidth = a.maskHeight = 100;
  a.scale = 4.0;
  a.clipRect = NRECT(10, 10, 50, 50);
  a.segments = {{2, 1, true}, {3, 3, false}};  // starts (8, 4) and (12, 12)
  const TPixels p = Draw(a);
  EXPECT_EQ(p.size(), 4u);
  EXPECT_TRUE(p.count({12, 12}) && p.count({15, 12}));
}

TEST(AntsDraw, ImageFormConvertsColoursAndSkipsOutside) {
  CImageViewWin32 img(8, 8);
  img.Fill(Bpp32(0));
  CAnts a = Outline(20, 20, {{7, 7}});
  PutRegionFast(a, &img, 0, 0xFF000000, 0xFFFFFFFF, 0, 0);
  // Coordinate 7 lies in the second half of the dash period.
  EXPECT_EQ(img.PixelGet(7, 7).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(img.PixelGet(6, 7).Word(), 0u);
}

TEST(AntsOutline, UniformTilesThatDisagreeKeepTheirBorderEdges) {
  // Tile (1, 1) and the tile above it all selected, the tile to its left all empty
  // but allocated: the edge along x = 128 must be found.
  CImageTile8 mask;
  mask.Resize(384, 384);
  mask.TileAlloc(0, 1);
  for (int y = 0; y < 256; ++y)
    for (int x = 128; x < 256; ++x) mask.PixelSet(x, y, TBpp8(255));
  CAnts a;
  a.GetRegion(&mask);
  int found = 0;
  for (const TAntsData& d : a.segments) found += d.vertical && d.x == 128 && d.y >= 128 && d.y < 256;
  EXPECT_EQ(found, 128);
}

}  // namespace
}  // namespace sarn
