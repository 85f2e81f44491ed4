/*
 * Builds small PNG files in memory with libpng's own writer, hands them to CPngDecoder through
 * OpenBuffer or OpenFile, and checks what DecodePng32, DecodePng8 and LoadPng32 make of them.
 * MakePng takes a TPngSpec for the header and optional chunks, plus rows already packed in the
 * file's sample layout, so each case controls exactly the bytes the decoder sees. The 32-bit path
 * is checked for blue-first order with straight alpha, for expansion of each colour type and
 * depth, and for a resolution reported as 600 whatever the file says. Damaged or oversized files
 * must fail and leave the target untouched. The 8-bit path yields ink density, must refuse colour
 * and alpha files, and tiled targets may allocate only tiles holding something.
 */
#include "engine/imageio/png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using Bytes = std::vector<uint8_t>;

// libpng write callback: png_get_io_ptr returns the Bytes vector registered by png_set_write_fn in
// MakePng, and each block libpng emits is appended in order, so the vector ends up holding the
// complete file.
void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Describes one test file; the defaults give a 4 x 3 non-interlaced 8-bit RGBA image with no
// optional chunks, and each case overrides only the fields it needs.
struct TPngSpec {
  int width = 4;
  int height = 3;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int bitDepth = 8;
  bool interlace = false;
  int ppm = 0;  // pHYs in pixels per metre, 0 for none
  // Read only when ppm is above zero; PNG_RESOLUTION_UNKNOWN makes the pHYs chunk carry an aspect
  // ratio and no real resolution.
  int unit = PNG_RESOLUTION_METER;
  // Written as a PLTE chunk only when non-empty; palette colour types need it filled.
  std::vector<png_color> palette;
  Bytes trns;                // palette alpha
  png_color_16 trnsColor{};  // grey or RGB colour made transparent
  // Selects the colour-key form of tRNS; trnsColor is ignored while this is false.
  bool hasTrnsColor = false;
};

// Writes a PNG to memory; rows are given in the file's own sample layout.
Bytes MakePng(const TPngSpec& s, const std::vector<Bytes>& rows) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports write errors by longjmp back here; the structs are freed and an empty vector
  // returned, which OpenBuffer refuses, so the case fails at the decode step.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "png write failed";
    return {};
  }
  // Sends all output to Append with out as the io pointer; a memory buffer needs no flush
  // callback.
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  // The palette form of tRNS gives alpha per palette index, and indexes beyond trns.size() stay
  // opaque, which is how palette4 gets alpha 128 for index 0 and 255 for index 1.
  if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
  if (s.hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &s.trnsColor);
  if (s.ppm > 0) png_set_pHYs(png, info, s.ppm, s.ppm, s.unit);
  png_write_info(png, info);
  // With Adam7 this returns 7 and libpng expects the whole image once per pass, taking only that
  // pass's pixels from each row; without interlacing it returns 1, so the rows go out once.
  const int passes = png_set_interlace_handling(png);
  for (int p = 0; p < passes; ++p) {
    for (const Bytes& row : rows) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An RGBA image whose pixel (x, y) is (r, g, b, a) = (10x, 20y, 5x + 7y, 60 + 40x).
std::vector<Bytes> RgbaRows(int w, int h) {
  std::vector<Bytes> rows;
  // For w = 4 and h = 3 the largest values are 30, 40, 29 and 180, so no channel wraps in the
  // uint8_t casts.
  for (int y = 0; y < h; ++y) {
    Bytes row;
    for (int x = 0; x < w; ++x) {
      row.push_back(static_cast<uint8_t>(10 * x));
      row.push_back(static_cast<uint8_t>(20 * y));
      row.push_back(static_cast<uint8_t>(5 * x + 7 * y));
      row.push_back(static_cast<uint8_t>(60 + 40 * x));
    }
    rows.push_back(row);
  }
  return rows;
}

// Opens and decodes in one step. A caller passing its own decoder can query Width, Dpi and the
// rest afterwards, otherwise a local one is used; the && means DecodePng32 is never reached when
// OpenBuffer fails.
bool Decode(const Bytes& file, CImage32* image, CPngDecoder* decoder = nullptr) {
  CPngDecoder local;
  CPngDecoder* d = decoder ? decoder : &local;
  return d->OpenBuffer(file.data(), file.size()) && DecodePng32(*d, image, nullptr);
}

// Both layouts must decode alike. Pixel (1, 1) is stored as r 10, g 20, b 12, a 100, and TBpp32
// takes blue first, so the expected value is TBpp32(12, 20, 10, 100): channels reordered but not
// multiplied by alpha.
TEST(PngDecoder, RgbaComesOutAsBgraWithStraightAlpha) {
  for (const bool interlace : {false, true}) {
    SCOPED_TRACE(interlace ? "interlaced" : "plain");
    TPngSpec spec;
    spec.interlace = interlace;
    const Bytes file = MakePng(spec, RgbaRows(4, 3));
    CPngDecoder decoder;
    CImage32 image;
    ASSERT_TRUE(Decode(file, &image, &decoder));
    EXPECT_EQ(decoder.Width(), 4);
    EXPECT_EQ(decoder.Height(), 3);
    EXPECT_EQ(decoder.BitDepth(), 32);
    // The default spec writes no pHYs chunk, yet 600 is reported.
    EXPECT_EQ(decoder.Dpi(), 600);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.PixelGet(x, y), TBpp32(5 * x + 7 * y, 20 * y, 10 * x, 60 + 40 * x)) << x << "," << y;
      }
    }
  }
}

TEST(PngDecoder, EveryColourTypeExpandsTo32Bits) {
  struct Case {
    const char* what;
    TPngSpec spec;
    std::vector<Bytes> rows;  // 2 x 1 pixels
    // What BitDepth must report: 8 for grey and palette files at any stored depth, 24 for RGB, 32
    // with an alpha channel; an RGB file with a colour key still reports 24 although its pixels
    // get alpha.
    int bits;
    TBpp32 first;
    TBpp32 second;
  };
  TPngSpec grey1;
  grey1.width = 2;
  grey1.height = 1;
  grey1.colorType = PNG_COLOR_TYPE_GRAY;
  grey1.bitDepth = 1;
  TPngSpec grey16 = grey1;
  grey16.bitDepth = 16;
  TPngSpec greyAlpha = grey1;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.bitDepth = 8;
  TPngSpec rgb16 = grey1;
  rgb16.colorType = PNG_COLOR_TYPE_RGB;
  rgb16.bitDepth = 16;
  TPngSpec palette4 = grey1;
  palette4.colorType = PNG_COLOR_TYPE_PALETTE;
  palette4.bitDepth = 4;
  palette4.palette = {{255, 0, 0}, {0, 0, 255}};
  palette4.trns = {128};
  TPngSpec rgbKey = grey1;
  rgbKey.colorType = PNG_COLOR_TYPE_RGB;
  rgbKey.bitDepth = 8;
  rgbKey.hasTrnsColor = true;
  rgbKey.trnsColor.red = 1;
  rgbKey.trnsColor.green = 2;
  rgbKey.trnsColor.blue = 3;
  // Worked rows: 0x80 puts bit 1 (white) in the first 1-bit pixel and 0 (black) in the second;
  // 16-bit samples are big-endian, so only the high bytes survive; the RGB 16 pixel 0x0100,
  // 0x0200, 0x0300 gives r 1, g 2, b 3, written blue first; 0x01 holds palette indexes 0 and 1 in
  // its nibbles; (1, 2, 3) matches the key and gets alpha 0, while (1, 2, 4) stays opaque.
  const Case cases[] = {
      {"grey 1 bit", grey1, {{0x80}}, 8, TBpp32(255, 255, 255, 255), TBpp32(0, 0, 0, 255)},
      {"grey 16 bits",
       grey16,
       {{0x12, 0x34, 0xAB, 0xCD}},
       8,
       TBpp32(0x12, 0x12, 0x12, 255),
       TBpp32(0xAB, 0xAB, 0xAB, 255)},
      {"grey with alpha",
       greyAlpha,
       {{100, 50, 200, 255}},
       32,
       TBpp32(100, 100, 100, 50),
       TBpp32(200, 200, 200, 255)},
      {"RGB 16 bits",
       rgb16,
       {{1, 0, 2, 0, 3, 0, 0xFF, 0xFF, 0x80, 0, 0x00, 0}},
       24,
       TBpp32(3, 2, 1, 255),
       TBpp32(0, 0x80, 0xFF, 255)},
      {"palette 4 bits with alpha", palette4, {{0x01}}, 8, TBpp32(0, 0, 255, 128), TBpp32(255, 0, 0, 255)},
      {"RGB with a transparent colour",
       rgbKey,
       {{1, 2, 3, 1, 2, 4}},
       24,
       TBpp32(3, 2, 1, 0),
       TBpp32(4, 2, 1, 255)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CPngDecoder decoder;
    CImage32 image;
    ASSERT_TRUE(Decode(MakePng(k.spec, k.rows), &image, &decoder));
    EXPECT_EQ(decoder.BitDepth(), k.bits);
    EXPECT_EQ(decoder.ColorType(), k.spec.colorType);
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.PixelGet(0, 0), k.first);
    EXPECT_EQ(image.PixelGet(1, 0), k.second);
  }
}

// pHYs is ignored entirely: 11811 and 3780 pixels per metre are about 300 and 96 dpi, yet these
// files, an aspect-only chunk or no chunk all give 600, whether read from a file, from a buffer or
// by LoadPng32.
TEST(PngDecoder, ResolutionIsAlways600WhateverPhysSays) {
  CScratchFolder dir;
  struct Case {
    const char* what;
    int ppm;  // 0: no pHYs chunk
    int unit;
  };
  const Case cases[] = {
      {"300 dpi in pixels per metre", 11811, PNG_RESOLUTION_METER},
      {"96 dpi in pixels per metre", 3780, PNG_RESOLUTION_METER},
      {"aspect only", 300, PNG_RESOLUTION_UNKNOWN},
      {"no pHYs", 0, PNG_RESOLUTION_METER},
  };
  CPngDecoder fresh;
  EXPECT_EQ(fresh.Dpi(), 0);  // nothing open yet
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TPngSpec spec;
    spec.ppm = k.ppm;
    spec.unit = k.unit;
    const Bytes file = MakePng(spec, RgbaRows(4, 3));
    // The same bytes go to disk so the file and buffer paths see identical input.
    dir.WriteFile("r.png", std::string(file.begin(), file.end()));
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(dir.Wide("r.png")));
    EXPECT_EQ(decoder.Dpi(), 600);
    CPngDecoder fromMemory;
    ASSERT_TRUE(fromMemory.OpenBuffer(file.data(), file.size()));
    EXPECT_EQ(fromMemory.Dpi(), 600);
    // Seeded with 123 so the check proves LoadPng32 writes the value rather than leaving it.
    int dpi = 123;
    CImage32 image;
    ASSERT_TRUE(LoadPng32(dir.Wide("r.png"), &image, &dpi));
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(image.width, 4);
  }
}

// Every case must fail at decode and leave the pre-filled 2 x 2 target as it was; only the file
// with damaged image data still passes OpenBuffer, since its header chunks are intact.
TEST(PngDecoder, DamagedFilesFailAndLeaveTheImage) {
  TPngSpec spec;
  spec.width = 40;
  spec.height = 30;
  const Bytes good = MakePng(spec, RgbaRows(40, 30));
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* what;
    Bytes bytes;
    bool opens;  // the header still reads
  };
  Bytes badCrc = good;
  // 20 bytes from the end lies before the 12-byte IEND chunk and the 4-byte IDAT CRC, so this
  // lands in compressed data and the CRC no longer matches.
  badCrc[good.size() - 20] ^= 0x55;  // inside the image data
  Bytes notPng = good;
  // Changes the second byte of the fixed PNG signature, so the file is no longer recognised.
  notPng[1] = 'Q';
  // A chunk claiming far more than the file holds.
  Bytes hugeChunk(good.begin(), good.begin() + 33);
  // A length field, the type, then four bytes where data would begin; the rest of the good file
  // follows, far short of the claimed length.
  const uint8_t sPLT[] = {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T', 1, 2, 3, 4};
  hugeChunk.insert(hugeChunk.end(), sPLT, sPLT + sizeof(sPLT));
  hugeChunk.insert(hugeChunk.end(), good.begin() + 33, good.end());
  // Dropping 12 bytes removes exactly the IEND chunk (length, type and CRC, no data), 20 bytes
  // cuts inside IHDR and 8 leaves only the signature; the test needs OpenBuffer to refuse even the
  // file that lacks only IEND.
  const Case cases[] = {
      {"chunk longer than the file", hugeChunk, false},
      {"cut in the image data", Bytes(good.begin(), good.end() - 30), false},
      {"without IEND", Bytes(good.begin(), good.end() - 12), false},
      {"cut in the header", Bytes(good.begin(), good.begin() + 20), false},
      {"signature only", Bytes(good.begin(), good.begin() + 8), false},
      {"damaged image data", badCrc, true},
      {"not a PNG", notPng, false},
      {"empty", Bytes(), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CPngDecoder decoder;
    EXPECT_EQ(decoder.OpenBuffer(k.bytes.data(), k.bytes.size()), k.opens);
    CImage32 image(2, 2);
    image.Fill(TBpp32(1, 2, 3, 4));
    // Decoding is tried even after a failed open, so DecodePng32 must cope with a decoder that
    // holds nothing.
    EXPECT_FALSE(DecodePng32(decoder, &image, nullptr));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.PixelGet(1, 1), TBpp32(1, 2, 3, 4));
  }
  CImage32 image;
  int dpi = 123;
  // A missing file must fail without writing dpi.
  EXPECT_FALSE(LoadPng32(u"/nonexistent/a.png", &image, &dpi));
  EXPECT_EQ(dpi, 123);
}

// 32760 is the widest file OpenBuffer accepts and one more pixel is refused; a 1-bit grey row
// needs (width + 7) / 8 bytes, 4095 at 32760, which keeps the files small.
TEST(PngDecoder, SizesBeyond32760AreRefused) {
  for (const int width : {32760, 32761}) {
    SCOPED_TRACE(width);
    TPngSpec spec;
    spec.width = width;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    spec.bitDepth = 1;
    const Bytes file = MakePng(spec, {Bytes((width + 7) / 8, 0)});
    CPngDecoder decoder;
    EXPECT_EQ(decoder.OpenBuffer(file.data(), file.size()), width == 32760);
  }
}

// Ink density: grey is inverted, a palette colour becomes 255 minus its mean
// brightness; flat and tiled targets agree.
TEST(PngDecoder, DensityOfGreyAndPaletteFiles) {
  struct Case {
    const char* what;
    TPngSpec spec;
    std::vector<Bytes> rows;  // 2 x 1 pixels
    uint8_t first;
    uint8_t second;
  };
  TPngSpec grey1;
  grey1.width = 2;
  grey1.height = 1;
  grey1.colorType = PNG_COLOR_TYPE_GRAY;
  grey1.bitDepth = 1;
  TPngSpec grey8 = grey1;
  grey8.bitDepth = 8;
  TPngSpec grey16 = grey1;
  grey16.bitDepth = 16;
  TPngSpec grey2 = grey1;
  grey2.bitDepth = 2;
  TPngSpec palette8 = grey1;
  palette8.colorType = PNG_COLOR_TYPE_PALETTE;
  palette8.bitDepth = 8;
  palette8.palette = {{30, 60, 90}, {255, 255, 255}, {0, 0, 0}};
  TPngSpec palette1 = palette8;
  palette1.bitDepth = 1;
  palette1.palette = {{255, 255, 254}, {10, 20, 30}};
  palette1.trns = {0};  // the transparency chunk does not change density
  // 0x40 is bits 0 then 1, so black gives density 255 and white 0. 0x6C holds the 2-bit samples
  // 01, 10, 11, 00; 01 expands to 85 and 10 to 170, giving 170 and 85. The palette mean truncates:
  // (255 + 255 + 254) / 3 is 254.67, kept as 254, so density 1; (10 + 20 + 30) / 3 is 20, so 235.
  const Case cases[] = {
      {"grey 1 bit: black is full ink, white paper", grey1, {{0x40}}, 255, 0},
      {"grey 2 bits expands to 0, 85, 170, 255", grey2, {{0x6C}}, 170, 85},
      {"grey 8 bits", grey8, {{200, 7}}, 55, 248},
      {"grey 16 bits keeps the high byte", grey16, {{0x12, 0xFF, 0xAB, 0x00}}, 255 - 0x12, 255 - 0xAB},
      {"palette (30, 60, 90) is 255 - 60", palette8, {{0, 2}}, 195, 255},
      {"palette 1 bit", palette1, {{0x40}}, 255 - 254, 255 - 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Bytes file = MakePng(k.spec, k.rows);
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
    // Grey and palette files report 8 whatever their stored depth.
    EXPECT_EQ(decoder.BitDepth(), 8);
    CImage8 flat;
    ASSERT_TRUE(DecodePng8(decoder, &flat, nullptr));
    ASSERT_EQ(flat.width, 2);
    ASSERT_EQ(flat.height, 1);
    EXPECT_EQ(flat.PixelAddress(0, 0)->v, k.first);
    EXPECT_EQ(flat.PixelAddress(1, 0)->v, k.second);
    // The same opened decoder is decoded a second time into a tiled target, so one OpenBuffer
    // serves several decodes.
    CImageTile8 tiled;
    ASSERT_TRUE(DecodePng8(decoder, &tiled, nullptr));
    EXPECT_EQ(tiled.Width(), 2);
    EXPECT_EQ(tiled.PixelGet(0, 0).v, k.first);
    EXPECT_EQ(tiled.PixelGet(1, 0).v, k.second);
  }
}

// Density covers only grey and palette files without an alpha channel; RGB, RGBA and grey-alpha
// must fail and leave the 3 x 3 target as it was.
TEST(PngDecoder, DensityRefusesColourAndAlphaFiles) {
  for (const int colour : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY_ALPHA}) {
    SCOPED_TRACE(colour);
    TPngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.colorType = colour;
    // Samples per pixel at 8 bits, so the single row is exactly one pixel long.
    const int channels = colour == PNG_COLOR_TYPE_RGB ? 3 : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 4;
    const Bytes file = MakePng(spec, {Bytes(channels, 9)});
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
    CImage8 image(3, 3);
    EXPECT_FALSE(DecodePng8(decoder, &image, nullptr));
    EXPECT_EQ(image.width, 3);
  }
  // A decoder that was never opened refuses both the 8-bit and the 32-bit decode.
  CPngDecoder empty;
  CImage8 image;
  EXPECT_FALSE(DecodePng8(empty, &image, nullptr));
  CImageTile32 tiles;
  EXPECT_FALSE(DecodePng32(empty, &tiles, nullptr));
}

// Counts allocated tiles by visiting every grid cell; TileGet takes the column first and returns
// null for a tile never allocated.
template <class TTile>
int AllocatedTiles(const TTile& tiles) {
  int n = 0;
  for (int r = 0; r < tiles.Rows(); ++r)
    for (int c = 0; c < tiles.Cols(); ++c) n += tiles.TileGet(c, r) != nullptr;
  return n;
}

// Tiled targets get tiles only where something is drawn: a 300 x 200 white grey
// file with one black pixel in tile (2, 1) holds exactly that tile.
TEST(PngDecoder, TiledDecodersAllocateOnlyInkedTiles) {
  TPngSpec spec;
  spec.width = 300;
  spec.height = 200;
  spec.colorType = PNG_COLOR_TYPE_GRAY;
  spec.bitDepth = 8;
  // White grey is density 0, so only the tile holding the black pixel needs memory; with 128-pixel
  // tiles, (290, 150) falls in column 290 / 128 = 2 and row 150 / 128 = 1.
  std::vector<Bytes> rows(200, Bytes(300, 255));
  rows[150][290] = 0;
  const Bytes file = MakePng(spec, rows);
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenBuffer(file.data(), file.size()));
  CImageTile8 density;
  ASSERT_TRUE(DecodePng8(decoder, &density, nullptr));
  EXPECT_EQ(AllocatedTiles(density), 1);
  EXPECT_NE(density.TileGet(2, 1), nullptr);
  EXPECT_EQ(density.PixelGet(290, 150).v, 255);
  EXPECT_EQ(density.PixelGet(289, 150).v, 0);

  TPngSpec rgba;
  rgba.width = 300;
  rgba.height = 200;
  std::vector<Bytes> clear(200, Bytes(300 * 4, 0));
  // Byte 4 * 200 + 3 is the alpha sample of pixel x = 200; every other pixel is fully transparent
  // black and needs no tile.
  clear[10][4 * 200 + 3] = 7;  // alpha 7 at (200, 10)
  const Bytes file32 = MakePng(rgba, clear);
  // The same decoder is reopened on a new buffer, replacing the grey file.
  ASSERT_TRUE(decoder.OpenBuffer(file32.data(), file32.size()));
  CImageTile32 colour;
  ASSERT_TRUE(DecodePng32(decoder, &colour, nullptr));
  EXPECT_EQ(AllocatedTiles(colour), 1);
  // The colour channels stay zero and only the written alpha survives.
  EXPECT_EQ(colour.PixelGet(200, 10), TBpp32(0, 0, 0, 7));
}

}  // namespace
}  // namespace sarn
