// The layer property dialog end to end on a real X display (run under xvfb-run) with
// real X input from xdotool, from an empty settings folder: File > New, an 8-bit
// layer added from the layer palette and painted with a half-opaque rectangle, its
// row double-clicked, the layer renamed "Tone" and given the "Row Line" halftone in
// the dialog, and OK: the grey turns into lines on the canvas and the row shows the
// new name; Convert > To 1bpp Layer..., Edit > Rotate > Flip Horizontal, the layer
// saved as a custom preset, two undos giving the lines back; after a restart the
// preset is listed and adds a layer "Tone". The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kProperty = QStringLiteral("(Layer Property|レイヤー属性)");
const QString kCustom = QStringLiteral("(Custom Layer Settings|カスタム設定)");

// The titles of the palette's own menu bar, from its left edge.
constexpr int kLayerTitle = 20;
constexpr int kEditTitle = 62;
constexpr int kConvertTitle = 104;


void DoubleClick(QPoint p) {
  Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
       QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
       QStringLiteral("1")});
  Settle(700);
}

// Changes of lightness down one column of the area: many for lines across it, few
// for an even grey.
int RowsOfInk(const QImage& shot, int x, int top, int bottom) {
  int changes = 0;
  bool dark = qGray(shot.pixel(x, top)) < 128;
  for (int y = top + 1; y < bottom; ++y) {
    const bool d = qGray(shot.pixel(x, y)) < 128;
    if (d != dark) ++changes;
    dark = d;
  }
  return changes;
}

// Pixels that are neither near black nor near white.
int GreyPixels(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const int g = qGray(shot.pixel(x, y));
      if (g > 60 && g < 200) ++n;
    }
  return n;
}

TEST(LayerDialogsEndToEnd, PropertyDialogConversionFlipAndPreset) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(Up(kLayer) && Up(kTools));
  ASSERT_TRUE(Up(kOption));
  Settle(1500);
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);
  ASSERT_TRUE(NewDocument());

  // An 8-bit layer from the palette's button, then a rectangle at half opacity on it.
  Click(layer.left() + 30, layer.bottom() - 19 - 11);
  Settle(500);
  ClickTool(tools, 4);
  Settle(500);
  const QRect fill = WindowRect(kOption);
  Click(fill.left() + 137, fill.top() + 32 + 13);
  Keys("ctrl+a 5 0 Tab");
  Settle(600);  // the 250 ms push of the options
  const QRect rect(150, 150, 200, 140);
  Drag(rect.topLeft(), rect.bottomRight(), 10);
  Settle(800);
  const QImage grey = Screen();
  Shot(grey, QStringLiteral("layer_dialogs_1_grey.png"));
  const QRect inside = rect.adjusted(20, 20, -20, -20);
  ASSERT_GT(GreyPixels(grey, inside), inside.width() * inside.height() / 2) << "no grey rectangle";

  // The property dialog from a double click on the active (top) row.
  DoubleClick(LayerRow(layer, 0, 150));
  ASSERT_TRUE(Up(kProperty)) << "no property dialog";
  Settle(800);
  const QRect dialog = WindowRect(kProperty);
  // 479 x 401 as designed, wider only by what the edge values need in the interface font.
  EXPECT_EQ(dialog.height(), 401);
  EXPECT_GE(dialog.width(), 479);
  EXPECT_LE(dialog.width(), 479 + 16);
  Shot(Screen(), QStringLiteral("layer_dialogs_2_dialog.png"));

  // The name box has the focus with its text selected.
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("Tone")});
  // "Apply", then "Row Line" from the type list.
  Click(dialog.left() + 116 + 8, dialog.top() + 240 + 8);
  Click(dialog.left() + 116 + 50, dialog.top() + 290 + 10);
  Settle(400);
  Keys("Down Return");
  Settle(400);
  Shot(Screen(), QStringLiteral("layer_dialogs_3_set.png"));
  Click(dialog.left() + 262 + 46, dialog.top() + 350 + 12);
  ASSERT_TRUE(WaitFor([] { return WindowRect(kProperty).isEmpty(); })) << "the dialog stayed";
  Settle(1000);
  const QImage lines = Screen();
  Shot(lines, QStringLiteral("layer_dialogs_4_lines.png"));
  // Row lines: down a column the ink comes and goes; along a row it stays.
  const int x = inside.center().x();
  EXPECT_GT(RowsOfInk(lines, x, inside.top(), inside.bottom()), 10) << "no lines across";
  EXPECT_LT(RowsOfInk(grey, x, inside.top(), inside.bottom()), 3);
  // Along a row the lightness stays, across rows it jumps (the view's scaling may
  // blur single lines, never into columns).
  long along = 0, across = 0;
  for (int y = inside.top(); y < inside.bottom() - 1; ++y)
    for (int i = inside.left(); i < inside.right() - 1; ++i) {
      along += std::abs(qGray(lines.pixel(i + 1, y)) - qGray(lines.pixel(i, y)));
      across += std::abs(qGray(lines.pixel(i, y + 1)) - qGray(lines.pixel(i, y)));
    }
  EXPECT_GT(across, 4 * along) << "not row lines";

  // Convert > To 1bpp Layer..., OK: the lines stay, now as 1-bit pixels.
  Click(layer.left() + kConvertTitle, layer.top() + 10);
  Keys("Down Return");
  Settle(800);
  Keys("Return");
  Settle(1500);
  const QImage converted = Screen();
  Shot(converted, QStringLiteral("layer_dialogs_5_1bpp.png"));
  EXPECT_GT(RowsOfInk(converted, x, inside.top(), inside.bottom()), 10) << "the conversion lost the lines";

  // Edit > Rotate > Flip Horizontal: the rectangle goes to the other side of the page.
  Click(layer.left() + kEditTitle, layer.top() + 10);
  Keys("Down Down Down Right Return");
  Settle(1500);
  const QImage flipped = Screen();
  Shot(flipped, QStringLiteral("layer_dialogs_6_flipped.png"));
  EXPECT_TRUE(Differs(converted, flipped, kCanvasArea)) << "the flip changed nothing";

  // Layer > Add Custom Layer > Save Current Layer's Setting..., OK with the layer's
  // name into the first free slot.
  Click(layer.left() + kLayerTitle, layer.top() + 10);
  Keys("Down Down Down Down Down Down Right Up Return");
  ASSERT_TRUE(Up(kCustom)) << "no preset dialog";
  Settle(500);
  Shot(Screen(), QStringLiteral("layer_dialogs_7_preset.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(kCustom).isEmpty(); })) << "the preset dialog stayed";

  // Edit > Undo twice takes back the flip and the conversion: the lines as they were.
  for (int i = 0; i < 2; ++i) {
    EditUndo();
    Settle(1000);
  }
  const QImage undone = Screen();
  Shot(undone, QStringLiteral("layer_dialogs_8_undone.png"));
  EXPECT_FALSE(Differs(lines, undone, kCanvasArea.adjusted(0, 0, 0, -40))) << "two undos did not give the lines back";

  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");  // do not save
  ASSERT_TRUE(program.Finished()) << "the program did not quit";

  // After a restart the preset is listed and adds a layer named "Tone".
  CProgram again(home);
  ASSERT_TRUE(again.Start());
  ASSERT_TRUE(Up(kLayer));
  Settle(1500);
  ASSERT_TRUE(NewDocument());
  const QRect list(layer.left(), layer.top() + kLayerListTop, 200, 120);
  const QImage before = Screen();
  Click(layer.left() + kLayerTitle, layer.top() + 10);
  Keys("Down Down Down Down Down Down Right");
  Settle(600);
  Shot(Screen(), QStringLiteral("layer_dialogs_9_listed.png"));
  Keys("Return");
  Settle(1000);
  const QImage added = Screen();
  Shot(added, QStringLiteral("layer_dialogs_10_added.png"));
  EXPECT_TRUE(Differs(before, added, QRect(list.left(), list.top() + 40, 200, 40))) << "no second row";
  Menu(kFileMenu);
  Keys("q");
  Settle(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");
  ASSERT_TRUE(again.Finished()) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
