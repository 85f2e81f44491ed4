#include "engine/filters/filter_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/filters/filter_ryusen.h"
#include "engine/filters/filter_uni.h"
#include "platform/random.h"

namespace sarn {
namespace {

// Inked pixels in column x.
int ColumnInk(const CImageTile8& img, int x) {
  int n = 0;
  for (int y = 0; y < img.Height(); ++y) n += img.PixelGet(x, y).v >= 128;
  return n;
}

// Draws one generator into an 8-bit image of w x h at the given scale and clip.
using TDraw = std::function<void(CImageTile8* dst, double scale, const NRECT& clip, uint32_t seed)>;

void ConfigureCommon(CFilterLineBase& g, const NRECT& clip) {
  g.clipRect = clip;
  g.length = 0.9;
  g.width = 6.0;
  g.density = 0.8;
  g.lengthRandom = 0.5;
  g.spacingRandom = 0.7;
  g.widthRandom = 0.3;
  g.waveCount = 3;
  g.wavePower = 0.05;
}

TEST(EffectLines, APreviewAtAQuarterWithAClipShowsTheFullResultsLines) {
  const NRECT canvas(0, 0, 400, 320);
  const TDraw draws[] = {
      [&](CImageTile8* dst, double scale, const NRECT& clip, uint32_t seed) {
        CFilterLine g;
        ConfigureCommon(g, clip);
        g.aspect = 0.3;
        NRECT r = canvas;
        SRand(seed);
        g.Rasterlize(dst, &r, scale, 180.0, 150.0, TBpp8(255));
      },
      [&](CImageTile8* dst, double scale, const NRECT& clip, uint32_t seed) {
        CFilterUni g;
        ConfigureCommon(g, clip);
        g.offsetRandom = 0.1;
        g.length = 0.6;
        NRECT r = canvas;
        SRand(seed);
        g.Rasterlize(dst, &r, scale, 300.0, 220.0, TBpp8(255));
      },
      [&](CImageTile8* dst, double scale, const NRECT& clip, uint32_t seed) {
        CFilterRyusen g;
        ConfigureCommon(g, clip);
        g.angle = 0.4;
        NRECT r = canvas;
        SRand(seed);
        g.Rasterlize(dst, &r, scale, TBpp8(255));
      },
  };
  // The clip in document pixels; compared well inside it, so that lines dropped for
  // lying beyond it cannot reach the compared area.
  const NRECT clip(100, 80, 200, 160);
  const int x0 = (100 + 40) / 4, x1 = (300 - 40) / 4, y0 = (80 + 40) / 4, y1 = (240 - 40) / 4;
  for (size_t k = 0; k < std::size(draws); ++k) {
    CImageTile8 full, preview, unclipped, other;
    full.Resize(400, 320);
    other.Resize(400, 320);
    preview.Resize(100, 80);
    unclipped.Resize(100, 80);
    draws[k](&full, 1.0, NRECT(), 77);
    draws[k](&other, 1.0, NRECT(), 78);
    draws[k](&preview, 0.25, clip, 77);
    draws[k](&unclipped, 0.25, NRECT(), 77);
    // The clip only drops lines: inside it the preview is the unclipped preview.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        ASSERT_EQ(preview.PixelGet(x, y).v, unclipped.PixelGet(x, y).v) << k << ": " << x << "," << y;
    // Outside it lines were dropped.
    int culled = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) culled += preview.PixelGet(x, y).v < unclipped.PixelGet(x, y).v;
    EXPECT_GT(culled, 0) << k;
    // And it is the full result downscaled (area average), up to anti-aliasing.
    double diff = 0, otherDiff = 0, ink = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        int sum = 0, otherSum = 0;
        for (int dy = 0; dy < 4; ++dy) {
          for (int dx = 0; dx < 4; ++dx) {
            sum += full.PixelGet(4 * x + dx, 4 * y + dy).v;
            otherSum += other.PixelGet(4 * x + dx, 4 * y + dy).v;
          }
        }
        diff += std::abs(sum / 16.0 - preview.PixelGet(x, y).v);
        otherDiff += std::abs(otherSum / 16.0 - preview.PixelGet(x, y).v);
        ink += preview.PixelGet(x, y).v;
        ++n;
      }
    }
    EXPECT_GT(ink / n, 20.0) << k;  // there are lines to compare
    EXPECT_LT(diff / n, 10.0) << k;  // and they are the same lines,
    EXPECT_GT(otherDiff, 5 * diff) << k;  // unlike those of another seed
  }
}

TEST(EffectLines, AspectStretchesTheConcentrationFigure) {
  struct TCase {
    double aspect, across, down;  // reach in units of R
  };
  const TCase cases[] = {{1.0, 1.5, 0.75}, {-1.0, 0.75, 1.5}, {0.0, 1.0, 1.0}};
  for (const TCase& c : cases) {
    CFilterLine g;
    g.aspect = c.aspect;
    g.length = 0.05;
    g.lengthRandom = 0;
    g.spacingRandom = 0;
    g.width = 0.5;
    g.density = 1.0;
    g.antialias = false;
    g.offsetX = g.offsetY = -150;  // target pixel = document + 150
    CImageTile8 dst;
    dst.Resize(400, 400);
    NRECT r(0, 0, 100, 100);
    SRand(1);
    g.Rasterlize(&dst, &r, 1.0, 50.0, 50.0, TBpp8(255));
    const double R = std::hypot(50.0, 50.0);
    const NRECT ink = dst.AllocatedRectDetail();
    EXPECT_NEAR(ink.x, 200 - c.across * R, 2.0) << c.aspect;
    EXPECT_NEAR(ink.x + ink.width, 200 + c.across * R, 2.0) << c.aspect;
    EXPECT_NEAR(ink.y, 200 - c.down * R, 2.0) << c.aspect;
    EXPECT_NEAR(ink.y + ink.height, 200 + c.down * R, 2.0) << c.aspect;
  }
}

TEST(EffectLines, SpeedLinesRunFromTheFarSideAtTheirSpacing) {
  // Angle 0 on 200 x 100: centre (100, 50), R = hypot(100, 50); spacing width / density.
  CFilterRyusen g;
  g.lineMode = true;
  g.length = 1.0;
  g.lengthRandom = 0;
  g.spacingRandom = 0;
  g.width = 1.0;
  g.density = 0.1;
  g.offsetX = -20;
  g.offsetY = -100;
  CImageTile1 dst;
  dst.Resize(260, 320);
  NRECT r(0, 0, 200, 100);
  SRand(5);
  g.Rasterlize(&dst, &r, 1.0, TBpp1(1));
  const double R = std::hypot(100.0, 50.0);
  const int firstRow = static_cast<int>(50 - R + 100 + 0.5);  // R above the centre
  const int firstCol = static_cast<int>(100 - R + 20);         // on the circle's far left
  const int lines = static_cast<int>(std::ceil(2 * R / 1.0 * 0.1));
  for (int i = 0; i < lines; ++i) {
    const int y = firstRow + 10 * i;
    EXPECT_EQ(dst.PixelGet(firstCol, y).Bit(), 1) << i;
    EXPECT_EQ(dst.PixelGet(firstCol - 1, y).Bit(), 0) << i;
    EXPECT_EQ(dst.PixelGet(firstCol + 200, y).Bit(), 1) << i;
    EXPECT_EQ(dst.PixelGet(firstCol + 100, y + 1).Bit(), 0) << i;
  }
  EXPECT_EQ(dst.PixelGet(firstCol + 100, firstRow + 10 * lines).Bit(), 0);
  EXPECT_EQ(dst.PixelGet(firstCol + 100, firstRow - 10).Bit(), 0);
}

TEST(EffectLines, FlashSpikeShapesFollowTheTapers) {
  // density so low that there is exactly one spike, at angle 0: from x = cx + 50
  // (inner) to cx + 100 (outer), half-width 10.
  struct TCase {
    bool outer, inner;
    double centre;
    int nearOuter, nearInner;  // inked rows in the columns 4 px from either end
  };
  const TCase cases[] = {
      {false, false, 0.5, 21, 21},  // a band of constant width
      {true, true, 0.0, 19, 1},     // a diamond widest at its outer end, pointed inward
      {false, true, 0.5, 19, 1},    // pointed inward only
      {true, false, 0.5, 1, 19},    // pointed outward only
  };
  for (const TCase& c : cases) {
    CFilterUni g;
    g.taperOuter = c.outer;
    g.taperInner = c.inner;
    g.taperCentre = c.centre;
    g.length = 0.5;
    g.lengthRandom = 0;
    g.spacingRandom = 0;
    g.width = 10.0;
    g.density = 0.001;
    g.antialias = false;
    CImageTile8 dst;
    dst.Resize(300, 200);
    NRECT r(0, 0, 200, 200);
    SRand(3);
    g.Rasterlize(&dst, &r, 1.0, 100.0, 100.0, TBpp8(255));
    EXPECT_NEAR(ColumnInk(dst, 196), c.nearOuter, 2) << c.outer << c.inner;
    EXPECT_NEAR(ColumnInk(dst, 154), c.nearInner, 2) << c.outer << c.inner;
    EXPECT_EQ(ColumnInk(dst, 145), 0);
    EXPECT_EQ(ColumnInk(dst, 205), 0);
  }
}

TEST(EffectLines, UnusableParametersDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    double width, density, scale, length;
  };
  const TCase cases[] = {{0, 0.5, 1, 0.5},    {-2, 0.5, 1, 0.5}, {nan, 0.5, 1, 0.5}, {10, 0, 1, 0.5},
                         {10, -1, 1, 0.5},    {10, inf, 1, 0.5}, {10, 0.5, 0, 0.5}, {10, 0.5, nan, 0.5},
                         {10, 0.5, 1, nan},   {1e-12, 0.5, 1, 0.5}};
  for (const TCase& c : cases) {
    CImageTile8 a, b, s;
    a.Resize(100, 100);
    b.Resize(100, 100);
    s.Resize(100, 100);
    NRECT r1(0, 0, 100, 100), r2 = r1, r3 = r1;
    CFilterLine line;
    line.width = c.width;
    line.density = c.density;
    line.length = c.length;
    line.Rasterlize(&a, &r1, c.scale, 50, 50, TBpp8(255));
    CFilterUni uni;
    uni.width = c.width;
    uni.density = c.density;
    uni.length = c.length;
    uni.Rasterlize(&b, &r2, c.scale, 50, 50, TBpp8(255));
    CFilterRyusen speed;
    speed.width = c.width;
    speed.density = c.density;
    speed.length = c.length;
    speed.Rasterlize(&s, &r3, c.scale, TBpp8(255));
    EXPECT_TRUE(a.AllocatedRect().IsNull()) << c.width << " " << c.density << " " << c.scale;
    EXPECT_TRUE(b.AllocatedRect().IsNull()) << c.width << " " << c.density << " " << c.scale;
    EXPECT_TRUE(s.AllocatedRect().IsNull()) << c.width << " " << c.density << " " << c.scale;
  }
  // An empty rectangle with the centre at its origin has no radius: no lines. The
  // dialogs' smallest density still gives one line on a small canvas.
  CImageTile8 none, one;
  none.Resize(100, 100);
  one.Resize(100, 100);
  NRECT empty;
  CFilterLine g;
  g.Rasterlize(&none, &empty, 1.0, 0, 0, TBpp8(255));
  EXPECT_TRUE(none.AllocatedRect().IsNull());
  NRECT canvas(0, 0, 100, 100);
  CFilterLine sparse;
  sparse.density = 0.01;
  sparse.Rasterlize(&one, &canvas, 1.0, 50, 50, TBpp8(255));
  EXPECT_FALSE(one.AllocatedRect().IsNull());
}

TEST(EffectLines, TheMaskBoundsReplaceTheRectangle) {
  // Speed lines are centred on the rectangle: with a mask, on the mask's bounds.
  CImageTile8 mask;
  mask.Resize(300, 300);
  for (int y = 200; y < 240; ++y)
    for (int x = 100; x < 180; ++x) mask.PixelSet(x, y, TBpp8(255));
  auto draw = [&](bool withMask, NRECT r) {
    CImageTile8 dst;
    dst.Resize(300, 300);
    CFilterRyusen g;
    g.mask = withMask ? &mask : nullptr;
    SRand(9);
    g.Rasterlize(&dst, &r, 1.0, TBpp8(255));
    std::vector<uint8_t> px;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) px.push_back(dst.PixelGet(x, y).v);
    return px;
  };
  EXPECT_EQ(draw(true, NRECT(0, 0, 300, 300)), draw(false, NRECT(100, 200, 80, 40)));
  EXPECT_NE(draw(false, NRECT(0, 0, 300, 300)), draw(false, NRECT(100, 200, 80, 40)));
}

}  // namespace
}  // namespace sarn
