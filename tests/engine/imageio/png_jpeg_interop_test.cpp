// Our files as other programs see them, and other programs' files as we read
// them: pngcheck, ImageMagick and python3-pil (installed by scripts/install-deps).
// A missing tool skips its test rather than failing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;

// Asks the shell whether a command exists; command -v exits 0 only when it finds one.
bool HasTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output (and error) and exit status.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  // Standard error is merged into the captured text, so tools that report there, such as compare,
  // are still read.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "<no pipe>";
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  // pclose gives the wait status, not the bare exit code; the tests only compare it with 0.
  const int rc = pclose(pipe);
  if (status) *status = rc;
  return out;
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// A binary PPM (or PAM with alpha) of the expected pixels, for `compare`.
void WriteExpected(const CScratchFolder& dir, const std::string& name, const CImage32& image, bool alpha) {
  // A PAM header with TUPLTYPE RGB_ALPHA when alpha is wanted, else a P6 header. Raw samples
  // follow in red, green, blue (then alpha) order, rearranged from TBpp32's blue-first layout.
  std::string bytes = alpha ? "P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT " +
                                  std::to_string(image.height) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                            : "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const TBpp32 p = image.PixelGet(x, y);
      bytes += static_cast<char>(p.r);
      bytes += static_cast<char>(p.g);
      bytes += static_cast<char>(p.b);
      if (alpha) bytes += static_cast<char>(p.a);
    }
  }
  dir.WriteFile(name, bytes);
}

// Differing pixels as `compare -metric AE` counts them (with a fuzz for JPEG).
std::string DifferentPixels(const std::string& a, const std::string& b, const char* fuzz = "0%") {
  // AE prints the count of differing pixels; null: discards the difference image, so only that
  // count comes back.
  return Shell("compare -metric AE -fuzz " + std::string(fuzz) + " " + Quote(a) + " " + Quote(b) + " null:");
}

// The first four columns are opaque and the rest have alpha 40 * y, so row 0 right of x = 3 is
// fully transparent. For the 8 x 6 image used, the largest value is 200, so no cast wraps.
CImage32 Pattern(int w, int h) {
  CImage32 image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32),
                                  static_cast<uint8_t>(255 - x * 8), static_cast<uint8_t>(x < 4 ? 255 : 40 * y)));
  return image;
}

// Each writer's output must pass pngcheck and show the depth, sBIT and resolution asked for.
TEST(ImageInterop, OurPngFilesHaveTheirDepthResolutionAndPixels) {
  if (!HasTool("pngcheck") || !HasTool("identify") || !HasTool("compare")) GTEST_SKIP() << "tools missing";
  CScratchFolder dir;
  // 8-bit density: grey 255 - v, 8 significant bits, 300 dpi.
  CImageTile8 density;
  ASSERT_TRUE(density.Resize(5, 3));
  density.PixelSet(1, 1, TBpp8(200));
  ASSERT_TRUE(SavePng8(dir.Wide("d.png"), density, nullptr, 300));
  int rc = -1;
  const std::string check = Shell("pngcheck -v " + Quote(dir.Native("d.png")), &rc);
  EXPECT_EQ(rc, 0) << check;
  EXPECT_NE(check.find("8-bit grayscale"), std::string::npos) << check;
  EXPECT_NE(check.find("chunk sBIT"), std::string::npos) << check;
  EXPECT_NE(check.find("(300 dpi)"), std::string::npos) << check;
  EXPECT_EQ(Shell("identify -units PixelsPerInch -format '%w %h %z %[type] %x' " + Quote(dir.Native("d.png"))),
            "5 3 8 Grayscale 300");
  // fx samples run from 0 to 1 and are scaled by 255: density 200 at (1, 1) becomes grey 55 and
  // the untouched (0, 0) stays white.
  EXPECT_EQ(Shell("convert " + Quote(dir.Native("d.png")) + " -format '%[fx:int(255*p{1,1}.r)] %[fx:int(255*p{0,0}.r)]' info:"),
            "55 255");

  // 1-bit: 8-bit grey, ink black.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(9, 2));
  bits.PixelSet(8, 1, TBpp1(1));
  ASSERT_TRUE(SavePng1(dir.Wide("b.png"), bits, nullptr, 600));
  // pngcheck -q prints nothing for a valid file, so an empty result is a pass.
  EXPECT_EQ(Shell("pngcheck -q " + Quote(dir.Native("b.png")), &rc), "");
  EXPECT_EQ(Shell("identify -units PixelsPerInch -format '%z %x' " + Quote(dir.Native("b.png"))), "8 600");
  EXPECT_EQ(Shell("convert " + Quote(dir.Native("b.png")) + " -format '%[fx:int(255*p{8,1}.r)] %[fx:int(255*p{7,1}.r)]' info:"),
            "0 255");

  // RGB and RGBA: every pixel as written.
  const CImage32 pattern = Pattern(8, 6);
  CImageTile32 tiles;
  // The flat pattern is copied into tiles so the tiled writers can be checked against the same
  // expected pixels.
  ASSERT_TRUE(tiles.Copy(&pattern));
  ASSERT_TRUE(SavePng24(dir.Wide("c.png"), tiles, nullptr, 300));
  ASSERT_TRUE(SavePng32(dir.Wide("a.png"), tiles, nullptr, 300));
  WriteExpected(dir, "c.ppm", pattern, false);
  WriteExpected(dir, "a.pam", pattern, true);
  EXPECT_EQ(Shell("pngcheck -q " + Quote(dir.Native("c.png")) + " " + Quote(dir.Native("a.png"))), "");
  EXPECT_EQ(Shell("identify -units PixelsPerInch -format '%z %[channels] %x\n' " + Quote(dir.Native("c.png")) + " " +
                Quote(dir.Native("a.png"))),
            "8 srgb 300\n8 srgba 300\n");
  // With no fuzz, "0" means not one pixel differs from the expected PPM or PAM.
  EXPECT_EQ(DifferentPixels(dir.Native("c.png"), dir.Native("c.ppm")), "0");
  EXPECT_EQ(DifferentPixels(dir.Native("a.png"), dir.Native("a.pam")), "0");
}

// Two flat halves, red D0 green 20 blue 10 on the left and red 10 green 40 blue E0 on the right,
// saved at quality 90 and 350 dpi. identify must show no chroma subsampling, and pixels must match
// within 4% fuzz since JPEG is lossy.
TEST(ImageInterop, OurJpegFilesHaveTheirResolutionAndPixels) {
  if (!HasTool("identify") || !HasTool("compare")) GTEST_SKIP() << "tools missing";
  CScratchFolder dir;
  CImage32 image(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) image.PixelSet(x, y, x < 16 ? TBpp32(0xFFD02010u) : TBpp32(0xFF1040E0u));
  ASSERT_TRUE(SaveJpeg(&image, dir.Wide("p.jpg"), 90, 350));
  EXPECT_EQ(Shell("identify -format '%w %h %z %[colorspace] %x %U %[jpeg:sampling-factor] %Q' " +
                Quote(dir.Native("p.jpg"))),
            "32 16 8 sRGB 350 PixelsPerInch 1x1,1x1,1x1 90");
  WriteExpected(dir, "p.ppm", image, false);
  EXPECT_EQ(DifferentPixels(dir.Native("p.jpg"), dir.Native("p.ppm"), "4%"), "0");
}

struct TForeignCase {
  const char* file;
  // Selects the .png or .jpg extension passed to LoadImageAuto and whether the PNG-only checks
  // run.
  bool png;
  int colorType;  // for PNG files
  TBpp32 first;   // pixel (0, 0) through the 32-bit reader
  TBpp32 last;    // the right-most pixel of row 0
  int densityFirst;  // through the density reader, -1 when it refuses the file
  int densityLast;
};

// Loads the file through LoadImageAuto and compares pixel (0, 0) and the last pixel of row 0,
// colour within tolerance and alpha within 1. PNG files are then reopened with CPngDecoder to
// check the colour type and whether density decoding succeeds with the expected values.
void CheckForeign(const CScratchFolder& dir, const TForeignCase& k, int tolerance) {
  SCOPED_TRACE(k.file);
  CImage32 image;
  int dpi = 0;
  const std::string ext = k.png ? ".png" : ".jpg";
  ASSERT_TRUE(LoadImageAuto(&image, dir.Wide(k.file), ext, &dpi));
  const TBpp32 first = image.PixelGet(0, 0);
  const TBpp32 last = image.PixelGet(image.width - 1, 0);
  for (auto [got, want] : {std::pair{first, k.first}, std::pair{last, k.last}}) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, 1);
  }
  if (!k.png) return;
  CPngDecoder decoder;
  ASSERT_TRUE(decoder.OpenFile(dir.Wide(k.file)));
  EXPECT_EQ(decoder.ColorType(), k.colorType);
  CImage8 density;
  EXPECT_EQ(DecodePng8(decoder, &density, nullptr), k.densityFirst >= 0);
  if (k.densityFirst >= 0) {
    EXPECT_EQ(density.PixelAddress(0, 0)->v, k.densityFirst);
    EXPECT_EQ(density.PixelAddress(density.width - 1, 0)->v, k.densityLast);
  }
}

// PIL writes a palette, a grey-alpha and a 16-bit grey PNG, plus a grey and a CMYK JPEG; the
// palette's second entry (250, 10, 10) has mean 90, hence density 165.
TEST(ImageInterop, FilesFromPilOpenWithTheirPixels) {
  if (!HasTool("/usr/bin/python3") || std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-pil missing";
  }
  CScratchFolder dir;
  const std::string script = R"(
import sys
from PIL import Image
d = sys.argv[1]
p = Image.new('P', (2, 1)); p.putpalette([30, 60, 90, 250, 10, 10]); p.putpixel((1, 0), 1); p.save(d + 'p.png')
la = Image.new('LA', (2, 1)); la.putpixel((0, 0), (40, 255)); la.putpixel((1, 0), (200, 100)); la.save(d + 'la.png')
g16 = Image.new('I;16', (2, 1)); g16.putpixel((0, 0), 0x1234); g16.putpixel((1, 0), 0xABCD); g16.save(d + 'g16.png')
g = Image.new('L', (16, 16), 30); g.paste(220, (8, 0, 16, 16)); g.save(d + 'g.jpg', quality=95)
c = Image.new('CMYK', (16, 16), (255, 0, 0, 0)); c.paste((0, 0, 0, 255), (8, 0, 16, 16)); c.save(d + 'c.jpg', quality=95)
)";
  dir.WriteFile("make.py", script);
  int rc = -1;
  const std::string out = Shell("/usr/bin/python3 " + Quote(dir.Native("make.py")) + " " + Quote(dir.Native()), &rc);
  ASSERT_EQ(rc, 0) << out;
  // Colour types are 3 for palette, 4 for grey with alpha and 0 for grey; TBpp32 takes blue first,
  // so palette colour (30, 60, 90) appears as TBpp32(90, 60, 30).
  const TForeignCase cases[] = {
      {"p.png", true, 3, TBpp32(90, 60, 30, 255), TBpp32(10, 10, 250, 255), 195, 255 - 90},
      {"la.png", true, 4, TBpp32(40, 40, 40, 255), TBpp32(200, 200, 200, 100), -1, -1},
      {"g16.png", true, 0, TBpp32(0x12, 0x12, 0x12, 255), TBpp32(0xAB, 0xAB, 0xAB, 255), 255 - 0x12, 255 - 0xAB},
  };
  for (const TForeignCase& k : cases) CheckForeign(dir, k, 0);
  const TForeignCase jpegs[] = {
      {"g.jpg", false, 0, TBpp32(30, 30, 30, 255), TBpp32(220, 220, 220, 255), -1, -1},
      {"c.jpg", false, 0, TBpp32(255, 255, 0, 255), TBpp32(0, 0, 0, 255), -1, -1},  // cyan, black
  };
  // JPEG is lossy, so each colour channel may differ by up to 8.
  for (const TForeignCase& k : jpegs) CheckForeign(dir, k, 8);
}

// ImageMagick's writer makes different choices: a palette PNG, a 16-bit RGB PNG, an 8-bit
// grey-alpha PNG, and JPEGs in grey and in CMYK.
TEST(ImageInterop, FilesFromImageMagickOpenWithTheirPixels) {
  if (!HasTool("convert")) GTEST_SKIP() << "ImageMagick missing";
  CScratchFolder dir;
  const std::string d = dir.Native();
  int rc = -1;
  const std::string out =
      Shell("cd " + Quote(d) +
              " && convert -size 2x1 'xc:rgb(30,60,90)' PNG8:p.png"
              " && convert -size 2x1 'xc:rgb(255,128,0)' -depth 16 PNG48:rgb16.png"
              " && convert -size 2x1 'xc:graya(40%,0.5)' -define png:color-type=4 -depth 8 la.png"
              " && convert -size 16x16 'xc:gray(100)' -colorspace Gray g.jpg"
              " && convert -size 16x16 xc:yellow -colorspace CMYK c.jpg",
          &rc);
  ASSERT_EQ(rc, 0) << out;
  // The CMYK case means nothing unless c.jpg really is stored as CMYK, so the test stops if the
  // conversion did not keep that colour space.
  ASSERT_NE(Shell("identify -format '%[colorspace]' " + Quote(d + "c.jpg")).find("CMYK"), std::string::npos);
  // graya(40%, 0.5) gives grey 102 (40% of 255) and alpha near 128, within the tolerance of 1; the
  // 16-bit orange reads back through its high bytes as red 255, green 128, blue 0.
  const TForeignCase cases[] = {
      {"p.png", true, 3, TBpp32(90, 60, 30, 255), TBpp32(90, 60, 30, 255), 195, 195},
      {"rgb16.png", true, 2, TBpp32(0, 128, 255, 255), TBpp32(0, 128, 255, 255), -1, -1},
      {"la.png", true, 4, TBpp32(102, 102, 102, 128), TBpp32(102, 102, 102, 128), -1, -1},
  };
  for (const TForeignCase& k : cases) CheckForeign(dir, k, 0);
  const TForeignCase jpegs[] = {
      {"g.jpg", false, 0, TBpp32(100, 100, 100, 255), TBpp32(100, 100, 100, 255), -1, -1},
      {"c.jpg", false, 0, TBpp32(0, 255, 255, 255), TBpp32(0, 255, 255, 255), -1, -1},  // yellow
  };
  for (const TForeignCase& k : jpegs) CheckForeign(dir, k, 8);
}

}  // namespace
}  // namespace sarn
