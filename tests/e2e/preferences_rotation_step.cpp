// The preferences dialog end to end on a real X display (run under xvfb-run) with
// real X input from xdotool: fresh settings in English, File > Settings..., the view's
// rotation step set to 15 degrees on the last page with the keyboard, OK, quit; the
// next start shows 15 again and config.xml holds it. A start in a Chinese locale
// shows the dialog in Chinese. The screenshots are written to TAVRIK_SHOT_DIR (else
// the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kSettings = QStringLiteral("(Environment Settings|首选项|環境設定)");

// The stored rotation step, or -1 when the settings hold none.
int StoredRotDeg(const CHome& home) {
  QFile file(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression key(QStringLiteral("<ViewRotDeg[^>]*value=\"(-?\\d+)\""));
  const QRegularExpressionMatch m = key.match(QString::fromUtf8(file.readAll()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// File > Settings...: in English two items share the E key, so the first is only
// highlighted and Return chooses it; in Chinese E chooses it at once.
bool OpenSettings(bool english) {
  Menu(kFileMenu);
  Settle(400);
  Keys(english ? QStringLiteral("e Return") : QStringLiteral("e"));
  if (!Up(kSettings)) return false;
  Settle(700);
  return true;
}

// From OK, where the dialog puts the focus: Cancel, then the page tabs, four pages
// to the right (Other 2), each shot under `shots` when it is given, then the tail
// list and the rotation step list.
void ToRotationStep(const QString& shots = QString()) {
  Keys(QStringLiteral("Tab Tab"));
  for (int page = 1; page <= 4; ++page) {
    Keys(QStringLiteral("Right"));
    Settle(400);
    if (!shots.isEmpty()) Shot(Screen(), shots.arg(page));
  }
  Keys(QStringLiteral("Tab Tab"));
  Settle(300);
}

TEST(PreferencesEndToEnd, TheRotationStepChosenIsKeptAcrossARestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());

  {
    CProgram program(home);
    ASSERT_TRUE(StartInLocale(program, home, QStringLiteral("en_US.UTF-8")));
    ASSERT_TRUE(PalettesShown());
    ASSERT_TRUE(OpenSettings(true)) << "the preferences dialog did not show";
    EXPECT_FALSE(WindowRect(QStringLiteral("Environment Settings")).isEmpty());
    Shot(Screen(), QStringLiteral("prefs_1_english_save_page.png"));
    ToRotationStep(QStringLiteral("prefs_1_english_page_%1.png"));
    // A fresh start steps by 30 degrees; End chooses the list's last step, 15.
    Keys(QStringLiteral("End"));
    Settle(400);
    Shot(Screen(), QStringLiteral("prefs_2_english_rotation_15.png"));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([] { return WindowRect(kSettings).isEmpty(); })) << "OK did not close it";
    EXPECT_TRUE(program.Quit());
  }
  EXPECT_EQ(StoredRotDeg(home), 15);

  {
    CProgram program(home);
    ASSERT_TRUE(StartInLocale(program, home, QStringLiteral("en_US.UTF-8")));
    ASSERT_TRUE(PalettesShown());
    ASSERT_TRUE(OpenSettings(true));
    ToRotationStep();
    Shot(Screen(), QStringLiteral("prefs_3_english_after_restart.png"));
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return WindowRect(kSettings).isEmpty(); })) << "Escape did not close it";
    EXPECT_TRUE(program.Quit());
  }
  EXPECT_EQ(StoredRotDeg(home), 15);
}

TEST(PreferencesEndToEnd, AChineseRunShowsTheDialogInChinese) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(StartInLocale(program, home, QStringLiteral("zh_CN.UTF-8")));
  ASSERT_TRUE(Up(QStringLiteral("图层"))) << "no layer palette";
  Settle(1500);
  ASSERT_TRUE(OpenSettings(false)) << "the preferences dialog did not show";
  EXPECT_FALSE(WindowRect(QStringLiteral("首选项")).isEmpty());
  Shot(Screen(), QStringLiteral("prefs_4_chinese_save_page.png"));
  ToRotationStep(QStringLiteral("prefs_4_chinese_page_%1.png"));
  Shot(Screen(), QStringLiteral("prefs_5_chinese_other2_page.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kSettings).isEmpty(); }));
  EXPECT_TRUE(program.Quit());
  // Cancelled: the first run's step of a fresh start stays.
  EXPECT_EQ(StoredRotDeg(home), 30);
}

}  // namespace
}  // namespace sarn::e2e
