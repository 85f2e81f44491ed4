/*
 * Tests hold the motion and radial blurs to exact values on tiled 8- and 32-bit images. They fix
 * where half-pixel sample steps land, that samples count only on existing tiles, and that a
 * missing tile is made where the blur reaches it. Bad distances and zero masks must leave the
 * image unchanged, and huge distances are held to a bounded step count. Threaded runs must match a
 * single thread with and without a mask and mask offset. An empty layer must get no tiles.
 */
#include "engine/filters/motion_blur.h"
#include "engine/filters/filter_walk.h"

#include "tests/engine/raster/tile_count.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace sarn {
namespace {

using filter_test::Info;
using filter_test::Same;

void Picture(CImageTile32& img) {
  img.Resize(300, 260);
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 300; ++x) {
      // The block with x in 128..255 and y in 0..127 stays without pixels.
      if ((x >> 7) == 1 && (y >> 7) == 0) continue;  // one missing tile
      img.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y),
                                static_cast<uint8_t>((x * 7 + y * 13) % 256)));
    }
}

TEST(MotionBlur, HalfPixelStepsRoundTowardMinusInfinity) {
  CImageTile8 img;
  img.Resize(64, 4);
  const uint8_t row[] = {200, 10, 30, 40, 100};
  // Writes 200, 10, 30, 40 and 100 at x 8..12 of row 1.
  for (int i = 0; i < 5; ++i) img.PixelSet(8 + i, 1, TBpp8(row[i]));
  CFilterInfo info = Info(0, 0, 64, 4);
  // Distance 1: samples at x - 1, x - 1, x, x, x + 1.
  MotionBlur(&info, img, 1.0, 0.0);
  // Steps -1, -0.5, 0, 0.5 and 1 floor to x 9, 9, 10, 10 and 11, giving (10 + 10 + 30 + 30 + 40) /
  // 5 = 24.
  EXPECT_EQ(img.PixelGet(10, 1).v, (10 + 10 + 30 + 30 + 40) / 5);
}

TEST(MotionBlur, CountsOnlySamplesOnTiles) {
  CImageTile32 img;
  img.Resize(256, 128);
  img.PixelSet(127, 5, TBpp32(0, 0, 255, 255));
  img.PixelSet(10, 5, TBpp32(0, 0, 255, 255));
  // The image is two 128-wide tiles across, and only the left one is allocated. (20, 5) is
  // transparent with a colour of its own.
  img.PixelSet(20, 5, TBpp32(1, 2, 3, 0));
  CFilterInfo info = Info(0, 0, 256, 128);
  CImageTile32 kept;
  kept.Copy(img);
  // Distance 0.4: every pixel is its own average; a transparent one keeps its colour.
  MotionBlur(&info, kept, 0.4, 0.0);
  EXPECT_TRUE(Same(kept, img));
  MotionBlur(&info, img, 1.0, 0.0);
  // Samples on the missing tile to the right do not count; transparent ones do.
  EXPECT_EQ(img.PixelGet(127, 5), TBpp32(0, 0, 255, 255 * 2 / 4));
  // At 10 all five samples count, including the transparent ones: 510 / 5 = 102. The colour stays
  // blue because it is weighted by alpha.
  EXPECT_EQ(img.PixelGet(10, 5), TBpp32(0, 0, 255, 255 * 2 / 5));
  // The missing tile gets a tile where the blur reaches into it: at 128 only the two
  // samples at 127 count.
  EXPECT_EQ(img.PixelGet(128, 5), TBpp32(0, 0, 255, 255));
  // At 129 every sample falls on the missing tile, so the pixel stays zero.
  EXPECT_EQ(img.PixelGet(129, 5), TBpp32());
  EXPECT_EQ(CountTiles(img), 2);
}

TEST(MotionBlur, BadLengthsAndZeroMasksChangeNothing) {
  CImageTile32 picture;
  Picture(picture);
  CFilterInfo info = Info(0, 0, 300, 260);
  // Each bad distance must return true and change nothing, in MotionBlur and in RadialBlur alike.
  for (double d : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    CImageTile32 img;
    img.Copy(picture);
    EXPECT_TRUE(MotionBlur(&info, img, d, 0.3));
    EXPECT_TRUE(RadialBlur(&info, img, d, 10, 10, 0));
    EXPECT_TRUE(Same(img, picture)) << d;
  }
  CImageTile8 mask;
  mask.Resize(300, 260);
  // A mask with one allocated tile and nothing set must leave both blurs without effect.
  mask.TileAlloc(0, 0);
  info.mask = &mask;
  CImageTile32 img;
  img.Copy(picture);
  MotionBlur(&info, img, 5.0, 0.3);
  RadialBlur(&info, img, 30.0, 10, 10, 0);
  EXPECT_TRUE(Same(img, picture));
}

TEST(MotionBlur, HugeDistancesStayInRange) {
  CImageTile8 img;
  img.Resize(200, 10);
  img.PixelSet(100, 5, TBpp8(255));
  CFilterInfo info = Info(0, 0, 200, 10);
  EXPECT_TRUE(MotionBlur(&info, img, 1.0e12, 0.0));
  // Held to 16384 steps each way (8192 pixels): every pixel of the first tile
  // averages the 256 samples of its tile row, two of them on the one pixel.
  EXPECT_EQ(img.PixelGet(0, 5).v, 510 / 256);
  // x 127 is the last pixel of the first tile and gets the same average as x 0: 510 / 256 = 1.
  EXPECT_EQ(img.PixelGet(127, 5).v, 510 / 256);
}

TEST(RadialBlur, CentreStaysAndDistanceGrowsTheBlur) {
  CImageTile32 picture;
  Picture(picture);
  CImageTile32 img;
  img.Copy(picture);
  CFilterInfo info = Info(0, 0, 300, 260);
  RadialBlur(&info, img, 40.0, 200, 200, 0);
  // The centre at (200, 200) keeps its pixel, while (10, 10), far from the centre, changes.
  EXPECT_EQ(img.PixelGet(200, 200), picture.PixelGet(200, 200));
  EXPECT_NE(img.PixelGet(10, 10), picture.PixelGet(10, 10));
}

TEST(MotionBlur, ThreadsGiveTheBytesOfOneThread) {
  CImageTile32 picture;
  Picture(picture);
  CImageTile8 mask;
  mask.Resize(300, 260);
  for (int y = 0; y < 260; ++y)
    for (int x = 50; x < 300; ++x) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x - y)));
  for (int maskCase = 0; maskCase < 3; ++maskCase) {
    for (int radial = 0; radial < 2; ++radial) {
      CFilterInfo info = Info(10, 20, 200, 200);
      if (maskCase > 0) info.mask = &mask;
      if (maskCase == 2) info.ofsx = -3, info.ofsy = 9;
      CImageTile32 one, many;
      one.Copy(picture);
      many.Copy(picture);
      auto run = [&](CImageTile32& img) {
        if (radial)
          RadialBlur(&info, img, 12.0, 90, 40, 0);
        else
          MotionBlur(&info, img, 6.5, 2.2);
      };
      SetFilterThreads(false);
      run(one);
      SetFilterThreads(true);
      run(many);
      EXPECT_TRUE(Same(one, many)) << maskCase << " " << radial;
      // Checks that each run changed the picture, so a match does not come from two untouched
      // copies.
      EXPECT_FALSE(Same(one, picture)) << maskCase << " " << radial;
    }
  }
}

TEST(MotionBlur, NothingOverAnEmptyLayer) {
  CImageTile32 img;
  img.Resize(300, 300);
  CImageTile8 img8;
  img8.Resize(300, 300);
  CFilterInfo info = Info(0, 0, 300, 300);
  // Both blurs run on each empty layer, and neither may make a tile.
  MotionBlur(&info, img, 5.0, 1.0);
  RadialBlur(&info, img, 5.0, 3, 3, 0);
  MotionBlur(&info, img8, 5.0, 1.0);
  RadialBlur(&info, img8, 5.0, 3, 3, 0);
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_EQ(CountTiles(img8), 0);
}

}  // namespace
}  // namespace sarn
