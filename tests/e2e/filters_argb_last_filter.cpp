// The colour filter dialogs on a real X display (run under xvfb-run) with real X
// input from xdotool: Filter > Color > ARGB Transform... on a new document, two lists
// changed by keys (the canvas previews them), OK, Edit > Undo, then Last Filter
// opening the dialog again and Esc leaving the canvas as it was. The screenshots are
// written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kArgb = QStringLiteral("(ARGB Transform|ARGB変換)");

// The middle of the new canvas.


TEST(FilterEndToEnd, ArgbPreviewsAppliesUndoesAndOpensAgainAsLastFilter) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  Settle(1500);
  ASSERT_TRUE(NewDocument());
  const QImage start = Screen();
  const QRgb paper = CanvasPixel();
  Shot(start, QStringLiteral("filter_1_new.png"));

  // Filter > Color (Last Filter is not enabled yet): Levels is highlighted, then
  // Tonecurve, Channel Amplifier and ARGB.
  FilterMenu();
  Keys(QStringLiteral("Right"));
  Settle(300);
  Shot(Screen(), QStringLiteral("filter_2_menu.png"));
  Keys(QStringLiteral("Down Down Down Return"));
  ASSERT_TRUE(Up(kArgb)) << "no ARGB dialog";
  Settle(500);
  // Focus on Cancel; Tab to the A list, A = 255, Tab to the R list, R = 255 - R.
  Keys(QStringLiteral("Tab Tab"));
  for (int i = 0; i < 9; ++i) Keys(QStringLiteral("Down"));
  Keys(QStringLiteral("Tab"));
  for (int i = 0; i < 4; ++i) Keys(QStringLiteral("Down"));
  EXPECT_TRUE(WaitFor([&] { return CanvasPixel() != paper; })) << "no preview";
  const QImage preview = Screen();
  Shot(preview, QStringLiteral("filter_3_preview.png"));

  // OK: the layer takes the previewed colours.
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kArgb).isEmpty(); })) << "the dialog stayed";
  Settle(500);
  const QRgb applied = CanvasPixel();
  EXPECT_NE(applied, paper);
  EXPECT_EQ(applied, preview.pixel(kCanvasArea.center()));
  Shot(Screen(), QStringLiteral("filter_4_applied.png"));

  // Edit > Undo brings the paper back.
  EditUndo();
  EXPECT_TRUE(WaitFor([&] { return CanvasPixel() == paper; })) << "undo left the filter";
  Shot(Screen(), QStringLiteral("filter_5_undone.png"));

  // Last Filter, now the first enabled item, opens the dialog again; Esc changes
  // nothing.
  FilterMenu();
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(kArgb)) << "Last Filter opened nothing";
  Settle(500);
  Shot(Screen(), QStringLiteral("filter_6_again.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kArgb).isEmpty(); }));
  Settle(500);
  EXPECT_EQ(CanvasPixel(), paper);
  Shot(Screen(), QStringLiteral("filter_7_cancelled.png"));
}

}  // namespace
}  // namespace sarn::e2e
