// The tool options, the undo buttons and the patterns end to end on a real X display
// (run under xvfb-run) with real X input from xdotool, with one PNG put into the
// settings' pattern folder "--" before the first start: the tool options window and
// the undo buttons at their places; Fill Rect with the opacity typed as 50 and a
// rectangle dragged, which comes out half opaque; the stamp tool, whose palette lists
// the pattern; the pattern pasted over the canvas from the fill panel and removed
// again with the undo button; the undo window dragged by its grip; and after a
// restart the options kept. The screenshots are written to TAVRIK_SHOT_DIR (else the
// working folder).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kBrush = QStringLiteral("(Brush|Pattern|ブラシ|パターン)");
const QString kPaste = QStringLiteral("(Paste Pattern|パターン貼り付け)");

bool StartWithOptions(CProgram& program) {
  return program.Start() && Up(kOption) &&
         Up(kTools);
}


// Blue and yellow 8-pixel stripes: a pattern no stroke could make.
QImage Stripes() {
  QImage img(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) img.setPixel(x, y, (x / 8) % 2 ? qRgb(255, 220, 0) : qRgb(0, 60, 255));
  return img;
}

int CountBlue(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QRgb c = shot.pixel(x, y);
      if (qBlue(c) > 200 && qRed(c) < 60) ++n;
    }
  return n;
}

// Pixels of the area that differ clearly between two shots.
int Changed(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48) ++n;
    }
  return n;
}

TEST(PatternsEndToEnd, OptionsUndoButtonsAndPatternFill) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString settings = home.FilePath(QStringLiteral("config/tavrik++/"));
  ASSERT_TRUE(QDir().mkpath(settings + QStringLiteral("pattern/--")));
  ASSERT_TRUE(Stripes().save(settings + QStringLiteral("pattern/--/stripes.png")));

  CProgram first(home);
  ASSERT_TRUE(StartWithOptions(first)) << "the tool options window did not show";
  Settle(1500);
  const QRect option = WindowRect(kOption);
  const QRect undo = WindowRect(kUndoButtons);
  const QRect tools = WindowRect(kTools);
  ASSERT_FALSE(undo.isEmpty()) << "no undo buttons";
  // The brush tool's panel: 185 wide, 32 + 28 + 82 high.
  EXPECT_EQ(option.width(), 185);
  EXPECT_EQ(option.height(), 32 + 28 + 82);
  EXPECT_EQ(undo.size(), QSize(72, 24));
  EXPECT_LE(std::abs(undo.top() - option.bottom()), 40) << "the undo buttons are not below the options";
  Shot(Screen(), QStringLiteral("patterns_1_start.png"));
  // The caches of the pattern were made at the first listing.
  EXPECT_TRUE(QFile::exists(settings + QStringLiteral("pattern/--/thumb/stripes_png.png")));
  EXPECT_TRUE(QFile::exists(settings + QStringLiteral("pattern/--/loop/stripes_png.png")));

  ASSERT_TRUE(NewDocument());
  Settle(800);

  // Fill Rect; the opacity typed as 50; "Round" checked, which lets "Anti-aliasing"
  // be unchecked (kept at exit).
  ClickTool(tools, 4);
  Settle(500);
  const QRect fill = WindowRect(kOption);
  EXPECT_EQ(fill.height(), 32 + 129);
  Click(fill.left() + 137, fill.top() + 32 + 13);
  Keys("ctrl+a 5 0 Tab");
  Settle(300);
  Click(fill.left() + 135, fill.top() + 32 + 71);  // "Round", right of "Odd/Even"
  Settle(300);
  Click(fill.left() + 12, fill.top() + 32 + 35);
  Settle(600);  // the 250 ms push
  Shot(Screen(), QStringLiteral("patterns_2_fill_options.png"));
  Drag({150, 150}, {300, 250}, 10);
  Settle(800);
  QImage shot = Screen();
  Shot(shot, QStringLiteral("patterns_3_half.png"));
  const int grey = qGray(shot.pixel(220, 200));
  EXPECT_GT(grey, 100) << "not half opaque";
  EXPECT_LT(grey, 160) << "not half opaque";

  // The stamp: the palette turns to its patterns and lists the PNG.
  ClickTool(tools, 3);
  Settle(1000);
  shot = Screen();
  Shot(shot, QStringLiteral("patterns_4_stamp.png"));
  const QRect palette = WindowRect(kBrush);
  ASSERT_FALSE(palette.isEmpty());
  EXPECT_GT(CountBlue(shot, palette), 100) << "the palette shows no pattern";
  const QRect stamp = WindowRect(kOption);
  EXPECT_GT(CountBlue(shot, stamp), 100) << "the stamp preview shows no pattern";

  // Edit > Fill (Pattern)... by its key (Shift+Insert), once the menu has seen that
  // there is a pattern and the main window has the keyboard again (a click on the
  // canvas window's title); then Paste.
  Menu(kEditMenu);
  Settle(400);
  Shot(Screen(), QStringLiteral("patterns_5a_edit_menu.png"));
  Keys("Escape");
  Settle(300);
  Click(kCanvasArea.left() + 200, 30);
  Settle(300);
  const QImage beforePaste = Screen();
  const int blueBefore = CountBlue(beforePaste, kCanvasArea);
  Keys("shift+Insert");
  ASSERT_TRUE(Up(kPaste)) << "no fill panel";
  Settle(800);
  Shot(Screen(), QStringLiteral("patterns_5b_panel.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(kPaste).isEmpty(); }));
  // On a busy machine the fill outlasts a fixed wait and puts up its progress window,
  // which takes the undo button's click: the canvas is waited for, then its rest.
  // Blue stripes on a colour layer, grey ink on a grey one: either way the canvas changed.
  EXPECT_TRUE(WaitFor([&] { return Changed(beforePaste, Screen(), kCanvasArea) > 5000; }, 120000))
      << "the pattern is not on the canvas";
  shot = Settled(kCanvasArea);
  Shot(shot, QStringLiteral("patterns_6_pasted.png"));
  std::printf("blue before %d, after %d\n", blueBefore, CountBlue(shot, kCanvasArea));

  // The undo button takes it away.
  const QRect undoNow = WindowRect(kUndoButtons);
  UndoButton();
  EXPECT_TRUE(WaitFor([&] { return Changed(beforePaste, Screen(), kCanvasArea) < 500; }, 120000))
      << "the undo button left the pattern";
  shot = Settled(kCanvasArea);
  Shot(shot, QStringLiteral("patterns_7_undone.png"));
  EXPECT_LT(Changed(beforePaste, shot, kCanvasArea), 500) << "the canvas did not stay as it was before the fill";

  // The window dragged by its grip.
  Drag({undoNow.left() + 10, undoNow.top() + 12}, {undoNow.left() - 90, undoNow.top() + 52}, 10);
  Settle(800);
  const QRect moved = WindowRect(kUndoButtons);
  Shot(Screen(), QStringLiteral("patterns_8_moved.png"));
  EXPECT_LE((moved.topLeft() - (undoNow.topLeft() + QPoint(-100, 40))).manhattanLength(), 4)
      << "the grip did not drag the window";

  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");  // do not save
  ASSERT_TRUE(first.Finished()) << "the program did not quit";
  const QString config = ReadFile(settings + QStringLiteral("config.xml"));
  EXPECT_TRUE(config.contains(QStringLiteral("<ControlWindow>")));
  EXPECT_TRUE(config.contains(QStringLiteral("<FillAA type=\"bool\" value=\"false\"")));

  CProgram second(home);
  ASSERT_TRUE(StartWithOptions(second));
  Settle(1500);
  EXPECT_EQ(WindowRect(kOption).topLeft(), option.topLeft());
  EXPECT_EQ(WindowRect(kUndoButtons).topLeft(), moved.topLeft());
  ClickTool(WindowRect(kTools), 4);
  Settle(600);
  Shot(Screen(), QStringLiteral("patterns_9_restarted.png"));
  EXPECT_TRUE(second.Quit());
  EXPECT_TRUE(ReadFile(settings + QStringLiteral("config.xml"))
                  .contains(QStringLiteral("<FillAA type=\"bool\" value=\"false\"")));
}

}  // namespace
}  // namespace sarn::e2e
