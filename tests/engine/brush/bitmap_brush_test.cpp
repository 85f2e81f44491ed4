// The tip brush types: mip level and scratch size of a tip, the spacing of bitmap
// tips, the running particle count of the scatter types, rotation and protected
// transparency.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/brush/stroke_material_multi.h"
#include "platform/random.h"
#include "tests/engine/brush/brush_canvas.h"

namespace sarn {
namespace {

// A 16 x 16 opaque black tip with a transparent border.
std::unique_ptr<CStrokeMaterialMulti> Tips() {
  auto tips = std::make_unique<CStrokeMaterialMulti>();
  CImage32 img;
  img.Resize(16, 16);
  // The image is filled transparent first, so only the 12 x 12 centre (2 to 13) carries alpha.
  img.Fill(TBpp32());
  for (int y = 2; y < 14; ++y) {
    for (int x = 2; x < 14; ++x) img.PixelSet(x, y, TBpp32(0, 0, 0, 255));
  }
  tips->Set(&img, 0);
  return tips;
}

TEST(BitmapBrushTest, MipLevelOfATipScale) {
  const struct {
    double s;
    int level;
    double scale;
  } kCases[] = {
      {0.6, 0, 0.6}, {1.5, 0, 1.5}, {0.5, 1, 1.0}, {0.3, 1, 0.6}, {0.2, 2, 0.8}, {0.001, 7, 0.128},
  };
  for (const auto& c : kCases) {
    double scale = 0.0;
    EXPECT_EQ(CMangaBrush::MipLevel(c.s, &scale), c.level) << c.s;
    EXPECT_NEAR(scale, c.scale, 1e-12) << c.s;
  }
}

TEST(BitmapBrushTest, ScratchSizeIsEvenPlusTwo) {
  const struct {
    int w, h;
    double scale;
    int mw, mh;
  } kCases[] = {
      {10, 10, 1.0, 12, 12},
      {11, 11, 1.0, 14, 14},
      {10, 20, 0.5, 8, 12},
      {16, 16, 0.3, 8, 8},
  };
  for (const auto& c : kCases) {
    int mw = 0, mh = 0;
    // MwMh rounds the scaled size up to even and adds 2: 11 → 12 + 2 = 14; at 0.5, 10 x 20 → 5 x
    // 10 → 8 x 12; 16 × 0.3 = 4.8 → 6 + 2 = 8.
    CMangaBrush::MwMh(c.w, c.h, c.scale, 0.0, &mw, &mh);
    EXPECT_EQ(mw, c.mw) << c.w << "x" << c.h << " at " << c.scale;
    EXPECT_EQ(mh, c.mh) << c.w << "x" << c.h << " at " << c.scale;
  }
}

// One scatter call on a bound 32-bit layer.
struct TScatter {
  // A 64 x 64 canvas with the stroke's only point at its centre (32, 32).
  CBrushCanvas canvas{64, 64};
  CBrushInfo brush;
  CBrushStroke stroke;
  CMangaBrush engine;
  CMangaBrushUpdateInfo info;
  CMangaBrushParam param;

  explicit TScatter(TBrushType t) {
    brush.SetType(t);
    stroke.SetInfo(&brush);
    TStrokePoint first = Point(32, 32);
    stroke.Add(first, 1.0, true);
    engine.SetType(t);
    canvas.Bind(engine, 32, &stroke);
    // Cleared after binding so the calls run with firstDab false; the rotation test sets it back
    // to true.
    engine.firstDab = false;
    param.stroke = &stroke;
    param.info = &info;
    param.radius = 10.0;
    param.x = 32.0;
    param.y = 32.0;
  }
  bool Call(double distance) {
    param.distance = distance;
    bool drawn = false;
    if (brush.type == kBrushScatter) {
      // The third argument is the travel in radii (distance / 10 here). Scatter and scatter
      // watercolour have separate entry points, chosen by the brush type.
      engine.DrawScatter(&param, 0, distance / param.radius, 0.0, drawn);
    } else {
      engine.DrawScatterWC(&param, 0, distance / param.radius, 0.0, drawn);
    }
    return drawn;
  }
  // Counts the pixels with nonzero alpha on the 32-bit layer.
  int Inked() const {
    int n = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) n += canvas.img32.PixelGet(x, y).a != 0;
    }
    return n;
  }
};

TEST(BitmapBrushTest, ScatterCountsParticlesByTravel) {
  const struct {
    int strength;
    double distance;
    bool tips;
    double left;
    bool drawn;
  } kCases[] = {
      // Half a radius at strength 20 adds 1.25: one particle, 0.25 kept.
      {20, 5.0, true, 0.25, true},
      // A radius at strength 100 adds 57.5.
      {100, 10.0, true, 0.5, true},
      // Without tips the particles are skipped but still counted off.
      {100, 10.0, false, 0.5, false},
      {20, 1.0, true, 0.25, false},
  };
  // SRand(5) reseeds before each case so particle placement repeats. In the last case a tenth of a
  // radius at strength 20 adds 0.25, short of one particle, so nothing is drawn and 0.25 carries
  // over.
  for (const auto& c : kCases) {
    SRand(5);
    TScatter s(kBrushScatter);
    s.brush.property.value[0] = c.strength;
    std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
    if (c.tips) s.brush.tips = tips.get();
    EXPECT_EQ(s.Call(c.distance), c.drawn) << c.strength << " " << c.distance;
    // scatterDistance keeps only the fractional particle left for the next call, e.g. 57.5 → 0.5.
    EXPECT_DOUBLE_EQ(s.brush.scatterDistance, c.left) << c.strength << " " << c.distance;
    EXPECT_EQ(s.Inked() > 0, c.drawn);
  }
}

TEST(BitmapBrushTest, ScatterWatercolourWithoutTipsKeepsItsCount) {
  TScatter s(kBrushScatterWC);
  s.brush.property.value[0] = 20;
  s.brush.scatterDistance = 0.75;
  // Without tips the watercolour scatter leaves the carried 0.75 alone. With tips, 0.75 + 1.25 =
  // 2.0 gives two particles and leaves 0.0.
  EXPECT_FALSE(s.Call(5.0));
  EXPECT_DOUBLE_EQ(s.brush.scatterDistance, 0.75);
  std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
  s.brush.tips = tips.get();
  EXPECT_TRUE(s.Call(5.0));
  EXPECT_DOUBLE_EQ(s.brush.scatterDistance, 0.0);
  EXPECT_GT(s.Inked(), 0);
}

TEST(BitmapBrushTest, RandomRotationWidensTheFirstDabSquare) {
  for (int randomRotation : {0, 1}) {
    SRand(9);
    TScatter s(kBrushBitmap);
    std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
    s.brush.tips = tips.get();
    s.brush.property.value[1] = 0;
    s.brush.property.value[2] = randomRotation;
    s.engine.firstDab = true;
    bool drawn = false;
    s.engine.DrawBitmap(&s.param, 0, 1.0, 0.0, drawn);
    EXPECT_TRUE(drawn);
    // With rotation off (value[1] = 0) the scale stays 1.0. Random rotation raises it to 1.42,
    // just above √2 ≈ 1.414, the ratio of a square's diagonal to its side.
    EXPECT_DOUBLE_EQ(s.param.scale, randomRotation ? 1.42 : 1.0);
  }
}

// A straight stroke 200 pixels long with a tip of radius 20.
int BitmapDabs(int interval) {
  // A width of 40 gives the radius of 20. The 21 points 10 px apart run from x 20 to 220, and
  // pressWidth off keeps the width fixed. The tip material's order counter is returned as the
  // number of tips drawn.
  CBrushCanvas canvas(240, 64);
  CBrushInfo brush;
  brush.SetBitmap();
  brush.property.value[0] = interval;
  brush.pressWidth = false;
  std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
  brush.tips = tips.get();
  TPlay play;
  play.type = kBrushBitmap;
  play.bezier = false;
  play.info.width = 40.0;
  std::vector<TStrokePoint> pts;
  for (int i = 0; i <= 20; ++i) pts.push_back(Point(20.0 + 10.0 * i, 32.0));
  PlayStroke(canvas, brush, play, pts);
  return tips->order;
}

TEST(BitmapBrushTest, BitmapIntervalSpacesTheTips) {
  // Interval 50: a tip every radius (20 px); interval 5: every tenth of a radius.
  const int wide = BitmapDabs(50);
  // 200 px at one tip per 20 px is about 10, checked within 9 to 12.
  EXPECT_GE(wide, 9);
  EXPECT_LE(wide, 12);
  // 200 px at one tip per 2 px is about 100, checked within 90 to 110.
  const int close = BitmapDabs(5);
  EXPECT_GE(close, 90);
  EXPECT_LE(close, 110);
}

TEST(BitmapBrushTest, ProtectedTransparencyAddsNoAlpha) {
  for (bool protect : {false, true}) {
    CBrushCanvas canvas(96, 64);
    // Row 40 starts grey at alpha 100, under the stroke at y 36 with width 30.
    for (int x = 0; x < 96; ++x) canvas.img32.PixelSet(x, 40, TBpp32(200, 200, 200, 100));
    CBrushInfo brush;
    brush.SetBitmap();
    std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
    brush.tips = tips.get();
    TPlay play;
    play.type = kBrushBitmap;
    play.protectAlpha = protect;
    play.info.width = 30.0;
    std::vector<TStrokePoint> pts;
    for (int i = 0; i < 8; ++i) pts.push_back(Point(10.0 + 10.0 * i, 36.0));
    PlayStroke(canvas, brush, play, pts);
    int gained = 0;
    bool darkened = false;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        const TBpp32 p = canvas.img32.PixelGet(x, y);
        // A row-40 pixel counts as gained only above its starting alpha of 100; every other pixel
        // counts above 0.
        gained += p.a > (y == 40 ? 100 : 0);
        // Row 40 must darken in both runs, which shows that the protected stroke still painted.
        darkened |= y == 40 && p.r < 200;
      }
    }
    EXPECT_EQ(gained == 0, protect);
    EXPECT_TRUE(darkened);
  }
}

TEST(BitmapBrushTest, TipTypesDrawOnTheirDepths) {
  const struct {
    TBrushType type;
    int depth;
  } kCases[] = {
      {kBrushBitmap, 8}, {kBrushBitmap, 1}, {kBrushScatter, 8}, {kBrushScatter, 1},
      {kBrushBitmapWC, 32}, {kBrushBitmapWC, 8}, {kBrushScatterWC, 8},
  };
  // Each tip type on its listed depth must ink more than 20 pixels over eight points. Depths 1 and
  // 8 read the value channel, depth 32 reads alpha, and SRand(3) makes the scatter types repeat.
  for (const auto& c : kCases) {
    SRand(3);
    CBrushCanvas canvas(96, 64);
    CBrushInfo brush;
    brush.SetType(c.type);
    std::unique_ptr<CStrokeMaterialMulti> tips = Tips();
    brush.tips = tips.get();
    TPlay play;
    play.type = c.type;
    play.depth = c.depth;
    play.info.width = 20.0;
    std::vector<TStrokePoint> pts;
    for (int i = 0; i < 8; ++i) pts.push_back(Point(10.0 + 10.0 * i, 32.0));
    PlayStroke(canvas, brush, play, pts);
    int inked = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        if (c.depth == 32) inked += canvas.img32.PixelGet(x, y).a != 0;
        if (c.depth == 8) inked += canvas.img8.PixelGet(x, y).v != 0;
        if (c.depth == 1) inked += canvas.img1.PixelGet(x, y).v != 0;
      }
    }
    EXPECT_GT(inked, 20) << c.type << " on " << c.depth;
  }
}

}  // namespace
}  // namespace sarn
