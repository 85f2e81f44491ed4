/*
 * Exercises CMangaBrush's blur, clone stamp, finger, pattern, airbrush and watercolour kinds on
 * the 32-, 8- and 1-bit layers of a CBrushCanvas. Most tests play whole strokes through PlayStroke
 * with settings from the Play and Brush helpers. Others bind an engine by hand (Sync, SetInfo,
 * SetType, Bind, then Update) to reach states a whole stroke does not, such as rebuilding one
 * rectangle twice or setting a texture. BltStamp is also called directly on bare layers.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/draw/fill_circle_tile.h"
#include "tests/engine/brush/brush_canvas.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

constexpr TBpp32 kBlack(0, 0, 0, 255);
constexpr TBpp32 kWhite(255, 255, 255, 255);

// The colour is black unless a test overrides it afterwards.
TPlay Play(int depth, TBrushType type, double width) {
  TPlay p;
  p.depth = depth;
  p.type = type;
  p.info.width = width;
  p.info.colour = kBlack;
  return p;
}

// pressWidth is cleared for every brush built here.
CBrushInfo Brush(TBrushType type, double width, double alpha = 1.0) {
  CBrushInfo b;
  b.SetType(type);
  b.width = width;
  b.alpha = alpha;
  b.pressWidth = false;
  return b;
}

// Columns below Width() / 2 get left and the rest get right. On a 64-wide layer that is columns 0
// to 31 and 32 to 63, so the edge lies between columns 31 and 32.
void FillHalves(CImageTile32& img, TBpp32 left, TBpp32 right) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.PixelSet(x, y, x < img.Width() / 2 ? left : right);
}

// Five points 10 pixels apart along y = 16, from x 10 to x 50.
const std::vector<TStrokePoint> kAcross = {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16),
                                           Point(50, 16)};

TEST(MangaBrushRebuild, BlurSoftensAnEdgeUnderTheStroke) {
  CBrushCanvas c(64, 32);
  FillHalves(c.img32, kBlack, kWhite);
  CBrushInfo brush = Brush(kBrushBlur, 10.0);
  brush.property.value[0] = 100;
  PlayStroke(c, brush, Play(32, kBrushBlur, 10.0),
             {Point(32, 4), Point(32, 10), Point(32, 16), Point(32, 22), Point(32, 28)});
  const TBpp32 p = c.img32.PixelGet(32, 16);
  EXPECT_GT(p.r, 0);
  EXPECT_LT(p.r, 255);
  EXPECT_EQ(p.a, 255);
  EXPECT_EQ(c.img32.PixelGet(5, 16), kBlack);
  EXPECT_EQ(c.img32.PixelGet(60, 16), kWhite);
}

TEST(MangaBrushRebuild, BlurOverTheSameRectangleStillShowsItsDabs) {
  CBrushCanvas c(64, 32);
  FillHalves(c.img32, kBlack, kWhite);
  c.Sync();
  CBrushInfo brush = Brush(kBrushBlur, 10.0, 0.3);
  brush.property.value[0] = 100;
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  engine.SetType(kBrushBlur);
  c.Bind(engine, 32, &stroke);
  TStrokePoint p = Point(32, 16);
  stroke.Add(p, 1.0, true);
  CMangaBrushUpdateInfo info;
  info.width = 10.0;
  NRECT r;
  // The rebuild calls below reuse r, so the engine's lastRect must already equal the rectangle
  // Update reported.
  ASSERT_TRUE(engine.Update(&stroke, &r, &info, -3, -2));
  ASSERT_TRUE(engine.lastRect == r);
  const TBpp32 once = c.img32.PixelGet(31, 16);
  // The same rectangle again with nothing new: nothing changes.
  engine.UpdateBlt32(&brush, &info, &r);
  EXPECT_EQ(c.img32.PixelGet(31, 16), once);
  // Another dab in the same place raises the density: the rebuild shows it although
  // its rectangle equals the previous one.
  CCircleInfo<TBpp8> more;
  more.colour = TBpp8(255);
  more.opacity = 255;
  // The density layer is raised directly, with a full disc of radius 7 around the dab. Between the
  // two rebuilds only the density changes, while r and lastRect stay the same.
  FillCircleAA8(&c.density, nullptr, 0, 0, 32.0, 16.0, 7.0, &more);
  engine.UpdateBlt32(&brush, &info, &r);
  EXPECT_GT(c.img32.PixelGet(31, 16).r, once.r);
}

TEST(MangaBrushRebuild, EightBitBlur) {
  CBrushCanvas c(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) c.img8.PixelSet(x, y, TBpp8(255));
  CBrushInfo brush = Brush(kBrushBlur, 10.0);
  PlayStroke(c, brush, Play(8, kBrushBlur, 10.0),
             {Point(32, 4), Point(32, 10), Point(32, 16), Point(32, 22), Point(32, 28)});
  EXPECT_GT(c.img8.PixelGet(32, 16).v, 0);
  EXPECT_LT(c.img8.PixelGet(31, 16).v, 255);
  EXPECT_EQ(c.img8.PixelGet(5, 16).v, 255);
  EXPECT_EQ(c.img8.PixelGet(60, 16).v, 0);
}

TEST(MangaBrushRebuild, BltStampCopiesThroughTheDensity) {
  CImageTile32 target, source;
  CImageTile8 density;
  target.Resize(32, 16);
  source.Resize(32, 16);
  density.Resize(40, 20);
  source.PixelSet(12, 5, TBpp32(0, 0, 255, 255));
  // Density in document coordinates, at the layer position plus (2, 1).
  density.PixelSet(4, 4, TBpp8(128));
  density.PixelSet(31, 11, TBpp8(255));
  const NRECT all(0, 0, 32, 16);
  // After the density come the source offset (10, 2) from layer to source, then the layer's
  // position (2, 1) in density coordinates.
  CMangaBrush::BltStamp(&target, &source, &all, &density, 10, 2, 2, 1);
  // Layer (2, 3) reads density (4, 4) and source (12, 5).
  EXPECT_EQ(target.PixelGet(2, 3), TBpp32(0, 0, 255, 128));
  // Layer (29, 10) reads source (39, 12): outside, transparent, nothing written.
  EXPECT_EQ(target.PixelGet(29, 10).Word(), 0u);
  // Only the tile holding (2, 3) was allocated. The transparent read at (29, 10) allocated
  // nothing.
  EXPECT_EQ(CountTiles(target), 1);
}

TEST(MangaBrushRebuild, CloneStampOnEachDepth) {
  // 32-bit: the source is the before-stroke copy, transparent beyond the layer.
  CBrushCanvas c(64, 32);
  FillHalves(c.img32, TBpp32(), kWhite);
  CBrushInfo brush = Brush(kBrushPen, 6.0);
  // With offset 32, a dab at x 20 copies from x 52 in the white half.
  brush.stampOffsetX = 32;
  PlayStroke(c, brush, Play(32, kBrushStamp, 6.0), kAcross);
  EXPECT_EQ(c.img32.PixelGet(20, 16), kWhite);
  // Row 5 is 11 rows from a stroke of width 6, so it stays transparent.
  EXPECT_EQ(c.img32.PixelGet(20, 5).Word(), 0u);
  EXPECT_EQ(c.img32.PixelGet(50, 16), kWhite);  // its source at 82 is outside: unchanged

  // 8-bit at opacity one half: one dab writes the copy at half strength, once.
  CBrushInfo half = Brush(kBrushPen, 6.0, 128.0 / 255.0);
  half.stampOffsetX = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) c.img8.PixelSet(x, y, TBpp8(255));
  PlayStroke(c, half, Play(8, kBrushStamp, 6.0), {Point(20, 16)});
  // Opacity 128 over an empty pixel copying 255 gives 128 once, not 128 x 128 / 255.
  EXPECT_EQ(c.img8.PixelGet(20, 16).v, 128);
  // The source wraps around the layer: from 50 + 32 to 18, in the empty half.
  PlayStroke(c, half, Play(8, kBrushStamp, 6.0), {Point(50, 8)});
  // The pixel at (50, 8) held 255. A zero copied at opacity 128 leaves 255 x 127 / 255.
  EXPECT_EQ(c.img8.PixelGet(50, 8).v, Div255(255 * 127));
  // Overlapping dabs of one stroke add up, and copy what earlier dabs stamped.
  PlayStroke(c, half, Play(8, kBrushStamp, 6.0), kAcross);
  // Dabs 10 apart with width 6 overlap, and later dabs copy what earlier ones stamped, pushing the
  // value past one dab's 128.
  EXPECT_GT(c.img8.PixelGet(30, 16).v, 200);

  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) c.img1.PixelSet(x, y, TBpp1(1));
  // At full opacity the 1-bit copy takes the set bit from x 52.
  PlayStroke(c, brush, Play(1, kBrushStamp, 6.0), {Point(20, 16)});
  EXPECT_EQ(c.img1.PixelGet(20, 16).Bit(), 1);
  PlayStroke(c, brush, Play(1, kBrushStamp, 6.0), {Point(50, 8)});
  // The source wraps to x 18, where no bit is set, so the set bit at (50, 8) is cleared.
  EXPECT_EQ(c.img1.PixelGet(50, 8).Bit(), 0);
}

TEST(MangaBrushRebuild, FingerDabsNeverExceed250) {
  CBrushCanvas c(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 12; ++x) c.img8.PixelSet(x, y, TBpp8(255));
  c.Sync();
  CBrushInfo brush = Brush(kBrushFinger, 8.0);
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.bezier = false;
  engine.SetType(kBrushFinger);
  c.Bind(engine, 8, &stroke);
  CMangaBrushUpdateInfo info;
  info.width = 8.0;
  // The first Update sees only the starting point. It sets where the finger picks up ink before
  // any dab is placed at (30, 16).
  stroke.points = {Point(6, 16)};
  NRECT r;
  ASSERT_TRUE(engine.Update(&stroke, &r, &info, -2, -1));
  // One dab at (30, 16) from the ink around (6, 16): at most 250 of 255.
  stroke.points = {Point(6, 16), Point(30, 16)};
  ASSERT_TRUE(engine.Update(&stroke, &r, &info, 1, 2));
  EXPECT_EQ(c.img8.PixelGet(30, 16).v, 250);
  // A stroke of overlapping dabs pulls the ink along.
  CBrushCanvas d(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 12; ++x) d.img8.PixelSet(x, y, TBpp8(255));
  PlayStroke(d, brush, Play(8, kBrushFinger, 8.0),
             {Point(6, 16), Point(14, 16), Point(22, 16), Point(30, 16), Point(38, 16)});
  // Ink from columns 0 to 11 reaches column 20 only by being carried along by successive dabs.
  EXPECT_GT(d.img8.PixelGet(20, 16).v, 0);
  // Column 60 lies beyond the last dab at 38 plus its radius, so it stays empty.
  EXPECT_EQ(d.img8.PixelGet(60, 16).v, 0);
}

TEST(MangaBrushRebuild, PatternWithItsTip) {
  CStrokeMaterialMulti tips;
  // A 2 x 2 tip with black on its diagonal and transparent elsewhere.
  CImage32 tip(2, 2);
  tip.Fill(TBpp32());
  tip.PixelSet(0, 0, kBlack);
  tip.PixelSet(1, 1, kBlack);
  ASSERT_TRUE(tips.Set(&tip, 0));
  CBrushInfo brush = Brush(kBrushPattern, 8.0);
  brush.tips = &tips;
  CBrushCanvas c(64, 32);
  PlayStroke(c, brush, Play(32, kBrushPattern, 8.0), kAcross);
  // A checkerboard of the tip's black under the stroke.
  EXPECT_EQ(c.img32.PixelGet(20, 16), kBlack);
  EXPECT_EQ(c.img32.PixelGet(21, 16).a, 0);
  EXPECT_EQ(c.img32.PixelGet(21, 17), kBlack);
  // With the foreground colour the grey tip becomes the alpha of that colour.
  brush.property.value[0] = 1;
  TPlay red = Play(32, kBrushPattern, 8.0);
  red.info.colour = TBpp32(0, 0, 255, 255);
  PlayStroke(c, brush, red, kAcross);
  EXPECT_EQ(c.img32.PixelGet(20, 16), TBpp32(0, 0, 255, 255));
  EXPECT_EQ(c.img32.PixelGet(21, 16).a, 0);
  // No tip: nothing.
  CBrushInfo bare = Brush(kBrushPattern, 8.0);
  CBrushCanvas empty(64, 32);
  PlayStroke(empty, bare, Play(32, kBrushPattern, 8.0), kAcross);
  // Without tips the stroke allocates no tile at all.
  EXPECT_EQ(CountTiles(empty.img32), 0);
}

TEST(MangaBrushRebuild, PatternOnOneBitWithALightTextureClearsBits) {
  CBrushCanvas c(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) c.img1.PixelSet(x, y, TBpp1(1));
  CImage32 light(4, 4);
  light.Fill(TBpp32(240, 240, 240, 255));
  CBrushInfo brush = Brush(kBrushPattern, 8.0);
  c.Sync();
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  engine.SetType(kBrushPattern);
  // The pattern here comes from the texture set below, not from a tip.
  engine.SetPatternTip(false);
  engine.SetTexture(&light, nullptr, nullptr);
  CMangaBrushUpdateInfo info;
  info.width = 8.0;
  for (const TStrokePoint& q : kAcross) {
    TStrokePoint p = q;
    stroke.Add(p, 1.0, true);
    // Points are added one at a time, and Bind is repeated before each Update.
    c.Bind(engine, 1, &stroke);
    NRECT r;
    engine.Update(&stroke, &r, &info, true);
  }
  EXPECT_EQ(c.img1.PixelGet(20, 16).Bit(), 0);
  // Row 2 is 14 rows from the stroke, outside a width of 8, so its bit stays set.
  EXPECT_EQ(c.img1.PixelGet(20, 2).Bit(), 1);
}

TEST(MangaBrushRebuild, PatternOnEightBitInksAndErases) {
  CImage8 grey(2, 1);
  grey.PixelSet(0, 0, TBpp8(200));
  grey.PixelSet(1, 0, TBpp8(40));
  CBrushCanvas c(64, 32);
  CBrushInfo brush = Brush(kBrushPattern, 8.0);
  auto play = [&](bool erase) {
    // Each pass calls Sync and ClearWork and builds a new engine, so the erase pass starts from
    // the inked layer and no engine state carries over.
    c.Sync();
    c.ClearWork();
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    engine.SetType(kBrushPattern);
    engine.erase = erase;
    engine.SetPatternTip(false);
    engine.SetTexture(nullptr, &grey, nullptr);
    CMangaBrushUpdateInfo info;
    info.width = 8.0;
    for (const TStrokePoint& q : kAcross) {
      TStrokePoint p = q;
      stroke.Add(p, 1.0, true);
      c.Bind(engine, 8, &stroke);
      NRECT r;
      engine.Update(&stroke, &r, &info, true);
    }
  };
  play(false);
  // The 2 x 1 texture repeats along x: even columns take 200 and odd columns 40.
  EXPECT_EQ(c.img8.PixelGet(20, 16).v, 200);
  EXPECT_EQ(c.img8.PixelGet(21, 16).v, 40);
  play(true);
  EXPECT_EQ(c.img8.PixelGet(20, 16).v, 0);
  EXPECT_EQ(c.img8.PixelGet(21, 16).v, 0);
}

TEST(MangaBrushRebuild, AirbrushOnOneBitAlwaysDithers) {
  CBrushCanvas c(64, 64);
  CBrushInfo brush = Brush(kBrushAir, 40.0);
  TPlay play = Play(1, kBrushAir, 40.0);
  // Dithering is switched off in the settings, yet the 1-bit result must still dither.
  play.info.dither = false;
  PlayStroke(c, brush, play, {Point(32, 32)});
  // Soft dabs dither: the middle is mostly ink, the rim only partly.
  int rimSet = 0, rimAll = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
      // The ring from 16 to 24 pixels straddles the rim of a dab of width 40, radius 20.
      if (d > 16.0 && d < 24.0) {
        ++rimAll;
        rimSet += c.img1.PixelGet(x, y).Bit();
      }
    }
  }
  EXPECT_EQ(c.img1.PixelGet(32, 32).Bit(), 1);
  EXPECT_GT(rimSet, 0);
  // Some rim bits set and some clear shows a dithered falloff rather than a hard edge.
  EXPECT_LT(rimSet, rimAll);
}

TEST(MangaBrushRebuild, AirbrushBuildsUpInThePaintWork) {
  CBrushCanvas c(64, 32);
  CBrushInfo brush = Brush(kBrushAir, 10.0, 0.3);
  PlayStroke(c, brush, Play(32, kBrushAir, 10.0), kAcross);
  const int once = c.img32.PixelGet(30, 16).a;
  EXPECT_GT(once, 0);
  // Back and forth: the dabs add up within the stroke.
  CBrushCanvas d(64, 32);
  // This path crosses (30, 16) four times, where the straight stroke places one point there, so
  // more dabs build up.
  PlayStroke(d, brush, Play(32, kBrushAir, 10.0),
             {Point(10, 16), Point(30, 16), Point(50, 16), Point(30, 16), Point(10, 16), Point(30, 16),
              Point(50, 16)});
  EXPECT_GT(d.img32.PixelGet(30, 16).a, once);
}

TEST(MangaBrushRebuild, WatercolourPicksUpTheCanvas) {
  CBrushCanvas c(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) c.img32.PixelSet(x, y, TBpp32(0, 0, 255, 255));
  CBrushInfo brush = Brush(kBrushWaterColor, 10.0);
  brush.property.value[0] = 100;  // mixing
  brush.property.value[1] = 50;   // the paint starts half canvas, half brush
  TPlay play = Play(32, kBrushWaterColor, 10.0);
  play.info.colour = TBpp32(255, 0, 0, 255);
  PlayStroke(c, brush, play, kAcross);
  // Blue paint over red canvas: it starts half and half and drifts toward the
  // canvas as it goes.
  const TBpp32 p = c.img32.PixelGet(40, 16);
  EXPECT_GT(p.r, 128);
  EXPECT_GT(p.b, 0);
  EXPECT_EQ(p.a, 255);

  // The same settings on an 8-bit layer must also leave ink under the stroke.
  CBrushCanvas e(64, 32);
  TPlay eight = Play(8, kBrushWaterColor, 10.0);
  PlayStroke(e, brush, eight, kAcross);
  EXPECT_GT(e.img8.PixelGet(30, 16).v, 0);
}

}  // namespace
}  // namespace sarn
