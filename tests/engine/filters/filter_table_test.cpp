/*
 * Tests the tile-based colour filters on 32-bit and 8-bit tiled images: levels, posterise,
 * homogenise, channel remap, line extraction, colour balance, hue shifts and the 8-bit level
 * tables. The tests check pixel values and also which tiles end up allocated, because a filter may
 * fill empty tiles when it maps zero to non-zero and may drop tiles that stay all zero. Picture
 * builds a sparse 3 x 3 tile layer and Same compares tile allocation and bytes. SetFilterThreads
 * is a shared switch: the threading test flips it off and then on around each run and leaves it
 * on.
 */
#include "engine/filters/filter_argb.h"
#include "engine/filters/filter_color.h"
#include "engine/filters/filter_mono.h"
#include "engine/filters/filter_table.h"
#include "engine/filters/filter_walk.h"

#include "tests/engine/raster/tile_count.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <cstring>
#include <functional>
#include <vector>

namespace sarn {
namespace {

using filter_test::Info;

// A picture with colour, alpha and holes: tiles (0, 0), (2, 0), (1, 1) and (2, 2)
// of a 300 x 300 image.
void Picture(CImageTile32& img) {
  img.Resize(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      // Tiles are 128 pixels wide, so this is column plus 3 times row; for example, (200, 10)
      // gives 1 + 0 = tile 1, which stays unallocated.
      const int tile = (x >> 7) + 3 * (y >> 7);
      if (tile != 0 && tile != 2 && tile != 4 && tile != 8) continue;
      // The arguments are blue, green, red, alpha, and each varies per pixel so that every filter
      // changes something. Alpha (x * y) % 256 is zero along x = 0 and y = 0.
      img.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x + y * 3),
                                static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * y) % 256)));
    }
}

// Unlike the shared helper, this also checks the sizes first.
bool Same(const CImageTile32& a, const CImageTile32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* pa = a.TileBits(c, r);
      const unsigned char* pb = b.TileBits(c, r);
      // An allocated all-zero tile counts as different from a missing one.
      if (!pa != !pb) return false;
      if (pa && std::memcmp(pa, pb, CImageTile32::kTileBytes) != 0) return false;
    }
  return true;
}

TEST(FilterTable, LevelsInvertAllocatedTilesOnly) {
  CImageTile32 img;
  Picture(img);
  const int tiles = CountTiles(img);
  CFilterInfo info = Info(0, 0, 300, 300);
  TLevelTableInfo inv;
  // Output low 255 and high 0 map each colour channel v to 255 - v and keep alpha. The unchanged
  // tile count shows that empty tiles are not filled.
  inv.outLow = 255;
  inv.outHigh = 0;
  const TBpp32 before = img.PixelGet(10, 20);
  FilterLevel(&info, &img, &inv, &inv, &inv);
  EXPECT_EQ(img.PixelGet(10, 20), TBpp32(255 - before.b, 255 - before.g, 255 - before.r, before.a));
  EXPECT_EQ(CountTiles(img), tiles);
}

TEST(FilterTable, MaskBlendsNormallyByItsValue) {
  CImageTile32 img;
  img.Resize(128, 128);
  img.PixelSet(5, 5, TBpp32(0, 0, 100, 255));
  img.PixelSet(6, 5, TBpp32(0, 0, 100, 255));
  CImageTile8 mask;
  mask.Resize(128, 128);
  // Only (5, 5) has mask 128; (6, 5) has mask 0 and must keep its red value.
  mask.PixelSet(5, 5, TBpp8(128));
  CFilterInfo info = Info(0, 0, 128, 128);
  info.mask = &mask;
  FilterPoster(&info, &img, 2);  // 100 -> 0
  EXPECT_EQ(img.PixelGet(5, 5).r, MixChannel(0, 100, 128));
  EXPECT_EQ(img.PixelGet(6, 5).r, 100);
}

TEST(FilterTable, EightBitTablesFillTheRangeAndDropZeroTiles) {
  CImageTile8 img;
  // 640 x 640 gives 5 x 5 tiles.
  img.Resize(640, 640);
  img.PixelSet(0, 0, TBpp8(1));
  img.PixelSet(1, 0, TBpp8(255));
  img.PixelSet(600, 600, TBpp8(9));  // outside the 4 x 4 range, on a tile of its own
  CFilterInfo info = Info(0, 0, 200, 200);

  // A table that maps 0 to 20 fills the empty tiles of the range.
  TLevelTableInfo lift{0, 128, 255, 20, 255, 1.0};
  CImageTile8 a;
  a.Copy(img);
  FilterLevel(&info, &a, &lift, nullptr, nullptr);
  // The 200-pixel range reaches one tile beyond its last one, so it covers tiles 0..3 each way (16
  // tiles); (511, 511) is in tile (3, 3).
  EXPECT_EQ(a.PixelGet(511, 511).v, 20);
  EXPECT_EQ(a.PixelGet(600, 100).v, 0);
  EXPECT_EQ(a.PixelGet(600, 600).v, 9);
  // The 16 filled range tiles plus the untouched tile (4, 4) holding 9.
  EXPECT_EQ(CountTiles(a), 17);

  // Homogenise keeps 0 at 0: every value becomes 200 and the filled tiles go again.
  FilterHomogen(&info, &img, 200);
  EXPECT_EQ(img.PixelGet(0, 0).v, 200);
  EXPECT_EQ(img.PixelGet(1, 0).v, 200);
  EXPECT_EQ(img.PixelGet(2, 0).v, 0);
  // Tile (0, 0) now holds 200s, and tile (4, 4) lies outside the range and keeps its 9.
  EXPECT_EQ(CountTiles(img), 2);
}

TEST(FilterTable, ArgbRemapWritesEmptyTilesWhenAlphaCanBeNonZero) {
  CImageTile32 img;
  img.Resize(300, 300);
  img.PixelSet(3, 3, TBpp32(10, 20, 30, 40));
  CFilterInfo info = Info(0, 0, 300, 300);
  CImageTile32 keep;
  keep.Copy(img);
  // Alpha from A: only the allocated tile is visited; the identity changes nothing.
  FilterARGB(&info, &keep, kArgbA, kArgbR, kArgbG, kArgbB);
  EXPECT_EQ(keep.PixelGet(3, 3), TBpp32(10, 20, 30, 40));
  EXPECT_EQ(CountTiles(keep), 1);

  // Full alpha makes every pixel opaque, so all 9 tiles of the 300 x 300 layer get written.
  FilterARGB(&info, &img, kArgbFull, kArgbR, kArgbG, kArgbB);
  EXPECT_EQ(img.PixelGet(3, 3), TBpp32(10, 20, 30, 255));
  EXPECT_EQ(img.PixelGet(299, 299), TBpp32(0, 0, 0, 255));
  EXPECT_EQ(CountTiles(img), 9);

  // The mean of 1, 2, 3 is 2, inverted to 253; alpha 4 inverted is 251.
  EXPECT_EQ(ArgbSourceValue(TBpp32(1, 2, 3, 4), kArgbInvMean), 253);
  EXPECT_EQ(ArgbSourceValue(TBpp32(1, 2, 3, 4), kArgbInvA), 251);
}

TEST(FilterTable, ExtractingLines) {
  CImageTile32 img;
  img.Resize(128, 128);
  img.PixelSet(0, 0, TBpp32(255, 255, 255, 255));
  img.PixelSet(1, 0, TBpp32(0, 0, 0, 255));
  img.PixelSet(2, 0, TBpp32(255, 255, 255, 254));
  CFilterInfo info = Info(0, 0, 128, 128);
  TLevelTableInfo lt;
  FilterExtractingLines(&info, &lt, &img);
  // Opaque white is cleared, while black and slightly transparent white are left as they were.
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(0, 0, 0, 0));
  EXPECT_EQ(img.PixelGet(1, 0), TBpp32(0, 0, 0, 255));
  EXPECT_EQ(img.PixelGet(2, 0), TBpp32(255, 255, 255, 254));
}

TEST(FilterColor, BalanceLeavesBlackAndWhiteAndMovesMidGrey) {
  TColorBalance red;
  red.red = 255;
  // The extremes 0, 1, 254 and 255 stay put.
  for (int l : {0, 1, 254, 255}) {
    TBpp32 c(static_cast<uint8_t>(l), static_cast<uint8_t>(l), static_cast<uint8_t>(l), 255);
    ColorBalance(c, red);
    EXPECT_EQ(c, TBpp32(static_cast<uint8_t>(l), static_cast<uint8_t>(l), static_cast<uint8_t>(l), 255)) << l;
  }
  TBpp32 grey(128, 128, 128, 200);
  ColorBalance(grey, red);
  // Opacity (255 x 128) >> 9 = 63 toward opaque red; alpha kept.
  EXPECT_EQ(grey, TBpp32(MixChannel(0, 128, 63), MixChannel(0, 128, 63), MixChannel(255, 128, 63), 200));

  TColorBalance add;
  add.blue = 255;
  add.mode = 1;
  TBpp32 c(128, 128, 128, 255);
  ColorBalance(c, add);
  // Mode 1 adds instead of mixing: Div255(255 * 63) = 63 added to blue, giving 191.
  EXPECT_EQ(c, TBpp32(128 + Div255(255 * 63), 128, 128, 255));
}

TEST(FilterColor, HueShifts) {
  CImage32 img(4, 1);
  img.PixelSetNC(0, 0, TBpp32(0, 0, 255, 255));      // red
  img.PixelSetNC(1, 0, TBpp32(90, 90, 90, 255));     // grey
  img.PixelSetNC(2, 0, TBpp32(30, 200, 60, 255));
  img.PixelSetNC(3, 0, TBpp32(0, 255, 0, 255));      // green
  // A whole turn wraps every hue back to itself.
  CImage32 same(img), zero(img);
  FilterHSV(&same, 360.0, 1.0, 1.0);
  FilterHSV(&zero, 0.0, 1.0, 1.0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(same.PixelGetNC(x, 0), zero.PixelGetNC(x, 0)) << x;

  CImage32 turned(img);
  FilterHSV(&turned, 120.0, 1.0, 1.0);
  EXPECT_EQ(turned.PixelGetNC(0, 0), TBpp32(0, 255, 0, 255));
  EXPECT_EQ(turned.PixelGetNC(1, 0), TBpp32(90, 90, 90, 255));
  // A turn back of 120 degrees wraps below 0 instead of turning the pixel black.
  FilterHSV(&turned, -120.0, 1.0, 1.0);
  EXPECT_EQ(turned.PixelGetNC(0, 0), TBpp32(0, 0, 255, 255));

  CImage32 hls(img);
  FilterHLS(&hls, -120.0, 1.0, 1.0);
  // Pure green turned back 120 degrees is red, in blue, green, red, alpha order.
  EXPECT_EQ(hls.PixelGetNC(3, 0), TBpp32(0, 0, 255, 255));
  EXPECT_EQ(hls.PixelGetNC(1, 0), TBpp32(90, 90, 90, 255));
}

// Each tiled filter gives the same bytes on the worker pool as on one thread, with
// no mask, an aligned mask and an offset mask.
TEST(FilterTable, ThreadsGiveTheBytesOfOneThread) {
  CImageTile32 picture;
  Picture(picture);
  CImageTile8 mask;
  mask.Resize(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x + y)));
  TLevelTableInfo lt{10, 128, 200, 30, 220, 1.4};
  TColorBalance bal{40, 0, 90, 0, 20, 70, 0};
  double curve[256];
  for (int i = 0; i < 256; ++i) curve[i] = 255 - i * 0.8;
  const std::vector<std::function<void(CFilterInfo*, CImageTile32*)>> filters = {
      [&](CFilterInfo* i, CImageTile32* m) { FilterLevel(i, m, &lt, &lt, &lt); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterCurve(i, m, curve, curve, curve); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterHSV(i, m, 33.0, 1.3, 0.8); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterHLS(i, m, 33.0, 1.3, 0.8); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterBalance(i, m, bal); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterMonoY(i, m); },
      [&](CFilterInfo* i, CImageTile32* m) { FilterARGB(i, m, kArgbInvA, kArgbMean, kArgbB, kArgbR); },
  };
  for (size_t f = 0; f < filters.size(); ++f) {
    for (int maskCase = 0; maskCase < 3; ++maskCase) {
      CFilterInfo info = Info(0, 0, 300, 300);
      if (maskCase > 0) info.mask = &mask;
      // An offset makes the mask lookups cross tile boundaries, which exercises the gathered-mask
      // path.
      if (maskCase == 2) info.ofsx = 37, info.ofsy = -5;
      CImageTile32 one, many;
      one.Copy(picture);
      many.Copy(picture);
      // This switch is global, so both runs must finish before the next case flips it again.
      SetFilterThreads(false);
      filters[f](&info, &one);
      SetFilterThreads(true);
      filters[f](&info, &many);
      EXPECT_TRUE(Same(one, many)) << f << " " << maskCase;
      // This guards against a filter that does nothing, which would make the equality above
      // trivial.
      EXPECT_FALSE(Same(one, picture)) << f << " " << maskCase;
    }
  }
}

TEST(FilterTable, NothingOverAnEmptyLayer) {
  CImageTile32 img;
  img.Resize(300, 300);
  CFilterInfo info = Info(0, 0, 300, 300);
  TLevelTableInfo lt{0, 128, 255, 40, 255, 1.0};
  TColorBalance bal{40, 0, 0, 0, 0, 0, 0};
  FilterLevel(&info, &img, &lt, &lt, &lt);
  FilterPoster(&info, &img, 4);
  FilterMul(&info, &img, 20, 30, 40);
  FilterHSV(&info, &img, 10, 2, 2);
  FilterHLS(&info, &img, 10, 2, 2);
  FilterBalance(&info, &img, bal);
  FilterMonoY(&info, &img);
  FilterMonoRGB(&info, &img);
  FilterExtractingLines(&info, &lt, &img);
  // A zero alpha source keeps every pixel transparent, so the full colour channels still allocate
  // nothing.
  FilterARGB(&info, &img, kArgbZero, kArgbFull, kArgbFull, kArgbFull);
  EXPECT_EQ(CountTiles(img), 0);
  // Inverted alpha turns transparent 0 into 255, so every tile of the range is written.
  FilterARGB(&info, &img, kArgbInvA, kArgbR, kArgbG, kArgbB);
  EXPECT_EQ(CountTiles(img), 9);

  // The 8-bit tables fill the range and drop what stayed zero.
  CImageTile8 img8;
  img8.Resize(300, 300);
  FilterPoster(&info, &img8, 3);
  FilterHomogen(&info, &img8, 9);
  EXPECT_EQ(CountTiles(img8), 0);
  // Mapping 0 to 1 is the only table here that lifts zero, so it alone fills the 9 tiles.
  TLevelTableInfo lift{0, 128, 255, 1, 255, 1.0};
  FilterLevel(&info, &img8, &lift, nullptr, nullptr);
  EXPECT_EQ(CountTiles(img8), 9);
  EXPECT_EQ(img8.PixelGet(299, 299).v, 1);
}

}  // namespace
}  // namespace sarn
