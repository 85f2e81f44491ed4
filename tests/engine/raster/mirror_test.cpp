/*
 * Checks that Mirror flips pixels left to right and UpsideDown flips them top to bottom. Each flip
 * works inside a rectangle that is clipped to the image, or over the whole image when the
 * rectangle pointer is null. Flat 8-bit images are checked through a table of cases, each giving
 * the source coordinate every pixel must hold afterwards. Flat 32-bit and tiled 8-, 1- and 32-bit
 * images are also checked, including which tiles exist afterwards.
 */
#include "engine/raster/mirror.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

// Each pixel gets 16y + x + 1. Since x stays below 16, every pixel in the 5 x 6 test image is
// distinct and nonzero.
void Number(CImage8& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.PixelSet(x, y, TBpp8(uint8_t(16 * y + x + 1)));
}

TEST(Mirror, RectanglesOfAFlatImage) {
  struct Case {
    const char* name;
    bool upsideDown;
    NRECT rect;
    bool whole;  // null rectangle pointer
    // Pixel (x, y) after the flip holds the old pixel at src(x, y).
    int (*sx)(int x, int y);
    int (*sy)(int x, int y);
  };
  // Flipping a one-column rectangle left to right changes nothing. A rectangle clipped from (-2,
  // 0, 6, 1) to columns 0..3 maps x to 3 - x. The far-too-big one clips to the whole image, so y
  // maps to 5 - y.
  const Case cases[] = {
      {"one column wide", false, NRECT(2, 0, 1, 6), false, [](int x, int) { return x; },
       [](int, int y) { return y; }},
      {"rows 0..3 of column 1", true, NRECT(1, 0, 1, 4), false, [](int x, int) { return x; },
       [](int x, int y) { return x == 1 && y < 4 ? 3 - y : y; }},
      {"middle block", false, NRECT(1, 1, 3, 2), false,
       [](int x, int y) { return y >= 1 && y < 3 && x >= 1 && x < 4 ? 4 - x : x; },
       [](int, int y) { return y; }},
      // A rectangle reaching outside is clipped to the image first.
      {"past the left edge", false, NRECT(-2, 0, 6, 1), false,
       [](int x, int y) { return y == 0 && x < 4 ? 3 - x : x; }, [](int, int y) { return y; }},
      {"far too big", true, NRECT(-100, -100, 1000, 1000), false, [](int x, int) { return x; },
       [](int, int y) { return 5 - y; }},
      {"whole image", false, NRECT(), true, [](int x, int) { return 4 - x; }, [](int, int y) { return y; }},
      {"outside", false, NRECT(10, 10, 5, 5), false, [](int x, int) { return x; },
       [](int, int y) { return y; }},
  };
  for (const auto& c : cases) {
    CImage8 img(5, 6);
    Number(img);
    // The untouched copy supplies the expected values.
    const CImage8 before(img);
    const NRECT* r = c.whole ? nullptr : &c.rect;
    if (c.upsideDown) {
      UpsideDown(&img, r, nullptr);
    } else {
      Mirror(&img, r, nullptr);
    }
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(img.PixelGet(x, y).v, before.PixelGet(c.sx(x, y), c.sy(x, y)).v)
            << c.name << " " << x << "," << y;
  }
}

TEST(Mirror, ThirtyTwoBitsAndTiles) {
  CImage32 img(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.PixelSet(x, y, TBpp32(uint32_t(0xFF000000u + 16 * y + x)));
  const NRECT r(0, 0, 4, 2);
  UpsideDown(&img, &r, nullptr);
  // Only rows 0 and 1 swap. Pixel (3, 0) now holds old (3, 1) = 0x13 under full alpha, and row 2
  // keeps 0x23.
  EXPECT_EQ(img.PixelGet(3, 0).Word(), 0xFF000013u);
  EXPECT_EQ(img.PixelGet(3, 1).Word(), 0xFF000003u);
  EXPECT_EQ(img.PixelGet(3, 2).Word(), 0xFF000023u);

  // Tiled: the flip moves a pixel into a missing tile (created) and zeros over a
  // missing tile create nothing.
  CImageTile8 t;
  // A width of 300 gives three tile columns, 0 to 2.
  t.Resize(300, 10);
  t.PixelSet(10, 3, TBpp8(7));
  const NRECT row3(0, 3, 300, 1);
  Mirror(&t, &row3, nullptr);
  // x maps to 299 - x, so pixel 10 moves to 289 in tile 2, and that tile is created.
  EXPECT_EQ(t.PixelGet(289, 3).v, 7);
  EXPECT_EQ(t.PixelGet(10, 3).v, 0);
  EXPECT_NE(t.TileGet(2, 0), nullptr);
  EXPECT_NE(t.TileGet(0, 0), nullptr);  // kept, now holding zeros
  // Tile 1 received only zeros, so it is still not created.
  EXPECT_EQ(t.TileGet(1, 0), nullptr);
  CImageTile1 b;
  b.Resize(8, 300);
  b.PixelSet(2, 0, TBpp1(1));
  UpsideDown(&b, nullptr, nullptr);
  // Pixel row 0 moves to row 299 in tile row 2, and tile row 1 stays missing.
  EXPECT_EQ(b.PixelGet(2, 299).Bit(), 1);
  EXPECT_EQ(b.TileGet(0, 1), nullptr);
  CImageTile32 e;
  e.Resize(200, 200);
  Mirror(&e, nullptr, nullptr);
  // Flipping an image with no tiles allocates none.
  EXPECT_TRUE(e.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace sarn
