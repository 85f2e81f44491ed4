/*
 * Checks the engine's whole-document transforms on a 300 x 200 canvas: anchored resize and its
 * offset rule, trim to a rectangle, resample, quarter turns, flips and the half turn. Each test
 * sets pixels or mask levels at known document points, runs the transform, and reads them back
 * where the mapping sends them. This shows that every layer kind, the selection with its mipmap
 * and outline, and the comic guide follow the canvas. Several tests turn or flip back again to
 * show the transform is undone exactly, and the busy flag must be clear afterwards.
 */
#include <gtest/gtest.h>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/tile_bytes.h"
#include "tests/engine/document/engine_layers_fixture.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

class TransformTest : public ::testing::Test, public EngineLayersFixture {
 protected:
  TransformTest() : EngineLayersFixture(300, 200) {}
};

TEST_F(TransformTest, TrimOffsetByAnchor) {
  // Anchors number a 3 x 3 grid row by row, with column anchor % 3 and row anchor / 3; x and y are
  // where the new frame's top-left falls in old document coordinates.
  struct Case {
    int W, H, w, h, anchor, x, y;
  };
  // Centred cases fit W/2 - w/2 with each half rounded down: 100/2 - 51/2 = 25 and 100/2 - 151/2 =
  // -25; far edges take W - w, as in 101 - 50 = 51.
  const Case cases[] = {
      {100, 100, 200, 100, 4, -50, 0}, {100, 100, 200, 100, 8, -100, 0}, {100, 100, 51, 51, 4, 25, 25},
      {101, 99, 50, 50, 0, 0, 0},      {101, 99, 50, 50, 1, 25, 0},      {101, 99, 50, 50, 2, 51, 0},
      {101, 99, 50, 50, 3, 0, 24},     {101, 99, 50, 50, 5, 51, 24},     {101, 99, 50, 50, 6, 0, 49},
      {101, 99, 50, 50, 7, 25, 49},    {101, 99, 50, 50, 8, 51, 49},     {100, 100, 151, 151, 4, -25, -25},
  };
  for (const Case& c : cases) {
    engine.width = c.W;
    engine.height = c.H;
    int x = 777, y = 777;
    engine.TrimOffset(c.w, c.h, c.anchor, &x, &y);
    EXPECT_EQ(x, c.x) << c.W << " " << c.w << " anchor " << c.anchor;
    EXPECT_EQ(y, c.y) << c.H << " " << c.h << " anchor " << c.anchor;
  }
  // Anchors 9 and -1 are off the grid and must leave the 777 sentinels untouched.
  int x = 777, y = 777;
  engine.TrimOffset(10, 10, 9, &x, &y);
  engine.TrimOffset(10, 10, -1, &x, &y);
  EXPECT_EQ(x, 777);
  EXPECT_EQ(y, 777);
}

TEST_F(TransformTest, ResizeKeepsContentAtTheAnchor) {
  engine.width = 100;
  engine.height = 100;
  CMangaLayer* layer = Add(kLayer32bpp);
  layer->img32.PixelSet(10, 10, TBpp32(0xFF0000FFu));
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 10, 10, 5, 5, 255);

  // An anchor outside the nine positions is refused and changes nothing.
  EXPECT_FALSE(engine.Resize(200, 200, 9, nullptr));
  EXPECT_EQ(engine.width, 100);
  EXPECT_EQ(layer->img32.PixelGet(10, 10).Word(), 0xFF0000FFu);

  // Anchor 0 pins the top-left, so content keeps its coordinates; the layer may be wider than the
  // canvas, hence only a lower bound on its width.
  ASSERT_TRUE(engine.Resize(200, 200, 0, nullptr));
  EXPECT_EQ(engine.width, 200);
  EXPECT_EQ(engine.height, 200);
  EXPECT_EQ(layer->img32.PixelGet(10, 10).Word(), 0xFF0000FFu);
  EXPECT_GE(layer->Width(), 200);
  EXPECT_EQ(s->mask.Width(), 200);
  EXPECT_EQ(s->mask.PixelGet(12, 12).v, 255);

  // With a centre anchor from 200 to 300, the old canvas starts at 300/2 - 200/2 = 50, so (10, 10)
  // moves to (60, 60) and the mask block leaves (12, 12) empty.
  ASSERT_TRUE(engine.Resize(300, 300, 4, nullptr));
  EXPECT_EQ(layer->img32.PixelGet(60, 60).Word(), 0xFF0000FFu);
  EXPECT_EQ(s->mask.PixelGet(62, 62).v, 255);
  EXPECT_EQ(s->mask.PixelGet(12, 12).v, 0);
  EXPECT_FALSE(engine.busy);
}

TEST_F(TransformTest, TrimCropsLayersAndSelections) {
  CMangaLayer* layer = Add(kLayer8bpp);
  layer->img8.PixelSet(150, 120, TBpp8(200));
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 140, 110, 20, 20, 255);
  // The crop starts at (100, 100), so layer pixel (150, 120) becomes (50, 20) and the mask block's
  // corner (140, 110) becomes (40, 10), with column 39 lying outside it.
  const NRECT r(100, 100, 80, 50);
  ASSERT_TRUE(engine.Trim(&r, nullptr));
  EXPECT_EQ(engine.width, 80);
  EXPECT_EQ(engine.height, 50);
  EXPECT_EQ(layer->img8.PixelGet(50, 20).v, 200);
  EXPECT_EQ(s->mask.Width(), 80);
  EXPECT_EQ(s->mask.PixelGet(40, 10).v, 255);
  EXPECT_EQ(s->mask.PixelGet(39, 10).v, 0);
  EXPECT_FALSE(engine.Trim(nullptr, nullptr));
}

TEST_F(TransformTest, ResampleScalesEverything) {
  CMangaLayer* layer = Add(kLayer32bpp);
  FillRect(layer->img32, 100, 50, 10, 10, TBpp32(0xFF00FF00u));
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 100, 50, 10, 10, 255);
  // Doubling both sides maps the 10 x 10 block at (100, 50) onto 20 x 20 at (200, 100), so (205,
  // 105) is inside it and (195, 105) is to its left.
  ASSERT_TRUE(engine.Resample(600, 400, nullptr));
  EXPECT_EQ(engine.width, 600);
  EXPECT_EQ(engine.height, 400);
  EXPECT_EQ(layer->img32.PixelGet(205, 105).Word(), 0xFF00FF00u);
  EXPECT_EQ(layer->img32.PixelGet(195, 105).a, 0);
  EXPECT_EQ(s->mask.Width(), 600);
  EXPECT_EQ(s->mask.PixelGet(205, 105).v, 255);
  EXPECT_EQ(engine.Dpi(), 600);
  EXPECT_FALSE(engine.busy);
}

TEST_F(TransformTest, QuarterTurnMovesLayersIntoTheTurnedCanvas) {
  CMangaLayer* full = Add(kLayer32bpp);
  full->img32.PixelSet(10, 20, TBpp32(0xFF112233u));
  CMangaLayer* big = Add(kLayer32bpp);
  big->Initialize(400, 300);
  big->ofsx = -100;
  big->ofsy = -50;
  big->img32.PixelSet(150, 100, TBpp32(0xFF445566u));  // document (50, 50)
  CMangaLayer* text = Add(kLayerText);
  text->ofsx = 7;
  text->ofsy = 9;
  CMangaLayer* vec = Add(kLayerVector);
  CMangaLayer* folder = Add(kLayerFolder);
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 0, 0, 30, 10, 255);

  ASSERT_TRUE(engine.Rotate(0, nullptr));
  // Folders take the turned canvas size.
  EXPECT_EQ(folder->width, 200);
  EXPECT_EQ(folder->height, 300);
  EXPECT_EQ(engine.width, 200);
  EXPECT_EQ(engine.height, 300);
  EXPECT_EQ(full->Width(), 200);
  EXPECT_EQ(full->Height(), 300);
  EXPECT_EQ(full->ofsx, 0);
  EXPECT_EQ(full->ofsy, 0);
  // Clockwise: document (x, y) goes to (H - 1 - y, x).
  EXPECT_EQ(full->img32.PixelGet(179, 10).Word(), 0xFF112233u);
  // The 400 x 300 layer at (-100, -50) spans document y -50..249, so its new x starts at 199 - 249
  // = -50 and its old x range gives ofsy -100; document (50, 50) lands at (149, 50), which is
  // layer pixel (199, 150).
  EXPECT_EQ(big->Width(), 300);
  EXPECT_EQ(big->Height(), 400);
  EXPECT_EQ(big->ofsx, -50);
  EXPECT_EQ(big->ofsy, -100);
  EXPECT_EQ(big->img32.PixelGet(149 + 50, 50 + 100).Word(), 0xFF445566u);
  // Text layers keep their offset, while vector layers take the turned canvas size.
  EXPECT_EQ(text->ofsx, 7);
  EXPECT_EQ(text->ofsy, 9);
  EXPECT_EQ(vec->width, 200);
  EXPECT_EQ(vec->height, 300);
  // The selection turned with its outline and levels.
  EXPECT_EQ(s->mask.Width(), 200);
  EXPECT_EQ(s->mask.Height(), 300);
  // The 30 x 10 mask block at the origin becomes x 190..199, y 0..29; mipmap level 1 is half size,
  // so its top-right is (99, 0).
  EXPECT_EQ(s->mask.PixelGet(199, 0).v, 255);
  EXPECT_EQ(s->mask.PixelGet(190, 29).v, 255);
  EXPECT_EQ(s->mask.PixelGet(189, 29).v, 0);
  EXPECT_EQ(s->mipmap.Level(1)->Width(), 100);
  EXPECT_EQ(s->mipmap.Level(1)->PixelGet(99, 0).v, 255);
  EXPECT_FALSE(s->ants.segments.empty());
  EXPECT_EQ(s->ants.maskWidth, 200);
  EXPECT_FALSE(engine.busy);

  // A quarter turn back restores every pixel and offset.
  ASSERT_TRUE(engine.Rotate(1, nullptr));
  EXPECT_EQ(engine.width, 300);
  EXPECT_EQ(full->img32.PixelGet(10, 20).Word(), 0xFF112233u);
  EXPECT_EQ(big->ofsx, -100);
  EXPECT_EQ(big->ofsy, -50);
  EXPECT_EQ(big->img32.PixelGet(150, 100).Word(), 0xFF445566u);
  EXPECT_EQ(s->mask.PixelGet(29, 9).v, 255);
  EXPECT_EQ(s->mask.PixelGet(30, 9).v, 0);
}

TEST_F(TransformTest, FlipsAndHalfTurn) {
  struct Case {
    int type;
    int x, y;        // where document (10, 20) goes on the 300 x 200 canvas
    int ofsx, ofsy;  // of a 200 x 100 layer at (30, 40)
  };
  // Type 2 mirrors x (299 - 10 = 289), type 3 mirrors y (199 - 20 = 179) and type 4 does both; the
  // 200 x 100 layer at (30, 40) moves to 300 - 230 = 70 across and 200 - 140 = 60 down.
  const Case cases[] = {
      {2, 289, 20, 70, 40},
      {3, 10, 179, 30, 60},
      {4, 289, 179, 70, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh document per case keeps the flips from piling up across cases.
    EngineLayersFixture f(300, 200);
    CMangaLayer* full = f.Add(kLayer1bpp);
    full->img1.PixelSet(10, 20, TBpp1(1));
    CMangaLayer* part = f.Add(kLayer8bpp);
    part->Initialize(200, 100);
    part->ofsx = 30;
    part->ofsy = 40;
    part->img8.PixelSet(0, 0, TBpp8(9));
    ASSERT_TRUE(f.engine.Rotate(c.type, nullptr));
    EXPECT_EQ(f.engine.width, 300);
    EXPECT_EQ(f.engine.height, 200);
    EXPECT_EQ(full->img1.PixelGet(c.x, c.y).Bit(), 1);
    EXPECT_EQ(part->ofsx, c.ofsx);
    EXPECT_EQ(part->ofsy, c.ofsy);
    // Document (30, 40) stays on the same document point after the turn.
    const int dx = c.type == 3 ? 30 : 299 - 30;
    const int dy = c.type == 2 ? 40 : 199 - 40;
    EXPECT_EQ(part->img8.PixelGet(dx - part->ofsx, dy - part->ofsy).v, 9);
    // The same flip again restores the layer.
    ASSERT_TRUE(f.engine.Rotate(c.type, nullptr));
    EXPECT_EQ(full->img1.PixelGet(10, 20).Bit(), 1);
    EXPECT_EQ(part->ofsx, 30);
    EXPECT_EQ(part->ofsy, 40);
    EXPECT_EQ(part->img8.PixelGet(0, 0).v, 9);
  }
}

TEST_F(TransformTest, ComicGuideFollowsAQuarterTurnOfASinglePage) {
  for (bool spread : {false, true}) {
    SCOPED_TRACE(spread);
    EngineLayersFixture f(300, 200);
    CMangaComicGuide& g = f.engine.comicGuide;
    g.enabled = true;
    g.spread = spread;
    g.innerWidth = 1.0;
    g.innerHeight = 2.0;
    g.outerWidth = 3.0;
    g.outerHeight = 4.0;
    // On a single page the quarter turn swaps each guide width with its height; a spread keeps
    // them as set.
    ASSERT_TRUE(f.engine.Rotate(1, nullptr));
    EXPECT_DOUBLE_EQ(g.innerWidth, spread ? 1.0 : 2.0);
    EXPECT_DOUBLE_EQ(g.innerHeight, spread ? 2.0 : 1.0);
    EXPECT_DOUBLE_EQ(g.outerWidth, spread ? 3.0 : 4.0);
    EXPECT_DOUBLE_EQ(g.outerHeight, spread ? 4.0 : 3.0);
  }
}

TEST_F(TransformTest, UnknownTypeTurnsNothing) {
  CMangaLayer* layer = Add(kLayer32bpp);
  layer->img32.PixelSet(10, 20, TBpp32(0xFF112233u));
  CMangaSelect* s = AddSelect();
  FillRect(s->mask, 0, 0, 30, 10, 255);
  // Type 5 is no known turn: the call still succeeds but changes nothing, the outline included.
  ASSERT_TRUE(engine.Rotate(5, nullptr));
  EXPECT_EQ(engine.width, 300);
  EXPECT_EQ(layer->img32.PixelGet(10, 20).Word(), 0xFF112233u);
  EXPECT_EQ(s->mask.PixelGet(29, 9).v, 255);
  EXPECT_FALSE(s->ants.segments.empty());
}

}  // namespace
}  // namespace sarn
