// The brush palettes end to end on a real X display (run under xvfb-run) with real X
// input from xdotool, from an empty settings folder: the brush palette and the brush
// control window at their default places with the 19 built-in brushes, "Pencil"
// clicked and drawn with, the size slider dragged, 30 picked in the size picker and
// a wider stroke drawn, Brush > Add... confirmed, and after a restart the new brush
// still there and active. The screenshots are written to TAVRIK_SHOT_DIR (else the
// working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kControl = QStringLiteral("Brush Control|ブラシコントロール");

bool StartWithBrushes(CProgram& program) {
  return program.Start() && Up(kBrushPalette) &&
         Up(kControl);
}

QPoint Row(int listTop, const QRect& brush, int row) {
  return QPoint(brush.left() + 80, listTop + row * 20 + 10);
}


// Pixels in the canvas area darker than mid grey.
int Ink(const QImage& shot) {
  int n = 0;
  for (int y = kCanvasArea.top(); y < kCanvasArea.bottom(); ++y)
    for (int x = kCanvasArea.left(); x < kCanvasArea.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 128) ++n;
  return n;
}

TEST(BrushEndToEnd, PickSizeDrawAddAndRestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());

  CProgram first(home);
  ASSERT_TRUE(StartWithBrushes(first)) << "the brush windows did not show";
  Settle(1500);
  const QRect desk = QGuiApplication::primaryScreen()->geometry();
  const QRect brush = WindowRect(kBrushPalette);
  const QRect control = WindowRect(kControl);
  EXPECT_EQ(brush.size(), QSize(212, 220));
  EXPECT_TRUE(desk.contains(brush));
  EXPECT_TRUE(desk.contains(control));
  // The control window directly above the brush palette, at its left.
  EXPECT_EQ(control.left(), brush.left());
  EXPECT_LT(control.bottom(), brush.top());
  const QImage start = Screen();
  Shot(start, QStringLiteral("brush_1_start.png"));
  const int listTop = BrushListTop(start, brush);
  const QString settings = home.FilePath(QStringLiteral("config/tavrik++/"));
  EXPECT_TRUE(QFile::exists(settings + QStringLiteral("brush_script/marker.bs")));

  ASSERT_TRUE(NewDocument());

  // "Pencil" is the third row; a stroke with it.
  QImage before = Screen();
  const QPoint pencil = Row(listTop, brush, 2);
  Click(pencil.x(), pencil.y());
  Settle(300);
  EXPECT_TRUE(Differs(before, Screen(), QRect(brush.left(), brush.top() + 20, 212, 200))) << "no highlight";
  before = Screen();
  Drag({120, 150}, {420, 170}, 12);
  const QImage thin = Screen();
  const int thinInk = Ink(thin) - Ink(before);
  EXPECT_GT(thinInk, 0) << "the pencil drew nothing";
  Shot(thin, QStringLiteral("brush_2_pencil.png"));

  // The size slider dragged from 10 to its middle (25).
  before = Screen();
  Drag({control.left() + 83 + 40, control.top() + 10}, {control.left() + 83 + 60, control.top() + 10}, 6);
  Settle(300);
  EXPECT_TRUE(Differs(before, Screen(), control)) << "the slider did not move";
  Shot(Screen(), QStringLiteral("brush_3_slider.png"));

  // A press on the preview opens the size picker left of the window; released over
  // the cell of 30 (the fourteenth: third row, fourth column) it takes that size.
  const QPoint preview(control.left() + 20, control.top() + 20);
  const int pickerLeft = control.left() - 200 - 10;
  const QPoint cell30(pickerLeft + 3 * 40 + 20, control.top() + 2 * 50 + 25);
  Xdo({QStringLiteral("mousemove"), QString::number(preview.x()), QString::number(preview.y())});
  Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
  Settle(400);
  Shot(Screen(), QStringLiteral("brush_4_picker.png"));
  for (int i = 1; i <= 8; ++i) {
    const QPoint p = preview + (cell30 - preview) * i / 8;
    Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    Settle(60);
  }
  Settle(200);
  Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
  Settle(400);
  before = Screen();
  Drag({120, 300}, {420, 320}, 12);
  const QImage wide = Screen();
  const int wideInk = Ink(wide) - Ink(before);
  Shot(wide, QStringLiteral("brush_5_wide.png"));
  EXPECT_GT(wideInk, thinInk * 2) << "the stroke at 30 is not wider";

  // Brush > Add..., OK.
  Click(brush.left() + 20, brush.top() + 10);
  Settle(400);
  Keys("Down Return");
  ASSERT_TRUE(
      Up(QStringLiteral("Brush Design|ブラシのデザイン")));
  Settle(500);
  Shot(Screen(), QStringLiteral("brush_6_design.png"));
  Keys("Return");
  ASSERT_TRUE(
      WaitFor([] { return WindowRect(QStringLiteral("Brush Design|ブラシのデザイン")).isEmpty(); }));
  Settle(500);
  Shot(Screen(), QStringLiteral("brush_7_added.png"));

  ASSERT_TRUE(QuitUnsaved(first)) << "the program did not quit";
  const QString list = ReadFile(settings + QStringLiteral("brush.xml"));
  EXPECT_EQ(list.count(QStringLiteral("<Brush ")), 20);
  EXPECT_TRUE(list.contains(QStringLiteral("name=\"NONAME\"")));
  EXPECT_TRUE(list.contains(QStringLiteral("<Active index=\"19\"")));
  EXPECT_TRUE(QFile::exists(settings + QStringLiteral("brush_size.xml")));

  CProgram second(home);
  ASSERT_TRUE(StartWithBrushes(second));
  Settle(1500);
  EXPECT_EQ(WindowRect(kBrushPalette), brush);
  Shot(Screen(), QStringLiteral("brush_8_restarted.png"));
  EXPECT_TRUE(second.Quit());
  const QString again = ReadFile(settings + QStringLiteral("brush.xml"));
  EXPECT_EQ(again.count(QStringLiteral("<Brush ")), 20);
  EXPECT_TRUE(again.contains(QStringLiteral("<Active index=\"19\"")));
}

}  // namespace
}  // namespace sarn::e2e
