/*
 * Checks the overlay of a layer: a list of materials, either pictures placed by centre, zoom and
 * turn or rectangle and polygon frames, which the overlay draws into a rendered image with its own
 * mip levels. Each test starts from a 100 x 80 overlay, adds materials through AddImg or AddFrame,
 * then reads the rendered image, the list's current and selected entries, or one material's
 * geometry. A change made straight to a material's picture or position reaches the rendered image
 * only through Update, while UpdateMoving redraws a single mip level during a drag. Resolution,
 * Trim and Copy change the whole list together with the rendered image's size.
 */
#include "engine/document/manga_layer_overlay.h"

#include "engine/document/tile_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sarn {
namespace {

using V = CVector2<double>;

// Colours pack alpha in the top byte, then red, green and blue, so these two are opaque; the tests
// compare Word() to check all four channels at once.
constexpr TBpp32 kRedMangaLayerOverlay(0xFFFF0000u);
constexpr TBpp32 kGreen(0xFF00FF00u);

// A w x h picture filled with one colour, the source for every image material here.
CImage32 Picture(int w, int h, TBpp32 c) {
  CImage32 img(w, h);
  img.Fill(c);
  return img;
}

// Properties of an image material: centre (x, y), zoom per axis and turn in radians; every other
// field keeps its default.
CMangaLayerOverlayProp ImageAt(double x, double y, double mulx = 1.0, double muly = 1.0, double rot = 0.0) {
  CMangaLayerOverlayProp p;
  p.x = x;
  p.y = y;
  p.mulx = mulx;
  p.muly = muly;
  p.rot = rot;
  return p;
}

// Properties of a rectangle frame from corner (x0, y0) to (x1, y1) with band width fw; the corners
// may come in either order, which Align sorts out.
CMangaLayerOverlayProp RectFrame(double x0, double y0, double x1, double y1, int fw) {
  CMangaLayerOverlayProp p;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.fw = fw;
  return p;
}

// Properties of a polygon frame through pts.
CMangaLayerOverlayProp PolyFrame(std::vector<V> pts, int fw = 1) {
  CMangaLayerOverlayProp p;
  p.points = std::move(pts);
  p.fw = fw;
  return p;
}

class LayerOverlayTest : public ::testing::Test {
 protected:
  CMangaLayerOverlay ov;
  // Each test starts on a fresh 100 x 80 overlay.
  void SetUp() override { ov.Resize(100, 80); }
};

TEST_F(LayerOverlayTest, NormalImageIsCopiedPixelForPixelAroundItsCentre) {
  // The last argument true lets the rendered image be read at once, without Update. The picture's
  // top-left lands at the centre minus half its size, rounded to the nearest pixel: 10.7 - 2.5 =
  // 8.2 gives 8 and 10.2 - 2.5 = 7.7 gives 8, so red fills 8 to 12 on both axes.
  ov.AddImg(Picture(5, 5, kRedMangaLayerOverlay), ImageAt(10.7, 10.2), true);
  for (int y = 6; y <= 14; ++y) {
    for (int x = 6; x <= 14; ++x) {
      const bool inside = x >= 8 && x <= 12 && y >= 8 && y <= 12;
      EXPECT_EQ(ov.render.PixelGet(x, y).Word(), inside ? kRedMangaLayerOverlay.Word() : 0u) << x << "," << y;
    }
  }
  // The mipmap follows.
  EXPECT_EQ(ov.renderMip.Level(1)->PixelGet(5, 5).Word(), kRedMangaLayerOverlay.Word());
}

TEST_F(LayerOverlayTest, ZoomedOutImageIsDrawnFromItsFirstMipLevel) {
  // At zoom 0.3 the 64 x 64 picture covers about 19 x 19 pixels around (50, 40).
  ov.AddImg(Picture(64, 64, kRedMangaLayerOverlay), ImageAt(50, 40, 0.3, 0.3), false);
  // Levels are made when first read: level 1 is read now, with the red picture.
  ASSERT_EQ(ov.items.At(0)->mip.Level(1)->PixelGet(16, 16).Word(), kRedMangaLayerOverlay.Word());
  // Repaint the full picture without rebuilding its levels: a draw from level 1
  // still shows the old colour.
  CFillInfo<TBpp32> fill{kFillSet, 255, kGreen};
  ov.items.At(0)->image.Fill(&fill, 0, 0, 64, 64);
  ov.Update();
  EXPECT_EQ(ov.render.PixelGet(50, 40).Word(), kRedMangaLayerOverlay.Word());
  // At zoom 0.6 the full picture is used.
  ov.items.At(0)->SetImagePos(50, 40, 0.6, 0.6, 0);
  ov.Update();
  // Only the full picture was repainted, so green here shows that at zoom 0.6 the draw no longer
  // reads level 1.
  EXPECT_EQ(ov.render.PixelGet(50, 40).Word(), kGreen.Word());
}

TEST_F(LayerOverlayTest, FrameRectangleDrawsABandAndLeavesTheInsideClear) {
  // A 40 x 20 rectangle from (10, 10) to (50, 30) with a band three pixels wide; the second
  // AddFrame argument true picks a rectangle rather than a polygon.
  CMangaLayerOverlayProp p = RectFrame(10, 10, 50, 30, 3);
  p.color = kGreen;
  ov.AddFrame(p, true, true);
  // The band grows inward from the edge: with fw 3 the left band covers x 10 to 12 and the top
  // band y 10 to 12, while x 9 outside and x 13 or y 13 inside stay clear.
  EXPECT_EQ(ov.render.PixelGet(10, 20).Word(), kGreen.Word());
  EXPECT_EQ(ov.render.PixelGet(12, 20).Word(), kGreen.Word());
  EXPECT_EQ(ov.render.PixelGet(13, 20).Word(), 0u);
  EXPECT_EQ(ov.render.PixelGet(30, 20).Word(), 0u);
  EXPECT_EQ(ov.render.PixelGet(9, 20).Word(), 0u);
  EXPECT_EQ(ov.render.PixelGet(30, 12).Word(), kGreen.Word());
  EXPECT_EQ(ov.render.PixelGet(30, 13).Word(), 0u);
}

TEST_F(LayerOverlayTest, AddMakesTheNewMaterialCurrentAndOnlySelected) {
  // Frames of both kinds; the second argument picks rectangle (true) or polygon (false), as the
  // kind check below confirms.
  ov.AddFrame(RectFrame(0, 0, 10, 10, 1), true, false);
  ov.AddFrame(PolyFrame({{0, 0}, {10, 0}, {5, 5}}), false, false);
  EXPECT_EQ(ov.items.At(1)->kind, kMaterialFramePoly);
  EXPECT_EQ(ov.items.current, 1);
  EXPECT_FALSE(ov.items.IsSelected(0));
  EXPECT_TRUE(ov.items.IsSelected(1));
  // Inserted at the bottom.
  ov.AddImg(0, Picture(2, 2, kRedMangaLayerOverlay), ImageAt(1, 1), false);
  EXPECT_EQ(ov.items.At(0)->kind, kMaterialImage);
  // The new material at index 0 becomes current, and the two frames move up to indexes 1 and 2.
  EXPECT_EQ(ov.items.current, 0);
  // Adding replaces the selection rather than extending it.
  EXPECT_EQ(ov.items.SelectedCount(), 1);
  EXPECT_TRUE(ov.Exists());
  EXPECT_TRUE(ov.ExistsFrame());
}

TEST_F(LayerOverlayTest, FullListAddsNothing) {
  // Fill the list to its limit with rectangle frames.
  for (int i = 0; i < CMangaLayerOverlay::kMaxMaterials; ++i)
    ov.AddFrame(RectFrame(0, 0, 1, 1, 1), true, false);
  EXPECT_FALSE(ov.CanAddMaterial());
  // Once CanAddMaterial is false, AddImg is ignored: the count stays at the limit and the last
  // entry is still a rectangle frame.
  ov.AddImg(Picture(2, 2, kRedMangaLayerOverlay), ImageAt(0, 0), false);
  EXPECT_EQ(ov.items.Count(), CMangaLayerOverlay::kMaxMaterials);
  EXPECT_EQ(ov.items.At(ov.items.Count() - 1)->kind, kMaterialFrameRect);
}

TEST_F(LayerOverlayTest, CornersAndPixelLookupOfAZoomedImage) {
  // At zoom 2 by 1 the 100 x 50 picture spans 200 x 50 around (200, 100), so x runs from 100 to
  // 300 and y from 75 to 125.
  ov.AddImg(Picture(100, 50, kRedMangaLayerOverlay), ImageAt(200, 100, 2, 1), false);
  CMangaLayerOverlayData& m = *ov.items.At(0);
  m.image.PixelSet(95, 5, kGreen);
  V p[4];
  m.GetCoordinate(&p[0], &p[1], &p[2], &p[3]);
  // Corners come clockwise from the top-left.
  EXPECT_EQ(p[0], V(100, 75));
  EXPECT_EQ(p[1], V(300, 75));
  EXPECT_EQ(p[2], V(300, 125));
  EXPECT_EQ(p[3], V(100, 125));
  // GetPixel maps back into the picture: (290 - 100) / 2 = 95 and 80 - 75 = 5, the green pixel set
  // above; x 301 is past the right edge.
  EXPECT_EQ(m.GetPixel(290, 80).Word(), kGreen.Word());
  EXPECT_EQ(m.GetPixel(301, 80).Word(), 0u);
  // Corners plus edge midpoints: index 1 is the middle of the top edge and index 7 the middle of
  // the left edge.
  const std::vector<V> eight = m.GetCoordinate8();
  ASSERT_EQ(eight.size(), 8u);
  EXPECT_EQ(eight[1], V(200, 75));
  EXPECT_EQ(eight[7], V(100, 100));
  EXPECT_EQ(m.GetCenterCoordinate(), V(200, 100));
  // A zoom of zero shows no pixel rather than dividing by it.
  m.prop.mulx = 0;
  EXPECT_EQ(m.GetPixel(200, 100).Word(), 0u);
  m.prop.mulx = 2;
  double mx = 0, my = 0;
  // The result matches the distance from the centre (200, 100) over half the picture size on each
  // axis: 50 / 50 = 1 and 50 / 25 = 2.
  m.GetMul(250, 150, &mx, &my);
  EXPECT_EQ(mx, 1.0);
  EXPECT_EQ(my, 2.0);
}

TEST_F(LayerOverlayTest, TurnedImageCorners) {
  // A 20 x 10 picture given a quarter turn about (50, 50).
  ov.AddImg(Picture(20, 10, kRedMangaLayerOverlay), ImageAt(50, 50, 1, 1, std::numbers::pi / 2), false);
  V p[4];
  ov.items.At(0)->GetCoordinate(&p[0], &p[1], &p[2], &p[3]);
  // The top-left corner's offset (-10, -5) from the centre turns to (5, -10), giving (55, 40).
  EXPECT_NEAR(p[0].x, 55, 1e-9);
  EXPECT_NEAR(p[0].y, 40, 1e-9);
  // The lowest corner comes first among equals.
  const V bottom = ov.items.At(0)->GetBottomCoordinate();
  // Corners (55, 60) and (45, 60) tie for the lowest y of 60; (55, 60), earlier in corner order,
  // is returned.
  EXPECT_NEAR(bottom.y, 60, 1e-9);
  EXPECT_NEAR(bottom.x, 55, 1e-9);
}

TEST_F(LayerOverlayTest, PolygonFrameHasNoCorners) {
  // Five points, the last far below the rest, to show which queries use every point and which use
  // only the first four.
  ov.AddFrame(PolyFrame({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {-9, 99}}), false, false);
  const CMangaLayerOverlayData& m = *ov.items.At(0);
  V p0(7, 7);
  // Null outputs are allowed; for a polygon only the first point is written, overwriting (7, 7).
  m.GetCoordinate(&p0, nullptr, nullptr, nullptr);
  EXPECT_EQ(p0, V(0, 0));
  EXPECT_TRUE(m.GetCoordinate8().empty());
  // The centre is the mean of all five points: x (0 + 30 + 30 + 0 - 9) / 5 = 51 / 5 and y (0 + 0 +
  // 30 + 30 + 99) / 5 = 159 / 5.
  EXPECT_EQ(m.GetCenterCoordinate(), V(51.0 / 5, 159.0 / 5));
  // The lowest of the first four points only.
  EXPECT_EQ(m.GetBottomCoordinate(), V(30, 30));
}

TEST_F(LayerOverlayTest, InsideTestIsExactForConcaveFrames) {
  // An L-shaped frame: the notch at the top right is outside.
  ov.AddFrame(PolyFrame({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}}), false, false);
  const CMangaLayerOverlayData& m = *ov.items.At(0);
  struct TCase {
    int x, y;
    bool inside;
  };
  // Boundary points count as inside, such as (20, 10) on the notch's left edge and the corner (0,
  // 40); (21, 19) lies just within the notch and (39, 1) near its top-right corner.
  const TCase cases[] = {{10, 10, true},  {30, 30, true},  {10, 30, true}, {30, 10, false}, {39, 1, false},
                         {21, 19, false}, {50, 30, false}, {-1, 5, false}, {20, 10, true},  {0, 40, true}};
  for (const TCase& c : cases) EXPECT_EQ(m.IsInside(c.x, c.y), c.inside) << c.x << "," << c.y;
  // Fewer than three points are never inside.
  CMangaLayerOverlayData line;
  line.kind = kMaterialFramePoly;
  line.prop.points = {{0, 0}, {10, 10}};
  EXPECT_FALSE(line.IsInside(5, 5));
}

TEST_F(LayerOverlayTest, ListQueriesAnswerTheTopmostMaterial) {
  // Two overlapping frames and a picture; later entries lie above earlier ones.
  ov.AddFrame(RectFrame(0, 0, 50, 50, 1), true, false);
  ov.AddFrame(RectFrame(20, 20, 60, 60, 1), true, false);
  ov.AddImg(Picture(10, 10, kRedMangaLayerOverlay), ImageAt(80, 70), false);
  // Starting from 7 shows that every query writes the index, including -1 on a miss.
  int index = 7;
  // (30, 30) lies in both frames, so the topmost, index 1, answers.
  EXPECT_TRUE(ov.IsInside(30, 30, &index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(ov.IsInside(5, 5, &index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(ov.IsInside(99, 5, &index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(ov.GetPixel(80, 70, &index).Word(), kRedMangaLayerOverlay.Word());
  EXPECT_EQ(index, 2);
  // (30, 30) is inside both frames but on neither band and under no picture, so there is no pixel
  // and the index is -1.
  EXPECT_EQ(ov.GetPixel(30, 30, &index).Word(), 0u);
  EXPECT_EQ(index, -1);
}

TEST_F(LayerOverlayTest, AlignOrdersAndRoundsFrames) {
  // Corners given out of order and off the pixel grid.
  ov.AddFrame(RectFrame(50.5, 30.2, 10.4, 10.6, 1), true, false);
  ov.AddFrame(PolyFrame({{1.5, -1.5}, {2.4, 3.6}}), false, false);
  ov.AddImg(Picture(2, 2, kRedMangaLayerOverlay), ImageAt(1.5, 2.5), false);
  for (int i = 0; i < 3; ++i) ov.items.At(i)->Align();
  const CMangaLayerOverlayProp& r = ov.items.At(0)->prop;
  // Align orders the corners and rounds to the nearest whole pixel: x 10.4 and 50.5 give 10 and
  // 51, and y 10.6 and 30.2 give 11 and 30.
  EXPECT_EQ(V(r.x0, r.y0), V(10, 11));
  EXPECT_EQ(V(r.x1, r.y1), V(51, 30));
  // Polygon points round with halves away from zero: 1.5 gives 2 and -1.5 gives -2.
  EXPECT_EQ(ov.items.At(1)->prop.points, (std::vector<V>{{2, -2}, {2, 4}}));
  // An image's centre is left as it was.
  EXPECT_EQ(ov.items.At(2)->prop.x, 1.5);
}

TEST_F(LayerOverlayTest, ResolutionScalesEverythingButFrameWidths) {
  ov.AddFrame(RectFrame(10, 10, 20, 20, 3), true, false);
  ov.AddFrame(PolyFrame({{1, 2}, {3, 4}, {5, 1}}, 2), false, false);
  ov.AddImg(Picture(4, 4, kRedMangaLayerOverlay), ImageAt(30, 40, 1.5, 1), false);
  // Scale everything by 2 on both axes.
  ov.Resolution(2, 2);
  const CMangaLayerOverlayProp& r = ov.items.At(0)->prop;
  EXPECT_EQ(V(r.x1, r.y1), V(40, 40));
  // The band width stays 3 while positions double.
  EXPECT_EQ(r.fw, 3);
  EXPECT_EQ(ov.items.At(1)->prop.points[2], V(10, 2));
  const CMangaLayerOverlayProp& img = ov.items.At(2)->prop;
  EXPECT_EQ(V(img.x, img.y), V(60, 80));
  // Zooms scale too: 1.5 and 1 become 3 and 2.
  EXPECT_EQ(V(img.mulx, img.muly), V(3, 2));
  EXPECT_EQ(ov.render.Width(), 200);
  EXPECT_EQ(ov.render.Height(), 160);
  // Sizes round halves away from zero and stay within the legal image size.
  ov.Resolution(0.505, 1000);
  EXPECT_EQ(ov.render.Width(), 101);
  EXPECT_EQ(ov.render.Height(), 32760);
}

TEST_F(LayerOverlayTest, TrimKeepsMaterialsOverTheSameContent) {
  ov.AddImg(Picture(4, 4, kRedMangaLayerOverlay), ImageAt(130, 90), false);
  ov.AddFrame(RectFrame(110, 60, 140, 80, 1), true, false);
  // The first two arguments shift every material and the last two are the new size: 130 - 100 = 30
  // and 90 - 50 = 40, and the rectangle's x0 of 110 becomes 10 and its y1 of 80 becomes 30.
  ov.Trim(-100, -50, 60, 50);
  EXPECT_EQ(V(ov.items.At(0)->prop.x, ov.items.At(0)->prop.y), V(30, 40));
  EXPECT_EQ(V(ov.items.At(1)->prop.x0, ov.items.At(1)->prop.y1), V(10, 30));
  EXPECT_EQ(ov.render.Width(), 60);
  // The rendered image is redrawn at the new size, with the picture at its moved centre.
  EXPECT_EQ(ov.render.PixelGet(30, 40).Word(), kRedMangaLayerOverlay.Word());
}

TEST_F(LayerOverlayTest, CopyTakesEveryMaterialAndTheSize) {
  ov.AddImg(Picture(3, 3, kRedMangaLayerOverlay), ImageAt(5, 5, 1, 1, 0.5), false);
  ov.AddFrame(PolyFrame({{0, 0}, {9, 0}, {9, 9}}, 2), false, true);
  CMangaLayerOverlay copy;
  // The target already holds a frame, which Copy replaces.
  copy.AddFrame(RectFrame(0, 0, 1, 1, 1), true, false);
  copy.Copy(ov);
  // Two, not three: the old frame is gone.
  ASSERT_EQ(copy.items.Count(), 2);
  EXPECT_EQ(copy.items.At(0)->kind, kMaterialImage);
  EXPECT_EQ(copy.items.At(0)->prop.rot, 0.5);
  EXPECT_EQ(copy.items.At(0)->image.PixelGet(1, 1).Word(), kRedMangaLayerOverlay.Word());
  EXPECT_EQ(copy.items.At(1)->prop.points.size(), 3u);
  // The rendered image's size comes across with the materials.
  EXPECT_EQ(copy.render.Width(), 100);
  EXPECT_EQ(copy.Size(), ov.Size());
  // Deep: changing the source leaves the copy.
  ov.items.At(0)->image.PixelSet(1, 1, kGreen);
  EXPECT_EQ(copy.items.At(0)->image.PixelGet(1, 1).Word(), kRedMangaLayerOverlay.Word());
}

TEST_F(LayerOverlayTest, ConvertMakesPicturesGrey) {
  // Half-transparent red, drawn at once.
  ov.AddImg(Picture(2, 2, TBpp32(0x80FF0000u)), ImageAt(5, 5), true);
  ov.Convert8bpp();
  const TBpp32 p = ov.items.At(0)->image.PixelGet(0, 0);
  EXPECT_EQ(p.r, 76);
  EXPECT_EQ(p.g, 76);
  EXPECT_EQ(p.b, 76);
  EXPECT_EQ(p.a, 0x80);
  // The rendered image waits for Update.
  EXPECT_EQ(ov.render.PixelGet(5, 5).r, 255);
  ov.Update();
  // Update redraws from the converted picture.
  EXPECT_EQ(ov.render.PixelGet(5, 5).r, 76);
}

TEST_F(LayerOverlayTest, ResetQueriesNeedACurrentMaterial) {
  // With no material nothing is current, so every reset and delete query is false.
  EXPECT_FALSE(ov.CanResetMul());
  EXPECT_FALSE(ov.CanResetRot());
  EXPECT_FALSE(ov.CanDeleteMaterial());
  ov.AddImg(Picture(2, 2, kRedMangaLayerOverlay), ImageAt(5, 5, 1, 0.5), false);
  EXPECT_TRUE(ov.CanResetMul());
  // The turn is still 0, so there is nothing to reset.
  EXPECT_FALSE(ov.CanResetRot());
  ov.items.At(0)->prop.rot = 0.1;
  EXPECT_TRUE(ov.CanResetRot());
  EXPECT_FALSE(ov.items.At(0)->IsNormal());
}

TEST_F(LayerOverlayTest, SizeCountsPicturesAndTheirLevels) {
  ov.AddImg(Picture(200, 100, kRedMangaLayerOverlay), ImageAt(5, 5), false);
  // Two tiles of picture, then one tile on each of the 7 levels.
  EXPECT_EQ(ov.items.At(0)->Size(), (2 + 7) * 65536);
  ov.AddFrame(RectFrame(0, 0, 1, 1, 1), true, false);
  // A frame adds nothing to the overlay's size.
  EXPECT_EQ(ov.Size(), (2 + 7) * 65536);
}

TEST_F(LayerOverlayTest, DragRedrawFillsOnlyTheLevelOfTheZoom) {
  // A picture at (40, 40) and a frame over the whole 100 x 80, both drawn at once.
  ov.AddImg(Picture(8, 8, kRedMangaLayerOverlay), ImageAt(40, 40), true);
  ov.AddFrame(RectFrame(0, 0, 99, 79, 2), true, true);
  // Move the picture to (20, 20) without redrawing.
  ov.items.At(0)->SetImagePos(20, 20, 1, 1, 0);
  ov.UpdateMoving(0.4);  // level 1 at half scale
  CImageTile32* level1 = ov.renderMip.Level(1);
  // At half scale the new centre (20, 20) is (10, 10) on level 1, and the old (40, 40) is (20,
  // 20), now cleared.
  EXPECT_EQ(level1->PixelGet(10, 10).Word(), kRedMangaLayerOverlay.Word());
  EXPECT_EQ(level1->PixelGet(20, 20).Word(), 0u);
  // Frames are left out of the quick redraw.
  EXPECT_EQ(level1->PixelGet(0, 0).Word(), 0u);
  // The full picture is still where it was until Update.
  EXPECT_EQ(ov.render.PixelGet(40, 40).Word(), kRedMangaLayerOverlay.Word());
  ov.Update();
  EXPECT_EQ(ov.render.PixelGet(20, 20).Word(), kRedMangaLayerOverlay.Word());
  EXPECT_EQ(ov.render.PixelGet(40, 40).Word(), 0u);
}

TEST_F(LayerOverlayTest, ClearEmptiesTheRenderedImage) {
  ov.AddImg(Picture(8, 8, kRedMangaLayerOverlay), ImageAt(40, 40), true);
  // Clear removes every material and frees the rendered image's tiles.
  ov.Clear();
  EXPECT_FALSE(ov.Exists());
  EXPECT_EQ(AllocatedTiles(ov.render), 0);
}

}  // namespace
}  // namespace sarn
