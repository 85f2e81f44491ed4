// The 3D guide editor end to end on a real X display (run under xvfb-run) with real X
// input from xdotool: on a vector layer, the object palette's Object > Add > 3D
// Perspective... opens the editor; Ctrl+B adds a box, a drag with Space held turns
// the camera, OK puts the guide's line art on the canvas, and Edit > Undo takes it
// away again. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// The editor's title is the operating hint of its tool, in the language of the run.
const QString kEditor3D = QStringLiteral("(Camera Op|カメラ操作|摄影机操作).*");

TEST(Object3DEditorEndToEnd, BoxAddedTurnedAndPlacedThenUndone) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown()) << "the palettes did not show";
  const QRect layer = WindowRect(kLayer);

  ASSERT_TRUE(NewDocument());
  const QPoint vectorButton = VectorLayerButton(layer);
  Click(vectorButton.x(), vectorButton.y());
  ASSERT_TRUE(Up(kVectorCaption)) << "no vector layer";
  const QRect object = WindowRect(kObject);
  const QImage empty = Screen();

  // Object > Add, then its last item: 3D Perspective...
  Click(object.left() + 30, object.top() + 10);
  Settle(300);
  Keys(QStringLiteral("a Up Return"));
  ASSERT_TRUE(Up(kEditor3D)) << "no 3D editor";
  Settle(1000);
  const QRect editor = WindowRect(kEditor3D);
  // The 3D view: the left of the window, below its menu bar.
  const QRect view(editor.left() + 10, editor.top() + 60, editor.width() - 230, editor.height() - 120);
  const QImage stage = Screen();
  Shot(stage, QStringLiteral("obj3d_1_stage.png"));

  // Ctrl+B: a box of 100 cm on the stage.
  Keys(QStringLiteral("ctrl+b"));
  EXPECT_TRUE(WaitFor([&] { return Differs(stage, Screen(), view); })) << "no box drawn";
  Settle(500);
  const QImage box = Screen();
  Shot(box, QStringLiteral("obj3d_2_box.png"));

  // Space held, a drag to the right turns the camera around the box.
  const QPoint from(view.left() + view.width() / 3, view.top() + view.height() / 2);
  Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
  Settle(300);
  Xdo({QStringLiteral("keydown"), QStringLiteral("space")});
  Settle(300);
  Drag(from, from + QPoint(80, 0));
  Xdo({QStringLiteral("keyup"), QStringLiteral("space")});
  Settle(500);
  const QImage turned = Screen();
  Shot(turned, QStringLiteral("obj3d_3_turned.png"));
  EXPECT_TRUE(Differs(box, turned, view)) << "the camera did not turn";

  // OK: the editor closes and the guide's line art lies on the canvas.
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kEditor3D).isEmpty(); })) << "the editor stayed";
  EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) << "no guide drawn";
  Settle(800);
  const QImage placed = Screen();
  Shot(placed, QStringLiteral("obj3d_4_placed.png"));

  // Edit > Undo removes the object again.
  EditUndo();
  Settle(1000);
  const QImage undone = Screen();
  Shot(undone, QStringLiteral("obj3d_5_undone.png"));
  EXPECT_FALSE(Differs(empty, undone, kCanvasArea)) << "undo left the guide";
}

}  // namespace
}  // namespace sarn::e2e
