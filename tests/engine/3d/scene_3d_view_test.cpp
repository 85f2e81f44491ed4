// The interactive 3D view: placement of the scene image, camera drags, zoom steps
// with their lower bound, the rotation tracks and the arrow-key steps.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/3d/scene_3d_view.h"
#include "engine/util/angle.h"
#include "tests/engine/3d/scene_fixture.h"

namespace sarn {
namespace {

// The stage is at 0 and a 100-unit box at 1, which is current because Add selects it. The view's
// window is 1000x600.
class SceneView3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddStage(&list);
    int i;
    box = list.Add(&i);
    box->SetBox(100, 100, 100);
    boxIndex = i;
    scene.Initialize(&list);
    view.OnResize(nullptr, 1000, 600);
  }
  // A window pixel in either of the two checker greys.
  bool IsChecker(int x, int y) const {
    const uint32_t v = view.window.PixelGet(x, y).Word();
    return v == 0xFFD0D0D0u || v == 0xFFE8E8E8u;
  }

  CObjects3DList list;
  CScene3D scene;
  CScene3DView view{&scene};
  CObject3D* box = nullptr;
  int boxIndex = 0;
};

// A 4:3 image fitted to a height of 600 is 800 wide, which leaves (1000 - 800) / 2 = 100 pixels of
// checker on each side.
TEST_F(SceneView3DTest, SceneImageIsFittedAndCentredOnTheChecker) {
  EXPECT_EQ(view.sceneImage.width, 800);
  EXPECT_EQ(view.sceneImage.height, 600);
  EXPECT_EQ(view.shadowImage.width, 800);
  // Checker left of x = 100 and from x = 900 on; the scene frame on both edges.
  EXPECT_TRUE(IsChecker(99, 300));
  EXPECT_FALSE(IsChecker(100, 300));
  EXPECT_FALSE(IsChecker(899, 300));
  EXPECT_TRUE(IsChecker(900, 300));
  // ImgRect(800, 600) keeps the full 800x600 size.
  const NRECT r = view.ImgRect(800, 600);
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 600);
}

// plain is a copy of the render without an overlay. Every pixel outside the overlay's 100x50
// corner must match it.
TEST_F(SceneView3DTest, OverlaySmallerThanTheFrameLeavesTheRestWhite) {
  view.UpdateView(nullptr);
  CImage32 plain;
  plain.Resize(800, 600);
  plain.Blt(0, 0, &view.sceneImage);
  CImage32 overlay;
  overlay.Resize(100, 50);
  overlay.Fill(TBpp32(0xFF2040C0u));
  view.overlay = &overlay;
  view.UpdateView(nullptr);
  int differ = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (x < 100 && y < 50) continue;
      differ += view.sceneImage.PixelGet(x, y).Word() != plain.PixelGet(x, y).Word();
    }
  }
  EXPECT_EQ(differ, 0);
  // The last overlay row at the top-left has the overlay colour, compared without its alpha byte.
  EXPECT_EQ(view.sceneImage.PixelGet(0, 49).Word() & 0xFFFFFFu, 0x2040C0u);
}

TEST_F(SceneView3DTest, SpaceDragOrbitsAndSelectsNothing) {
  view.keys.space = true;
  const double ry = scene.camera.ry;
  const double rx = scene.camera.rx;
  // Pressing with space held does not pick, so the box stays current.
  view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
  EXPECT_EQ(list.current, boxIndex);
  view.OnMouseMove(nullptr, 600, 300);
  // 100 pixels to the right lower ry by 1.0, which is 0.01 radian per pixel. rx is unchanged.
  EXPECT_NEAR(scene.camera.ry, ry - 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(scene.camera.rx, rx);
}

TEST_F(SceneView3DTest, ClickOnEmptySpaceSelectsTheStage) {
  scene.camera.distance = 5000;  // everything small in the middle
  // (101, 1) is just inside the scene frame, which starts at x = 100. From 5000 away nothing lies
  // there, so the pick falls back to the stage.
  view.OnMouseDown(nullptr, 101, 1, kButton3DLeft);
  EXPECT_EQ(list.current, 0);
}

TEST_F(SceneView3DTest, ZoomDragChoosesItsStepAtEveryEvent) {
  view.keys.alt = true;
  view.keys.ctrl = true;
  // Alt with Ctrl is the zoom key.
  ASSERT_TRUE(view.ZoomKeyDown());
  scene.camera.distance = 600;
  view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
  view.OnMouseMove(nullptr, 500, 301);
  // The step comes from the current distance. One pixel down takes 600 to 590 and the next 590 to
  // 582.5. Going back up 2 pixels from 582.5 returns to 590.
  EXPECT_DOUBLE_EQ(scene.camera.distance, 590);
  view.OnMouseMove(nullptr, 500, 302);
  EXPECT_DOUBLE_EQ(scene.camera.distance, 582.5);
  view.OnMouseMove(nullptr, 500, 300);
  EXPECT_DOUBLE_EQ(scene.camera.distance, 590);
}

TEST_F(SceneView3DTest, ZoomNeverBringsTheCameraCloserThanOneCentimetre) {
  struct Case {
    double from;
    double expected;
    int how;  // 0 wheel down, 1 Page Up, 2 zoom drag down
  };
  // Page Up (key 33) takes 5 to 4 and 600 to 580. The wheel takes 5 to 4 and 1.5 to 1. At 1
  // nothing changes. A 20-pixel drag from 1.2 stops at 1. Wheel down from 0.5 lifts the distance
  // to 1.
  const Case cases[] = {{5, 4, 1}, {600, 580, 1}, {5, 4, 0}, {1.5, 1, 0}, {1, 1, 1}, {1.2, 1, 2}, {0.5, 1, 0}};
  for (const Case& c : cases) {
    scene.camera.distance = c.from;
    if (c.how == 0) view.OnWheelDown(nullptr);
    if (c.how == 1) view.OnKeyDown(nullptr, 33);
    if (c.how == 2) {
      view.keys = {true, false, true};
      view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
      view.OnMouseMove(nullptr, 500, 320);
      view.OnMouseUp(nullptr, 500, 320, kButton3DLeft);
      view.keys = {};
    }
    EXPECT_DOUBLE_EQ(scene.camera.distance, c.expected) << c.from << " " << c.how;
  }
  // The wheel up adds 20 at 600.
  scene.camera.distance = 600;
  view.OnWheelUp(nullptr);
  EXPECT_DOUBLE_EQ(scene.camera.distance, 620);
}

// The static step sizes depend only on the distance: the aim-distance step is 1 below 10 and for
// negatives gives 2, the aim move is 2 below 1000 and 5 from 1000, the object move is 0.25 at 299.
TEST_F(SceneView3DTest, StepSizesFollowTheDistanceBounds) {
  EXPECT_EQ(CScene3DView::correctAimDist(9.99), 1);
  EXPECT_EQ(CScene3DView::correctAimDist(-10), 2);
  EXPECT_EQ(CScene3DView::correctAimDist(2000), 100);
  EXPECT_EQ(CScene3DView::correctAimMove(999), 2);
  EXPECT_EQ(CScene3DView::correctAimMove(1000), 5);
  EXPECT_EQ(CScene3DView::correctObjectMove(299), 0.25);
  EXPECT_EQ(CScene3DView::correctObjectMove(3000), 5);
}

TEST_F(SceneView3DTest, ArrowKeysStepToMultiplesOfFifteenDegrees) {
  view.tool = kTool3DRotate;
  struct Case {
    int key;
    double fromDeg;
    int expected;
  };
  const Case cases[] = {{38, 20, 30},  {40, 20, 15},   {38, -20, -15}, {40, -20, -30},
                        {38, 30, 45},  {40, 30, 15},   {39, 20, 30},   {37, 20, 15},
                        {39, -20, -15}, {37, -20, -30}, {37, 0, -15}};
  for (const Case& c : cases) {
    // Keys 38 and 40 tilt rx; 39 and 37 turn ry.
    const bool tilt = c.key == 38 || c.key == 40;
    // The angle not being stepped starts at 7.6 degrees and must come back as 7.
    box->rx = tilt ? Rad(c.fromDeg) : Rad(7.6);
    box->ry = tilt ? Rad(7.6) : Rad(c.fromDeg);
    view.OnKeyDown(nullptr, c.key);
    // Each step goes to the next multiple of 15 in the key's direction: up from 20 gives 30, from
    // 30 gives 45, from -20 gives -15, and left from 0 gives -15.
    EXPECT_NEAR(Deg(tilt ? box->rx : box->ry), c.expected, 1e-9) << c.key << " from " << c.fromDeg;
    // The other angle is written back in whole degrees.
    EXPECT_NEAR(Deg(tilt ? box->ry : box->rx), 7, 1e-9);
  }
}

TEST_F(SceneView3DTest, ArrowKeysTurnOnlyWhatTheTracksMayTurn) {
  box->rx = Rad(20);
  // With the select tool the arrow keys turn nothing.
  view.OnKeyDown(nullptr, 38);  // select tool
  EXPECT_DOUBLE_EQ(box->rx, Rad(20));
  view.tool = kTool3DRotate;
  // A billboard refuses ry but still tilts rx from 20 to 30.
  box->billboard = true;
  box->ry = 0.1;
  view.OnKeyDown(nullptr, 39);
  EXPECT_DOUBLE_EQ(box->ry, 0.1);
  view.OnKeyDown(nullptr, 38);
  EXPECT_NEAR(Deg(box->rx), 30, 1e-9);
  // The stage refuses both angles.
  list.SelectOnly(0);
  CObject3D* stage = list.At(0);
  view.OnKeyDown(nullptr, 38);
  view.OnKeyDown(nullptr, 37);
  EXPECT_EQ(stage->rx, 0);
  EXPECT_EQ(stage->ry, 0);
}

TEST_F(SceneView3DTest, TracksSetAndResetAngles) {
  view.tool = kTool3DRotate;
  // The top track starts at x 790.
  const NRECT top = view.RotateTrackX();
  EXPECT_EQ(top.x, 790);
  box->ry = 1.0;
  // A right click on the track resets ry to 0.
  view.OnMouseDown(nullptr, top.x + 5, 15, kButton3DRight);
  view.OnMouseUp(nullptr, 0, 0, kButton3DRight);
  EXPECT_EQ(box->ry, 0);
  // The track's left end sets ry to π. 90 pixels to the right gives 0, and far beyond is held at
  // -π.
  EXPECT_EQ(view.OnMouseDown(nullptr, top.x, 15, kButton3DLeft), kView3DAngleSet);
  EXPECT_NEAR(box->ry, std::numbers::pi, 1e-12);
  // The drag goes on outside the track and stays within half a turn.
  EXPECT_EQ(view.OnMouseMove(nullptr, top.x + 90, 300), kView3DAngleSet);
  EXPECT_NEAR(box->ry, 0, 1e-12);
  view.OnMouseMove(nullptr, top.x + 500, 300);
  EXPECT_NEAR(box->ry, -std::numbers::pi, 1e-12);
  view.OnMouseUp(nullptr, 0, 0, kButton3DLeft);
  // y 165 on the right track sets rx to 45/90 π, half of π.
  const NRECT right = view.RotateTrackY();
  view.OnMouseDown(nullptr, right.x + 5, 165, kButton3DLeft);
  EXPECT_NEAR(box->rx, 45.0 / 90 * std::numbers::pi, 1e-12);
  view.OnMouseUp(nullptr, 0, 0, kButton3DLeft);
  // The tracks are drawn: the top one white with its red indicator.
  view.UpdateView(nullptr);
  // The top track is drawn white at top.x + 3.
  EXPECT_EQ(view.window.PixelGet(top.x + 3, 25).Word(), 0xFFFFFFFFu);
}

TEST_F(SceneView3DTest, BillboardRefusesTheTopTrackOnly) {
  view.tool = kTool3DRotate;
  box->billboard = true;
  box->ry = 0.3;
  const NRECT top = view.RotateTrackX();
  // A billboard refuses the top track, and ry stays 0.3.
  EXPECT_EQ(view.OnMouseDown(nullptr, top.x + 20, 15, kButton3DLeft), kView3DRefused);
  EXPECT_EQ(box->ry, 0.3);
  view.OnMouseUp(nullptr, 0, 0, kButton3DLeft);
  // The bottom track still works: 90 pixels in gives rz = 0.
  const NRECT bottom = view.RotateTrackZ();
  EXPECT_EQ(view.OnMouseDown(nullptr, bottom.x + 90, bottom.y + 5, kButton3DLeft), kView3DAngleSet);
  EXPECT_NEAR(box->rz, 0, 1e-12);
}

// ry = 0 makes a rightward drag move the box along +x alone.
TEST_F(SceneView3DTest, MoveToolMovesObjectsButNotTheStageOrCameras) {
  view.tool = kTool3DMove;
  scene.camera.ry = 0;
  view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
  EXPECT_EQ(view.OnMouseMove(nullptr, 510, 300), kView3DMoved);
  view.OnMouseUp(nullptr, 0, 0, kButton3DLeft);
  // 10 pixels times the object step for the current distance.
  EXPECT_DOUBLE_EQ(box->px, 10 * CScene3DView::correctObjectMove(scene.camera.distance));
  // A right drag 4 pixels up raises the box.
  view.OnMouseDown(nullptr, 500, 300, kButton3DRight);
  EXPECT_EQ(view.OnMouseMove(nullptr, 500, 296), kView3DMoved);
  view.OnMouseUp(nullptr, 0, 0, kButton3DRight);
  EXPECT_GT(box->py, 0);
  // The stage is refused and keeps px = 0.
  list.SelectOnly(0);
  view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
  EXPECT_EQ(view.OnMouseMove(nullptr, 520, 300), kView3DRefused);
  EXPECT_EQ(list.At(0)->px, 0);
  view.OnMouseUp(nullptr, 0, 0, kButton3DLeft);
  int i;
  // The new camera becomes current, and a drag on it does nothing.
  CObject3D* camera = list.Add(&i);
  camera->SetCamera(&scene.camera);
  view.OnMouseDown(nullptr, 500, 300, kButton3DLeft);
  EXPECT_EQ(view.OnMouseMove(nullptr, 520, 300), kView3DNothing);
}

TEST_F(SceneView3DTest, RightDragWithAltPansTheAim) {
  view.keys.alt = true;
  scene.camera.rx = 0;
  scene.camera.ry = 0;
  scene.camera.distance = 600;
  scene.camera.aim.Set(1, 2, 3);
  view.OnMouseDown(nullptr, 500, 300, kButton3DRight);
  view.OnMouseMove(nullptr, 510, 305);
  // Level camera at distance 600: correctAimMove gives 2 units per pixel, so 10 pixels right moves
  // the aim x by -20 and 5 down moves y by +10. z and the selection are unchanged.
  EXPECT_NEAR(scene.camera.aim.x, 1 - 20, 1e-9);
  EXPECT_NEAR(scene.camera.aim.y, 2 + 10, 1e-9);
  EXPECT_NEAR(scene.camera.aim.z, 3, 1e-9);
  EXPECT_EQ(list.current, boxIndex);
}

TEST_F(SceneView3DTest, BillboardTopTrackIsGreyedWithoutIndicator) {
  view.tool = kTool3DRotate;
  box->ry = 0;  // the indicator would sit at the centre
  const NRECT top = view.RotateTrackX();
  view.UpdateView(nullptr);
  // With ry = 0 the red indicator sits at the middle of the track, top.x + 90.
  EXPECT_EQ(view.window.PixelGet(top.x + 90, 25), TBpp32(0xFFFF0000u));
  // A billboard's top track loses the indicator and is drawn in a single grey below white (r equal
  // to g).
  box->billboard = true;
  view.UpdateView(nullptr);
  const TBpp32 centre = view.window.PixelGet(top.x + 90, 25);
  const TBpp32 plain = view.window.PixelGet(top.x + 3, 25);
  EXPECT_EQ(centre, plain);
  EXPECT_LT(plain.r, 255);
  EXPECT_EQ(plain.r, plain.g);
}

TEST(SceneView3DEmptyTest, NothingIsDrawnOrChangedWithoutACurrentObject) {
  CObjects3DList list;
  CScene3D scene;
  scene.Initialize(&list);
  CScene3DView view(&scene);
  view.OnResize(nullptr, 300, 200);
  view.window.Fill(TBpp32(0xFF123456u));
  view.UpdateView(nullptr);
  EXPECT_EQ(view.window.PixelGet(150, 100), TBpp32(0xFF123456u));
  const double d = scene.camera.distance;
  // With no current object, Page Up does not zoom and a click reports nothing.
  view.OnKeyDown(nullptr, 33);
  EXPECT_EQ(view.OnMouseDown(nullptr, 10, 10, kButton3DLeft), kView3DNothing);
  EXPECT_EQ(scene.camera.distance, d);
}

// A 0x0 window, an empty frame and a 5x3 window go through resize and a drag before the normal
// size returns.
TEST_F(SceneView3DTest, CollapsedWindowAndEmptyFrameDrawSafely) {
  view.tool = kTool3DRotate;
  view.OnResize(nullptr, 0, 0);
  view.showRect = NRECT(0, 0, 0, 0);
  view.OnResize(nullptr, 5, 3);
  view.OnMouseDown(nullptr, 1, 1, kButton3DLeft);
  view.OnMouseMove(nullptr, 2, 2);
  view.OnMouseUp(nullptr, 2, 2, kButton3DLeft);
  view.showRect = NRECT(0, 0, 640, 480);
  // With a 640x480 frame and a 1000x600 window, the scene image is 800 wide again.
  view.OnResize(nullptr, 1000, 600);
  EXPECT_EQ(view.sceneImage.width, 800);
}

}  // namespace
}  // namespace sarn
