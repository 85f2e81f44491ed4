// Every tool of the tool bar used once on a page of the real program, on a real X
// display (run under xvfb-run) with real X input from xdotool: after each, no
// dialog, progress window or menu is left up, the program answers, the undo button
// brings the blank page back and the pen still draws. Then dialogs opened and closed
// as a person does with Alt (the preferences, the close question answered with
// Alt+N) and by quick shortcuts (Ctrl+Shift+S, Ctrl+N), each followed by the pen;
// and File > Quit asks about the drawn page and, answered with Alt+N, ends the
// program. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// How a tool is used once.
enum class TUse {
  kDrag,     // across the page
  kClick,    // on the page
  kPolygon,  // three corners, closed by a double click on the last
  kInk,      // a click on a stroke of ink drawn just before with the pen (the
             // eyedropper then keeps the pen's colour)
};

struct TToolUse {
  int index;
  const char* name;
  TUse use;
};

// In the tool bar's order.
const TToolUse kUses[] = {
    {0, "brush", TUse::kDrag},
    {1, "eraser", TUse::kDrag},
    {2, "dot", TUse::kDrag},
    {3, "stamp", TUse::kClick},
    {4, "fill_rect", TUse::kDrag},
    {5, "fill_ellipse", TUse::kDrag},
    {6, "fill_polygon", TUse::kPolygon},
    {7, "fill_line", TUse::kPolygon},
    {8, "fill_frame", TUse::kPolygon},
    {9, "fill_frame_rect", TUse::kDrag},
    {10, "object", TUse::kDrag},
    {11, "divide_frame", TUse::kDrag},
    {12, "bucket", TUse::kClick},
    {13, "gradient", TUse::kDrag},
    // On the page's raster layer the text tool only says that text goes on a vector
    // layer (the text scenario answers its dialog).
    {14, "text", TUse::kClick},
    {15, "move", TUse::kDrag},
    {16, "select_rect", TUse::kDrag},
    {17, "select_ellipse", TUse::kDrag},
    {18, "select_polygon", TUse::kPolygon},
    {19, "lasso", TUse::kDrag},
    {20, "select_auto", TUse::kClick},
    {21, "select_pen", TUse::kDrag},
    {22, "eyedropper", TUse::kInk},
    {23, "ruler", TUse::kDrag},
    {24, "hand", TUse::kClick},
    {25, "hand_rotation", TUse::kClick},
};

// Where the tools act, and where the pen's check stroke goes.
const QPoint kFrom(150, 180);
const QPoint kTo(330, 330);
const QPoint kPenFrom(120, 400);
const QPoint kPenTo(400, 440);
// How long a click or a drag is given to be taken.
constexpr int kSettle = 250;

const QString kSettings = QStringLiteral("Environment Settings");
const QString kNewDocument = QStringLiteral("New Document");
const QString kLayerProperty = QStringLiteral("Layer Property");


QString Numbered(int step, const QString& name) {
  return QStringLiteral("every_%1_%2").arg(step, 2, 10, QLatin1Char('0')).arg(name);
}

// The page shows what it showed in `blank`.
bool ShowsBlank(const QImage& blank) {
  return WaitFor([&] { return !Differs(blank, Screen(), kCanvasArea); });
}

// Nothing is left over the program's windows and the program answers; otherwise a
// failure naming what is up.
void NothingLeftUp(const QString& after) {
  const bool clear = WaitFor([] { return StrayWindows().isEmpty(); });
  const QList<TTopWindow> stray = StrayWindows();
  if (!clear) Shot(Screen(), QStringLiteral("every_left_up_%1.png").arg(after));
  ASSERT_TRUE(clear) << "left up after " << after.toStdString() << ": " << Describe(stray).toStdString();
  ASSERT_TRUE(Answers()) << "the program does not answer after " << after.toStdString();
}

// The brush, a stroke below where the tools act: the page shows it, and the undo
// button takes it away again.
testing::AssertionResult PenDraws(const QRect& tools, const QString& after) {
  ClickTool(tools, 0, kSettle);
  const QImage before = Screen();
  Drag(kPenFrom, kPenTo, 6, kSettle);
  if (!WaitFor([&] { return Differs(before, Screen(), kCanvasArea); })) {
    Shot(Screen(), QStringLiteral("every_no_pen_%1.png").arg(after));
    return testing::AssertionFailure() << "the pen drew nothing after " << after.toStdString();
  }
  UndoButton(kSettle);
  if (!ShowsBlank(before)) {
    return testing::AssertionFailure() << "undo left the pen's stroke after " << after.toStdString();
  }
  return testing::AssertionSuccess();
}

void UseOnce(const TToolUse& tool, const QRect& tools, const QImage& blank, int step) {
  const QString name = QString::fromLatin1(tool.name);
  if (tool.use == TUse::kInk) {
    ClickTool(tools, 0, kSettle);
    Drag(kFrom, kTo, 6, kSettle);
  }
  ClickTool(tools, tool.index, kSettle);
  switch (tool.use) {
    case TUse::kDrag: Drag(kFrom, kTo, 6, kSettle); break;
    case TUse::kClick: Click(kFrom.x(), kFrom.y(), kSettle); break;
    case TUse::kInk: Click((kFrom.x() + kTo.x()) / 2, (kFrom.y() + kTo.y()) / 2, kSettle); break;
    case TUse::kPolygon:
      Click(kFrom.x(), kFrom.y(), kSettle);
      Click(kTo.x(), kFrom.y(), kSettle);
      DoubleClick(kTo);
      Settle(500);
      break;
  }
  Shot(Screen(), Numbered(step, name) + QStringLiteral(".png"));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(name));
  UndoButton(kSettle);
  if (tool.use == TUse::kInk) UndoButton(kSettle);
  const bool back = ShowsBlank(blank);
  if (!back) Shot(Screen(), Numbered(step, name) + QStringLiteral("_undone.png"));
  EXPECT_TRUE(back) << "undo did not take " << name.toStdString() << " back";
  EXPECT_TRUE(PenDraws(tools, name));
}

// A dialog opened, then closed with Escape once it shows.
void CloseWithEscape(const QString& title, const QString& shot) {
  ASSERT_TRUE(Up(title)) << "no " << title.toStdString();
  Settle(700);
  Shot(Screen(), shot);
  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([&] { return WindowRect(title).isEmpty(); })) << title.toStdString() << " stayed";
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(title));
}


// English and a modest page, quick under the sanitizers: the program started, the
// blank page made.
void StartWithPage(const CHome& home, CProgram& program, QImage* blank) {
  ASSERT_TRUE(home.WriteConfig(2, 800));
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_TRUE(Up(kTools) && Up(kUndoButtons))
      << "no tool bar or undo buttons";
  Activate();
  ASSERT_TRUE(NewDocument());
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("new")));
  *blank = Settled(kCanvasArea);
}

// A stroke kept, then File > Close or File > Quit: the close question, answered with
// Alt+N (do not save) as a person types it.
void AnswerCloseQuestionWithAltN(const QRect& tools, const QString& item, const QString& shot) {
  ClickTool(tools, 0, kSettle);
  Drag(kFrom, kTo, 6, kSettle);
  Activate();
  Menu(kFileMenu);
  Keys(item);
  ASSERT_TRUE(Up(QStringLiteral("tavrik\\+")))
      << "no close question";
  Settle(700);
  Shot(Screen(), shot);
  PersonKeys(QStringLiteral("alt+n"));
}

TEST(EveryToolEndToEnd, EachToolOnceLeavesNothingUpUndoesAndThePenDrawsThenQuitAsks) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  QImage blank;
  ASSERT_NO_FATAL_FAILURE(StartWithPage(home, program, &blank));
  const QRect tools = WindowRect(kTools);
  Shot(blank, QStringLiteral("every_00_new.png"));

  int step = 1;
  for (const TToolUse& tool : kUses) ASSERT_NO_FATAL_FAILURE(UseOnce(tool, tools, blank, step++));

  ASSERT_NO_FATAL_FAILURE(AnswerCloseQuestionWithAltN(tools, QStringLiteral("q"), QStringLiteral("every_27_quit.png")));
  EXPECT_TRUE(program.Ended()) << "the program did not end";
}

// Dialogs opened and closed with Alt at a person's speed and after quick shortcuts,
// each followed by the pen.
TEST(EveryToolEndToEnd, DialogsClosedAfterAltAndQuickShortcutsLeaveThePenDrawing) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  QImage blank;
  ASSERT_NO_FATAL_FAILURE(StartWithPage(home, program, &blank));
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);

  // Alt tapped in the preferences, which Escape then closes.
  Activate();
  Menu(kFileMenu);
  Keys(QStringLiteral("e Return"));
  ASSERT_TRUE(Up(kSettings)) << "no preferences";
  Settle(700);
  PersonKeys(QStringLiteral("alt"));
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape(kSettings, QStringLiteral("every_keys_1_preferences.png")));
  EXPECT_TRUE(PenDraws(tools, QStringLiteral("Alt in the preferences")));

  // A quick Ctrl+Shift+S: Save As, closed with Escape.
  Activate();
  Xdo({QStringLiteral("key"), QStringLiteral("ctrl+shift+s")});
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape(QStringLiteral("Save.*"), QStringLiteral("every_keys_2_save_as.png")));
  EXPECT_TRUE(PenDraws(tools, QStringLiteral("a quick Ctrl+Shift+S")));

  // A quick Ctrl+N: File > New, closed with Escape; then a double click on the layer
  // opens its properties (with Ctrl held it would select the layer's pixels).
  Activate();
  Xdo({QStringLiteral("key"), QStringLiteral("ctrl+n")});
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape(kNewDocument, QStringLiteral("every_keys_3_new.png")));
  EXPECT_TRUE(PenDraws(tools, QStringLiteral("a quick Ctrl+N")));
  DoubleClick(LayerRow(layer, 0));
  EXPECT_NO_FATAL_FAILURE(CloseWithEscape(kLayerProperty, QStringLiteral("every_keys_4_layer_property.png")));

  // File > Close of a drawn page answered with Alt+N: the page goes unsaved; on a new
  // page the pen draws.
  ASSERT_NO_FATAL_FAILURE(
      AnswerCloseQuestionWithAltN(tools, QStringLiteral("c"), QStringLiteral("every_keys_5_close.png")));
  ASSERT_TRUE(WaitFor([] { return StrayWindows().isEmpty() && WindowRect(QStringLiteral("Untitled.*")).isEmpty(); },
                      10000))
      << "the page did not close: " << Describe(StrayWindows()).toStdString();
  ASSERT_TRUE(NewDocument());
  Shot(Screen(), QStringLiteral("every_keys_6_new_again.png"));
  EXPECT_TRUE(PenDraws(tools, QStringLiteral("Alt+N in the close question")));

  ASSERT_NO_FATAL_FAILURE(
      AnswerCloseQuestionWithAltN(tools, QStringLiteral("q"), QStringLiteral("every_keys_7_quit.png")));
  EXPECT_TRUE(program.Ended()) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
