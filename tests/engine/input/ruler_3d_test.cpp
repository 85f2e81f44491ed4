// The 3D perspective ruler on the canvas: hovering a 3D guide while the ruler is being
// set picks the primitive under the pointer, and strokes then follow the perspective
// of that primitive as the last redraw of its object collected it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/manga_event_brush.h"
#include "engine/vector/manga_vector.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

constexpr double kPi3D = 3.14159265358979323846;

class Ruler3DTest : public testing::GestureTest {
 protected:
  CMangaLayer* vectors = nullptr;
  int vectorIndex = -1;

  void SetUp() override {
    GestureTest::SetUp();
    vectors = doc.AddLayerVector(&vectorIndex, false);
    ASSERT_NE(vectors, nullptr);
    align.brush = kAlignBrush3D;
  }

  // A "3d" object over rect: the ground stage (part 0) and a cube of 100 standing on
  // it at the origin (part 1), seen through the default camera; the stage is current.
  CMangaVector* AddScene(CMangaLayer* layer, const NRECT& rect) {
    CMangaVector* v = doc.AddVector(layer, layer->vectors.Count());
    v->Set3D(u"scene");
    v->rect = rect;
    int i = 0;
    CObject3D* stage = v->objects3d->Add(&i);
    stage->plane.stage = true;
    stage->SetPlaneXZ(364, 273, 1, 1);
    CObject3D* box = v->objects3d->Add(&i);
    box->SetBox(100, 100, 100);
    box->SetBottom(0);
    v->objects3d->SelectOnly(0);
    return v;
  }

  // Where a world point of the default camera's view lands in the image, for a scene
  // over rect: the camera sits 600 from the origin looking 30 degrees down, and the
  // projection scale is the rectangle's diagonal.
  static CVector2<double> Project(const NRECT& rect, double x, double y, double z) {
    const double c = std::cos(kPi3D / 6), s = std::sin(kPi3D / 6);
    const double ry = y - 600 * s, rz = z + 600 * c;  // relative to the camera
    const double yc = ry * c + rz * s;                // on the camera's up axis
    const double zc = -ry * s + rz * c;               // along its view
    const double scale = std::hypot(rect.width, rect.height);
    return {rect.x + rect.width * 0.5 + x / zc * scale, rect.y + rect.height * 0.5 - yc / zc * scale};
  }

  static bool OnlySelected(const CObjects3DList& list, int part) {
    for (int i = 0; i < list.Count(); ++i) {
      if (list.IsSelected(i) != (i == part)) return false;
    }
    return list.current == part;
  }
};

TEST_F(Ruler3DTest, HoverWhileSettingPicksThePartOfTheLastObject) {
  const NRECT rect(40, 30, 320, 240);
  CMangaVector* first = AddScene(vectors, rect);
  CMangaVector* last = AddScene(vectors, rect);
  align.rulerEntry = true;
  const CVector2<double> cube = Project(rect, 0, 50, 0);

  int redraws = view.redraws;
  EXPECT_EQ(Move(cube.x, cube.y, 0), 0u);
  EXPECT_TRUE(OnlySelected(*last->objects3d, 1));
  EXPECT_TRUE(OnlySelected(*first->objects3d, 0));  // its cube lies there too, but it comes first
  EXPECT_EQ(view.redraws, redraws + 1);

  // The same part again: no redraw.
  redraws = view.redraws;
  Move(cube.x + 1, cube.y, 0);
  EXPECT_EQ(view.redraws, redraws);
  EXPECT_TRUE(OnlySelected(*last->objects3d, 1));

  // Off the cube but inside the frame: the stage answers and becomes current again.
  const CVector2<double> ground = Project(rect, 150, 0, -100);
  Move(ground.x, ground.y, 0);
  EXPECT_TRUE(OnlySelected(*last->objects3d, 0));

  // Outside every frame nothing changes and nothing is redrawn.
  redraws = view.redraws;
  Move(380, 290, 0);
  Move(39.5, 100, 0);
  EXPECT_EQ(view.redraws, redraws);
  EXPECT_TRUE(OnlySelected(*last->objects3d, 0));
}

TEST_F(Ruler3DTest, HoverOnlyPicksWhileTheRulerIsBeingSetAndSkipsHiddenGuides) {
  const NRECT rect(40, 30, 320, 240);
  CMangaVector* below = AddScene(vectors, rect);
  int index = -1;
  CMangaLayer* upper = doc.AddLayerVector(&index, false);
  ASSERT_NE(upper, nullptr);
  CMangaVector* hidden = AddScene(upper, rect);
  hidden->prop.visible = false;
  const CVector2<double> cube = Project(rect, 0, 50, 0);

  // A finished ruler leaves strokes alone.
  const int redraws = view.redraws;
  Move(cube.x, cube.y, 0);
  EXPECT_TRUE(OnlySelected(*below->objects3d, 0));
  EXPECT_EQ(view.redraws, redraws);

  // While it is set, the hidden object in the later layer does not take the pick.
  align.rulerEntry = true;
  Move(cube.x, cube.y, 0);
  EXPECT_TRUE(OnlySelected(*below->objects3d, 1));
  EXPECT_TRUE(OnlySelected(*hidden->objects3d, 0));
  // A later visible layer does.
  hidden->prop.visible = true;
  Move(cube.x + 1, cube.y, 0);
  EXPECT_TRUE(OnlySelected(*hidden->objects3d, 1));
}

// Through the hub: once the view has drawn the scene with the cube current, a stroke
// started along a depth edge of the cube runs toward the edges' vanishing point.
TEST_F(Ruler3DTest, StrokeAlongACubeEdgeRunsToItsVanishingPoint) {
  const NRECT rect(20, 30, 320, 240);
  CMangaVector* v = AddScene(vectors, rect);
  v->objects3d->SelectOnly(1);
  // The view draws vector layers at its own zoom; here a half-size render, as at 50%.
  CImage32 cache(200, 150);
  CRenderVectorInfo info;
  info.scaleX = info.scaleY = 0.5;
  ASSERT_TRUE(v->RenderObject(&cache, &info));

  doc.SetActive(0);
  doc.UpdateCopy();
  tool.SetBrushNormal();
  // The right bottom edge of the cube, from its front corner back into the scene.
  const CVector2<double> start = Project(rect, 50, 0, -50);
  const CVector2<double> back = Project(rect, 50, 0, 50);
  const CVector2<double> vanish = Project(rect, 0, 0, 1e12);
  const double dx = back.x - start.x, dy = back.y - start.y;
  Down(start.x, start.y);
  // A hand that wobbles half a pixel either side of the edge.
  for (int i = 1; i <= 10; ++i) Move(start.x + dx * i / 10 + (i % 2 ? 0.5 : -0.5), start.y + dy * i / 10);
  EXPECT_EQ(align.guide3DFound, 0);
  EXPECT_EQ(align.guide3DLayer, vectorIndex);
  EXPECT_EQ(align.guide3DObject, 0);
  EXPECT_NE(align.guide3DPoint, -1);
  const CBrushStroke& stroke = control.stroke;
  ASSERT_GT(stroke.Count(), 3);
  const TStrokePoint& end = stroke.points[stroke.Count() - 1];
  // The end lies on the line from the start to the vanishing point.
  const double ux = vanish.x - start.x, uy = vanish.y - start.y;
  const double off = std::fabs((end.x - start.x) * uy - (end.y - start.y) * ux) / std::hypot(ux, uy);
  EXPECT_LT(off, 1.0);
  EXPECT_GT(std::hypot(end.x - start.x, end.y - start.y), 0.8 * std::hypot(dx, dy));
  Up(start.x + dx - 0.5, start.y + dy);
}

}  // namespace
}  // namespace sarn
