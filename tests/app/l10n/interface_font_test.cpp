// The interface fonts chosen for Japanese and Chinese draw every character of the
// texts the program shows in those languages: the message tables, the captions of
// the windows that exist and the rows of every translator.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QRawFont>

#include <memory>
#include <set>

#include "app/l10n/child_str.h"
#include "app/l10n/layer_str.h"
#include "app/l10n/main_str.h"
#include "app/l10n/new_str.h"
#include "app/l10n/toolbar_str.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/interface_language.h"
#include "app/l10n/translate/translator_table.h"
#include "app/shell/main_form.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

void Add(const std::u16string& text, std::set<char32_t>* chars) {
  const QString q = QString::fromStdU16String(text);
  for (char32_t c : q.toUcs4()) {
    if (c >= 0x20) chars->insert(c);
  }
}

// Every text of the tables and the translators' rows in one language.
std::set<char32_t> TextsOf(int locale) {
  std::set<char32_t> chars;
  SetSLocale(locale);
  for (int id = -1; id < 64; ++id) {
    Add(MainStr(id), &chars);
    Add(ChildStr(id), &chars);
    Add(NewStr(id), &chars);
    Add(ToolbarStr(id), &chars);
    Add(LayerStr(id), &chars);
  }
  if (locale != kLocaleJapanese) {
    SetCaptionRowsObserver(
        [&chars, locale](QWidget*, TCaptionTable table) {
          for (size_t i = 0; i < table.count; ++i) {
            const char16_t* t = locale == kLocaleChinese ? table.rows[i].chinese : table.rows[i].english;
            if (t) Add(t, &chars);
          }
        },
        true);
    for (size_t i = 0; i < kTranslatorCount; ++i) TranslatorTable()[i].translate();
    SetCaptionRowsObserver(nullptr, false);
  }
  return chars;
}

// The design texts of every window that exists: titles, labels, buttons, hints and
// menu items.
void AddWindowTexts(std::set<char32_t>* chars) {
  for (QWidget* w : QApplication::allWidgets()) {
    Add(w->windowTitle().toStdU16String(), chars);
    Add(w->toolTip().toStdU16String(), chars);
    if (auto* l = qobject_cast<QLabel*>(w)) Add(l->text().toStdU16String(), chars);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) Add(b->text().toStdU16String(), chars);
    for (QAction* a : w->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
      Add(a->text().toStdU16String(), chars);
      Add(a->toolTip().toStdU16String(), chars);
    }
  }
}

void AddMenu(const QList<QAction*>& actions, std::set<char32_t>* chars) {
  for (QAction* a : actions) {
    Add(a->text().toStdU16String(), chars);
    if (a->menu()) AddMenu(a->menu()->actions(), chars);
  }
}

TEST(InterfaceFont, TheChosenFamiliesDrawEveryCharacterOfTheirLanguage) {
  test::App();
  struct Case {
    int locale;
    const char* family;
  } cases[] = {{kLocaleJapanese, "Noto Sans CJK JP"}, {kLocaleChinese, "Noto Sans CJK SC"}};
  for (const Case& c : cases) {
    const QString family = InterfaceFontFamilyOf(c.locale);
    EXPECT_EQ(family, QString::fromLatin1(c.family));
    QFont font(family, 10);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), family);
    std::set<char32_t> chars = TextsOf(c.locale);
    if (c.locale == kLocaleJapanese) {
      // The design captions of the main window and the windows it makes.
      SetSLocale(kLocaleJapanese);
      TMainForm form;
      AddMenu(form.menuBar()->actions(), &chars);
      AddWindowTexts(&chars);
      form.close();
    }
    EXPECT_GT(chars.size(), 200u);
    QString lacking;
    for (char32_t ch : chars) {
      if (!raw.supportsCharacter(static_cast<uint>(ch))) lacking += QString::fromUcs4(&ch, 1);
    }
    EXPECT_TRUE(lacking.isEmpty()) << family.toStdString() << " lacks " << lacking.toStdString();
  }
  EXPECT_TRUE(InterfaceFontFamilyOf(kLocaleEnglish).isEmpty());
  SetSLocale(kLocaleEnglish);
}

TEST(InterfaceFont, QtsOwnTranslationsLoadForJapaneseAndChinese) {
  test::App();
  EXPECT_TRUE(LoadQtTranslations(kLocaleJapanese));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  EXPECT_TRUE(LoadQtTranslations(kLocaleChinese));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  // English needs none; the translations loaded before go.
  EXPECT_FALSE(LoadQtTranslations(kLocaleEnglish));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace sarn
