// The colour palettes end to end on a real X display (run under xvfb-run) with real X
// input from xdotool, from an empty settings folder: the colour window and the swatch
// palette at their default places; red picked in the picker and drawn with; the
// colours swapped with the swatch pair; "+" adding the colour as a swatch; Color >
// Color Wheel; View > Background Color... with a pick and OK; and after a restart
// the swatch and the wheel still there. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kPalette = QStringLiteral("(Palette|パレット)");
const QString kBgColor = QStringLiteral("(BG Color|背景色の指定)");
const QString kProp = QStringLiteral("(Palette Property|パレット情報)");

// The picker's paint box in the colour window: 56, 4 and the rest less 5 and 4.
constexpr int kBoxLeft = 56;
constexpr int kBoxTop = 4;

bool StartWithColours(CProgram& program) {
  // The tool bar is the last palette made.
  return program.Start() && Up(kColor) && Up(kPalette) && Up(kTools);
}

QColor At(const QImage& shot, int x, int y) { return QColor(shot.pixel(x, y)); }

bool IsRed(const QColor& c) { return c.red() >= 250 && c.green() <= 5 && c.blue() <= 5; }

// Pixels of `area` that are pure red.
int RedPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += IsRed(At(shot, x, y)) ? 1 : 0;
  return n;
}

// The ring's pixel right of its centre, in a colour window showing the wheel.
QPoint RingRight(const QRect& color) {
  const int s = std::min(color.width() - 61, color.height() - 8);
  return QPoint(color.left() + kBoxLeft + s - 4, color.top() + kBoxTop + s / 2);
}

// A menu reached from the Window menu by `left` steps to the left, then `keys`.
void MenuKeys(int left, const QString& keys) {
  Menu(kWindowMenu);
  Settle(300);
  for (int i = 0; i < left; ++i) Keys(QStringLiteral("Left"));
  Settle(300);
  Keys(keys);
}

TEST(ColorEndToEnd, PickDrawSwapSwatchWheelPaperAndRestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());

  CProgram first(home);
  ASSERT_TRUE(StartWithColours(first)) << "the colour palettes did not show";
  Settle(1500);
  const QRect desk = QGuiApplication::primaryScreen()->geometry();
  const QRect color = WindowRect(kColor);
  const QRect palette = WindowRect(kPalette);
  const QRect tools = WindowRect(kTools);
  // The colour window left of the navigator's place, the tool bar 2 px left of it at
  // its top; the swatch palette as wide, 100 high, below it (a screen of 1000 or more).
  EXPECT_EQ(color.size(), QSize(212, 196));
  EXPECT_EQ(color.right() + 1 + 230 + 2, desk.right() + 1);
  EXPECT_LT(tools.right(), color.left());
  EXPECT_EQ(tools.top(), color.top());
  EXPECT_EQ(palette.size(), QSize(212, 100));
  EXPECT_EQ(palette.left(), color.left());
  EXPECT_EQ(palette.top(), color.bottom() + 1);
  Shot(Screen(), QStringLiteral("col_1_start.png"));

  ASSERT_TRUE(NewDocument());
  // Red: the square's top-right pixel (the hue bar starts at red).
  const int square = color.width() - 61 - 24;
  Click(color.left() + kBoxLeft + square - 1, color.top() + kBoxTop);
  Settle(500);
  QImage shot = Screen();
  Shot(shot, QStringLiteral("col_2_red_picked.png"));
  // The swatch pair's foreground (inside its red frame) is red now.
  EXPECT_TRUE(IsRed(At(shot, color.left() + 8 + 10, color.top() + 4 + 10)));
  EXPECT_EQ(RedPixels(Screen(), kCanvasArea), 0);
  Drag({150, 200}, {350, 320}, 10);
  Settle(500);
  shot = Screen();
  Shot(shot, QStringLiteral("col_3_red_drawn.png"));
  EXPECT_GT(RedPixels(shot, kCanvasArea), 100) << "the stroke is not red";

  // The swatch pair swaps: white in front, red behind; a second click swaps back.
  Click(color.left() + 8 + 10, color.top() + 4 + 10);
  Settle(500);
  shot = Screen();
  Shot(shot, QStringLiteral("col_4_swapped.png"));
  EXPECT_EQ(At(shot, color.left() + 8 + 10, color.top() + 4 + 10), QColor(Qt::white));
  EXPECT_TRUE(IsRed(At(shot, color.left() + 8 + 31, color.top() + 4 + 31)));
  Click(color.left() + 8 + 10, color.top() + 4 + 10);
  Settle(500);
  EXPECT_TRUE(IsRed(At(Screen(), color.left() + 8 + 10, color.top() + 4 + 10)));

  // "+" adds the foreground as a swatch through the swatch dialog.
  Click(palette.left() + 12, palette.top() + 12);
  ASSERT_TRUE(Up(kProp)) << "no swatch dialog";
  Shot(Screen(), QStringLiteral("col_5_swatch_dialog.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kProp).isEmpty(); }));
  Settle(500);
  shot = Screen();
  Shot(shot, QStringLiteral("col_6_swatch_added.png"));
  const QPoint cell(palette.left() + 7, palette.top() + 25 + 7);
  EXPECT_TRUE(IsRed(At(shot, cell.x(), cell.y()))) << "no red swatch";

  // Color > Color Wheel: the menu opens on its first item (Initialize); the wheel
  // is six further down, past Exchange, Fore/BG, Transparent, Toggle and Color Bar.
  MenuKeys(2, QStringLiteral("Down Down Down Down Down Down"));
  Settle(300);
  Shot(Screen(), QStringLiteral("col_7_color_menu.png"));
  Keys(QStringLiteral("Return"));
  Settle(800);
  shot = Screen();
  Shot(shot, QStringLiteral("col_8_wheel.png"));
  const QPoint ring = RingRight(color);
  EXPECT_TRUE(IsRed(At(shot, ring.x(), ring.y()))) << "no wheel";

  // View > Transparent Background off (third from the end while the paper colour
  // cannot be chosen), then View > Background Color... (third from the end), a pick,
  // OK: the paper changes. The menu opens on its first item; Up wraps to the last.
  MenuKeys(4, QStringLiteral("Up Up Up"));
  Settle(300);
  Shot(Screen(), QStringLiteral("col_9a_checker.png"));
  Keys(QStringLiteral("Return"));
  Settle(800);
  const QImage paperBefore = Screen();
  MenuKeys(4, QStringLiteral("Up Up Up"));
  Settle(300);
  Shot(Screen(), QStringLiteral("col_9_view_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(kBgColor)) << "no paper colour dialog";
  const QRect dialog = WindowRect(kBgColor);
  Click(dialog.left() + 72 + 60, dialog.top() + 8 + 30);
  Settle(800);
  Shot(Screen(), QStringLiteral("col_10_paper_dialog.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kBgColor).isEmpty(); }));
  Settle(800);
  shot = Screen();
  Shot(shot, QStringLiteral("col_11_paper.png"));
  EXPECT_TRUE(Differs(paperBefore, shot, kCanvasArea)) << "the paper did not change";

  // Quit without saving, then start again: the swatch and the wheel are kept.
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys(QStringLiteral("n"));  // do not save
  ASSERT_TRUE(first.Finished()) << "the program did not quit";
  ASSERT_TRUE(QFile::exists(home.FilePath(QStringLiteral("config/tavrik++/palette/--.xml"))));

  CProgram second(home);
  ASSERT_TRUE(StartWithColours(second));
  // On a loaded machine the palettes can show a while before they are painted.
  WaitFor([&] {
    const QImage now = Screen();
    return IsRed(At(now, cell.x(), cell.y())) && IsRed(At(now, ring.x(), ring.y()));
  });
  Settle(1500);
  shot = Screen();
  Shot(shot, QStringLiteral("col_12_restarted.png"));
  EXPECT_EQ(WindowRect(kColor), color);
  EXPECT_EQ(WindowRect(kPalette), palette);
  EXPECT_TRUE(IsRed(At(shot, cell.x(), cell.y()))) << "the swatch is gone";
  EXPECT_TRUE(IsRed(At(shot, ring.x(), ring.y()))) << "the wheel is gone";
  EXPECT_TRUE(second.Quit());
}

}  // namespace
}  // namespace sarn::e2e
