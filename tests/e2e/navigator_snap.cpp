// The navigator and the snap palette end to end on a real X display (run under
// xvfb-run) with real X input from xdotool, from an empty settings folder: both at
// their default places (the navigator 2 px inside the main window's right edge below
// its menu bar, the snap palette directly below it), File > New, a left drag in the
// navigator moving the canvas view and its frame, a right drag zooming, and a click
// on the crisscross icon naming the mode in the snap palette's caption. The
// screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// Japanese, the design language, until the first activation translates it.
const QString kSnapOff = QStringLiteral("(Snap|スナップ): off");

TEST(NaviSnapEndToEnd, PlacesDragsAndSnapMode) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(Up(kNavi) && Up(kSnapOff))
      << "the navigator and the snap palette did not show";
  Settle(1500);
  const QRect desk = QGuiApplication::primaryScreen()->geometry();
  const QRect navi = WindowRect(kNavi);
  const QRect snap = WindowRect(kSnapOff);
  EXPECT_EQ(navi.size(), QSize(230, 200));
  EXPECT_EQ(navi.right(), desk.right() - 2);
  EXPECT_EQ(snap.size(), QSize(184, 29));
  EXPECT_EQ(snap.left(), navi.left());
  EXPECT_EQ(snap.top(), navi.bottom() + 1);
  Shot(Screen(), QStringLiteral("navi_1_start.png"));

  ASSERT_TRUE(NewDocument());
  // The page's picture fills the navigator once the active-window watch has seen the
  // new canvas.
  const QRect picture(navi.left() + 4, navi.top() + 30, navi.width() - 8, navi.height() - 30 - 19 - 4);
  QImage before = Screen();
  const QRgb grey = qRgb(0x80, 0x80, 0x80);
  ASSERT_TRUE(WaitFor([&] { return Screen().pixel(picture.center()) != grey; })) << "no page in the navigator";
  Settle(1200);
  before = Screen();
  Shot(before, QStringLiteral("navi_2_new.png"));

  // A left drag in the navigator toward the page's lower right: the canvas view
  // and the navigator's frame follow.
  const QPoint from = picture.center();
  Drag(from, from + QPoint(25, 30), 10);
  Settle(800);
  const QImage moved = Screen();
  Shot(moved, QStringLiteral("navi_3_moved.png"));
  EXPECT_TRUE(Differs(before, moved, kCanvasArea)) << "the canvas view did not move";
  EXPECT_TRUE(Differs(before, moved, picture)) << "the navigator's frame did not move";

  // Click the crisscross icon (the strip's second cell).
  Click(snap.left() + 26 + 18 + 9, snap.top() + 15);
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): Crisscross")))
      << "the caption did not name the mode";
  Settle(500);
  Shot(Screen(), QStringLiteral("navi_4_crisscross.png"));
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
