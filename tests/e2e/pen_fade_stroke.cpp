// The built-in "Pen (FadeIn/Out)" brush end to end on a real X display (run under
// xvfb-run) with real X input from xdotool: picked in the brush palette, one mouse
// stroke across a new page comes out thin at both ends and full in the middle, while
// the plain "Pen" keeps one width along the whole stroke. The screenshots are written
// to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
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
  int start, middle, end;  // a tenth of the way in from each end, and the middle
  int nearStart, nearEnd;  // 6 pixels in from each end
  int most;                // the thickest column
};

// A stroke from x 120 to 420 along row y, and its thickness along the way.
TProfile Stroke(int y, const QString& shot) {
  const QImage before = Screen();
  Drag({120, y}, {420, y}, 24);
  const QImage after = Settled(kCanvasArea);
  Shot(after, shot);
  TProfile p{Thickness(before, after, 150, y), Thickness(before, after, 270, y), Thickness(before, after, 390, y),
             Thickness(before, after, 126, y), Thickness(before, after, 414, y), 0};
  for (int x = 126; x <= 414; ++x) p.most = std::max(p.most, Thickness(before, after, x, y));
  return p;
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
  Settle(300);
  // The taper follows the stroke's points, not its length: where the program took
  // the pointer's moves more slowly (a busy machine merges them) the full width comes
  // earlier or later along the line, so the ends are measured right at the ends.
  const TProfile fade = Stroke(360, QStringLiteral("pen_fade_2_fade.png"));
  EXPECT_GE(fade.most, plain.middle - 1) << "the faded stroke is nowhere full";
  EXPECT_LT(fade.nearStart * 2, fade.most) << "the stroke does not fade in";
  EXPECT_LT(fade.nearEnd * 2, fade.most) << "the stroke does not fade out";
  EXPECT_GE(plain.nearStart * 2, plain.middle) << "the plain pen is not even";
  EXPECT_GE(plain.nearEnd * 2, plain.middle) << "the plain pen is not even";

  EXPECT_TRUE(StrayWindows().isEmpty()) << qPrintable(Describe(StrayWindows()));
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
