/*
 * Checks the brush text tables in each of the three languages, that the brush design and size-list
 * dialogs are found by name only while they exist, and that the palettes' set creates and links
 * the brush windows and reports the list files it could not write. Each fixture saves the global
 * locale and restores it afterwards. The palette fixture also puts the current tool back, since
 * brush calls change shared state.
 */
#include "app/l10n/brush_str.h"

#include <gtest/gtest.h>

#include "app/canvas/canvas_host.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/palettes/form_brush_design.h"
#include "app/palettes/form_brush_size_list.h"
#include "app/palettes/palettes.h"
#include "engine/brush/manga_control.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn::test {
namespace {

// Only the application object is needed here, not a main window or host, because these tests touch
// string tables and bare dialogs.
class BrushTextsTest : public ::testing::Test {
 protected:
  int saved = 0;
  void SetUp() override {
    PaletteApp();
    saved = SLocale();
  }
  void TearDown() override { SetSLocale(saved); }
};

TEST_F(BrushTextsTest, TablesInEachLanguage) {
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(BrushStr(0), u"Pen");
  EXPECT_EQ(BrushStr(20), u"Unsupported file format.");
  EXPECT_EQ(BrushStr(24), u"Image size is too large");
  EXPECT_EQ(BrushStr(40), u"Thorn");
  // An id with no entry, such as 25 between the filled 24 and 40, gives an empty string rather
  // than failing.
  EXPECT_EQ(BrushStr(25), u"");
  EXPECT_EQ(BrushDesignStr(12), u"Bitmap Watercolor");
  EXPECT_EQ(BrushControlStr(5), u"Click to show size list");
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(BrushStr(0), u"ペン");
  EXPECT_EQ(BrushDesignStr(11), u"ファイルが存在しません");
  EXPECT_EQ(BrushControlStr(2), u"直径");
  SetSLocale(kLocaleChinese);
  // The Chinese tables are checked only for being filled, for the same ids the other languages
  // check by value and across the whole design and control ranges.
  for (int id : {0, 10, 17, 20, 23, 24}) EXPECT_FALSE(BrushStr(id).empty()) << id;
  for (int id = 0; id <= 13; ++id) EXPECT_FALSE(BrushDesignStr(id).empty()) << id;
  for (int id = 0; id <= 5; ++id) EXPECT_FALSE(BrushControlStr(id).empty()) << id;
}

TEST_F(BrushTextsTest, DialogsRegisterUnderTheirInstanceNames) {
  {
    TFormBrushDesign design;
    TFormBrushSizeList sizes;
    EXPECT_EQ(TranslatedWindow("FormBrushDesign"), &design);
    EXPECT_EQ(TranslatedWindow("FormBrushSizeList"), &sizes);
  }
  EXPECT_EQ(TranslatedWindow("FormBrushDesign"), nullptr);
  EXPECT_EQ(TranslatedWindow("FormBrushSizeList"), nullptr);
}

}  // namespace
}  // namespace sarn::test

namespace sarn::test {
namespace {

using BrushPalettesTest = CPaletteWindowTest;

// The palettes' set makes the brush windows, hands the drawing brush over at the end
// of start-up, toggles them from the Window menu and names the list files it could
// not write when the program closes.
TEST_F(BrushPalettesTest, MadeWiredAndSavedWithThePalettes) {
  testing_util::CScratchFolder dir;
  // The "gone/" subfolder is never created, so the save below cannot write either list file and
  // must name both in brushSaveFailure.
  host.settings = dir.Wide("gone/");
  CPalettes palettes(&host, mainWindow.get());
  ASSERT_NE(palettes.Brush(), nullptr);
  EXPECT_EQ(palettes.Brush()->brushControl, palettes.BrushControl());
  EXPECT_EQ(CanvasHost().Control()->BrushNormal(), palettes.Brush()->CurrentBrush());
  // PaletteShown gives 1 for a shown palette and 0 once TogglePalette has hidden it.
  EXPECT_EQ(palettes.PaletteShown("WindowBrushItem"), 1);
  palettes.TogglePalette("WindowBrushControlItem");
  EXPECT_EQ(palettes.PaletteShown("WindowBrushControlItem"), 0);
  // The width is read before BrushLarge so the test sees a growth, not a fixed value.
  const double width = palettes.Brush()->CurrentBrush()->width;
  palettes.BrushLarge();
  EXPECT_GT(palettes.Brush()->CurrentBrush()->width, width);
  palettes.SaveConfigs();
  EXPECT_NE(palettes.brushSaveFailure.find(u"brush.xml"), std::u16string::npos);
  EXPECT_NE(palettes.brushSaveFailure.find(u"brush_size.xml"), std::u16string::npos);

  // With the folder that does exist, the same save leaves the failure text empty.
  host.settings = dir.Wide();
  CPalettes good(&host, mainWindow.get());
  good.SaveConfigs();
  EXPECT_TRUE(good.brushSaveFailure.empty());
}

}  // namespace
}  // namespace sarn::test
