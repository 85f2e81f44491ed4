// The caption translators of the key-binding editor and its key-capture dialog.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

#include "app/l10n/translate/translators.h"
#include "app/settings/form_shortcut.h"
#include "app/settings/form_shortcut_input.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

QStringList Header(const QTreeWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->columnCount(); ++i) texts << list->headerItem()->text(i);
  return texts;
}

TEST(ShortcutWindowTexts, EachLanguageSetsItsTextsAndJapaneseKeepsTheDesign) {
  test::App();
  struct Case {
    int locale;
    const char16_t* editor;
    const char16_t* edit;
    const char16_t* clear;
    const char16_t* init;
    QStringList columns;
    const char16_t* capture;
    const char16_t* cancel;
    const char16_t* prompt;
    const char16_t* over;
  } cases[] = {
      {kLocaleJapanese, u"ショートカット設定", u"編集", u"クリア", u"初期化", {"アクション", "ショートカット"},
       u"ショートカットキー設定", u"キャンセル", u"ショートカットキーを入力してください", u"上書き"},
      {kLocaleEnglish, u"Shortcut Settings", u"Edit", u"Clear", u"Initialize", {"Action", "Shortcut"},
       u"Shortcut Key Settings", u"Cancel", u"Input Shortcut Key", u"Overwrite"},
      {kLocaleChinese, u"快捷键设置", u"编辑", u"清除", u"初始化", {"动作", "快捷键"}, u"快捷键设置", u"取消",
       u"请输入快捷键", u"覆盖"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    CTavrikShortcut table;
    TFormShortcutInput input(&table);
    TFormShortcut editor(&table, &input);
    TranslateShortcut();
    TranslateShortcutInput();
    EXPECT_EQ(editor.windowTitle().toStdU16String(), c.editor);
    EXPECT_EQ(editor.ButtonEdit->text().toStdU16String(), c.edit);
    EXPECT_EQ(editor.ButtonClear->text().toStdU16String(), c.clear);
    EXPECT_EQ(editor.ButtonInit->text().toStdU16String(), c.init);
    EXPECT_EQ(editor.BitBtnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(Header(editor.ListView), c.columns);
    EXPECT_EQ(input.windowTitle().toStdU16String(), c.capture);
    EXPECT_EQ(input.BitBtnCancel->text().toStdU16String(), c.cancel);
    EXPECT_EQ(input.LabelInput->text().toStdU16String(), c.prompt);
    EXPECT_EQ(input.ButtonOver->text().toStdU16String(), c.over);
    EXPECT_EQ(input.BitBtnOk->text(), QStringLiteral("OK"));
    // The new columns take their widths as the editor is shown.
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(editor.ListView->columnWidth(0), 195);
    EXPECT_EQ(editor.ListView->columnWidth(1), 130);
  }
  SetSLocale(kLocaleJapanese);
}

}  // namespace
}  // namespace sarn
