/*
 * Tests COverlayImage, a 32-bit picture with an offset and a chain of seven mip levels that is
 * rebuilt whenever a picture is set or copied. Also tests CMangaEngineOverlay, which holds up to
 * eight such images for one document. Picture builds inputs that are transparent except for an
 * opaque top-left block, so tile counts and sampled mip pixels show where content landed.
 */
#include "engine/document/overlay_image.h"

#include <gtest/gtest.h>

#include "engine/document/manga_engine_overlay.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// A w x h picture, transparent but for an opaque block at its top-left.
CImage32 Picture(int w, int h, TBpp32 c, int blockW, int blockH) {
  CImage32 p(w, h);
  // Cleared first so every pixel outside the block equals TBpp32(), the value the checks treat as
  // empty.
  p.Fill(TBpp32());
  for (int y = 0; y < blockH; ++y) {
    for (int x = 0; x < blockW; ++x) p.PixelSet(x, y, c);
  }
  return p;
}

TEST(OverlayImage, StartsEmptyWithUnitMipLevels) {
  COverlayImage o;
  EXPECT_EQ(o.Width(), 0);
  EXPECT_EQ(o.Height(), 0);
  EXPECT_EQ(o.ofsX, 0);
  EXPECT_EQ(o.ofsY, 0);
  // Even when empty, levels 1 to 7 exist as 1 × 1 images, so any level can be read without a null
  // check.
  for (int k = 1; k <= 7; ++k) {
    ASSERT_NE(o.mip.Level(k), nullptr);
    EXPECT_EQ(o.mip.Level(k)->Width(), 1) << k;
    EXPECT_EQ(o.mip.Level(k)->Height(), 1) << k;
  }
}

TEST(OverlayImage, MipLevelSizesOf101x33) {
  COverlayImage o;
  const CImage32 pic = Picture(101, 33, TBpp32(0, 0, 255, 255), 4, 4);
  ASSERT_TRUE(o.Set(&pic));
  // Not plain halving: level 2 is 26 wide after 50, and level 5 is 4 wide after 6. That is why the
  // sizes are listed rather than computed.
  const int expected[7][2] = {{50, 16}, {26, 8}, {12, 4}, {6, 2}, {4, 2}, {2, 1}, {1, 1}};
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(o.mip.Level(k)->Width(), expected[k - 1][0]) << k;
    EXPECT_EQ(o.mip.Level(k)->Height(), expected[k - 1][1]) << k;
  }
}

TEST(OverlayImage, SetCopiesThePictureAndRebuildsTheMipmap) {
  COverlayImage o;
  const TBpp32 red(0, 0, 255, 255);
  const CImage32 first = Picture(300, 200, red, 4, 4);
  ASSERT_TRUE(o.Set(&first));
  EXPECT_EQ(o.Width(), 300);
  EXPECT_EQ(o.PixelGet(3, 3), red);
  EXPECT_EQ(o.PixelGet(4, 4), TBpp32());
  EXPECT_EQ(CountTiles(o), 1);  // only the tile holding the block
  // The 4 × 4 block still covers level-1 pixel (1, 1) and level-2 pixel (0, 0).
  EXPECT_EQ(o.mip.Level(1)->PixelGet(1, 1), red);
  EXPECT_EQ(o.mip.Level(2)->PixelGet(0, 0), red);

  // A second picture replaces the first everywhere, mip levels included.
  const TBpp32 green(0, 255, 0, 255);
  const CImage32 second = Picture(64, 64, green, 64, 2);
  // A full-width stripe two rows high. At level 1 it reaches (31, 0) at the new width of 32, while
  // (1, 1) is clear, so no red from the first picture remains.
  ASSERT_TRUE(o.Set(&second));
  EXPECT_EQ(o.Width(), 64);
  EXPECT_EQ(o.mip.Level(1)->Width(), 32);
  EXPECT_EQ(o.mip.Level(1)->PixelGet(31, 0), green);
  EXPECT_EQ(o.mip.Level(1)->PixelGet(1, 1), TBpp32());
}

TEST(OverlayImage, NullPictureLeavesItEmpty) {
  COverlayImage o;
  const CImage32 pic = Picture(10, 10, TBpp32(1, 2, 3, 255), 10, 10);
  ASSERT_TRUE(o.Set(&pic));
  // Set(nullptr) returns false but still empties the image: no tiles, and the mip chain is back to
  // 1 × 1.
  EXPECT_FALSE(o.Set(nullptr));
  EXPECT_EQ(o.Width(), 0);
  EXPECT_EQ(CountTiles(o), 0);
  EXPECT_EQ(o.mip.Level(1)->Width(), 1);
}

TEST(OverlayImage, CopyTakesPictureOffsetAndMipmap) {
  COverlayImage src;
  const TBpp32 blue(255, 0, 0, 255);
  const CImage32 pic = Picture(130, 20, blue, 130, 2);
  src.Set(&pic);
  src.SetOfs(-7, 400);
  COverlayImage dst;
  ASSERT_TRUE(dst.Copy(src));
  EXPECT_EQ(dst.ofsX, -7);
  EXPECT_EQ(dst.ofsY, 400);
  EXPECT_EQ(dst.Width(), 130);
  EXPECT_EQ(dst.Height(), 20);
  EXPECT_EQ(dst.PixelGet(129, 1), blue);
  // 130 wide gives a level-1 width of 66, not 65, another case where a level is not half of the
  // one above.
  EXPECT_EQ(dst.mip.Level(1)->Width(), 66);
  EXPECT_EQ(dst.mip.Level(1)->PixelGet(64, 0), blue);
  EXPECT_TRUE(dst.Copy(dst));  // copying onto itself changes nothing
  EXPECT_EQ(dst.PixelGet(129, 1), blue);
}

TEST(MangaEngineOverlay, HoldsAtMostEightImages) {
  CMangaEngineOverlay overlay(nullptr);
  EXPECT_EQ(overlay.OverlayNum(), 0);
  overlay.ClearOverlay();  // nothing to clear
  EXPECT_EQ(overlay.OverlayNum(), 0);
  COverlayImage* added[8] = {};
  for (int i = 0; i < 8; ++i) {
    added[i] = overlay.AddOverlay();
    ASSERT_NE(added[i], nullptr) << i;
  }
  // A ninth image is refused with null, with or without a picture, and the count stays 8.
  EXPECT_EQ(overlay.AddOverlay(), nullptr);
  const CImage32 pic = Picture(5, 5, TBpp32(9, 9, 9, 255), 5, 5);
  EXPECT_EQ(overlay.AddOverlay(&pic), nullptr);
  EXPECT_EQ(overlay.OverlayNum(), 8);
  // Overlay(i) gives back the pointers AddOverlay returned, in insertion order, and null for any
  // index outside 0 to count - 1.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(overlay.Overlay(i), added[i]) << i;
  EXPECT_EQ(overlay.Overlay(-1), nullptr);
  EXPECT_EQ(overlay.Overlay(overlay.OverlayNum()), nullptr);
  overlay.ClearOverlay();
  EXPECT_EQ(overlay.OverlayNum(), 0);
  EXPECT_EQ(overlay.Overlay(0), nullptr);
}

TEST(MangaEngineOverlay, AddWithAPictureSetsIt) {
  CMangaEngineOverlay overlay(nullptr);
  const TBpp32 c(10, 20, 30, 255);
  const CImage32 pic = Picture(40, 30, c, 40, 30);
  COverlayImage* o = overlay.AddOverlay(&pic);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Width(), 40);
  EXPECT_EQ(o->PixelGet(39, 29), c);
  // Level-1 pixel (19, 14) is the last one of the half-size 40 × 30 picture, so it checks that the
  // mip chain was rebuilt for the new picture.
  EXPECT_EQ(o->mip.Level(1)->PixelGet(19, 14), c);
  EXPECT_EQ(overlay.Overlay(0), o);
}

}  // namespace
}  // namespace sarn
