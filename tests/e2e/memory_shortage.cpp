// Running out of memory on the real program under an address-space ceiling of
// 600 MB, on a real X display (run under xvfb-run) with real X input from xdotool:
// File > New with an A4 page at 600 dpi on white paper, three pen strokes, File >
// Save As a PNG, one more stroke, Filter > Blur > Gaussian Blur at its strongest,
// Ctrl+Z; then the commands that make a page-sized result, each once from the
// menus: Edit > Rotate > Rotate Right, Edit > Image Size to nearly the largest page
// and to three times the size, a second layer drawn on and merged down from the
// layer palette, Edit > Merge Layer, the layer palette's rotation by an angle,
// Select > All and Select > Expand.
// Whatever does not fit ends with "Not enough memory" and leaves the page as it
// was; what completes is taken back by Ctrl+Z; the program lives through all of it,
// and a last save as a document opens with the page whole. The screenshots are
// written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "memory_ceiling.h"
#include "menu_walk.h"


namespace sarn::e2e {
namespace {

constexpr rlim_t kCeiling = rlim_t{614400} * 1024;
// A width whose page in proportion stays within the largest side, 32760.
constexpr int kLargestWidth = 23000;
const QString kGauss = QStringLiteral("(Gaussian Blur|ガウスぼかし)");
constexpr int kFilterMenu = 148;

// The layer palette's first two rows (name, thumbnail, memory): where a merge shows.
// The undo figures below the list change with every command, so they are left out.
QRect LayerRows() {
  const QRect layer = WindowRect(kLayer);
  return QRect(layer.left(), layer.top() + kLayerListTop, layer.width(), 2 * 40);
}

// The left half of the navigator's status line, which names the step Ctrl+Z would
// take back ("<< Rotate (Right)"): where a command's undo record shows, and a change
// of the selection that the page does not show.
QRect UndoLabel() {
  const QRect navi = WindowRect(kNavi);
  return QRect(navi.left(), navi.bottom() - 18, navi.width() / 2, 19);
}

// What a command did under the ceiling: whether it said it ran short, whether the
// page, the layer rows or the step to undo changed, and the screen after it.
struct TOutcome {
  bool message = false;
  bool done = false;
  QImage after;
};

// Waits the command `name` out, dismisses a message it gave, and checks that the
// program lives and answers, and that the command either completed (the page or
// the layer rows changed from `before`, or the step to undo did, and a changed page
// came with its undo step) or said it ran short and left all three as they were.
// Screenshots <shot>.png and <shot>_message.png.
void Outcome(CProgram& program, const QString& name, const QImage& before, const QString& shot, TOutcome* out) {
  out->message = DismissCommandMessage(shot + QStringLiteral("_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in " << name.toStdString();
  const QString up = LeftUp(name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  out->after = Canvas();
  Shot(out->after, shot + QStringLiteral(".png"));
  const bool page = Differs(before, out->after, kCanvasArea);
  const bool rows = Differs(before, out->after, LayerRows());
  const bool step = Differs(before, out->after, UndoLabel());
  out->done = page || rows || step;
  const std::string n = name.toStdString();
  EXPECT_TRUE(out->done || out->message) << n << " neither completed nor said why";
  if (out->message) {
    EXPECT_FALSE(page) << n << " ran short and left a changed page";
    EXPECT_FALSE(rows) << n << " ran short and left changed layers";
    EXPECT_FALSE(step) << n << " ran short and left a step to undo";
  } else if (page || rows) {
    EXPECT_TRUE(step) << n << " changed the page without a step to undo";
  }
}

// Ctrl+Z after a command that completed: `before` comes back, page, layer rows and
// the step to undo. An undo that itself runs short says so and leaves `after` as it
// was. The screen then is returned in `now`.
void UndoGivesBack(CProgram& program, const QString& name, const QImage& before, const QImage& after,
                   const QString& shot, QImage* now) {
  ActivateBelowCanvas();
  Keys(QStringLiteral("ctrl+z"));
  const bool message = DismissCommandMessage(shot + QStringLiteral("_undo_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended undoing " << name.toStdString();
  const QString up = LeftUp(QStringLiteral("the undo of ") + name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  *now = Canvas();
  Shot(*now, shot + QStringLiteral("_undone.png"));
  const QImage& expected = message ? after : before;
  const std::string what = (message ? "an undo that ran short changed the " : "undo did not give back the ");
  const std::string n = " of " + name.toStdString();
  EXPECT_FALSE(Differs(expected, *now, kCanvasArea)) << what << "page" << n;
  EXPECT_FALSE(Differs(expected, *now, LayerRows())) << what << "layers" << n;
  EXPECT_FALSE(Differs(expected, *now, UndoLabel())) << what << "step to undo" << n;
}

// The outcome of a command, and when it completed, its undo: `page` is the screen
// before it and becomes the screen after both.
void CommandAndUndo(CProgram& program, const QString& name, const QString& shot, QImage* page) {
  TOutcome out;
  ASSERT_NO_FATAL_FAILURE(Outcome(program, name, *page, shot, &out));
  std::printf("%s: %s\n", qPrintable(name), out.message ? "ran short" : out.done ? "completed" : "did nothing");
  if (!out.done) {
    *page = out.after;
    return;
  }
  ASSERT_NO_FATAL_FAILURE(UndoGivesBack(program, name, *page, out.after, shot, page));
}

// The keys that type a number: "7 4 4 1".
QString DigitKeys(int n) {
  QStringList keys;
  for (const QChar c : QString::number(n)) keys << QString(c);
  return keys.join(QLatin1Char(' '));
}

// A menu item of the main window, by its rows (see menu_walk.h).
void ChooseItem(TBarMenu bar, const std::vector<TMenuLevel>& path) {
  QString why;
  ASSERT_TRUE(ChooseMenuItem(bar, path, &why)) << why.toStdString();
}

// Edit > Image Size with this width typed (the height follows), OK, and OK to the
// question whether to enlarge. Screenshot <shot>_dialog.png.
void ImageSize(int width, const QString& shot) {
  ASSERT_NO_FATAL_FAILURE(ChooseItem(TBarMenu::kEdit, {{kEditRows, 14}}));
  ASSERT_TRUE(Up(QStringLiteral("Change Image Size"))) << "no Image Size dialog";
  Keys(DigitKeys(width));
  Settle(300);
  Shot(Screen(), shot + QStringLiteral("_dialog.png"));
  Keys(QStringLiteral("Return"));
  WaitFor([] { return WindowRect(QStringLiteral("Change Image Size")).isEmpty(); });
  const QString why = AnswerDialog(QStringLiteral(".+"), QStringLiteral("the question whether to enlarge"));
  EXPECT_TRUE(why.isEmpty()) << why.toStdString();
}

TEST(MemoryShortageEndToEnd, ACeilingOfSixHundredMegabytesCostsNoWork) {
  if (ProgramSanitized()) {
    GTEST_SKIP() << kSanitizedSkip;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteA4Config(home));
  const QString png = home.FilePath(QStringLiteral("page.png"));
  const QString vyp = home.FilePath(QStringLiteral("page.vyp"));
  const QString errors = home.FilePath(QStringLiteral("stderr.txt"));

  CProgram program(home);
  ASSERT_TRUE(StartWithNewPage(program, kCeiling, errors));
  const QImage blank = Canvas();
  Shot(blank, QStringLiteral("oom_1_new_a4.png"));

  Drag({120, 150}, {380, 200});
  Drag({120, 250}, {380, 300});
  Drag({120, 350}, {380, 400});
  const QImage three = Canvas();
  Shot(three, QStringLiteral("oom_2_three_strokes.png"));
  ASSERT_TRUE(Differs(blank, three, kCanvasArea)) << "the strokes did not show";

  // Save As a PNG: the flattened page and its encoding may not fit. Either way the
  // program lives, and a failure is told as a shortage.
  ASSERT_TRUE(SaveAsTyped(png));
  WaitFor([&] { return QFile::exists(png) || !StrayWindows().isEmpty(); }, 120000);
  Settle(1000);
  const bool pngMessage = DismissMessage(QStringLiteral("oom_3_png_message.png"));
  Shot(Screen(), QStringLiteral("oom_3_after_png.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the PNG save";
  ASSERT_TRUE(Answers());
  EXPECT_TRUE(pngMessage || QFileInfo(png).size() > 0) << "the PNG save neither wrote a file nor said why";
  EXPECT_FALSE(Differs(three, Canvas(), kCanvasArea)) << "the save changed the page";

  Drag({120, 450}, {380, 500});
  const QImage four = Canvas();
  Shot(four, QStringLiteral("oom_4_fourth_stroke.png"));
  ASSERT_TRUE(Differs(three, four, kCanvasArea)) << "the fourth stroke did not show";

  // Filter > Blur > Gaussian Blur, the slider at its strongest, OK.
  Menu(kFilterMenu);
  Settle(300);
  Keys(QStringLiteral("Up Up Up"));
  Settle(300);
  Keys(QStringLiteral("Right"));
  Settle(300);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return !WindowRect(kGauss).isEmpty(); })) << "no Gaussian dialog";
  Settle(800);
  // The strength slider takes the keyboard from a click on its handle; End takes it
  // to its strongest.
  const QRect dialog = WindowRect(kGauss);
  Click(dialog.left() + 76, dialog.top() + 17);
  Keys(QStringLiteral("End"));
  Settle(1500);
  Shot(Screen(), QStringLiteral("oom_5_gauss_strongest.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the blur's preview";
  Keys(QStringLiteral("Return"));
  WaitFor([] { return WindowRect(kGauss).isEmpty(); }, 60000);
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 300000);
  const bool blurMessage = DismissMessage(QStringLiteral("oom_6_blur_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the blur";
  ASSERT_TRUE(Answers());
  const QImage blurred = Canvas();
  Shot(blurred, QStringLiteral("oom_6_after_blur.png"));
  const bool blurDone = Differs(four, blurred, kCanvasArea);
  // A blur that did not fit left the page exactly as it was, and said so.
  EXPECT_TRUE(blurDone || blurMessage) << "the blur neither changed the page nor said why";
  if (blurMessage) {
    EXPECT_FALSE(blurDone) << "a blur that ran short left a changed page";
  }

  // Ctrl+Z: the blur goes when it was done, else the fourth stroke.
  ActivateBelowCanvas();
  Keys(QStringLiteral("ctrl+z"));
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 300000);
  const bool undoMessage = DismissMessage(QStringLiteral("oom_7_undo_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the undo";
  ASSERT_TRUE(Answers());
  const QImage undone = Canvas();
  Shot(undone, QStringLiteral("oom_7_after_undo.png"));
  if (!undoMessage) {
    EXPECT_FALSE(Differs(blurDone ? four : three, undone, kCanvasArea)) << "undo did not give the page back";
  } else {
    // An undo that could not be applied leaves the page and its step as they were.
    EXPECT_FALSE(Differs(blurred, undone, kCanvasArea)) << "an undo that ran short changed the page";
  }

  // The commands that make a page-sized result, each from its menu: each completes
  // and undoes, or says it ran short and leaves the page as it was.
  QImage page = undone;
  ASSERT_NO_FATAL_FAILURE(ChooseItem(TBarMenu::kEdit, {{kEditRows, 16}, {kRotateRows, 1}}));
  ASSERT_NO_FATAL_FAILURE(CommandAndUndo(program, QStringLiteral("Edit > Rotate > Rotate Right (90 deg)"),
                                         QStringLiteral("oom_8_rotate_right"), &page));

  // Edit > Image Size to nearly the largest page there is, then to three times the
  // size: the layers follow their ink, so what the page measures costs less than
  // it seems.
  ASSERT_NO_FATAL_FAILURE(ImageSize(kLargestWidth, QStringLiteral("oom_9_image_size_largest")));
  ASSERT_NO_FATAL_FAILURE(CommandAndUndo(program, QStringLiteral("Edit > Image Size (largest)"),
                                         QStringLiteral("oom_9_image_size_largest"), &page));
  ASSERT_NO_FATAL_FAILURE(ImageSize(kPageWidth * 3, QStringLiteral("oom_9_image_size_300")));
  ASSERT_NO_FATAL_FAILURE(CommandAndUndo(program, QStringLiteral("Edit > Image Size (300%)"),
                                         QStringLiteral("oom_9_image_size_300"), &page));

  // A second 32-bit layer with a stroke across the others, then the layer palette's
  // Edit > Merge Down (its first item).
  const QRect layer = WindowRect(kLayer);
  ASSERT_FALSE(layer.isEmpty()) << "no layer palette";
  Click(Layer32Button(layer).x(), Layer32Button(layer).y());
  ASSERT_TRUE(WaitFor([&] { return Differs(page, Screen(), LayerRows()); })) << "no second layer";
  Drag({250, 120}, {300, 480});
  const QImage second = Canvas();
  Shot(second, QStringLiteral("oom_10_second_layer.png"));
  ASSERT_TRUE(Differs(page, second, kCanvasArea)) << "the stroke on the second layer did not show";
  page = second;
  LayerPaletteMenu(layer);
  Keys(QStringLiteral("Right"));
  Settle(300);
  Shot(Screen(), QStringLiteral("oom_10_merge_down_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_NO_FATAL_FAILURE(
      CommandAndUndo(program, QStringLiteral("Layer > Edit > Merge Down"), QStringLiteral("oom_10_merge_down"), &page));

  // Edit > Merge Layer, its rasterize options as they come.
  ASSERT_NO_FATAL_FAILURE(ChooseItem(TBarMenu::kEdit, {{kEditRows, 18}}));
  QString why = AnswerDialog(QStringLiteral("Rasterize Option"), QStringLiteral("Edit > Merge Layer"));
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  ASSERT_NO_FATAL_FAILURE(
      CommandAndUndo(program, QStringLiteral("Edit > Merge Layer"), QStringLiteral("oom_11_merge_layer"), &page));

  // The layer palette's Edit > Rotate > Rotate by an angle (the submenu's last item,
  // after Flip, Upside Down, Right, Left and 180): 30 degrees.
  LayerPaletteMenu(layer);
  Keys(QStringLiteral("Right"));
  Settle(300);
  Keys(QStringLiteral("Down Down Right"));
  Settle(300);
  Keys(QStringLiteral("Down Down Down Down Down"));
  Settle(300);
  Shot(Screen(), QStringLiteral("oom_12_rotate_angle_menu.png"));
  Keys(QStringLiteral("Return"));
  why = AnswerDialog(QStringLiteral("Specifying a rotation angle"), QStringLiteral("the layer's rotation"),
                     QStringLiteral("3 0 Return"));
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  ASSERT_NO_FATAL_FAILURE(CommandAndUndo(program, QStringLiteral("Layer > Edit > Rotate > by 30 degrees"),
                                         QStringLiteral("oom_12_rotate_angle"), &page));

  // Select > All, then Select > Expand by its default: a whole page's selection
  // looks the same expanded, so the step to undo tells what it did.
  // Expand is offered only on a selection: after an All that ran short it is left.
  ASSERT_NO_FATAL_FAILURE(ChooseItem(TBarMenu::kSelect, {{kSelectRows, 0}}));
  TOutcome all;
  ASSERT_NO_FATAL_FAILURE(
      Outcome(program, QStringLiteral("Select > All"), page, QStringLiteral("oom_13_select_all"), &all));
  page = all.after;
  if (all.message) {
    std::printf("Select > All: ran short, so Select > Expand has no selection to expand\n");
  } else {
    ASSERT_NO_FATAL_FAILURE(ChooseItem(TBarMenu::kSelect, {{kSelectRows, 4}}));
    why = AnswerDialog(QStringLiteral("Expand Selection"), QStringLiteral("Select > Expand"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(
        CommandAndUndo(program, QStringLiteral("Select > Expand"), QStringLiteral("oom_13_expand"), &page));
  }

  // A last save as a document: it opens with the page whole.
  ASSERT_TRUE(SaveAsTyped(vyp));
  WaitFor([&] { return QFile::exists(vyp) || !StrayWindows().isEmpty(); }, 180000);
  WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 180000);
  DismissMessage(QStringLiteral("oom_14_vyp_message.png"));
  ASSERT_TRUE(program.Running()) << "the program ended in the document save";
  ASSERT_TRUE(QFileInfo(vyp).size() > 0) << "the document was not saved";
  {
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine doc(&align, &system);
    const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
    ASSERT_TRUE(OpenVYPProject(&doc, path, nullptr, nullptr, nullptr)) << "the saved document does not open";
    EXPECT_EQ(doc.width, kPageWidth);
    EXPECT_EQ(doc.height, kPageHeight);
    ASSERT_GE(doc.layers.Count(), 1);
    const CMangaLayer* layer = doc.ActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->type, kLayer32bpp);
    EXPECT_FALSE(layer->img32.AllocatedRect().IsNull()) << "the strokes are not in the saved page";
  }
  const QString report = ErrorsText(errors);
  EXPECT_FALSE(report.contains(QStringLiteral("terminate called"))) << report.toStdString();
  EXPECT_TRUE(program.Quit()) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
