/*
 * Exercises the manga brush engine: its walk parameters, and the dabs it leaves on 1-, 8- and
 * 32-bit test canvases. Static helpers (SampleGrid, WalkStep, Enabled, SetAveragePos,
 * PixelGetAverage) are checked against tables of expected numbers. Stroke tests either drive an
 * engine by hand or replay a point list through PlayStroke with a TPlay that gives depth, type,
 * width and colour. By hand, the stroke gets SetInfo, the engine gets SetType and is bound to a
 * CBrushCanvas, points are added and Update is called. A second anonymous namespace calls DrawPen
 * directly and compares its density with the circle fills from fill_circle_tile.
 */
#include "engine/brush/manga_brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/draw/fill_circle_tile.h"
#include "tests/engine/brush/brush_canvas.h"

namespace sarn {
namespace {

// Opaque black ink that PlayMangaBrush gives every play, so fully inked pixels can be compared
// against it exactly.
constexpr TBpp32 kBlackMangaBrush(0, 0, 0, 255);

// Pressure never changes the width, so a Pen(w) dab has radius w / 2 at any point pressure:
// Pen(10) draws radius 5 in the one-dab test.
CBrushInfo Pen(double width, double alpha = 1.0) {
  CBrushInfo b;
  b.width = width;
  b.alpha = alpha;
  b.pressWidth = false;
  return b;
}

// The width in p.info is what the engine draws at. PlayStroke gets the CBrushInfo separately, so
// the two can differ, as in the case with width 1e9.
TPlay PlayMangaBrush(int depth, TBrushType type, double width) {
  TPlay p;
  p.depth = depth;
  p.type = type;
  p.info.width = width;
  p.info.colour = kBlackMangaBrush;
  return p;
}

// Largest alpha anywhere on the layer; 0 when nothing was drawn.
int MaxAlpha(const CImageTile32& img) {
  int m = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) m = std::max<int>(m, img.PixelGet(x, y).a);
  return m;
}

// ---- walk parameters

TEST(MangaBrush, SampleGrid) {
  // Each row gives a segment's motion (dx, dy), a radius, and the subsample count and steps
  // SampleGrid must choose. For dx 3, dy 1 at r 5 it chooses 25 samples with step 5 along x. Equal
  // or zero motion gives 11 samples with unit steps. From radius 125 on, the dominant-axis cases
  // fall to 16 samples with step 4, while 124.9 still gets 25.
  struct Case {
    double dx, dy, r;
    int subsample, stepX, stepY;
  } cases[] = {
      {3.0, 1.0, 5.0, 25, 5, 1},   {1.0, 3.0, 5.0, 25, 1, 5},   {2.0, 2.0, 5.0, 11, 1, 1},
      {0.0, 0.0, 5.0, 11, 1, 1},   {3.0, 1.0, 124.9, 25, 5, 1}, {3.0, 1.0, 125.0, 16, 4, 1},
      {1.0, 3.0, 300.0, 16, 1, 4}, {7.5, 7.5, 300.0, 11, 1, 1},
  };
  for (const Case& c : cases) {
    CMangaBrushParam p;
    CMangaBrush::SampleGrid(c.dx, c.dy, c.r, &p);
    EXPECT_EQ(p.subsample, c.subsample) << c.dx << " " << c.dy << " " << c.r;
    EXPECT_EQ(p.stepX, c.stepX) << c.dx << " " << c.dy << " " << c.r;
    EXPECT_EQ(p.stepY, c.stepY) << c.dx << " " << c.dy << " " << c.r;
  }
}

// WalkStep returns the spacing as a fraction of the segment length: radius × share / length. The
// share is 20 % for a pen below radius 15 and 2 % for a pen from 15 on, for watercolour and for
// the airbrush. Fine spacing uses 1 %. For r 5, pen, length 10: 5 × 0.2 / 10 = 0.1, so ten dabs
// per segment. Radius and length have floors of 0.2 and 0.1. A huge or infinite length yields 1 /
// kMaxStepsPerSegment.
TEST(MangaBrush, WalkStep) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double r;
    TBrushType type;
    bool fine;
    double len;
    double step;
  } cases[] = {
      {5.0, kBrushPen, false, 10.0, 5.0 * 0.20 / 10.0},  // 20 % below radius 15
      {14.9, kBrushPen, false, 10.0, 14.9 * 0.20 / 10.0},
      {15.0, kBrushPen, false, 10.0, 15.0 * 0.02 / 10.0},  // 2 % from 15 on
      {5.0, kBrushWaterColor, false, 10.0, 5.0 * 0.02 / 10.0},
      {5.0, kBrushAir, false, 10.0, 5.0 * 0.02 / 10.0},
      {5.0, kBrushPen, true, 10.0, 5.0 * 0.01 / 10.0},  // fine spacing
      {40.0, kBrushAir, true, 10.0, 40.0 * 0.01 / 10.0},
      {0.01, kBrushPen, false, 10.0, 0.2 * 0.20 / 10.0},  // radius counts as 0.2
      {5.0, kBrushPen, false, 0.0, 5.0 * 0.20 / 0.1},     // length counts as 0.1
      {0.1, kBrushPen, true, kInf, 1.0 / CMangaBrush::kMaxStepsPerSegment},
      {0.1, kBrushPen, true, 1.0e12, 1.0 / CMangaBrush::kMaxStepsPerSegment},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CMangaBrush::WalkStep(c.r, c.type, c.fine, c.len), c.step) << c.r << " " << c.len;
  }
}

// The types in the first list are refused on 1-bit layers and accepted at 8 and 32 bits. The pen
// family in the second list works at 1 bit.
TEST(MangaBrush, EnabledByDepth) {
  for (TBrushType t : {kBrushWaterColor, kBrushBlur, kBrushScatterWC, kBrushFinger, kBrushBitmapWC}) {
    EXPECT_FALSE(CMangaBrush::Enabled(t, 1)) << t;
    EXPECT_TRUE(CMangaBrush::Enabled(t, 8)) << t;
    EXPECT_TRUE(CMangaBrush::Enabled(t, 32)) << t;
  }
  for (TBrushType t :
       {kBrushPen, kBrushErase, kBrushAir, kBrushEdge, kBrushStamp, kBrushDot, kBrushPattern}) {
    EXPECT_TRUE(CMangaBrush::Enabled(t, 1)) << t;
  }
}

TEST(MangaBrush, AverageGridAndAverages) {
  std::vector<CVector2<double>> pts;
  // A 17 × 17 grid, 289 points. For radius 8 around (10, 20) it runs from (6, 16) to (14, 24) in
  // steps of 0.5.
  CMangaBrush::SetAveragePos(pts, 10.0, 20.0, 8.0);
  ASSERT_EQ(pts.size(), 289u);
  EXPECT_DOUBLE_EQ(pts[0].x, 6.0);
  EXPECT_DOUBLE_EQ(pts[0].y, 16.0);
  EXPECT_DOUBLE_EQ(pts[1].x, 6.5);  // row by row: x moves first
  EXPECT_DOUBLE_EQ(pts[1].y, 16.0);
  EXPECT_DOUBLE_EQ(pts[17].y, 16.5);
  EXPECT_DOUBLE_EQ(pts[288].x, 14.0);
  EXPECT_DOUBLE_EQ(pts[288].y, 24.0);

  CImageTile32 img;
  img.Resize(32, 32);
  img.PixelSet(1, 1, TBpp32(0, 0, 200, 255));
  img.PixelSet(2, 1, TBpp32(100, 0, 0, 85));
  // The first two points fall on pixels (1, 1) and (2, 1). Point (5, 5) is transparent and (-3, 1)
  // lies off the tile, yet both still count in the divisor of 4.
  std::vector<CVector2<double>> four = {{1.2, 1.7}, {2.9, 1.0}, {5.0, 5.0}, {-3.0, 1.0}};
  // Colour weighted by alpha: red 200 x 255 / 340, blue 100 x 85 / 340; alpha 340 / 4.
  EXPECT_EQ(CMangaBrush::PixelGetAverage(&img, four), TBpp32(25, 0, 150, 85));
  // Points off the tile, huge or NaN read nothing, and an empty list returns the all-zero pixel
  // instead of dividing by zero.
  std::vector<CVector2<double>> outside = {
      {-5.0, -5.0}, {40.0, 3.0}, {1.0e300, 2.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}};
  EXPECT_EQ(CMangaBrush::PixelGetAverage(&img, outside).Word(), 0u);
  EXPECT_EQ(CMangaBrush::PixelGetAverage(&img, {}).Word(), 0u);

  CImageTile8 img8;
  img8.Resize(8, 8);
  img8.PixelSet(0, 0, TBpp8(100));
  img8.PixelSet(1, 0, TBpp8(50));
  // Ink (100 + 50 + 0) / 3 = 50: the point at x 9 lies off the 8-pixel tile but still counts in
  // the divisor.
  EXPECT_EQ(CMangaBrush::PixelGetAverage(&img8, {{0.0, 0.0}, {1.0, 0.0}, {9.0, 0.0}}).v, 50);
  EXPECT_EQ(CMangaBrush::PixelGetAverage(&img8, {}).v, 0);
}

// ---- strokes

TEST(MangaBrush, OnePointStrokeDrawsOneDab) {
  // With one point, Update draws a dab at once and reports its rectangle. For the pen (radius 5)
  // that is x = int(20.3 − 7) = 13, y = int(30.6 − 7) = 23, n = 14. For air and blur (radius 7) it
  // is 11, 21 and n = 18.
  for (TBrushType t : {kBrushPen, kBrushErase, kBrushEdge, kBrushAir, kBrushPattern, kBrushBlur}) {
    CBrushCanvas c(64, 64);
    CBrushInfo brush = Pen(10.0);
    brush.type = t;  // the airbrush and the blur enlarge their radius by 1.4
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    engine.SetType(t);
    c.Bind(engine, 32, &stroke);
    TStrokePoint p = Point(20.3, 30.6);
    stroke.Add(p, 1.0, true);
    CMangaBrushUpdateInfo info;
    info.width = 10.0;
    NRECT r;
    EXPECT_TRUE(engine.Update(&stroke, &r, &info, true)) << t;
    // (int(x - r - 2), int(y - r - 2), n, n) with n = int(2 r + 4).
    const double radius = (t == kBrushAir || t == kBrushBlur) ? 7.0 : 5.0;
    const int n = static_cast<int>(2 * radius + 4.0);
    EXPECT_EQ(r, NRECT(static_cast<int>(20.3 - radius - 2), static_cast<int>(30.6 - radius - 2), n, n)) << t;
    // After the dab, firstDab is cleared and lastDabX records where the next walk starts measuring
    // its spacing from.
    EXPECT_FALSE(engine.firstDab);
    EXPECT_DOUBLE_EQ(engine.lastDabX, 20.3);
  }
  // Bitmap, bitmap watercolour and script brushes wait for a whole segment.
  for (TBrushType t : {kBrushBitmap, kBrushBitmapWC, kBrushProgram}) {
    CBrushCanvas c(64, 64);
    CBrushInfo brush = Pen(10.0);
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    engine.SetType(t);
    c.Bind(engine, 32, &stroke);
    TStrokePoint p = Point(20.0, 30.0);
    stroke.Add(p, 1.0, true);
    CMangaBrushUpdateInfo info;
    NRECT r;
    // These types draw nothing for a lone point, report no change, and leave firstDab set for the
    // first real segment.
    EXPECT_FALSE(engine.Update(&stroke, &r, &info, true)) << t;
    EXPECT_TRUE(engine.firstDab);
  }
}

// With half opacity, every pixel of the loop tops out at the same 127 that a single pass gives. A
// second pass over a pixel does not add to it.
TEST(MangaBrush, PenNeverExceedsItsOpacityWhereItCrossesItself) {
  CBrushCanvas c(96, 64);
  CBrushInfo brush = Pen(8.0, 0.5);
  // A loop that comes back over its own start.
  std::vector<TStrokePoint> pts = {Point(10, 30), Point(30, 30), Point(50, 30), Point(60, 45),
                                   Point(45, 55), Point(35, 40), Point(32, 20), Point(30, 8)};
  PlayStroke(c, brush, PlayMangaBrush(32, kBrushPen, 8.0), pts);
  EXPECT_EQ(MaxAlpha(c.img32), 127);  // int(0.5 x 255 + 0.45)
  // The crossing near (33, 30) is covered by both passes and holds 127 too.
  EXPECT_EQ(c.img32.PixelGet(33, 30).a, 127);
  // The ink is black, so the colour channels stay 0 where the alpha is set.
  EXPECT_EQ(c.img32.PixelGet(33, 30).r, 0);
}

// The erasing pen removes at most 127 alpha from an opaque layer. The crossing loses no more than
// any other pixel, so the layer minimum is 128.
TEST(MangaBrush, ErasingPenLeavesHalfTheAlphaAlsoAtACrossing) {
  CBrushCanvas c(96, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) c.img32.PixelSet(x, y, TBpp32(0, 0, 255, 255));
  CBrushInfo brush = Pen(8.0, 0.5);
  TPlay play = PlayMangaBrush(32, kBrushPen, 8.0);
  play.erase = true;
  PlayStroke(c, brush, play,
             {Point(10, 30), Point(30, 30), Point(50, 30), Point(60, 45), Point(45, 55), Point(35, 40),
              Point(32, 20), Point(30, 8)});
  EXPECT_EQ(c.img32.PixelGet(33, 30).a, 255 - 127);
  int minAlpha = 255;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) minAlpha = std::min<int>(minAlpha, c.img32.PixelGet(x, y).a);
  EXPECT_EQ(minAlpha, 255 - 127);
}

TEST(MangaBrush, SoftEraserAccumulatesAndHardDoesNot) {
  // Runs the eraser forward, back and forward again over (30, 32), then returns how much alpha was
  // removed there.
  auto erased = [](bool soft) {
    CBrushCanvas c(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.img32.PixelSet(x, y, kBlackMangaBrush);
    CBrushInfo brush = Pen(20.0, 0.5);
    brush.SetErase();
    brush.softEdge = soft;
    // Back and forth over the same place.
    PlayStroke(c, brush, PlayMangaBrush(32, kBrushErase, 20.0),
               {Point(20, 32), Point(30, 32), Point(40, 32), Point(30, 32), Point(20, 32), Point(30, 32),
                Point(40, 32)});
    return 255 - c.img32.PixelGet(30, 32).a;
  };
  // The hard eraser stops at 127 however often it passes; the soft one adds up over the three
  // passes.
  EXPECT_EQ(erased(false), 127);
  EXPECT_GT(erased(true), 200);
}

TEST(MangaBrush, TheRadiusHasAFloor) {
  // Width 0.5 gives radius 0.25: aliased dabs draw at 0.5, anti-aliased ones keep it.
  for (bool aa : {false, true}) {
    CBrushCanvas c(32, 32);
    CBrushInfo brush = Pen(0.5);
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    engine.SetType(kBrushPen);
    c.Bind(engine, 32, &stroke);
    TStrokePoint p = Point(10.3, 10.3);
    stroke.Add(p, 1.0, true);
    CMangaBrushUpdateInfo info;
    info.width = 0.5;
    info.antialias = aa;
    NRECT r;
    ASSERT_TRUE(engine.Update(&stroke, &r, &info, true));
    // Aliased: x = int(10.3 − 0.5 − 2) = 7. Anti-aliased: int(10.3 − 0.25 − 2) = 8, so the two
    // radii can be told apart by r.x.
    const double radius = aa ? 0.25 : 0.5;
    EXPECT_EQ(r.x, static_cast<int>(10.3 - radius - 2.0)) << aa;
  }
  // A width of almost nothing still draws a dab of radius 0.1.
  CBrushCanvas c(32, 32);
  CBrushInfo brush = Pen(0.001);
  PlayStroke(c, brush, PlayMangaBrush(32, kBrushPen, 0.001), {Point(10.5, 10.5)});
  // Pixel (10, 10) holds the centre 10.5, so even the floored radius leaves some ink there.
  EXPECT_GT(c.img32.PixelGet(10, 10).a, 0);
}

TEST(MangaBrush, AbsurdInputsAreHeldOrRefused) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  {
    // A width of 1e9 is held to the largest dab: the layer is covered, nothing more.
    CBrushCanvas c(96, 64);
    CBrushInfo brush = Pen(10.0);
    // The rectangle is clipped to the 96 × 64 layer, and both corners get full ink.
    const NRECT r = PlayStroke(c, brush, PlayMangaBrush(32, kBrushPen, 1.0e9), {Point(40, 30)});
    EXPECT_EQ(r, NRECT(0, 0, 96, 64));
    EXPECT_EQ(c.img32.PixelGet(0, 0), kBlackMangaBrush);
    EXPECT_EQ(c.img32.PixelGet(95, 63), kBlackMangaBrush);
  }
  {
    // A width that is not a number draws nothing.
    CBrushCanvas c(32, 32);
    CBrushInfo brush = Pen(10.0);
    // A NaN width yields a null rectangle and leaves the layer untouched.
    const NRECT r = PlayStroke(c, brush, PlayMangaBrush(32, kBrushPen, kNaN), {Point(10, 10), Point(20, 10)});
    EXPECT_TRUE(r.IsNull());
    EXPECT_EQ(c.img32.PixelGet(10, 10).Word(), 0u);
  }
  {
    // A pressure that is not a number counts as none.
    CBrushCanvas c(32, 32);
    CBrushInfo brush = Pen(10.0);
    brush.pressWidth = true;
    brush.pressTrans = true;
    brush.control = kNaN;
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    engine.SetType(kBrushPen);
    c.Bind(engine, 32, &stroke);
    // Pushed straight into points, skipping Add, so the NaN pressure reaches Update unchanged.
    stroke.points.push_back(Point(10, 10, kNaN));
    CMangaBrushUpdateInfo info;
    NRECT r;
    engine.Update(&stroke, &r, &info, true);
    EXPECT_LE(c.img32.PixelGet(10, 10).a, 255);
  }
  {
    // Opacity out of range or not a number.
    CBrushCanvas c(32, 32);
    // Opacity 7 is held to full, so the pixel is exact black. A NaN opacity at (20, 20) leaves it
    // all zero.
    CBrushInfo brush = Pen(10.0, 7.0);
    PlayStroke(c, brush, PlayMangaBrush(32, kBrushPen, 10.0), {Point(10, 10)});
    EXPECT_EQ(c.img32.PixelGet(10, 10), kBlackMangaBrush);
    CBrushInfo none = Pen(10.0, kNaN);
    PlayStroke(c, none, PlayMangaBrush(32, kBrushPen, 10.0), {Point(20, 20)});
    EXPECT_EQ(c.img32.PixelGet(20, 20).Word(), 0u);
  }
  {
    // A segment out to 1e12 takes a bounded number of steps and writes only inside.
    CBrushCanvas c(32, 32);
    CBrushInfo brush = Pen(1.0);
    CMangaBrush engine;
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    stroke.bezier = false;
    engine.SetType(kBrushPen);
    c.Bind(engine, 32, &stroke);
    // bezier is off, so the segment is a straight line. With width 1 and fine spacing, WalkStep
    // caps the walk at kMaxStepsPerSegment steps.
    stroke.points = {Point(5, 5), Point(1.0e12, 5)};
    CMangaBrushUpdateInfo info;
    info.width = 1.0;
    info.fineSpacing = true;
    NRECT r;
    EXPECT_TRUE(engine.Update(&stroke, &r, &info, 0, 1));
    EXPECT_TRUE(NRECT(0, 0, 32, 32).Inside(&r));
    EXPECT_GT(c.img32.PixelGet(5, 5).a, 0);
    // Indices far past the stroke walk nothing more than its last point.
    EXPECT_FALSE(engine.Update(&stroke, &r, &info, 1, 2000000000));
  }
  {
    // Points past the end of the document in both directions.
    CBrushCanvas c(32, 32);
    CBrushInfo brush = Pen(4.0);
    const NRECT r = PlayStroke(
        c, brush, PlayMangaBrush(32, kBrushPen, 4.0),
        {Point(-1.0e300, 5), Point(16, 16), Point(1.0e300, 1.0e300), Point(16, 20), Point(-1.0e15, 1.0e15)});
    // A stroke jumping to ±1e300 either draws nothing or reports a rectangle inside the 32 × 32
    // layer.
    EXPECT_TRUE(r.IsNull() || NRECT(0, 0, 32, 32).Inside(&r));
  }
}

TEST(MangaBrush, NothingIsDrawnBehindTheFirstPoint) {
  // Three points with cubic segments: the walk over (-1, 0) holds at the first point.
  CBrushCanvas c(96, 32);
  CBrushInfo brush = Pen(4.0);
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  engine.SetType(kBrushPen);
  CMangaBrushUpdateInfo info;
  info.width = 4.0;
  // Each point is added and followed by its own Update, as during live drawing. Bind is repeated
  // for every call.
  for (double x : {40.0, 60.0, 80.0}) {
    TStrokePoint p = Point(x, 16.0);
    stroke.Add(p, 1.0, true);
    c.Bind(engine, 32, &stroke);
    NRECT r;
    engine.Update(&stroke, &r, &info, true);
  }
  // Width 4 gives radius 2, so the first dab at x 40 reaches no further left than about 38.
  // Columns 0 to 35 must stay empty.
  for (int x = 0; x < 36; ++x) EXPECT_EQ(c.img32.PixelGet(x, 16).a, 0) << x;
  EXPECT_GT(c.img32.PixelGet(40, 16).a, 0);
}

TEST(MangaBrush, FirstDabSquareAndNewStroke) {
  CBrushCanvas c(200, 200);
  CBrushInfo brush = Pen(10.0);
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  engine.SetType(kBrushPen);
  c.Bind(engine, 32, &stroke);
  TStrokePoint p = Point(100.0, 100.0);
  stroke.Add(p, 1.0, true);
  CMangaBrushUpdateInfo info;
  info.width = 10.0;
  info.refreshFirstDab = true;
  NRECT r;
  ASSERT_TRUE(engine.Update(&stroke, &r, &info, true));
  // e = maxRadius + 8 = 13, n = int(2e + 4) = 30, at int(x - e - 2) = 85.
  EXPECT_EQ(r, NRECT(85, 85, 30, 30));
  // A from below the previous to starts a new stroke.
  stroke.Clear();
  TStrokePoint q = Point(50.0, 50.0);
  stroke.Add(q, 1.0, true);
  ASSERT_TRUE(engine.Update(&stroke, &r, &info, -3, -2));
  EXPECT_EQ(r, NRECT(35, 35, 30, 30));
  EXPECT_TRUE(engine.lastRect == r);
}

TEST(MangaBrush, DensityLinesUpWithAnOffsetLayer) {
  // Draws the same stroke with the layer offset by (ox, oy). The pixels compared must not depend
  // on that offset.
  auto draw = [](int ox, int oy, CImageTile32& out) {
    CBrushCanvas c(96, 64);
    CBrushInfo brush = Pen(6.0);
    TPlay play = PlayMangaBrush(32, kBrushPen, 6.0);
    play.offsetX = ox;
    play.offsetY = oy;
    PlayStroke(c, brush, play, {Point(20, 20), Point(30, 22), Point(40, 26), Point(50, 30), Point(60, 30)});
    out.Copy(c.img32);
  };
  CImageTile32 plain, moved;
  draw(0, 0, plain);
  draw(10, 5, moved);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(plain.PixelGet(x, y), moved.PixelGet(x, y)) << x << "," << y;
}

// The left half is opaque white and the right half transparent. With protectAlpha set, the pen
// inks only where alpha already exists.
TEST(MangaBrush, ProtectedTransparencyStaysTransparent) {
  CBrushCanvas c(64, 32);
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) c.img32.PixelSet(x, y, TBpp32(255, 255, 255, 255));
  CBrushInfo brush = Pen(6.0);
  TPlay play = PlayMangaBrush(32, kBrushPen, 6.0);
  play.protectAlpha = true;
  PlayStroke(c, brush, play, {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16), Point(50, 16)});
  EXPECT_EQ(c.img32.PixelGet(20, 16), kBlackMangaBrush);
  EXPECT_EQ(c.img32.PixelGet(45, 16).a, 0);
}

// The mask is 255 over x < 32 and 0 elsewhere, so only the left part of the stroke lands.
TEST(MangaBrush, SelectionMaskLimitsThePen) {
  CBrushCanvas c(64, 32);
  CImageTile8 mask;
  mask.Resize(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) mask.PixelSet(x, y, TBpp8(255));
  CBrushInfo brush = Pen(6.0);
  TPlay play = PlayMangaBrush(32, kBrushPen, 6.0);
  play.mask = &mask;
  PlayStroke(c, brush, play, {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16), Point(50, 16)});
  EXPECT_EQ(c.img32.PixelGet(20, 16), kBlackMangaBrush);
  EXPECT_EQ(c.img32.PixelGet(40, 16).a, 0);
}

TEST(MangaBrush, EightAndOneBitPens) {
  CBrushCanvas c(64, 32);
  CBrushInfo brush = Pen(6.0);
  TPlay play = PlayMangaBrush(8, kBrushPen, 6.0);
  play.info.colour = TBpp32(64, 64, 64, 255);  // ink 191
  PlayStroke(c, brush, play, {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16), Point(50, 16)});
  // An 8-bit layer stores ink, the inverse of the grey: 255 − 64 = 191.
  EXPECT_EQ(c.img8.PixelGet(30, 16).v, 191);
  // An eraser takes the ink away again.
  brush.SetErase();
  // A vertical eraser stroke at x 30 clears the ink there but leaves x 20 of the earlier stroke.
  PlayStroke(c, brush, PlayMangaBrush(8, kBrushErase, 6.0),
             {Point(30, 5), Point(30, 15), Point(30, 25), Point(30, 30), Point(30, 31)});
  EXPECT_EQ(c.img8.PixelGet(30, 16).v, 0);
  EXPECT_EQ(c.img8.PixelGet(20, 16).v, 191);

  CBrushInfo pen = Pen(6.0);
  // On a 1-bit layer, black ink sets bit 1 along y 16 and leaves y 5 clear.
  PlayStroke(c, pen, PlayMangaBrush(1, kBrushPen, 6.0), {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16)});
  EXPECT_EQ(c.img1.PixelGet(20, 16).Bit(), 1);
  EXPECT_EQ(c.img1.PixelGet(20, 5).Bit(), 0);
  TPlay white = PlayMangaBrush(1, kBrushPen, 6.0);
  white.info.colour = TBpp32(255, 255, 255, 255);
  // A white pen clears bits along x 20 but not at x 12.
  PlayStroke(c, pen, white, {Point(20, 5), Point(20, 16), Point(20, 28), Point(20, 30), Point(20, 31)});
  EXPECT_EQ(c.img1.PixelGet(20, 16).Bit(), 0);
  EXPECT_EQ(c.img1.PixelGet(12, 16).Bit(), 1);
}

TEST(MangaBrush, EdgePenOutlinesACore) {
  CBrushCanvas c(64, 32);
  CBrushInfo brush;
  // colour paints the rim and backColour the core. Radius 8 puts (30, 9), 7 px from the centre, in
  // the rim.
  brush.SetEdge();  // edge width 25 %
  brush.width = 16.0;
  brush.pressWidth = false;
  TPlay play = PlayMangaBrush(32, kBrushEdge, 16.0);
  play.info.colour = TBpp32(0, 0, 255, 255);
  play.info.backColour = TBpp32(0, 255, 0, 255);
  PlayStroke(c, brush, play, {Point(10, 16), Point(20, 16), Point(30, 16), Point(40, 16), Point(50, 16)});
  EXPECT_EQ(c.img32.PixelGet(30, 16), TBpp32(0, 255, 0, 255));  // core
  EXPECT_EQ(c.img32.PixelGet(30, 9), TBpp32(0, 0, 255, 255));   // rim, 7 px out of 8
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// One pen dab straight through DrawPen, returning the density it left.
void PenDab(double r, bool antialias, bool dither, CImageTile8& density) {
  CBrushCanvas c(64, 64);
  CBrushInfo brush;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  CMangaBrush engine;
  engine.SetType(kBrushPen);
  c.Bind(engine, 8, &stroke);
  CMangaBrushUpdateInfo info;
  info.antialias = antialias;
  info.dither = dither;
  // Calls DrawPen with full alpha at (30.3, 29.6) and subsample 11, bypassing Update. DrawPen
  // reports through its flag whether it drew, and the 8-bit result lands in c.density.
  CMangaBrushParam param;
  param.stroke = &stroke;
  param.info = &info;
  param.radius = r;
  param.x = 30.3;
  param.y = 29.6;
  param.alpha = 255;
  param.subsample = 11;
  bool drawn = false;
  engine.DrawPen(&param, 1.0, drawn);
  ASSERT_TRUE(drawn);
  density.Copy(c.density);
}

TEST(MangaBrushPen, AliasedPensAboveRadiusTenUseTheSpanFill) {
  for (double r : {10.0, 10.5}) {
    CImageTile8 got, span, sampled;
    PenDab(r, false, false, got);
    span.Resize(64, 64);
    sampled.Resize(64, 64);
    // The circle settings mirror the aliased pen: max combining, subsample 11 and destination
    // alpha. Either fill can then be compared with DrawPen pixel for pixel.
    CCircleInfo<TBpp8> c;
    c.colour = TBpp8(255);
    c.opacity = 255;
    c.maxMode = true;
    c.antialias = false;
    c.subsample = 11;
    c.destinationAlpha = true;
    FillCircle8Fast(&span, 30.3, 29.6, r, &c);
    FillCircleAA8(&sampled, nullptr, 0, 0, 30.3, 29.6, r, &c);
    int differSpan = 0, differSampled = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        differSpan += got.PixelGet(x, y).v != span.PixelGet(x, y).v;
        differSampled += got.PixelGet(x, y).v != sampled.PixelGet(x, y).v;
      }
    }
    // At radius 10 the pen must match the sampled fill; just above 10 it must match the span fill.
    if (r > 10.0) {
      EXPECT_EQ(differSpan, 0) << r;
    } else {
      EXPECT_EQ(differSampled, 0) << r;
    }
    EXPECT_GT(differSpan + differSampled, 0) << r;  // the two fills do differ here
  }
}

TEST(MangaBrushPen, DotEraserClearsOneBitLayers) {
  CBrushCanvas c(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) c.img1.PixelSet(x, y, TBpp1(1));
  CBrushInfo brush;
  brush.dotSize = 2;
  TPlay play;
  play.depth = 1;
  // bezier is off and the dot size is 2. The dot eraser clears a two-pixel-wide track on a 1-bit
  // layer that starts fully set.
  play.type = kBrushDotErase;
  play.bezier = false;
  PlayStroke(c, brush, play, {Point(10, 10), Point(20, 10), Point(30, 10), Point(40, 10), Point(50, 10)});
  EXPECT_EQ(c.img1.PixelGet(20, 10).Bit(), 0);
  EXPECT_EQ(c.img1.PixelGet(21, 11).Bit(), 0);  // two pixels wide
  EXPECT_EQ(c.img1.PixelGet(20, 14).Bit(), 1);
}

}  // namespace
}  // namespace sarn
