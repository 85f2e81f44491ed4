// The Levels and tone curve dialogs on a real X display (run under xvfb-run) with
// real X input from xdotool: a band of pen strokes on a new document, Filter > Color >
// Levels..., the output black arrow dragged to the middle (the canvas previews it),
// OK, Edit > Undo; then Filter > Color > Tonecurve..., the curve's black end dragged
// up (previewed at the release) and Esc leaving the canvas as it was. The screenshots
// are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kLevels = QStringLiteral("(Levels|レベル補正)");
const QString kTonecurve = QStringLiteral("(Tonecurve|トーンカーブ)");


// Filter > Color, two menus to the right of the Edit menu, with its first enabled
// item (Levels on a 32-bit layer) highlighted. Once a filter has run, Last Filter is
// the Filter menu's first enabled item and Color the next.
void ColorMenu(bool afterAFilter) {
  FilterMenu();
  Keys(afterAFilter ? QStringLiteral("Down Right") : QStringLiteral("Right"));
  Settle(300);
}

TEST(LevelEndToEnd, LevelsAppliesAndUndoesToneCurvePreviewsAndCancels) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  Settle(1500);
  ASSERT_TRUE(NewDocument());
  // A band of black pen strokes across the middle of the canvas.
  const QPoint mid = kCanvasArea.center();
  for (int dy = -4; dy <= 4; dy += 2) Drag(mid + QPoint(-100, dy), mid + QPoint(100, dy), 10);
  Settle(500);
  const QRgb ink = CanvasPixel();
  EXPECT_LT(qRed(ink), 64) << "the strokes missed the middle";
  Shot(Screen(), QStringLiteral("level_1_strokes.png"));

  ColorMenu(false);
  Shot(Screen(), QStringLiteral("level_2_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(kLevels)) << "no Levels dialog";
  Settle(500);
  const QRect levels = WindowRect(kLevels);
  // The output black arrow (client 44, 146) dragged to the middle of its bar.
  Drag(levels.topLeft() + QPoint(45, 146), levels.topLeft() + QPoint(44 + 128, 146), 12);
  EXPECT_TRUE(WaitFor([&] { return CanvasPixel() != ink; })) << "no preview";
  const QImage preview = Screen();
  Shot(preview, QStringLiteral("level_3_preview.png"));

  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kLevels).isEmpty(); })) << "the dialog stayed";
  Settle(500);
  const QRgb applied = CanvasPixel();
  EXPECT_EQ(applied, preview.pixel(kCanvasArea.center()));
  EXPECT_GT(qRed(applied), qRed(ink) + 64);
  Shot(Screen(), QStringLiteral("level_4_applied.png"));

  EditUndo();
  EXPECT_TRUE(WaitFor([&] { return CanvasPixel() == ink; })) << "undo left the levels";
  Shot(Screen(), QStringLiteral("level_5_undone.png"));

  // Tone curve: the black end of the curve (client 4, 259) pulled up to half.
  ColorMenu(true);
  Keys(QStringLiteral("Down Return"));
  ASSERT_TRUE(Up(kTonecurve)) << "no tone curve dialog";
  Settle(500);
  const QRect tone = WindowRect(kTonecurve);
  Drag(tone.topLeft() + QPoint(4, 259), tone.topLeft() + QPoint(4, 131), 12);
  EXPECT_TRUE(WaitFor([&] { return CanvasPixel() != ink; })) << "no preview at the release";
  Shot(Screen(), QStringLiteral("level_6_tonecurve.png"));
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kTonecurve).isEmpty(); }));
  Settle(500);
  EXPECT_EQ(CanvasPixel(), ink);
  Shot(Screen(), QStringLiteral("level_7_cancelled.png"));
}

}  // namespace
}  // namespace sarn::e2e
