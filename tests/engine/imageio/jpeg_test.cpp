/*
 * Checks the JPEG codec and the extension-driven loader. Streams written by the engine's own
 * encoder, and files built directly with libjpeg in grey, CMYK, RGB and progressive form, are
 * decoded and compared within a tolerance, since JPEG loses detail. Truncated, oversized,
 * zero-width and foreign inputs must fail and leave the target image as it was. MakeJpeg and
 * Halves build inputs, and Near compares pixels channel by channel. LoadImageAuto is checked to
 * pick its reader by the exact extension string it is given.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/util/file_read.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using Bytes = std::vector<uint8_t>;

// Close enough for lossy data: every channel within tolerance.
::testing::AssertionResult Near(TBpp32 got, TBpp32 want, int tolerance = 12) {
  // The channels are promoted to int, so a value below its target gives a negative difference and
  // abs covers both directions. Alpha is compared too, so decoded pixels must come back opaque.
  const int d[] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
  for (int v : d) {
    if (std::abs(v) > tolerance) {
      return ::testing::AssertionFailure() << "got (r " << int(got.r) << ", g " << int(got.g) << ", b "
                                           << int(got.b) << ", a " << int(got.a) << ") want (r " << int(want.r)
                                           << ", g " << int(want.g) << ", b " << int(want.b) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// A JPEG written by libjpeg directly in any colour space, pixels given as that
// space's components per pixel.
Bytes MakeJpeg(int w, int h, J_COLOR_SPACE space, int components, const Bytes& pixels, bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // With libjpeg's standard error manager a fatal error ends the process, so only well-formed
  // input should reach this builder.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates and grows the output buffer itself, which is why the buffer is
  // released with free after being copied.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // jpeg_set_defaults picks the stored colour space from in_color_space, so it must come after
  // that field is set and before progression or start.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // `pixels` must hold w * h * components bytes; each row starts at next_scanline * w *
    // components.
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * w * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// 16 x 16: left half one value, right half another (whole blocks, so little
// ringing at the probes).
Bytes Halves(int components, std::initializer_list<uint8_t> left, std::initializer_list<uint8_t> right) {
  Bytes p;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) p.insert(p.end(), x < 8 ? left : right);
  return p;
}

TEST(Jpeg, StreamOfTwoPixelRgbBufferDecodesRedAndBlue) {
  const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
  void* data = nullptr;
  int size = 0;
  ASSERT_TRUE(SaveJpegStream(rgb, 2, 1, 90, &data, &size));
  ASSERT_GT(size, 0);
  CImage32 image;
  const bool ok = LoadJpegStream(&image, data, static_cast<size_t>(size));
  // The buffer is freed before any assertion, so a failing check leaks nothing.
  std::free(data);
  ASSERT_TRUE(ok);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  // Colour is not subsampled, so neighbouring pixels keep their own hue.
  EXPECT_TRUE(Near(image.PixelGet(0, 0), TBpp32(0xFFFF0000), 24));
  EXPECT_TRUE(Near(image.PixelGet(1, 0), TBpp32(0xFF0000FF), 24));
}

TEST(Jpeg, FileRoundTripKeepsColoursDropsAlphaAndStoresDpi) {
  CScratchFolder dir;
  // The left half is red with alpha 0 and the right half is green with alpha 0x80.
  CImage32 image(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.PixelSet(x, y, x < 8 ? TBpp32(0x00FF0000) : TBpp32(0x8000C000));
  ASSERT_TRUE(SaveJpeg(&image, dir.Wide("a.jpg"), 95, 350));
  CImage32 back;
  ASSERT_TRUE(LoadJpeg(&back, dir.Wide("a.jpg")));
  ASSERT_EQ(back.width, 16);
  EXPECT_TRUE(Near(back.PixelGet(2, 5), TBpp32(0xFFFF0000)));  // transparent red comes out red
  EXPECT_TRUE(Near(back.PixelGet(13, 5), TBpp32(0xFF00C000)));
  CFileRead file;
  ASSERT_TRUE(file.Open(dir.Wide("a.jpg")));
  // JFIF APP0: units 1 (dpi), then X and Y density big-endian.
  ASSERT_GT(file.buffer.size(), 20u);
  // SOI 2 + APP0 marker 2 + length 2 + "JFIF\0" 5 + version 2 = 13 bytes, so the units byte sits
  // at offset 13.
  EXPECT_EQ(file.buffer[13], 1);
  EXPECT_EQ(file.buffer[14] << 8 | file.buffer[15], 350);
  EXPECT_EQ(file.buffer[16] << 8 | file.buffer[17], 350);
  // Quality reaches the encoder.
  void* low = nullptr;
  void* high = nullptr;
  int lowSize = 0, highSize = 0;
  ASSERT_TRUE(SaveJpegStream(&image, 5, &low, &lowSize));
  ASSERT_TRUE(SaveJpegStream(&image, 100, &high, &highSize));
  std::free(low);
  std::free(high);
  EXPECT_LT(lowSize, highSize);
}

TEST(Jpeg, GreyAndCmykFilesOpenAsRgb) {
  struct Case {
    const char* what;
    Bytes file;
    TBpp32 left;
    TBpp32 right;
  };
  // libjpeg writes CMYK with the Adobe marker and stores what it is given; the
  // programs that write CMYK JPEG store the inks inverted (255 = no ink).
  const Case cases[] = {
      {"grey", MakeJpeg(16, 16, JCS_GRAYSCALE, 1, Halves(1, {30}, {220})), TBpp32(0xFF1E1E1E),
       TBpp32(0xFFDCDCDC)},
      {"grey progressive", MakeJpeg(16, 16, JCS_GRAYSCALE, 1, Halves(1, {30}, {220}), true), TBpp32(0xFF1E1E1E),
       TBpp32(0xFFDCDCDC)},
      {"CMYK: cyan and no ink", MakeJpeg(16, 16, JCS_CMYK, 4, Halves(4, {0, 255, 255, 255}, {255, 255, 255, 255})),
       TBpp32(0xFF00FFFF), TBpp32(0xFFFFFFFF)},
      {"CMYK: black and yellow", MakeJpeg(16, 16, JCS_CMYK, 4, Halves(4, {255, 255, 255, 0}, {255, 255, 0, 255})),
       TBpp32(0xFF000000), TBpp32(0xFFFFFF00)},
      {"RGB progressive", MakeJpeg(16, 16, JCS_RGB, 3, Halves(3, {200, 10, 10}, {10, 10, 200}), true),
       TBpp32(0xFFC80A0A), TBpp32(0xFF0A0AC8)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CImage32 image;
    ASSERT_TRUE(LoadJpegStream(&image, k.file.data(), k.file.size()));
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // (2,3) and (13,12) lie well inside the left and right blocks, away from the seam at x = 8.
    EXPECT_TRUE(Near(image.PixelGet(2, 3), k.left));
    EXPECT_TRUE(Near(image.PixelGet(13, 12), k.right));
  }
}

TEST(Jpeg, DamagedOrMissingFilesFailAndLeaveTheImage) {
  const Bytes good = MakeJpeg(64, 64, JCS_RGB, 3, Bytes(64 * 64 * 3, 77));
  const Bytes goodProgressive = MakeJpeg(64, 64, JCS_RGB, 3, Bytes(64 * 64 * 3, 77), true);
  // A sequential header claiming 30000 x 30000 with a few bytes of data.
  Bytes huge = good;
  // SOF0 is FF C0, followed by a 2-byte length and a 1-byte precision; height and width are
  // big-endian at i+5..i+6 and i+7..i+8.
  for (size_t i = 2; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0x75;  // height 30000
      huge[i + 6] = 0x30;
      huge[i + 7] = 0x75;  // width 30000
      huge[i + 8] = 0x30;
      break;
    }
  }
  Bytes zeroWide = good;
  for (size_t i = 2; i + 8 < zeroWide.size(); ++i) {
    if (zeroWide[i] == 0xFF && zeroWide[i + 1] == 0xC0) {
      // Only the width is zeroed, leaving the height at 64.
      zeroWide[i + 7] = 0;
      zeroWide[i + 8] = 0;
      break;
    }
  }
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"cut in the data", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut progressive", Bytes(goodProgressive.begin(), goodProgressive.begin() + goodProgressive.size() / 2)},
      {"header only", Bytes(good.begin(), good.begin() + 20)},
      {"size beyond the data", huge},
      {"width 0", zeroWide},
      {"not a JPEG", Bytes{'B', 'M', 0, 0, 0, 0}},
      {"empty", Bytes()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The image is prefilled, so any partial write by a failed load would show in the checks
    // below.
    CImage32 image(2, 2);
    image.Fill(TBpp32(1, 2, 3, 4));
    EXPECT_FALSE(LoadJpegStream(&image, k.bytes.data(), k.bytes.size()));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.PixelGet(1, 1), TBpp32(1, 2, 3, 4));
  }
  CImage32 image;
  // The undamaged stream loads, showing that each case fails only because of its damage.
  EXPECT_TRUE(LoadJpegStream(&image, good.data(), good.size()));
  int w = 0, h = 0;
  EXPECT_TRUE(ReadJpegSize(good.data(), good.size(), &w, &h));
  EXPECT_EQ(w, 64);
  // The size reader rejects the 30000 x 30000 header as well.
  EXPECT_FALSE(ReadJpegSize(huge.data(), huge.size(), &w, &h));
  EXPECT_FALSE(LoadJpeg(&image, u"/nonexistent/a.jpg"));
  EXPECT_FALSE(SaveJpeg(&image, u"/nonexistent/folder/a.jpg", 80));
}

TEST(LoadImageAuto, ChoosesTheReaderByExactLowerCaseExtension) {
  CScratchFolder dir;
  CImage32 image(16, 8);
  image.Fill(TBpp32(0xFF2040C0));
  ASSERT_TRUE(SaveJpeg(&image, dir.Wide("p.jpg"), 90, 300));
  CImageTile32 tiles;
  ASSERT_TRUE(tiles.Copy(&image));
  ASSERT_TRUE(SavePng24(dir.Wide("p.png"), tiles, nullptr, 300));
  struct Case {
    const char* file;
    const char* ext;
    bool loads;
  };
  // The extension must match exactly, capitals included, and must name the file's real format: a
  // PNG read as ".jpg" fails.
  const Case cases[] = {
      {"p.jpg", ".jpg", true},   {"p.jpg", ".jpeg", true}, {"p.jpg", ".JPG", false},
      {"p.png", ".png", true},   {"p.png", ".jpg", false}, {"p.jpg", ".png", false},
      {"p.png", ".psd", false},  {"p.png", ".gif", false}, {"p.png", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " as " + k.ext);
    CImage32 back;
    int dpi = 0;
    EXPECT_EQ(LoadImageAuto(&back, dir.Wide(k.file), k.ext, &dpi), k.loads);
    EXPECT_EQ(dpi, 600);  // whatever the file says
    if (k.loads) {
      EXPECT_EQ(back.width, 16);
      EXPECT_EQ(back.height, 8);
      EXPECT_TRUE(Near(back.PixelGet(3, 3), TBpp32(0xFF2040C0)));
    }
  }
  CImage32 back;
  // A null dpi pointer is accepted.
  EXPECT_TRUE(LoadImageAuto(&back, dir.Wide("p.jpg"), ".jpeg", nullptr));
}

}  // namespace
}  // namespace sarn
