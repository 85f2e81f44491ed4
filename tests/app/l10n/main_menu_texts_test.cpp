/*
 * These tests build the main menu bar on a bare QMainWindow registered as "MainForm". They check
 * the menu's shape (item and separator counts, the order of names), the Japanese design captions,
 * the 185-row caption table, and what TranslateMainMenu does under each locale. SetUp runs in a
 * fixed order: Japanese locale, menu, a decoy control that shares a menu item's name, then
 * registration. TearDown clears the registration so no later test reaches a window that the
 * fixture has destroyed. Items are looked up by object name through items_.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>

#include <map>
#include <memory>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/shell/main_menu.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

// A main window with only the menu bar, registered as the main window.
class MainMenuTextsTest : public ::testing::Test {
 protected:
  // The decoy carries the name "FileNewItem", so a translator that searched the whole window
  // rather than the menu bar would rename it. The English and Chinese checks assert that it still
  // reads "decoy".
  void SetUp() override {
    App();
    SetSLocale(kLocaleJapanese);
    window_ = std::make_unique<QMainWindow>();
    items_ = BuildMainMenu(window_->menuBar());
    // A control outside the menu bar that bears a menu item's name.
    decoy_ = new QPushButton(QStringLiteral("decoy"), window_.get());
    decoy_->setObjectName(QStringLiteral("FileNewItem"));
    window_->setCentralWidget(decoy_);
    // This registration is what TranslateMainMenu works on. WithoutTheMainWindowNothingHappens
    // clears it again to show that nothing is translated without it.
    RegisterTranslatedWindow("MainForm", window_.get());
  }
  void TearDown() override { RegisterTranslatedWindow("MainForm", nullptr); }

  // map::at throws for a name the menu lacks, so a misspelt name fails the test rather than adding
  // an empty entry.
  QString Text(const char* name) const { return items_.at(QString::fromLatin1(name))->text(); }
  // A snapshot of every item's text keyed by name. Comparing two snapshots proves a translation
  // changed nothing.
  std::map<QString, QString> AllTexts() const {
    std::map<QString, QString> texts;
    for (const auto& [name, action] : items_) texts[name] = action->text();
    return texts;
  }

  CLocaleGuard locale_;
  std::unique_ptr<QMainWindow> window_;
  std::map<QString, QAction*> items_;
  QPushButton* decoy_ = nullptr;
};

// Depth-first walk in menu order. Every action counts as an item, separators included, and a
// separator is recorded as "-". A submenu is walked right after its own entry, so the names list
// mirrors the menu as shown.
void Walk(QMenu* menu, int* items, int* separators, QStringList* names) {
  for (QAction* a : menu->actions()) {
    ++*items;
    if (a->isSeparator()) ++*separators;
    names->append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    if (a->menu()) Walk(a->menu(), items, separators, names);
  }
}

// The count of 299 includes the 10 top-level entries and 49 separators. For example, the Zoom
// submenu's separator sits between ViewZoom100Item and ViewZoom12Item.
TEST_F(MainMenuTextsTest, TheMenuHasItsItemsSeparatorsAndNamesInOrder) {
  int items = 0;
  int separators = 0;
  QStringList names;
  QStringList tops;
  for (QAction* top : window_->menuBar()->actions()) {
    ++items;
    tops << top->objectName();
    names << top->objectName();
    Walk(top->menu(), &items, &separators, &names);
  }
  EXPECT_EQ(items, 299);
  EXPECT_EQ(separators, 49);
  EXPECT_EQ(tops, (QStringList{"FileItem", "EditItem", "SelectItem", "FilterItem", "ViewItem", "SnapItem",
                               "ColorItem", "ToolItem", "WindowItem", "HelpItem"}));
  // The end of the File menu and the Zoom submenu, in order.
  const qsizetype env = names.indexOf(QStringLiteral("FileEnvItem"));
  ASSERT_GE(env, 0);
  // mid(env - 1, 4) takes the separator before FileEnvItem and the three items that end the File
  // menu.
  EXPECT_EQ(names.mid(env - 1, 4), (QStringList{"-", "FileEnvItem", "FileShortcutItem", "FileQuitItem"}));
  const qsizetype zoom = names.indexOf(QStringLiteral("ViewConstItem"));
  ASSERT_GE(zoom, 0);
  EXPECT_EQ(names.mid(zoom, 13),
            (QStringList{"ViewConstItem", "ViewZoom100Item", "-", "ViewZoom12Item", "ViewZoom25Item",
                         "ViewZoom33Item", "ViewZoom50Item", "ViewZoom66Item", "ViewZoom100bItem",
                         "ViewZoom150Item", "ViewZoom200Item", "ViewZoom300Item", "ViewOpenFitItem"}));
  EXPECT_GE(names.indexOf(QStringLiteral("SnapBrushXyItem")), 0);
  // The File menu ends with FileQuitItem, and no item named FileExitItem exists anywhere.
  EXPECT_EQ(names.indexOf(QStringLiteral("FileExitItem")), -1);
  // Every named item once.
  QStringList named = names.filter(QRegularExpression(QStringLiteral("^[^-]")));
  named.removeDuplicates();
  EXPECT_EQ(named.size(), 299 - 49);
}

// Some captions are the same in every language (Help, the language names, Off, zoom percentages),
// so they hold even while the run is Japanese.
TEST_F(MainMenuTextsTest, DesignCaptionsAreJapaneseAndTheFixedOnesStay) {
  EXPECT_EQ(Text("FileItem"), QStringLiteral("ファイル(&F)"));
  EXPECT_EQ(Text("FileEnvItem"), QStringLiteral("環境設定(&E)..."));
  EXPECT_EQ(Text("FileShortcutItem"), QStringLiteral("ショートカット設定..."));
  EXPECT_EQ(Text("WindowTabSettingItem"), QStringLiteral("隠すウィンドウの設定(&H)..."));
  EXPECT_EQ(Text("HelpItem"), QStringLiteral("&Help"));
  EXPECT_EQ(Text("HelpLangChineseItem"), QStringLiteral("Chinese (Simplified)"));
  EXPECT_EQ(Text("SnapOffItem"), QStringLiteral("Off"));
  EXPECT_EQ(Text("ViewZoom12Item"), QStringLiteral("12.5%"));
  // In Japanese no translated item shows its English caption but the units.
  const TCaptionTable rows = MainMenuCaptions();
  for (size_t i = 0; i < rows.count; ++i) {
    const QString english = QString::fromUtf16(rows.rows[i].english);
    // The units "cm" and "mm" read the same in Japanese and English, so they are the only rows
    // allowed to equal their English text.
    if (english == QLatin1String("cm") || english == QLatin1String("mm")) continue;
    EXPECT_NE(Text(rows.rows[i].component), english) << rows.rows[i].component;
    EXPECT_FALSE(Text(rows.rows[i].component).isEmpty()) << rows.rows[i].component;
  }
}

// kAccel captures the character inside "(&X)", and captured(1) is empty when there is no match. A
// caption pair without an accelerator therefore passes, while one that has it in only one
// language, or a different letter, fails.
TEST_F(MainMenuTextsTest, EveryChineseCaptionKeepsTheJapaneseAccelerator) {
  static const QRegularExpression kAccel(QStringLiteral("\\(&(.)\\)"));
  const TCaptionTable rows = MainMenuCaptions();
  ASSERT_EQ(rows.count, 185u);
  for (size_t i = 0; i < rows.count; ++i) {
    const QString japanese = Text(rows.rows[i].component);
    const QString chinese = QString::fromUtf16(rows.rows[i].chinese);
    EXPECT_EQ(kAccel.match(japanese).captured(1), kAccel.match(chinese).captured(1))
        << rows.rows[i].component << " " << japanese.toStdString() << " / " << chinese.toStdString();
  }
}

TEST_F(MainMenuTextsTest, EnglishAndChineseReachEveryItemOfTheMenuBarOnly) {
  // The main window appends the key hint to these captions when it is made.
  items_.at(QStringLiteral("SelectConvertItem"))
      ->setText(Text("SelectConvertItem") + QStringLiteral("\tCtrl+レイヤー"));
  const TCaptionTable rows = MainMenuCaptions();
  // Rows are applied to the menu bar alone, and an empty result is taken as every row having
  // reached its item, in both languages.
  for (int locale : {kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    EXPECT_TRUE(ApplyCaptionRows(window_->menuBar(), rows).empty()) << locale;
  }

  SetSLocale(kLocaleEnglish);
  TranslateMainMenu();
  EXPECT_EQ(Text("FileItem"), QStringLiteral("&File"));
  // The first top-level action is the same object as items_["FileItem"], so the bar itself shows
  // the translated text.
  EXPECT_EQ(window_->menuBar()->actions().at(0)->text(), QStringLiteral("&File"));
  EXPECT_EQ(Text("SelectConvertItem"), QStringLiteral("From Layer Image"));
  EXPECT_EQ(Text("SelectConvertAddItem"), QStringLiteral("From Layer Image (Add)"));
  EXPECT_EQ(Text("FileQuitItem"), QStringLiteral("&Quit"));
  EXPECT_EQ(Text("SnapBrushXyItem"), QStringLiteral("Crisscross"));
  EXPECT_EQ(Text("HelpItem"), QStringLiteral("&Help"));
  EXPECT_EQ(Text("HelpLangItem"), QStringLiteral("Language"));
  EXPECT_EQ(Text("ViewZoom100bItem"), QStringLiteral("100%"));
  EXPECT_EQ(Text("SnapOffItem"), QStringLiteral("Off"));
  EXPECT_EQ(decoy_->text(), QStringLiteral("decoy"));

  SetSLocale(kLocaleChinese);
  TranslateMainMenu();
  EXPECT_EQ(Text("FileItem"), QStringLiteral("文件(&F)"));
  // The Chinese caption keeps its trailing space exactly.
  EXPECT_EQ(Text("FileTabletInitItem"), QStringLiteral("初始化数位板(&I) "));
  EXPECT_EQ(Text("FileShortcutItem"), QStringLiteral("快捷键设置..."));
  EXPECT_EQ(Text("FilterRetryItem"), QStringLiteral("上次滤镜操作"));
  EXPECT_EQ(Text("WindowPaletteItem"), QStringLiteral("调色板(&P)..."));
  EXPECT_EQ(Text("SnapShapeCmItem"), QStringLiteral("cm"));
  EXPECT_EQ(Text("HelpItem"), QStringLiteral("&Help"));
  EXPECT_EQ(decoy_->text(), QStringLiteral("decoy"));
}

// Japanese is the design language, so translating into it must leave every caption as it was
// built.
TEST_F(MainMenuTextsTest, JapaneseChangesNothing) {
  const auto before = AllTexts();
  SetSLocale(kLocaleJapanese);
  TranslateMainMenu();
  EXPECT_EQ(AllTexts(), before);
}

// With no window registered as "MainForm", translating into English changes no item.
TEST_F(MainMenuTextsTest, WithoutTheMainWindowNothingHappens) {
  RegisterTranslatedWindow("MainForm", nullptr);
  const auto before = AllTexts();
  SetSLocale(kLocaleEnglish);
  TranslateMainMenu();
  EXPECT_EQ(AllTexts(), before);
}

}  // namespace
}  // namespace sarn::test
