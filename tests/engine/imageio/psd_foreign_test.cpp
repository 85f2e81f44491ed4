// What other programs put in layered PSD files that the reader must honour: names
// with a trailing NUL, user masks over a layer's alpha, and layers in a compression
// that is not read (the merged image stands in for them).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

using test::Bytes;
using test::PsdChannel;
using test::PsdRecord;

struct ForeignOpen {
  CMangaEngine engine{nullptr, nullptr};
  TPSDOpenInfo info;
  bool ok = false;
};

void OpenForeign(ForeignOpen& o, const Bytes& file) {
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  o.info.layersUnread = true;  // must be reset by the reader
  o.ok = OpenPSD(src, &o.engine, false, false, nullptr, &o.info);
}

TBpp32 ForeignPixel(const CMangaLayer* l, int x, int y) { return l->img32.PixelGet(x - l->ofsx, y - l->ofsy); }

Bytes Luni(const std::u16string& name) {
  Bytes d;
  test::Be32(d, uint32_t(name.size()));
  for (char16_t u : name) test::Be16(d, u);
  return test::Tagged("luni", d);
}

TEST(PsdForeign, TrailingNulsOfNamesAreDropped) {
  struct Case {
    const char* what;
    std::string counted;
    Bytes tagged;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Unicode name with its NUL", "KBack", Luni(std::u16string(u"KBack\0", 6)), u"KBack"},
      {"two NULs", "KBack", Luni(std::u16string(u"KBack\0\0", 7)), u"KBack"},
      {"only a NUL", "", Luni(std::u16string(1, u'\0')), u""},
      {"NUL inside stays", "", Luni(std::u16string(u"A\0B", 3)), std::u16string(u"A\0B", 3)},
      {"counted name with a NUL", std::string("Ink\0", 4), {}, u"Ink"},
      {"plain", "Ink", Luni(u"線画"), u"線画"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PsdRecord rec;
    rec.bottom = 1;
    rec.right = 1;
    rec.channels = {{0, {10}}, {1, {20}}, {2, {30}}};
    rec.name = c.counted;
    rec.tagged = c.tagged;
    ForeignOpen o;
    OpenForeign(o, test::PsdFile(2, 2, 3, 3, {rec}));
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.engine.layers.Count(), 1);
    EXPECT_EQ(o.engine.LayerAt(0)->name, c.expected);
  }
}

// A 6 x 4 layer at (1, 1) of a 9 x 7 page, red at alpha 200, under a 3 x 2 mask at
// (3, 2): rows {255, 128, 0} and {0, 64, 255}.
constexpr int kMaskLeft = 3, kMaskTop = 2;
const Bytes kMaskPixels = {255, 128, 0, 0, 64, 255};

PsdRecord MaskedLayer(const Bytes& maskData, bool withReal = false) {
  PsdRecord rec;
  rec.top = 1;
  rec.left = 1;
  rec.bottom = 5;
  rec.right = 7;
  const size_t n = 6 * 4;
  rec.channels = {{-1, Bytes(n, 200)}, {0, Bytes(n, 255)}, {1, Bytes(n, 0)}, {2, Bytes(n, 0)}};
  if (withReal) {
    // The -2 channel then belongs to the vector mask's rendering; -3 is the real one.
    rec.channels.push_back({-2, Bytes(6, 255)});
    rec.channels.push_back({-3, kMaskPixels});
  } else {
    rec.channels.push_back({-2, kMaskPixels});
  }
  rec.mask = maskData;
  return rec;
}

// The long form: a first rectangle and its colour and flags, then the real flags,
// colour and rectangle.
Bytes LongMaskData(uint8_t realColour, uint8_t realFlags) {
  Bytes b;
  for (uint32_t v : {0u, 0u, 9u, 9u}) test::Be32(b, v);  // vector mask bounds
  b.push_back(255);
  b.push_back(0);
  b.push_back(realFlags);
  b.push_back(realColour);
  for (int v : {kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3}) test::Be32(b, uint32_t(v));
  return b;
}

// alpha 200 times the mask, rounded.
uint8_t Masked(int m) { return uint8_t((200 * m + 127) / 255); }

TEST(PsdForeign, UserMaskMultipliesTheAlpha) {
  const Bytes shortMask = test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 0);
  const Bytes whiteOutside = test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 255);
  const Bytes disabled = test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 0, 2);
  // With mask parameters (flag 16): a density byte and a feather double, then
  // padding to the long form's size.
  Bytes withParams = test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 0, 16);
  withParams.resize(18);
  withParams.push_back(1 | 2);
  withParams.insert(withParams.end(), 9, 0);
  // A rectangle beyond every limit: the mask is left out.
  const Bytes tooFar = test::MaskData(0, 0, 2, 40000 + 3, 0);
  struct Case {
    const char* what;
    PsdRecord rec;
    bool applied;
    uint8_t outside;  // alpha where the mask's rectangle does not reach
  };
  const Case cases[] = {
      {"black outside", MaskedLayer(shortMask), true, 0},
      {"white outside", MaskedLayer(whiteOutside), true, 200},
      {"disabled", MaskedLayer(disabled), false, 200},
      {"with parameters", MaskedLayer(withParams), true, 0},
      {"real mask of the long form", MaskedLayer(LongMaskData(0, 0), true), true, 0},
      {"real mask, white outside", MaskedLayer(LongMaskData(255, 0), true), true, 200},
      {"real mask disabled", MaskedLayer(LongMaskData(0, 2), true), false, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignOpen o;
    OpenForeign(o, test::PsdFile(9, 7, 3, 3, {c.rec}));
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.engine.layers.Count(), 1);
    const CMangaLayer* l = o.engine.LayerAt(0);
    for (int y = 1; y < 5; ++y) {
      for (int x = 1; x < 7; ++x) {
        const int mx = x - kMaskLeft, my = y - kMaskTop;
        const bool inside = mx >= 0 && mx < 3 && my >= 0 && my < 2;
        const uint8_t expected = !c.applied ? 200 : inside ? Masked(kMaskPixels[size_t(my * 3 + mx)]) : c.outside;
        const TBpp32 p = ForeignPixel(l, x, y);
        EXPECT_EQ(p.a, expected) << x << "," << y;
        if (p.a) EXPECT_EQ(p.r, 255) << x << "," << y;
      }
    }
    EXPECT_EQ(ForeignPixel(l, 0, 0).a, 0);
  }
  // The same layer without any mask data keeps its alpha: the -2 channel goes unused.
  ForeignOpen o;
  OpenForeign(o, test::PsdFile(9, 7, 3, 3, {MaskedLayer({})}));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(ForeignPixel(o.engine.LayerAt(0), 5, 3).a, 200);
  // A file whose mask extends past the layer and the page is clipped to the layer.
  PsdRecord wide = MaskedLayer(test::MaskData(-2, -3, 8, 12, 0));
  wide.channels.back().data.assign(size_t(15 * 10), 0);
  wide.channels.back().data[size_t((1 + 2) * 15 + (2 + 3))] = 255;  // page (2, 1)
  OpenForeign(o, test::PsdFile(9, 7, 3, 3, {wide}));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(ForeignPixel(o.engine.LayerAt(0), 2, 1).a, 200);
  EXPECT_EQ(ForeignPixel(o.engine.LayerAt(0), 3, 1).a, 0);
}

TEST(PsdForeign, DamagedMaskIsLeftOutAndDamagedLayersStillFail) {
  // A mask channel whose rows do not unpack leaves the layer unmasked.
  PsdRecord rec = MaskedLayer(test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 0));
  rec.channels.back() = PsdChannel{-2, {0, 9, 0, 9, 0xFF}, 1};  // counts that pass the data
  ForeignOpen o;
  OpenForeign(o, test::PsdFile(9, 7, 3, 3, {rec}));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(ForeignPixel(o.engine.LayerAt(0), 3, 2).a, 200);
  // Mask data cut short of its rectangle is ignored.
  rec = MaskedLayer(Bytes(10, 0));
  OpenForeign(o, test::PsdFile(9, 7, 3, 3, {rec}));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(ForeignPixel(o.engine.LayerAt(0), 6, 4).a, 200);
  // An unknown compression code in a colour channel is still damage.
  rec = MaskedLayer({});
  rec.channels[1].compression = 7;
  OpenForeign(o, test::PsdFile(9, 7, 3, 3, {rec}));
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.info.layersUnread);
}

// The merged image of a w x h RGB file, raw: red rising along x, green along y.
Bytes RampMerged(int w, int h) {
  Bytes b;
  test::Be16(b, 0);
  for (int ch = 0; ch < 3; ++ch)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.push_back(uint8_t(ch == 0 ? x * 20 : ch == 1 ? y * 30 : 77));
  return b;
}

TEST(PsdForeign, ZipLayersOpenFromTheMergedImage) {
  PsdRecord zip;
  zip.bottom = 2;
  zip.right = 3;
  for (int id : {0, 1, 2}) zip.channels.push_back({id, {0x78, 0x9C, 1, 2, 3}, 2});
  PsdRecord predicted = zip;
  for (PsdChannel& ch : predicted.channels) ch.compression = 3;
  PsdRecord plain;
  plain.bottom = 2;
  plain.right = 3;
  plain.channels = {{0, Bytes(6, 1)}, {1, Bytes(6, 2)}, {2, Bytes(6, 3)}};
  // ZIP in the second record only: the first was read already and is dropped too.
  const std::vector<PsdRecord> laterZip = {plain, zip};
  Bytes resources;
  test::Str(resources, "8BIM");
  test::Be16(resources, 1005);
  test::Be16(resources, 0);
  test::Be32(resources, 16);
  for (int i = 0; i < 2; ++i) {
    test::Be32(resources, 350u << 16);
    test::Be32(resources, 0x00010002);
  }
  Bytes cutMerged = RampMerged(5, 4);
  cutMerged.resize(cutMerged.size() - 7);
  struct Case {
    const char* what;
    Bytes file;
    bool ok;
    bool unread;
  };
  const Case cases[] = {
      {"ZIP", test::PsdFile(5, 4, 3, 3, {zip}, resources, RampMerged(5, 4)), true, true},
      {"ZIP with prediction", test::PsdFile(5, 4, 3, 3, {predicted}, resources, RampMerged(5, 4)), true, true},
      {"ZIP after a sound layer", test::PsdFile(5, 4, 3, 3, laterZip, resources, RampMerged(5, 4)), true, true},
      {"merged image cut short", test::PsdFile(5, 4, 3, 3, {zip}, resources, cutMerged), false, false},
      {"sound layers", test::PsdFile(5, 4, 3, 3, {plain}, resources, RampMerged(5, 4)), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignOpen o;
    OpenForeign(o, c.file);
    ASSERT_EQ(o.ok, c.ok);
    EXPECT_EQ(o.info.layersUnread, c.unread);
    if (!c.unread) continue;
    EXPECT_EQ(o.engine.Dpi(), 350);
    ASSERT_EQ(o.engine.layers.Count(), 1);
    const CMangaLayer* l = o.engine.LayerAt(0);
    EXPECT_EQ(o.engine.ActiveLayer(), l);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(ForeignPixel(l, x, y), TBpp32(77, uint8_t(y * 30), uint8_t(x * 20), 255));
  }
  // A null info is fine, and the path form reports too.
  CByteSource src;
  const Bytes file = test::PsdFile(5, 4, 3, 3, {zip}, {}, RampMerged(5, 4));
  src.OpenMem(file.data(), file.size());
  CMangaEngine e(nullptr, nullptr);
  EXPECT_TRUE(OpenPSD(src, &e, true, true, nullptr));
  const auto path = test::TempFile("zip_layers.psd");
  test::WriteBytes(path, file);
  TPSDOpenInfo info;
  EXPECT_TRUE(OpenPSD(path.u16string(), &e, false, false, nullptr, &info));
  EXPECT_TRUE(info.layersUnread);
  EXPECT_FALSE(PSDLayersUnreadMessage().empty());
}

// ---- against other programs; each skips when its tool is missing

std::string RunForeignTool(const std::string& command, bool* ok) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    *ok = false;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *ok = pclose(p) == 0;
  return out;
}

std::string QuoteForeign(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(PsdForeign, ImageMagickDefaultLayeredFileOpensAsItsMergedImage) {
  bool ok = false;
  RunForeignTool("command -v convert", &ok);
  if (!ok) GTEST_SKIP() << "ImageMagick is not installed";
  // Layers inherit the PNG inputs' ZIP compression: what a plain convert gives.
  const auto a = test::TempFile("magick_a.png");
  const auto b = test::TempFile("magick_b.png");
  const auto psd = test::TempFile("magick_zip.psd");
  const auto raw = test::TempFile("magick_zip.rgba");
  std::string out = RunForeignTool("convert -size 20x10 gradient:red-yellow -depth 8 " + QuoteForeign(a) +
                                       " && convert -size 12x8 gradient:blue-lime " + QuoteForeign(b) +
                                       " && convert " + QuoteForeign(a) + " " + QuoteForeign(b) +
                                       " -depth 8 -type TrueColor -adjoin " + QuoteForeign(psd) +
                                       " && convert " + QuoteForeign(psd.string() + "[0]") + " -depth 8 rgba:" +
                                       QuoteForeign(raw),
                                   &ok);
  ASSERT_TRUE(ok) << out;
  const Bytes expected = test::ReadBytes(raw);
  ASSERT_EQ(expected.size(), 20u * 10 * 4);
  CMangaEngine e(nullptr, nullptr);
  TPSDOpenInfo info;
  ASSERT_TRUE(OpenPSD(psd.u16string(), &e, false, false, nullptr, &info));
  EXPECT_TRUE(info.layersUnread);
  ASSERT_EQ(e.layers.Count(), 1);
  EXPECT_EQ(e.width, 20);
  EXPECT_EQ(e.height, 10);
  const CMangaLayer* l = e.LayerAt(0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const size_t at = (size_t(y) * 20 + x) * 4;
      const TBpp32 p = ForeignPixel(l, x, y);
      ASSERT_EQ((std::vector<int>{expected[at], expected[at + 1], expected[at + 2]}),
                (std::vector<int>{p.r, p.g, p.b}))
          << x << "," << y;
      EXPECT_EQ(p.a, 255);
    }
  }
}

constexpr const char* kForeignComposite = R"PY(
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
img = psd.composite(force=True).convert("RGBA")
for y in range(psd.height):
    print(" ".join(str(img.getpixel((x, y))[3]) for x in range(psd.width)))
)PY";

TEST(PsdForeign, MaskedLayerMatchesPsdToolsComposite) {
  bool ok = false;
  RunForeignTool("/usr/bin/python3 -c 'import psd_tools'", &ok);
  if (!ok) GTEST_SKIP() << "python3-psd-tools is not installed";
  struct Case {
    const char* what;
    Bytes mask;
  };
  const Case cases[] = {
      {"black outside", test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 0)},
      {"white outside", test::MaskData(kMaskTop, kMaskLeft, kMaskTop + 2, kMaskLeft + 3, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = test::PsdFile(9, 7, 3, 3, {MaskedLayer(c.mask)});
    const auto path = test::TempFile("masked.psd");
    test::WriteBytes(path, file);
    const auto script = test::TempFile("composite.py");
    std::ofstream(script) << kForeignComposite;
    const std::string out = RunForeignTool("/usr/bin/python3 " + QuoteForeign(script) + " " + QuoteForeign(path), &ok);
    ASSERT_TRUE(ok) << out;
    ForeignOpen o;
    OpenForeign(o, file);
    ASSERT_TRUE(o.ok);
    std::istringstream lines(out);
    int seen = 0;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 9; ++x) {
        int a = -1;
        ASSERT_TRUE(lines >> a) << out;
        ++seen;
        EXPECT_NEAR(ForeignPixel(o.engine.LayerAt(0), x, y).a, a, 1) << x << "," << y << "\n" << out;
      }
    }
    EXPECT_EQ(seen, 63);
  }
}

}  // namespace
}  // namespace sarn
