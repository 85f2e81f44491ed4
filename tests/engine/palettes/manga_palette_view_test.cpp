// The swatch grid: its cells and columns, the hit test, selecting, setting the
// background, moving swatches and the lock.

#include <gtest/gtest.h>

#include "engine/palettes/manga_palette_view.h"

namespace sarn {
namespace {

// Swatch i is opaque with red i, green 2i and blue 3i, so each of n up to 85 has its own colour
// and a comparison shows where every swatch went.
std::vector<CMangaPalette> Swatches(int n) {
  std::vector<CMangaPalette> v;
  for (int i = 0; i < n; ++i) v.push_back({TBpp32(uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 255), u"s"});
  return v;
}

class PaletteView : public ::testing::Test {
 protected:
  // The grid starts 25 px below the window top; points above it are on the panel and hit no
  // swatch.
  static constexpr int kTop = 25;
  std::vector<CMangaPalette> list = Swatches(10);
  TScrollBarState bar;
  CMangaPaletteView view;
  void SetUp() override {
    view.Initialize(&bar, kTop, &list);
    view.OnResize(100, 60);
    view.UpdateView();
  }
  // The window point at the middle of cell (column, row).
  static int X(int column) { return column * 14 + 7; }
  // For example Y(1) is 25 + 14 + 7 = 46, the middle of the second row.
  static int Y(int row) { return kTop + row * 14 + 7; }
  // With no target given, the move stays on the press point. The result is what the release
  // returns.
  CPaletteUpdate Click(int x, int y, TButtonType b, int toX = -1, int toY = -1) {
    view.OnMouseDown(x, y, b);
    view.OnMouseMove(toX < 0 ? x : toX, toY < 0 ? y : toY, b);
    return view.OnMouseUp(toX < 0 ? x : toX, toY < 0 ? y : toY, b);
  }
};

// 100 px holds 7 cells of 14 px (98 px), so 10 swatches take 2 rows.
TEST_F(PaletteView, SevenColumnsOfFourteenPixelsIn100) {
  EXPECT_EQ(CMangaPaletteView::W(), 14);
  EXPECT_EQ(view.columns, 7);
  EXPECT_EQ(view.rows, 2);
  // The seventh cell ends at x = 97; the cell's inside carries the colour.
  EXPECT_EQ(view.image.PixelGet(6 * 14 + 5, 5), list[6].color);
  EXPECT_EQ(view.OnIndex(X(6), Y(0)), 6);
  // x 98 is just past 7 x 14 = 98, the right edge of the last column.
  EXPECT_EQ(view.OnIndex(98, Y(0)), -1);
  // Row 1, column 2 is swatch 7 + 2 = 9.
  EXPECT_EQ(view.OnIndex(X(2), Y(1)), 9);
  EXPECT_EQ(view.OnIndex(X(3), Y(1)), -1);  // past the last swatch
  EXPECT_EQ(view.OnIndex(X(0), Y(2)), -1);
  EXPECT_EQ(view.OnIndex(X(0), 10), -1);    // on the panel
}

TEST_F(PaletteView, LeftClickSelectsRightClickSetsBackground) {
  CPaletteUpdate press = view.OnMouseDown(X(3), Y(0), kButtonLeft);
  EXPECT_EQ(press.kind, CPaletteUpdate::kSelect);
  EXPECT_EQ(press.index, 3);
  view.OnMouseMove(X(3), Y(0), kButtonLeft);
  CPaletteUpdate up = view.OnMouseUp(X(3), Y(0), kButtonLeft);
  EXPECT_EQ(up.kind, CPaletteUpdate::kSelect);
  EXPECT_EQ(up.index, 3);
  EXPECT_EQ(list, Swatches(10));
  up = Click(X(4), Y(0), kButtonRight);
  EXPECT_EQ(up.kind, CPaletteUpdate::kBackground);
  EXPECT_EQ(up.bgIndex, 4);
}

TEST_F(PaletteView, DragMovesUnlessLocked) {
  const auto before = list;
  // While locked, a drag by either button moves nothing and reports kNothing.
  view.locked = true;
  for (TButtonType b : {kButtonLeft, kButtonRight}) {
    CPaletteUpdate up = Click(X(0), Y(0), b, X(5), Y(0));
    EXPECT_EQ(up.kind, CPaletteUpdate::kNothing);
    EXPECT_EQ(list, before);
  }
  // Locked: a right click still sets the background.
  EXPECT_EQ(Click(X(2), Y(0), kButtonRight).kind, CPaletteUpdate::kBackground);
  view.locked = false;
  // Dragging swatch 0 to cell 5 takes it out and inserts it at 5. Swatches 1 to 5 each move back
  // by one and swatch 6 stays.
  CPaletteUpdate up = Click(X(0), Y(0), kButtonLeft, X(5), Y(0));
  EXPECT_EQ(up.kind, CPaletteUpdate::kSelect);
  EXPECT_EQ(up.index, 5);
  EXPECT_EQ(list[5].color, before[0].color);
  EXPECT_EQ(list[0].color, before[1].color);
  EXPECT_EQ(list[4].color, before[5].color);
  EXPECT_EQ(list[6].color, before[6].color);
}

TEST_F(PaletteView, DoubleClickSkipsItsPress) {
  view.OnDoubleClick();
  // The press that follows a double click is swallowed and starts no drag. The press after it
  // selects again.
  EXPECT_EQ(view.OnMouseDown(X(1), Y(0), kButtonLeft).kind, CPaletteUpdate::kNothing);
  EXPECT_FALSE(view.dragging);
  EXPECT_EQ(view.OnMouseDown(X(1), Y(0), kButtonLeft).kind, CPaletteUpdate::kSelect);
}

TEST_F(PaletteView, SelectionByColourAndErase) {
  view.SetColor(list[7].color);
  EXPECT_EQ(view.activeIndex, 7);
  // A colour no swatch has leaves the active index at 7.
  view.SetColor(Bpp32(0xFFABCDEF));
  EXPECT_EQ(view.activeIndex, 7);
  ASSERT_TRUE(view.DeleteEnabled());
  view.EraseActive();
  EXPECT_EQ(list.size(), 9u);
  EXPECT_FALSE(view.DeleteEnabled());
  // Once the active swatch is erased nothing is selected, so a second erase removes nothing.
  view.EraseActive();
  EXPECT_EQ(list.size(), 9u);
}

TEST_F(PaletteView, ScrollBarFollowsTheRows) {
  list = Swatches(70);
  view.UpdateView();
  // 70 swatches at 7 per row make 10 rows, or 140 px. That is more than the 35 px left below kTop,
  // so the bar is enabled.
  EXPECT_EQ(view.rows, 10);
  view.OnResize(100, 60);
  EXPECT_TRUE(bar.enabled);
  bar.position = 14;
  // Scrolling by 14 px moves one row up, so the top edge of the grid shows swatch 7.
  EXPECT_EQ(view.OnIndex(X(0), kTop + 1), 7);
}

}  // namespace
}  // namespace sarn

