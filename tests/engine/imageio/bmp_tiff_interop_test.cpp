// Our BMP and TIFF files against other programs, both ways: libtiff's tiffinfo and
// ImageMagick's identify and compare read what we write, and we read what
// ImageMagick, tiffcp and Pillow write. Each test skips when its tool is missing
// (scripts/install-deps installs them).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/imageio/bmp_dib.h"
#include "engine/imageio/bmp_reader.h"
#include "engine/imageio/bmp_writer.h"
#include "engine/imageio/tiff_reader.h"
#include "engine/imageio/tiff_writer.h"
#include "tests/engine/run_tool.h"
#include "tests/engine/imageio/image_file_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

using test::RunResult;
using test::RunTool;

// `command -v` exits non-zero when the tool is not on the path, so a missing tool makes the test
// skip instead of fail.
bool Have(const std::string& tool) { return RunTool("command -v " + tool).ok; }

// A Python with Pillow: Debian's own first, whatever else comes first on the path.
std::string PythonWithPil() {
  // The fixed system interpreter is tried before whatever python3 the path finds first. The first
  // one that can import PIL is used, and the empty string returned when neither can makes the
  // Pillow test skip.
  for (const char* py : {"/usr/bin/python3", "python3"})
    if (RunTool(std::string(py) + " -c 'import PIL'").ok) return py;
  return {};
}

// The single quotes keep spaces in the temporary folder's path intact when the shell splits the
// command.
std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// 37 is a multiple of neither 8 nor 4, so bilevel rows end mid-byte and 24-bit BMP rows need
// padding: 37 * 3 = 111 bytes, padded to 112.
constexpr int kW = 37, kH = 23;

// The test picture: colour, its grey ink and bilevel ink.
TBpp32 Colour(int x, int y) { return TBpp32(uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), 255); }
// Ink wraps at 256 and changes along both axes, so a swapped row or column shows up; for example
// (3,2) gives 39 + 10 = 49.
uint8_t Ink(int x, int y) { return uint8_t((x * 13 + y * 5) & 255); }
// Two of every five diagonals are set: (0,0) gives 0, set; (3,0) gives 3, clear; (1,2) gives 5 % 5
// = 0, set.
bool Bit(int x, int y) { return (x + 2 * y) % 5 < 2; }

// The same pictures as plain PNM files, as any program shows them.
void WritePnm(const std::filesystem::path& ppm, const std::filesystem::path& pgm, const std::filesystem::path& pbm) {
  Bytes c, g, b;
  // The loop over a string literal also visits its terminating NUL, which `if (ch)` drops so the
  // header ends at the newline. The header's 37 23 must stay equal to kW and kH.
  for (char ch : "P6 37 23 255\n") if (ch) c.push_back(uint8_t(ch));
  for (char ch : "P5 37 23 255\n") if (ch) g.push_back(uint8_t(ch));
  for (char ch : "P4 37 23\n") if (ch) b.push_back(uint8_t(ch));
  for (int y = 0; y < kH; ++y) {
    // PBM rows are packed to whole bytes: (37 + 7) / 8 = 5 bytes, with the last three bits of the
    // fifth left zero.
    Bytes bits((kW + 7) / 8, 0);
    for (int x = 0; x < kW; ++x) {
      const TBpp32 p = Colour(x, y);
      c.insert(c.end(), {p.r, p.g, p.b});
      // PGM stores brightness while Ink is ink, so ink 49 at (3,2) is written as 206.
      g.push_back(uint8_t(255 - Ink(x, y)));  // ink shows dark
      // x / 8 picks the byte and 0x80 >> (x & 7) picks the bit from the high end; x = 10 sets 0x20
      // in byte 1.
      if (Bit(x, y)) bits[size_t(x / 8)] |= uint8_t(0x80 >> (x & 7));  // PBM: 1 is black
    }
    b.insert(b.end(), bits.begin(), bits.end());
  }
  test::WriteBytes(ppm, c);
  test::WriteBytes(pgm, g);
  test::WriteBytes(pbm, b);
}

// A failed ASSERT here returns only from this helper; the calling test goes on with the failure
// recorded.
void FillTiles(CImageTile32* c, CImageTile8* g, CImageTile1* b) {
  ASSERT_TRUE(c->Resize(kW, kH));
  ASSERT_TRUE(g->Resize(kW, kH));
  ASSERT_TRUE(b->Resize(kW, kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      c->PixelSet(x, y, Colour(x, y));
      // The grey tile holds ink unchanged while the PGM reference holds 255 minus it. compare can
      // only report 0 if the saved file marks its greys as inverted, which the tiffinfo line for
      // min-is-white checks.
      g->PixelSet(x, y, TBpp8(Ink(x, y)));
      b->PixelSet(x, y, TBpp1(Bit(x, y) ? 1 : 0));
    }
}

// Pixels that differ between two files, by ImageMagick's compare.
std::string Differing(const std::filesystem::path& a, const std::filesystem::path& b) {
  // The AE metric counts the pixels that differ, and `null:` throws away the difference image.
  // Only the printed count is examined, with "0" meaning every pixel matches.
  return RunTool("compare -metric AE " + Q(a) + " " + Q(b) + " null:").out;
}

TEST(ImageInterop, ToolsReadOurFiles) {
  if (!Have("tiffinfo") || !Have("identify") || !Have("compare")) GTEST_SKIP() << "libtiff-tools or ImageMagick missing";
  const auto ppm = test::TempFile("ref.ppm"), pgm = test::TempFile("ref.pgm"), pbm = test::TempFile("ref.pbm");
  WritePnm(ppm, pgm, pbm);
  CImageTile32 c;
  CImageTile8 g;
  CImageTile1 b;
  FillTiles(&c, &g, &b);
  // `ok` holds the save's result, taken while the array is built, so all six files exist before
  // the loop checks any. `ref` refers to ppm, pgm or pbm, which outlive the array.
  struct Case {
    const char* file;
    bool ok;
    const std::filesystem::path& ref;
    std::vector<std::string> tiffinfo;  // lines tiffinfo must print (TIFF only)
    std::vector<std::string> identify;
  };
  const auto dir = test::TempFile("ours");
  std::filesystem::create_directories(dir);
  // The TIFF savers take the dpi before the path and the bitmap savers take it after. A BMP stores
  // pixels per metre, so 300 dpi reads back as 300 / 2.54 ≈ 118.11 per centimetre and 600 dpi as
  // 236.22.
  const Case cases[] = {
      {"c.tif", SaveTiff24(c, 300, (dir / "c.tif").u16string(), nullptr), ppm,
       {"Image Width: 37 Image Length: 23", "Resolution: 300, 300 pixels/inch", "Bits/Sample: 8",
        "Photometric Interpretation: RGB color", "Samples/Pixel: 3"},
       {"Geometry: 37x23+0+0", "Resolution: 300x300", "Units: PixelsPerInch", "Depth: 8-bit", "Type: TrueColor"}},
      {"g.tif", SaveTiff8(g, 600, (dir / "g.tif").u16string(), nullptr), pgm,
       {"Bits/Sample: 8", "Photometric Interpretation: min-is-white", "Resolution: 600, 600 pixels/inch"},
       {"Geometry: 37x23+0+0", "Depth: 8-bit", "Resolution: 600x600", "Colorspace: Gray"}},
      {"b.tif", SaveTiff1(b, 1200, (dir / "b.tif").u16string(), nullptr), pbm,
       {"Bits/Sample: 1", "Photometric Interpretation: min-is-white", "Resolution: 1200, 1200 pixels/inch"},
       {"Geometry: 37x23+0+0", "Depth: 1-bit", "Type: Bilevel"}},
      {"c.bmp", SaveBitmap24(c, (dir / "c.bmp").u16string(), 300, nullptr), ppm, {},
       {"Geometry: 37x23+0+0", "Resolution: 118.11x118.11", "Units: PixelsPerCentimeter", "Depth: 8-bit"}},
      {"g.bmp", SaveBitmap8(g, (dir / "g.bmp").u16string(), 600, nullptr), pgm, {},
       {"Geometry: 37x23+0+0", "Colors: 256"}},
      {"b.bmp", SaveBitmap1(b, (dir / "b.bmp").u16string(), 600, nullptr), pbm, {},
       {"Geometry: 37x23+0+0", "Depth: 1-bit", "Resolution: 236.22x236.22"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    // A failed save leaves nothing for the tools to read, so the case stops here.
    ASSERT_TRUE(k.ok);
    const auto path = dir / k.file;
    // The BMP cases leave the tiffinfo list empty and skip that tool.
    if (!k.tiffinfo.empty()) {
      const RunResult info = RunTool("tiffinfo " + Q(path));
      EXPECT_TRUE(info.ok) << info.out;
      // A clean exit is not enough: any warning in tiffinfo's output fails the case too.
      EXPECT_EQ(info.out.find("Warning"), std::string::npos) << info.out;
      // Each expected line is a substring search over the whole output, so the order of lines and
      // any extra lines do not matter.
      for (const std::string& line : k.tiffinfo) EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
    }
    const RunResult id = RunTool("identify -verbose " + Q(path));
    EXPECT_TRUE(id.ok) << id.out;
    for (const std::string& line : k.identify) EXPECT_NE(id.out.find(line), std::string::npos) << line << "\n" << id.out;
    EXPECT_EQ(Differing(path, k.ref), "0") << "pixels differ from " << k.ref;
  }
}

// Checks an image read from another program's file against the test picture.
void ExpectColour(const CImage32& img) {
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(img.PixelGet(x, y), Colour(x, y)) << x << "," << y;
}
void ExpectInk(const CImage8& img) {
  ASSERT_EQ(img.width, kW);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(img.PixelGet(x, y).v, Ink(x, y)) << x << "," << y;
}
void ExpectBits(const CImage1& img) {
  ASSERT_EQ(img.width, kW);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(img.PixelGet(x, y).Bit(), Bit(x, y) ? 1 : 0) << x << "," << y;
}

// Reads a TIFF of any kind and checks it against the picture of its kind.
void ExpectTiff(const std::filesystem::path& path, int kind, int dpi) {
  SCOPED_TRACE(path.string());
  CImage32 c;
  CImage8 g;
  CImage1 b;
  int bpp = 0, got = 0;
  // `got` receives the file's resolution and `bpp` its depth; only the image of that depth is then
  // checked.
  ASSERT_TRUE(OpenTiff(&c, &g, &b, &got, &bpp, path.u16string(), nullptr));
  ASSERT_EQ(bpp, kind);
  if (dpi) EXPECT_EQ(got, dpi);
  if (kind == 24) ExpectColour(c);
  if (kind == 8) ExpectInk(g);
  if (kind == 1) ExpectBits(b);
}

// Reads a BMP through the own readers, as chosen by CheckBitmapHeader, and through
// the checked reader of every bitmap.
void ExpectBmp(const std::filesystem::path& path, int kind) {
  SCOPED_TRACE(path.string());
  int bits = 0, dpi = 0;
  // Both flags start true, so the checks below prove that CheckBitmapHeader cleared them.
  bool compressed = true, colourful = true;
  ASSERT_TRUE(CheckBitmapHeader(path.u16string(), &bits, &compressed, &colourful));
  EXPECT_FALSE(compressed);
  ASSERT_EQ(bits, kind);
  CImage32 any;
  // The any-depth reader always fills a 32-bit image and is checked alongside the depth-specific
  // reader.
  ASSERT_TRUE(OpenBitmapDIB(&any, path.u16string()));
  if (kind == 24) {
    CImage32 c;
    ASSERT_TRUE(OpenBitmap24(c, path.u16string(), &dpi, nullptr));
    ExpectColour(c);
    ExpectColour(any);
  } else if (kind == 8) {
    EXPECT_FALSE(colourful);
    CImage8 g;
    ASSERT_TRUE(OpenBitmap8(g, path.u16string(), &dpi, nullptr));
    ExpectInk(g);
    // Only one pixel of the 32-bit reading is checked for 8 bits. It comes back as brightness: ink
    // 49 at (3,2) gives (206, 206, 206, 255).
    EXPECT_EQ(any.PixelGet(3, 2), TBpp32(255 - Ink(3, 2), 255 - Ink(3, 2), 255 - Ink(3, 2), 255));
  } else {
    CImage1 b;
    ASSERT_TRUE(OpenBitmap1(b, path.u16string(), &dpi, nullptr));
    ExpectBits(b);
  }
}

// The rows of a bottom-up bitmap put top-down, its height negated.
void MakeTopDown(const std::filesystem::path& from, const std::filesystem::path& to) {
  Bytes f = test::ReadBytes(from);
  const uint32_t off = test::Le32(f, 10);
  const int h = static_cast<int>(test::Le32(f, 22));
  // The row size is derived from the pixel data running to the end of the file and assumes a
  // positive stored height. For a 37-wide 24-bit image this gives 112 bytes.
  const size_t row = (f.size() - off) / size_t(h);
  Bytes out(f.begin(), f.begin() + off);
  // Rows are copied last first, so the file's first row becomes the picture's top row.
  for (int r = h - 1; r >= 0; --r) out.insert(out.end(), f.begin() + off + r * row, f.begin() + off + (r + 1) * row);
  // A negative height marks a BMP as top-down; -23 is stored as 0xFFFFFFE9.
  test::Put32(out, 22, static_cast<uint32_t>(-h));
  test::WriteBytes(to, out);
}

TEST(ImageInterop, WeReadImageMagickAndTiffcpFiles) {
  if (!Have("convert") || !Have("tiffcp")) GTEST_SKIP() << "ImageMagick or libtiff-tools missing";
  const auto ppm = test::TempFile("ref.ppm"), pgm = test::TempFile("ref.pgm"), pbm = test::TempFile("ref.pbm");
  WritePnm(ppm, pgm, pbm);
  const auto dir = test::TempFile("magick");
  std::filesystem::create_directories(dir);
  // out may carry ImageMagick's format prefix, as in "BMP3:".
  auto convert = [&](const std::filesystem::path& in, const std::string& args, const char* out,
                     const std::string& format = "") {
    // The format prefix goes inside the quotes, directly before the output path.
    const RunResult r = RunTool("convert " + Q(in) + " " + args + " '" + format + (dir / out).string() + "'");
    ASSERT_TRUE(r.ok) << r.out;
  };
  // Only the colour TIFF gets a density, so the grey and bilevel ones are checked with dpi 0.
  convert(ppm, "-density 300 -units PixelsPerInch -compress none", "c.tif");
  convert(pgm, "-compress none", "g.tif");
  convert(pbm, "-compress none", "b.tif");
  convert(ppm, "", "c.bmp");  // a V5 header
  // Offset 14 holds the information header's size. 124 is the V5 size, so the reader must skip a
  // header larger than 40 bytes.
  ASSERT_EQ(test::Le32(test::ReadBytes(dir / "c.bmp"), 14), 124u);
  ExpectTiff(dir / "c.tif", 24, 300);
  ExpectTiff(dir / "g.tif", 8, 0);
  ExpectTiff(dir / "b.tif", 1, 0);
  ExpectBmp(dir / "c.bmp", 24);
  MakeTopDown(dir / "c.bmp", dir / "c_topdown.bmp");
  ExpectBmp(dir / "c_topdown.bmp", 24);

  // Run-length coded 8 bits go through the checked reader of every bitmap; 16
  // greys, so that the table holds every one exactly.
  Bytes greys;
  for (char ch : "P5 37 23 255\n")
    if (ch) greys.push_back(uint8_t(ch));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) greys.push_back(uint8_t(17 * ((x / 3 + y) % 16)));
  test::WriteBytes(dir / "greys.pgm", greys);
  convert(dir / "greys.pgm", "-type Palette -compress RLE", "g_rle.bmp", "BMP3:");
  // Offset 30 is the compression field and 1 is 8-bit run-length coding, which proves the file
  // really is compressed.
  ASSERT_EQ(test::Le32(test::ReadBytes(dir / "g_rle.bmp"), 30), 1u);
  CImage32 rle;
  ASSERT_TRUE(OpenBitmapDIB(&rle, (dir / "g_rle.bmp").u16string()));
  ASSERT_EQ(rle.width, kW);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto v = uint8_t(17 * ((x / 3 + y) % 16));
      ASSERT_EQ(rle.PixelGet(x, y), TBpp32(v, v, v, 255)) << x << "," << y;
    }

  // tiffcp: strips of 5 rows (and of 1 row), the directory after the pixels.
  for (const char* k : {"c", "g", "b"}) {
    for (const char* rows : {"5", "1"}) {
      const std::string out = std::string(k) + "_strips" + rows + ".tif";
      const RunResult r =
          RunTool("tiffcp -c none -r " + std::string(rows) + " " + Q(dir / (std::string(k) + ".tif")) + " " + Q(dir / out));
      ASSERT_TRUE(r.ok) << r.out;
      // The first letter of the name picks the expected depth.
      ExpectTiff(dir / out, k[0] == 'c' ? 24 : k[0] == 'g' ? 8 : 1, 0);
    }
  }
}

TEST(ImageInterop, WeReadPillowFiles) {
  const std::string py = PythonWithPil();
  if (py.empty()) GTEST_SKIP() << "python3-pil missing";
  const auto ppm = test::TempFile("ref.ppm"), pgm = test::TempFile("ref.pgm"), pbm = test::TempFile("ref.pbm");
  WritePnm(ppm, pgm, pbm);
  const auto dir = test::TempFile("pil");
  std::filesystem::create_directories(dir);
  // The script reads the three reference files from `src` and saves each as a BMP and as a 150-dpi
  // TIFF. The BMPs get no dpi, so only the TIFF resolutions are checked.
  const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "src, out = sys.argv[1], sys.argv[2]\n"
      "for name, f in (('c', 'ref.ppm'), ('g', 'ref.pgm'), ('b', 'ref.pbm')):\n"
      "    im = Image.open(src + '/' + f)\n"
      "    im.save(out + '/' + name + '.bmp')\n"
      "    im.save(out + '/' + name + '.tif', dpi=(150, 150))\n";
  test::WriteBytes(dir / "save.py", Bytes(script.begin(), script.end()));
  // ppm.parent_path() is the temporary folder that holds the reference files.
  const RunResult r = RunTool(py + " " + Q(dir / "save.py") + " " + Q(ppm.parent_path()) + " " + Q(dir));
  ASSERT_TRUE(r.ok) << r.out;
  ExpectTiff(dir / "c.tif", 24, 150);
  ExpectTiff(dir / "g.tif", 8, 150);
  ExpectTiff(dir / "b.tif", 1, 150);
  ExpectBmp(dir / "c.bmp", 24);
  ExpectBmp(dir / "g.bmp", 8);
  ExpectBmp(dir / "b.bmp", 1);
}

}  // namespace
}  // namespace sarn
