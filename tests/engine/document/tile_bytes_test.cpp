/*
 * Checks the byte counts that TileBytes, FlatBytes32 and MipBytes report: sums kept in 64 bits at
 * the largest document size, and for real tiled images only allocated tiles counted, at 65536,
 * 16384 and 2048 bytes per tile for 32, 8 and 1 bits.
 */
#include "engine/document/tile_bytes.h"

#include <gtest/gtest.h>

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"

namespace sarn {
namespace {

// Stand-ins that report the sizes of a 32760 x 32760 document without holding
// its gigabytes.
struct TFullTile {
  static constexpr int kTileBytes = 65536;
  int Rows() const { return 256; }
  int Cols() const { return 256; }
  const unsigned char* TileBits(int, int) const { return &bits; }
  unsigned char bits = 0;
};
struct TFullFlat {
  int width = 32760;
  int height = 32760;
};

TEST(TileBytesTest, LargestDocumentDoesNotOverflow) {
  // 256 x 256 tiles of 65536 bytes make 2^32, past the unsigned 32-bit range; TileBits is non-null
  // for every tile, so all are summed.
  EXPECT_EQ(TileBytes(TFullTile()), int64_t{1} << 32);
  // 4 x 32760 x 32760 = 4,292,870,400, beyond the signed 32-bit maximum.
  EXPECT_EQ(FlatBytes32(TFullFlat()), int64_t{4} * 32760 * 32760);
}

TEST(TileBytesTest, CountsAllocatedTilesOfEveryDepthAndLevel) {
  CImageTile32 img;
  img.Resize(300, 200);
  img.PixelSet(0, 0, TBpp32(0xFF000000u));
  img.PixelSet(299, 199, TBpp32(0xFF000000u));
  EXPECT_EQ(TileBytes(img), 2 * 65536);
  CImageTile8 img8;
  img8.Resize(200, 200);
  img8.PixelSet(150, 150, TBpp8(1));
  EXPECT_EQ(TileBytes(img8), 16384);
  CImageTile1 img1;
  img1.Resize(200, 200);
  img1.PixelSet(150, 150, TBpp1(1));
  EXPECT_EQ(TileBytes(img1), 2048);

  CFillInfo<TBpp32> fill{kFillSet, 255, TBpp32(0xFF000000u)};
  img.Fill(&fill, 0, 0, 300, 200);
  EXPECT_EQ(TileBytes(img), 6 * 65536);
  CMipmapTile32 mip;
  mip.SetBase(&img);
  mip.Resize();
  mip.Update();
  // Level 1 (150 x 100) takes two tiles, levels 2 to 7 one tile each.
  EXPECT_EQ(MipBytes(mip), 8 * 65536);
}

}  // namespace
}  // namespace sarn
