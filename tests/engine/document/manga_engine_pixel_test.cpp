#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "tests/engine/document/engine_layers_fixture.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

class PixelTest : public testing::Test, public EngineLayersFixture {
 protected:
  PixelTest() : EngineLayersFixture(300, 200) {}
};

TEST(EnginePixelSetTest, EachModeIsItsBlend) {
  using TFn = void (*)(TBpp32*, const TBpp32*, uint8_t);
  struct Case {
    TLayerMode mode;
    TFn fn;
  };
  const Case cases[] = {
      {kModeNormal, PixelSetDA},       {kModeMultiply, PixelSetMulDA},    {kModeAdd, PixelSetAddDA},
      {kModeInverse, PixelSetInvDA},   {kModeOverlay, PixelSetOverlayDA}, {kModeScreen, PixelSetScreenDA},
      {kModeLighten, PixelSetLightDA}, {kModeDarken, PixelSetDarkDA},     {kModeDifference, PixelSetDiffDA},
      {kModeDodge, PixelSetDodgeDA},   {kModeBurn, PixelSetBurnDA},
  };
  const TBpp32 dsts[] = {TBpp32(0xFF336699u), TBpp32(0x80C08040u), TBpp32(0u)};
  const TBpp32 src(0xC0A05010u);
  for (const Case& c : cases) {
    for (TBpp32 d0 : dsts) {
      for (int op : {0, 77, 255}) {
        TBpp32 want = d0;
        c.fn(&want, &src, static_cast<uint8_t>(op));
        TBpp32 got = d0;
        CMangaEngine::PixelSet(c.mode, &got, src, op);
        EXPECT_EQ(got.Word(), want.Word()) << "mode " << c.mode << " op " << op;
      }
    }
  }
  for (TLayerMode m : {kModeThrough, 12, -1}) {
    TBpp32 d(0xFF336699u);
    CMangaEngine::PixelSet(m, &d, src, 255);
    EXPECT_EQ(d.Word(), 0xFF336699u);
  }
}

TEST_F(PixelTest, QuickColourOverWhite) {
  // No layer: a checkered document shows white; outside the canvas the start colour.
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetB(-1, 5).Word(), 0u);
  EXPECT_EQ(engine.PixelGetB(300, 5).Word(), 0u);
  engine.checkerBG = false;
  engine.bgColor = TBpp32(0xFF102030u);
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF102030u);
  EXPECT_EQ(engine.PixelGetB(5, 200).Word(), 0xFF102030u);
  engine.checkerBG = true;

  CMangaLayer* l8 = Add(kLayer8bpp);
  l8->color = TBpp32(0xFF0000FFu);
  l8->img8.PixelSet(5, 5, TBpp8(255));
  l8->img8.PixelSet(6, 5, TBpp8(1));
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);
  EXPECT_NE(engine.PixelGetB(6, 5).Word(), 0xFFFFFFFFu);
  // Value times layer opacity must pass 254 to count.
  l8->alpha = 254;
  EXPECT_EQ(engine.PixelGetB(6, 5).Word(), 0xFFFFFFFFu);
  l8->alpha = 255;

  CMangaLayer* l32 = Add(kLayer32bpp);
  l32->mode = kModeMultiply;
  l32->img32.PixelSet(5, 5, TBpp32(0xFF00FF00u));
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF000000u);
  l32->visible = false;
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);
  l32->visible = true;
  l32->alpha = 0;
  EXPECT_EQ(engine.PixelGetB(5, 5).Word(), 0xFF0000FFu);

  // The layer's offset moves its pixels.
  CMangaLayer* moved = Add(kLayer1bpp);
  moved->color = TBpp32(0xFFFF0000u);
  moved->ofsx = -128;
  moved->img1.Resize(428, 200);
  moved->img1.PixelSet(128 + 50, 7, TBpp1(1));
  EXPECT_EQ(engine.PixelGetB(50, 7).Word(), 0xFFFF0000u);
}

TEST_F(PixelTest, QuickColourLeavesHiddenFoldersOut) {
  CMangaLayer* folder = Add(kLayerFolder, 10);
  CMangaLayer* inner = Add(kLayer32bpp, 11);
  inner->parentId = 10;
  inner->img32.PixelSet(1, 1, TBpp32(0xFF000000u));
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFF000000u);
  folder->visible = false;
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFFFFFFFFu);
  // A parent that does not exist hides the layer too.
  folder->visible = true;
  inner->parentId = 99;
  EXPECT_EQ(engine.PixelGetB(1, 1).Word(), 0xFFFFFFFFu);
}

TEST_F(PixelTest, ActiveLayerPixel) {
  Add(kLayer8bpp);
  bool is32 = true;
  EXPECT_EQ(engine.PixelGetFromLayer(1, 1, is32).Word(), 0u);
  EXPECT_FALSE(is32);
  CMangaLayer* l32 = Add(kLayer32bpp);
  l32->ofsx = 5;  // read in the layer's own coordinates
  l32->img32.PixelSet(1, 1, TBpp32(0x80123456u));
  EXPECT_EQ(engine.PixelGetFromLayer(1, 1, is32).Word(), 0x80123456u);
  EXPECT_TRUE(is32);
  EXPECT_EQ(engine.PixelGetFromLayer(2, 1, is32).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetFromLayer(-3, 1, is32).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(engine.PixelGetFromLayer(9999, 1, is32).Word(), 0xFFFFFFFFu);
}

TEST_F(PixelTest, LayersUnderAPoint) {
  CMangaLayer* base = Add(kLayer8bpp);
  CMangaLayer* clip = Add(kLayer32bpp);
  clip->clipping = true;
  FillRect(clip->img32, 0, 0, 50, 50, TBpp32(0xFF0000FFu));
  CMangaLayer* top = Add(kLayer1bpp);
  top->img1.PixelSet(20, 20, TBpp1(1));
  CMangaLayer* draft = Add(kLayer32bpp);
  draft->draft = true;
  draft->img32.PixelSet(20, 20, TBpp32(0xFF000000u));

  std::vector<int> out;
  // Only the clipping layer has ink at (10, 10) and its base is empty there.
  EXPECT_FALSE(engine.PixelGetExist(10, 10, false, out));
  EXPECT_TRUE(out.empty());
  base->img8.PixelSet(20, 20, TBpp8(1));
  EXPECT_TRUE(engine.PixelGetExist(20, 20, false, out));
  EXPECT_EQ(out, (std::vector<int>{3, 2, 1, 0}));
  out.clear();
  EXPECT_TRUE(engine.PixelGetExist(20, 20, true, out));
  EXPECT_EQ(out, (std::vector<int>{2, 1, 0}));
  // Appended to, not cleared; a point outside the canvas leaves it alone.
  EXPECT_FALSE(engine.PixelGetExist(300, 20, true, out));
  EXPECT_EQ(out.size(), 3u);
  out.clear();
  base->visible = false;
  EXPECT_TRUE(engine.PixelGetExist(20, 20, true, out));
  EXPECT_EQ(out, (std::vector<int>{2}));
}

TEST_F(PixelTest, LayersUnderAPointInFoldersAndMaterials) {
  CMangaLayer* folder = Add(kLayerFolder, 10);
  folder->visible = false;
  CMangaLayer* inner = Add(kLayer32bpp, 11);
  inner->parentId = 10;
  inner->img32.PixelSet(4, 4, TBpp32(0xFF000000u));
  CMangaLayer* text = Add(kLayerText, 12);
  text->img32.Resize(20, 20);
  text->tofsx = 100;
  text->tofsy = 50;
  text->img32.PixelSet(3, 3, TBpp32(0xFF000000u));
  std::vector<int> out;
  EXPECT_FALSE(engine.PixelGetExist(4, 4, false, out));
  EXPECT_TRUE(engine.PixelGetExist(103, 53, false, out));
  EXPECT_EQ(out, (std::vector<int>{2}));

  CMangaLayer* framed = Add(kLayer32bpp, 13);
  CMangaLayerOverlayProp prop;
  prop.x0 = 150;
  prop.y0 = 100;
  prop.x1 = 250;
  prop.y1 = 180;
  prop.fw = 4;
  framed->overlay.AddFrame(prop, true, true);
  int fx = -1, fy = -1;
  for (int y = 0; y < 200 && fx < 0; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (framed->overlay.render.PixelGet(x, y).a > 0) {
        fx = x;
        fy = y;
        break;
      }
    }
  }
  ASSERT_GE(fx, 0);
  out.clear();
  EXPECT_TRUE(engine.PixelGetExist(fx, fy, false, out));
  EXPECT_EQ(out, (std::vector<int>{3}));
}

}  // namespace
}  // namespace sarn
