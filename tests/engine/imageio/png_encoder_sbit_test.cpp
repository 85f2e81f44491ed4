// What the writers put in the file, read back with libpng itself: colour type,
// depth, significant bits and the sample values.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "engine/imageio/png_encoder.h"
#include "engine/util/file_read.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Header fields and raw sample rows of a file as libpng reads it; hasSbit tells whether an sBIT
// chunk was present, and sbit then holds its per-channel counts.
struct TRaw {
  int width = 0;
  int height = 0;
  int colorType = -1;
  int bitDepth = 0;
  png_color_8 sbit{};
  bool hasSbit = false;
  std::vector<std::vector<uint8_t>> rows;
};

// libpng read callback over memory: the io pointer is a (next byte, bytes left) pair advanced on
// each read. Asking for more than is left calls png_error, which longjmps back to the setjmp in
// ReadRaw, so a short file returns false.
void ReadBytes(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<std::pair<const uint8_t*, size_t>*>(png_get_io_ptr(png));
  if (n > src->second) png_error(png, "short");
  std::copy(src->first, src->first + n, out);
  src->first += n;
  src->second -= n;
}

// The file's samples exactly as stored (no transformations).
bool ReadRaw(const std::u16string& path, TRaw* raw) {
  CFileRead file;
  if (!file.Open(path)) return false;
  // libpng reads through this pair, so it must outlive every read; it points into file's buffer,
  // which lives on the same frame.
  std::pair<const uint8_t*, size_t> src(file.buffer.data(), file.buffer.size());
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &src, ReadBytes);
  png_read_info(png, info);
  png_uint_32 w, h;
  png_get_IHDR(png, info, &w, &h, &raw->bitDepth, &raw->colorType, nullptr, nullptr, nullptr);
  raw->width = static_cast<int>(w);
  raw->height = static_cast<int>(h);
  png_color_8p sbit = nullptr;
  raw->hasSbit = png_get_sBIT(png, info, &sbit) != 0;
  if (raw->hasSbit) raw->sbit = *sbit;
  // No transformations are set, so each row is png_get_rowbytes long, with samples packed exactly
  // as stored.
  raw->rows.assign(h, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : raw->rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Density 255 is written as 0 and 40 as 215, and pixels never set read as 255, so the stored grey
// is 255 minus density.
TEST(PngEncoderFile, GreyWritersStoreInverseDensityWithEightSignificantBits) {
  CScratchFolder dir;
  CImageTile8 density;
  ASSERT_TRUE(density.Resize(3, 2));
  density.PixelSet(1, 0, TBpp8(255));
  density.PixelSet(2, 1, TBpp8(40));
  ASSERT_TRUE(SavePng8(dir.Wide("d.png"), density, nullptr));
  TRaw raw;
  ASSERT_TRUE(ReadRaw(dir.Wide("d.png"), &raw));
  EXPECT_EQ(raw.colorType, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(raw.bitDepth, 8);
  ASSERT_TRUE(raw.hasSbit);
  EXPECT_EQ(raw.sbit.gray, 8);
  EXPECT_EQ(raw.rows[0], (std::vector<uint8_t>{255, 0, 255}));  // density 0 is white
  EXPECT_EQ(raw.rows[1], (std::vector<uint8_t>{255, 255, 215}));

  CImageTile1 bits;
  // 130 pixels span two 128-pixel tiles; the unallocated second tile must still come out white.
  ASSERT_TRUE(bits.Resize(130, 1));  // two tiles, the second never allocated
  bits.PixelSet(0, 0, TBpp1(1));
  ASSERT_TRUE(SavePng1(dir.Wide("b.png"), bits, nullptr));
  ASSERT_TRUE(ReadRaw(dir.Wide("b.png"), &raw));
  EXPECT_EQ(raw.colorType, PNG_COLOR_TYPE_GRAY);
  // 1-bit images are widened to 8-bit grey rather than stored at 1 bit.
  EXPECT_EQ(raw.bitDepth, 8);
  EXPECT_EQ(raw.sbit.gray, 8);
  ASSERT_EQ(raw.rows[0].size(), 130u);
  EXPECT_EQ(raw.rows[0][0], 0);  // set pixel: ink, black
  EXPECT_EQ(raw.rows[0][1], 255);
  EXPECT_EQ(raw.rows[0][129], 255);
}

// A TBpp32 built from one packed value reads as 0xAARRGGBB, so 0x80102030 is alpha 0x80, red 0x10,
// green 0x20, blue 0x30. SavePng24 drops alpha without blending, so fully transparent red is still
// written as 255, 0, 0.
TEST(PngEncoderFile, ColourWritersDropOrKeepAlphaWithoutCompositing) {
  CScratchFolder dir;
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(2, 1));
  image.PixelSet(0, 0, TBpp32(0x00FF0000));  // transparent red
  image.PixelSet(1, 0, TBpp32(0x80102030));
  ASSERT_TRUE(SavePng24(dir.Wide("c.png"), image, nullptr));
  TRaw raw;
  ASSERT_TRUE(ReadRaw(dir.Wide("c.png"), &raw));
  EXPECT_EQ(raw.colorType, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(raw.sbit.red, 8);
  EXPECT_EQ(raw.sbit.blue, 8);
  EXPECT_EQ(raw.rows[0], (std::vector<uint8_t>{255, 0, 0, 0x10, 0x20, 0x30}));

  ASSERT_TRUE(SavePng32(dir.Wide("a.png"), image, nullptr));
  ASSERT_TRUE(ReadRaw(dir.Wide("a.png"), &raw));
  EXPECT_EQ(raw.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(raw.sbit.alpha, 8);
  EXPECT_EQ(raw.rows[0], (std::vector<uint8_t>{255, 0, 0, 0, 0x10, 0x20, 0x30, 0x80}));

  CImage32 flat(2, 1);
  flat.PixelSet(0, 0, TBpp32(0x00FF0000));
  flat.PixelSet(1, 0, TBpp32(0xFF0000FF));
  // The flat-image overload is called without the third argument.
  ASSERT_TRUE(SavePng24(dir.Wide("f.png"), flat));
  ASSERT_TRUE(ReadRaw(dir.Wide("f.png"), &raw));
  EXPECT_EQ(raw.rows[0], (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace sarn
