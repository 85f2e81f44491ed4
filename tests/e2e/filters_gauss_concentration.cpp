// The filter dialogs end to end on a real X display (run under xvfb-run) with real X
// input from xdotool: a stroke on a new canvas; Filter > Blur > Gaussian Blur..., the
// strength slider dragged, the deferred preview on the canvas, OK; Edit > Undo brings
// the sharp stroke back; then Filter > Draw > concentration lines, OK. The
// screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kGauss = QStringLiteral("(Gaussian Blur|ガウスぼかし)");
const QString kConcent = QStringLiteral("(Radial Lines|集中線)");
// The Filter menu's title on the menu bar.
constexpr int kFilterMenu = 148;

// Near-black pixels: a blur spreads a black stroke into lighter greys, so they get
// fewer.
int DarkPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c(shot.pixel(x, y));
      n += (c.red() < 60 && c.green() < 60 && c.blue() < 60) ? 1 : 0;
    }
  return n;
}

bool DialogOpen(const QString& title) { return !WindowRect(title).isEmpty(); }

TEST(FiltersEndToEnd, GaussianPreviewOkUndoThenConcentrationLines) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  Settle(1000);
  ASSERT_TRUE(NewDocument());
  Settle(500);
  // A thick stroke across the canvas: the default pen is black.
  Drag({120, 200}, {380, 260}, 20);
  Settle(500);
  const QImage before = Screen();
  Shot(before, QStringLiteral("filt_1_before.png"));
  const int sharp = DarkPixels(before, kCanvasArea);
  ASSERT_GT(sharp, 200) << "no stroke drawn";

  // Filter > Blur > Gaussian Blur...
  Menu(kFilterMenu);
  Settle(300);
  Shot(Screen(), QStringLiteral("filt_2_filter_menu.png"));
  // From the bottom: Draw, Pixel, Blur; its first item is the Gaussian blur.
  Keys(QStringLiteral("Up Up Up"));
  Settle(300);
  Keys(QStringLiteral("Right"));
  Settle(300);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return DialogOpen(kGauss); })) << "no Gaussian dialog";
  Settle(500);
  const QRect dialog = WindowRect(kGauss);
  // The strength slider's handle near its left end, dragged to the right.
  const QPoint handle(dialog.left() + 76, dialog.top() + 17);
  Drag(handle, handle + QPoint(80, 0), 20);
  // The deferred preview: half a second after the slider rests.
  WaitFor([&] { return DarkPixels(Screen(), kCanvasArea) < sharp / 2; }, 20000);
  Settle(1500);
  const QImage during = Screen();
  Shot(during, QStringLiteral("filt_3_gauss_preview.png"));
  EXPECT_LT(DarkPixels(during, kCanvasArea), sharp / 2) << "the canvas shows no blur preview";
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return !DialogOpen(kGauss); }));
  Settle(800);
  const QImage blurred = Screen();
  Shot(blurred, QStringLiteral("filt_4_gauss_applied.png"));
  EXPECT_LT(DarkPixels(blurred, kCanvasArea), sharp / 2) << "OK did not blur the layer";

  // Edit > Undo: the sharp stroke again.
  Menu(kEditMenu);
  Settle(300);
  Keys(QStringLiteral("Down Return"));
  EXPECT_TRUE(WaitFor([&] { return !Differs(before, Screen(), kCanvasArea); })) << "undo left the blur";
  Shot(Screen(), QStringLiteral("filt_5_undone.png"));

  // Filter > Draw > concentration lines, OK with the defaults.
  Menu(kFilterMenu);
  Settle(300);
  // Draw, the last submenu; its first item is the concentration lines.
  Keys(QStringLiteral("Up"));
  Settle(300);
  Keys(QStringLiteral("Right"));
  Settle(300);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return DialogOpen(kConcent); })) << "no concentration line dialog";
  Settle(1000);
  const QImage lines = Screen();
  Shot(lines, QStringLiteral("filt_6_concent_dialog.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return !DialogOpen(kConcent); }));
  Settle(800);
  const QImage after = Screen();
  Shot(after, QStringLiteral("filt_7_concent_applied.png"));
  EXPECT_TRUE(Differs(before, after, kCanvasArea)) << "no lines were drawn";
}

}  // namespace
}  // namespace sarn::e2e
