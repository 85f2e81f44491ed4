/*
 * Tests the layer list palette. The pointer's place in a 40 px row picks a drop position, and
 * short drags, drops onto a layer's own place, drops into its own folder, a pending floating
 * selection and a dragged layer removed mid-drag all leave the stack unchanged. Alt, Shift, the
 * link cell and the eye column each turn a press into a request or a visibility change. Tests also
 * cover row texts in both detail modes, the cached row pictures, lengths under the UI scale, and a
 * list with no view. Each test builds a stack with TSetup and connects it with Attach before
 * sending mouse events.
 */
#include "engine/palettes/manga_view_layer.h"

#include <gtest/gtest.h>

#include "engine/util/ui_mag.h"
#include "tests/engine/palettes/layer_list_fixture.h"

namespace sarn::testing {
namespace {

// Scans every pixel for a strong red (r above 200, g and b below 90), which is how the tests see
// whether the drop marker was drawn.
bool HasMarker(const CImage32& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const TBpp32 p = img.PixelGet(x, y);
      if (p.r > 200 && p.g < 90 && p.b < 90) return true;
    }
  return false;
}

// Drop rows of 40 pixels: the top third inserts above, the middle third of a folder
// row goes into the folder, the rest below.
TEST_F(LayerListTest, DropPositionByPlaceInRow) {
  // Four layers at positions 0 to 3. The top row is position 3, so the bottom row holds layer 0.
  TSetup s({P0(), P0(), P0(), F}, 0);  // positions 0..3, the empty folder on top
  Attach(s);
  list.OnMouseMove(&s.view, 150, RowY(4, 0, 20));
  // The move before the press puts the pointer on the row, so the press starts a drag of layer 0.
  list.OnMouseDown(&s.view, 150, RowY(4, 0, 20), kButtonLeft, nullptr);
  ASSERT_EQ(list.dragLayer, 0);
  struct TCase {
    int row, inRow, pos;
    bool into;
  };
  // With 40 px rows the thirds split at 13 and 27. On the folder row (position 3), y 0 to 12
  // inserts above at 4, 13 to 26 goes into the folder at 3, and 27 or more goes below at 3. The
  // plain row (position 2) has no middle third: 12 gives 3, and 13 or more gives 2.
  const TCase cases[] = {
      {0, 12, 4, false}, {0, 13, 3, true},  {0, 26, 3, true},  {0, 27, 3, false},  // folder row
      {1, 12, 3, false}, {1, 13, 2, false}, {1, 26, 2, false}, {1, 27, 2, false},  // plain row
      {4, 5, 0, false},  // the first row-height below the last row
  };
  for (const TCase& c : cases) {
    list.OnMouseMove(&s.view, 150, c.row * 40 + c.inRow);
    // Starts true so each case shows InsertPos writing false wherever it does not drop into a
    // folder.
    bool into = true;
    EXPECT_EQ(list.InsertPos(&s.view, &into), c.pos) << c.row << "/" << c.inRow;
    EXPECT_EQ(into, c.into) << c.row << "/" << c.inRow;
  }
  // The second row-height below the last row has no drop position. InsertPos also accepts a null
  // flag pointer here.
  list.OnMouseMove(&s.view, 150, 5 * 40 + 1);
  EXPECT_EQ(list.InsertPos(&s.view, nullptr), -1);
}

// A press and release within half a row, or a drop right above the row itself,
// moves nothing and records nothing.
TEST_F(LayerListTest, ShortDragAndDropOntoOwnPlaceRecordNothing) {
  struct TCase {
    int pressInRow, hoverY;
  };
  // Half a row is 20 px, so 19 px either way is still a click. The last two cases move 30 and 25
  // px, far enough to drag, but their drop position is the layer's own place.
  const TCase cases[] = {
      {20, RowY(4, 1, 20) + 19},  // 19 px down: within half a row
      {20, RowY(4, 1, 20) - 19},  // 19 px up
      {35, RowY(4, 1, 5)},        // its own top third: right above itself
      {5, RowY(4, 1, 30)},        // its own lower third: below itself
  };
  for (const TCase& c : cases) {
    TSetup s({P0(), P0(), P0(), P0()}, 0);
    Attach(s);
    const auto order = s.stack.Order();
    list.OnMouseMove(&s.view, 150, RowY(4, 1, c.pressInRow));
    list.OnMouseDown(&s.view, 150, RowY(4, 1, c.pressInRow), kButtonLeft, nullptr);
    list.OnMouseMove(&s.view, 150, c.hoverY);
    list.UpdateView(&s.view);
    EXPECT_FALSE(HasMarker(list.image)) << c.hoverY;
    // A release that moves nothing returns 0. It also clears the drag state, so dragLayer goes
    // back to -1 and pressed to false.
    EXPECT_EQ(list.OnMouseUp(&s.view, &s.stack.hub, 150, c.hoverY, kButtonLeft), 0);
    EXPECT_EQ(s.stack.Order(), order);
    EXPECT_FALSE(s.stack.undo.CanUndo());
    EXPECT_EQ(list.dragLayer, -1);
    EXPECT_FALSE(list.pressed);
  }
}

TEST_F(LayerListTest, DragTopRowDownOneMovesItWithOneUndoStep) {
  // Three layers with layer 2, the top row, active.
  TSetup s({P0(), P0(), P0()}, 2);
  Attach(s);
  list.OnMouseMove(&s.view, 150, RowY(3, 2, 20));
  list.OnMouseDown(&s.view, 150, RowY(3, 2, 20), kButtonLeft, nullptr);
  // The lower third of layer 1's row drops below layer 1, so layer 2 lands between 0 and 1.
  list.OnMouseMove(&s.view, 150, RowY(3, 1, 30));
  list.UpdateView(&s.view);
  EXPECT_TRUE(HasMarker(list.image));
  EXPECT_NE(list.OnMouseUp(&s.view, &s.stack.hub, 150, RowY(3, 1, 30), kButtonLeft), 0);
  EXPECT_EQ(s.stack.Order(), (std::vector<int>{0, 2, 1}));
  EXPECT_TRUE(s.stack.undo.CanUndo());
  // A single undo restores the whole order, which shows the move was one record.
  s.stack.Undo();
  EXPECT_EQ(s.stack.Order(), (std::vector<int>{0, 1, 2}));
}

TEST_F(LayerListTest, FolderOntoItsOwnMemberIsRefusedWithoutMarker) {
  // Layer 3 is a folder holding layers 1 and 2, and it is the one pressed.
  TSetup s({P0(), In(3), In(3), F}, 3);
  Attach(s);
  list.OnMouseMove(&s.view, 150, RowY(4, 3, 20));
  list.OnMouseDown(&s.view, 150, RowY(4, 3, 20), kButtonLeft, nullptr);
  ASSERT_EQ(list.dragLayer, 3);
  list.OnMouseMove(&s.view, 150, RowY(4, 1, 30));  // below member 1
  bool refuse = false;
  // Putting the folder below its own member would place it inside itself. CanInsert returns false
  // and sets the refuse flag, and no marker is drawn.
  EXPECT_FALSE(list.CanInsert(&s.view, 1, 3, &refuse));
  EXPECT_TRUE(refuse);
  list.UpdateView(&s.view);
  EXPECT_FALSE(HasMarker(list.image));
  // Below the lowest top-level layer the folder may go: the marker shows.
  list.OnMouseMove(&s.view, 150, RowY(4, 0, 30));
  list.UpdateView(&s.view);
  EXPECT_TRUE(HasMarker(list.image));
  list.OnMouseMove(&s.view, 150, RowY(4, 1, 30));
  // The release comes back over member 1, so it returns 0 and the order and undo history stay as
  // they were.
  EXPECT_EQ(list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft), 0);
  EXPECT_EQ(s.stack.Order(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(s.stack.undo.CanUndo());
}

TEST_F(LayerListTest, ClosedFolderHidesItsChildren) {
  TSetup s({P0(), In(3), In(3), F}, 0);
  // The folder is closed before Attach, so the list is built without its children.
  s.stack.doc.LayerAt(3)->SetOpenFolder(false);
  Attach(s);
  std::vector<CMangaLayer*> layers;
  std::vector<int> indexes;
  CMangaViewLayer::LayerList(&s.view, layers, indexes);
  // Only layer 0 and the closed folder 3 get rows; members 1 and 2 are left out.
  EXPECT_EQ(indexes, (std::vector<int>{0, 3}));
  EXPECT_EQ(CMangaViewLayer::UIIndex(indexes, 1), 2);
  EXPECT_EQ(CMangaViewLayer::UIIndex(indexes, 3), 1);
  // An empty table or a negative index gives -1.
  EXPECT_EQ(CMangaViewLayer::UIIndex({}, 0), -1);
  EXPECT_EQ(CMangaViewLayer::UIIndex(indexes, -1), -1);
  // The highest layer is the first row.
  list.OnMouseMove(&s.view, 150, 5);
  EXPECT_EQ(list.CurrentPos(&s.view), 1);
  EXPECT_EQ(CMangaViewLayer::AbsIndex(&s.view, 1), 3);
  // Past the last entry AbsIndex gives 4, one more than the top layer. A negative position or a
  // null view gives 0.
  EXPECT_EQ(CMangaViewLayer::AbsIndex(&s.view, 2), 4);
  EXPECT_EQ(CMangaViewLayer::AbsIndex(&s.view, -1), 0);
  EXPECT_EQ(CMangaViewLayer::AbsIndex(nullptr, 1), 0);
}

TEST_F(LayerListTest, AltClickRequestsClippingAndMaskingOnlyWhereAllowed) {
  struct TCase {
    bool shift;
    int pos;
    int layer, action;
  };
  // Action 0 asks for clipping and action 1, with Shift held, for masking. The lowest layer
  // (position 0) gets no request: layer and action stay -1.
  const TCase cases[] = {
      {false, 0, -1, -1},  // the lowest layer cannot be clipped
      {false, 1, 1, 0},
      {true, 0, -1, -1},  // nor masked
      {true, 1, 1, 1},
  };
  for (const TCase& c : cases) {
    TSetup s({P0(), P0()}, 0);
    Attach(s);
    Hold(kAlt);
    if (c.shift) Hold(kShift);
    list.OnMouseMove(&s.view, 150, RowY(2, c.pos, 20));
    CMangaViewLayerEvent req;
    list.OnMouseDown(&s.view, 150, RowY(2, c.pos, 20), kButtonLeft, &req);
    EXPECT_EQ(req.layer, c.layer) << c.shift << c.pos;
    EXPECT_EQ(req.action, c.action) << c.shift << c.pos;
    EXPECT_EQ(s.stack.doc.ActiveIndex(), 0);  // Alt never activates
    ReleaseAll();
  }
  // An already clipped lowest layer may lose its clipping.
  TSetup s({P0(), P0()}, 0);
  // Clipping is refused on the lowest layer only when it would be turned on. An already clipped
  // bottom layer still gets an action 0 request, so it can lose the clipping.
  s.stack.doc.LayerAt(0)->clipping = true;
  Attach(s);
  Hold(kAlt);
  list.OnMouseMove(&s.view, 150, RowY(2, 0, 20));
  CMangaViewLayerEvent req;
  list.OnMouseDown(&s.view, 150, RowY(2, 0, 20), kButtonLeft, &req);
  EXPECT_EQ(req.layer, 0);
  EXPECT_EQ(req.action, 0);
}

TEST_F(LayerListTest, LinkCellAndShiftClickRequestLinking) {
  TSetup s({P0(), P0()}, 1);
  Attach(s);
  CMangaViewLayerEvent req;
  // x 25 is past the 20 px eye column and in the link cell, so the press returns 0xA1 and asks for
  // link action 2 on layer 0.
  list.OnMouseMove(&s.view, 25, RowY(2, 0, 20));
  EXPECT_EQ(list.OnMouseDown(&s.view, 25, RowY(2, 0, 20), kButtonLeft, &req), 0xA1);
  EXPECT_EQ(req.layer, 0);
  EXPECT_EQ(req.action, 2);
  list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft);
  Hold(kShift);
  // Shift on the row's body asks for the same link action and leaves layer 1 active.
  list.OnMouseDown(&s.view, 150, RowY(2, 0, 20), kButtonLeft, &req);
  EXPECT_EQ(req.action, 2);
  EXPECT_EQ(s.stack.doc.ActiveIndex(), 1);
}

TEST_F(LayerListTest, EyeDragHidesEachRowOnceAndShiftEyeTogglesTheOthers) {
  TSetup s({P0(), P0(), P0()}, 0);
  Attach(s);
  auto vis = [&](int i) { return s.stack.doc.LayerAt(i)->visible; };
  // x 5 is in the eye column. The press hides layer 2 and returns 0x120.
  list.OnMouseMove(&s.view, 5, RowY(3, 2, 20));
  EXPECT_EQ(list.OnMouseDown(&s.view, 5, RowY(3, 2, 20), kButtonLeft, nullptr), 0x120);
  EXPECT_FALSE(vis(2));
  // Dragging onto another row hides that row too and returns 0x220. A row already visited during
  // the drag is skipped and returns 0.
  EXPECT_EQ(list.OnMouseMove(&s.view, 5, RowY(3, 1, 20)), 0x220);
  EXPECT_FALSE(vis(1));
  EXPECT_EQ(list.OnMouseMove(&s.view, 5, RowY(3, 2, 20)), 0);  // visited: stays hidden
  EXPECT_FALSE(vis(2));
  list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft);
  // After the release, hovering over the eye column changes nothing.
  EXPECT_EQ(list.OnMouseMove(&s.view, 5, RowY(3, 0, 20)), 0);
  EXPECT_TRUE(vis(0));
  EXPECT_FALSE(s.stack.undo.CanUndo());  // visibility pushes no undo record
  Hold(kShift);
  // Shift on the eye of visible layer 0 makes layers 1 and 2, hidden by the drag, visible again.
  list.OnMouseDown(&s.view, 5, RowY(3, 0, 20), kButtonLeft, nullptr);
  EXPECT_TRUE(vis(0));
  EXPECT_TRUE(vis(1));
  EXPECT_TRUE(vis(2));
}

// Lifted pixels land on the layer they were lifted from: meanwhile the list changes
// no visibility and moves no layer.
TEST_F(LayerListTest, PendingFloatingKeepsVisibilityAndStack) {
  TSetup s({P0(), P0(), P0()}, 2);
  ASSERT_NE(s.view.floating, nullptr);
  // A floating selection with moveActive set is waiting to be put back on layer 2.
  s.view.floating->moveActive = true;
  Attach(s);
  list.OnMouseMove(&s.view, 5, RowY(3, 1, 20));
  // The eye press leaves layer 1 visible.
  list.OnMouseDown(&s.view, 5, RowY(3, 1, 20), kButtonLeft, nullptr);
  EXPECT_TRUE(s.stack.doc.LayerAt(1)->visible);
  list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft);
  list.OnMouseMove(&s.view, 150, RowY(3, 2, 20));
  list.OnMouseDown(&s.view, 150, RowY(3, 2, 20), kButtonLeft, nullptr);
  list.OnMouseMove(&s.view, 150, RowY(3, 0, 30));
  // The body drag from layer 2 down to below layer 0 also returns 0, so the stack keeps its order.
  EXPECT_EQ(list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft), 0);
  EXPECT_EQ(s.stack.Order(), (std::vector<int>{0, 1, 2}));
}

// A dragged index kept from the press is checked against the table when dropped.
TEST_F(LayerListTest, DraggedLayerGoneBeforeTheDropMovesNothing) {
  TSetup s({P0(), P0(), P0()}, 2);
  Attach(s);
  list.OnMouseMove(&s.view, 150, RowY(3, 2, 20));
  list.OnMouseDown(&s.view, 150, RowY(3, 2, 20), kButtonLeft, nullptr);
  // The layer is removed after the press, so only two rows are left for the hover below.
  s.stack.doc.RemoveLayer(2);
  list.OnMouseMove(&s.view, 150, RowY(2, 0, 30));
  list.UpdateView(&s.view);
  EXPECT_EQ(list.OnMouseUp(&s.view, &s.stack.hub, 0, 0, kButtonLeft), 0);
  EXPECT_EQ(s.stack.doc.layers.Count(), 2);
}

TEST_F(LayerListTest, RowTextsWithAndWithoutDetails) {
  TSetup s({P0(), P0()}, 1);
  CMangaLayer* top = s.stack.doc.LayerAt(1);
  top->name = u"Ink";
  // An alpha of 128 shows as 50% in the name line.
  top->alpha = 128;
  top->mode = kModeMultiply;
  CMangaLayer* low = s.stack.doc.LayerAt(0);
  low->name = u"Base";
  low->masking = true;
  Attach(s);
  list.UpdateView(&s.view);
  // Detail view gives two lines per layer. The name line is 13 px and bold for the active layer.
  // The second line is 11 px, holding the mode and a size ending in KB, or a line starting "Mask "
  // for a masking layer.
  ASSERT_EQ(font.lines.size(), 4u);
  EXPECT_EQ(font.lines[0].text, u"Ink [50%]");
  EXPECT_TRUE(font.lines[0].bold);
  EXPECT_EQ(font.lines[0].size, 13);
  // The first character's cell of line 1 starts at the text column, 6 px down (the
  // box font inks one pixel inside the cell).
  const int tx = 20 + s.stack.system.LayerThumb() + 16 + 14;
  auto black = [&](int x, int y) { return list.image.PixelGet(x, y).Word() == 0xFF000000u; };
  EXPECT_TRUE(black(tx + 1, 7));
  EXPECT_FALSE(black(tx + 1, 6));
  EXPECT_FALSE(black(tx - 1, 6));
  EXPECT_EQ(font.lines[1].text.rfind(u"Multiply ", 0), 0u);
  EXPECT_EQ(font.lines[1].text.substr(font.lines[1].text.size() - 2), u"KB");
  EXPECT_EQ(font.lines[1].size, 11);
  EXPECT_EQ(font.lines[2].text, u"Base [100%]");
  EXPECT_FALSE(font.lines[2].bold);
  EXPECT_EQ(font.lines[3].text.rfind(u"Mask ", 0), 0u);
  font.lines.clear();
  list.detailView = false;
  list.UpdateView(&s.view);
  ASSERT_EQ(font.lines.size(), 2u);
  // Without details each layer gets one line, with the bit depth or "Mask" in brackets. The text
  // sits lower in the row, with ink starting at y 14 instead of 7.
  EXPECT_EQ(font.lines[0].text, u"Ink (32bpp)");
  EXPECT_TRUE(black(tx + 1, 14));
  EXPECT_FALSE(black(tx + 1, 13));
  EXPECT_EQ(font.lines[1].text, u"Base (Mask)");
  // Drawn again unchanged, the lines come from the kept pictures.
  font.lines.clear();
  // Nothing changed since the last draw, so the font records no lines. The kept row pictures are
  // drawn again, as the black pixel at y 14 shows.
  list.UpdateView(&s.view);
  EXPECT_TRUE(font.lines.empty());
  EXPECT_TRUE(black(tx + 1, 14));
}

TEST_F(LayerListTest, LengthsFollowTheUiScale) {
  SetUIMag(1.5);
  // At a scale of 1.5 the 40 px row becomes 60 px, and ResizeIcon scales a 10 px icon to 15 px.
  EXPECT_EQ(CMangaViewLayer::H(), 60);
  EXPECT_EQ(CMangaViewLayer::VISIBLE_W(), 30);
  EXPECT_EQ(CMangaViewLayer::LINK_W(), 24);
  EXPECT_EQ(CMangaViewLayer::FOLDER_W(), 61);
  CImage32 pic(10, 10);
  pic.Fill(TBpp32(0xFF102030u));
  CMangaViewLayer::ResizeIcon(&pic);
  EXPECT_EQ(pic.width, 15);
  // Puts the scale back so later tests keep 40 px rows.
  SetUIMag(1.0);
  EXPECT_EQ(CMangaViewLayer::H(), 40);
}

TEST_F(LayerListTest, NoViewGivesAnEmptyList) {
  list.Initialize(&bar, 0);
  list.OnResize(nullptr, 100, 100);
  list.OnMouseMove(nullptr, 10, 10);
  list.UpdateView(nullptr);
  // With no view the list is filled grey, and each position query and a double click return -1.
  EXPECT_EQ(list.image.PixelGet(50, 50).Word(), 0xFF808080u);
  EXPECT_EQ(list.CurrentPos(nullptr), -1);
  EXPECT_EQ(list.CurrentRegion(nullptr), -1);
  EXPECT_EQ(list.InsertPos(nullptr, nullptr), -1);
  EXPECT_EQ(list.OnDoubleClick(nullptr), -1);
}

}  // namespace
}  // namespace sarn::testing
