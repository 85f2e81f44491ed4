/*
 * Drives the brush control window with synthetic mouse coordinates to check the size slider, the
 * size picker, the parameter rows, and the case with no brush. The fixture links the window to the
 * palette form after Open and selects the current brush, so the view points at it. TearDown
 * unlinks the window before destroying it. Each test reads results back from the current brush and
 * from StatusText.
 */
#include "app/brushes/form_brush_control.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "app/brushes/form_brush.h"
#include "tests/app/brushes/brush_palette_env.h"

namespace sarn::test {
namespace {

class BrushControlTest : public BrushPaletteTest {
 protected:
  std::unique_ptr<TFormBrushControl> bc;
  void SetUp() override {
    BrushPaletteTest::SetUp();
    Open();
    bc = std::make_unique<TFormBrushControl>(&host, mainWindow.get(), &control, form.get());
    form->brushControl = bc.get();
    form->SetCurrentBrush();
    bc->show();
  }
  void TearDown() override {
    if (form) form->brushControl = nullptr;
    bc.reset();
    BrushPaletteTest::TearDown();
  }
  CBrushInfo& Cur() { return *form->CurrentBrush(); }
};

TEST_F(BrushControlTest, TheSizeSliderReachesTheLargeSizesPastItsEnd) {
  EXPECT_EQ(bc->view.brush, &Cur());
  EXPECT_EQ(bc->StatusText(), QStringLiteral("Diameter: 15.0 [px]"));
  // The track starts at x = 83 and ends at 203, and dragging past the end keeps enlarging the
  // size. 60 pixels past gives 500, 120 past reaches 2000, and 200 past stays at 2000.
  const int y = 10, end = 83 + 120;
  struct TCase {
    int x;
    double width;
    const char* status;
  } cases[] = {{end, 100, "Diameter: 100 [px]"},
               {end + 60, 500, "Diameter: 500 [px]"},
               {end + 120, 2000, "Diameter: 2000 [px]"},
               {end + 200, 2000, "Diameter: 2000 [px]"},
               {83 + 60, 25, "Diameter: 25.0 [px]"}};
  bc->FormMouseDown(100, y, 1);
  for (const TCase& c : cases) {
    bc->FormMouseMove(c.x, y);
    EXPECT_DOUBLE_EQ(Cur().width, c.width) << c.x;
    EXPECT_EQ(bc->StatusText(), QString::fromLatin1(c.status)) << c.x;
  }
  bc->FormMouseUp(83 + 60, y, 1);
  // Dragging changes only width, so savedWidth keeps its starting 15 after release.
  EXPECT_EQ(Cur().savedWidth, 15);
  EXPECT_TRUE(DrawsWithActive());
}

TEST_F(BrushControlTest, APreviewClickResetsTheSizeAndThePickerSetsIt) {
  Cur().width = 40;
  bc->FormMouseDown(20, 20, 1);
  // A press on the preview sets width back to 15 and opens the picker, and the release takes the
  // hovered cell.
  EXPECT_EQ(Cur().width, 15);
  EXPECT_EQ(bc->StatusText(), QStringLiteral("Size has been reset"));
  EXPECT_TRUE(bc->SizePicker->isVisible());
  // The picker's cell of 30 (index 13: row 2, column 3) under the pointer.
  bc->SizePicker->SetHover(13);
  bc->FormMouseUp(20, 20, 1);
  EXPECT_EQ(Cur().width, 30);
  EXPECT_FALSE(bc->SizePicker->isVisible());
  // Cells are 40 wide and 50 tall, with five per row in the 200-wide picker. The point (125, 105)
  // is therefore column 3, row 2, giving index 2 × 5 + 3 = 13. A point left of the grid gives -1.
  EXPECT_EQ(bc->SizePicker->IndexAt(3 * 40 + 5, 2 * 50 + 5), 13);
  EXPECT_EQ(bc->SizePicker->IndexAt(-1, 5), -1);
  bc->SizePicker->DoResize();
  EXPECT_EQ(bc->SizePicker->size(), QSize(200, 6 * 50));
}

TEST_F(BrushControlTest, HeightFollowsTheParametersAndOptionsAreChanged) {
  EXPECT_EQ(bc->view.ClientHeight(), 64);
  form->brushes.push_back(CBrushInfo());
  form->brushes.back().SetScatter();
  form->brushView->SetActiveIndex(static_cast<int>(form->brushes.size()) - 1);
  form->SetCurrentBrush();
  // There is one 16-pixel row per parameter below y = 65, and the scatter brush has seven, so the
  // height is 65 + 112 = 177.
  EXPECT_EQ(bc->view.ClientHeight(), 65 + 16 * 7);
  CBrushInfo& b = Cur();
  // The minimum-width and opacity sliders go straight into the brush.
  bc->FormMouseDown(83 + 60, 24 + 5, 1);
  bc->FormMouseUp(83 + 60, 24 + 5, 1);
  // x = 143 lies 60 into the 120-wide track, so minR becomes 0.5.
  EXPECT_DOUBLE_EQ(b.minR, 0.5);
  EXPECT_EQ(bc->StatusText(), QStringLiteral("Min Width: 50 [%]"));
  // A check parameter toggles; a slider parameter left of its track gives its minimum.
  for (int i = 0; i < b.property.count; ++i) {
    const int y = 65 + 16 * i + 5;
    const int before = b.property.value[i];
    if (b.property.TypeCheck(i)) {
      bc->FormMouseDown(85, y, 1);
      bc->FormMouseUp(85, y, 1);
      EXPECT_EQ(b.property.value[i], before == 0 ? 1 : 0);
    } else {
      bc->FormMouseDown(90, y, 1);
      // Dragging to x = 20, left of the track, clamps the value to the parameter's minimum.
      bc->FormMouseMove(20, y);
      bc->FormMouseUp(20, y, 1);
      EXPECT_EQ(b.property.value[i], b.property.minValue[i]);
    }
  }
}

TEST_F(BrushControlTest, AnEmptyListShowsNoBrush) {
  while (!form->brushes.empty()) form->BrushDeleteItemClick();
  EXPECT_EQ(bc->view.brush, nullptr);
  bc->FormMouseDown(100, 10, 1);
  bc->FormMouseMove(150, 10);
  bc->FormMouseUp(150, 10, 1);
  // With no brush the drag has no target, and the tool's normal width stays at 10.
  EXPECT_EQ(control.normalInfo.width, 10);
}

}  // namespace
}  // namespace sarn::test
