// The 3D object list: row order and scrolling, selection and camera viewpoints,
// visibility toggles, drag reordering, double clicks and the row descriptions.

#include <gtest/gtest.h>

#include "engine/3d/manga_view_list_3d.h"
#include "engine/3d/object_3d_caption.h"
#include "tests/engine/3d/scene_fixture.h"
#include "tests/engine/vector/box_font_source.h"

namespace sarn {
namespace {

// The fixture's list holds three objects: the stage at index 0, a box at 1 and a roof at 2. The
// panel is linked to both the list and the scene and is sized 200 by 400.
class List3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddStage(&list);
    int i;
    list.Add(&i)->SetBox(100, 100, 100);
    list.Add(&i)->SetRoof(80, 40, 60, 0.5);
    // The panel is given 30 as well as the scroll bar state; Press and Release add the same 30 to
    // every y, so tests give positions inside the rows.
    panel.Initialize(&bar, 30);
    panel.list = &list;
    panel.scene = &scene;
    scene.Initialize(&list);
    // Ten 40-pixel rows fit in 400 pixels, so the three objects need no scroll bar.
    panel.OnResize(nullptr, 200, 400);
  }
  // Moves to and presses at a panel point.
  void Press(int x, int y, TButtonType b = kButton3DLeft) {
    // The move has to come first: a press acts on the row under the last move, not on the position
    // passed with it.
    panel.OnMouseMove(x, y + 30);
    panel.OnMouseDown(nullptr, x, y + 30, b);
  }
  void Release(int x, int y) {
    panel.OnMouseMove(x, y + 30);
    panel.OnMouseUp(nullptr, x, y + 30, kButton3DLeft);
  }

  test::CBoxFontSource font;
  CObjects3DList list;
  CScene3D scene;
  CList3DScrollBarState bar;
  CMangaViewList3D panel;
};

TEST_F(List3DTest, RowsShowTheNewestObjectOnTop) {
  panel.UpdateView(nullptr);
  EXPECT_FALSE(bar.state.enabled);
  // Rows run newest first: objects 2, 1 and 0, then empty rows, for which CurrentPos gives −1.
  const int expected[] = {2, 1, 0, -1, -1};
  for (int r = 0; r < 5; ++r) {
    panel.OnMouseMove(100, 30 + r * 40 + 20);
    EXPECT_EQ(panel.CurrentPos(), expected[r]) << r;
  }
  // Empty rows below the objects share one colour, and the row holding object 0 differs from it.
  EXPECT_EQ(panel.image.PixelGet(100, 120), TBpp32(0xFF808080u));
  EXPECT_EQ(panel.image.PixelGet(100, 399), TBpp32(0xFF808080u));
  EXPECT_NE(panel.image.PixelGet(100, 100), TBpp32(0xFF808080u));
  // The box's colour swatch sits at the right of its row.
  EXPECT_EQ(panel.image.PixelGet(200 - 10, 40 + 30), list.At(1)->color);
}

TEST_F(List3DTest, ScrollingShiftsRowsAndIsClamped) {
  int i;
  // Seventeen more make 20 rows, 800 pixels against a 400-pixel panel, so the bar is enabled.
  for (int k = 0; k < 17; ++k) list.Add(&i)->SetBox(10, 10, 10);
  panel.OnResize(nullptr, 200, 400);
  EXPECT_TRUE(bar.state.enabled);
  TScrollBarState s = bar.state;
  // A position far past the end is clamped by the next OnResize to max − page, and the last page
  // then shows more than 360 pixels of rows.
  s.position = 100000;
  bar.SetState(s);
  panel.OnResize(nullptr, 200, 400);
  const int p = panel.BarPos();
  EXPECT_EQ(p, bar.state.max - bar.state.page);
  EXPECT_GT(p, 20 * 40 - 400 - 40);
  panel.OnMouseMove(100, 30 + 5);
  // The row under y = 5 is found from the scrolled offset, (5 + p) / 40 rows from the top; rows
  // run newest first, so that counts down from object 19.
  EXPECT_EQ(panel.CurrentPos(), 20 - 1 - (5 + p) / 40);
}

TEST_F(List3DTest, PressSelectsTheObjectUnderTheLastMove) {
  Press(100, 45);
  EXPECT_EQ(list.current, 1);
  EXPECT_TRUE(list.IsSelected(1));
  EXPECT_FALSE(list.IsSelected(2));
  // The press position is not used: the last move decides.
  panel.OnMouseUp(nullptr, 100, 75, kButton3DLeft);
  panel.OnMouseDown(nullptr, 100, 30 + 5, kButton3DLeft);
  EXPECT_EQ(list.current, 1);
  // The right button selects nothing.
  Press(100, 5, kButton3DRight);
  EXPECT_EQ(list.current, 1);
}

TEST_F(List3DTest, CameraRowGivesTheSceneItsViewpoint) {
  CCamera3D saved;
  saved.distance = 1234;
  saved.angle = 40;
  int i;
  list.Add(&i)->SetCamera(&saved);
  panel.OnResize(nullptr, 200, 400);
  // The camera, object 3, is newest, so it is in the top row; pressing it selects it and copies
  // its distance and angle into the scene's camera.
  Press(100, 5);
  EXPECT_EQ(list.current, 3);
  EXPECT_EQ(scene.camera.distance, 1234);
  EXPECT_EQ(scene.camera.angle, 40);
}

TEST_F(List3DTest, EyeCellTogglesVisibilityButNeverOfCameras) {
  int i;
  CCamera3D c;
  list.Add(&i)->SetCamera(&c);  // object 3, top row
  panel.OnResize(nullptr, 200, 400);
  panel.keys.ctrl = true;
  // With ctrl held, pressing object 1's eye cell hides every other object but the camera. Without
  // ctrl, the same press hides object 1 alone, and pressing the camera's eye cell leaves it
  // visible.
  Press(5, 85);  // object 1
  EXPECT_TRUE(list.At(1)->visible);
  EXPECT_FALSE(list.At(0)->visible);
  EXPECT_FALSE(list.At(2)->visible);
  EXPECT_TRUE(list.At(3)->visible);
  panel.keys.ctrl = false;
  Press(5, 85);
  EXPECT_FALSE(list.At(1)->visible);
  Press(5, 5);
  EXPECT_TRUE(list.At(3)->visible);
  panel.UpdateView(nullptr);
}

TEST_F(List3DTest, DragReordersOnlyPastTheThreshold) {
  // Pressing row 0 selects the roof, object 2. A release 19 pixels lower moves nothing and ends
  // the drag, so dragSource goes back to −1.
  Press(100, 10);
  EXPECT_EQ(list.current, 2);
  Release(100, 29);
  EXPECT_EQ(list.At(2)->type, kPrimitive3DRoof);
  EXPECT_EQ(panel.dragSource, -1);
  // Half a row back towards the press decides: 80 pixels down is one row.
  Press(100, 20);
  panel.OnMouseMove(100, 30 + 90);
  EXPECT_EQ(panel.DragPos(), 1);
  panel.OnMouseMove(100, 30 + 100);
  EXPECT_EQ(panel.DragPos(), 0);
  panel.UpdateView(nullptr);
  // Releasing at drag position 0 moves the roof to index 0, which shifts the stage and the box up
  // one. The moved object ends as the current object and the only one selected.
  panel.OnMouseUp(nullptr, 100, 30 + 100, kButton3DLeft);
  EXPECT_EQ(list.At(0)->type, kPrimitive3DRoof);
  EXPECT_TRUE(list.At(1)->IsStage());
  EXPECT_EQ(list.current, 0);
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_EQ(list.SelectedCount(), 1);
}

TEST_F(List3DTest, DoubleClickSwallowsTheNextPress) {
  panel.OnMouseMove(100, 30 + 45);
  // Double clicking over row 1 returns object 1 and sets ignorePress. The press that follows is
  // swallowed: the current object stays 2 and no drag starts.
  EXPECT_EQ(panel.OnDoubleClick(nullptr), 1);
  EXPECT_TRUE(panel.ignorePress);
  panel.OnMouseDown(nullptr, 100, 30 + 45, kButton3DLeft);
  EXPECT_EQ(list.current, 2);
  EXPECT_EQ(panel.dragSource, -1);
  panel.OnMouseMove(5, 30 + 45);
  // A double click over an eye cell returns −1, clears ignorePress and does not change visibility.
  EXPECT_EQ(panel.OnDoubleClick(nullptr), -1);
  EXPECT_FALSE(panel.ignorePress);
  EXPECT_TRUE(list.At(1)->visible);
}

TEST(Object3DCaptionTest, DescribesEachKind) {
  CObject3D box;
  box.SetBox(100, 100, 100);
  // Sizes are shown with two decimals, so 12.345 is shown as 12.35. A default camera's caption and
  // list name both start with '*', and a default-constructed object has an empty caption.
  EXPECT_EQ(Object3DCaption(box), u"Box [100.00 x 100.00 x 100.00 cm]");
  CObject3D plane;
  plane.SetPlaneXZ(12.345, 6, 1, 1);
  EXPECT_EQ(Object3DCaption(plane), u"Plane [12.35 x 6.00 cm]");
  CObject3D roof;
  roof.SetRoof(1, 2, 3, 0.25);
  EXPECT_EQ(Object3DCaption(roof), u"Roof [1.00 x 2.00 x 3.00 cm]");
  CObject3D stairs;
  stairs.SetStairway(50, 12, 15, 5);
  EXPECT_EQ(Object3DCaption(stairs), u"Stairway [50.00 x 12.00 x 15.00 cm]");
  CObject3D mesh;
  mesh.SetBound(0, 1, 0, 1, 0, 1);
  mesh.type = kPrimitive3DObj;
  EXPECT_EQ(Object3DCaption(mesh), u"Obj [8 vertices]");
  CObject3D camera;
  CCamera3D c;
  camera.SetCamera(&c);
  camera.name = u"Cam";
  EXPECT_EQ(Object3DCaption(camera), u"Camera [90.00 deg]");
  EXPECT_EQ(Object3DListName(camera), u"Cam");
  camera.camera.defaultCamera = true;
  EXPECT_EQ(Object3DCaption(camera), u"*Camera [90.00 deg]");
  EXPECT_EQ(Object3DListName(camera), u"*Cam");
  EXPECT_EQ(Object3DCaption(CObject3D()), u"");
}

TEST_F(List3DTest, EyeColumnHoverTintsTheCellsAPressWouldToggle) {
  const TBpp32 white(0xFFFFFFFFu);
  // Hovering over object 1's eye cell tints only that cell. With ctrl held, the other rows' eye
  // cells are tinted instead, with more red than green.
  panel.OnMouseMove(5, 30 + 45);  // object 1's eye cell
  panel.UpdateView(nullptr);
  EXPECT_NE(panel.image.PixelGet(5, 45), white);
  EXPECT_EQ(panel.image.PixelGet(5, 5), white);
  EXPECT_EQ(panel.image.PixelGet(5, 85), white);
  panel.keys.ctrl = true;
  panel.UpdateView(nullptr);
  EXPECT_EQ(panel.image.PixelGet(5, 45), white);
  EXPECT_NE(panel.image.PixelGet(5, 5), white);
  EXPECT_NE(panel.image.PixelGet(5, 85), white);
  EXPECT_GT(panel.image.PixelGet(5, 5).r, panel.image.PixelGet(5, 5).g);
}

TEST_F(List3DTest, HoverTintsAnyRowAndTheCurrentRowMore) {
  const TBpp32 white(0xFFFFFFFFu);
  // The panel's fourth row is empty, so no row is hovered and only the current row, object 2, is
  // tinted.
  panel.OnMouseMove(100, 30 + 130);  // below the rows: nothing hovered
  panel.UpdateView(nullptr);
  const TBpp32 current = panel.image.PixelGet(60, 3);  // object 2, current
  EXPECT_EQ(panel.image.PixelGet(60, 43), white);
  panel.OnMouseMove(100, 30 + 45);
  panel.UpdateView(nullptr);
  const TBpp32 hovered = panel.image.PixelGet(60, 43);
  EXPECT_NE(hovered, white);
  EXPECT_LT(hovered.r, 255);
  // A larger red value in an otherwise white tint means a fainter tint, so the hovered row is
  // lighter than the current one.
  EXPECT_GT(hovered.r, current.r);  // fainter than the current row
  panel.OnMouseMove(100, 30 + 5);
  panel.UpdateView(nullptr);
  // Hovering over the current row tints it more than being current alone.
  EXPECT_LT(panel.image.PixelGet(60, 3).r, current.r);
}

}  // namespace
}  // namespace sarn
