// The PSD writer's clipping groups, masks and blend keys: what other programs need
// to compose the records into the page (a mask as its base's layer mask, the
// masking layer hidden, clipping kept across it, each mode's key), and that our own
// reader gives the same layers and the same page back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/rasterize_option.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_writer.h"
#include "tests/engine/imageio/psd_fixture.h"
#include "tests/engine/imageio/psd_layer_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

void FillRect(CMangaLayer* l, int x0, int y0, int x1, int y1, TBpp32 c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) l->img32.PixelSet(x, y, c);
}

test::ParsedPsd SaveGroups(CMangaEngine& e, const CSavePSDInfo& info, const std::string& name) {
  const auto path = test::TempFile(name);
  EXPECT_TRUE(SavePSD(path.u16string(), &e, info, nullptr, nullptr, nullptr));
  return test::ParsePsd(test::ReadBytes(path));
}

// The value of a record's channel at document point (x, y).
int ChannelAt(const test::ParsedRecord& r, size_t channel, int x, int y) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const Bytes px = test::ChannelPixels(r.data[channel], w, h);
  return px[size_t(y - r.top) * size_t(w) + size_t(x - r.left)];
}

// Bottom to top: a panel (opaque red, one pixel at half alpha), a multiply layer
// clipped to it, an 8-bit mask over the panel's left part, a line clipped above
// the mask, and a plain layer.
struct TMaskedPage {
  CMangaEngine e{nullptr, nullptr};
  CMangaLayer *panel, *shade, *mask, *line, *top;
  TMaskedPage() {
    e.Initialize(40, 30);
    panel = test::AddPsdLayer(e, kLayer32bpp, u"panel");
    FillRect(panel, 5, 5, 35, 25, TBpp32(0, 0, 220, 255));
    panel->img32.PixelSet(30, 10, TBpp32(0, 0, 220, 128));
    shade = test::AddPsdLayer(e, kLayer32bpp, u"shade");
    FillRect(shade, 0, 12, 40, 16, TBpp32(200, 100, 0, 255));
    shade->mode = kModeMultiply;
    shade->clipping = true;
    mask = test::AddPsdLayer(e, kLayer8bpp, u"mask");
    for (int y = 5; y < 25; ++y)
      for (int x = 10; x < 20; ++x) mask->img8.PixelSet(x, y, TBpp8(255));
    mask->img8.PixelSet(25, 8, TBpp8(100));
    mask->img8.PixelSet(30, 10, TBpp8(64));
    mask->masking = true;
    line = test::AddPsdLayer(e, kLayer1bpp, u"line");
    for (int x = 0; x < 40; ++x) line->img1.PixelSet(x, 20, TBpp1(1));
    line->clipping = true;
    top = test::AddPsdLayer(e, kLayer32bpp, u"top");
    top->img32.PixelSet(1, 1, TBpp32(0xFF00FF00u));
  }
};

TEST(PsdWriterGroups, AMaskIsItsBasesLayerMaskAndHidden) {
  TMaskedPage page;
  for (int type : {0, 1}) {
    page.mask->maskingType = type;
    for (bool compress : {true, false}) {
      CSavePSDInfo info;
      info.compress = compress;
      const test::ParsedPsd p = SaveGroups(page.e, info, "mask.psd");
      ASSERT_EQ(p.records.size(), 5u);
      const test::ParsedRecord& panel = p.records[0];
      ASSERT_EQ(panel.channels.size(), 5u);
      EXPECT_EQ(panel.channels[4].first, -2);
      EXPECT_EQ(panel.maskLength, 20u);
      EXPECT_EQ((std::vector<int>{panel.maskTop, panel.maskLeft, panel.maskBottom, panel.maskRight}),
                (std::vector<int>{panel.top, panel.left, panel.bottom, panel.right}));
      EXPECT_EQ(panel.maskColour, 255);
      EXPECT_EQ(panel.maskFlags, 0);
      EXPECT_EQ(panel.flags, 8);
      EXPECT_EQ(panel.clipping, 0);
      // Full ink cuts all, none keeps all, partial ink on an opaque pixel cuts its
      // share; on the half-alpha pixel the compositor takes the ink off the alpha
      // (128 - 64), which the layer mask says as the share of 128 left.
      struct Point {
        int x, y, normal, inverse;
      } points[] = {{12, 10, 0, 255}, {30, 20, 255, 0}, {25, 8, 155, 100}, {30, 10, 128, 0}};
      for (const Point& pt : points) {
        EXPECT_EQ(ChannelAt(panel, 4, pt.x, pt.y), type == 0 ? pt.normal : pt.inverse)
            << pt.x << "," << pt.y << " type " << type;
      }
      // The masking layer: hidden, and clipped so that the line above it still
      // belongs to the panel's group.
      const test::ParsedRecord& mask = p.records[2];
      EXPECT_EQ(mask.luni, u"mask");
      EXPECT_EQ(mask.channels.size(), 4u);
      EXPECT_EQ(mask.maskLength, 0u);
      EXPECT_EQ(mask.flags, 8 | 2);
      EXPECT_EQ(mask.clipping, 1);
      EXPECT_EQ(p.records[1].clipping, 1);
      EXPECT_EQ(p.records[1].flags, 8);
      EXPECT_EQ(p.records[1].key, "mul ");
      EXPECT_EQ(p.records[3].clipping, 1);
      EXPECT_EQ(p.records[4].clipping, 0);
      EXPECT_EQ(p.records[4].channels.size(), 4u);
    }
  }
}

TEST(PsdWriterGroups, MasksThatCutNothingWriteNoLayerMask) {
  struct Case {
    const char* what;
    bool visible, draft, base;
    uint8_t alpha;
  } cases[] = {
      {"hidden mask", false, false, true, 255},
      {"draft mask", true, true, true, 255},
      {"transparent mask", true, false, true, 0},
      {"mask without a base", true, false, false, 255},
  };
  for (const Case& c : cases) {
    CMangaEngine e(nullptr, nullptr);
    e.Initialize(16, 16);
    CMangaLayer* first = test::AddPsdLayer(e, kLayer32bpp, u"first");
    FillRect(first, 0, 0, 16, 16, TBpp32(0xFF808080u));
    // Without a base the mask is the bottom layer of a folder.
    CMangaLayer* folder = c.base ? nullptr : test::AddPsdLayer(e, kLayerFolder, u"folder");
    CMangaLayer* mask = test::AddPsdLayer(e, kLayer8bpp, u"mask");
    mask->img8.PixelSet(3, 3, TBpp8(255));
    mask->masking = true;
    mask->visible = c.visible;
    mask->draft = c.draft;
    mask->alpha = c.alpha;
    if (folder) {
      const int at = e.layers.Count() - 1;
      ASSERT_TRUE(e.SetLayerParent(at, folder->id)) << c.what;
    }
    const test::ParsedPsd p = SaveGroups(e, CSavePSDInfo(), "nomask.psd");
    for (const test::ParsedRecord& r : p.records) {
      EXPECT_EQ(r.maskLength, 0u) << c.what;
      if (r.luni == u"mask") {
        EXPECT_EQ(r.flags & 2, 2) << c.what;
        EXPECT_EQ(r.clipping, c.base ? 1 : 0) << c.what;
      }
    }
  }
}

// A folder's alpha is only known once composed, so the mask over a folder covers the
// page and says the plain share; over a pass-through folder a mask cuts nothing.
TEST(PsdWriterGroups, AMaskOverAFolder) {
  for (TLayerMode mode : {kModeNormal, kModeThrough}) {
    CMangaEngine e(nullptr, nullptr);
    e.Initialize(20, 10);
    CMangaLayer* child = test::AddPsdLayer(e, kLayer32bpp, u"child");
    FillRect(child, 0, 0, 20, 10, TBpp32(0xFF336699u));
    CMangaLayer* folder = test::AddPsdLayer(e, kLayerFolder, u"folder");
    folder->mode = mode;
    ASSERT_TRUE(e.SetLayerParent(0, folder->id));
    CMangaLayer* mask = test::AddPsdLayer(e, kLayer8bpp, u"mask");
    mask->img8.PixelSet(4, 6, TBpp8(255));
    mask->img8.PixelSet(5, 6, TBpp8(55));
    mask->masking = true;
    mask->alpha = 128;
    const test::ParsedPsd p = SaveGroups(e, CSavePSDInfo(), "folder_mask.psd");
    ASSERT_EQ(p.records.size(), 4u);
    const test::ParsedRecord& f = p.records[2];
    ASSERT_EQ(f.luni, u"folder");
    EXPECT_EQ(p.records[3].flags & 2, 2);
    if (mode == kModeThrough) {
      EXPECT_EQ(f.maskLength, 0u);
      continue;
    }
    ASSERT_EQ(f.channels.size(), 5u);
    EXPECT_EQ((std::vector<int>{f.maskTop, f.maskLeft, f.maskBottom, f.maskRight}), (std::vector<int>{0, 0, 10, 20}));
    const Bytes m = test::ChannelPixels(f.data[4], 20, 10);
    EXPECT_EQ(m[6 * 20 + 4], 255 - 128);
    EXPECT_EQ(m[6 * 20 + 5], 255 - 27);
    EXPECT_EQ(m[0], 255);
  }
}

TEST(PsdWriterGroups, BlendKeys) {
  const struct {
    TLayerMode mode;
    const char* key;
  } keys[] = {{kModeNormal, "norm"},     {kModeMultiply, "mul "}, {kModeAdd, "lddg"},  {kModeInverse, "smud"},
              {kModeOverlay, "over"},    {kModeScreen, "scrn"},   {kModeLighten, "lite"}, {kModeDarken, "dark"},
              {kModeDifference, "diff"}, {kModeDodge, "div "},    {kModeBurn, "idiv"}};
  CMangaEngine e(nullptr, nullptr);
  e.Initialize(8, 8);
  for (const auto& k : keys) {
    CMangaLayer* l = test::AddPsdLayer(e, kLayer32bpp, u"");
    l->mode = k.mode;
    l->img32.PixelSet(1, 1, TBpp32(10, 20, 30, 255));
  }
  CMangaLayer* through = test::AddPsdLayer(e, kLayerFolder, u"through");
  through->mode = kModeThrough;
  const test::ParsedPsd p = SaveGroups(e, CSavePSDInfo(), "keys.psd");
  ASSERT_EQ(p.records.size(), std::size(keys) + 2);
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(p.records[i].key, keys[i].key) << i;
    // Exclusion with the inverse colour is our invert; the others keep the colour.
    const bool invert = keys[i].mode == kModeInverse;
    EXPECT_EQ(ChannelAt(p.records[i], 0, 1, 1), invert ? 255 - 30 : 30) << i;
    EXPECT_EQ(ChannelAt(p.records[i], 2, 1, 1), invert ? 255 - 10 : 10) << i;
    EXPECT_EQ(ChannelAt(p.records[i], 3, 1, 1), 255) << i;
  }
  EXPECT_EQ(p.records.back().key, "pass");
}

// Composites of two documents, channel by channel within a tolerance.
void ExpectSamePage(CMangaEngine& a, CMangaEngine& b, int tolerance) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  CImage32 ca(a.width, a.height), cb(b.width, b.height);
  CRasterizeOption option;
  option.background = TBpp32(0xFFFFFFFFu);
  ASSERT_TRUE(a.raster->Rasterize(&ca, &option, nullptr));
  ASSERT_TRUE(b.raster->Rasterize(&cb, &option, nullptr));
  int worst = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const TBpp32 p = ca.PixelGet(x, y), q = cb.PixelGet(x, y);
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
      worst = std::max(worst, d);
      ASSERT_LE(d, tolerance) << x << "," << y;
    }
  }
}

TEST(PsdWriterGroups, OurReaderGivesTheSameLayersAndPageBack) {
  TMaskedPage page;
  // A folder holding a layer at 40% and an invert layer on top.
  CMangaLayer* soft = test::AddPsdLayer(page.e, kLayer32bpp, u"soft");
  FillRect(soft, 2, 2, 12, 28, TBpp32(40, 200, 90, 255));
  soft->alpha = 102;
  CMangaLayer* folder = test::AddPsdLayer(page.e, kLayerFolder, u"folder");
  ASSERT_TRUE(page.e.SetLayerParent(page.e.layers.Count() - 2, folder->id));
  CMangaLayer* invert = test::AddPsdLayer(page.e, kLayer8bpp, u"invert");
  invert->mode = kModeInverse;
  invert->color = TBpp32(0xFF204060u);
  for (int x = 0; x < 40; ++x) invert->img8.PixelSet(x, 27, TBpp8(uint8_t(x * 6)));
  for (int type : {0, 1}) {
    page.mask->maskingType = type;
    const auto path = test::TempFile("groups_round.psd");
    ASSERT_TRUE(SavePSD(path.u16string(), &page.e, CSavePSDInfo(), nullptr, nullptr, nullptr));
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(OpenPSD(path.u16string(), &back, false, false, nullptr));
    // The same layers, in the same order, with the same names.
    ASSERT_EQ(back.layers.Count(), page.e.layers.Count());
    for (int i = 0; i < back.layers.Count(); ++i) {
      EXPECT_EQ(back.LayerAt(i)->name, page.e.LayerAt(i)->name) << i;
      EXPECT_EQ(back.LayerAt(i)->type == kLayerFolder, page.e.LayerAt(i)->type == kLayerFolder) << i;
      EXPECT_EQ(back.LayerAt(i)->parentId == -1, page.e.LayerAt(i)->parentId == -1) << i;
    }
    EXPECT_EQ(back.LayerAt(7)->mode, kModeInverse);
    // The mask comes back as a hidden layer; what it cut is cut from the panel.
    EXPECT_FALSE(back.LayerAt(2)->visible);
    EXPECT_EQ(back.LayerAt(0)->img32.PixelGet(12, 10).a, type == 0 ? 0 : 255);
    // The page: within a step of rounding of the mask's share.
    ExpectSamePage(page.e, back, 2);
  }
}

}  // namespace
}  // namespace sarn
