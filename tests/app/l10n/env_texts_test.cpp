// The preferences dialog in three languages: its message table, the rows of its
// translator on the dialog, and the lists it fills from the table when it is made.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <string>

#include "app/l10n/env_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/settings/form_env.h"
#include "tests/app/l10n/l10n_env.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

// For each locale, ids 0 to 8 must return exactly the texts listed at the same index, and -1, 9
// and 100 must return an empty string.
TEST(EnvStr, AnswersIds0To8InEveryLanguageAndNothingElse) {
  CLocaleGuard guard;
  struct Case {
    int locale;
    const char16_t* texts[9];
  } cases[] = {
      {kLocaleJapanese,
       {u"フォルダ名が不適切です", u"フォルダを作成し、そこに保存します", u"ファイル名_t.png として保存します",
        u"現在のブラシ設定のまま消しゴムモード", u"一時的に消しゴムツールに切り替える", u"固定ズーム",
        u"スムーズズーム", u"上下にドラッグ", u"左右にドラッグ"}},
      {kLocaleEnglish,
       {u"The folder name is inappropriate.", u"Create a folder to save a file.", u"Save a file as filename_t.png.",
        u"Eraser (Use current brush setting)", u"Switch to the Eraser Tool", u"Constant Zoom", u"Smooth Zoom",
        u"Up/Down Drag", u"Left/Right Drag"}},
      {kLocaleChinese,
       {u"不当的文件夹名称", u"将保存于新建的文件夹内", u"以文件名_t.png 保存", u"用当前的画笔设置切换到橡皮擦模式",
        u"暂时切换到橡皮擦工具", u"固定缩放", u"平滑缩放", u"上下拖动", u"左右拖动"}},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    for (int id = 0; id < 9; ++id) EXPECT_EQ(EnvStr(id), c.texts[id]) << c.locale << "/" << id;
    for (int id : {-1, 9, 100}) EXPECT_TRUE(EnvStr(id).empty()) << c.locale << "/" << id;
  }
}

// The 33 rows must follow the listed component order, and each row must set a plain caption.
TEST(EnvCaptions, RowsStandInTheTranslatorsOrderWithTheirTextsAsGiven) {
  const TCaptionTable rows = EnvCaptions();
  ASSERT_EQ(rows.count, 33u);
  const char* order[] = {"FormEnv",          "BitBtnCancel",     "TabSheetSave",       "TabSheetGroup",
                         "TabSheetLayer",    "TabSheetOther",    "TabSheetOther2",     "GroupBoxThumb",
                         "CheckBoxThumb",    "CheckBoxThumbFolder", "LabelFolder",     "LabelLong",
                         "GroupBoxText",     "CheckBoxText",     "GroupBoxBackup",     "CheckBoxBackup",
                         "LabelFolderBackup", "LabelPalette",    "ButtonLabelInit",    "GroupBoxLayer",
                         "LabelFrame",       "LabelLeftRight",   "LabelUpDown",        "LabelUnit",
                         "CheckBoxSkipGrid", "CheckBoxNavi",     "CheckBoxLock",       "LabelLockUser",
                         "LabelTail",        "LabelRotDeg",      "LabelDeg",           "LabelDragZoom",
                         "CheckBoxRightSpoit"};
  for (size_t i = 0; i < rows.count; ++i) {
    EXPECT_STREQ(rows.rows[i].component, order[i]) << i;
    EXPECT_EQ(rows.rows[i].prop, TCaptionProp::Caption) << i;
  }
  // The texts as the dialog has always shown them, slips included.
  EXPECT_EQ(std::u16string(rows.rows[21].english), u"Left/Light");
  EXPECT_EQ(std::u16string(rows.rows[24].english), u"Hide Grid while using  Brush Snap");
  EXPECT_EQ(std::u16string(rows.rows[13].english), u"Save Text Auto");
  EXPECT_EQ(std::u16string(rows.rows[13].chinese), u"将文字对象保存为文本文件");
  EXPECT_EQ(std::u16string(rows.rows[12].chinese), u"自动保存文本( 以vyp/yrv 格式保存时)");
  EXPECT_EQ(std::u16string(rows.rows[0].chinese), u"首选项");
}

// SetUp calls App() so that the dialog can be built; guard_ lives for the whole test.
class EnvDialogTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  CLocaleGuard guard_;
};

TEST_F(EnvDialogTextsTest, TheTranslatorSetsEveryRowOnTheDialogAndLeavesTheRestAsDesigned) {
  struct Case {
    int locale;
    const char16_t* title;
    const char16_t* layerTab;
    const char16_t* layerGroup;
    const char16_t* tail0;
    const char16_t* dragDir1;
  } cases[] = {
      {kLocaleEnglish, u"Environment Settings", u"Layer", u"Layer Name Suggestion",
       u"Eraser (Use current brush setting)", u"Left/Right Drag"},
      {kLocaleChinese, u"首选项", u"图层", u"候选图层名称", u"用当前的画笔设置切换到橡皮擦模式", u"左右拖动"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    TFormEnv dialog;
    // Making the dialog registers it under "FormEnv".
    ASSERT_EQ(TranslatedWindow("FormEnv"), &dialog);
    // The lists that depend on the language are filled as the dialog is made.
    EXPECT_EQ(dialog.ComboBoxTail->itemText(0).toStdU16String(), c.tail0);
    EXPECT_EQ(dialog.ComboBoxDragDir->itemText(1).toStdU16String(), c.dragDir1);
    // Clears any misses left by earlier code so that the check after TranslateEnv sees only this
    // call's misses.
    TakeMissingCaptionComponents();
    TranslateEnv();
    EXPECT_TRUE(TakeMissingCaptionComponents().empty()) << c.locale;
    const TCaptionTable rows = EnvCaptions();
    for (size_t i = 0; i < rows.count; ++i) {
      QString shown;
      // CaptionRowText returns false when it cannot find the component, which ends the test;
      // otherwise the text read back must be the row's text for this locale.
      ASSERT_TRUE(CaptionRowText(&dialog, rows.rows[i], &shown)) << rows.rows[i].component;
      EXPECT_EQ(shown.toStdU16String(), c.locale == kLocaleEnglish ? rows.rows[i].english : rows.rows[i].chinese)
          << rows.rows[i].component;
    }
    EXPECT_EQ(dialog.windowTitle().toStdU16String(), c.title);
    EXPECT_EQ(dialog.PageControl->tabText(2).toStdU16String(), c.layerTab);
    EXPECT_EQ(dialog.GroupBoxLayer->title().toStdU16String(), c.layerGroup);
    // Not translated: the OK button, the unit, the slot names, the number lists.
    EXPECT_EQ(dialog.BitBtnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.LabelPixel->text(), QStringLiteral("pixel"));
    EXPECT_EQ(dialog.LabelBrush[0]->text(), QStringLiteral("--"));
    EXPECT_EQ(dialog.ComboBoxFrameMarginUnit->itemText(0), QStringLiteral("mm"));
    EXPECT_EQ(dialog.ComboBoxRotDeg->itemText(3), QStringLiteral("15"));
  }
}

// At Japanese the translator leaves every caption at its design text, Cancel included, and the
// lists hold the Japanese entries filled at construction.
TEST_F(EnvDialogTextsTest, InJapaneseEveryCaptionKeepsItsDesignText) {
  SetSLocale(kLocaleJapanese);
  TFormEnv dialog;
  TranslateEnv();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境設定"));
  EXPECT_EQ(dialog.PageControl->tabText(2), QStringLiteral("レイヤー"));
  EXPECT_EQ(dialog.LabelLeftRight->text(), QStringLiteral("左右"));
  EXPECT_EQ(dialog.BitBtnCancel->text(), QStringLiteral("キャンセル"));
  EXPECT_EQ(dialog.ComboBoxTail->itemText(0), QStringLiteral("現在のブラシ設定のまま消しゴムモード"));
  EXPECT_EQ(dialog.ComboBoxDragType->itemText(1), QStringLiteral("スムーズズーム"));
}

}  // namespace
}  // namespace sarn::test
