/*
 * Checks the TIFF writers and reader against hand-built bytes. Input files are built with
 * GreyTiff, which lays the strips after the 8-byte header and hands the entry list to
 * test::MakeTiff. Written files are taken apart with EntryValue, Le16 and Le32 at fixed offsets
 * that follow from an 11-entry directory at 8. Writer tests save to temporary files and read them
 * back with OpenTiff, while reader tests feed memory through CByteSource. OpenTiff is given one
 * image per kind (32-bit, 8-bit, 1-bit), and the tests check which image is filled, the reported
 * bits per pixel and dpi, and that a refused file leaves the images and dpi as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/imageio/tiff_reader.h"
#include "engine/imageio/tiff_writer.h"
#include "engine/util/file_seek.h"
#include "tests/engine/imageio/image_file_fixture.h"

namespace sarn {
namespace {

using test::Bytes;
using test::Le16;
using test::Le32;
using test::TiffEntry;
using test::TiffSpec;

// The writers and OpenTiff take file names as UTF-16 strings.
std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }

// The value field of the entry for tag in a file written by our writers (directory
// at 8, 11 entries).
uint32_t EntryValue(const Bytes& f, uint16_t tag) {
  // Entries are 12 bytes each from offset 10: tag, type, count, then the 4-byte value field at +8,
  // which holds the value itself when it fits and an offset otherwise; e.g. entry 5 starts at 70
  // and its value sits at 78.
  for (size_t i = 0; i < Le16(f, 8); ++i) {
    const size_t at = 10 + i * 12;
    if (Le16(f, at) == tag) return Le32(f, at + 8);
  }
  // A missing tag fails the test but returns 0, so the caller's comparison still runs.
  ADD_FAILURE() << "no tag " << tag;
  return 0;
}

// A grey or bilevel file of w x h from the strips given, with rows per strip and
// photometric as given, directory after the pixels as libtiff writes it.
Bytes GreyTiff(uint32_t w, uint32_t h, uint32_t bits, uint32_t photometric, uint32_t rowsPerStrip,
               std::vector<Bytes> strips, std::vector<TiffEntry> more = {}) {
  TiffSpec s;
  s.blocks = std::move(strips);
  // offsets gets one slot per strip, filled below; counts is the byte size of each strip, e.g. {6,
  // 6, 3}.
  std::vector<uint32_t> offsets(s.blocks.size()), counts;
  for (const Bytes& b : s.blocks) counts.push_back(static_cast<uint32_t>(b.size()));
  // Types 3 and 4 are TIFF SHORT and LONG; compression 1 is uncompressed.
  s.entries = {{256, 3, {w}}, {257, 4, {h}}, {258, 3, {bits}}, {259, 3, {1}}, {262, 3, {photometric}}};
  // The blocks follow the 8-byte header one after another.
  uint32_t at = 8;
  // Offsets run on from 8: strips of 6, 6 and 3 bytes start at 8, 14 and 20.
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    offsets[i] = at;
    at += static_cast<uint32_t>(s.blocks[i].size());
  }
  s.entries.push_back({273, 4, offsets});
  s.entries.push_back({277, 3, {1}});
  s.entries.push_back({278, 3, {rowsPerStrip}});
  s.entries.push_back({279, 4, counts});
  // Extra entries go after the standard ones, so a tag given here again becomes a second entry for
  // the same tag.
  for (TiffEntry& e : more) s.entries.push_back(e);
  return test::MakeTiff(s);
}

// ---- writers

TEST(TiffWriter, OneBitLayoutAndRoundTrip) {
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(10, 3));
  bits.PixelSet(0, 0, TBpp1(1));
  bits.PixelSet(9, 1, TBpp1(1));
  bits.PixelSet(4, 2, TBpp1(1));
  const auto path = test::TempFile("w1.tif");
  ASSERT_TRUE(SaveTiff1(bits, 600, U16(path), nullptr));
  const Bytes f = test::ReadBytes(path);
  // 8 header + 2 count + 11 × 12 entries + 4 next-directory offset = 146; two 8-byte rationals
  // bring the pixels to 162, and 3 rows of 10 one-bit pixels take 2 bytes each.
  ASSERT_EQ(f.size(), 162u + 6u);
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 8), (Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}));
  ASSERT_EQ(Le16(f, 8), 11u);
  const uint16_t tags[] = {256, 257, 258, 259, 262, 273, 277, 279, 282, 283, 296};
  // Tags come in ascending order, with no rows-per-strip entry, so the pixels are one strip.
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Le16(f, 10 + i * 12), tags[i]);
  EXPECT_EQ(EntryValue(f, 256), 10u);
  EXPECT_EQ(EntryValue(f, 257), 3u);
  EXPECT_EQ(EntryValue(f, 258), 1u);
  EXPECT_EQ(EntryValue(f, 262), 0u);  // WhiteIsZero
  EXPECT_EQ(EntryValue(f, 273), 162u);
  EXPECT_EQ(EntryValue(f, 279), 6u);
  // The resolution values are offsets to the rationals at 146 and 154; unit 2 is inch.
  EXPECT_EQ(EntryValue(f, 282), 146u);
  EXPECT_EQ(EntryValue(f, 283), 154u);
  EXPECT_EQ(EntryValue(f, 296), 2u);
  // The next-directory offset just after the entries is 0, so there is one image only.
  EXPECT_EQ(Le32(f, 142), 0u);
  EXPECT_EQ(Le32(f, 146), 600u);
  EXPECT_EQ(Le32(f, 150), 1u);
  // Ink is 1, the leftmost pixel the high bit; spare bits clear.
  EXPECT_EQ(Bytes(f.begin() + 162, f.end()), (Bytes{0x80, 0x00, 0x00, 0x40, 0x08, 0x00}));

  // Only the 1-bit image is given; the resolution comes back as 600 dpi.
  CImage1 back;
  int dpi = 0, bpp = 0;
  ASSERT_TRUE(OpenTiff(nullptr, nullptr, &back, &dpi, &bpp, U16(path), nullptr));
  EXPECT_EQ(bpp, 1);
  EXPECT_EQ(dpi, 600);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(back.PixelGet(x, y).Bit(), bits.PixelGet(x, y).Bit()) << x << "," << y;
}

TEST(TiffWriter, ColourAndGreyRoundTripWithResolution) {
  const int w = 133, h = 130;
  CImageTile32 colour;
  CImageTile8 grey;
  ASSERT_TRUE(colour.Resize(w, h));
  ASSERT_TRUE(grey.Resize(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      colour.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x + y), 255));
      // Grey ink is set only in rows 0 to 99, and the rest is left blank.
      if (y < 100) grey.PixelSet(x, y, TBpp8(uint8_t(x * y)));
    }
  colour.PixelSet(1, 1, TBpp32(0, 0, 0, 128));  // half-transparent black: grey 127
  const auto p24 = test::TempFile("w24.tif"), p8 = test::TempFile("w8.tif");
  ASSERT_TRUE(SaveTiff24(colour, 350, U16(p24), nullptr));
  ASSERT_TRUE(SaveTiff8(grey, 72, U16(p8), nullptr));
  const Bytes f24 = test::ReadBytes(p24);
  // Three SHORT values do not fit in the 4-byte field, so 258 holds an offset to 8, 8, 8 at 146;
  // the rationals follow at 152 and 160, and the pixels follow at 168.
  EXPECT_EQ(EntryValue(f24, 258), 146u);
  EXPECT_EQ(Le16(f24, 146), 8u);
  EXPECT_EQ(EntryValue(f24, 262), 2u);
  EXPECT_EQ(EntryValue(f24, 273), 168u);
  // One strip of 3 bytes per pixel with unpadded rows: 133 × 3 × 130 bytes.
  EXPECT_EQ(EntryValue(f24, 279), uint32_t(w * 3 * h));
  EXPECT_EQ(Le32(f24, 152), 350u);
  EXPECT_EQ(Le32(f24, 160), 350u);
  EXPECT_EQ(f24[168], 0);  // red of pixel (0, 0)
  const Bytes f8 = test::ReadBytes(p8);
  EXPECT_EQ(EntryValue(f8, 273), 162u);
  // One 8-bit value per pixel follows the same 162-byte head as the 1-bit file.
  EXPECT_EQ(f8.size(), 162u + w * h);

  CImage32 c;
  CImageTile32 ct;
  int dpi = 0, bpp = 0;
  // Each kind is read into both the plain and the tiled image, and all of them are compared below.
  ASSERT_TRUE(OpenTiff(&c, nullptr, nullptr, &dpi, &bpp, U16(p24), nullptr));
  EXPECT_EQ(bpp, 24);
  EXPECT_EQ(dpi, 350);
  ASSERT_TRUE(OpenTiff(&ct, nullptr, nullptr, &dpi, &bpp, U16(p24), nullptr));
  CImage8 g;
  CImageTile8 gt;
  ASSERT_TRUE(OpenTiff(nullptr, &g, nullptr, &dpi, &bpp, U16(p8), nullptr));
  EXPECT_EQ(bpp, 8);
  EXPECT_EQ(dpi, 72);
  ASSERT_TRUE(OpenTiff(nullptr, &gt, nullptr, &dpi, &bpp, U16(p8), nullptr));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The half-transparent pixel comes back as opaque grey 127, which is black at alpha 128
      // blended onto white.
      const TBpp32 want = (x == 1 && y == 1) ? TBpp32(127, 127, 127, 255) : colour.PixelGet(x, y);
      ASSERT_EQ(c.PixelGet(x, y), want) << x << "," << y;
      ASSERT_EQ(ct.PixelGet(x, y), want);
      ASSERT_EQ(g.PixelGet(x, y), grey.PixelGet(x, y));
      ASSERT_EQ(gt.PixelGet(x, y), grey.PixelGet(x, y));
    }
  EXPECT_EQ(gt.TileGet(0, 1), nullptr);  // rows 100 and down are paper: no tiles
}

TEST(TiffWriter, FailedSaveKeepsThePreviousFile) {
  const auto path = test::TempFile("keep.tif");
  test::WriteBytes(path, Bytes{'o', 'l', 'd'});
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(500, 500));
  // Every write reports one byte fewer than asked, so the save fails part-way.
  CFileSeek::writeHook = [](int length) { return length - 1; };
  EXPECT_FALSE(SaveTiff8(img, 600, U16(path), nullptr));
  // The hook is cleared before the checks, so later writes here and in other tests go through.
  CFileSeek::writeHook = nullptr;
  // The old contents survive, and no temporary file is left beside the target.
  EXPECT_EQ(test::ReadBytes(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(test::TempFileLeftBeside(path));
  CImageTile1 empty;
  // An image that was never resized has nothing to save and is refused.
  EXPECT_FALSE(SaveTiff1(empty, 600, U16(path), nullptr));
}

// ---- reader: values by type, strips, resolution, photometric

TEST(TiffReader, StripsDirectoryAfterPixelsAndPhotometric) {
  // 3 x 5 grey in strips of 2 rows (the last strip holds 1), directory at the end.
  std::vector<Bytes> strips = {{0, 1, 2, 10, 11, 12}, {20, 21, 22, 30, 31, 32}, {255, 254, 253}};
  // 0 is WhiteIsZero, whose values are kept as stored; 1 is BlackIsZero, read as 255 minus the
  // stored value.
  for (uint32_t photometric : {0u, 1u}) {
    SCOPED_TRACE(photometric);
    const Bytes f = GreyTiff(3, 5, 8, photometric, 2, strips);
    CByteSource src;
    src.OpenMem(f.data(), f.size());
    CImage8 g;
    int dpi = 600, bpp = 0;
    ASSERT_TRUE(OpenTiff(nullptr, &g, nullptr, &dpi, &bpp, src, nullptr));
    EXPECT_EQ(dpi, 600);  // no resolution: the preset stays
    ASSERT_EQ(g.height, 5);
    // WhiteIsZero keeps the values; BlackIsZero 255 (white) is no ink.
    const int v00 = photometric == 0 ? 0 : 255;
    const int v42 = photometric == 0 ? 253 : 2;
    EXPECT_EQ(g.PixelGet(0, 0).v, v00);
    EXPECT_EQ(g.PixelGet(2, 4).v, v42);
    // (1, 3) is the second byte of the second row of strip 1: 31, or 255 − 31 = 224 under
    // BlackIsZero.
    EXPECT_EQ(g.PixelGet(1, 3).v, photometric == 0 ? 31 : 224);
    EXPECT_EQ(g.PixelGet(0, 4).v, photometric == 0 ? 255 : 0);
  }
  // BlackIsZero 1-bit with the fill order reversed (leftmost pixel low bit).
  const Bytes f = GreyTiff(10, 1, 1, 1, 1, {{0xFE, 0xFF}}, {{266, 3, {2}}});
  CByteSource src;
  src.OpenMem(f.data(), f.size());
  CImage1 b;
  int bpp = 0;
  // The dpi pointer may be null.
  ASSERT_TRUE(OpenTiff(nullptr, nullptr, &b, nullptr, &bpp, src, nullptr));
  EXPECT_EQ(bpp, 1);
  // 0xFE read low bit first gives pixel 0 a 0, which is black under BlackIsZero and so ink; pixels
  // 1 to 9 read 1, which is white.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(b.PixelGet(x, 0).Bit(), x == 0 ? 1 : 0) << x;
}

TEST(TiffReader, ResolutionByUnitAndOrder) {
  struct Case {
    const char* name;
    std::vector<TiffEntry> tags;
    int dpi;
  };
  // Tags 282 and 283 are X and Y resolution as RATIONAL {numerator, denominator}, and 296 is the
  // unit (3 centimetres, 1 none). 1200/2 gives 600, and 118 per cm × 2.54 = 299.72 reads as 300.
  const Case cases[] = {
      {"X 600/1 then Y 300/1: the later wins", {{282, 5, {600, 1}}, {283, 5, {300, 1}}}, 300},
      {"only X", {{282, 5, {1200, 2}}}, 600},
      {"denominator 0 keeps the preset", {{282, 5, {600, 0}}, {283, 5, {600, 0}}}, 77},
      {"centimetres", {{282, 5, {118, 1}}, {283, 5, {118, 1}}, {296, 3, {3}}}, 300},
      {"no absolute unit keeps the preset", {{282, 5, {300, 1}}, {296, 3, {1}}}, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 1 × 1 grey file whose only extra entries are the case's tags.
    const Bytes f = GreyTiff(1, 1, 8, 0, 1, {{7}}, c.tags);
    CByteSource src;
    src.OpenMem(f.data(), f.size());
    CImage8 g;
    // 77 is the preset that each case either keeps or replaces.
    int dpi = 77, bpp = 0;
    ASSERT_TRUE(OpenTiff(nullptr, &g, nullptr, &dpi, &bpp, src, nullptr));
    EXPECT_EQ(dpi, c.dpi);
  }
}

TEST(TiffReader, RefusesWhatItCannotReadWithoutTouchingTheImages) {
  // A readable 2 × 2 grey file; each case below breaks one thing about it.
  const Bytes good = GreyTiff(2, 2, 8, 0, 2, {{1, 2, 3, 4}});
  auto with = [](std::vector<TiffEntry> more, Bytes strip = {1, 2, 3, 4}) {
    return GreyTiff(2, 2, 8, 0, 2, {strip}, std::move(more));
  };
  struct Case {
    const char* name;
    Bytes file;
    int bpp;
  };
  Bytes mm = good;
  // MM marks big-endian byte order.
  mm[0] = mm[1] = 'M';
  Bytes cut = good;
  cut[4] = 0xF0;  // directory offset past the end
  TiffSpec sixteen;
  sixteen.blocks = {Bytes(8, 1)};
  sixteen.entries = {{256, 4, {1}}, {257, 4, {1}}, {258, 3, {16, 16, 16, 16}}, {262, 3, {2}}, {273, 4, {0}, 0},
                  {277, 3, {4}}};
  TiffSpec noStrips;
  // A directory with size and bits but no strips at all.
  noStrips.entries = {{256, 4, {1}}, {257, 4, {1}}, {258, 3, {8}}};
  // bpp is the value reported on refusal: 0 for the byte-order, directory, palette and 16-bit
  // cases, and the file's bits per pixel for the rest.
  const Case cases[] = {
      {"big-endian MM", mm, 0},
      {"directory past the end", cut, 0},
      {"compressed", with({{259, 3, {5}}}), 8},
      {"palette", with({{262, 3, {3}}}), 0},
      {"planar colour", GreyTiff(1, 1, 8, 2, 1, {Bytes(3, 0)}, {{277, 3, {3}}, {284, 3, {2}}}), 24},
      {"16 bits per sample", test::MakeTiff(sixteen), 0},
      {"strip shorter than its rows", with({}, {1, 2, 3}), 8},
      {"byte count smaller than the rows", with({{279, 4, {3}}}), 8},
      {"width 40000", with({{256, 4, {40000}}}), 8},
      {"rows per strip 0", with({{278, 4, {0}}}), 8},
      {"no strip offsets", test::MakeTiff(noStrips), 8},
  };
  // Each case starts from 3 × 3 images and dpi 5, all of which must come out unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CByteSource src;
    src.OpenMem(c.file.data(), c.file.size());
    CImage32 c32(3, 3);
    CImage8 c8(3, 3);
    CImage1 c1(3, 3);
    int dpi = 5, bpp = -1;
    EXPECT_FALSE(OpenTiff(&c32, &c8, &c1, &dpi, &bpp, src, nullptr));
    EXPECT_EQ(bpp, c.bpp);
    EXPECT_EQ(dpi, 5);
    EXPECT_EQ(c8.width, 3);
    EXPECT_EQ(c32.width, 3);
  }
  // A readable kind whose image is not given.
  CByteSource src;
  src.OpenMem(good.data(), good.size());
  CImage32 c32;
  int bpp = 0;
  // An 8-bit file with only a 32-bit image to fill fails, though bpp still reports 8.
  EXPECT_FALSE(OpenTiff(&c32, nullptr, nullptr, nullptr, &bpp, src, nullptr));
  EXPECT_EQ(bpp, 8);
  // A path that cannot be opened fails too.
  EXPECT_FALSE(OpenTiff(&c32, nullptr, nullptr, nullptr, &bpp, u"/nonexistent/none.tif", nullptr));
}

TEST(TiffReader, LoadTiff32ShowsGreyAndBilevelOnWhite) {
  const auto pg = test::TempFile("auto8.tif"), pb = test::TempFile("auto1.tif");
  // The grey file is BlackIsZero 0 and 200 with X resolution 300/1; the bilevel file is
  // WhiteIsZero with the first pixel set.
  test::WriteBytes(pg, GreyTiff(2, 1, 8, 1, 1, {{0, 200}}, {{282, 5, {300, 1}}}));
  test::WriteBytes(pb, GreyTiff(2, 1, 1, 0, 1, {{0x80}}));
  CImage32 img;
  int dpi = 600;
  ASSERT_TRUE(LoadTiff32(&img, U16(pg), &dpi));
  EXPECT_EQ(dpi, 300);
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(0, 0, 0, 255));  // BlackIsZero 0: black
  // Grey 200 becomes opaque 200, 200, 200.
  EXPECT_EQ(img.PixelGet(1, 0), TBpp32(200, 200, 200, 255));
  ASSERT_TRUE(LoadTiff32(&img, U16(pb), &dpi));
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(0, 0, 0, 255));  // WhiteIsZero 1: black
  // The clear bit is white.
  EXPECT_EQ(img.PixelGet(1, 0), TBpp32(255, 255, 255, 255));
}

}  // namespace
}  // namespace sarn
