/*
 * Tests the tool bar. The model part covers the icon grid hit test, the conversion that makes the
 * icon image's alpha, and the mapping from a tool's state to its icon index and name. The window
 * part covers out-of-range indices, the automatic switch to the eraser with the remembered tool,
 * the select pen's quick-mask flag and default placement. Each family of tools keeps its last
 * sub-mode, so an earlier choice comes back when that family is chosen again.
 */
#include "app/tools/form_toolbar.h"

#include <gtest/gtest.h>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/palettes/palette_place.h"
#include "engine/input/manga_tool.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

using FormToolbarTest = CPaletteWindowTest;

// Cells are 24 pixels square in two columns, and the index is row × 2 + column. (47, 311) is
// column 1 of row 12, so 25. (5, 312) falls in row 13, past the last icon, and x 50 falls past the
// second column.
TEST(ToolBarModel, HitTest) {
  struct TCase {
    int x, y, tool;
  };
  const TCase cases[] = {{30, 5, 1},    {5, 30, 2},   {50, 5, -1}, {0, 0, 0},
                         {47, 311, 25}, {5, 312, -1}, {-1, 5, -1}};
  for (const TCase& c : cases) EXPECT_EQ(ToolHitTest(c.x, c.y, 2, kToolIcons), c.tool) << c.x << "," << c.y;
}

// TBpp32 takes blue, green, red, alpha. Red becomes the alpha and green is copied into all three
// colour channels, so the second pixel, with red 0, becomes fully transparent black.
TEST(ToolBarModel, MakeAlphaImageTakesAlphaFromRedAndGreyFromGreen) {
  CImage32 img(2, 1);
  img.PixelSet(0, 0, TBpp32(9, 50, 200, 255));  // blue 9, green 50, red 200
  img.PixelSet(1, 0, TBpp32(255, 0, 0, 255));
  TFormToolbar::MakeAlphaImage(img);
  EXPECT_EQ(img.PixelGet(0, 0), TBpp32(50, 50, 50, 200));
  EXPECT_EQ(img.PixelGet(1, 0), TBpp32(0, 0, 0, 0));
}

TEST(ToolBarModel, EveryToolShowsItsOwnNumberAndName) {
  CMangaTool tool;
  for (int i = 0; i < kToolIcons; ++i) {
    ASSERT_TRUE(ApplyToolSetter(tool, i));
    EXPECT_EQ(ToolIndex(tool), i);
    EXPECT_EQ(ToolNameId(tool), i);
  }
  // Zoom-in shares icon 0 but has no name (−1); rotation has name 15 without an icon index of its
  // own.
  tool.SetViewZoomIn();
  EXPECT_EQ(ToolIndex(tool), 0);
  EXPECT_EQ(ToolNameId(tool), -1);
  tool.SetRot();
  EXPECT_EQ(ToolNameId(tool), 15);
}

// The tool bar stands under its instance name for its translator while it lives.
TEST_F(FormToolbarTest, ItsTranslatorFindsItByItsInstanceName) {
  const int saved = SLocale();
  {
    TFormToolbar bar(&host, mainWindow.get());
    EXPECT_EQ(TranslatedWindow("FormToolbar"), &bar);
    SetSLocale(kLocaleChinese);
    TranslateTool();
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("工具"));
  }
  EXPECT_EQ(TranslatedWindow("FormToolbar"), nullptr);
  SetSLocale(saved);
}

TEST_F(FormToolbarTest, OutOfRangeToolsDoNothing) {
  TFormToolbar bar(&host, mainWindow.get());
  bar.SetActiveTool(4, false);
  CMangaTool before;
  before.Copy(MangaTool());
  // −1 and 26 fall outside the icons and change neither the global tool nor the remembered one.
  for (int index : {-1, 26}) {
    bar.SetActiveTool(index, false);
    EXPECT_EQ(MangaTool().kind, before.kind);
    EXPECT_EQ(MangaTool().fillMode, before.fillMode);
    EXPECT_EQ(bar.rememberedTool.fillMode, 0);
  }
}

// Each call leaves a sub-mode in its family: polygon select, frame-rect fill, the eyedropper, and
// the dot brush. The auto-select wand is chosen last and is the one remembered.
TEST_F(FormToolbarTest, AutomaticSwitchAndBackRestoresEverySubMode) {
  TFormToolbar bar(&host, mainWindow.get());
  bar.SetActiveTool(18, false);      // select polygon
  bar.SetActiveTool(9, false);       // fill frame rect
  bar.SetActiveTool(22, false);      // eyedropper
  bar.SetActiveTool(2, false);       // dot
  bar.SetActiveTool(16 + 4, false);  // select auto, remembered
  // The pen turned over: the eraser, not remembered.
  MangaTool().SetBrushEraser();
  bar.SetActiveToolAuto();
  EXPECT_TRUE(MangaTool().IsBrushErase());
  EXPECT_TRUE(bar.rememberedTool.IsSelectWand());
  MangaTool().Copy(bar.rememberedTool);
  bar.SetActiveTool();
  EXPECT_TRUE(MangaTool().IsSelectWand());
  // Restoring the remembered tool brings back every sub-mode chosen before the automatic eraser
  // switch.
  EXPECT_EQ(MangaTool().brushMode, 1);  // the dot, chosen before, not the eraser
  EXPECT_EQ(MangaTool().fillMode, 6);
  EXPECT_EQ(MangaTool().viewMode, 2);
}

TEST_F(FormToolbarTest, SelectPenTurnsQuickMaskOnAndLeavingItOff) {
  TFormToolbar bar(&host, mainWindow.get());
  bar.SetActiveTool(21, false);
  EXPECT_TRUE(host.system.selectPen);
  // Choosing the select pen again keeps the flag on rather than toggling it.
  bar.SetActiveTool(21, false);
  EXPECT_TRUE(host.system.selectPen);
  bar.SetActiveTool(0, false);  // no canvas: only the flag
  EXPECT_FALSE(host.system.selectPen);
}

TEST_F(FormToolbarTest, DefaultPlaceIsLeftOfTheColourWindowAndTheIconsAreDrawn) {
  TFormToolbar bar(&host, mainWindow.get());
  const QRect navi = NaviDefaultRect(host.main, host.MaxTop(host.main.top()));
  EXPECT_EQ(navi, QRect(100 + 1000 - 2 - 230, 80, 230, 200));
  const QRect color = ColorDefaultRect(navi);
  EXPECT_EQ(bar.x(), color.left() - 2 - 48);
  EXPECT_EQ(bar.y(), color.top());
  // The height is 19 + 13 × 24 + 2 = 333: thirteen rows of two 24-pixel cells hold the 26 icons.
  EXPECT_EQ(bar.size(), QSize(50, 19 + 13 * 24 + 2));
  EXPECT_TRUE(bar.isVisible());
  // The active tool gets the focus frame's colour at the top edge of its cell.
  bar.SetActiveTool(1, false);
  // Tool 1 is the second column, starting at x 24. Masking drops the alpha so that only the colour
  // of the top-edge pixel is compared with the first column's.
  EXPECT_EQ(bar.canvas.PixelGet(24 + 1 + 10, 1).Word() & 0xFFFFFFu, 0x316AC5u);
  EXPECT_NE(bar.canvas.PixelGet(1 + 10, 1).Word() & 0xFFFFFFu, 0x316AC5u);
}

}  // namespace
}  // namespace sarn::test
