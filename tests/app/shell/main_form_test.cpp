/*
 * The real main window is built and checked through start-up, its menus and captions, the settings
 * folder, and close, which writes config.xml and shortcut.xml for the next TMainForm to read.
 * SetUp deletes config.xml, so each test is a first start unless it writes its own file first.
 * Language tests change the process-wide locale and user-language source and set them back at the
 * end, because later tests build forms that read both.
 */
#include "app/shell/main_form.h"
#include "platform/user_language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translation_pass.h"
#include "app/l10n/translate/translators.h"
#include "app/shell/settings_folder.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// The settings folder lies under the test config home; config.xml is the store that close writes
// and start-up reads.
QString SettingsDir() { return test::ConfigHome() + QStringLiteral("/tavrik++"); }
std::u16string ConfigPath() { return (SettingsDir() + QStringLiteral("/config.xml")).toStdU16String(); }

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    QFile::remove(QString::fromStdU16String(ConfigPath()));
  }
};

TEST_F(MainFormTest, OpensWithItsCaptionMenusAndStatusPanels) {
  // A Japanese user: no translation pass, the design captions stay.
  SetUserLangIdSource([]() -> uint16_t { return kLangIdJapanese; });
  // The destructor clears the language source on every exit from the test, a failed assertion
  // included.
  struct Restore {
    ~Restore() { SetUserLangIdSource(nullptr); }
  } restore;
  SetSLocale(kLocaleJapanese);
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(MainForm(), &form);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("tavrik+ (64bit)"));
  EXPECT_EQ(form.objectName(), QStringLiteral("TMainForm"));
  EXPECT_NE(qobject_cast<QMdiArea*>(form.centralWidget()), nullptr);
  // The menu bar, a sample of items and the status panel are checked against the design values a
  // Japanese user gets.
  EXPECT_EQ(form.StatusPanel(0)->width(), 250);

  QStringList tops;
  for (QAction* a : form.menuBar()->actions()) tops << a->text();
  // The design captions; the translation pass gives the English and Chinese ones.
  EXPECT_EQ(tops, (QStringList{"ファイル(&F)", "編集(&E)", "選択範囲(&S)", "フィルタ(&T)", "表示(&V)",
                               "スナップ(&N)", "カラー(&C)", "ツール(&T)", "ウィンドウ(&W)", "&Help"}));
  // A sample of the items, by component name: without a document, and for commands
  // of later work, disabled.
  for (const char* name : {"FileSaveItem", "EditCutItem", "SelectTransformItem", "FilterDrawUniItem",
                           "ViewZoomInItem", "SnapDrawItem", "ColorLockPaletteItem",
                           "FilterColorHSVItem", "WindowCanvasFixItem", "HelpDevTestItem"}) {
    QAction* a = form.Item(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_FALSE(a->isEnabled()) << name;
  }
  // All 16 reopen slots and 10 snap slots exist from the start, whether or not they are used.
  for (int i = 0; i < 16; ++i) EXPECT_NE(form.Item(QStringLiteral("ReOpenItem%1").arg(i)), nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_NE(form.Item(QStringLiteral("Snap%1Item").arg(i)), nullptr);
  EXPECT_TRUE(form.Item(QStringLiteral("HelpLangEnglishItem"))->isEnabled());
  EXPECT_TRUE(form.Item(QStringLiteral("SelectConvertItem"))
                  ->text()
                  .startsWith(QStringLiteral("レイヤー画像から選択(&L)")));

  // The settings folder and its template folder are made on the first start.
  EXPECT_TRUE(QDir(SettingsDir()).exists());
  EXPECT_TRUE(QDir(SettingsDir() + QStringLiteral("/template")).exists());
  // SettingsFolder keeps a trailing slash, so file names can be appended directly.
  EXPECT_EQ(form.SettingsFolder, (SettingsDir() + QLatin1Char('/')).toStdU16String());

  // The grabbed picture is written under the working directory only as a record of the window.
  QImage shot = form.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  QDir().mkpath(QStringLiteral("screenshots"));
  EXPECT_TRUE(shot.save(QStringLiteral("screenshots/main_form.png")));
  form.close();
}

// The inner scope closes and destroys the first form before the file is read. WindowState 0 is the
// normal window. The second form must restore size, position, mouse mode, view rotation and the
// recent list from that file.
TEST_F(MainFormTest, CloseWritesTheMainWindowKeysAndTheNextStartReadsThem) {
  {
    TMainForm form;
    form.show();
    form.move(40, 30);
    form.resize(900, 640);
    form.Item(QStringLiteral("FileTabletMouseItem"))->setChecked(true);
    form.MangaSystem.viewRotDeg = 15;
    form.MRUFiles.Add(u"/tmp/a.yrv");
    QApplication::processEvents();
    form.close();
  }
  CConfigFile config;
  ASSERT_TRUE(config.Open(ConfigPath()));
  int left = -1, top = -1, width = 0, height = 0, state = -1, rot = 0;
  bool mouse = false;
  std::u16string recent;
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "Left", left));
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "Top", top));
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "Width", width));
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "Height", height));
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "WindowState", state));
  EXPECT_TRUE(ConfigGetBool(config, "MainWindow", "MouseCoordinates", mouse));
  EXPECT_TRUE(ConfigGetNum(config, "MainWindow", "ViewRotDeg", rot));
  EXPECT_TRUE(ConfigGetStrW(config, "Config", "MRUFiles0", recent));
  EXPECT_EQ(left, 40);
  EXPECT_EQ(top, 30);
  EXPECT_EQ(width, 900);
  EXPECT_EQ(height, 640);
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(mouse);
  EXPECT_EQ(rot, 15);
  EXPECT_EQ(recent, u"/tmp/a.yrv");

  TMainForm again;
  EXPECT_EQ(again.size(), QSize(900, 640));
  EXPECT_EQ(again.pos(), QPoint(40, 30));
  EXPECT_TRUE(again.Item(QStringLiteral("FileTabletMouseItem"))->isChecked());
  EXPECT_EQ(again.MangaSystem.viewRotDeg, 15);
  EXPECT_EQ(again.MRUFiles.count, 1);
  again.close();
}

// Close rewrites the MainWindow section, yet keys it does not own, such as the file lock pair, and
// other sections such as LayerWindow, must still be in the file afterwards.
TEST_F(MainFormTest, KeysOfOtherOwnersInTheSectionSurviveAClose) {
  {
    CConfigFile config;
    ConfigSetBool(config, "MainWindow", "FileLock", true);
    ConfigSetStr(config, "MainWindow", "FileLockUser", "someone");
    ConfigSetNum(config, "LayerWindow", "Left", 7);
    ASSERT_TRUE(config.Save(ConfigPath()));
  }
  {
    TMainForm form;
    form.close();
  }
  CConfigFile config;
  ASSERT_TRUE(config.Open(ConfigPath()));
  bool lock = false;
  std::string user;
  int left = 0;
  EXPECT_TRUE(ConfigGetBool(config, "MainWindow", "FileLock", lock));
  EXPECT_TRUE(lock);
  EXPECT_TRUE(ConfigGetStr(config, "MainWindow", "FileLockUser", user));
  EXPECT_EQ(user, "someone");
  EXPECT_TRUE(ConfigGetNum(config, "LayerWindow", "Left", left));
  EXPECT_EQ(left, 7);
}

// A palette that keeps its section in the store when asked at close.
class CSavingPalettes final : public CPaletteLinks {
 public:
  // SaveConfigs writes into the form's store rather than a file, so the value only reaches disk if
  // the form writes the store after asking the palettes.
  explicit CSavingPalettes(TMainForm* form) : form_(form) {}
  void SaveConfigs() override { ConfigSetNum(form_->MainConfig.ConfigStore, "LayerWindow", "Width", 222); }
  void HideAll() override { hidden = true; }
  bool hidden = false;

 private:
  TMainForm* form_;
};

TEST_F(MainFormTest, PalettesPutTheirSectionsIntoTheStoreBeforeItIsWritten) {
  {
    TMainForm form;
    CSavingPalettes palettes(&form);
    // Palettes are declared after the form and so destroyed first. Clearing the link before the
    // scope ends keeps the form from holding a pointer to them.
    form.SetPalettes(&palettes);
    form.close();
    EXPECT_TRUE(palettes.hidden);
    form.SetPalettes(nullptr);
  }
  CConfigFile config;
  ASSERT_TRUE(config.Open(ConfigPath()));
  int width = 0;
  EXPECT_TRUE(ConfigGetNum(config, "LayerWindow", "Width", width));
  EXPECT_EQ(width, 222);
}

// With no stored geometry, the window starts at the origin.
TEST_F(MainFormTest, FirstStartWithoutAConfigurationFillsTheWorkArea) {
  TMainForm form;
  EXPECT_EQ(form.pos(), QPoint(0, 0));
  EXPECT_GT(form.width(), 0);
  form.close();
}

TEST_F(MainFormTest, KeyBindingsComeFromShortcutXmlAndGoBackToIt) {
  const QString shortcuts = SettingsDir() + QStringLiteral("/shortcut.xml");
  QFile::remove(shortcuts);
  {
    // Without the file the defaults apply.
    TMainForm form;
    EXPECT_EQ(form.Item(QStringLiteral("FileNewItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(form.Item(QStringLiteral("FileNewClipItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    EXPECT_TRUE(form.Item(QStringLiteral("FileNewProjectItem"))->shortcut().isEmpty());
    // The new binding written at close must come back as Alt+F7 at the next start, while untouched
    // bindings keep their defaults.
    CShortcutPattern open(u"FileOpen", false, false, true, u"F7");
    form.TavrikShortcut.Overwrite(&open);
    form.close();
  }
  ASSERT_TRUE(QFile::exists(shortcuts));
  {
    TMainForm form;
    EXPECT_EQ(form.Item(QStringLiteral("FileOpenItem"))->shortcut(), QKeySequence(QStringLiteral("Alt+F7")));
    EXPECT_EQ(form.Item(QStringLiteral("FileNewItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    form.close();
  }
  QFile::remove(shortcuts);
}

TEST_F(MainFormTest, TheLanguageFollowsLangIndex) {
  struct Case {
    int langIndex;
    int locale;
  };
  // LangIndex 1, 2 and 3 give locales 0, 1 and 2. Out-of-range 9 falls back to 0. The locale is
  // reset to 0 before each case so that a result cannot be left over from the previous case.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {9, 0}};
  for (const Case& c : cases) {
    TMainForm form;
    SetSLocale(0);
    form.MainConfig.LangIndex = c.langIndex;
    form.SetLanguage();
    EXPECT_EQ(SLocale(), c.locale) << c.langIndex;
    form.close();
  }
  SetSLocale(1);
}

// Every item of the menu bar, submenus included.
void CollectItems(const QList<QAction*>& actions, QList<QAction*>* out) {
  // Walks submenus depth first, so nested items are collected as well.
  for (QAction* a : actions) {
    out->append(a);
    if (a->menu()) CollectItems(a->menu()->actions(), out);
  }
}

bool HasCjk(const QString& text) {
  // Any character from U+2E80 upward, where the CJK and kana blocks begin, counts.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

TEST_F(MainFormTest, MenuKeyTextsAreInTheLanguageOfTheRun) {
  struct Case {
    int langIndex;
    const char16_t* convert;
    const char16_t* convertAdd;
  };
  const Case cases[] = {
      {2, u"Ctrl+Layer", u"Ctrl+Shift+Layer"},
      {1, u"Ctrl+レイヤー", u"Ctrl+Shift+レイヤー"},
      {3, u"Ctrl+图层", u"Ctrl+Shift+图层"},
  };
  // Each case writes only LangIndex to a fresh config.xml and checks the key hint after the tab in
  // two layer items. For the English run, no shortcut or key text may hold CJK. More than 20 items
  // with keys makes sure that check ran over real entries.
  for (const Case& c : cases) {
    {
      CConfigFile config;
      ConfigSetNum(config, "MainWindow", "LangIndex", c.langIndex);
      ASSERT_TRUE(config.Save(ConfigPath()));
    }
    // A new run starts with the language index at its first value.
    SetSLocale(kLocaleJapanese);
    TMainForm form;
    const auto keys = [&form](const char* name) {
      return form.Item(QString::fromLatin1(name))->text().section(QLatin1Char('\t'), 1).toStdU16String();
    };
    EXPECT_EQ(keys("SelectConvertItem"), c.convert) << c.langIndex;
    EXPECT_EQ(keys("SelectConvertAddItem"), c.convertAdd) << c.langIndex;
    if (c.langIndex == 2) {
      QList<QAction*> items;
      CollectItems(form.menuBar()->actions(), &items);
      int withKeys = 0;
      for (QAction* a : items) {
        const QString shortcut = a->shortcut().toString(QKeySequence::NativeText);
        const QString tabbed = a->text().section(QLatin1Char('\t'), 1);
        EXPECT_FALSE(HasCjk(shortcut) || HasCjk(tabbed)) << a->objectName().toStdString();
        if (!shortcut.isEmpty() || !tabbed.isEmpty()) ++withKeys;
      }
      EXPECT_GT(withKeys, 20);
    }
    form.close();
  }
  QFile::remove(QString::fromStdU16String(ConfigPath()));
  SetSLocale(kLocaleEnglish);
}

// The main menu's translator on the real main window: whole captions replace the
// design ones (the key hint of the layer items included), the fixed ones stay.
TEST_F(MainFormTest, TheMenuTranslatorReplacesWholeCaptions) {
  struct Case {
    int locale;
    const char16_t* file;
    const char16_t* convert;
    const char16_t* tabletInit;
  };
  const Case cases[] = {
      {kLocaleJapanese, u"ファイル(&F)", u"レイヤー画像から選択(&L)\tCtrl+レイヤー", u"タブレットの初期化(&I)"},
      {kLocaleEnglish, u"&File", u"From Layer Image", u"Initialize"},
      {kLocaleChinese, u"文件(&F)", u"从图层图像创建选区(&L)", u"初始化数位板(&I) "},
  };
  for (const Case& c : cases) {
    SetSLocale(kLocaleJapanese);
    TMainForm form;
    // The key hint is added in Japanese, as the main window does before the language is set.
    QAction* convert = form.Item(QStringLiteral("SelectConvertItem"));
    // The part before the tab is kept, so any key hint already there is replaced rather than
    // doubled.
    convert->setText(convert->text().section(QLatin1Char('\t'), 0, 0) + QStringLiteral("\tCtrl+レイヤー"));
    // The translator acts on windows registered under "MainForm"; the registration is removed
    // before the form closes.
    RegisterTranslatedWindow("MainForm", &form);
    SetSLocale(c.locale);
    TranslateMainMenu();
    EXPECT_EQ(form.Item(QStringLiteral("FileItem"))->text().toStdU16String(), c.file) << c.locale;
    EXPECT_EQ(convert->text().toStdU16String(), c.convert) << c.locale;
    EXPECT_EQ(form.Item(QStringLiteral("FileTabletInitItem"))->text().toStdU16String(), c.tabletInit) << c.locale;
    EXPECT_EQ(form.Item(QStringLiteral("HelpItem"))->text(), QStringLiteral("&Help")) << c.locale;
    EXPECT_EQ(form.Item(QStringLiteral("HelpLangEnglishItem"))->text(), QStringLiteral("English")) << c.locale;
    RegisterTranslatedWindow("MainForm", nullptr);
    form.close();
  }
  SetSLocale(kLocaleEnglish);
}

// An empty file stands in for an existing document. Two activations per case show that the open
// request comes at most once. It comes only for the existing path, never for a missing or empty
// one, and FirstActivation is cleared either way.
TEST_F(MainFormTest, TheCommandLineDocumentOpensAtTheFirstActivationOnlyWhenItExists) {
  const QString existing = test::ConfigHome() + QStringLiteral("/exists.yrv");
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    QString path;
    int opens;
  };
  const Case cases[] = {
      {existing, 1}, {test::ConfigHome() + QStringLiteral("/missing.yrv"), 0}, {QString(), 0}};
  for (const Case& c : cases) {
    TMainForm form;
    int opens = 0;
    QObject::connect(&form, &TMainForm::openRequested, &form, [&opens](const QString&, bool) { ++opens; });
    form.SetCommandLineFile(c.path.toStdU16String());
    form.FormActivate();
    form.FormActivate();
    EXPECT_EQ(opens, c.opens) << c.path.toStdString();
    EXPECT_FALSE(form.FirstActivation);
    form.close();
  }
}

// The menus are in the language of the run from the end of start-up, before the
// window's first activation: where that activation is slow to come, the first click
// on the menu bar must not open a menu with the design captions.
TEST_F(MainFormTest, StartUpTranslatesTheMenusBeforeTheFirstActivation) {
  struct Case {
    uint16_t user;
    QString file;
  };
  const Case cases[] = {{kLangIdEnglishUs, QStringLiteral("&File")},
                        {kLangIdChinesePrc, QStringLiteral("文件(&F)")},
                        {kLangIdJapanese, QStringLiteral("ファイル(&F)")}};
  for (const Case& c : cases) {
    // The static lets a capture-free lambda read each case's value.
    static uint16_t user;
    user = c.user;
    SetUserLangIdSource([]() -> uint16_t { return user; });
    SetSLocale(kLocaleJapanese);  // as a run starts
    TMainForm form;
    ASSERT_TRUE(form.FirstActivation);
    // FinishStartUp alone must translate the menus; the following FormActivate must leave them as
    // they are.
    form.FinishStartUp();
    // No events handled yet: the activation has not come.
    EXPECT_TRUE(form.FirstActivation);
    EXPECT_EQ(form.Item(QStringLiteral("FileItem"))->text(), c.file) << c.user;
    form.FormActivate();
    EXPECT_EQ(form.Item(QStringLiteral("FileItem"))->text(), c.file) << c.user;
    form.close();
  }
  SetUserLangIdSource(nullptr);
  SetSLocale(kLocaleEnglish);
  // Clears the translation pass so later tests start with none.
  ForgetTranslationPass();
}

TEST_F(MainFormTest, WithoutASettingsFolderNothingIsWrittenAnywhere) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  // A plain file takes the place of the config home, so no folder can be made under it. The
  // working directory is switched to the runtime dir, and the two checks then show that no
  // config.xml or label.xml fell back there.
  const QString blocker = test::ConfigHome() + QStringLiteral("/../blocker2");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(test::RuntimeDir());
  {
    TMainForm form;
    EXPECT_TRUE(form.SettingsFolder.empty());
    form.close();
  }
  EXPECT_FALSE(QFile::exists(QStringLiteral("config.xml")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("label.xml")));
  QDir::setCurrent(cwd);
  qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SettingsFolder, AnUnusableFolderGivesNoFolderAndNeverTheCurrentOne) {
  test::App();
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  const QByteArray savedHome = qgetenv("HOME");
  // A file where the folder should be: nothing can be made there.
  const QString blocker = test::ConfigHome() + QStringLiteral("/../blocker");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
  std::u16string failed;
  // On failure, MakeSettingsFolder returns empty and writes a message into failed.
  EXPECT_TRUE(MakeSettingsFolder(&failed).empty());
  EXPECT_FALSE(failed.empty());
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
  qputenv("XDG_CONFIG_HOME", "relative/place");
  // HOME points into the test area, so the fallback to ~/.config lands there. The check on
  // "relative" shows nothing was made under the working directory. Both variables are restored
  // afterwards.
  qputenv("HOME", test::ConfigHome().toLocal8Bit() + "/home");
  const std::u16string folder = MakeSettingsFolder();
  EXPECT_EQ(folder, (test::ConfigHome() + QStringLiteral("/home/.config/tavrik++/")).toStdU16String());
  EXPECT_FALSE(QDir(QStringLiteral("relative")).exists());
  qputenv("XDG_CONFIG_HOME", saved);
  qputenv("HOME", savedHome);
}

}  // namespace
}  // namespace sarn
