// The language of the run end to end on a real X display (run under xvfb-run) with
// real X input from xdotool: fresh settings and LANG=ja_JP.UTF-8 start in Japanese;
// Help > Language > English shows the Japanese restart notice and ends the program,
// which starts in English next time; from there Chinese, and File > New in Chinese.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder) to be
// looked at: the texts must show as glyphs, not boxes.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kBox = QStringLiteral("^tavrik\\+$");

QStringList Boxes() {
  return WindowIds(kBox);
}

// The stored preference, or -1 when the settings hold none.
int StoredLangIndex(const CHome& home) {
  QFile file(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression key(QStringLiteral("<LangIndex[^>]*value=\"(-?\\d+)\""));
  const QRegularExpressionMatch m = key.match(QString::fromUtf8(file.readAll()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A start with the user's locale set to Japanese.
bool StartJapaneseLocale(CProgram& program, const CHome& home) {
  return StartInLocale(program, home, QStringLiteral("ja_JP.UTF-8"));
}

// The layer palette under its title in the language of the run, once a click has
// made its first activation.
bool LayerPaletteSays(const QString& title) {
  const QRect design = WindowRect(QStringLiteral("(Layer|レイヤー|图层)"));
  if (design.isEmpty()) return false;
  Click(design.left() + 8, design.top() + 30);
  return Up(title);
}

// Help > Language > the item `downs` places below Auto, through the keyboard from
// the File menu, whatever the font makes the menu bar's width.
void ChooseLanguage(int downs) {
  // Language is the item after the first, and Right opens it.
  HelpMenuFirstItem();
  Keys(QStringLiteral("Down"));
  Settle(300);
  Keys(QStringLiteral("Right"));
  Settle(400);
  for (int i = 0; i < downs; ++i) Keys(QStringLiteral("Down"));
  Settle(300);
}

// File > New with the dialog's defaults, whatever the dialog's title says in the
// language of the run; true once the canvas window has shown.
bool NewDocumentInAnyLanguage() {
  const QImage empty = Screen();
  Menu(kFileMenu);
  Keys(QStringLiteral("n"));
  Settle(2000);
  Shot(Screen(), QStringLiteral("l10n_5_new_dialog.png"));
  Keys(QStringLiteral("Return"));
  if (!WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) return false;
  Settle(700);
  return true;
}

// Chooses the language, shows the notice (shot), answers it and waits for the end.
bool SwitchLanguage(CProgram& program, int downs, const QString& shot) {
  ChooseLanguage(downs);
  Shot(Screen(), shot + QStringLiteral("_menu.png"));
  Keys(QStringLiteral("Return"));
  if (!WaitFor([] { return Boxes().size() == 1; })) return false;
  Settle(500);
  Shot(Screen(), shot + QStringLiteral("_notice.png"));
  Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Boxes().first()});
  Settle(300);
  Keys(QStringLiteral("Return"));
  return program.Finished() && program.process.exitStatus() == QProcess::NormalExit;
}

TEST(LanguageEndToEnd, JapaneseLocaleThenEnglishThenChinese) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());

  // Fresh settings and a Japanese locale: Japanese.
  {
    CProgram program(home);
    ASSERT_TRUE(StartJapaneseLocale(program, home));
    Settle(1500);
    ASSERT_TRUE(LayerPaletteSays(QStringLiteral("レイヤー")));
    Menu(kFileMenu);
    Settle(500);
    Shot(Screen(), QStringLiteral("l10n_1_japanese_file_menu.png"));
    Keys(QStringLiteral("Escape"));
    Settle(300);
    // Auto (checked), Japanese, English.
    ASSERT_TRUE(SwitchLanguage(program, 2, QStringLiteral("l10n_2_to_english")));
  }
  EXPECT_EQ(StoredLangIndex(home), 2);

  // The next start speaks English whatever the locale.
  {
    CProgram program(home);
    ASSERT_TRUE(StartJapaneseLocale(program, home));
    Settle(1500);
    EXPECT_TRUE(LayerPaletteSays(QStringLiteral("Layer")));
    Settle(300);
    Shot(Screen(), QStringLiteral("l10n_3_english.png"));
    ASSERT_TRUE(SwitchLanguage(program, 3, QStringLiteral("l10n_4_to_chinese")));
  }
  EXPECT_EQ(StoredLangIndex(home), 3);

  // Chinese, and a new document in it.
  {
    CProgram program(home);
    ASSERT_TRUE(StartJapaneseLocale(program, home));
    Settle(1500);
    EXPECT_TRUE(LayerPaletteSays(QStringLiteral("图层")));
    ASSERT_TRUE(NewDocumentInAnyLanguage());
    Shot(Screen(), QStringLiteral("l10n_6_chinese_new_document.png"));
    EXPECT_TRUE(program.Quit());
  }
  EXPECT_EQ(StoredLangIndex(home), 3);
}

}  // namespace
}  // namespace sarn::e2e
