/*
 * Unit tests for CMangaVector on a 1000 x 800, 600 dpi fake document. They cover a fresh object's
 * defaults, the kind predicates, the region rectangle and centre, and the handle points of each
 * kind. They check moving, turning and resampling of points, strokes and images, and canvas turns
 * and flips. Deep copying is tested, along with rendering: pixel snapping, the fill rule, frame
 * outlines, anti-aliasing modes, mip levels, huge repeat counts and leaving text out. Thumbnails,
 * stroke pressure, rectangle anchors and UpdateText are tested too. Rendering tests clear the
 * target to 0 so that drawn pixels show up by their alpha.
 */
#include "engine/vector/manga_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sarn {
namespace {

using V = CVector2<double>;

class CFakeDocument : public CVectorDocument {
 public:
  int w = 1000, h = 800, dpi = 600;
  int Width() const override { return w; }
  int Height() const override { return h; }
  int Dpi() const override { return dpi; }
};

class MangaVectorTest : public ::testing::Test {
 protected:
  CFakeDocument doc;
  CMangaVector v;
  void SetUp() override { v.SetParent(&doc); }
};

// An object built without SetParent starts with no kind and depth 0. It has opaque black, dpi 600,
// a zoom and repeat of 1, and comic outer width 22 and inner height 27.
TEST_F(MangaVectorTest, FreshObject) {
  CMangaVector fresh;
  EXPECT_EQ(fresh.prop.type, kVectorNone);
  EXPECT_EQ(fresh.bpp, 0);
  EXPECT_TRUE(fresh.rect.IsNull());
  EXPECT_EQ(fresh.prop.color.Word(), 0xFF000000u);
  EXPECT_EQ(fresh.prop.alpha, 255);
  EXPECT_EQ(fresh.prop.dpi, 600);
  EXPECT_EQ(fresh.prop.zoomx, 1.0);
  EXPECT_EQ(fresh.prop.repeatx, 1);
  EXPECT_EQ(fresh.prop.comic.outerWidth, 22.0);
  EXPECT_EQ(fresh.prop.comic.innerHeight, 27.0);
}

TEST(MangaVectorPropTest, KindPredicates) {
  struct TCase {
    TVectorType type;
    bool vertex, rectLike, fillRect, polygon, movable, rotable, vertexRect;
  };
  // Each row gives, for one raw type value, the expected result of the seven predicates; values
  // not listed are not checked.
  const TCase cases[] = {
      {1, false, true, true, false, true, false, true},
      {2, true, false, false, true, true, true, false},
      {3, false, true, true, false, true, false, true},
      {5, true, false, false, true, true, true, false},
      {6, false, true, true, false, true, false, true},
      {11, false, true, false, false, true, false, false},
      {12, false, true, false, false, true, false, false},
      {20, true, false, false, false, true, true, false},
      {21, true, false, false, true, true, true, false},
      {30, false, false, false, false, false, false, false},
      {31, false, true, false, false, true, false, true},
  };
  for (const TCase& c : cases) {
    TMangaVectorProp p;
    p.type = c.type;
    EXPECT_EQ(p.TypeVertex(), c.vertex) << c.type;
    EXPECT_EQ(p.TypeRect(), c.rectLike) << c.type;
    EXPECT_EQ(p.TypeFillRect(), c.fillRect) << c.type;
    EXPECT_EQ(p.TypePolygon(), c.polygon) << c.type;
    EXPECT_EQ(p.Movable(), c.movable) << c.type;
    EXPECT_EQ(p.Rotable(), c.rotable) << c.type;
    EXPECT_EQ(p.MovableVertexRect(), c.vertexRect) << c.type;
  }
}

TEST_F(MangaVectorTest, RegionRectByKind) {
  // A polygon without points.
  v.prop.type = kVectorPolygon;
  // With no points the region still has a minimum size of 1 x 1 at the origin.
  EXPECT_EQ(v.RegionRect(), NRECT(0, 0, 1, 1));
  // A rounded polygon with an 80 x 40 box grows by 10 and 5.
  v.points = {{10, 20}, {89, 20}, {89, 59}};
  v.prop.round = true;
  // The points span 10..89 by 20..59, a box of 80 x 40. Growing by 10 and 5 gives x 0, y 15, 100 x
  // 50.
  EXPECT_EQ(v.RegionRect(), NRECT(0, 15, 100, 50));
  // A line grows by its width.
  v.prop.type = kVectorLine;
  v.prop.lineWidth = 3;
  // The same box grown by the line width 3 on every side gives (7, 17) and a size of 86 x 46.
  EXPECT_EQ(v.RegionRect(), NRECT(7, 17, 86, 46));
  // An image of 100 x 50 pixels at 300 dpi in a 600-dpi document, zoom 1.5 x 1,
  // repeated twice across.
  v.prop.type = kVectorImage;
  v.rect.Set(5, 6, 100, 50);
  v.prop.dpi = 300;
  v.prop.zoomx = 1.5;
  v.prop.repeatx = 2;
  // At 300 dpi in a 600-dpi document, 100 pixels show as 200. Times zoom 1.5 and repeat 2 gives
  // 600, and 50 rows give 50 * 2 = 100.
  EXPECT_EQ(v.RegionRect(), NRECT(5, 6, 600, 100));
  // The comic guide covers the document.
  v.prop.type = kVectorComic;
  EXPECT_EQ(v.RegionRect(), NRECT(0, 0, 1000, 800));
  // A zero-sized rectangle is at least 1 x 1.
  v.prop.type = kVectorRect;
  v.rect.Set(4, 4, 0, 7);
  // A zero width is raised to 1, while the height 7 is kept.
  EXPECT_EQ(v.RegionRect(), NRECT(4, 4, 1, 7));
}

TEST_F(MangaVectorTest, RegionCenterUsesIntegerHalves) {
  v.prop.type = kVectorRect;
  v.rect.Set(10, 20, 101, 51);
  double cx = 0, cy = 0;
  v.RegionCenter(&cx, &cy);
  // 10 + 101 / 2 = 60 and 20 + 51 / 2 = 45, with each half truncated to an integer.
  EXPECT_EQ(cx, 60.0);
  EXPECT_EQ(cy, 45.0);
}

TEST_F(MangaVectorTest, RectVertexHandles) {
  v.prop.type = kVectorRect;
  v.rect.Set(10, 20, 100, 50);
  EXPECT_EQ(v.RectVertexMax(), 8);
  V p;
  // For the rectangle at (10, 20) of 100 x 50: handle 3 is the right midpoint (110, 45), handle 5
  // the bottom midpoint (60, 70), and index 8, past the last handle, gives (0, 0).
  v.RectVertex(&p, 3);
  EXPECT_EQ(p, V(110, 45));
  v.RectVertex(&p, 5);
  EXPECT_EQ(p, V(60, 70));
  v.RectVertex(&p, 8);
  EXPECT_EQ(p, V(0, 0));
  // An image's handles follow its displayed size.
  v.prop.type = kVectorImage;
  v.prop.dpi = 300;
  v.prop.zoomy = 0.5;
  v.RectVertex(&p, 4);
  // At 300 dpi the shown width is 200, and zoomy 0.5 keeps the shown height at 50, so handle 4,
  // the bottom right, is (210, 70).
  EXPECT_EQ(p, V(210, 70));
  EXPECT_EQ(v.RectVertexRect(), NRECT(10, 20, 200, 50));
}

TEST_F(MangaVectorTest, MoveAndTurnPoints) {
  v.prop.type = kVectorPolygon;
  v.points = {{10, 0}, {20, 0}};
  v.MoveOffset(5, 7);
  EXPECT_EQ(v.points[0], V(15, 7));
  // The second point, now (25, 7), turns a quarter about (15, 7) to (15, 17).
  v.AddRoting(std::numbers::pi / 2, 15, 7);
  EXPECT_NEAR(v.points[1].x, 15, 1e-9);
  EXPECT_NEAR(v.points[1].y, 17, 1e-9);
  // Strokes keep their pressures.
  CMangaVector s;
  s.prop.type = kVectorStroke;
  s.strokePoints = {{1, 2, 0.5}};
  s.MoveOffset(1, 1);
  EXPECT_EQ(s.strokePoints[0].x, 2);
  EXPECT_EQ(s.strokePoints[0].pressure, 0.5);
  // The comic guide never moves.
  CMangaVector c;
  c.prop.type = kVectorComic;
  c.rect.Set(1, 1, 1, 1);
  c.MoveOffset(5, 5);
  // MoveOffset leaves the comic guide's rect untouched.
  EXPECT_EQ(c.rect, NRECT(1, 1, 1, 1));
}

TEST_F(MangaVectorTest, ResampleInPlaceOrNot) {
  v.prop.type = kVectorPolygon;
  v.points = {{10, 10}, {20, 10}, {20, 30}};
  v.Resample(2, 2, true);
  // With the flag true the points scale about (10, 10), which is both the first point and the top
  // left, so that point stays put.
  EXPECT_EQ(v.points, (std::vector<V>{{10, 10}, {30, 10}, {30, 50}}));
  v.points = {{10, 10}, {20, 10}, {20, 30}};
  v.Resample(2, 2, false);
  // With the flag false every coordinate is simply doubled.
  EXPECT_EQ(v.points, (std::vector<V>{{20, 20}, {40, 20}, {40, 60}}));

  CMangaVector line;
  line.prop.type = kVectorLine;
  line.prop.lineWidth = 3;
  line.Resample(2, 3, false);
  // Scaling by 2 and 3 turns width 3 into 7.
  EXPECT_EQ(line.prop.lineWidth, 7);

  CMangaVector image;
  image.prop.type = kVectorImage;
  image.rect.Set(10, 10, 100, 100);
  image.Resample(0.5, 2, false);
  // The image origin scales from (10, 10) to (5, 20), while its pixel size stays and the factors
  // go into zoomx and zoomy.
  EXPECT_EQ(image.rect, NRECT(5, 20, 100, 100));
  EXPECT_EQ(image.prop.zoomx, 0.5);
  EXPECT_EQ(image.prop.zoomy, 2.0);
}

TEST_F(MangaVectorTest, CanvasTurnsOfARectangle) {
  struct TCase {
    void (CMangaVector::*turn)();
    NRECT expected;
  };
  // For the 1000 x 800 document: a right turn puts x at 800 - 20 - 50 = 730 and y at the old x 10,
  // swapping the sizes. A left turn gives y = 1000 - 10 - 100 = 890. The flips use the same sums
  // on one axis only.
  const TCase cases[] = {
      {&CMangaVector::RotRight, {730, 10, 50, 100}},   {&CMangaVector::RotLeft, {20, 890, 50, 100}},
      {&CMangaVector::Rot180, {890, 730, 100, 50}},    {&CMangaVector::Mirror, {890, 20, 100, 50}},
      {&CMangaVector::UpsideDown, {10, 730, 100, 50}},
  };
  for (const TCase& c : cases) {
    CMangaVector r;
    r.SetParent(&doc);
    r.prop.type = kVectorRect;
    r.rect.Set(10, 20, 100, 50);
    (r.*c.turn)();
    EXPECT_EQ(r.rect, c.expected);
  }
}

TEST_F(MangaVectorTest, MirrorOfAZoomedImageMovesByItsShownWidthAndFlipsPixels) {
  v.prop.type = kVectorImage;
  v.prop.dpi = 300;
  v.prop.zoomx = 2;
  v.bpp = 32;
  v.img32.Resize(100, 50);
  v.img32.PixelSet(0, 0, TBpp32(0xFF112233u));
  v.rect.Set(10, 0, 100, 50);
  v.Mirror();
  // The shown width is 100 * 2 for dpi * 2 for zoom = 400, so the mirrored origin is 1000 - 10 -
  // 400 = 590; the pixels themselves are also flipped.
  EXPECT_EQ(v.rect.x, 590);
  EXPECT_EQ(v.img32.PixelGet(99, 0).Word(), 0xFF112233u);
  EXPECT_EQ(v.img32.PixelGet(0, 0).Word(), 0u);
}

TEST_F(MangaVectorTest, QuarterTurnOfAnImageTurnsItsThumbnailOnce) {
  v.prop.type = kVectorImage;
  v.bpp = 32;
  v.img32.Resize(200, 100);
  v.img32.PixelSet(0, 0, TBpp32(0xFFFF0000u));
  v.rect.Set(0, 0, 200, 100);
  v.OnImageUpdate();
  EXPECT_EQ(v.thumb32.width, 40);
  EXPECT_EQ(v.thumb32.height, 20);
  v.RotRight();
  // The 200 x 100 image is turned to 100 wide, and its 40 x 20 thumbnail to 20 x 40.
  EXPECT_EQ(v.img32.Width(), 100);
  EXPECT_EQ(v.thumb32.width, 20);
  EXPECT_EQ(v.thumb32.height, 40);
  // The red corner went to the top right, in the picture and in its thumbnail.
  EXPECT_EQ(v.img32.PixelGet(99, 0).r, 255);
  // The thumbnail is turned with the image, once only: the red corner shows at its top right and
  // not at its old top left.
  EXPECT_GT(v.thumb32.PixelGet(19, 0).r, 0);
  EXPECT_EQ(v.thumb32.PixelGet(0, 0).r, 0);
}

TEST_F(MangaVectorTest, CopyIsDeepAndKeepsOwnSourceDataWhenTheSourceHasNone) {
  CMangaVector src;
  src.prop.type = kVectorImage;
  src.prop.name = u"pic";
  src.bpp = 8;
  src.img8.Resize(10, 10);
  src.img8.PixelSet(3, 3, TBpp8(200));
  src.rect.Set(1, 2, 10, 10);
  v.srcData = {1, 2, 3};
  v.Copy(&src, &doc);
  EXPECT_EQ(v.parent, &doc);
  EXPECT_EQ(v.prop.name, u"pic");
  EXPECT_EQ(v.rect, NRECT(1, 2, 10, 10));
  EXPECT_EQ(v.img8.PixelGet(3, 3).v, 200);
  // Copy also rebuilds the mip levels, and level 1 of the 10-pixel image is 6 wide.
  EXPECT_EQ(v.mip8.Level(1)->Width(), 6);
  // The source has no srcData, so the destination keeps its own three bytes.
  EXPECT_EQ(v.srcData, (std::vector<uint8_t>{1, 2, 3}));
  src.img8.PixelSet(3, 3, TBpp8(0));
  // Changing the source afterwards leaves the copy's pixel at 200, so the pixels were duplicated.
  EXPECT_EQ(v.img8.PixelGet(3, 3).v, 200);

  src.srcData = {9};
  v.Copy(&src, &doc);
  // Once the source has srcData of its own, Copy replaces the destination's bytes with it.
  EXPECT_EQ(v.srcData, (std::vector<uint8_t>{9}));
}

TEST_F(MangaVectorTest, RenderedRectangleSnapsToWholePixels) {
  v.prop.type = kVectorRect;
  v.rect.Set(10, 10, 5, 5);
  v.prop.color = TBpp32(0xFF00FF00u);
  CImage32 target(20, 20);
  target.Fill(TBpp32());
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 0.5;
  info.ofsX = info.ofsY = 0.2;
  EXPECT_TRUE(v.RenderObject(&target, &info));
  for (int x = 0; x < 10; ++x) {
    // At scale 0.5 with offset 0.2 the 5-pixel rectangle covers about 2.5 target columns. Exactly
    // columns 5, 6 and 7 get full colour, with no partly covered column.
    EXPECT_EQ(target.PixelGet(x, 6).Word(), (x >= 5 && x < 8) ? 0xFF00FF00u : 0u) << x;
  }
}

TEST_F(MangaVectorTest, PolygonFillRuleFollowsOddEven) {
  // A five-pointed star drawn in one stroke.
  std::vector<V> star;
  for (int i = 0; i < 5; ++i) {
    // Each step goes 4/5 of a turn, so the five points join into a self-crossing star whose centre
    // pentagon is wound twice.
    const double t = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    star.push_back({50 + 40 * std::cos(t), 50 + 40 * std::sin(t)});
  }
  v.prop.type = kVectorPolygon;
  v.points = star;
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  for (bool oddEven : {false, true}) {
    v.prop.oddEven = oddEven;
    CImage32 target(100, 100);
    target.Fill(TBpp32());
    v.RenderObject(&target, &info);
    // With odd-even filling the twice-wound centre stays empty; otherwise it is filled. The top
    // tip is at y 10, so (50, 15) is inside it either way.
    EXPECT_EQ(target.PixelGet(50, 52).a, oddEven ? 0 : 255) << oddEven;
    EXPECT_EQ(target.PixelGet(50, 15).a, 255);
  }
}

TEST_F(MangaVectorTest, FrameRectangleLeavesTheInsideClear) {
  v.prop.type = kVectorFrameRect;
  v.rect.Set(10, 10, 40, 20);
  v.prop.lineWidth = 3;
  CImage32 target(64, 64);
  target.Fill(TBpp32());
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(10, 20).a, 255);
  EXPECT_EQ(target.PixelGet(12, 20).a, 255);
  // A width of 3 from x 10 fills columns 10 to 12 and leaves 13 inward and 9 outward clear.
  EXPECT_EQ(target.PixelGet(13, 20).a, 0);
  EXPECT_EQ(target.PixelGet(30, 20).a, 0);
  EXPECT_EQ(target.PixelGet(9, 20).a, 0);
  EXPECT_EQ(target.PixelGet(30, 11).a, 255);
}

TEST_F(MangaVectorTest, RenderModeOverridesTheObjectsAntiAliasing) {
  v.prop.type = kVectorEllipse;
  v.rect.Set(5, 5, 31, 17);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  auto partial = [&](bool aa, int mode) {
    v.prop.aa = aa;
    info.renderMode = mode;
    CImage32 target(48, 32);
    target.Fill(TBpp32());
    v.RenderObject(&target, &info);
    int n = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 48; ++x) n += (target.PixelGet(x, y).a % 255) != 0 ? 1 : 0;
    }
    return n;
  };
  // Mode 2 leaves no partly transparent pixel even when the object asks for anti-aliasing. Mode 1
  // gives some even when it does not, and mode 0 follows the object.
  EXPECT_EQ(partial(true, 2), 0);
  EXPECT_GT(partial(false, 1), 0);
  EXPECT_GT(partial(true, 0), 0);
}

TEST_F(MangaVectorTest, ImageDrawnFromTheMipLevelOfItsScale) {
  v.prop.type = kVectorImage;
  v.bpp = 32;
  v.img32.Resize(256, 256);
  CFillInfo<TBpp32> fill{kFillSet, 255, TBpp32(0xFF0000FFu)};
  v.img32.Fill(&fill, 0, 0, 256, 256);
  v.rect.Set(0, 0, 256, 256);
  v.OnImageUpdate();
  struct TCase {
    double scale;
    int width;  // columns drawn
  };
  // 0.3: level 1 (128) stretched by 0.6 = 76.8; 0.5: level 1 unscaled; 0.005: the
  // full image at 1.28.
  const TCase cases[] = {{0.3, 77}, {0.5, 128}, {1.0, 256}, {0.005, 1}};
  for (const TCase& c : cases) {
    CImage32 target(300, 4);
    target.Fill(TBpp32());
    CRenderVectorInfo info;
    info.scaleX = info.scaleY = c.scale;
    EXPECT_TRUE(v.RenderObject(&target, &info));
    int n = 0;
    while (n < 300 && target.PixelGet(n, 0).a != 0) ++n;
    EXPECT_NEAR(n, c.width, 1) << c.scale;
    EXPECT_EQ(v.edgeCache.size(), 9u);
  }
}

TEST_F(MangaVectorTest, RepeatedImageWithAHugeRepeatCountDrawsOnlyWhatShows) {
  v.prop.type = kVectorImage;
  v.bpp = 8;
  v.img8.Resize(4, 4);
  v.img8.PixelSet(0, 0, TBpp8(255));
  v.rect.Set(0, 0, 4, 4);
  // Repeats of 2^30 each way must not be drawn one by one; only the tiles over the 16 x 16 target
  // are needed.
  v.prop.repeatx = 1 << 30;
  v.prop.repeaty = 1 << 30;
  CImage32 target(16, 16);
  target.Fill(TBpp32());
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  EXPECT_TRUE(v.RenderObject(&target, &info));
  // The lit pixel (0, 0) of each 4 x 4 tile recurs at (12, 12), the fourth tile, while (13, 12)
  // stays clear.
  EXPECT_EQ(target.PixelGet(12, 12).a, 255);
  EXPECT_EQ(target.PixelGet(13, 12).a, 0);
}

TEST_F(MangaVectorTest, TextIsLeftOutWhenAsked) {
  v.prop.type = kVectorText;
  v.bpp = 32;
  v.img32.Resize(8, 8);
  v.img32.PixelSet(1, 1, TBpp32(0xFF000000u));
  v.rect.Set(0, 0, 8, 8);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  CImage32 target(8, 8);
  target.Fill(TBpp32());
  info.skipText = true;
  v.RenderObject(&target, &info);
  // With skipText the text image is not drawn at all; the same render without it paints the pixel.
  EXPECT_EQ(target.PixelGet(1, 1).a, 0);
  info.skipText = false;
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(1, 1).a, 255);
}

TEST_F(MangaVectorTest, ThumbnailOfARectangle) {
  v.prop.type = kVectorRect;
  v.rect.Set(0, 0, 200, 100);
  v.ResizeThumb();
  EXPECT_EQ(v.thumb32.width, 40);
  EXPECT_EQ(v.thumb32.height, 20);
  EXPECT_TRUE(v.UpdateThumb());
  // Drawn from the region grown by an eighth on every side: 250 x 124.
  EXPECT_EQ(v.thumb32.PixelGet(20, 10).a, 255);
  EXPECT_EQ(v.thumb32.PixelGet(1, 10).a, 0);
}

TEST_F(MangaVectorTest, ComicGuideThumbnailIsAPageIcon) {
  v.prop.type = kVectorComic;
  v.ResizeThumb();
  EXPECT_EQ(v.thumb32.width, 28);
  EXPECT_EQ(v.thumb32.height, 40);
  v.UpdateThumb();
  // The page icon has a white corner and darker ink at (4, 20).
  EXPECT_EQ(v.thumb32.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
  EXPECT_LT(v.thumb32.PixelGet(4, 20).r, 255);
  v.prop.comic.open = true;
  v.ResizeThumb();
  // Opening the comic template turns the 28 x 40 page icon to 40 x 28.
  EXPECT_EQ(v.thumb32.width, 40);
  EXPECT_EQ(v.thumb32.height, 28);
}

TEST_F(MangaVectorTest, StrokeOutlineFollowsPressure) {
  v.prop.type = kVectorStroke;
  v.prop.lineWidth = 8;
  v.prop.minWidthRate = 0.25;
  // Every pressure is 0, so with pressure on, the width falls to the minimum 0.25 * 8 = 2.
  v.strokePoints = {{10, 20, 0.0}, {50, 20, 0.0}, {90, 20, 0.0}};
  CImage32 target(100, 40);
  target.Fill(TBpp32());
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  // Mode 2 turns anti-aliasing off, so a pixel counts only when it is fully inside the outline.
  info.renderMode = 2;
  v.RenderObject(&target, &info);
  int rows = 0;
  for (int y = 0; y < 40; ++y) rows += target.PixelGet(50, y).a != 0 ? 1 : 0;
  EXPECT_GE(rows, 1);
  EXPECT_LE(rows, 3);  // a quarter of 8
  v.prop.usePressure = false;
  target.Fill(TBpp32());
  v.RenderObject(&target, &info);
  rows = 0;
  for (int y = 0; y < 40; ++y) rows += target.PixelGet(50, y).a != 0 ? 1 : 0;
  // Without pressure the full width 8 gives about 8 rows.
  EXPECT_GE(rows, 7);
  EXPECT_LE(rows, 9);
}

TEST_F(MangaVectorTest, AnchorsOfARectangleCloseTheBox) {
  v.prop.type = kVectorRect;
  v.rect.Set(0, 0, 10, 10);
  CImage32 target(16, 16);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 1.0;
  info.showPoints = true;
  info.moveX = 2;
  v.RenderObject(&target, &info);
  ASSERT_EQ(v.anchors.size(), 9u);
  EXPECT_EQ(v.anchors[0], V(2, 0));
  // The 10 x 10 rectangle gives nine anchors, shifted by moveX 2; the last repeats the first to
  // close the box.
  EXPECT_EQ(v.anchors[8], V(2, 0));
}

TEST_F(MangaVectorTest, UpdateTextPicksTheDepthAndKeepsTheOrigin) {
  v.rect.Set(30, 40, 0, 0);
  CTextBalloon balloon;
  v.prop.aa = false;
  UpdateText(&v, balloon);
  EXPECT_EQ(v.prop.type, kVectorText);
  // With anti-aliasing off the text is rendered at depth 1, and the rect origin (30, 40) is kept.
  EXPECT_EQ(v.bpp, 1);
  EXPECT_EQ(v.rect.x, 30);
  EXPECT_EQ(v.rect.y, 40);
  v.prop.aa = true;
  v.prop.color = TBpp32(0xFF123456u);
  UpdateText(&v, balloon);
  EXPECT_EQ(v.bpp, 32);
  // With anti-aliasing on the depth becomes 32, and the object's colour and aa flag are written
  // into the balloon.
  EXPECT_EQ(balloon.color.Word(), 0xFF123456u);
  EXPECT_TRUE(balloon.aa);
}

}  // namespace
}  // namespace sarn
