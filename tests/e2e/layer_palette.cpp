// The palettes end to end on a real X display (run under xvfb-run) with real X input
// from xdotool, from an empty settings folder: the tool bar and the layer palette at
// their default places, Window > Layer hiding and showing the palette, File > New,
// layers added from the palette's buttons, the top row dragged down one, a layer
// hidden by its eye, the blend mode and the opacity set, the eraser chosen from the
// tool bar, a stroke and its undo, and after a restart both palettes where they
// were. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// The layer palette's title: Japanese, its design language, until its first use
// translates it.

// Started, the program shows both palettes.

// The palette's menu bar stands above its top panel.
constexpr int kPanelTop = 20;

TEST(PalettesEndToEnd, PlacesLayersToolsAndPlacesAgainAfterRestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());

  CProgram first(home);
  ASSERT_TRUE(StartWithPalettes(first)) << "the palettes did not show";
  Settle(1500);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen->geometry();
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  // The layer palette 2 px inside the main window's right edge, at least its default
  // width (wider, leftwards, where its check boxes need it), the tool bar left of the
  // colour window's place, both on the screen.
  EXPECT_GE(layer.width(), 230);
  EXPECT_EQ(layer.height(), 280);
  EXPECT_EQ(layer.right(), desk.right() - 2);
  EXPECT_TRUE(desk.contains(layer));
  EXPECT_TRUE(desk.contains(tools));
  EXPECT_EQ(tools.left() + 48 + 2 + 212 + 230 + 2, desk.right() + 1);
  Shot(Screen(), QStringLiteral("pal_1_start.png"));

  // Window > Layer hides the palette and shows it again.
  Click(1000, 500);
  Menu(kWindowMenu);
  // The disabled items are skipped: Layer follows the navigator.
  Keys("Down Down");
  Shot(Screen(), QStringLiteral("pal_1b_menu.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(kLayer).isEmpty(); })) << "not hidden";
  Menu(kWindowMenu);
  Keys("Down Down Return");
  ASSERT_TRUE(Up(kLayer)) << "not shown";
  EXPECT_EQ(WindowRect(kLayer), layer);

  // File > New with the dialog's defaults.
  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(Up(QStringLiteral("(New Document|新規作成)")));
  Keys("Return");
  const QRect list(layer.left(), layer.top() + kLayerListTop, 210, 160);
  ASSERT_TRUE(
      WaitFor([&] { return Screen().copy(list).pixel(100, 20) != Screen().copy(list).pixel(100, 150); }));
  Settle(800);
  Shot(Screen(), QStringLiteral("pal_2_new.png"));

  // Add an 8-bit and a 32-bit layer from the buttons below the list.
  const int buttons = layer.bottom() - 19 - 11;
  QImage before = Screen();
  Click(layer.left() + 30, buttons);
  Click(layer.left() + 50, buttons);
  ASSERT_TRUE(WaitFor([&] {
    return Differs(before, Screen(), QRect(list.left(), list.top() + 80, 200, 40));
  })) << "no third row";
  Settle(500);
  Shot(Screen(), QStringLiteral("pal_3_added.png"));

  // Drag the top row (the 32-bit layer) down one row.
  before = Screen();
  const QPoint top = LayerRow(layer, 0, 150);
  Drag(top, top + QPoint(0, 52), 10);
  EXPECT_TRUE(Differs(before, Screen(), list)) << "the drag changed nothing";
  Shot(Screen(), QStringLiteral("pal_4_dragged.png"));

  // Hide the top row by its eye.
  before = Screen();
  const QPoint eye = LayerRow(layer, 0, 10);
  Click(eye.x(), eye.y());
  EXPECT_TRUE(Differs(before, Screen(), QRect(layer.left(), layer.top() + kLayerListTop, 20, 40)));

  // "Multiply" for the active layer, then the opacity to about half.
  Click(layer.left() + 118, layer.top() + kPanelTop + 16);
  Settle(500);
  Keys("Down Return");
  Settle(500);
  Click(layer.left() + 68 + 50, layer.top() + kPanelTop + 36);
  Settle(500);
  Shot(Screen(), QStringLiteral("pal_5_blend.png"));

  // A brush stroke, then the eraser from the tool bar across it, and Edit > Undo
  // bringing the brushed canvas back.
  QImage blank = Screen();
  Click(tools.left() + 12, tools.top() + 12);
  Drag({150, 200}, {350, 320}, 10);
  const QImage brushed = Screen();
  Shot(brushed, QStringLiteral("pal_6_brushed.png"));
  ASSERT_TRUE(Differs(blank, brushed, kCanvasArea)) << "the brush drew nothing";
  Click(tools.left() + 36, tools.top() + 12);
  Drag({150, 320}, {350, 200}, 10);
  const QImage erased = Screen();
  Shot(erased, QStringLiteral("pal_7_erased.png"));
  EXPECT_TRUE(Differs(brushed, erased, kCanvasArea)) << "the eraser erased nothing";
  EditUndo();
  EXPECT_TRUE(WaitFor([&] { return !Differs(brushed, Screen(), kCanvasArea); }))
      << "undo did not bring the brushed canvas back";
  Shot(Screen(), QStringLiteral("pal_8_undone.png"));

  // Quit without saving, then start again: the same places.
  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");  // do not save
  ASSERT_TRUE(first.Finished()) << "the program did not quit";
  ASSERT_TRUE(QFile::exists(home.FilePath(QStringLiteral("config/tavrik++/config.xml"))));

  CProgram second(home);
  ASSERT_TRUE(StartWithPalettes(second));
  Settle(1500);
  EXPECT_EQ(WindowRect(kLayer), layer);
  EXPECT_EQ(WindowRect(kTools), tools);
  Shot(Screen(), QStringLiteral("pal_9_restarted.png"));
  EXPECT_TRUE(second.Quit());
}

}  // namespace
}  // namespace sarn::e2e
