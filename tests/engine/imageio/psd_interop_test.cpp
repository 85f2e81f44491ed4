// Our PSD files against other programs, both ways: psd-tools reads the layer tree,
// names, blend modes, visibility, opacity, bounds, thumbnail and composite we
// write; ImageMagick's merged image matches ours; and the layered files ImageMagick
// writes, and one from GIMP with nested groups, open with their layers in place.
// Each test skips when its tool is missing (scripts/install-deps installs them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/imageio/image_load_auto.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_writer.h"
#include "tests/engine/run_tool.h"
#include "tests/engine/imageio/image_file_fixture.h"
#include "tests/engine/imageio/psd_layer_fixture.h"

#ifndef TAVRIK_TEST_DATA
#define TAVRIK_TEST_DATA "tests/data"
#endif

namespace sarn {
namespace {

using test::RunResult;
using test::RunTool;

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool HavePsdTools() { return RunTool("/usr/bin/python3 -c 'import psd_tools'").ok; }
bool HaveMagick() { return RunTool("command -v convert").ok; }

bool Jpeg(const CImage32& image, void** data, int* size) { return SaveJpegStream(&image, 90, data, size); }

// Bottom to top: paper-less page of a red square, a hidden multiply layer in blue
// ink, and a folder "枠" holding a screen layer at half opacity.
void MakePage(CMangaEngine& e) {
  e.Initialize(64, 40);
  e.SetDpi(350);
  CMangaLayer* red = test::AddPsdLayer(e, kLayer32bpp, u"red");
  for (int y = 4; y < 20; ++y)
    for (int x = 6; x < 30; ++x) red->img32.PixelSet(x, y, TBpp32(0, 0, 255, 255));
  CMangaLayer* ink = test::AddPsdLayer(e, kLayer8bpp, u"線画");
  ink->color = TBpp32(0xFF0000FFu);
  ink->mode = kModeMultiply;
  ink->visible = false;
  ink->img8.PixelSet(40, 30, TBpp8(255));
  CMangaLayer* glow = test::AddPsdLayer(e, kLayer32bpp, u"glow");
  glow->mode = kModeScreen;
  glow->alpha = 128;
  for (int y = 10; y < 12; ++y)
    for (int x = 20; x < 50; ++x) glow->img32.PixelSet(x, y, TBpp32(0, 200, 0, 255));
  CMangaLayer* folder = test::AddPsdLayer(e, kLayerFolder, u"枠");
  ASSERT_TRUE(e.SetLayerParent(test::PsdLayerIndex(e, glow), folder->id));
}

constexpr const char* kDescribe = R"PY(
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
print("size", psd.width, psd.height)
def walk(group, depth):
    for layer in group:
        print("layer", depth, layer.kind, layer.name, str(layer.blend_mode).split(".")[-1], int(layer.visible),
              layer.opacity, layer.left, layer.top, layer.right, layer.bottom)
        if layer.is_group():
            walk(layer, depth + 1)
walk(psd, 0)
t = psd.thumbnail()
print("thumb", t.width if t else 0, t.height if t else 0)
img = psd.topil().convert("RGBA")
for (x, y) in [(10, 10), (25, 10), (40, 11), (0, 0)]:
    print("pixel", x, y, *img.getpixel((x, y)))
)PY";

TEST(PsdInterop, PsdToolsReadsOurTree) {
  if (!HavePsdTools()) GTEST_SKIP() << "python3-psd-tools is not installed";
  CMangaEngine e(nullptr, nullptr);
  MakePage(e);
  NRECT fit;
  CImage32 thumb(112, 70);
  thumb.Fill(TBpp32(0xFF808080u));
  for (bool compress : {true, false}) {
    const auto path = test::TempFile(compress ? "tools_rle.psd" : "tools_raw.psd");
    CSavePSDInfo info;
    info.compress = compress;
    ASSERT_TRUE(SavePSD(path.u16string(), &e, info, &thumb, Jpeg, nullptr));
    const auto script = test::TempFile("describe.py");
    std::ofstream(script) << kDescribe;
    const RunResult r = RunTool("/usr/bin/python3 " + Q(script) + " " + Q(path));
    ASSERT_TRUE(r.ok) << r.out;
    const std::string expected =
        "size 64 40\n"
        "layer 0 pixel red NORMAL 1 255 6 4 30 20\n"
        "layer 0 pixel 線画 MULTIPLY 0 255 40 30 41 31\n"
        "layer 0 group 枠 PASS_THROUGH 1 255 20 10 50 12\n"
        "layer 1 pixel glow SCREEN 1 128 20 10 50 12\n"
        "thumb 112 70\n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
    // The composite: red alone, red under green screened at half, green alone at
    // half over nothing, and nothing.
    std::istringstream lines(r.out.substr(std::min(expected.size(), r.out.size())));
    CImage32 merged;
    ASSERT_TRUE(OpenPSD(path.u16string(), &merged));
    std::string word;
    int x, y, R, G, B, A;
    int seen = 0;
    while (lines >> word >> x >> y >> R >> G >> B >> A) {
      ASSERT_EQ(word, "pixel");
      const TBpp32 p = merged.PixelGet(x, y);
      ++seen;
      EXPECT_EQ(A, p.a) << x << "," << y;
      if (A == 0) continue;  // no colour to compare
      // Where it is not opaque both sides lift the white off the stored colours.
      const int step = p.a == 255 ? 0 : 2;
      EXPECT_NEAR(R, p.r, step) << x << "," << y;
      EXPECT_NEAR(G, p.g, step) << x << "," << y;
      EXPECT_NEAR(B, p.b, step) << x << "," << y;
    }
    EXPECT_EQ(seen, 4);
  }
}

// Every blend mode over a page of colour ramps, composed from the records by
// psd-tools (its merged image ignored) and flattened by GIMP, against our composite:
// each channel within 3 of 255, the blends' rounding, dodge within 6 (ours divides
// by 256 - s where theirs divide by 255 - s). Burn is left out: ours divides by
// s + 1, theirs by s, so dark sources burn less here by up to half the range, and no
// key of the format says our burn.
constexpr const char* kComposeModes = R"PY(
import sys
from psd_tools import PSDImage
PSDImage.open(sys.argv[1]).composite(ignore_preview=True).convert('RGB').save(sys.argv[2])
)PY";

TEST(PsdInterop, OtherProgramsComposeEveryBlendMode) {
  const bool tools = HavePsdTools();
  const bool gimp = RunTool("command -v gimp-console-2.10").ok;
  if (!tools && !gimp) GTEST_SKIP() << "neither psd-tools nor GIMP is installed";
  const TLayerMode modes[] = {kModeNormal, kModeMultiply, kModeAdd,        kModeInverse, kModeOverlay, kModeScreen,
                              kModeLighten, kModeDarken,  kModeDifference, kModeDodge};
  constexpr int kStrip = 12;
  const int w = 64, h = kStrip * int(std::size(modes));
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(w, h);
  e.checkerBG = false;
  e.bgColor = TBpp32(0xFFFFFFFFu);
  CMangaLayer* ramp = test::AddPsdLayer(e, kLayer32bpp, u"ramp");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ramp->img32.PixelSet(x, y, TBpp32(uint8_t(x * 4), uint8_t(255 - x * 4), uint8_t(y * 2), 255));
  for (size_t m = 0; m < std::size(modes); ++m) {
    CMangaLayer* l = test::AddPsdLayer(e, kLayer32bpp, u"mode");
    l->mode = modes[m];
    const int y0 = int(m) * kStrip;
    for (int y = y0; y < y0 + kStrip; ++y)
      for (int x = 0; x < w; ++x)
        l->img32.PixelSet(x, y, TBpp32(uint8_t(40 + y % kStrip * 16), uint8_t(200 - x), uint8_t(x * 3), 255));
  }
  const auto path = test::TempFile("modes.psd");
  ASSERT_TRUE(SavePSD(path.u16string(), &e, CSavePSDInfo(), nullptr, nullptr, nullptr));
  CImage32 ours;
  ASSERT_TRUE(OpenPSD(path.u16string(), &ours));
  const auto compare = [&](const char* who, const std::filesystem::path& png) {
    CImage32 theirs;
    int dpi = 0;
    ASSERT_TRUE(LoadImageAuto(&theirs, png.u16string(), ".png", &dpi)) << who;
    ASSERT_EQ(theirs.width, w) << who;
    for (size_t m = 0; m < std::size(modes); ++m) {
      int worst = 0;
      for (int y = int(m) * kStrip; y < int(m + 1) * kStrip; ++y) {
        for (int x = 0; x < w; ++x) {
          const TBpp32 a = ours.PixelGet(x, y), b = theirs.PixelGet(x, y);
          worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
      }
      EXPECT_LE(worst, modes[m] == kModeDodge ? 6 : 3) << who << ": mode " << modes[m];
    }
  };
  if (tools) {
    const auto script = test::TempFile("modes.py");
    std::ofstream(script) << kComposeModes;
    const auto png = test::TempFile("modes_tools.png");
    const RunResult r = RunTool("/usr/bin/python3 " + Q(script) + " " + Q(path) + " " + Q(png));
    ASSERT_TRUE(r.ok) << r.out;
    compare("psd-tools", png);
  }
  if (gimp) {
    const auto png = test::TempFile("modes_gimp.png");
    const std::string scheme = "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"" + path.string() + "\" \"\")))"
                               " (flat (car (gimp-image-flatten img))))"
                               " (file-png-save2 RUN-NONINTERACTIVE img flat \"" + png.string() + "\" \"\" 0 9 0 0 0 0 0 0 0)"
                               " (gimp-quit 0))";
    const auto home = test::TempFile("gimp_home");
    std::filesystem::create_directories(home);
    const RunResult r = RunTool("HOME=" + Q(home) + " gimp-console-2.10 -i -d -f -b '" + scheme + "'");
    ASSERT_TRUE(std::filesystem::exists(png)) << r.out;
    compare("GIMP", png);
  }
}

TEST(PsdInterop, ImageMagickMergedImageMatchesOurs) {
  if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  CMangaEngine e(nullptr, nullptr);
  MakePage(e);
  e.checkerBG = false;  // opaque, so that no program's alpha rules matter
  e.bgColor = TBpp32(0xFFF8F0E0u);
  const auto path = test::TempFile("magick.psd");
  ASSERT_TRUE(SavePSD(path.u16string(), &e, CSavePSDInfo(), nullptr, nullptr, nullptr));
  const auto raw = test::TempFile("magick.rgba");
  const RunResult r = RunTool("convert " + Q(path.string() + "[0]") + " -depth 8 rgba:" + Q(raw));
  ASSERT_TRUE(r.ok) << r.out;
  const test::Bytes b = test::ReadBytes(raw);
  ASSERT_EQ(b.size(), 64u * 40 * 4);
  CImage32 ours;
  ASSERT_TRUE(OpenPSD(path.u16string(), &ours));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) {
      const TBpp32 p = ours.PixelGet(x, y);
      const size_t at = (size_t(y) * 64 + x) * 4;
      ASSERT_EQ((std::vector<int>{b[at], b[at + 1], b[at + 2], b[at + 3]}),
                (std::vector<int>{p.r, p.g, p.b, p.a}))
          << x << "," << y;
    }
  }
}

TEST(PsdInterop, LayeredFilesFromImageMagickOpen) {
  if (!HaveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  const auto path = test::TempFile("from_magick.psd");
  for (const char* compress : {"RLE", "None"}) {
    // A coloured first image (ImageMagick writes it as the composite) and 8 bits,
    // or ImageMagick picks a 16-bit greyscale file.
    const RunResult r =
        RunTool(std::string("convert -size 30x20 xc:'#ffeedd' ") +
                "\\( -size 8x6 xc:blue -set label Blue -repage +3+2 \\) " +
                "\\( -size 5x4 xc:lime -set label Green -repage +20+12 \\) -depth 8 -compress " + compress +
                " " + Q(path));
    ASSERT_TRUE(r.ok) << r.out;
    CMangaEngine e(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path.u16string(), &e, false, false, nullptr)) << compress;
    EXPECT_EQ(e.width, 30);
    ASSERT_EQ(e.layers.Count(), 2) << compress;
    const CMangaLayer* blue = e.LayerAt(0);
    const CMangaLayer* green = e.LayerAt(1);
    EXPECT_EQ(blue->name, u"Blue");
    EXPECT_EQ(green->name, u"Green");
    EXPECT_EQ(blue->img32.PixelGet(3, 2), TBpp32(0xFF0000FFu));
    EXPECT_EQ(blue->img32.PixelGet(10, 7), TBpp32(0xFF0000FFu));
    EXPECT_EQ(blue->img32.PixelGet(11, 7).a, 0);
    EXPECT_EQ(blue->img32.PixelGet(2, 2).a, 0);
    EXPECT_EQ(green->img32.PixelGet(24, 15), TBpp32(0xFF00FF00u));
    EXPECT_EQ(green->img32.PixelGet(19, 12).a, 0);
  }
}

// Made by GIMP's batch mode (scripts/make-gimp-psd): a white page with a group
// holding a hidden multiply layer over a group of its own with an offset layer.
TEST(PsdInterop, GimpFileWithNestedGroupsOpens) {
  const std::filesystem::path path = std::filesystem::path(TAVRIK_TEST_DATA) / "psd" / "gimp_nested.psd";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no GIMP fixture";
  CMangaEngine e(nullptr, nullptr);
  ASSERT_TRUE(OpenPSD(path.u16string(), &e, false, false, nullptr));
  std::ostringstream tree;
  for (int i = 0; i < e.layers.Count(); ++i) {
    const CMangaLayer* l = e.LayerAt(i);
    const CMangaLayer* parent = e.FindLayerByID(l->parentId);
    std::string name(l->name.begin(), l->name.end());
    std::string pname = parent ? std::string(parent->name.begin(), parent->name.end()) : "-";
    tree << name << " in " << pname << (l->type == kLayerFolder ? " folder" : "") << " mode " << l->mode
         << (l->visible ? "" : " hidden") << "\n";
  }
  EXPECT_EQ(tree.str(),
            "paper in - mode 1\n"
            "dot in inner mode 1\n"
            "inner in outer folder mode 1\n"
            "ink in outer mode 2 hidden\n"
            "outer in - folder mode 1\n")
      << tree.str();
  // The layers at their offsets: the blue dot at (30, 20), the red ink at (4, 6).
  const auto at = [&](int i, int x, int y) {
    return e.LayerAt(i)->img32.PixelGet(x - e.LayerAt(i)->ofsx, y - e.LayerAt(i)->ofsy);
  };
  EXPECT_EQ(at(0, 47, 31), TBpp32(0xFFFFFFFFu));
  EXPECT_EQ(at(1, 30, 20), TBpp32(220, 40, 20, 255));
  EXPECT_EQ(at(1, 35, 23), TBpp32(220, 40, 20, 255));
  EXPECT_EQ(at(1, 36, 23).a, 0);
  EXPECT_EQ(at(1, 29, 20).a, 0);
  EXPECT_EQ(at(3, 4, 6), TBpp32(30, 30, 200, 255));
  EXPECT_EQ(at(3, 23, 15), TBpp32(30, 30, 200, 255));
  EXPECT_EQ(at(3, 24, 15).a, 0);
}

}  // namespace
}  // namespace sarn
