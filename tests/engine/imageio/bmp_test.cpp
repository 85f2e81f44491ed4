#include <gtest/gtest.h>

#include <filesystem>

#include "engine/imageio/bmp_dib.h"
#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/util/file_seek.h"
#include "tests/engine/imageio/image_file_fixture.h"

namespace sarn {
namespace {

using test::Bytes;
using test::Le16;
using test::Le32;

std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }

// ---- writers: the layout of the files

TEST(BmpWriter, HeadersRowsAndPaddingByDepth) {
  struct Case {
    const char* name;
    int bits, w, h;
    uint32_t offBits, sizeImage, fileSize, rowBytes, clrUsed;
  };
  const Case cases[] = {
      {"24-bit, 3 wide: 9 bytes and 3 padding", 24, 3, 2, 54, 24, 78, 12, 0},
      {"24-bit, 4 wide: no padding", 24, 4, 1, 54, 12, 66, 12, 0},
      {"8-bit, 5 wide", 8, 5, 2, 1078, 16, 1094, 8, 256},
      {"1-bit, 10 x 2: 2 bytes and 2 padding", 1, 10, 2, 62, 0, 70, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = test::TempFile("layout.bmp");
    bool ok = false;
    if (c.bits == 24) {
      CImageTile32 img;
      ASSERT_TRUE(img.Resize(c.w, c.h));
      ok = SaveBitmap24(img, U16(path), 600, nullptr);
    } else if (c.bits == 8) {
      CImageTile8 img;
      ASSERT_TRUE(img.Resize(c.w, c.h));
      ok = SaveBitmap8(img, U16(path), 600, nullptr);
    } else {
      CImageTile1 img;
      ASSERT_TRUE(img.Resize(c.w, c.h));
      ok = SaveBitmap1(img, U16(path), 600, nullptr);
    }
    ASSERT_TRUE(ok);
    const Bytes f = test::ReadBytes(path);
    ASSERT_EQ(f.size(), c.fileSize);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Le32(f, 2), c.fileSize);
    EXPECT_EQ(Le32(f, 10), c.offBits);
    EXPECT_EQ(Le32(f, 14), 40u);
    EXPECT_EQ(Le32(f, 18), uint32_t(c.w));
    EXPECT_EQ(Le32(f, 22), uint32_t(c.h));
    EXPECT_EQ(Le16(f, 26), 1u);
    EXPECT_EQ(Le16(f, 28), uint32_t(c.bits));
    EXPECT_EQ(Le32(f, 30), 0u);
    EXPECT_EQ(Le32(f, 34), c.sizeImage);
    EXPECT_EQ(Le32(f, 38), 23622u);  // 600 dpi in pixels per metre
    EXPECT_EQ(Le32(f, 42), 23622u);
    EXPECT_EQ(Le32(f, 46), c.clrUsed);
    EXPECT_EQ(Le32(f, 50), c.clrUsed);
    EXPECT_EQ((c.fileSize - c.offBits) / c.h, c.rowBytes);
  }
}

TEST(BmpWriter, PixelsOverWhiteInkInvertedAndBitsInFileOrder) {
  // 24 bits: opaque red, alpha-128 black, a transparent pixel, and a missing tile.
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(130, 1));
  colour.PixelSet(0, 0, TBpp32(0, 0, 255, 255));
  colour.PixelSet(1, 0, TBpp32(0, 0, 0, 128));
  colour.PixelSet(2, 0, TBpp32(10, 20, 30, 0));
  const auto p24 = test::TempFile("pix24.bmp");
  ASSERT_TRUE(SaveBitmap24(colour, U16(p24), 72, nullptr));
  const Bytes f24 = test::ReadBytes(p24);
  const Bytes expect24 = {0, 0, 255, 127, 127, 127, 255, 255, 255};
  EXPECT_EQ(Bytes(f24.begin() + 54, f24.begin() + 63), expect24);
  EXPECT_EQ(f24[54 + 129 * 3], 255);  // pixel 129 lies in a tile never made
  EXPECT_EQ(Le32(f24, 38), 2835u);    // 72 dpi

  // 8 bits: the index is 255 - ink; entry i is grey i.
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(2, 1));
  grey.PixelSet(0, 0, TBpp8(255));
  grey.PixelSet(1, 0, TBpp8(40));
  const auto p8 = test::TempFile("pix8.bmp");
  ASSERT_TRUE(SaveBitmap8(grey, U16(p8), 600, nullptr));
  const Bytes f8 = test::ReadBytes(p8);
  EXPECT_EQ(Le32(f8, 54 + 4 * 200), 0x00C8C8C8u);
  EXPECT_EQ(f8[1078], 0);
  EXPECT_EQ(f8[1079], 215);

  // 1 bit: ink is 0 (black, entry 0), paper 1; the bottom row comes first.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(10, 2));
  bits.PixelSet(0, 0, TBpp1(1));  // top row, leftmost
  bits.PixelSet(9, 1, TBpp1(1));  // bottom row, rightmost
  const auto p1 = test::TempFile("pix1.bmp");
  ASSERT_TRUE(SaveBitmap1(bits, U16(p1), 600, nullptr));
  const Bytes f1 = test::ReadBytes(p1);
  EXPECT_EQ(Le32(f1, 54), 0x00000000u);
  EXPECT_EQ(Le32(f1, 58), 0x00FFFFFFu);
  EXPECT_EQ(f1[62], 0xFF);
  EXPECT_EQ(f1[63], 0x80);  // pixel 9 black, pixels past the width clear
  EXPECT_EQ(f1[66], 0x7F);
  EXPECT_EQ(f1[67], 0xC0);
}

// ---- round trips through the own readers, flat and tiled

TEST(BmpReader, RoundTripsEveryDepthFlatAndTiled) {
  const int w = 131, h = 129;  // crosses tile borders, odd padding
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 bits;
  ASSERT_TRUE(colour.Resize(w, h));
  ASSERT_TRUE(grey.Resize(w, h));
  ASSERT_TRUE(bits.Resize(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      colour.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255));
      if (x < 100) grey.PixelSet(x, y, TBpp8(uint8_t(x + y)));
      if ((x * 7 + y) % 3 == 0 && x < 100) bits.PixelSet(x, y, TBpp1(1));
    }
  const auto p24 = test::TempFile("rt24.bmp"), p8 = test::TempFile("rt8.bmp"), p1 = test::TempFile("rt1.bmp");
  ASSERT_TRUE(SaveBitmap24(colour, U16(p24), 350, nullptr));
  ASSERT_TRUE(SaveBitmap8(grey, U16(p8), 600, nullptr));
  ASSERT_TRUE(SaveBitmap1(bits, U16(p1), 1200, nullptr));

  int dpi = 0;
  CImage32 flat32;
  ASSERT_TRUE(OpenBitmap24(flat32, U16(p24), &dpi, nullptr));
  EXPECT_EQ(dpi, 350);
  CImageTile32 tiled32;
  ASSERT_TRUE(OpenBitmap24(tiled32, U16(p24), &dpi, nullptr));
  CImage8 flat8;
  ASSERT_TRUE(OpenBitmap8(flat8, U16(p8), &dpi, nullptr));
  EXPECT_EQ(dpi, 600);
  CImageTile8 tiled8;
  ASSERT_TRUE(OpenBitmap8(tiled8, U16(p8), &dpi, nullptr));
  CImage1 flat1;
  ASSERT_TRUE(OpenBitmap1(flat1, U16(p1), &dpi, nullptr));
  EXPECT_EQ(dpi, 1200);
  CImageTile1 tiled1;
  ASSERT_TRUE(OpenBitmap1(tiled1, U16(p1), &dpi, nullptr));

  ASSERT_EQ(flat32.width, w);
  ASSERT_EQ(flat32.height, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(flat32.PixelGet(x, y), colour.PixelGet(x, y)) << x << "," << y;
      ASSERT_EQ(tiled32.PixelGet(x, y), colour.PixelGet(x, y));
      ASSERT_EQ(flat8.PixelGet(x, y), grey.PixelGet(x, y));
      ASSERT_EQ(tiled8.PixelGet(x, y), grey.PixelGet(x, y));
      ASSERT_EQ(flat1.PixelGet(x, y).Bit(), bits.PixelGet(x, y).Bit());
      ASSERT_EQ(tiled1.PixelGet(x, y).Bit(), bits.PixelGet(x, y).Bit());
    }
  // Paper makes no tiles: columns 100 and up are blank in the ink images.
  EXPECT_EQ(tiled8.TileGet(1, 0), nullptr);
  EXPECT_EQ(tiled1.TileGet(1, 1), nullptr);
  EXPECT_NE(tiled32.TileGet(1, 1), nullptr);
}

// ---- reading other writers' files

TEST(BmpReader, OneBitPalettesEitherWayReadTheSame) {
  // Row of 8 pixels, left half dark: (white, black) with bits 1 for black, and
  // (black, white) with the bits inverted.
  test::BmpSpec a{.width = 8, .height = 1, .bits = 1, .clrUsed = 2, .table = {0xFFFFFF, 0x000000},
                  .rows = {0xF0, 0, 0, 0}};
  test::BmpSpec b = a;
  b.table = {0x000000, 0xFFFFFF};
  b.rows = {0x0F, 0, 0, 0};
  test::WriteBytes(test::TempFile("pal_a.bmp"), test::MakeBmp(a));
  test::WriteBytes(test::TempFile("pal_b.bmp"), test::MakeBmp(b));
  CImage1 ia, ib;
  int dpi;
  ASSERT_TRUE(OpenBitmap1(ia, U16(test::TempFile("pal_a.bmp")), &dpi, nullptr));
  ASSERT_TRUE(OpenBitmap1(ib, U16(test::TempFile("pal_b.bmp")), &dpi, nullptr));
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(ia.PixelGet(x, 0).Bit(), x < 4 ? 1 : 0) << x;
    EXPECT_EQ(ib.PixelGet(x, 0).Bit(), x < 4 ? 1 : 0) << x;
  }
}

TEST(BmpReader, HeaderVariantsTableSizesAndResolution) {
  // 2 x 2, 8 bits, 16 table entries, a V5 header and a gap before the rows that
  // bfOffBits states; index 20 lies past the table and reads as black (ink 255).
  test::BmpSpec s{.width = 2, .height = 2, .bits = 8, .infoSize = 124, .clrUsed = 16, .ppm = 3780};
  for (uint32_t i = 0; i < 16; ++i) s.table.push_back(i * 0x111111);
  s.gap = 6;
  s.rows = {1, 20, 0, 0, /* top row: */ 15, 0, 0, 0};
  test::WriteBytes(test::TempFile("v5.bmp"), test::MakeBmp(s));
  int bits = 0;
  bool compressed = true, colourful = true;
  ASSERT_TRUE(CheckBitmapHeader(U16(test::TempFile("v5.bmp")), &bits, &compressed, &colourful));
  EXPECT_EQ(bits, 8);
  EXPECT_FALSE(compressed);
  EXPECT_FALSE(colourful);
  CImage8 grey;
  int dpi = 0;
  ASSERT_TRUE(OpenBitmap8(grey, U16(test::TempFile("v5.bmp")), &dpi, nullptr));
  EXPECT_EQ(dpi, 96);
  EXPECT_EQ(grey.PixelGet(0, 0).v, 0);          // entry 15: white
  EXPECT_EQ(grey.PixelGet(0, 1).v, 255 - 17);   // entry 1
  EXPECT_EQ(grey.PixelGet(1, 1).v, 255);        // past the table

  // The same rows top-down (negative height) and with a coloured entry, read as
  // colour; 0 pixels per metre reads as 0 dpi.
  s.height = -2;
  s.rows = {15, 0, 0, 0, 1, 20, 0, 0};
  s.table[1] = 0x102030;
  s.ppm = 0;
  test::WriteBytes(test::TempFile("topdown.bmp"), test::MakeBmp(s));
  ASSERT_TRUE(CheckBitmapHeader(U16(test::TempFile("topdown.bmp")), &bits, &compressed, &colourful));
  EXPECT_TRUE(colourful);
  CImage32 colour;
  ASSERT_TRUE(OpenBitmap8Color(colour, U16(test::TempFile("topdown.bmp")), &dpi, nullptr));
  EXPECT_EQ(dpi, 0);
  EXPECT_EQ(colour.PixelGet(0, 0), TBpp32(255, 255, 255, 255));
  EXPECT_EQ(colour.PixelGet(0, 1), TBpp32(0x30, 0x20, 0x10, 255));
  EXPECT_EQ(colour.PixelGet(1, 1), TBpp32(0, 0, 0, 255));
}

TEST(BmpReader, DamagedOrUnsupportedFilesFailCleanly) {
  const test::BmpSpec good{.width = 3, .height = 2, .bits = 24, .rows = Bytes(24, 9)};
  struct Case {
    const char* name;
    Bytes file;
  };
  auto with = [&](auto change) {
    Bytes f = test::MakeBmp(good);
    change(f);
    return f;
  };
  test::BmpSpec bigTable{.width = 1, .height = 1, .bits = 8, .clrUsed = 300, .rows = {0, 0, 0, 0}};
  bigTable.table.assign(300, 0);
  const Case cases[] = {
      {"rows cut short", with([](Bytes& f) { f.resize(f.size() - 13); })},
      {"not BM", with([](Bytes& f) { f[1] = 'A'; })},
      {"width 0", with([](Bytes& f) { test::Put32(f, 18, 0); })},
      {"width 40000", with([](Bytes& f) { test::Put32(f, 18, 40000); })},
      {"height of the most negative int", with([](Bytes& f) { test::Put32(f, 22, 0x80000000u); })},
      {"16 bits", with([](Bytes& f) { test::Put16(f, 28, 16); })},
      {"compressed", with([](Bytes& f) { test::Put32(f, 30, 1); })},
      {"header shorter than 40", with([](Bytes& f) { test::Put32(f, 14, 12); })},
      {"header past the end", with([](Bytes& f) { test::Put32(f, 14, 0x7FFFFFF0); })},
      {"rows past the end", with([](Bytes& f) { test::Put32(f, 10, 0xFFFFFF00u); })},
      {"table of 300 entries", test::MakeBmp(bigTable)},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CByteSource src;
    src.OpenMem(c.file.data(), c.file.size());
    CImage32 img;
    CImage8 img8;
    int dpi = -1;
    EXPECT_FALSE(OpenBitmap24(img, src, &dpi, nullptr));
    EXPECT_FALSE(OpenBitmap8(img8, src, &dpi, nullptr));
  }
  // A missing file leaves 96 dpi; a wrong depth fails after the resolution was read.
  int dpi = 0;
  CImage32 img;
  EXPECT_FALSE(OpenBitmap24(img, u"/nonexistent/none.bmp", &dpi, nullptr));
  EXPECT_EQ(dpi, 96);
  test::BmpSpec oneBit{.width = 1, .height = 1, .bits = 1, .ppm = 23622, .table = {0, 0xFFFFFF}, .rows = {0, 0, 0, 0}};
  test::WriteBytes(test::TempFile("depth.bmp"), test::MakeBmp(oneBit));
  EXPECT_FALSE(OpenBitmap24(img, U16(test::TempFile("depth.bmp")), &dpi, nullptr));
  EXPECT_EQ(dpi, 600);
}

TEST(BmpWriter, FailedSaveKeepsThePreviousFileAndEmptyImagesAreRefused) {
  const auto path = test::TempFile("keep.bmp");
  test::WriteBytes(path, Bytes{'o', 'l', 'd'});
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 300));
  CFileSeek::writeHook = [](int length) { return length / 2; };  // a full disk
  EXPECT_FALSE(SaveBitmap24(img, U16(path), 600, nullptr));
  CFileSeek::writeHook = nullptr;
  EXPECT_EQ(test::ReadBytes(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(test::TempFileLeftBeside(path));
  CImageTile8 empty;
  EXPECT_FALSE(SaveBitmap8(empty, U16(path), 600, nullptr));
  EXPECT_FALSE(SaveBitmap24(img, u"/nonexistent-folder/x.bmp", 600, nullptr));
}

// ---- every other bitmap through the checked reader

TEST(BmpDib, RunLengthFourBitAndThirtyTwoBitFiles) {
  const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // 5 x 3 RLE8. Bottom row: a run of 3 x index 1, then a literal (2, 3, 2) padded to
  // 4 bytes whose last pixel falls past the edge; end of row. Then a jump 2 right
  // and 1 up, so the middle row and the start of the top row stay index 0; a run of
  // 2 x index 3; end of bitmap.
  const test::BmpSpec rle8{.width = 5, .height = 3, .bits = 8, .compression = 1, .clrUsed = 4, .table = table,
                           .rows = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1}};
  test::WriteBytes(test::TempFile("rle8.bmp"), test::MakeBmp(rle8));
  CImage32 img;
  ASSERT_TRUE(OpenBitmapDIB(&img, U16(test::TempFile("rle8.bmp"))));
  ASSERT_EQ(img.width, 5);
  ASSERT_EQ(img.height, 3);
  const TBpp32 k(0, 0, 0, 255), r(0, 0, 255, 255), g(0, 255, 0, 255), b(255, 0, 0, 255);
  const TBpp32 expect8[3][5] = {{k, k, b, b, k}, {k, k, k, k, k}, {r, r, r, g, b}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(img.PixelGet(x, y), expect8[y][x]) << x << "," << y;

  // RLE4, one row of 5: a run of 3 alternating 1 and 2, then a literal of 3 in two
  // bytes (3, 3, 0; the last past the edge); end of bitmap.
  const test::BmpSpec rle4{.width = 5, .height = 1, .bits = 4, .compression = 2, .clrUsed = 4, .table = table,
                           .rows = {3, 0x12, 0, 3, 0x33, 0x00, 0, 1}};
  test::WriteBytes(test::TempFile("rle4.bmp"), test::MakeBmp(rle4));
  ASSERT_TRUE(OpenBitmapDIB(&img, U16(test::TempFile("rle4.bmp"))));
  const TBpp32 expect4[5] = {r, g, r, b, b};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(img.PixelGet(x, 0), expect4[x]) << x;

  // Cut short before the end-of-bitmap mark and the last row: refused.
  Bytes cut = test::MakeBmp(rle8);
  cut.resize(cut.size() - 6);
  test::WriteBytes(test::TempFile("rle_cut.bmp"), cut);
  EXPECT_FALSE(OpenBitmapDIB(&img, U16(test::TempFile("rle_cut.bmp"))));

  // 32 bits come out opaque; 4-bit uncompressed through the table.
  test::BmpSpec b32{.width = 1, .height = 1, .bits = 32, .rows = {1, 2, 3, 4}};
  test::WriteBytes(test::TempFile("b32.bmp"), test::MakeBmp(b32));
  ASSERT_TRUE(OpenBitmapDIB(&img, U16(test::TempFile("b32.bmp"))));
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(1, 2, 3, 255));
  test::BmpSpec b4{.width = 3, .height = 1, .bits = 4, .clrUsed = 4, .table = table, .rows = {0x12, 0x30, 0, 0}};
  test::WriteBytes(test::TempFile("b4.bmp"), test::MakeBmp(b4));
  ASSERT_TRUE(OpenBitmapDIB(&img, U16(test::TempFile("b4.bmp"))));
  EXPECT_EQ(img.PixelGet(0, 0), r);
  EXPECT_EQ(img.PixelGet(1, 0), g);
  EXPECT_EQ(img.PixelGet(2, 0), b);
  EXPECT_FALSE(OpenBitmapDIB(&img, u"/nonexistent/none.bmp"));
}

TEST(BmpDib, SixteenBitSamplesWidenToFullScale) {
  // Each case is one pixel of a 16-bit file, bit fields or plain 5-5-5.
  const std::vector<uint32_t> m565 = {0xF800, 0x07E0, 0x001F}, m555 = {0x7C00, 0x03E0, 0x001F};
  struct Case {
    const char* name;
    uint32_t compression;
    std::vector<uint32_t> masks;
    uint16_t pixel;
    TBpp32 expected;
  };
  const Case cases[] = {
      {"565 white", 3, m565, 0xFFFF, TBpp32(255, 255, 255, 255)},
      {"565 black", 3, m565, 0x0000, TBpp32(0, 0, 0, 255)},
      {"565 full red", 3, m565, 0xF800, TBpp32(0, 0, 255, 255)},
      {"565 full green", 3, m565, 0x07E0, TBpp32(0, 255, 0, 255)},
      {"565 full blue", 3, m565, 0x001F, TBpp32(255, 0, 0, 255)},
      // 16/31 -> 132 and 32/63 -> 130: the top bits fill the low ones.
      {"565 halves", 3, m565, (16 << 11) | (32 << 5) | 16, TBpp32(132, 130, 132, 255)},
      {"555 fields white", 3, m555, 0x7FFF, TBpp32(255, 255, 255, 255)},
      {"555 fields green", 3, m555, 0x03E0, TBpp32(0, 255, 0, 255)},
      {"555 plain white", 0, {}, 0x7FFF, TBpp32(255, 255, 255, 255)},
      {"555 plain black", 0, {}, 0x0000, TBpp32(0, 0, 0, 255)},
      {"555 plain red", 0, {}, 0x7C00, TBpp32(0, 0, 255, 255)},
      {"555 plain ones", 0, {}, (1 << 10) | (1 << 5) | 1, TBpp32(8, 8, 8, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::BmpSpec spec{.width = 1,
                             .height = 1,
                             .bits = 16,
                             .compression = c.compression,
                             .table = c.masks,
                             .rows = {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8), 0, 0}};
    test::WriteBytes(test::TempFile("b16.bmp"), test::MakeBmp(spec));
    CImage32 img;
    ASSERT_TRUE(OpenBitmapDIB(&img, U16(test::TempFile("b16.bmp"))));
    ASSERT_EQ(img.width, 1);
    EXPECT_EQ(img.PixelGet(0, 0), c.expected);
  }
}

}  // namespace
}  // namespace sarn
