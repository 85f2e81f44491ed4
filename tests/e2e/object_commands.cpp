// The object palette's commands end to end on a real X display (run under xvfb-run)
// with real X input from xdotool: Object > Add > Rectangle... on a vector layer, its
// row double-clicked, the opacity lowered, OK and Edit > Undo; the text tool clicked
// on the canvas with "Hello" typed; the layer exported to an .rvl file, its objects
// deleted and the file imported again. The screenshots are
// written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kAddDialog = QStringLiteral("(Add Object|オブジェクトの追加)");
const QString kTextDialog = QStringLiteral("(Add Text Object|テキストオブジェクトの追加)");
QRect Rows(const QRect& object, int n) { return QRect(object.left() + 20, object.top() + kObjectListTop, 150, n * 40); }

// The palette's Object menu, then the keys of its items' accelerators.
void ObjectMenu(const QRect& object, const QString& keys) {
  Click(object.left() + 30, object.top() + 10, 200);
  WaitFor(MenuShown);
  Settle(300);
  Keys(keys);
  Settle(500);
}

// A path typed into the file dialog that has the focus.
void TypePath(const QString& path) {
  WaitFor([] { return FocusedType() == QLatin1String("DIALOG"); });
  TypeFileName(path);
  Settle(800);
}

TEST(ObjectCommandsEndToEnd, AddRectangleTextToolExportAndImport) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown()) << "the palettes did not show";
  const QRect layer = WindowRect(kLayer);
  const QRect tools = WindowRect(kTools);

  // A document with a vector layer from the layer palette's button.
  ASSERT_TRUE(NewDocument());
  const QPoint vectorButton = VectorLayerButton(layer);
  Click(vectorButton.x(), vectorButton.y());
  ASSERT_TRUE(Up(kVectorCaption)) << "no vector layer";
  const QRect object = WindowRect(kObject);
  const QImage empty = Screen();

  // Object > Add > Rectangle..., the dialog's defaults (100 x 100 at the view centre).
  ObjectMenu(object, QStringLiteral("a r"));
  ASSERT_TRUE(UpNamed(kAddDialog)) << "no add dialog";
  Shot(Screen(), QStringLiteral("objcmd_1_add_dialog.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(kAddDialog); }));
  EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) << "no rectangle drawn";
  EXPECT_TRUE(Differs(empty, Screen(), Rows(object, 1))) << "no row listed";
  const QImage rect = Screen();
  Shot(rect, QStringLiteral("objcmd_2_rectangle.png"));

  // Its row double-clicked: the style dialog; the opacity lowered, OK, Edit > Undo.
  DoubleClick(QPoint(object.left() + 120, object.top() + kObjectListTop + 20));
  ASSERT_TRUE(Up(kStyleDialog)) << "no style dialog";
  Settle(800);
  const QRect style = WindowRect(kStyleDialog);
  Click(style.left() + kStyleSliderX + 37, style.top() + kStyleSliderY);
  Settle(800);
  const QImage lowered = Screen();
  Shot(lowered, QStringLiteral("objcmd_3_opacity.png"));
  EXPECT_TRUE(Differs(rect, lowered, kCanvasArea)) << "the canvas did not follow the slider";
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kStyleDialog).isEmpty(); })) << "the dialog stayed";
  Settle(800);
  EXPECT_TRUE(Differs(rect, Screen(), kCanvasArea)) << "OK lost the opacity";
  EditUndo();
  Settle(1000);
  const QImage undone = Screen();
  Shot(undone, QStringLiteral("objcmd_4_undone.png"));
  EXPECT_FALSE(Differs(rect, undone, kCanvasArea)) << "undo left the opacity";

  // The text tool clicked on the canvas opens the text dialog; "Hello", OK.
  Click(tools.left() + 12, tools.top() + 12 + 7 * 24);
  Click(170, 190);
  ASSERT_TRUE(UpNamed(kTextDialog)) << "no text dialog";
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Hello")});
  Settle(800);
  Shot(Screen(), QStringLiteral("objcmd_5_text_dialog.png"));
  // Return belongs to the memo: OK is clicked, at the dialog's bottom right left of Cancel.
  const QRect text = WindowRect(kTextDialog);
  Click(text.right() - 136, text.bottom() - 46);
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(kTextDialog); })) << "the text dialog stayed";
  EXPECT_TRUE(WaitFor([&] { return Differs(rect, Screen(), Rows(object, 2)); })) << "no text row";
  const QImage withText = Screen();
  Shot(withText, QStringLiteral("objcmd_6_text.png"));

  // Object > Export... to a file, typed without its extension.
  const QString stem = home.FilePath(QStringLiteral("layer"));
  ObjectMenu(object, QStringLiteral("e"));
  TypePath(stem);
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(stem + QStringLiteral(".rvl")); })) << "nothing exported";

  // Both objects deleted: select all, then Object > Delete.
  Click(object.left() + 60, object.top() + 10);
  Keys(QStringLiteral("a"));
  Settle(500);
  // Delete is the menu's last item (its English caption has no access key).
  ObjectMenu(object, QStringLiteral("Up Return"));
  EXPECT_TRUE(WaitFor([&] { return !Differs(empty, Screen(), kCanvasArea); })) << "objects left";
  Shot(Screen(), QStringLiteral("objcmd_7_deleted.png"));

  // Object > Import > From File... brings both back.
  ObjectMenu(object, QStringLiteral("i f"));
  TypePath(stem + QStringLiteral(".rvl"));
  EXPECT_TRUE(WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) << "nothing imported";
  Shot(Screen(), QStringLiteral("objcmd_8_imported.png"));
}

}  // namespace
}  // namespace sarn::e2e
