// The object palette end to end on a real X display (run under xvfb-run) with real X
// input from xdotool: Window > Object hiding and showing it, two documents with a
// vector layer each, rectangles drawn on the first, rows of the list clicked,
// Ctrl-clicked and dragged, Edit > Copy, the other canvas, Edit > Paste and Edit >
// Undo. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

QPoint Row(const QRect& object, int row, int x) {
  return QPoint(object.left() + x, object.top() + kObjectListTop + row * 40 + 20);
}

void CtrlClick(QPoint p) {
  Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
  Xdo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
  Settle(200);
  Xdo({QStringLiteral("click"), QStringLiteral("1")});
  Settle(200);
  Xdo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
  Settle(500);
}

TEST(ObjectEndToEnd, ListSelectsReordersAndObjectsCopyBetweenCanvases) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown()) << "the palettes did not show";
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  QRect object = WindowRect(kObject);
  // First start: 212 x 225 directly left of the layer palette.
  EXPECT_EQ(object.size(), QSize(212, 225));
  EXPECT_EQ(object.right() + 1, layer.left());
  Shot(Screen(), QStringLiteral("obj_1_start.png"));

  // Window > Object hides the palette and shows it again (Navigator and Layer come first).
  Click(1000, 500);
  Menu(kWindowMenu);
  Keys("Down Down Down Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(kObject).isEmpty(); })) << "not hidden";
  Menu(kWindowMenu);
  Keys("Down Down Down Return");
  ASSERT_TRUE(Up(kObject)) << "not shown";
  EXPECT_EQ(WindowRect(kObject), object);

  // Two documents, each with a vector layer from the layer palette's button.
  const QPoint vectorButton = VectorLayerButton(layer);
  ASSERT_TRUE(NewDocument());
  Click(vectorButton.x(), vectorButton.y());
  ASSERT_TRUE(Up(kVectorCaption)) << "no vector layer";
  Shot(Screen(), QStringLiteral("obj_2_first.png"));
  ASSERT_TRUE(NewDocument());
  Click(vectorButton.x(), vectorButton.y());
  Settle(800);

  // Three rectangles on the second canvas, with the rectangle tool of the tool bar.
  object = WindowRect(kObject);
  const QRect list(object.left(), object.top() + kObjectListTop, 180, 3 * 40);
  Click(tools.left() + 12, tools.top() + 12 + 2 * 24);
  const QPoint rects[3][2] = {{{150, 170}, {250, 250}}, {{280, 200}, {400, 300}}, {{180, 320}, {330, 440}}};
  for (const auto& r : rects) Drag(r[0], r[1], 8);
  ASSERT_TRUE(WaitFor([&] { return Screen().copy(list).pixel(100, 100) != Screen().copy(list).pixel(100, 130); },
                      10000))
      << "the list shows no third row";
  Shot(Screen(), QStringLiteral("obj_4_rects.png"));

  // A click selects the top row, a Ctrl-click adds the third.
  QImage before = Screen();
  Click(Row(object, 0, 120).x(), Row(object, 0, 120).y());
  CtrlClick(Row(object, 2, 120));
  const QImage selected = Screen();
  EXPECT_TRUE(Differs(before, selected, QRect(list.left() + 20, list.top(), 150, 120)));
  Shot(selected, QStringLiteral("obj_5_selected.png"));

  // The top row dragged down one.
  Drag(Row(object, 0, 120), Row(object, 0, 120) + QPoint(0, 52), 10);
  const QImage dragged = Screen();
  EXPECT_TRUE(Differs(selected, dragged, list)) << "the drag changed nothing";
  Shot(dragged, QStringLiteral("obj_6_dragged.png"));

  // Two rows selected, Edit > Copy (Undo, Cut, Copy are enabled).
  Click(Row(object, 0, 120).x(), Row(object, 0, 120).y());
  CtrlClick(Row(object, 1, 120));
  Menu(kEditMenu);
  Keys("Down Down Down");
  Shot(Screen(), QStringLiteral("obj_7_copy_menu.png"));
  Keys("Return");
  Settle(500);

  // The first canvas, by its title bar above the second one, then Edit > Paste
  // (Undo and Paste are the enabled items of its empty vector layer).
  Click(200, 31);
  Settle(800);
  const QImage empty = Screen();
  Shot(empty, QStringLiteral("obj_8_first_canvas.png"));
  Menu(kEditMenu);
  Keys("Down Down");
  Shot(Screen(), QStringLiteral("obj_9_paste_menu.png"));
  Keys("Return");
  EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), QRect(list.left() + 20, list.top(), 150, 80)); }))
      << "nothing pasted";
  const QImage pasted = Screen();
  Shot(pasted, QStringLiteral("obj_10_pasted.png"));

  // Edit > Undo takes the pasted objects away again.
  EditUndo();
  EXPECT_TRUE(WaitFor([&] { return !Differs(empty, Screen(), QRect(list.left(), list.top(), 150, 80)); }))
      << "undo left the pasted objects";
  Shot(Screen(), QStringLiteral("obj_11_undone.png"));
}

}  // namespace
}  // namespace sarn::e2e
