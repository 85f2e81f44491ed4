// The object property dialogs end to end on a real X display (run under xvfb-run)
// with real X input from xdotool: a rectangle drawn on a vector layer, its row double
// clicked, the opacity lowered in the style dialog, OK, then Edit > Undo. The
// screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {


TEST(ObjectPropEndToEnd, RowDoubleClickOpensTheStyleDialogAndItsOpacityIsOneUndoStep) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown()) << "the palettes did not show";
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);

  ASSERT_TRUE(NewDocument());
  const QPoint vectorButton = VectorLayerButton(layer);
  Click(vectorButton.x(), vectorButton.y());
  ASSERT_TRUE(Up(kVectorCaption)) << "no vector layer";
  Settle(800);

  // One filled rectangle with the rectangle tool.
  Click(tools.left() + 12, tools.top() + 12 + 2 * 24);
  Drag({150, 170}, {330, 330}, 8);
  Settle(800);
  const QImage drawn = Screen();
  Shot(drawn, QStringLiteral("objprop_1_rect.png"));

  const QRect object = WindowRect(kObject);
  DoubleClick(QPoint(object.left() + 120, object.top() + kObjectListTop + 20));
  ASSERT_TRUE(Up(kStyleDialog)) << "no style dialog";
  Settle(800);
  const QRect dialog = WindowRect(kStyleDialog);
  Shot(Screen(), QStringLiteral("objprop_2_dialog.png"));

  // The opacity slider, a quarter of the way along: the canvas shows it at once.
  const QImage opened = Screen();
  Click(dialog.left() + kStyleSliderX + 37, dialog.top() + kStyleSliderY);
  Settle(800);
  const QImage lowered = Screen();
  Shot(lowered, QStringLiteral("objprop_3_lowered.png"));
  EXPECT_TRUE(Differs(opened, lowered, kCanvasArea)) << "the canvas did not follow the slider";

  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(kStyleDialog).isEmpty(); })) << "the dialog stayed";
  Settle(800);
  const QImage accepted = Screen();
  Shot(accepted, QStringLiteral("objprop_4_ok.png"));
  EXPECT_TRUE(Differs(drawn, accepted, kCanvasArea)) << "OK lost the opacity";

  // Edit > Undo: the rectangle is as drawn again.
  EditUndo();
  Settle(1000);
  const QImage undone = Screen();
  Shot(undone, QStringLiteral("objprop_5_undone.png"));
  EXPECT_FALSE(Differs(drawn, undone, kCanvasArea)) << "undo left the opacity";
}

}  // namespace
}  // namespace sarn::e2e
