/*
 * Tests for the 3D scene: projection and near clipping, drawing object edges with their division
 * lines, back-face culling, shadows, the horizon, the guides collected for the selected object,
 * picking, robustness against extreme values, and golden images. The fixture links the scene to
 * its list, fills the image with white and the shadow buffer with red, so any drawn pixel differs
 * from its background. The helpers count runs of ink along a row or column, or all pixels that
 * differ from the background. Most tests turn the camera, call SetAim, then draw one object or the
 * whole scene and count pixels.
 */
#include "engine/3d/scene_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/angle.h"
#include "scene_fixture.h"

namespace sarn {
namespace {

// Pi to double precision, used for the quarter-turn camera pitches.
constexpr double kPiScene3d = 3.141592653589793;

// Runs of non-white pixels along a row or a column.
int RunsInRow(const CImage32& img, int y) {
  int runs = 0;
  bool in = false;
  for (int x = 0; x < img.width; ++x) {
    const bool ink = !(img.PixelGet(x, y) == kWhite3D);
    if (ink && !in) ++runs;
    in = ink;
  }
  return runs;
}
int RunsInColumn(const CImage32& img, int x) {
  int runs = 0;
  bool in = false;
  for (int y = 0; y < img.height; ++y) {
    const bool ink = !(img.PixelGet(x, y) == kWhite3D);
    if (ink && !in) ++runs;
    in = ink;
  }
  return runs;
}
// Used with white for the scene image and with red for the shadow buffer.
int InkCount(const CImage32& img, TBpp32 background) {
  int n = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) n += img.PixelGet(x, y) == background ? 0 : 1;
  }
  return n;
}

class Scene3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Initialize(&list);
    image.Fill(kWhite3D);
    // Red background for shadows, so grey shadow pixels count as ink.
    shadow.Fill(kRed3D);
  }
  CObjects3DList list;
  CScene3D scene;
  CImage32 image{640, 480};
  CImage32 shadow{640, 480};
  NRECT rect{0, 0, 640, 480};
};

// lonely was never given a list, so the stage in the fixture's list stays invisible to it, and
// even a level horizon must not be drawn.
TEST_F(Scene3DTest, WithoutAListNothingIsDrawnOrPicked) {
  CScene3D lonely;
  AddStage(&list);
  lonely.camera.rx = 0;  // the horizon would cross the middle
  lonely.camera.SetAim();
  lonely.Rasterlize(&image, &shadow, &rect);
  EXPECT_EQ(InkCount(image, kWhite3D), 0);
  EXPECT_EQ(InkCount(shadow, kRed3D), 0);
  EXPECT_EQ(lonely.ObjectIndex(&rect, 320, 240), -1);
}

// A 640x480 rect gives scale 800, and the default 90-degree angle gives focal 1.
TEST_F(Scene3DTest, DefaultProjection) {
  scene.SetShowRect(&rect);
  EXPECT_EQ(scene.scale, 800);
  EXPECT_EQ(scene.focal, 1.0);
  C44Matrix m;
  scene.World2CameraMatrix(&m);
  const CVector3 aim;
  CVector3 c;
  // The default camera puts the world origin 600 ahead, and it projects to the centre.
  m.Transform(&aim, &c);
  EXPECT_NEAR(c.z, 600, 1e-9);
  CVector2<double> p;
  scene.ToScreen(&c, &p);
  EXPECT_NEAR(p.x, 320, 1e-9);
  EXPECT_NEAR(p.y, 240, 1e-9);
  // A point at z = 0 lands on the centre instead of dividing by zero.
  const CVector3 eye(5, 5, 0);
  scene.ToScreen(&eye, &p);
  EXPECT_EQ(p.x, 320);
  EXPECT_EQ(p.y, 240);
  // An angle of view outside (0, 180) falls back to 90 degrees.
  scene.camera.angle = 180;
  scene.SetShowRect(&rect);
  EXPECT_EQ(scene.focal, 1.0);
  // focal is 1/tan(angle/2): 90 degrees gives 1, and 60 degrees gives 1/tan 30° = √3.
  scene.camera.angle = 60;
  scene.SetShowRect(&rect);
  EXPECT_NEAR(scene.focal, std::sqrt(3.0), 1e-12);
}

TEST_F(Scene3DTest, NearClip) {
  CVector3 a(4, 8, 1), b(8, 4, 3);
  // The near plane is z = 2. From a (z 1) to b (z 3), t = (2-1)/(3-1) = 0.5, so a moves to (6, 6,
  // 2) and b stays.
  EXPECT_TRUE(scene.NearClip(&a, &b));
  EXPECT_EQ(a.z, 2.0);
  EXPECT_EQ(a.x, 6);
  EXPECT_EQ(a.y, 6);
  EXPECT_EQ(b.z, 3);
  // Both ends lie in front of z = 2, so the segment is rejected.
  CVector3 c(0, 0, 1.9), d(1, 1, 1.9);
  EXPECT_FALSE(scene.NearClip(&c, &d));
  // An end exactly on z = 2 counts as visible and is not moved.
  CVector3 e(0, 0, 2), f(1, 1, 5);
  EXPECT_TRUE(scene.NearClip(&e, &f));
  EXPECT_EQ(e.x, 0);
}

TEST_F(Scene3DTest, StageSeenFromAboveShowsThreePlusTwoDivisionLines) {
  AddStage(&list);
  scene.camera.rx = -kPiScene3d / 2;
  scene.camera.SetAim();
  scene.RasterlizeObject(&image, &rect, list.At(0), false);
  // Across: the two edges and three lines; down: the two edges and two lines.
  EXPECT_EQ(RunsInRow(image, 250), 5);
  EXPECT_EQ(RunsInColumn(image, 330), 4);
  // Counts of 1 draw the outline only.
  list.At(0)->divlong = 1;
  list.At(0)->divshort = 1;
  image.Fill(kWhite3D);
  scene.RasterlizeObject(&image, &rect, list.At(0), false);
  EXPECT_EQ(RunsInRow(image, 250), 2);
  EXPECT_EQ(RunsInColumn(image, 330), 2);
}

TEST_F(Scene3DTest, EveryTenthDivisionLineIsDarker) {
  const CVector3 a0(-1, -1, 10), a1(1, -1, 10), b0(-1, 1, 10), b1(1, 1, 10);
  // With scale 800 and focal 1, x = ±1 at z = 10 maps to 320 ± 80, so the edges run from x 240 to
  // 400 and 25 divisions are 6.4 pixels apart.
  scene.SetShowRect(&rect);
  scene.DrawLineDiv(&image, &a0, &a1, &b0, &b1, kRed3D, 25);
  // Line i stands at x = 240 + 6.4 i.
  EXPECT_EQ(image.PixelGet(272, 240), kRed3D);
  EXPECT_EQ(image.PixelGet(304, 240), TBpp32(0xFFDF0000u));
  EXPECT_EQ(image.PixelGet(368, 240), TBpp32(0xFFDF0000u));
  EXPECT_EQ(image.PixelGet(400, 240), kWhite3D);  // i = 25 is the far edge: no line
  // Only the inner lines i = 1..24 are drawn.
  EXPECT_EQ(RunsInRow(image, 240), 24);
  // Counts far beyond any face are held to 1024 lines.
  image.Fill(kWhite3D);
  scene.DrawLineDiv(&image, &a0, &a1, &b0, &b1, kRed3D, 1 << 30);
  EXPECT_GT(InkCount(image, kWhite3D), 0);
}

TEST_F(Scene3DTest, SquareFaceUsesOneCountByItsAxis) {
  // A box 100 wide, 100 deep and 20 high: its top face is square and perpendicular
  // to y, the box's short axis, so both directions take the long count.
  int i;
  CObject3D* box = list.Add(&i);
  box->SetBox(100, 20, 100);
  box->divlong = 4;
  box->divshort = 2;
  box->color = TBpp32(0xFF000000u);
  scene.camera.rx = -kPiScene3d / 2;
  scene.camera.SetAim();
  scene.culling = true;  // only the top face is seen
  scene.RasterlizeObject(&image, &rect, box, false);
  // Two outline runs plus 3 inner lines from divlong 4, both across and down.
  EXPECT_EQ(RunsInRow(image, 245), 2 + 3);
  EXPECT_EQ(RunsInColumn(image, 325), 2 + 3);
}

TEST_F(Scene3DTest, CullingSkipsBackFacesOfBoxesButNeverOfPlanes) {
  int i;
  CObject3D* box = list.Add(&i);
  box->SetBox(100, 100, 100);
  scene.RasterlizeObject(&image, &rect, box, false);
  const int all = InkCount(image, kWhite3D);
  image.Fill(kWhite3D);
  // With culling, the back faces are dropped: fewer pixels than before, but not none.
  scene.culling = true;
  scene.RasterlizeObject(&image, &rect, box, false);
  const int front = InkCount(image, kWhite3D);
  EXPECT_GT(front, 0);
  EXPECT_LT(front, all);
  // The plane's face points down, away from this camera: still drawn.
  CObject3D* plane = list.Add(&i);
  plane->SetPlaneXZ(100, 100, 1, 1);
  image.Fill(kWhite3D);
  scene.RasterlizeObject(&image, &rect, plane, false);
  EXPECT_GT(InkCount(image, kWhite3D), 0);
}

TEST_F(Scene3DTest, FadeOthersLightensLinesAndGreysShadows) {
  int i;
  CObject3D* box = list.Add(&i);
  box->SetBox(100, 100, 100);
  // fadeOthers replaces colours: every line pixel is the pale 0xFFFFC4C4 and every shadow pixel is
  // mid-grey.
  scene.fadeOthers = true;
  scene.RasterlizeObject(&image, &rect, box, false);
  scene.RasterlizeShadow(&shadow, &rect, box, false);
  int lines = 0, shadows = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const TBpp32 p = image.PixelGet(x, y);
      if (!(p == kWhite3D)) {
        EXPECT_EQ(p, TBpp32(0xFFFFC4C4u));
        ++lines;
      }
      const TBpp32 s = shadow.PixelGet(x, y);
      if (!(s == kRed3D)) {
        EXPECT_EQ(s, TBpp32(0xFF808080u));
        ++shadows;
      }
    }
  }
  EXPECT_GT(lines, 0);
  EXPECT_GT(shadows, 0);
}

TEST_F(Scene3DTest, HorizonAcrossTheMiddleWhenTheCameraLooksLevel) {
  scene.camera.rx = 0;
  scene.camera.SetAim();
  scene.Rasterlize(&image, &shadow, &rect);
  // The horizon is grey at the centre of row 240 and at the left end of row 241, and row 242 is
  // white.
  EXPECT_EQ(image.PixelGet(320, 240), TBpp32(0xFF9F9F9Fu));
  EXPECT_EQ(image.PixelGet(0, 241), TBpp32(0xFF9F9F9Fu));
  EXPECT_EQ(image.PixelGet(320, 242), kWhite3D);
  // Pitched far down the horizon lies beyond twice the image height: not drawn.
  image.Fill(kWhite3D);
  // An 80-degree downward pitch pushes the horizon out of range.
  scene.camera.rx = -Rad(80);
  scene.camera.SetAim();
  scene.Rasterlize(&image, &shadow, &rect);
  EXPECT_EQ(InkCount(image, kWhite3D), 0);
}

TEST_F(Scene3DTest, StageCastsNoShadowAndHiddenObjectsAndCamerasDrawNothing) {
  AddStage(&list);
  int i;
  CObject3D* box = list.Add(&i);
  box->SetBox(100, 100, 100);
  box->visible = false;
  CCamera3D cam;
  CObject3D* camera = list.Add(&i);
  camera->SetCamera(&cam);
  scene.Rasterlize(&image, &shadow, &rect);
  // The stage casts no shadow, and the hidden box and the camera object draw nothing.
  EXPECT_EQ(InkCount(shadow, kRed3D), 0);
  const int stageOnly = InkCount(image, kWhite3D);
  EXPECT_GT(stageOnly, 0);
  box->visible = true;
  image.Fill(kWhite3D);
  scene.Rasterlize(&image, &shadow, &rect);
  EXPECT_GT(InkCount(image, kWhite3D), stageOnly);
  EXPECT_GT(InkCount(shadow, kRed3D), 0);
}

TEST_F(Scene3DTest, GuidesOfTheSelectedBox) {
  int i;
  CObject3D* box = list.Add(&i);
  box->SetBox(100, 100, 100);
  scene.Rasterlize(&image, &shadow, &rect);
  // Edges along z meet at the vanishing point above the aim; edges along x stay
  // level on the screen.
  bool found = false;
  for (const CVector2<double>& v : scene.vanishPoints) {
    // 800/√3 ≈ 461.9 pixels above the centre.
    found = found || (std::fabs(v.x - 320) < 1e-6 && std::fabs(v.y - (240 - 800 / std::sqrt(3.0))) < 1e-6);
  }
  EXPECT_TRUE(found);
  ASSERT_FALSE(scene.parallelAngles.empty());
  for (double a : scene.parallelAngles) EXPECT_NEAR(std::fabs(std::sin(a)), 0, 1e-9);
  // A lone box collects no snap lines.
  EXPECT_TRUE(scene.snapLines.empty());
  // Without collecting, the lists are left alone.
  scene.collectGuides = false;
  list.At(0)->SetRoof(10, 10, 10, 0.5);
  // With collectGuides off, a second render must not change the size of the lists.
  const size_t n = scene.vanishPoints.size();
  scene.Rasterlize(&image, &shadow, &rect);
  EXPECT_EQ(scene.vanishPoints.size(), n);
}

TEST_F(Scene3DTest, PickingPrefersTheNearestFaceAndFallsBackToTheStage) {
  EXPECT_EQ(scene.ObjectIndex(&rect, 320, 240), -1);  // empty list, no stage
  AddStage(&list);
  int i;
  // Stage 0, back box 1 at pz 100, front box 2 at pz -100.
  CObject3D* back = list.Add(&i);
  back->SetBox(60, 60, 60);
  back->pz = 100;
  CObject3D* front = list.Add(&i);
  front->SetBox(60, 60, 60);
  front->pz = -100;
  // The centre column of the screen crosses both boxes; the near one wins.
  C44Matrix m;
  scene.World2CameraMatrix(&m);
  scene.SetShowRect(&rect);
  // Projects a world point to the screen with the same matrix and projection the scene uses for
  // picking.
  auto screenOf = [&](double x, double y, double z) {
    const CVector3 w(x, y, z);
    CVector3 c;
    m.Transform(&w, &c);
    CVector2<double> p;
    scene.ToScreen(&c, &p);
    return p;
  };
  // A point at height 30 on the front box's centre line is expected to pick the front box, index
  // 2.
  const CVector2<double> pf = screenOf(0, 30, -100);
  EXPECT_EQ(scene.ObjectIndex(&rect, static_cast<int>(pf.x), static_cast<int>(pf.y)), 2);
  // The pixel of (0, 55, 100) is expected to pick the back box, index 1.
  const CVector2<double> pb = screenOf(0, 55, 100);
  EXPECT_EQ(scene.ObjectIndex(&rect, static_cast<int>(pb.x), static_cast<int>(pb.y)), 1);
  EXPECT_EQ(scene.ObjectIndex(&rect, 5, 470), 0);  // nothing there but the stage
  // Hidden objects and cameras are never picked.
  front->visible = false;
  EXPECT_EQ(scene.ObjectIndex(&rect, static_cast<int>(pf.x), static_cast<int>(pf.y)), 0);
  EXPECT_EQ(scene.ObjectIndex(&rect, static_cast<int>(pb.x), static_cast<int>(pb.y)), 1);
  CCamera3D cam;
  // Once the back box is a camera it cannot be picked, so the pick falls back to the stage.
  back->SetCamera(&cam);
  EXPECT_EQ(scene.ObjectIndex(&rect, static_cast<int>(pb.x), static_cast<int>(pb.y)), 0);
}

// Boxes with huge, infinite or NaN sizes and positions, planes pushed away by the same values, and
// a model with extreme coordinates must render and pick without a crash. Each object is selected
// in turn, and every guide must stay finite.
TEST_F(Scene3DTest, FarAndBrokenValuesNeverReachPixels) {
  int i;
  const double bad[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 1e18};
  for (double v : bad) {
    CObject3D* box = list.Add(&i);
    box->SetBox(v, 100, 100);
    box->px = v;
    CObject3D* plane = list.Add(&i);
    plane->SetPlaneXZ(100, 100, 1, 1);
    plane->pz = -v;
    plane->py = v;
  }
  CVertices3D verts;
  CMesh3D mesh;
  verts.Add(0, 0, 0);
  verts.Add(1e308, 1, 1);
  verts.Add(1, -1e308, 1);
  mesh.Add(0, 1, 2);
  mesh.Add(0, 1, 50);  // names a vertex the list does not have
  list.Add(&i)->SetObj(&verts, &mesh, 100, 100, 100);
  // Attaching axis labels makes the labels part of each render.
  CAxisLabels labels;
  labels.Attach(&scene);
  for (int k = 0; k < list.Count(); ++k) {
    list.SelectOnly(k);
    scene.Rasterlize(&image, &shadow, &rect);
    scene.ObjectIndex(&rect, 320, 240);
    for (const CVector2<double>& v : scene.vanishPoints) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    for (double a : scene.parallelAngles) EXPECT_TRUE(std::isfinite(a));
  }
  // An infinite camera distance must not put non-finite guides into the lists.
  scene.camera.distance = std::numeric_limits<double>::infinity();
  scene.camera.SetAim();
  scene.Rasterlize(&image, &shadow, &rect);
  for (const CVector2<double>& v : scene.vanishPoints) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  for (double a : scene.parallelAngles) EXPECT_TRUE(std::isfinite(a));
}

class Scene3DGoldenTest : public ::testing::TestWithParam<int> {};

TEST_P(Scene3DGoldenTest, StageWithPrimitivesAndASelectedMesh) {
  // Bit 0 turns on culling and bit 1 shadowing, so the four values give the four golden images
  // stage, stage_culled, stage_shadows and stage_culled_shadows.
  const bool culling = GetParam() & 1;
  const bool shadowing = GetParam() & 2;
  CObjects3DList list;
  BuildStageScene(&list);
  CScene3D scene;
  scene.Initialize(&list);
  CAxisLabels labels;
  labels.Attach(&scene);
  scene.culling = culling;
  scene.shadowing = shadowing;
  scene.camera.ry = 0.35;
  scene.camera.rx = -Rad(25);
  scene.camera.distance = 520;
  scene.camera.aim.Set(0, 20, 0);
  scene.camera.SetAim();
  CImage32 out;
  RenderLikeAVectorObject(&scene, 400, 300, &out);
  ExpectGolden3D(out, std::string("stage") + (culling ? "_culled" : "") + (shadowing ? "_shadows" : ""));
  // At least one kind of guide must have been collected for the selected mesh.
  EXPECT_FALSE(scene.vanishPoints.empty() && scene.parallelAngles.empty());
}

// Every combination of the two option bits.
INSTANTIATE_TEST_SUITE_P(Options, Scene3DGoldenTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace sarn
