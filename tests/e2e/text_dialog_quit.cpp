// File > Quit after the text dialog was used, on a real X display (run under
// xvfb-run) with real X input from xdotool: the text tool clicked on a new page's
// vector layer, a text typed and confirmed (then the page saved, or not), or the
// dialog cancelled; a saved document's text layer edited through a double click on
// its row. Each run then quits and answers the close question: "do not save", or
// "Yes", which must save (through the save dialog for a page never saved) and, for
// a saved document, let the quit go on. Beside the text dialog, the everyday case:
// the debug log open, two drawn pages and the palettes hidden by Tab, where Cancel
// to the first question keeps the program with no further question, and "do not
// save" to both ends it. The process must end within a bound. The screenshots are
// written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <utility>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

// The text layer's dialog and the text object's, in either language of the run.
const QString kAnyTextDialog =
    QStringLiteral("(Text|Text Object|Add Text Object|テキスト|テキストオブジェクトの追加|文本|文本对象)");

// The text tool's button in the tool palette.
QPoint TextTool(const QRect& tools) { return QPoint(tools.left() + 12, tools.top() + 12 + 7 * 24); }

// File > Quit, the close question answered with `answer` ("n": do not save,
// "Return": the default, save) where the program asks.
void QuitAnswering(CProgram& program, const QString& answer, const QString& shot) {
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  Settle(1000);
  Shot(Screen(), shot);
  if (program.Running() && !WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys(answer);
}

// File > Quit; "do not save" when the program asks. True once the process has ended
// normally.
bool QuitWithoutSaving(CProgram& program, const QString& shot) {
  QuitAnswering(program, QStringLiteral("n"), shot);
  return program.Ended();
}

// The text tool clicked on a new page: the dialog opens, a text is typed, and OK
// (or Cancel) closes it.
void PlaceText(bool confirm, const QString& prefix) {
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);
  ASSERT_TRUE(NewDocument());
  // Text objects live on a vector layer.
  const QPoint vectorButton = VectorLayerButton(layer);
  Click(vectorButton.x(), vectorButton.y());
  ASSERT_TRUE(Up(kVectorCaption)) << "no vector layer";
  const QImage before = Screen();
  ASSERT_TRUE(PickTool(TextTool(tools))) << "the text tool was not picked";
  Click(170, 190);
  const bool shown = Up(kAnyTextDialog);
  Shot(Screen(), prefix + QStringLiteral("_0_clicked.png"));
  ASSERT_TRUE(shown) << "no text dialog";
  Settle(800);
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Hello")});
  Settle(1200);
  Shot(Screen(), prefix + QStringLiteral("_1_dialog.png"));
  if (confirm) {
    // Return belongs to the text: OK is clicked, left of Cancel at the bottom right.
    const QRect d = WindowRect(kAnyTextDialog);
    Click(d.right() - 136, d.bottom() - 46);
  } else {
    Keys(QStringLiteral("Escape"));
  }
  ASSERT_TRUE(WaitFor([] { return WindowRect(kAnyTextDialog).isEmpty(); })) << "the dialog stayed";
  Settle(1000);
  const QImage after = Screen();
  Shot(after, prefix + QStringLiteral("_2_closed.png"));
  if (confirm) EXPECT_TRUE(Differs(before, after, kCanvasArea)) << "no text on the canvas";
}

TEST(TextQuitEndToEnd, TextToolOkThenQuit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_NO_FATAL_FAILURE(PlaceText(true, QStringLiteral("textquit_ok")));
  EXPECT_TRUE(QuitWithoutSaving(program, QStringLiteral("textquit_ok_3_question.png"))) << "the program did not end";
}

TEST(TextQuitEndToEnd, TextToolOkSavedThenQuit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_NO_FATAL_FAILURE(PlaceText(true, QStringLiteral("textquit_saved")));
  // File > Save As, the name typed over the proposed one: nothing is left to ask.
  const QString saved = home.FilePath(QStringLiteral("text.vyp"));
  Menu(kFileMenu);
  Keys(QStringLiteral("a"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Save"))) << "no save dialog";
  TypeFileName(saved);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "nothing saved";
  Settle(1000);
  EXPECT_TRUE(QuitWithoutSaving(program, QStringLiteral("textquit_saved_3_quit.png"))) << "the program did not end";
}

// "Yes" to the close question of a page never saved: the save dialog, the page
// saved; the window stays, and a second quit ends the program without asking.
TEST(TextQuitEndToEnd, TextToolOkThenQuitSaving) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_NO_FATAL_FAILURE(PlaceText(true, QStringLiteral("textquit_yes")));
  QuitAnswering(program, QStringLiteral("Return"), QStringLiteral("textquit_yes_3_question.png"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Save"))) << "no save dialog";
  const QString saved = home.FilePath(QStringLiteral("answered.vyp"));
  TypeFileName(saved);
  EXPECT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "Yes saved nothing";
  Settle(1000);
  EXPECT_TRUE(QuitWithoutSaving(program, QStringLiteral("textquit_yes_4_quit.png"))) << "the program did not end";
}

TEST(TextQuitEndToEnd, TextToolCancelThenQuit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_NO_FATAL_FAILURE(PlaceText(false, QStringLiteral("textquit_cancel")));
  EXPECT_TRUE(QuitWithoutSaving(program, QStringLiteral("textquit_cancel_3_question.png")))
      << "the program did not end";
}

// A saved document's text layer edited through a double click on its row, then
// File > Quit answered with `answer`.
void EditTextLayerAndQuit(const QString& answer, bool expectSaved) {
  CHome home;
  ASSERT_TRUE(home.IsValid());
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
    const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
    ASSERT_TRUE(SaveVYPProject(&doc, path, true, nullptr));
  }
  CProgram program(home);
  ASSERT_TRUE(program.Start({vyp}));
  ASSERT_TRUE(PalettesShown());
  Click(1000, 800);
  Settle(1500);
  const QRect layer = WindowRect(kLayer);
  // The top row of the list (below the palette's menu bar and top panel).
  DoubleClick(QPoint(layer.left() + 150, layer.top() + 20 + 73 + 20));
  ASSERT_TRUE(Up(kAnyTextDialog)) << "no text dialog";
  Settle(800);
  Keys(QStringLiteral("ctrl+a"));
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("New")});
  Settle(1200);
  const QRect d = WindowRect(kAnyTextDialog);
  Click(d.right() - 136, d.bottom() - 46);
  ASSERT_TRUE(WaitFor([] { return WindowRect(kAnyTextDialog).isEmpty(); })) << "the dialog stayed";
  Settle(1000);
  Shot(Screen(), QStringLiteral("textquit_layer_1_edited.png"));
  QuitAnswering(program, answer, QStringLiteral("textquit_layer_2_question.png"));
  EXPECT_TRUE(program.Ended()) << "the program did not end";
  // The file holds the new text only when the answer saved it.
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine back(&align, &system);
  CYRVOpenInfo info;
  const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
  ASSERT_TRUE(OpenVYPProject(&back, path, nullptr, &info, nullptr));
  ASSERT_EQ(back.layers.Count(), 2);
  ASSERT_FALSE(back.LayerAt(1)->text.lines.empty());
  EXPECT_EQ(back.LayerAt(1)->text.lines.front(), expectSaved ? u"New" : u"Old");
}

TEST(TextQuitEndToEnd, TextLayerEditedThenQuit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  EditTextLayerAndQuit(QStringLiteral("n"), false);
}

TEST(TextQuitEndToEnd, TextLayerEditedThenQuitSaving) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  EditTextLayerAndQuit(QStringLiteral("Return"), true);
}

TEST(TextQuitEndToEnd, TwoDrawnPagesDebugLogAndHiddenPalettes) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  // Help > Show Debug Info.
  HelpItemFromEnd(1);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(QStringLiteral("Debug Log"))) << "no debug log";
  for (const auto& [from, to] : {std::pair{QPoint(100, 150), QPoint(300, 250)}, {QPoint(150, 200), QPoint(350, 300)}}) {
    ASSERT_TRUE(NewDocument());
    Drag(from, to);
    Settle(500);
  }
  Keys(QStringLiteral("Tab"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kLayer).isEmpty(); })) << "Tab hid nothing";
  // Cancel to the top page's question: no other page asks, the program stays.
  QuitAnswering(program, QStringLiteral("Escape"), QStringLiteral("textquit_pages_1_question.png"));
  Settle(1500);
  Shot(Screen(), QStringLiteral("textquit_pages_2_cancelled.png"));
  ASSERT_TRUE(program.Running()) << "Cancel ended the program";
  EXPECT_TRUE(WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) << "another page asked after Cancel";
  // "Do not save" to both.
  QuitAnswering(program, QStringLiteral("n"), QStringLiteral("textquit_pages_3_question.png"));
  Settle(1000);
  Shot(Screen(), QStringLiteral("textquit_pages_4_second_question.png"));
  if (program.Running() && !WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys(QStringLiteral("n"));
  EXPECT_TRUE(program.Ended()) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
