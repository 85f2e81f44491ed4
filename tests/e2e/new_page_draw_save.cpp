// The program's main road end to end, on a real X display (run under xvfb-run) with
// real X input from xdotool: File > New, a pen stroke, Edit > Undo, the stroke
// again, File > Save As to a .vyp, quit, start again with that file, the canvas
// compared with what it showed before quitting, and Save As proposing the opened
// file; then that page drawn on and its canvas window's close button clicked: Cancel,
// the question again at the next click and at Ctrl+W, and No closes it without
// writing the file.
// Last, a large PNG save in English with its export dialog and progress window.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder) to be
// looked at.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {


void Stroke() { Drag({150, 200}, {350, 320}); }

// The close button of the first canvas window (550 pixels wide at the MDI area's top
// left), the last of its title bar's three buttons.
constexpr QPoint kCloseButton(535, 31);
// The close question has the program's name for its title.
const QString kQuestion = QStringLiteral("tavrik\\+");

// Whether the close question came, ready for its keys.
bool Asked() { return WaitFor([] { return !WindowRect(kQuestion).isEmpty(); }, 10000) && Up(kQuestion); }

// A click on the canvas window's close button; true when the close question came.
bool CloseButtonAsks() {
  Click(kCloseButton.x(), kCloseButton.y(), 0);
  return Asked();
}

TEST(ShellEndToEnd, NewStrokeUndoSaveQuitAndOpenAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString saved = home.FilePath(QStringLiteral("page.vyp"));

  CProgram first(home);
  ASSERT_TRUE(first.Start({}));
  Settle(1500);
  Activate();
  const QImage empty = Settled(kCanvasArea);

  // File > New with the dialog's defaults (2000 x 2000 pixels).
  ASSERT_TRUE(NewDocument());
  const QImage blank = Settled(kCanvasArea);
  Shot(blank, QStringLiteral("e2e_1_new.png"));

  Stroke();
  const QImage stroked = Settled(kCanvasArea);
  Shot(stroked, QStringLiteral("e2e_2_stroke.png"));
  const QRect stroke = Diff(blank, stroked, kCanvasArea);
  ASSERT_FALSE(stroke.isEmpty()) << "the stroke did not show";
  // Where the pointer went, and only there.
  EXPECT_TRUE(stroke.contains(QPoint(250, 260)));
  EXPECT_LT(stroke.left(), 160);
  EXPECT_GT(stroke.right(), 340);
  EXPECT_LT(stroke.width(), 240);
  EXPECT_LT(stroke.height(), 160);

  EditUndo();
  ASSERT_TRUE(WaitFor([&] { return Diff(blank, Screen(), kCanvasArea).isEmpty(); }))
      << "undo did not bring the canvas back";
  Shot(Screen(), QStringLiteral("e2e_3_undone.png"));

  Stroke();
  const QImage again = Screen();
  ASSERT_FALSE(Diff(blank, again, kCanvasArea).isEmpty());

  // File > Save As, the name typed over the proposed one.
  ASSERT_TRUE(SaveAsTyped(saved));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "nothing saved";
  const QImage beforeQuit = Settled(kCanvasArea);
  Shot(beforeQuit, QStringLiteral("e2e_4_saved.png"));

  ASSERT_TRUE(first.Quit()) << "the program did not quit";
  EXPECT_EQ(first.process.exitCode(), 0);

  // Started again with a copy of the saved file in another folder (the save dialog
  // must propose the document's own folder, not the last one saved to): the first
  // activation opens it.
  QDir(home.Path()).mkpath(QStringLiteral("other"));
  const QString copy = home.FilePath(QStringLiteral("other/copy.vyp"));
  ASSERT_TRUE(QFile::copy(saved, copy));
  CProgram second(home);
  ASSERT_TRUE(second.Start({copy}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(empty, Screen(), kCanvasArea).isEmpty(); })) << "no window opened";

  // The canvas around the stroke, checkerboard included, shows as before quitting
  // (once the opened page has been drawn, however long a loaded machine takes).
  const QRect around = Diff(blank, beforeQuit, kCanvasArea).adjusted(-40, -40, 40, 40) & kCanvasArea;
  ASSERT_FALSE(around.isEmpty());
  EXPECT_TRUE(WaitFor([&] { return Screen().copy(around) == beforeQuit.copy(around); }))
      << "the opened page does not show what was saved";
  const QImage reopened = Screen();
  Shot(reopened, QStringLiteral("e2e_5_reopened.png"));
  Shot(beforeQuit, QStringLiteral("e2e_5_before_quit.png"));
  Shot(reopened.copy(around), QStringLiteral("e2e_6_compared.png"));

  // File > Save As proposes the document's folder and name: accepted as it stands,
  // it asks to replace other/copy.vyp and writes that file again, and nothing else.
  const QDateTime before = QFileInfo(copy).lastModified();
  const QStringList homeBefore = QDir(home.Path()).entryList(QDir::Files);
  Settle(1100);  // a newer modification time can be told apart
  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(UpNamed(QStringLiteral("Save")));
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_7_save_as_proposes.png"));
  Keys("Return");
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_8_replace_question.png"));
  Keys("y");
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(copy).lastModified() > before; }))
      << "copy.vyp not written again";
  EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files), homeBefore);
  EXPECT_EQ(QDir(home.FilePath(QStringLiteral("other"))).entryList(QDir::Files), QStringList{"copy.vyp"});
  Settle(500);

  // The page drawn on again, and its window's close button clicked twice, the pointer
  // left where it was, then File > Close's key: each asks, and Cancel (Escape) keeps
  // the window as it was.
  QFile file(copy);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  file.close();
  const QDateTime writtenAt = QFileInfo(copy).lastModified();
  Drag({200, 380}, {400, 250});
  const QImage changed = Settled(kCanvasArea);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (attempt < 3) {
      ASSERT_TRUE(CloseButtonAsks()) << "click " << attempt << " of the close button asked nothing";
    } else {
      Activate();  // a closed box leaves no window with the keyboard (no window manager)
      Keys("ctrl+w");
      ASSERT_TRUE(Asked()) << "Ctrl+W asked nothing";
    }
    Shot(Screen(), QStringLiteral("e2e_9_close_question_%1.png").arg(attempt));
    Keys("Escape");
    ASSERT_TRUE(WaitFor([] { return WindowRect(kQuestion).isEmpty(); })) << "the question stayed";
    EXPECT_TRUE(WaitFor([&] { return !Differs(changed, Screen(), kCanvasArea); }, 10000))
        << "Cancel did not keep the window";
  }
  // No closes the window and writes nothing.
  ASSERT_TRUE(CloseButtonAsks()) << "the third click of the close button asked nothing";
  Keys("n");
  ASSERT_TRUE(WaitFor([&] { return !Differs(empty, Screen(), kCanvasArea); })) << "the window stayed";
  Shot(Screen(), QStringLiteral("e2e_10_closed_unsaved.png"));
  EXPECT_EQ(QFileInfo(copy).lastModified(), writtenAt);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == written) << "copy.vyp was written again";
  EXPECT_EQ(QDir(home.FilePath(QStringLiteral("other"))).entryList(QDir::Files), QStringList{"copy.vyp"});

  EXPECT_TRUE(second.Quit());
}

// A large PNG save in the English interface: the export dialog is answered first,
// and only then does the progress window come up, with English texts.
TEST(ShellEndToEnd, LargePngSaveShowsTheEnglishProgressWindowAfterTheExportDialog) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(home.WriteConfig(2, 6000));
  const QString png = home.FilePath(QStringLiteral("large.png"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(NewDocument());

  // A transparent 6000 x 6000 canvas saved as PNG: the export dialog asks first.
  ASSERT_TRUE(SaveAsTyped(png));
  ASSERT_TRUE(UpNamed(QStringLiteral("Export Settings|書き出し設定")));
  Settle(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Processing|処理中"))) << "progress window over the export dialog";
  Shot(Screen(), QStringLiteral("e2e_progress_1_export_dialog.png"));
  EXPECT_FALSE(QFile::exists(png));

  // OK: the progress window comes up while the picture is written (watched from
  // the key on, not once the program has handled it).
  Xdo({"key", "Return"});
  QImage shown;
  WaitFor(
      [&] {
        if (!WindowNamed(QStringLiteral("^(Processing|処理中です)\\.\\.\\.$"))) return false;
        Settle(300);  // let it paint its bar
        shown = Screen();
        return true;
      },
      60000, 50);
  ASSERT_FALSE(shown.isNull()) << "no progress window named \"Processing...\"";
  Shot(shown, QStringLiteral("e2e_progress_2_english.png"));
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(QStringLiteral("Processing|処理中")); }, 120000));
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(png).size() > 0; }));
  Shot(Screen(), QStringLiteral("e2e_progress_3_saved.png"));

  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
