// A text layer's text edited end to end on a real X display (run under xvfb-run)
// with real X input from xdotool: a document with a text layer is opened, the text
// layer's row in the layer palette double-clicked, the text replaced in the text
// dialog and confirmed with OK: the canvas shows the new text; Edit > Undo shows the
// old one again. The screenshots are written to TAVRIK_SHOT_DIR (else the working
// folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

const QString kTextDialog = QStringLiteral("(Text|Text Object|テキスト|文本|文本对象)");

// The palette's menu bar (20 pixels) and top panel (73) stand above the list, whose
// rows are 40 pixels high.
QPoint Row(const QRect& layer, int row) { return QPoint(layer.left() + 150, layer.top() + 20 + 73 + row * 40 + 20); }

// Clicks along the dialog's button row from the left until the dialog closes: the
// first button met is OK (Cancel stands right of it).
bool PressOk(const QRect& dialog) {
  for (const int fromBottom : {46, 40, 52, 34, 58}) {
    for (int x = dialog.left() + dialog.width() / 3; x < dialog.right() - 10; x += 12) {
      Click(x, dialog.bottom() - fromBottom);
      Settle(150);
      if (WindowRect(kTextDialog).isEmpty()) return true;
    }
  }
  return false;
}

TEST(TextLayerEndToEnd, DoubleClickEditOkAndUndo) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  // A page with a text layer on top.
  const QString vyp = home.FilePath(QStringLiteral("text.vyp"));
  {
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(480, 360, kLayer32bpp));
    int index = 0;
    CMangaLayer* text = doc.AddLayerText(&index, false);
    ASSERT_NE(text, nullptr);
    text->text.font = u"IPAGothic";
    text->text.unit = 1;
    text->text.cs = 40;
    text->text.lines = {u"Old"};
    text->name = u"Old";
    UpdateText(text, text->text);
    text->ofsx = 40;
    text->ofsy = 60;
    const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
    ASSERT_TRUE(SaveVYPProject(&doc, path, true, nullptr));
  }

  CProgram program(home);
  ASSERT_TRUE(program.Start({vyp}));
  ASSERT_TRUE(PalettesShown());
  Click(1000, 800);
  const QRect page = kCanvasArea;
  ASSERT_TRUE(Up(kLayer));
  Settle(2000);
  const QImage before = Screen();
  Shot(before, QStringLiteral("text_layer_1_old.png"));
  const QRect layer = WindowRect(kLayer);

  // The top row is the text layer.
  DoubleClick(Row(layer, 0));
  ASSERT_TRUE(Up(kTextDialog)) << "no text dialog";
  Settle(800);
  const QRect dialog = WindowRect(kTextDialog);
  Shot(Screen(), QStringLiteral("text_layer_2_dialog.png"));
  // The text has the focus: replaced by a longer one, previewed once typing pauses.
  Keys("ctrl+a");
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("New longer text")});
  Settle(1500);
  Shot(Screen(), QStringLiteral("text_layer_3_typed.png"));
  ASSERT_TRUE(PressOk(dialog)) << "the dialog stayed";
  Settle(1500);
  const QImage after = Screen();
  Shot(after, QStringLiteral("text_layer_4_new.png"));
  const QRect changed = Diff(before, after, page);
  ASSERT_FALSE(changed.isEmpty()) << "the canvas did not change";
  // The new text reaches further right than the old one.
  EXPECT_GT(changed.width(), 100);

  // Edit > Undo (the first item of the Edit menu): the old text again.
  EditUndo();
  EXPECT_TRUE(WaitFor([&] { return !Differs(before, Screen(), page); })) << "undo did not bring the old text back";
  Shot(Screen(), QStringLiteral("text_layer_5_undone.png"));
}

}  // namespace
}  // namespace sarn::e2e
