// A closed palette comes back from the Window menu, end to end on a real X display
// (run under xvfb-run) with real X input from xdotool: the tool bar and the snap
// palette are closed as a window manager's close button closes them, then shown
// again from their Window menu items, at the places they had. The Tab key hides the
// palettes and brings them back, from the main window and from a canvas, while in a
// dialog it only moves the focus; File > Quit ends the program with them hidden.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kSnap = QStringLiteral("(Snap|スナップ|对齐): .*");

TEST(WindowMenuEndToEnd, ClosedToolBarAndSnapPaletteComeBack) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(Up(kTools) && Up(kSnap))
      << "the tool bar and the snap palette did not show";
  Settle(1500);
  const QRect tools = WindowRect(kTools);
  const QRect snap = WindowRect(kSnap);
  Shot(Screen(), QStringLiteral("window_menu_1_start.png"));

  // Window > Toolbar is the sixth item (Navigator, Layer, Object, Brush, Brush
  // Control come first); Window > Snap the eighth, after the tool options.
  struct TCase {
    const char* name;
    QString title;
    QRect place;
    QString keys;
  } const cases[] = {
      {"toolbar", kTools, tools, QStringLiteral("Down Down Down Down Down Down")},
      {"snap", kSnap, snap, QStringLiteral("Down Down Down Down Down Down Down Down")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CloseWindow(c.title));
    ASSERT_TRUE(WaitFor([&] { return WindowRect(c.title).isEmpty(); })) << "not closed";
    Click(1000, 500);
    Menu(kWindowMenu);
    Settle(300);
    Keys(c.keys);
    Settle(300);
    Shot(Screen(), QStringLiteral("window_menu_2_%1_menu.png").arg(QLatin1String(c.name)));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(Up(c.title)) << "not shown again";
    Settle(500);
    EXPECT_EQ(WindowRect(c.title), c.place);
    Shot(Screen(), QStringLiteral("window_menu_3_%1_back.png").arg(QLatin1String(c.name)));
  }
  // The menu ticks a shown palette.
  Menu(kWindowMenu);
  Settle(300);
  Keys(QStringLiteral("Down Down Down Down Down Down"));
  Settle(300);
  Shot(Screen(), QStringLiteral("window_menu_4_ticked.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(program.Quit());
}

bool PalettesGone() { return WindowRect(kTools).isEmpty() && WindowRect(kLayer).isEmpty(); }

TEST(WindowMenuEndToEnd, TabHidesAndRestoresThePalettes) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);

  // From the main window.
  Click(1000, 500);
  Keys(QStringLiteral("Tab"));
  ASSERT_TRUE(WaitFor(PalettesGone, 10000)) << "Tab hid nothing";
  Settle(500);
  Shot(Screen(), QStringLiteral("window_tab_1_hidden.png"));
  // The Window menu names the key beside the item.
  Menu(kWindowMenu);
  Settle(500);
  Shot(Screen(), QStringLiteral("window_tab_1_menu.png"));
  Keys(QStringLiteral("Escape"));
  Settle(300);
  Keys(QStringLiteral("Tab"));
  ASSERT_TRUE(Up(kTools) && Up(kLayer))
      << "Tab brought nothing back";
  Settle(500);
  EXPECT_EQ(WindowRect(kTools), tools);
  EXPECT_EQ(WindowRect(kLayer), layer);
  Shot(Screen(), QStringLiteral("window_tab_2_back.png"));

  // In the new-document dialog Tab moves between its fields.
  Menu(kFileMenu);
  Keys(QStringLiteral("n"));
  ASSERT_TRUE(UpNamed(QStringLiteral("New Document|新規作成")));
  Settle(500);
  Keys(QStringLiteral("Tab Tab"));
  Settle(500);
  Shot(Screen(), QStringLiteral("window_tab_3_dialog.png"));
  EXPECT_FALSE(WindowRect(kTools).isEmpty()) << "Tab in a dialog hid the palettes";
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(QStringLiteral("New Document|新規作成")); }));

  // From a new canvas, which has the focus.
  ASSERT_TRUE(NewDocument());
  // Without a window manager nothing has the focus once the dialog has gone: a click
  // on the canvas window's title bar gives it back, without drawing.
  Click(280, 30);
  Settle(500);
  Keys(QStringLiteral("Tab"));
  ASSERT_TRUE(WaitFor(PalettesGone, 10000)) << "Tab on the canvas hid nothing";
  Settle(500);
  Shot(Screen(), QStringLiteral("window_tab_4_canvas_hidden.png"));
  // Quit with the palettes hidden: nothing to save, the program ends.
  ASSERT_TRUE(program.Quit()) << "the program did not end";
  EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process.exitCode(), 0);
}

}  // namespace
}  // namespace sarn::e2e
