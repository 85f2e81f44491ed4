// A closed palette comes back from the Window menu, end to end on a real X display
// (run under xvfb-run) with real X input from xdotool: the tool bar and the snap
// palette are closed as a window manager's close button closes them, then shown
// again from their Window menu items, at the places they had. The screenshots are
// written to TAVRIK_SHOT_DIR (else the working folder).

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
  ASSERT_TRUE(WaitFor([] { return !WindowRect(kTools).isEmpty() && !WindowRect(kSnap).isEmpty(); }))
      << "the tool bar and the snap palette did not show";
  Pause(1500);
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
    ASSERT_TRUE(WaitFor([&] { return WindowRect(c.title).isEmpty(); }, 10000)) << "not closed";
    Click(1000, 500);
    Menu(kWindowMenu);
    Pause(300);
    Keys(c.keys);
    Pause(300);
    Shot(Screen(), QStringLiteral("window_menu_2_%1_menu.png").arg(QLatin1String(c.name)));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return !WindowRect(c.title).isEmpty(); }, 10000)) << "not shown again";
    Pause(500);
    EXPECT_EQ(WindowRect(c.title), c.place);
    Shot(Screen(), QStringLiteral("window_menu_3_%1_back.png").arg(QLatin1String(c.name)));
  }
  // The menu ticks a shown palette.
  Menu(kWindowMenu);
  Pause(300);
  Keys(QStringLiteral("Down Down Down Down Down Down"));
  Pause(300);
  Shot(Screen(), QStringLiteral("window_menu_4_ticked.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
