/*
 * Builds bitmap blocks byte by byte and checks how CDIB and CHBitmap decode them into 32-, 8- and
 * 1-bit images. Dib lays out a 40-byte info header followed by optional masks, a colour table and
 * pixel rows, and File puts a 14-byte file header in front so the same block can be read as a .bmp
 * file. Each test builds a decoder from those bytes, checks IsValid, then calls Blt into an image
 * filled beforehand with a marker value so that untouched pixels show. Rows follow the bitmap rule
 * of padding each row to a multiple of 4 bytes.
 */
#include "engine/raster/dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/raster/h_bitmap.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {
namespace {

// Writes the low 16 bits of v little-endian at b[at] and b[at + 1]; b must already hold those two
// bytes.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes as two 16-bit halves, lowest first, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A packed bitmap: 40-byte header, then masks, table and rows as given.
std::vector<uint8_t> Dib(int32_t w, int32_t h, int bits, uint32_t compression,
                         const std::vector<uint32_t>& masks, const std::vector<TRgbQuad>& table,
                         const std::vector<uint8_t>& rows) {
  // Field offsets follow the 40-byte info header: size at 0, width 4, height 8, planes 12, bits
  // per pixel 14, compression 16 and colours used at 32; the other fields stay 0.
  std::vector<uint8_t> b(40, 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<uint32_t>(w));
  Put32(b, 8, static_cast<uint32_t>(h));
  Put16(b, 12, 1);
  Put16(b, 14, static_cast<uint32_t>(bits));
  Put32(b, 16, compression);
  // The colours-used count is the table length, which the reader reports as numPals, 3 in the
  // eight-bit test.
  Put32(b, 32, static_cast<uint32_t>(table.size()));
  // Masks follow the header directly, four bytes each, before any colour table.
  for (uint32_t m : masks) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, m);
  }
  // Each table entry is stored blue, green, red, reserved, the byte order of a colour quad in a
  // bitmap file.
  for (const TRgbQuad& q : table) b.insert(b.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved});
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST(Dib, SixteenBitPixels) {
  struct Case {
    const char* name;
    uint32_t compression;
    std::vector<uint32_t> masks;
    uint16_t pixel;
    TBpp32 expected;
  };
  const std::vector<uint32_t> m565 = {0xF800, 0x07E0, 0x001F}, m555 = {0x7C00, 0x03E0, 0x001F};
  // Compression 0 without masks reads the pixel with the 555 layout, so 0x7C00 is full red and
  // 0x7FFF white.
  const std::vector<Case> cases = {
      // Samples widen with their top bits repeated: full scale is 255, 0 stays 0.
      {"565 white", 3, m565, 0xFFFF, TBpp32(255, 255, 255, 255)},
      {"555 white", 3, m555, 0xFFFF, TBpp32(255, 255, 255, 255)},
      {"565 black", 3, m565, 0x0000, TBpp32(0, 0, 0, 255)},
      {"555 black", 3, m555, 0x0000, TBpp32(0, 0, 0, 255)},
      {"565 red", 3, m565, 0xF800, TBpp32(0, 0, 255, 255)},
      {"565 green", 3, m565, 0x07E0, TBpp32(0, 255, 0, 255)},
      {"565 blue", 3, m565, 0x001F, TBpp32(255, 0, 0, 255)},
      {"555 red", 3, m555, 0x7C00, TBpp32(0, 0, 255, 255)},
      {"555 green", 3, m555, 0x03E0, TBpp32(0, 255, 0, 255)},
      {"555 blue", 3, m555, 0x001F, TBpp32(255, 0, 0, 255)},
      // Half scale: 16 of 31 -> 132, 32 of 63 -> 130, 1 of 31 -> 8, 1 of 63 -> 4.
      {"565 halves", 3, m565, (16 << 11) | (32 << 5) | 16, TBpp32(132, 130, 132, 255)},
      {"565 ones", 3, m565, (1 << 11) | (1 << 5) | 1, TBpp32(8, 4, 8, 255)},
      {"555 halves", 3, m555, (16 << 10) | (16 << 5) | 16, TBpp32(132, 132, 132, 255)},
      {"uncompressed", 0, {}, 0x7C00, TBpp32(0, 0, 255, 255)},
      {"uncompressed white", 0, {}, 0x7FFF, TBpp32(255, 255, 255, 255)},
  };
  for (const Case& c : cases) {
    // For "565 halves", red 16 of 5 bits widens to (16 << 3) | (16 >> 2) = 132 and green 32 of 6
    // bits to (32 << 2) | (32 >> 4) = 130.
    SCOPED_TRACE(c.name);
    // One 16-bit pixel is 2 bytes, padded with two zero bytes to the 4-byte row size.
    const auto block = Dib(1, 1, 16, c.compression, c.masks, {},
                           {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8), 0, 0});
    CDIB dib(block);
    ASSERT_TRUE(dib.IsValid());
    CImage32 img(1, 1);
    // The fill has alpha 4, so the expected alpha of 255 shows that Blt writes an opaque alpha
    // rather than keeping the destination's.
    img.Fill(TBpp32(1, 2, 3, 4));
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0), c.expected);
  }
}

TEST(Dib, TwentyFourAndThirtyTwoBitRowsAreBottomUpUnlessTopDown) {
  // Two rows of 2 pixels; the first row in the block is the bottom row.
  const std::vector<uint8_t> rows24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  {
    // Each row of two 24-bit pixels is 6 bytes plus 2 pad bytes, so the second stored row starts
    // at byte 8.
    CDIB dib(Dib(2, 2, 24, 0, {}, {}, rows24));
    ASSERT_TRUE(dib.IsValid());
    CImage32 img(2, 2);
    dib.Blt(&img);
    // With a positive height the first stored row becomes the bottom row, y = 1, and its bytes
    // come out in stored order with alpha 255.
    EXPECT_EQ(img.PixelGet(0, 1), TBpp32(1, 2, 3, 255));
    EXPECT_EQ(img.PixelGet(1, 1), TBpp32(4, 5, 6, 255));
    EXPECT_EQ(img.PixelGet(0, 0), TBpp32(7, 8, 9, 255));
  }
  {
    // A negative height means top-down storage, so the first stored row becomes y = 0 and pixel
    // (1, 1) takes bytes 10, 11, 12 of the second row.
    CDIB dib(Dib(2, -2, 24, 0, {}, {}, rows24));
    ASSERT_TRUE(dib.IsValid());
    EXPECT_EQ(dib.height, 2);
    CImage32 img(2, 2);
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0), TBpp32(1, 2, 3, 255));
    EXPECT_EQ(img.PixelGet(1, 1), TBpp32(10, 11, 12, 255));
  }
  {
    // The fourth byte is the alpha, 0 included.
    CDIB dib(Dib(2, 1, 32, 0, {}, {}, {10, 20, 30, 0, 40, 50, 60, 128}));
    // 32-bit rows need no padding: 2 pixels of 4 bytes make exactly 8.
    CImage32 img(2, 1);
    // The all-ones fill shows that an alpha of 0 is written, not left at 255.
    img.Fill(TBpp32(0xFFFFFFFFu));
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0), TBpp32(10, 20, 30, 0));
    EXPECT_EQ(img.PixelGet(1, 0), TBpp32(40, 50, 60, 128));
  }
}

TEST(Dib, EightBitBecomesInkOfThePaletteColour) {
  const std::vector<TRgbQuad> table = {{255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 255, 0}};
  // Three 8-bit pixels take 3 bytes, padded to 4 with index 0.
  CDIB dib(Dib(3, 1, 8, 0, {}, table, {0, 1, 2, 0}));
  ASSERT_TRUE(dib.IsValid());
  EXPECT_EQ(dib.numPals, 3);
  CImage8 img(3, 1);
  // Blt into an 8-bit image stores ink, so the white entry gives 0 and the black entry 255.
  dib.Blt(&img);
  EXPECT_EQ(img.PixelGet(0, 0).v, 0);
  EXPECT_EQ(img.PixelGet(1, 0).v, 255);
  // Integer division makes this 255 - 4996725 / 65535 = 255 - 76 = 179.
  EXPECT_EQ(img.PixelGet(2, 0).v, 255 - 19595 * 255 / 65535);
  // Indexes past the table keep the grey ramp.
  CDIB past(Dib(1, 1, 8, 0, {}, table, {200, 0, 0, 0}));
  CImage8 one(1, 1);
  past.Blt(&one);
  // Index 200 is read as grey level 200, whose ink is 255 - 200 = 55.
  EXPECT_EQ(one.PixelGet(0, 0).v, 55);
}

// A .bmp file around a packed bitmap.
CHBitmap File(const std::vector<uint8_t>& dib) {
  // The size and pixel-offset fields stay zero; the run-length test shows that the reader still
  // finds codes placed straight after the colour table.
  std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  file.insert(file.end(), dib.begin(), dib.end());
  return CHBitmap(file.data(), file.size());
}

TEST(HBitmap, RunLengthEightBitFilesAreExpandedAndCheckedWhole) {
  const std::vector<TRgbQuad> table = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  // 3 x 2: bottom row a run of 2 x index 1, end of row; top row a literal (1, 0, 1)
  // with its pad byte; end of bitmap.
  const std::vector<uint8_t> codes = {2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};
  const CHBitmap bmp = File(Dib(3, 2, 8, 1, {}, table, codes));
  ASSERT_TRUE(bmp.IsValid());
  CImage8 img(3, 2);
  // The fill of 7 shows that pixels the codes never reach end up 0, as the third bottom pixel
  // does, instead of keeping the fill.
  img.Fill(TBpp8(7));
  bmp.Blt(&img);
  // Row y = 1 is the bottom row, coded first; index 1 is black and gives ink 255, index 0 is white
  // and gives 0.
  const int expected[2][3] = {{255, 0, 255}, {255, 255, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img.PixelGet(x, y).v, expected[y][x]) << x << "," << y;
  // Cut inside the literal, or top-down: refused. On the clipboard, where a few
  // coded bytes could stand for a huge image, coding is refused too.
  EXPECT_FALSE(File(Dib(3, 2, 8, 1, {}, table, {2, 1, 0, 0, 0, 3, 1})).IsValid());
  EXPECT_FALSE(File(Dib(3, -2, 8, 1, {}, table, codes)).IsValid());
  EXPECT_FALSE(CDIB(Dib(3, 2, 8, 1, {}, table, codes)).IsValid());
}

TEST(Dib, OneBitZeroBitsBecomeSetPixels) {
  // Black first entry; row 0b10110000 0b01000000: pixels 1, 4, 5, 6, 7, 8 are bit 0.
  const std::vector<TRgbQuad> table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  // Ten 1-bit pixels take 2 bytes, padded to 4; bits are read from the most significant down, so
  // 0xB0 sets pixels 0, 2 and 3.
  CDIB dib(Dib(10, 1, 1, 0, {}, table, {0xB0, 0x40, 0, 0}));
  ASSERT_TRUE(dib.IsValid());
  CImage1 img(10, 1);
  // Filling with 0 means each 1 read back was written by Blt; the black first entry turns bit 0
  // into a set pixel.
  img.Fill(TBpp1(0));
  dib.Blt(&img);
  const int expected[10] = {0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(img.PixelGet(x, 0).Bit(), expected[x]) << x;
}

TEST(Dib, DepthMismatchAndOversizedImagesAreSafe) {
  // Two rows of 6 bytes, each padded to 8, give 16 bytes of 7, so every channel reads 7.
  CDIB dib(Dib(2, 2, 24, 0, {}, {}, std::vector<uint8_t>(16, 7)));
  ASSERT_TRUE(dib.IsValid());
  CImage8 img8(2, 2);
  img8.Fill(TBpp8(9));
  dib.Blt(&img8);  // wrong depth: untouched
  EXPECT_TRUE(img8.IsFlat(TBpp8(9)));
  CImage1 img1(2, 2);
  img1.Fill(TBpp1(1));
  dib.Blt(&img1);
  EXPECT_TRUE(img1.IsFlat(TBpp1(1)));
  // An image larger than the bitmap: only the covered part is written.
  CImage32 big(5, 4);
  big.Fill(TBpp32(0u));
  // Blt copies only the 2 x 2 area the bitmap covers; pixels right of x = 1 or below y = 1 keep
  // the fill.
  dib.Blt(&big);
  EXPECT_EQ(big.PixelGet(1, 1), TBpp32(7, 7, 7, 255));
  EXPECT_EQ(big.PixelGet(2, 1), TBpp32(0u));
  EXPECT_EQ(big.PixelGet(0, 2), TBpp32(0u));
}

TEST(Dib, RefusedBlockLeavesAnEmptyBitmap) {
  auto block = Dib(2, 2, 24, 0, {}, {}, std::vector<uint8_t>(15, 7));  // one byte short
  CDIB dib(block);
  EXPECT_FALSE(dib.IsValid());
  // A refused block leaves bpp 0 and no pixel buffer, and Blt then writes nothing.
  EXPECT_EQ(dib.bpp, 0);
  EXPECT_EQ(dib.bits, nullptr);
  CImage32 img(2, 2);
  img.Fill(TBpp32(5u));
  dib.Blt(&img);
  EXPECT_TRUE(img.IsFlat(TBpp32(5u)));
}

TEST(HBitmap, ReadsBmpFilesThroughTheirPixelOffset) {
  auto dib = Dib(1, 1, 24, 0, {}, {}, {1, 2, 3, 0});
  std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The four 0xAA bytes sit between header and pixels, so a reader that ignored the offset would
  // return 0xAA instead of 1, 2, 3.
  dib.insert(dib.begin() + 40, {0xAA, 0xAA, 0xAA, 0xAA});  // a gap before the pixels
  file.insert(file.end(), dib.begin(), dib.end());
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  // Offset 58 = 14-byte file header + 40-byte info header + 4-byte gap.
  Put32(file, 10, 14 + 44);
  CHBitmap bmp(file.data(), file.size());
  ASSERT_TRUE(bmp.IsValid());
  CImage32 img(1, 1);
  bmp.Blt(&img);
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(1, 2, 3, 255));

  struct Case {
    const char* name;
    size_t at;
    uint8_t value;
  };
  // Setting byte 11 to 0x10 raises the offset by 0x1000, to 4154, far past the end of the 62-byte
  // file.
  for (const Case& c : {Case{"no signature", 0, 'X'}, Case{"offset past the end", 11, 0x10}}) {
    SCOPED_TRACE(c.name);
    // Each case edits its own copy, so the other case starts from the valid file.
    auto bad = file;
    bad[c.at] = c.value;
    CHBitmap b(bad.data(), bad.size());
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.width, 0);
  }
  // A path that cannot be opened gives an invalid bitmap of zero size, like a refused block.
  CHBitmap missing(u"/nonexistent/folder/none.bmp");
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.width, 0);
  EXPECT_EQ(missing.height, 0);
}

}  // namespace
}  // namespace sarn
