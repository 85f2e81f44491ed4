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
  ASSERT_TRUE(program.Start() && Up(kBrushPalette)) << "the brush palette did not show";
  const QRect brush = WindowRect(kBrushPalette);
  const int listTop = BrushListTop(Settled(brush, 500), brush);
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
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
