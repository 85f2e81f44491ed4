/*
 * Checks the engine's conversions of a layer between 32-bit, 8-bit, 1-bit, text, vector and folder
 * kinds, and its whole-layer passes: removing alpha, turning brightness into transparency, baking
 * a halftone screen, and forcing grey or colour. Each conversion frees the tiles of the old bitmap
 * and rebuilds the mip levels of the new one. While a conversion runs, engine.busy is set, and the
 * progress callback observes it. The tests call the converters one by one on layers from
 * EngineLayersFixture, whose canvas here is 300 x 200.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/tile_bytes.h"
#include "tests/engine/document/engine_layers_fixture.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// EngineLayersFixture supplies the engine and Add; by default it creates the 300 x 200 canvas that
// the text and alpha tests read back.
class ConvertTest : public ::testing::Test, public EngineLayersFixture {};

// These globals let the plain-function progress callback see the engine. gWatched is set only
// around the calls under test and cleared afterwards.
CMangaEngine* gWatched = nullptr;
int gBusyCalls = 0;
int gCalls = 0;
// Counts every progress report and, separately, the reports made while the watched engine is busy.
bool WatchBusy(CProgressCallbackInfo) {
  ++gCalls;
  if (gWatched && gWatched->busy) ++gBusyCalls;
  return false;  // a cancel is ignored
}

TEST_F(ConvertTest, ThirtyTwoBitToOneBit) {
  struct Case {
    uint32_t argb;
    bool bit;
  };
  // A 1-bit pixel is set where the colour over white is darker than 128. Luma 100 is set and 200
  // is not; half-transparent black crosses the threshold between alpha 0x80 and 0x7F.
  const Case cases[] = {
      {0xFF646464u, true},   // (100, 100, 100) opaque
      {0xFFC8C8C8u, false},  // (200, 200, 200) opaque
      {0x00000000u, false},  // transparent
      {0x00FFFFFFu, false},  // transparent with a colour
      {0x80000000u, true},   // half black over white is 127
      {0x7F000000u, false},  // a little less is 128
  };
  CMangaLayer* layer = Add(kLayer32bpp);
  for (int i = 0; i < 6; ++i) layer->img32.PixelSet(10 * i, 150, TBpp32(cases[i].argb));
  gWatched = &engine;
  gBusyCalls = gCalls = 0;
  engine.ConvertLayerTo1bpp(layer, WatchBusy);
  gWatched = nullptr;
  EXPECT_EQ(layer->type, kLayer1bpp);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->img1.PixelGet(10 * i, 150).Bit(), cases[i].bit ? 1 : 0) << i;
  EXPECT_EQ(AllocatedTiles(layer->img32), 0);
  // The mip levels follow the new pixels.
  EXPECT_GT(layer->mip1.Level(1)->PixelGet(0, 75).v, 0);
  // Busy while it ran (the progress saw it), not afterwards; the cancel was ignored.
  EXPECT_GT(gCalls, 0);
  // Every progress report arrived while busy was set, so the flag covers the whole conversion and
  // is cleared only at the end.
  EXPECT_EQ(gBusyCalls, gCalls);
  EXPECT_FALSE(engine.busy);
}

TEST_F(ConvertTest, ThirtyTwoBitToEightBit) {
  struct Case {
    uint32_t argb;
    uint8_t value;
  };
  // The 8-bit value is the darkness weighted by alpha. Black at alpha 128 gives 128, luma 100 at
  // full alpha gives 255 − 100 = 155, and white or transparent gives 0.
  const Case cases[] = {
      {0x80000000u, 128},  // black at alpha 128
      {0xFFFFFFFFu, 0},    // opaque white stays empty
      {0xFF646464u, 155},  // luma 100
      {0x00000000u, 0},
  };
  CMangaLayer* layer = Add(kLayer32bpp);
  // At x = 290 this pixel sits in a tile of its own, so after it converts to 0 no 8-bit tile
  // should be allocated there.
  layer->img32.PixelSet(290, 5, TBpp32(0xFFFFFFFFu));  // alone in its tile
  for (int i = 0; i < 4; ++i) layer->img32.PixelSet(i, 0, TBpp32(cases[i].argb));
  engine.ConvertLayerTo8bpp(layer, false, nullptr);
  EXPECT_EQ(layer->type, kLayer8bpp);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(layer->img8.PixelGet(i, 0).v, cases[i].value) << i;
  // No tile was made for the white pixel.
  EXPECT_EQ(layer->img8.TileGet(2, 0), nullptr);
  EXPECT_EQ(AllocatedTiles(layer->img32), 0);
  EXPECT_GT(layer->mip8.Level(1)->PixelGet(0, 0).v, 0);
}

// The opaque red layer colour has luma 76. With toGray the set pixels become 255 − 76 = 179 and
// the colour becomes black. Without it, pixels become 255 and the red colour is kept. The 4 x 4
// fill covers x 20..23, so x 24 stays 0.
TEST_F(ConvertTest, OneBitToEightBit) {
  for (bool toGray : {false, true}) {
    SCOPED_TRACE(toGray);
    CMangaLayer* layer = Add(kLayer1bpp);
    layer->color = TBpp32(0xFFFF0000u);  // opaque red, luma 76
    FillRect(layer->img1, 20, 30, 4, 4);
    engine.ConvertLayerTo8bpp(layer, toGray, nullptr);
    EXPECT_EQ(layer->type, kLayer8bpp);
    EXPECT_EQ(layer->img8.PixelGet(21, 31).v, toGray ? 179 : 255);
    EXPECT_EQ(layer->img8.PixelGet(24, 31).v, 0);
    EXPECT_EQ(layer->color.Word(), toGray ? 0xFF000000u : 0xFFFF0000u);
    EXPECT_EQ(AllocatedTiles(layer->img1), 0);
  }
}

// An 8-bit value becomes the alpha of the layer colour: 255 gives opaque black and 128 gives alpha
// 0x80. A set 1-bit pixel takes the layer colour exactly. Mip level 1 finds pixel (130, 140) at
// (65, 70).
TEST_F(ConvertTest, ToThirtyTwoBit) {
  CMangaLayer* l8 = Add(kLayer8bpp);
  l8->color = TBpp32(0xFF000000u);
  l8->img8.PixelSet(0, 0, TBpp8(255));
  l8->img8.PixelSet(1, 0, TBpp8(128));
  engine.ConvertLayerTo32bpp(l8, nullptr);
  EXPECT_EQ(l8->type, kLayer32bpp);
  EXPECT_EQ(l8->img32.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(l8->img32.PixelGet(1, 0).Word(), 0x80000000u);
  EXPECT_EQ(l8->img32.PixelGet(2, 0).Word(), 0u);
  EXPECT_EQ(l8->color.Word(), 0xFF000000u);
  EXPECT_EQ(AllocatedTiles(l8->img8), 0);

  CMangaLayer* l1 = Add(kLayer1bpp);
  l1->color = TBpp32(0xFF2040C0u);
  l1->img1.PixelSet(130, 140, TBpp1(1));
  engine.ConvertLayerTo32bpp(l1, nullptr);
  EXPECT_EQ(l1->img32.PixelGet(130, 140).Word(), 0xFF2040C0u);
  EXPECT_EQ(l1->img32.PixelGet(131, 140).Word(), 0u);
  EXPECT_GT(l1->mip32.Level(1)->PixelGet(65, 70).a, 0);
}

// The 50 x 20 text image is placed into a canvas-sized 300 x 200 image at its offset. Pixel (5, 6)
// plus offset (30, 40) lands at (35, 46).
TEST_F(ConvertTest, TextLayerIsPlacedAtItsOffset) {
  CMangaLayer* text = Add(kLayerText);
  text->img32.Resize(50, 20);
  text->img32.PixelSet(5, 6, TBpp32(0xFF112233u));
  text->tofsx = 30;
  text->tofsy = 40;
  engine.ConvertLayerTo32bpp(text, nullptr);
  EXPECT_EQ(text->type, kLayer32bpp);
  EXPECT_EQ(text->img32.Width(), 300);
  EXPECT_EQ(text->img32.Height(), 200);
  EXPECT_EQ(text->img32.PixelGet(35, 46).Word(), 0xFF112233u);
  EXPECT_EQ(text->img32.PixelGet(5, 6).Word(), 0u);

  // Text to 1 bit lands at the same place.
  CMangaLayer* t2 = Add(kLayerText);
  t2->img32.Resize(50, 20);
  t2->img32.PixelSet(5, 6, TBpp32(0xFF000000u));
  t2->tofsx = 30;
  t2->tofsy = 40;
  engine.ConvertLayerTo1bpp(t2, nullptr);
  EXPECT_EQ(t2->type, kLayer1bpp);
  EXPECT_EQ(t2->img1.PixelGet(35, 46).Bit(), 1);
  EXPECT_FALSE(engine.busy);
}

// Converting a layer to its own kind reports no progress, never sets busy and keeps the pixels. A
// null layer must return without effect.
TEST_F(ConvertTest, SameKindAndObjectKinds) {
  CMangaLayer* l32 = Add(kLayer32bpp);
  l32->img32.PixelSet(1, 1, TBpp32(0xFF000000u));
  gWatched = &engine;
  gBusyCalls = gCalls = 0;
  engine.ConvertLayerTo32bpp(l32, WatchBusy);
  EXPECT_EQ(gCalls, 0);
  EXPECT_FALSE(engine.busy);
  EXPECT_EQ(l32->img32.PixelGet(1, 1).Word(), 0xFF000000u);
  engine.ConvertLayerTo1bpp(nullptr, nullptr);

  // A vector layer becomes an empty 8-bit layer, and a folder is retyped as 32-bit.
  CMangaLayer* vec = Add(kLayerVector);
  engine.ConvertLayerTo8bpp(vec, false, nullptr);
  EXPECT_EQ(vec->type, kLayer8bpp);
  EXPECT_EQ(AllocatedTiles(vec->img8), 0);
  CMangaLayer* folder = Add(kLayerFolder);
  engine.ConvertLayerTo32bpp(folder, nullptr);
  EXPECT_EQ(folder->type, kLayer32bpp);
  gWatched = nullptr;
}

// Without a screen, 8-bit to 1-bit splits at 128: 128 is set and 127 is clear.
TEST_F(ConvertTest, EightBitToOneBitWithAndWithoutScreen) {
  CMangaLayer* plain = Add(kLayer8bpp);
  plain->img8.PixelSet(0, 0, TBpp8(128));
  plain->img8.PixelSet(1, 0, TBpp8(127));
  engine.ConvertLayerTo1bpp(plain, nullptr);
  EXPECT_EQ(plain->img1.PixelGet(0, 0).Bit(), 1);
  EXPECT_EQ(plain->img1.PixelGet(1, 0).Bit(), 0);

  CMangaLayer* screened = Add(kLayer8bpp);
  screened->SetHalftone(kHalftoneCircle, 60, true);
  FillRect(screened->img8, 0, 0, 64, 64, 100);
  FillRect(screened->img8, 64, 0, 64, 64, 255);
  // The screen is copied before converting, so the expected bits come from the settings the layer
  // had beforehand. Each pixel must match DitherPixel at level 100, and every pixel at 255 must be
  // set.
  CHalftoneData screen;
  screen.Copy(&screened->halftone);
  engine.ConvertLayerTo1bpp(screened, nullptr);
  int set = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int bit = screened->img1.PixelGet(x, y).Bit();
      ASSERT_EQ(bit, screen.DitherPixel(x, y, 100).Bit()) << x << "," << y;
      set += bit;
      ASSERT_EQ(screened->img1.PixelGet(64 + x, y).Bit(), 1);
    }
  }
  // A level of 100 covers part of the area, neither none nor all.
  EXPECT_GT(set, 64 * 64 / 5);
  EXPECT_LT(set, 64 * 64 * 3 / 5);
}

// Removing alpha composites the layer over white. Every tile is allocated, empty pixels become
// white, opaque blue is kept, and half black becomes opaque grey near 127. Even mip level 7 is
// opaque.
TEST_F(ConvertTest, DisableAlphaWhitensEveryTile) {
  CMangaLayer* layer = Add(kLayer32bpp);
  layer->img32.PixelSet(5, 5, TBpp32(0x80000000u));
  layer->img32.PixelSet(6, 5, TBpp32(0xFF0000FFu));
  engine.ConvertLayerDisableAlpha(nullptr);
  EXPECT_EQ(AllocatedTiles(layer->img32), int64_t(layer->img32.Cols()) * layer->img32.Rows());
  EXPECT_EQ(layer->img32.PixelGet(299, 199).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(layer->img32.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(layer->img32.PixelGet(6, 5).Word(), 0xFF0000FFu);
  const TBpp32 half = layer->img32.PixelGet(5, 5);
  EXPECT_EQ(half.a, 255);
  EXPECT_NEAR(half.r, 127, 1);
  EXPECT_EQ(layer->mip32.Level(7)->PixelGet(0, 0).a, 255);
  EXPECT_FALSE(engine.busy);

  // Only a 32-bit active layer is touched.
  CMangaLayer* l8 = Add(kLayer8bpp);
  engine.ConvertLayerDisableAlpha(nullptr);
  EXPECT_EQ(AllocatedTiles(l8->img8), 0);
  EXPECT_EQ(l8->type, kLayer8bpp);
}

TEST_F(ConvertTest, BrightnessBecomesTransparency) {
  CMangaLayer* layer = Add(kLayer32bpp);
  layer->img32.PixelSet(0, 0, TBpp32(0xFF000000u));
  layer->img32.PixelSet(1, 0, TBpp32(0xFFFFFFFFu));
  layer->img32.PixelSet(2, 0, TBpp32(0x80000000u));
  engine.ConvertLayerBright(TBpp32(0xFF00FF00u), nullptr);
  EXPECT_EQ(layer->img32.PixelGet(0, 0).Word(), 0xFF00FF00u);
  EXPECT_EQ(layer->img32.PixelGet(1, 0).a, 0);
  // A white pixel becomes transparent and black takes the given colour. Half black ends at alpha
  // (129 × 255) >> 8 = 128, and an unset pixel stays at alpha 0.
  EXPECT_EQ(layer->img32.PixelGet(2, 0).a, (129 * 255) >> 8);
  EXPECT_EQ(layer->img32.PixelGet(3, 0).a, 0);
}

// Baking replaces each value with 255 or 0 by the screen's dither bit at level 100, then clears
// the halftone type.
TEST_F(ConvertTest, FixHalftoneBakesTheScreen) {
  CMangaLayer* layer = Add(kLayer8bpp);
  layer->SetHalftone(kHalftoneCircle, 60, true);
  FillRect(layer->img8, 0, 0, 64, 64, 100);
  CHalftoneData screen;
  screen.Copy(&layer->halftone);
  engine.ConvertFixHalftone(nullptr);
  EXPECT_EQ(layer->halftoneType, kHalftoneNone);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(layer->img8.PixelGet(x, y).v, screen.DitherPixel(x, y, 100).Bit() ? 255 : 0);
    }
  }
  EXPECT_FALSE(engine.busy);

  // Without a screen there is nothing to bake and the grey stays.
  CMangaLayer* plain = Add(kLayer8bpp);
  FillRect(plain->img8, 0, 0, 10, 10, 100);
  engine.ConvertFixHalftone(nullptr);
  EXPECT_EQ(plain->img8.PixelGet(5, 5).v, 100);
}

// ForceGray drops the 8-bit layer's screen, sets its line value back to 60 from 85 and frees the
// 1-bit tiles that UpdateHalftone built. It makes the 1-bit layer 8-bit at 255 while keeping red,
// and makes the vector layer 32-bit. ForceColor then turns that red 8-bit layer into red 32-bit
// pixels. Folders are left alone throughout.
TEST_F(ConvertTest, ForceGrayAndForceColor) {
  CMangaLayer* l8 = Add(kLayer8bpp);
  l8->SetHalftone(kHalftoneCircle, 85, true);
  FillRect(l8->img8, 0, 0, 10, 10, 100);
  l8->UpdateHalftone();
  ASSERT_GT(AllocatedTiles(l8->img1), 0);
  CMangaLayer* l1 = Add(kLayer1bpp);
  l1->color = TBpp32(0xFFFF0000u);
  l1->img1.PixelSet(3, 3, TBpp1(1));
  CMangaLayer* vec = Add(kLayerVector);
  CMangaLayer* folder = Add(kLayerFolder);
  CMangaLayer* l32 = Add(kLayer32bpp);
  engine.ForceGrayLayer();
  EXPECT_EQ(l8->halftoneType, kHalftoneNone);
  EXPECT_EQ(l8->halftoneLine, 60);
  EXPECT_EQ(AllocatedTiles(l8->img1), 0);
  EXPECT_EQ(l1->type, kLayer8bpp);
  EXPECT_EQ(l1->img8.PixelGet(3, 3).v, 255);
  EXPECT_EQ(l1->color.Word(), 0xFFFF0000u);
  EXPECT_EQ(vec->type, kLayer32bpp);
  EXPECT_EQ(folder->type, kLayerFolder);
  EXPECT_EQ(l32->type, kLayer32bpp);

  engine.ForceColorLayer();
  EXPECT_EQ(l8->type, kLayer32bpp);
  EXPECT_EQ(l1->type, kLayer32bpp);
  EXPECT_EQ(l1->img32.PixelGet(3, 3).Word(), 0xFFFF0000u);
  EXPECT_EQ(folder->type, kLayerFolder);
}

}  // namespace
}  // namespace sarn
