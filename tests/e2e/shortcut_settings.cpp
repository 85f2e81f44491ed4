// The key-binding editor end to end on a real X display (run under xvfb-run) with
// real X input from xdotool: from fresh settings, File > Shortcut Settings binds New
// to F5, and F5 opens the new-canvas dialog, also after a restart. Return in the
// editor closes it with OK, keeping a key just bound; Escape closes it without,
// dropping one. The editor and its key-capture dialog are shot in English and in
// Chinese; the screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kNewDocument = QStringLiteral("New Document|新規作成");

QRect EditorWindow() { return WindowOfSize(QSize(585, 272)); }
QRect CaptureWindow() {
  return WindowOfSize(QSize(349, 172));
}

bool StartIn(CProgram& program, const CHome& home, const char* lang) {
  return StartInLocale(program, home, QString::fromLatin1(lang));
}

// Started in English with its palettes up.
bool StartInEnglish(CProgram& program, const CHome& home) {
  return StartIn(program, home, "en_US.UTF-8") && PalettesShown();
}

// The key bindings the last run left.
QByteArray SavedBindings(const CHome& home) {
  QFile file(home.FilePath(QStringLiteral("config/tavrik++/shortcut.xml")));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keys go to the main window once a click on its empty work area has given it the
// focus (no window manager hands it back when a dialog closes).
void FocusMain() {
  Click(1000, 500);
  Settle(300);
}

// File > Shortcut Settings, the item above Quit at the menu's end.
bool OpenEditor() {
  FocusMain();
  Menu(kFileMenu);
  Settle(300);
  Shot(Screen(), QStringLiteral("shortcut_0_file_menu.png"));
  Keys(QStringLiteral("Up Up Return"));
  const bool shown = WaitFor([] { return !EditorWindow().isEmpty(); });
  if (!shown) Shot(Screen(), QStringLiteral("shortcut_0_no_editor.png"));
  return shown;
}

// The editor's first row of the listed category, then Edit: the capture dialog.
bool EditFirstRow(const QRect& editor) {
  // A row under the header, then the first one by key.
  Click(editor.left() + 143 + 60, editor.top() + 8 + 40);
  Settle(300);
  Keys(QStringLiteral("Home"));
  Settle(300);
  Click(editor.left() + 474 + 50, editor.top() + 8 + 12);
  return WaitFor([] { return !CaptureWindow().isEmpty(); });
}

TEST(ShortcutEndToEnd, NewBoundToF5OpensTheNewCanvasDialogAlsoAfterARestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  {
    CProgram program(home);
    ASSERT_TRUE(StartInEnglish(program, home));
    // Nothing is bound to F5 yet.
    FocusMain();
    Keys(QStringLiteral("F5"));
    Settle(800);
    EXPECT_FALSE(WindowNamed(kNewDocument));

    ASSERT_TRUE(OpenEditor()) << "the editor did not open";
    Settle(500);
    const QRect editor = EditorWindow();
    Shot(Screen().copy(editor), QStringLiteral("shortcut_1_editor_en.png"));
    ASSERT_TRUE(EditFirstRow(editor)) << "the capture dialog did not open";
    Keys(QStringLiteral("F5"));
    Settle(500);
    Shot(Screen().copy(CaptureWindow()), QStringLiteral("shortcut_2_capture_f5_en.png"));
    // Enter confirms a free key.
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([] { return CaptureWindow().isEmpty(); }));
    Settle(300);
    Shot(Screen().copy(editor), QStringLiteral("shortcut_3_editor_f5_en.png"));
    Click(editor.left() + 474 + 50, editor.top() + 239 + 12);  // OK
    ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }));
    Settle(500);

    FocusMain();
    Keys(QStringLiteral("F5"));
    ASSERT_TRUE(UpNamed(kNewDocument)) << "F5 did not open the new-canvas dialog";
    Settle(500);
    Shot(Screen(), QStringLiteral("shortcut_4_f5_new_en.png"));
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return !WindowNamed(kNewDocument); }));
    // Ctrl+N no longer does.
    FocusMain();
    Keys(QStringLiteral("ctrl+n"));
    Settle(800);
    EXPECT_FALSE(WindowNamed(kNewDocument));
    ASSERT_TRUE(program.Quit());
  }
  EXPECT_TRUE(SavedBindings(home).contains("<Action id=\"FileNew\" key=\"F5\" ctrl=\"false\""));
  {
    CProgram again(home);
    ASSERT_TRUE(StartInEnglish(again, home));
    FocusMain();
    Keys(QStringLiteral("F5"));
    ASSERT_TRUE(UpNamed(kNewDocument)) << "F5 was lost by the restart";
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return !WindowNamed(kNewDocument); }));

    // Shift with the "[" key, which gives "{" with Shift on this layout: captured as
    // that key with Shift, it fires on the same press.
    ASSERT_TRUE(OpenEditor()) << "the editor did not open";
    Settle(500);
    const QRect editor = EditorWindow();
    ASSERT_TRUE(EditFirstRow(editor)) << "the capture dialog did not open";
    Keys(QStringLiteral("shift+bracketleft"));
    Settle(500);
    Shot(Screen().copy(CaptureWindow()), QStringLiteral("shortcut_8_capture_shift_bracket_en.png"));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([] { return CaptureWindow().isEmpty(); }));
    Click(editor.left() + 474 + 50, editor.top() + 239 + 12);  // OK
    ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }));
    Settle(500);
    FocusMain();
    Keys(QStringLiteral("shift+bracketleft"));
    ASSERT_TRUE(UpNamed(kNewDocument)) << "Shift+[ did not open the dialog";
    Keys(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return !WindowNamed(kNewDocument); }));
    ASSERT_TRUE(again.Quit());
  }
  EXPECT_TRUE(SavedBindings(home).contains("<Action id=\"FileNew\" key=\"[\" ctrl=\"false\" shift=\"true\""));
}

// The first command of the File category, New, given `key` in the capture dialog,
// confirmed there with Return; the editor stays open.
bool BindNewTo(const QString& key) {
  if (!OpenEditor()) return false;
  Settle(500);
  const QRect editor = EditorWindow();
  if (!EditFirstRow(editor)) return false;
  Keys(key);
  Settle(500);
  Keys(QStringLiteral("Return"));
  return WaitFor([] { return CaptureWindow().isEmpty(); }) && !EditorWindow().isEmpty();
}

// Whether `key` pressed over the main window opens the new-canvas dialog (closed
// again with Escape).
bool OpensNew(const QString& key) {
  FocusMain();
  Keys(key);
  if (!WaitFor([] { return WindowNamed(kNewDocument); }, 3000)) return false;
  Keys(QStringLiteral("Escape"));
  return WaitFor([] { return !WindowNamed(kNewDocument); });
}

TEST(ShortcutEndToEnd, ReturnClosesTheEditorWithOkAndEscapeWithout) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(StartInEnglish(program, home));

  // F6 bound, then Return pressed on the editor itself: OK, and F6 opens New.
  ASSERT_TRUE(BindNewTo(QStringLiteral("F6"))) << "the capture dialog did not take F6";
  Shot(Screen().copy(EditorWindow()), QStringLiteral("shortcut_9_editor_f6_en.png"));
  Keys(QStringLiteral("Return"));
  const bool closed = WaitFor([] { return EditorWindow().isEmpty(); }, 5000);
  if (!closed) Shot(Screen(), QStringLiteral("shortcut_9_return_left_the_editor_open.png"));
  ASSERT_TRUE(closed) << "Return did not close the editor";
  EXPECT_TRUE(OpensNew(QStringLiteral("F6"))) << "the key bound before Return was not kept";

  // F7 bound, then Escape on the editor: closed without OK, F7 dropped and F6 kept.
  ASSERT_TRUE(BindNewTo(QStringLiteral("F7"))) << "the capture dialog did not take F7";
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }, 5000)) << "Escape did not close the editor";
  EXPECT_FALSE(OpensNew(QStringLiteral("F7"))) << "the key bound before Escape was kept";
  EXPECT_TRUE(OpensNew(QStringLiteral("F6"))) << "Escape lost the key bound before the editor opened";
  ASSERT_TRUE(program.Quit());

  EXPECT_TRUE(SavedBindings(home).contains("<Action id=\"FileNew\" key=\"F6\" ctrl=\"false\""));
}

TEST(ShortcutEndToEnd, TheEditorAndACapturedDuplicateInChinese) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(StartIn(program, home, "zh_CN.UTF-8"));
  ASSERT_TRUE(Up(QStringLiteral("图层"))) << "no layer palette";
  // The palettes that come after it.
  Settle(4000);
  ASSERT_TRUE(OpenEditor()) << "the editor did not open";
  Settle(500);
  const QRect editor = EditorWindow();
  Shot(Screen().copy(editor), QStringLiteral("shortcut_5_editor_zh.png"));
  // The Tool category's first row, Brush, given Ctrl+N: taken by File > New.
  Click(editor.left() + 8 + 40, editor.top() + 8 + 8);
  Settle(300);
  Keys(QStringLiteral("Down Down Down Down Down Down Down"));
  Settle(300);
  Shot(Screen().copy(editor), QStringLiteral("shortcut_6_editor_tools_zh.png"));
  ASSERT_TRUE(EditFirstRow(editor)) << "the capture dialog did not open";
  Keys(QStringLiteral("ctrl+n"));
  Settle(500);
  Shot(Screen().copy(CaptureWindow()), QStringLiteral("shortcut_7_capture_duplicate_zh.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return CaptureWindow().isEmpty(); }));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return EditorWindow().isEmpty(); }));
  ASSERT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
