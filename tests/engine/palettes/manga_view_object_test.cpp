#include "engine/palettes/manga_view_object.h"

#include <gtest/gtest.h>

#include "tests/engine/palettes/object_list_fixture.h"

namespace sarn::testing {
namespace {

// The front-most object is the top row; nothing lies below the last row.
TEST_F(ObjectListTest, RowsShowTheLastObjectFirst) {
  CObjectDoc d(3);
  Attach(d);
  const struct {
    int y, index;
  } cases[] = {{0, 2}, {39, 2}, {40, 1}, {79, 1}, {80, 0}, {119, 0}, {120, -1}, {299, -1}, {-1, -1}, {300, -1}};
  for (const auto& c : cases) {
    list.OnMouseMove(&d.view, 100, c.y);
    EXPECT_EQ(list.CurrentPos(&d.List()), c.index) << c.y;
  }
  // Scrolled by 30 pixels the rows move up with it.
  bar.position = 30;
  list.OnMouseMove(&d.view, 100, 10);
  EXPECT_EQ(list.CurrentPos(&d.List()), 1);
}

// A travel below 20 pixels never reorders; from 20 the drop row is the one 20 pixels
// back toward the press.
TEST_F(ObjectListTest, DropRowNeedsTwentyPixelsAndLooksHalfARowBack) {
  const struct {
    int pressY, moveY, drop;
  } cases[] = {
      {35, 54, -1},  // 19 down
      {35, 55, 2},   // 20 down: taken back onto its own row
      {35, 85, 1},   // over index 0's row, taken back to index 1
      {35, 100, 0},  {35, 139, 0}, {35, 140, -1},  // the drop row below the last
      {100, 81, -1},                              // 19 up
      {100, 79, 0},                               // 21 up: back onto its own row
      {100, 59, 1},  {100, 5, 2},
  };
  for (const auto& c : cases) {
    CObjectDoc d(3);
    Attach(d);
    Press(d, 100, c.pressY);
    ASSERT_NE(list.dragSource, -1);
    list.OnMouseMove(&d.view, 100, c.moveY);
    EXPECT_EQ(list.DragPos(&d.List()), c.drop) << c.pressY << " -> " << c.moveY;
  }
}

TEST_F(ObjectListTest, DropOntoItsOwnRowRecordsNothing) {
  CObjectDoc d(3);
  Attach(d);
  Press(d, 100, 35);
  list.OnMouseMove(&d.view, 100, 55);
  EXPECT_EQ(Release(d), 0);
  EXPECT_FALSE(d.undo.CanUndo());
  EXPECT_EQ(d.Names(), (std::vector<std::u16string>{u"R0", u"R1", u"R2"}));
  EXPECT_EQ(list.dragSource, -1);
  EXPECT_FALSE(list.buttonDown);
}

TEST_F(ObjectListTest, DropMovesTheObjectWithOneUndoRecord) {
  CObjectDoc d(3);
  Attach(d);
  Press(d, 100, 10);  // R2, the top row
  list.OnMouseMove(&d.view, 100, 100);
  EXPECT_EQ(Release(d), fuLayerResize | fuCanvasView | fuObjectResize | fuNaviResize);
  EXPECT_EQ(d.Names(), (std::vector<std::u16string>{u"R2", u"R0", u"R1"}));
  EXPECT_EQ(d.List().current, 0);
  EXPECT_EQ(d.Selected(), std::vector<int>{0});
  EXPECT_EQ(d.LastLabel(), "Vector (Insert)");
  d.Undo();
  EXPECT_EQ(d.Names(), (std::vector<std::u16string>{u"R0", u"R1", u"R2"}));
}

TEST_F(ObjectListTest, LockedLayerSelectsButNeverReorders) {
  CObjectDoc d(3);
  d.layer->locked = true;
  Attach(d);
  EXPECT_EQ(Press(d, 100, 10), fuCanvasView);
  EXPECT_EQ(d.Selected(), std::vector<int>{2});
  EXPECT_EQ(list.dragSource, -1);
  list.OnMouseMove(&d.view, 100, 100);
  EXPECT_EQ(Release(d), 0);
  EXPECT_EQ(d.Names(), (std::vector<std::u16string>{u"R0", u"R1", u"R2"}));
  EXPECT_FALSE(d.undo.CanUndo());
}

TEST_F(ObjectListTest, SelectionByPlainCtrlAndShiftPresses) {
  CObjectDoc d(4);  // rows from the top: 3, 2, 1, 0
  Attach(d);
  Press(d, 100, 10);  // 3
  Release(d);
  Hold(kCtrl);
  Press(d, 100, 90);  // 1 joins and becomes current
  Release(d);
  EXPECT_EQ(d.Selected(), (std::vector<int>{1, 3}));
  EXPECT_EQ(d.List().current, 1);
  ReleaseKeys();
  // Pressing the current object with two selected keeps both (it may start a drag).
  Press(d, 100, 90);
  Release(d);
  EXPECT_EQ(d.Selected(), (std::vector<int>{1, 3}));
  // Ctrl on a selected one deselects it; Ctrl+Shift acts as Ctrl.
  Hold(kCtrl);
  Hold(kShift);
  Press(d, 100, 10);
  Release(d);
  EXPECT_EQ(d.Selected(), std::vector<int>{1});
  ReleaseKeys();
  // Shift selects the range from the current object.
  Hold(kShift);
  Press(d, 100, 130);  // 0
  Release(d);
  EXPECT_EQ(d.Selected(), (std::vector<int>{0, 1}));
  ReleaseKeys();
  // A plain press on another object leaves it alone selected.
  Press(d, 100, 50);
  Release(d);
  EXPECT_EQ(d.Selected(), std::vector<int>{2});
}

TEST_F(ObjectListTest, ShiftClickInTheEyeColumnTogglesEveryOtherObject) {
  CObjectDoc d(4);
  d.List().At(0)->prop.visible = false;
  Attach(d);
  Hold(kShift);
  EXPECT_EQ(Press(d, 5, 50), fuCanvasView | fuNaviView);  // object 2
  Release(d);
  EXPECT_EQ(d.Visible(), (std::vector<bool>{true, false, true, false}));
  // Ctrl does not count in the eye column.
  ReleaseKeys();
  Hold(kCtrl);
  Press(d, 5, 50);
  Release(d);
  EXPECT_EQ(d.Visible(), (std::vector<bool>{true, false, false, false}));
}

// Each row crossed by one eye press toggles once against its state at the press,
// however often the pointer passes over it.
TEST_F(ObjectListTest, EyeDragTogglesEachCrossedRowOnce) {
  CObjectDoc d(4);
  d.List().At(1)->prop.visible = false;
  Attach(d);
  Press(d, 5, 10);  // object 3
  EXPECT_EQ(d.Visible(), (std::vector<bool>{true, false, true, false}));
  for (int y : {30, 50, 90, 50, 10, 90, 50})  // down over 2 and 1, back up over 2 and 3, down again
    list.OnMouseMove(&d.view, 5, y);
  EXPECT_EQ(Release(d), 0);
  EXPECT_EQ(d.Visible(), (std::vector<bool>{true, true, false, false}));
  // After the release a move toggles nothing.
  list.OnMouseMove(&d.view, 5, 130);
  EXPECT_TRUE(d.Visible()[0]);
}

// Each click of a double click in the eye column toggles once; elsewhere the double
// click names the object and its second press does nothing.
TEST_F(ObjectListTest, DoubleClick) {
  CObjectDoc d(2);
  Attach(d);
  Press(d, 5, 10);
  Release(d);
  EXPECT_FALSE(d.List().At(1)->prop.visible);
  EXPECT_EQ(list.OnDoubleClick(&d.view), -1);
  list.OnMouseDown(&d.view, 5, 10, true);
  Release(d);
  EXPECT_TRUE(d.List().At(1)->prop.visible);

  list.OnMouseMove(&d.view, 100, 50);
  EXPECT_EQ(list.OnDoubleClick(&d.view), 0);
  d.List().ClearSelection();
  EXPECT_EQ(list.OnMouseDown(&d.view, 100, 50, true), 0);
  EXPECT_TRUE(d.Selected().empty());
  list.OnMouseMove(&d.view, 100, 200);
  EXPECT_EQ(list.OnDoubleClick(&d.view), -1);
}

TEST_F(ObjectListTest, NothingToListDrawsGreyAndPressesDoNothing) {
  CObjectDoc d(0);
  Attach(d);
  EXPECT_EQ(list.viewKind, 1);
  EXPECT_EQ(Press(d, 100, 10), 0);
  EXPECT_EQ(list.view.PixelGet(100, 10).Word(), 0xFF808080u);
  list.OnResize(nullptr, 200, 300);
  EXPECT_EQ(list.viewKind, -1);
  EXPECT_EQ(list.OnMouseDown(nullptr, 10, 10, true), 0);
  EXPECT_EQ(list.OnMouseUp(nullptr, nullptr, 10, 10, true), 0);
}

// Each layer keeps its own scroll position; a resize puts it back on the bar.
TEST_F(ObjectListTest, ResizeRestoresTheLayersScrollPosition) {
  CObjectDoc d(20);
  d.layer->objectScroll = 120;
  Attach(d, 200, 300);
  EXPECT_EQ(bar.position, 120);
  d.layer->objectScroll = 5000;  // beyond the end: clamped
  list.OnResize(&d.view, 200, 300);
  EXPECT_EQ(bar.position, bar.max - bar.page);
  EXPECT_GT(bar.position, 400);
}

}  // namespace
}  // namespace sarn::testing
