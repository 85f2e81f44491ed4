/*
 * Tests CStepTrackBar, a slider with one cell for each integer in its range. InitRange stores the
 * value as given, SetValue clamps it into the range, and during a drag the pointer picks the cell
 * under it. Drawing frames each cell and fills the cells up to the value. A narrow slider and a
 * huge range are checked to keep values in range.
 */
#include "engine/util/trackbar/step_track_bar.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {
namespace {

// Colour of the outer frame and the borders between cells.
constexpr uint32_t kCellFrame = 0xFF808080;

TEST(StepTrackBar, RangeStepsAndSetValue) {
  CStepTrackBar bar;
  struct Case {
    int min, max, v;
    int steps;
    double afterSet;
  };
  // Steps count max - min + 1, so 1..10 gives 10. A reversed range such as 5..3 counts as one
  // step, and SetValue(4) there gives 3. INT_MIN..INT_MAX gives INT_MAX steps rather than the 2^32
  // integers it holds.
  const Case cases[] = {{1, 10, 4, 10, 4}, {1, 10, -3, 10, 1}, {1, 10, 30, 10, 10},
                        {5, 3, 4, 1, 3},   {0, 0, 0, 1, 0},    {INT_MIN, INT_MAX, 7, INT_MAX, 7}};
  for (const Case& c : cases) {
    // The same bar is reused; each InitRange replaces the previous range.
    bar.InitRange(c.min, c.max, 99);
    EXPECT_EQ(bar.value, 99.0);  // stored as given
    EXPECT_EQ(bar.Step(), c.steps) << c.min << ".." << c.max;
    bar.SetValue(c.v);
    EXPECT_EQ(bar.value, c.afterSet) << c.min << ".." << c.max << " " << c.v;
  }
}

TEST(StepTrackBar, PointerPicksTheCell) {
  CStepTrackBar bar;
  bar.InitPos(10, 0, 100, 10);
  bar.InitRange(1, 10, 1);
  // Ten steps over 100 pixels make 10-pixel cells, so x 35 is cell 3 and the value is 1 + 3 = 4.
  bar.OnMouseDown(10 + 35, 5);
  EXPECT_TRUE(bar.dragging);
  EXPECT_EQ(bar.value, 4.0);
  struct Case {
    int x;
    double value;
  };
  // x beyond the width clamps to the last cell and negatives to the first, and 59 is cell 5, value
  // 6. The y of 99 outside the rect does not matter while dragging.
  const Case cases[] = {{150, 10}, {99, 10}, {0, 1}, {-25, 1}, {59, 6}};
  for (const Case& c : cases) {
    bar.OnMouseMove(10 + c.x, 99);
    EXPECT_EQ(bar.value, c.value) << c.x;
  }
  bar.OnMouseUp(0, 0);
  bar.OnMouseMove(10 + 35, 5);
  // After release, moves no longer change the value.
  EXPECT_EQ(bar.value, 6.0);
}

TEST(StepTrackBar, CellsUpToTheValueAreHighlighted) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 100, 10);
  bar.InitRange(1, 10, 4);
  bar.UpdateView();
  TBpp32 lit = UIColorHighlight2();
  const TBpp32 h = UIColorHighlight();
  // Lit cells use the 128 blend of the two highlight colours.
  PixelSet(&lit, &h, 128);
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // Each 10-pixel cell has a border pixel on each side, so cell 0 fills x 1..8 and x 9 and 10 are
  // borders. Value 4 lights the cells up to x 38, and the later cells are white inside.
  const Case cases[] = {{0, 5, kCellFrame},   {1, 1, lit.Word()},   {8, 8, lit.Word()},  {9, 5, kCellFrame},
                        {10, 5, kCellFrame},  {11, 5, lit.Word()},  {38, 5, lit.Word()}, {41, 5, 0xFFFFFFFF},
                        {91, 5, 0xFFFFFFFF},  {99, 5, kCellFrame},  {1, 0, kCellFrame},  {1, 9, kCellFrame}};
  for (const Case& c : cases) EXPECT_EQ(bar.PixelGet(c.x, c.y).Word(), c.expected) << c.x << "," << c.y;
}

TEST(StepTrackBar, DisabledIsGreyAndIgnoresTheMouse) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 100, 10);
  bar.InitRange(1, 10, 3);
  bar.enabled = false;
  bar.OnMouseDown(50, 5);
  EXPECT_FALSE(bar.dragging);
  EXPECT_EQ(bar.value, 3.0);
  // The whole bar, frame included, is grey.
  bar.UpdateView();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(bar.PixelGet(x, y).Word(), 0xFFC0C0C0u) << x << "," << y;
}

TEST(StepTrackBar, NarrowerThanItsStepsStaysInRange) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 5, 10);
  bar.InitRange(1, 10, 1);
  struct Case {
    int x;
    double value;
  };
  // Cells of 0.5 pixel: the pointer still spreads over the range.
  const Case cases[] = {{0, 1}, {2, 5}, {4, 9}, {400, 10}};
  for (const Case& c : cases) {
    // A drag must start with a press inside, so for x 400 the press is at 0 and only the move goes
    // far outside. x 2 of 5 pixels is 2 * 10 / 5 = 4 cells along, value 5.
    bar.OnMouseDown(c.x < 5 ? c.x : 0, 5);
    bar.OnMouseMove(c.x, 5);
    EXPECT_EQ(bar.value, c.value) << c.x;
    bar.OnMouseUp(0, 0);
  }
  // Cells narrower than a pixel are not drawn, so every column of the row reads as the frame
  // colour.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(bar.PixelGet(x, 5).Word(), kCellFrame);
}

TEST(StepTrackBar, HugeRangeDrawsNoCells) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 100, 10);
  bar.InitRange(INT_MIN, INT_MAX, 0);
  bar.UpdateView();
  // With more cells than pixels none are drawn, and the middle shows the frame colour.
  EXPECT_EQ(bar.PixelGet(50, 5).Word(), kCellFrame);
  bar.OnMouseDown(50, 5);
  // The picked value is not checked exactly, only that it stays within int range.
  EXPECT_GE(bar.value, static_cast<double>(INT_MIN));
  EXPECT_LE(bar.value, static_cast<double>(INT_MAX));
}

}  // namespace
}  // namespace sarn
