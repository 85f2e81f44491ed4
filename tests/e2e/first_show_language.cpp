// The language of a fresh start from the user's locale, end to end on a real X
// display (run under xvfb-run) with real X input from xdotool: with LANG set to
// English or Simplified Chinese and fresh settings, every palette carries its title
// in that language from the moment it shows, before anything is clicked; after a
// restart too, the tool options window included; and Filter > Draw > the
// concentration lines dialog speaks it. The screenshots are written to
// TAVRIK_SHOT_DIR to be looked at: no Japanese caption anywhere.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "e2e_driver.h"
#include "title_watch.h"

namespace sarn::e2e {
namespace {

struct TLanguage {
  const char* lang;
  const char* shot;  // the screenshots' prefix
  // The palettes' titles, each a regular expression of the whole title.
  QStringList palettes;
  QString concent;
  QString newDialog;
};

TLanguage English() {
  return {"en_US.UTF-8",
          "first_en",
          {QStringLiteral("Layer"), QStringLiteral("Tools"), QStringLiteral("Navigator"), QStringLiteral("Option"),
           QStringLiteral("Color"), QStringLiteral("Palette"), QStringLiteral("Layer Information( \\(.*\\))?")},
          QStringLiteral("Radial Lines"),
          QStringLiteral("New Document|New")};
}

TLanguage Chinese() {
  return {"zh_CN.UTF-8",
          "first_zh",
          {QStringLiteral("图层"), QStringLiteral("工具"), QStringLiteral("导航器"), QStringLiteral("工具选项"),
           QStringLiteral("颜色"), QStringLiteral("调色板"), QStringLiteral("图层信息( \\(.*\\))?")},
          QStringLiteral("集中线"),
          QStringLiteral("新建.*")};
}

bool HasKana(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3040 && u <= 0x30FF && u != 0x30FB) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0xFF66 && u <= 0xFF9F)) return true;
  }
  return false;
}

// The titles of every visible window.
QStringList Titles() {
  QStringList titles;
  for (const TTopWindow& w : TopWindows()) titles << w.title;
  return titles;
}

// A start with the user's locale set and nothing else choosing the language.
bool StartIn(CProgram& program, const CHome& home, const char* lang) {
  return StartInLocale(program, home, QString::fromLatin1(lang));
}

// Every palette shows under its title in the language, and no window title holds
// kana, from the first window mapped to the last; the screen is shot then, before
// any click. The palettes are made one after another, the brushes read between
// them: on a loaded machine the last maps seconds after the first.
void ExpectPalettesIn(const TLanguage& language, const QString& shot, CTitleWatch& watch) {
  QStringList kana;
  const auto allShown = [&] {
    for (const QString& title : Titles())
      if (HasKana(title) && !kana.contains(title)) kana << title;
    for (const QString& title : language.palettes)
      if (WindowRect(title).isEmpty()) return false;
    return true;
  };
  const bool shown = WaitFor(allShown, 60000);
  Settle(1500);
  Shot(Screen(), shot);
  EXPECT_TRUE(shown) << language.lang << ": not every palette showed";
  for (const QString& title : language.palettes)
    EXPECT_FALSE(WindowRect(title).isEmpty()) << language.lang << ": no palette titled " << title.toStdString();
  for (const QString& title : Titles())
    if (HasKana(title) && !kana.contains(title)) kana << title;
  for (const QString& title : kana) ADD_FAILURE() << language.lang << ": " << title.toStdString();
  ASSERT_TRUE(watch.Watching());
  for (const QString& rename : watch.RenamedAfterMap())
    ADD_FAILURE() << language.lang << ": a window renamed after it showed: " << rename.toStdString();
}

// File > Quit through the keyboard: its key is Q in every language.
bool QuitAndWait(CProgram& program) {
  Menu(kFileMenu);
  Settle(300);
  Keys(QStringLiteral("q"));
  return program.Finished() && program.process.exitStatus() == QProcess::NormalExit;
}

// File > New with the dialog's defaults, whatever the dialog's title; true once the
// canvas window has shown.
bool NewDocumentIn(const TLanguage& language) {
  const QImage empty = Screen();
  Menu(kFileMenu);
  Settle(300);
  Keys(QStringLiteral("n"));
  if (!UpNamed(QLatin1Char('^') + language.newDialog + QLatin1Char('$')))
    return false;
  Settle(500);
  Keys(QStringLiteral("Return"));
  if (!WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) return false;
  Settle(700);
  return true;
}

void RunIn(const TLanguage& language) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString prefix = QString::fromLatin1(language.shot);
  {
    CTitleWatch watch;
    CProgram program(home);
    ASSERT_TRUE(StartIn(program, home, language.lang));
    ExpectPalettesIn(language, prefix + QStringLiteral("_1_first_start.png"), watch);
    ASSERT_TRUE(QuitAndWait(program));
  }
  {
    CTitleWatch watch;
    CProgram program(home);
    ASSERT_TRUE(StartIn(program, home, language.lang));
    ExpectPalettesIn(language, prefix + QStringLiteral("_2_restarted.png"), watch);
    // Filter > Draw (the last submenu) > its first item, the concentration lines.
    ASSERT_TRUE(NewDocumentIn(language));
    // From the File menu, whose place is the same in every language.
    Menu(kFileMenu);
    Keys(QStringLiteral("Right Right Right"));
    Settle(300);
    Keys(QStringLiteral("Up"));
    Settle(300);
    Keys(QStringLiteral("Right"));
    Settle(300);
    Keys(QStringLiteral("Return"));
    const bool open = Up(language.concent);
    Settle(800);
    Shot(Screen(), prefix + QStringLiteral("_3_concentration_lines.png"));
    EXPECT_TRUE(open) << language.lang << ": no dialog titled " << language.concent.toStdString();
    for (const QString& title : Titles())
      EXPECT_FALSE(HasKana(title)) << language.lang << ": " << title.toStdString();
    Keys(QStringLiteral("Escape"));
    Settle(500);
  }
}

TEST(FirstShowEndToEnd, EnglishFromTheLocaleAtTheFirstShowAndAfterARestart) { RunIn(English()); }

TEST(FirstShowEndToEnd, ChineseFromTheLocaleAtTheFirstShowAndAfterARestart) { RunIn(Chinese()); }

}  // namespace
}  // namespace sarn::e2e
