// The key-binding editor end to end on a real X display (run under xvfb-run) with
// real X input from xdotool: from fresh settings, File > Shortcut Settings binds New
// to F5, and F5 opens the new-canvas dialog, also after a restart. The editor and its
// key-capture dialog are shot in English and in Chinese; the screenshots are written
// to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kNewDocument = QStringLiteral("New Document|新規作成");

// The visible window of this title and size, or an empty rectangle.
QRect WindowOfSize(const QString& title, const QSize& size) {
  const QString ids = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QLatin1Char('^') + title + QLatin1Char('$')});
  for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QString geo = Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : geo.split(QLatin1Char('\n'))) {
      const QStringList kv = line.split(QLatin1Char('='));
      if (kv.size() != 2) continue;
      if (kv[0] == QLatin1String("X")) x = kv[1].toInt();
      if (kv[0] == QLatin1String("Y")) y = kv[1].toInt();
      if (kv[0] == QLatin1String("WIDTH")) w = kv[1].toInt();
      if (kv[0] == QLatin1String("HEIGHT")) h = kv[1].toInt();
    }
    if (QSize(w, h) == size) return QRect(x, y, w, h);
  }
  return {};
}

// In Chinese both windows are "快捷键设置": each is told by its size.
QRect EditorWindow() { return WindowOfSize(QStringLiteral("(Shortcut Settings|快捷键设置)"), QSize(585, 272)); }
QRect CaptureWindow() {
  return WindowOfSize(QStringLiteral("(Shortcut Key Settings|快捷键设置)"), QSize(349, 172));
}

bool StartIn(CProgram& program, const CHome& home, const char* lang) {
  QProcessEnvironment env = home.Environment();
  env.remove(QStringLiteral("LC_ALL"));
  env.remove(QStringLiteral("LC_MESSAGES"));
  env.remove(QStringLiteral("LANGUAGE"));
  env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
  program.process.setProcessEnvironment(env);
  return program.Start();
}

// File > Shortcut Settings, the item above Quit at the menu's end.
bool OpenEditor() {
  Menu(kFileMenu);
  Pause(300);
  Keys(QStringLiteral("Up Up Return"));
  return WaitFor([] { return !EditorWindow().isEmpty(); }, 10000);
}

// The editor's first row of the listed category, then Edit: the capture dialog.
bool EditFirstRow(const QRect& editor) {
  Click(editor.left() + 143 + 60, editor.top() + 8 + 36);
  Pause(300);
  Click(editor.left() + 474 + 50, editor.top() + 8 + 12);
  return WaitFor([] { return !CaptureWindow().isEmpty(); }, 10000);
}

TEST(ShortcutEndToEnd, NewBoundToF5OpensTheNewCanvasDialogAlsoAfterARestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  {
    CProgram program(home);
    ASSERT_TRUE(StartIn(program, home, "en_US.UTF-8"));
    ASSERT_TRUE(PalettesShown());
    // Nothing is bound to F5 yet.
    Keys(QStringLiteral("F5"));
    Pause(800);
    EXPECT_FALSE(WindowNamed(kNewDocument));

    ASSERT_TRUE(OpenEditor()) << "the editor did not open";
    Pause(500);
    const QRect editor = EditorWindow();
    Shot(Screen().copy(editor), QStringLiteral("shortcut_1_editor_en.png"));
    ASSERT_TRUE(EditFirstRow(editor)) << "the capture dialog did not open";
    Keys(QStringLiteral("F5"));
    Pause(500);
    Shot(Screen().copy(CaptureWindow()), QStringLiteral("shortcut_2_capture_f5_en.png"));
    // Enter confirms a free key.
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([] { return CaptureWindow().isEmpty(); }, 10000));
    Pause(300);
    Shot(Screen().copy(editor), QStringLiteral("shortcut_3_editor_f5_en.png"));
    Click(editor.left() + 474 + 50, editor.top() + 239 + 12);  // OK
    ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }, 10000));
    Pause(500);

    Keys(QStringLiteral("F5"));
    ASSERT_TRUE(WaitFor([] { return WindowNamed(kNewDocument); }, 10000)) << "F5 did not open the new-canvas dialog";
    Pause(500);
    Shot(Screen(), QStringLiteral("shortcut_4_f5_new_en.png"));
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return !WindowNamed(kNewDocument); }, 10000));
    // Ctrl+N no longer does.
    Keys(QStringLiteral("ctrl+n"));
    Pause(800);
    EXPECT_FALSE(WindowNamed(kNewDocument));
    ASSERT_TRUE(program.Quit());
  }
  QFile file(home.FilePath(QStringLiteral("config/tavrik++/shortcut.xml")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("<Action id=\"FileNew\" key=\"F5\" ctrl=\"false\""));
  {
    CProgram again(home);
    ASSERT_TRUE(StartIn(again, home, "en_US.UTF-8"));
    ASSERT_TRUE(PalettesShown());
    Keys(QStringLiteral("F5"));
    ASSERT_TRUE(WaitFor([] { return WindowNamed(kNewDocument); }, 10000)) << "F5 was lost by the restart";
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return !WindowNamed(kNewDocument); }, 10000));
    ASSERT_TRUE(again.Quit());
  }
}

TEST(ShortcutEndToEnd, TheEditorAndACapturedDuplicateInChinese) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(StartIn(program, home, "zh_CN.UTF-8"));
  ASSERT_TRUE(PalettesShown());
  ASSERT_TRUE(OpenEditor()) << "the editor did not open";
  Pause(500);
  const QRect editor = EditorWindow();
  Shot(Screen().copy(editor), QStringLiteral("shortcut_5_editor_zh.png"));
  // The Tool category's first row, Brush, given Ctrl+N: taken by File > New.
  Click(editor.left() + 8 + 40, editor.top() + 8 + 7 * 18 + 9);
  Pause(300);
  Shot(Screen().copy(editor), QStringLiteral("shortcut_6_editor_tools_zh.png"));
  ASSERT_TRUE(EditFirstRow(editor)) << "the capture dialog did not open";
  Keys(QStringLiteral("ctrl+n"));
  Pause(500);
  Shot(Screen().copy(CaptureWindow()), QStringLiteral("shortcut_7_capture_duplicate_zh.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return CaptureWindow().isEmpty(); }, 10000));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }, 10000));
  ASSERT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
