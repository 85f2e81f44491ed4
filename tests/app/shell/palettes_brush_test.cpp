// The palettes' set makes the brush windows and saves their lists.
#include <gtest/gtest.h>

#include "app/brushes/form_brush.h"
#include "app/brushes/form_brush_control.h"
#include "app/canvas/canvas_host.h"
#include "app/shell/palettes.h"
#include "app/tools/form_toolbar.h"
#include "engine/brush/manga_control.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn::test {
namespace {

using BrushPalettesTest = CPaletteWindowTest;

// The palettes' set makes the brush windows, hands the drawing brush over at the end
// of start-up, toggles them from the Window menu and names the list files it could
// not write when the program closes.
TEST_F(BrushPalettesTest, MadeWiredAndSavedWithThePalettes) {
  testing_util::CScratchFolder dir;
  host.settings = dir.Wide("gone/");
  CPalettes palettes(&host, mainWindow.get());
  ASSERT_NE(palettes.Brush(), nullptr);
  EXPECT_EQ(palettes.Brush()->brushControl, palettes.BrushControl());
  EXPECT_EQ(CanvasHost().Control()->BrushNormal(), palettes.Brush()->CurrentBrush());
  EXPECT_EQ(palettes.PaletteShown("WindowBrushItem"), 1);
  palettes.TogglePalette("WindowBrushControlItem");
  EXPECT_EQ(palettes.PaletteShown("WindowBrushControlItem"), 0);
  const double width = palettes.Brush()->CurrentBrush()->width;
  palettes.BrushLarge();
  EXPECT_GT(palettes.Brush()->CurrentBrush()->width, width);
  palettes.SaveConfigs();
  EXPECT_NE(palettes.brushSaveFailure.find(u"brush.xml"), std::u16string::npos);
  EXPECT_NE(palettes.brushSaveFailure.find(u"brush_size.xml"), std::u16string::npos);

  host.settings = dir.Wide();
  CPalettes good(&host, mainWindow.get());
  good.SaveConfigs();
  EXPECT_TRUE(good.brushSaveFailure.empty());
}

// A stroke draws with the brush its first point found (the eraser's for the eraser);
// picking another tool from the tool bar gives the next stroke that tool's brush, so
// the brush does not go on erasing after the eraser, nor stamping after the stamp.
TEST_F(BrushPalettesTest, PickingAToolGivesTheNextStrokeThatToolsBrush) {
  testing_util::CScratchFolder dir;
  host.settings = dir.Wide();
  CPalettes palettes(&host, mainWindow.get());
  CMangaControl* control = CanvasHost().Control();
  ASSERT_NE(control->BrushNormal(), nullptr);
  struct TCase {
    int tool;
    CBrushInfo* leftByStroke;
  };
  for (const TCase& c : {TCase{1, &control->eraserInfo}, TCase{3, &control->patternInfo}}) {
    palettes.Toolbar()->SetActiveTool(c.tool, false);
    control->stroke.SetInfo(c.leftByStroke);
    palettes.Toolbar()->SetActiveTool(0, false);
    EXPECT_EQ(control->stroke.Info(), control->BrushNormal()) << "after tool " << c.tool;
  }
}

}  // namespace
}  // namespace sarn::test
