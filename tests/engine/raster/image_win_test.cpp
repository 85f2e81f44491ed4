/*
 * Tests CImageWin, a bottom-up bitmap with rows padded to four bytes at 24, 8 or 1 bits per pixel,
 * and Paste, which copies it into images of the matching depth.
 */
#include "engine/raster/image_win.h"

#include <gtest/gtest.h>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {
namespace {

TEST(ImageWin, CreateGivesClearedBottomUpRows) {
  struct Case {
    int bpp;
    int w;
    int rowBytes;
  };
  // Row bytes round up to a multiple of four: 3 pixels at 24 bits are 9 bytes, padded to 12, and
  // 33 pixels at 1 bit are 5 bytes, padded to 8.
  for (const Case& c : {Case{24, 3, 12}, Case{24, 4, 12}, Case{8, 5, 8}, Case{1, 33, 8}, Case{1, 1, 4}}) {
    SCOPED_TRACE(c.bpp);
    CImageWin win;
    const bool ok = c.bpp == 24 ? win.Create24(c.w, 2) : c.bpp == 8 ? win.Create8(c.w, 2) : win.Create1(c.w, 2);
    ASSERT_TRUE(ok);
    EXPECT_EQ(win.Bpp(), c.bpp);
    EXPECT_EQ(win.RowBytes(), c.rowBytes);
    for (int i = 0; i < c.rowBytes * 2; ++i) ASSERT_EQ(win.Bits()[i], 0);
  }
  CImageWin win;
  EXPECT_FALSE(win.Create24(0, 5));
  EXPECT_EQ(win.Bits(), nullptr);
  EXPECT_FALSE(win.Create8(5, -1));
  // A size whose byte count overflows is refused and leaves Bits null.
  EXPECT_FALSE(win.Create1(0x7FFFFFFF, 0x7FFFFFFF));
  EXPECT_EQ(win.Bits(), nullptr);
}

TEST(ImageWin, PasteReadsTheBottomRowLast) {
  CImageWin win;
  ASSERT_TRUE(win.Create24(2, 2));
  // Memory row 0 is the image's bottom row, so in a 2x2 bitmap it lands at y=1.
  uint8_t* bottom = win.Bits();
  uint8_t* top = win.Bits() + win.RowBytes();
  bottom[0] = 1, bottom[1] = 2, bottom[2] = 3;
  top[3] = 4, top[4] = 5, top[5] = 6;
  CImage32 img(3, 3);
  img.Fill(TBpp32(9u));
  win.Paste(&img);
  EXPECT_EQ(img.PixelGet(0, 1), TBpp32(1, 2, 3, 255));
  EXPECT_EQ(img.PixelGet(1, 0), TBpp32(4, 5, 6, 255));
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(0, 0, 0, 255));
  EXPECT_EQ(img.PixelGet(2, 2), TBpp32(9u));  // outside the bitmap: untouched

  CImage8 img8(2, 2);
  img8.Fill(TBpp8(7));
  // Pasting into an image of a different depth leaves it untouched.
  win.Paste(&img8);  // wrong depth
  EXPECT_TRUE(img8.IsFlat(TBpp8(7)));

  ASSERT_TRUE(win.Create8(2, 1));
  win.Bits()[1] = 200;
  CImage8 small(1, 1);
  win.Paste(&small);  // pixels outside small are skipped
  EXPECT_EQ(small.PixelGet(0, 0).v, 0);
  CImage8 wide(2, 1);
  win.Paste(&wide);
  EXPECT_EQ(wide.PixelGet(1, 0).v, 200);
}

TEST(ImageWin, OneBitWhiteBecomesSetPixelsAndResizes) {
  CImageWin win;
  ASSERT_TRUE(win.Create1(10, 2));
  // The most significant bit is the leftmost pixel, so 0x80 in byte 0 is x=0 and 0x40 in byte 1 is
  // pixel 8+1 = 9.
  win.Bits()[0] = 0x80;                    // bottom row: leftmost pixel white
  win.Bits()[win.RowBytes() + 1] = 0x40;   // top row: pixel 9 white
  CImage1 img(1, 1);
  // Unlike the other depths, the 1-bit image is resized to the bitmap's 10x2.
  win.Paste(&img);
  ASSERT_EQ(img.width, 10);
  ASSERT_EQ(img.height, 2);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(img.PixelGet(x, 1).Bit(), x == 0 ? 1 : 0) << x;
    EXPECT_EQ(img.PixelGet(x, 0).Bit(), x == 9 ? 1 : 0) << x;
  }
}

}  // namespace
}  // namespace sarn
