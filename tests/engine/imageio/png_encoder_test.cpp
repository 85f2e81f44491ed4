/*
 * Saves a tiled 32-bit image with SavePng32, reads it back with LoadPng32 and checks the channels
 * and the unallocated tiles, then the cases where saving must fail.
 */
#include "engine/imageio/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/imageio/png_decoder.h"
#include "engine/raster/image32.h"

namespace sarn {
namespace {

// A fixed folder under the system temp directory, created on demand, whose files are overwritten
// on each run.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / "tavrik_png_encoder_test";
  std::filesystem::create_directories(dir);
  return dir;
}

// A 200 x 130 image over a 2 x 2 tile grid: one tile painted with a gradient, one
// left unallocated (must read back transparent).
TEST(PngEncoder, RoundTripKeepsChannelsAndMissingTilesAreTransparent) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(200, 130));
  CImage32* tile = image.TileAlloc(0, 0);
  ASSERT_NE(tile, nullptr);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) *tile->PixelAddress(x, y) = TBpp32(uint8_t(x), uint8_t(y), 200, uint8_t(x + y));
  CImage32* corner = image.TileAlloc(1, 1);
  ASSERT_NE(corner, nullptr);
  *corner->PixelAddress(71, 1) = TBpp32(1, 2, 3, 255);  // pixel (199, 129)

  const std::u16string path = (TempDir() / "rt.png").u16string();
  ASSERT_TRUE(SavePng32(path, image, nullptr));
  CImage32 back;
  ASSERT_TRUE(LoadPng32(path, &back, nullptr));
  ASSERT_EQ(back.width, 200);
  ASSERT_EQ(back.height, 130);
  // The gradient gives pixel (10, 20) blue 10, green 20, red 200 and alpha 10 + 20 = 30.
  const TBpp32 p = *back.PixelAddress(10, 20);
  EXPECT_EQ(p.b, 10);
  EXPECT_EQ(p.g, 20);
  EXPECT_EQ(p.r, 200);
  EXPECT_EQ(p.a, 30);
  EXPECT_EQ(back.PixelAddress(150, 10)->a, 0);  // tile (1, 0) was never allocated
  const TBpp32 c = *back.PixelAddress(199, 129);
  EXPECT_EQ(c.b, 1);
  EXPECT_EQ(c.r, 3);
  EXPECT_EQ(c.a, 255);
}

TEST(PngEncoder, UnwritableTargetFailsAndEmptyImageIsRefused) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(4, 4));
  EXPECT_FALSE(SavePng32(u"/nonexistent-folder/x/out.png", image, nullptr));
  CImageTile32 empty;
  // A tiled image never resized has no pixels and must not be written.
  EXPECT_FALSE(SavePng32((TempDir() / "empty.png").u16string(), empty, nullptr));
}

}  // namespace
}  // namespace sarn
