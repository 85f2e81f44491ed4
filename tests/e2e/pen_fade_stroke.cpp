// The built-in "Pen (FadeIn/Out)" brush end to end on a real X display (run under
// xvfb-run) with real X input from xdotool: picked in the brush palette, one mouse
// stroke across a new page comes out thin at both ends and full in the middle, while
// the plain "Pen" keeps one width along the whole stroke. The screenshots are written
// to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kBrush = QStringLiteral("Brush|ブラシ");

// The list's rows are 20 pixels high; the first (Pen, active at the start) is the
// first tinted band below the palette's menu bar and preview.
int ListTop(const QImage& shot, const QRect& brush) {
  const int x = brush.left() + 150;
  for (int y = brush.top() + 75; y < brush.bottom(); ++y) {
    const QRgb c = shot.pixel(x, y);
    if (qBlue(c) > qRed(c) + 20) return y - 1;
  }
  return brush.top() + 90;
}

// How many pixels of column x, around row y, the stroke darkened.
int Thickness(const QImage& before, const QImage& after, int x, int y) {
  int n = 0;
  for (int j = y - 40; j <= y + 40; ++j)
    if (qGray(after.pixel(x, j)) < 200 && qGray(before.pixel(x, j)) >= 200) ++n;
  return n;
}

struct TProfile {
  int start, middle, end;
};

// A stroke from x 120 to 420 along row y; its thickness a tenth of the way in from
// each end and in the middle.
TProfile Stroke(int y, const QString& shot) {
  const QImage before = Screen();
  Drag({120, y}, {420, y}, 24);
  const QImage after = Settled(kCanvasArea);
  Shot(after, shot);
  return {Thickness(before, after, 150, y), Thickness(before, after, 270, y), Thickness(before, after, 390, y)};
}

TEST(PenFadeEndToEnd, FadeBrushTapersBothEndsOfAMouseStroke) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(home.WriteConfig(2, 400));
  CProgram program(home);
  ASSERT_TRUE(program.Start() && Up(kBrush)) << "the brush palette did not show";
  Pause(1500);
  const QRect brush = WindowRect(kBrush);
  const int listTop = ListTop(Screen(), brush);
  ASSERT_TRUE(NewDocument());

  const TProfile plain = Stroke(180, QStringLiteral("pen_fade_1_pen.png"));
  EXPECT_GT(plain.middle, 2) << "the pen drew nothing";
  EXPECT_LE(std::abs(plain.start - plain.middle), 1) << "the plain pen is not even";
  EXPECT_LE(std::abs(plain.end - plain.middle), 1) << "the plain pen is not even";

  // "Pen (FadeIn/Out)" is the second row.
  Click(brush.left() + 80, listTop + 20 + 10);
  Pause(300);
  const TProfile fade = Stroke(360, QStringLiteral("pen_fade_2_fade.png"));
  EXPECT_GE(fade.middle, plain.middle - 1) << "the middle of the faded stroke is not full";
  EXPECT_LT(fade.start * 2, fade.middle) << "the stroke does not fade in";
  EXPECT_LT(fade.end * 2, fade.middle) << "the stroke does not fade out";

  EXPECT_TRUE(StrayWindows().isEmpty()) << qPrintable(Describe(StrayWindows()));
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  Pause(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys(QStringLiteral("n"));  // do not save
  EXPECT_TRUE(program.Finished()) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
