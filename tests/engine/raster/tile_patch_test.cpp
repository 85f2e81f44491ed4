// A change made aside over some tiles of an image and exchanged in: the copies cover
// only the tiles asked for, the exchange gives back the tiles from before, and a
// shortage while the copies are made leaves nothing half made.

#include "engine/raster/tile_patch.h"

#include <gtest/gtest.h>

#include "engine/raster/image_malloc.h"

namespace sarn {
namespace {

// A 600 x 400 image (5 x 4 tiles) with a pixel in every tile.
void Dot(CImageTile8& img) {
  img.Resize(600, 400);
  for (int r = 0; r < img.Rows(); ++r)
    for (int c = 0; c < img.Cols(); ++c) img.PixelSet(c * 128 + 5, r * 128 + 7, TBpp8(uint8_t(10 + c + 8 * r)));
}

TEST(TilePatch, TheRangeCoversTheTilesARectangleTouchesClippedToTheGrid) {
  CImageTile8 img;
  Dot(img);
  struct TCase {
    NRECT rect;
    TTileRange tiles;
  } const cases[] = {
      {NRECT(0, 0, 1, 1), {0, 0, 1, 1}},
      {NRECT(127, 127, 2, 2), {0, 0, 2, 2}},
      {NRECT(130, 260, 128, 1), {1, 2, 3, 3}},
      {NRECT(-50, -50, 100, 100), {0, 0, 1, 1}},
      {NRECT(500, 300, 400, 400), {3, 2, 5, 4}},
      {NRECT(-300, 0, 100, 100), {}},
      {NRECT(10, 10, 0, 5), {}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TilesOver(img, c.rect), c.tiles) << c.rect.x << "," << c.rect.y;
  }
}

TEST(TilePatch, AChangeMadeAsideIsExchangedInAndTheTilesFromBeforeComeBack) {
  CImageTile8 img;
  Dot(img);
  const TTileRange range = TilesOver(img, NRECT(130, 130, 200, 100));  // columns 1-2, rows 1
  CImageTile8 patch;
  ASSERT_TRUE(TilesAside(img, range, patch));
  EXPECT_FALSE(HasTileOutside(patch, range));
  EXPECT_EQ(patch.PixelGet(128 + 5, 128 + 7).v, 10 + 1 + 8);
  EXPECT_EQ(patch.PixelGet(5, 7).v, 0);  // outside the range: not copied
  patch.PixelSet(140, 140, TBpp8(99));
  EXPECT_EQ(img.PixelGet(140, 140).v, 0);  // the image is untouched until the exchange

  ASSERT_TRUE(TileRowsHeld(img, patch, range));
  SwapTiles(img, patch, range);
  EXPECT_EQ(img.PixelGet(140, 140).v, 99);
  EXPECT_EQ(img.PixelGet(5, 7).v, 10);  // outside the range: as it was
  EXPECT_EQ(patch.PixelGet(140, 140).v, 0);

  // Exchanged again, the image is as it was before the change.
  ASSERT_TRUE(TileRowsHeld(img, patch, range));
  SwapTiles(img, patch, range);
  EXPECT_EQ(img.PixelGet(140, 140).v, 0);
  EXPECT_EQ(img.PixelGet(128 + 5, 128 + 7).v, 10 + 1 + 8);

  // A change beyond its range is seen.
  patch.PixelSet(5, 7, TBpp8(1));
  EXPECT_TRUE(HasTileOutside(patch, range));
}

TEST(TilePatch, ExchangesNeedImagesOfOneGrid) {
  CImageTile8 img;
  Dot(img);
  CImageTile8 other;
  other.Resize(300, 400);
  const TTileRange range = TilesOver(img, NRECT(0, 0, 100, 100));
  EXPECT_FALSE(TileRowsHeld(img, other, range));
  EXPECT_TRUE(TileRowsHeld(img, other, TTileRange()));  // nothing to exchange
}

TEST(TilePatch, CopiesThatRunShortLeaveNothingHalfMade) {
  CImageTile8 img;
  Dot(img);
  const TTileRange all = TilesOver(img, NRECT(0, 0, 600, 400));
  for (int skip : {0, 1, 5, 12}) {
    SCOPED_TRACE(skip);
    CImageTile8 patch;
    NImageMallocFailNext(1, skip);
    const bool made = TilesAside(img, all, patch);
    NImageMallocFailNext(0);
    EXPECT_FALSE(made);
    for (int r = 0; r < patch.Rows(); ++r)
      for (int c = 0; c < patch.Cols(); ++c) EXPECT_EQ(patch.TileGet(c, r), nullptr);
  }
}

}  // namespace
}  // namespace sarn
