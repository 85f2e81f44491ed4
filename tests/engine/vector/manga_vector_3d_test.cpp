/*
 * Checks 3D-scene vector objects. Set3D turns an object into a scene that owns its own object
 * list, and Copy duplicates that list. A rendered scene lands on a white rectangle in the target
 * and records how much of it was clipped. The vanishing points and angles gathered for stroke
 * snapping stay in image pixels. The fixture fills a fresh scene with a stage plane and a box. It
 * renders at quarter scale onto a 300 x 200 target cleared to 0, so untouched pixels read exactly
 * 0 and are told apart from the scene's white.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"

namespace sarn {
namespace {

class MangaVector3DTest : public ::testing::Test {
 protected:
  CFakeVectorDocument doc;
  CMangaVector v;
  CImage32 target;
  CRenderVectorInfo info;
  void SetUp() override {
    v.SetParent(&doc);
    v.Set3D(u"scene");
    int i = 0;
    // The same i is passed to both Add calls; the tests rely only on the returned objects and on
    // the list ending with two entries.
    CObject3D* stage = v.objects3d->Add(&i);
    stage->type = kPrimitive3DPlaneXZ;
    stage->SetPlaneXZ(400, 400, 4, 4);
    stage->plane.stage = true;
    CObject3D* box = v.objects3d->Add(&i);
    box->type = kPrimitive3DBox;
    box->SetBox(60, 80, 60);
    target.Resize(300, 200);
    target.Fill(TBpp32(0x00000000u));
    info.scaleX = info.scaleY = 0.25;
  }
};

TEST_F(MangaVector3DTest, Set3DMakesAFreshSceneOfItsOwn) {
  EXPECT_EQ(v.prop.type, kVector3D);
  EXPECT_EQ(v.prop.name, u"scene");
  EXPECT_EQ(v.rect, NRECT(0, 0, 640, 480));
  ASSERT_NE(v.objects3d, nullptr);
  // scene.list must point at the list held by objects3d, so the scene draws from the object's own
  // list.
  EXPECT_EQ(v.scene.list, v.objects3d.get());
  EXPECT_EQ(v.objects3d->Count(), 2);
  // A second Set3D replaces the list instead of keeping the two objects, and scene.list follows
  // the new, empty list.
  v.Set3D(u"again");
  EXPECT_EQ(v.objects3d->Count(), 0);
  EXPECT_EQ(v.scene.list, v.objects3d.get());
}

// src is destroyed at the end of the inner block, so copy only passes if it holds a list of its
// own and scene.list points into it rather than into src.
TEST_F(MangaVector3DTest, CopyOwnsItsListAndOutlivesTheSource) {
  v.scene.camera = CCamera3D();
  auto copy = std::make_unique<CMangaVector>();
  {
    CMangaVector src;
    src.SetParent(&doc);
    src.Copy(&v, &doc);
    copy->Copy(&src, &doc);
    EXPECT_NE(copy->objects3d.get(), src.objects3d.get());
  }
  ASSERT_NE(copy->objects3d, nullptr);
  EXPECT_EQ(copy->objects3d->Count(), 2);
  EXPECT_EQ(copy->scene.list, copy->objects3d.get());
  EXPECT_EQ(copy->objects3d->At(1)->type, kPrimitive3DBox);
}

TEST_F(MangaVector3DTest, SceneIsDrawnOverWhiteWithinItsRectangle) {
  // 640 x 480 at a quarter: 160 x 120 at (10, 20) in the view.
  v.SetOffset(40, 80);
  ASSERT_TRUE(v.RenderObject(&target, &info));
  EXPECT_EQ(v.sceneViewRect, NRECT(10, 20, 160, 120));
  EXPECT_EQ(v.sceneClipOffsetX, 0.0);
  EXPECT_EQ(v.sceneOriginX, 40.0);
  // Columns 9 and 170 lie just outside the view rectangle and keep the cleared 0, while a pixel
  // inside carries the full alpha of the white background.
  EXPECT_EQ(target.PixelGet(9, 60).Word(), 0u);
  EXPECT_EQ(target.PixelGet(170, 60).Word(), 0u);
  EXPECT_EQ(target.PixelGet(12, 22).a, 255);
  // Something of the scene is drawn: not every pixel inside stays white.
  int ink = 0;
  for (int y = 20; y < 140; ++y) {
    for (int x = 10; x < 170; ++x) ink += target.PixelGet(x, y).Word() != 0xFFFFFFFFu;
  }
  EXPECT_GT(ink, 50);
}

TEST_F(MangaVector3DTest, PartlyVisibleSceneRemembersItsClipOffset) {
  v.SetOffset(-100, -40);
  info.moveX = 20;  // dragged: origin -80, -40 -> view (-20, -10)
  ASSERT_TRUE(v.RenderObject(&target, &info));
  EXPECT_EQ(v.sceneOriginX, -80.0);
  EXPECT_EQ(v.sceneClipOffsetX, -20.0);
  EXPECT_EQ(v.sceneClipOffsetY, -10.0);
  // The full 160 x 120 minus the 20 columns and 10 rows clipped off at the top left gives 140 x
  // 110 at the view origin.
  EXPECT_EQ(v.sceneViewRect, NRECT(0, 0, 140, 110));
}

// At x -2000 the scene at quarter scale lies wholly left of the target, so RenderObject returns
// false and renderTime keeps its earlier value.
TEST_F(MangaVector3DTest, SceneOutsideTheTargetOrSkippedDrawsNothing) {
  v.renderTime = 12345;
  v.SetOffset(-2000, 0);
  EXPECT_FALSE(v.RenderObject(&target, &info));
  EXPECT_EQ(v.renderTime, 12345u);
  v.SetOffset(0, 0);
  // With skipGuides set, the call still reports success, yet pixel (50, 50) inside the view
  // rectangle (0, 0, 160, 120) stays 0, so the scene is not drawn.
  info.skipGuides = true;
  EXPECT_TRUE(v.RenderObject(&target, &info));
  EXPECT_EQ(target.PixelGet(50, 50).Word(), 0u);
}

// The guides the stroke snap follows come out in image pixels whatever the zoom and
// clipping of the render that collected them.
TEST_F(MangaVector3DTest, GuidesAreKeptInImagePixelsWhateverTheRender) {
  // With StrokeSnapMode returning 7, the render fills guideVanishPoints and guideAngles; this
  // render at scale 1 with no view offset gives the reference values.
  doc.rulerMode = 7;
  v.SetOffset(100, 50);
  target.Resize(1000, 800);
  info.scaleX = info.scaleY = 1.0;
  ASSERT_TRUE(v.RenderObject(&target, &info));
  const std::vector<CVector2<double>> points = v.guideVanishPoints;
  const std::vector<double> angles = v.guideAngles;
  ASSERT_FALSE(points.empty());
  ASSERT_FALSE(angles.empty());
  // The box's depth edges meet on the horizon straight above the frame centre: the
  // default camera looks 30 degrees down, the projection scale is the diagonal 800.
  const double hx = 100 + 320;
  // tan 30 degrees is about 0.577, so hy is about 290 - 461.9 = -171.9, above the top edge of the
  // document.
  const double hy = 50 + 240 - 800 * std::tan(30 * 3.14159265358979323846 / 180);
  double nearest = 1e9;
  // Only the nearest collected point has to hit the horizon point; the others belong to other
  // edges.
  for (const CVector2<double>& p : points) nearest = std::min(nearest, std::hypot(p.x - hx, p.y - hy));
  EXPECT_LT(nearest, 1e-3);

  struct Render {
    double scale, ofsX, ofsY;
  } renders[] = {
      {0.25, 0, 0},     // zoomed out
      {0.5, -60, -40},  // zoomed out and cut at the top left: the frame starts at (-10, -15)
      {2.0, -150, 0},   // zoomed in
  };
  for (const Render& r : renders) {
    SCOPED_TRACE(r.scale);
    // Cleared before each render so the size checks cannot pass on values left from the previous
    // render.
    v.guideVanishPoints.clear();
    v.guideAngles.clear();
    target.Resize(600, 500);
    info.scaleX = info.scaleY = r.scale;
    info.ofsX = r.ofsX;
    info.ofsY = r.ofsY;
    ASSERT_TRUE(v.RenderObject(&target, &info));
    ASSERT_EQ(v.guideVanishPoints.size(), points.size());
    ASSERT_EQ(v.guideAngles.size(), angles.size());
    for (size_t i = 0; i < points.size(); ++i) {
      // The tolerance grows with the coordinate's size, since a vanishing point can lie far
      // outside the document.
      EXPECT_NEAR(v.guideVanishPoints[i].x, points[i].x, 1e-6 * (1 + std::fabs(points[i].x)));
      EXPECT_NEAR(v.guideVanishPoints[i].y, points[i].y, 1e-6 * (1 + std::fabs(points[i].y)));
    }
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(v.guideAngles[i], angles[i], 1e-9);
  }
}

}  // namespace
}  // namespace sarn
