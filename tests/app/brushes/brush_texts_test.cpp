/*
 * Checks the brush string tables in the three locales, and checks that the design and size-list
 * dialogs register with the caption translator only while they exist. The fixture saves the locale
 * in SetUp and restores it in TearDown, so each test can switch languages without affecting later
 * tests.
 */
#include "app/l10n/brush_str.h"

#include <gtest/gtest.h>

#include "app/l10n/brush_control_str.h"
#include "app/l10n/brush_design_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/brushes/form_brush_design.h"
#include "app/brushes/form_brush_size_list.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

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
  // Id 25 sits between filled entries but yields an empty string, so the table can have gaps.
  EXPECT_EQ(BrushStr(25), u"");
  EXPECT_EQ(BrushDesignStr(12), u"Bitmap Watercolor");
  EXPECT_EQ(BrushControlStr(5), u"Click to show size list");
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(BrushStr(0), u"ペン");
  EXPECT_EQ(BrushDesignStr(11), u"ファイルが存在しません");
  EXPECT_EQ(BrushControlStr(2), u"直径");
  SetSLocale(kLocaleChinese);
  // Chinese is only checked for non-empty text: sample ids for the main table, and the full 0 to
  // 13 and 0 to 5 ranges for the other two.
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
  // Once both dialogs leave scope the lookup gives null, so each dialog must unregister itself
  // when it is destroyed.
  EXPECT_EQ(TranslatedWindow("FormBrushDesign"), nullptr);
  EXPECT_EQ(TranslatedWindow("FormBrushSizeList"), nullptr);
}

}  // namespace
}  // namespace sarn::test
