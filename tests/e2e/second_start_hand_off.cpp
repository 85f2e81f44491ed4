// Later starts handing files to a running program, end to end on a real X display
// (run under xvfb-run) with real X input from xdotool: a first start draws, ten
// later starts hand it good, missing and damaged files (two of them while a message
// box is already up), every box is dismissed with Return, and the first program
// then still draws and saves a file that opens again. The screenshots are written
// to TAVRIK_SHOT_DIR (else the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// The program's own message boxes carry its bare name; the main window's title
// says more.
const QString kBox = QStringLiteral("^tavrik\\+$");

// The X ids of the message boxes showing.
QStringList Boxes() {
  return WindowIds(kBox);
}
int BoxCount() { return static_cast<int>(Boxes().size()); }

// Gives the one box showing the keyboard (there is no window manager to do it),
// answers it with Return and waits until that box has gone.
bool DismissBox() {
  const QStringList boxes = Boxes();
  if (boxes.size() != 1) return false;
  const QString box = boxes.first();
  Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
  Settle(300);
  Keys(QStringLiteral("Return"));
  return WaitFor([&] { return !Boxes().contains(box); });
}

// Pixels of exactly this colour on the screen: a file's plain colour showing.
int ColourCount(const QImage& shot, QRgb colour) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) n += (row[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

// Where pixels of exactly this colour lie on the screen.
// The box of the colour's pixels in the left part of the screen, where the canvas
// windows sit (the layer palette's thumbnails at the right show the page too).
QRect ColourBox(const QImage& shot, QRgb colour) {
  QRect box;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width() * 6 / 10; ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

QString PlainPng(const CHome& home, const QString& name, QRgb colour) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = home.FilePath(name);
  image.save(path, "PNG");
  return path;
}

QString FileWith(const CHome& home, const QString& name, const QByteArray& bytes) {
  const QString path = home.FilePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// The empty end of the menu bar: a click there activates the main window and draws
// nothing.
void ActivateMenuBar() { Click(1250, 8); }

constexpr QRgb kGreen = 0xFF1EA05A;
constexpr QRgb kPink = 0xFFC83CA0;

TEST(HandOffEndToEnd, TenLaterStartsWithGoodMissingAndDamagedFilesLeaveTheFirstWorking) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString green = PlainPng(home, QStringLiteral("green.png"), kGreen);
  const QString pink = PlainPng(home, QStringLiteral("pink.png"), kPink);
  QFile pinkFile(pink);
  ASSERT_TRUE(pinkFile.open(QIODevice::ReadOnly));
  const QByteArray pinkBytes = pinkFile.readAll();
  const QString truncated =
      FileWith(home, QStringLiteral("truncated.png"), pinkBytes.left(pinkBytes.size() / 3));
  const QString damagedPng = FileWith(home, QStringLiteral("damaged.png"),
                                      QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\x5a'));
  const QString damagedVyp = FileWith(home, QStringLiteral("damaged.vyp"), QByteArray(5000, '\x07'));
  const QString missing = home.FilePath(QStringLiteral("missing.vyp"));
  const QString saved = home.FilePath(QStringLiteral("after.vyp"));

  CProgram first(home);
  ASSERT_TRUE(first.Start({}));
  Settle(1500);
  Click(1000, 800);

  // File > New with the dialog's defaults, and a stroke on it.
  ASSERT_TRUE(NewDocument());
  const QImage blank = Screen();
  Drag({150, 200}, {350, 320});
  const QImage drawn = Screen();
  Shot(drawn, QStringLiteral("handoff_1_drawn.png"));
  ASSERT_FALSE(Diff(blank, drawn, kCanvasArea).isEmpty()) << "the first stroke did not show";

  struct Step {
    QString path;
    bool fails;
    // A further start handed over while this step's box is up: it waits for the box.
    QString meanwhile;
  };
  const Step steps[] = {
      {missing, true, {}},         {damagedVyp, true, {}}, {green, false, {}}, {truncated, true, {}},
      {missing, true, damagedPng}, {damagedVyp, true, {}}, {pink, false, {}},  {damagedPng, true, truncated},
  };
  int starts = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.path.toStdString());
    ASSERT_TRUE(first.Running()) << "the first program ended before start " << starts + 1;
    const QImage before = Screen();
    ASSERT_EQ(RunLaterStart(home, {step.path}), 0);
    ++starts;
    ASSERT_TRUE(first.Running()) << "the first program ended at start " << starts;
    if (!step.fails) {
      const QRgb colour = step.path == green ? kGreen : kPink;
      ASSERT_TRUE(WaitFor([&] { return ColourCount(Screen(), colour) > ColourCount(before, colour) + 1000; }))
          << "the good file did not open";
      Settle(500);
      EXPECT_EQ(BoxCount(), 0);
      continue;
    }
    ASSERT_TRUE(WaitFor([] { return BoxCount() == 1; })) << "no message box";
    Settle(300);
    Shot(Screen(), QStringLiteral("handoff_2_box_%1.png").arg(starts));
    if (!step.meanwhile.isEmpty()) {
      ASSERT_EQ(RunLaterStart(home, {step.meanwhile}), 0);
      ++starts;
      Settle(1500);
      ASSERT_TRUE(first.Running()) << "the first program ended at start " << starts;
      EXPECT_EQ(BoxCount(), 1) << "the path handed over during a box was opened at once";
      ASSERT_TRUE(DismissBox()) << "the box did not go";
      // Then the waiting path is opened: its own box.
      ASSERT_TRUE(WaitFor([] { return BoxCount() == 1; })) << "the waiting path was not opened";
      Settle(300);
      Shot(Screen(), QStringLiteral("handoff_2_box_%1.png").arg(starts));
    }
    ASSERT_TRUE(DismissBox()) << "the box did not go";
    EXPECT_EQ(BoxCount(), 0) << "another box came";
    Settle(500);
    ASSERT_TRUE(first.Running()) << "the first program ended after a box";
  }
  ASSERT_EQ(starts, 10);
  Settle(1000);
  ASSERT_TRUE(first.Running());

  // Still drawing: a stroke on the active canvas window (the pink file's).
  ActivateMenuBar();
  const QImage beforeStroke = Screen();
  Shot(beforeStroke, QStringLiteral("handoff_3_after_starts.png"));
  Drag({150, 200}, {350, 320});
  const QImage stroked = Screen();
  Shot(stroked, QStringLiteral("handoff_4_drawn_again.png"));
  ASSERT_FALSE(Diff(beforeStroke, stroked, kCanvasArea).isEmpty())
      << "the stroke after the starts did not show";

  // Still saving: File > Save As, the name typed into the dialog.
  Menu(kFileMenu);
  Keys(QStringLiteral("a"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Save")));
  TypeFileName(saved);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "nothing saved";
  Settle(1000);
  ASSERT_TRUE(first.Running());
  EXPECT_EQ(BoxCount(), 0);
  const QImage savedShot = Screen();
  Shot(savedShot, QStringLiteral("handoff_5_saved.png"));
  first.process.kill();
  first.Finished();

  // The saved file opens: a new first start with it shows the pink page with the
  // stroke and no message box.
  CProgram again(home);
  ASSERT_TRUE(again.Start({saved}));
  Settle(1500);
  Click(1000, 800);
  ASSERT_TRUE(WaitFor([&] { return ColourCount(Screen(), kPink) > 1000; })) << "the saved file did not open";
  Settle(1000);
  const QImage reopened = Screen();
  Shot(reopened, QStringLiteral("handoff_6_reopened.png"));
  EXPECT_EQ(BoxCount(), 0);
  // The page with its stroke, wherever its window now sits, shows as it did.
  const QRect page = ColourBox(stroked, kPink);
  const QRect pageAgain = ColourBox(reopened, kPink);
  ASSERT_EQ(page.size(), pageAgain.size());
  EXPECT_EQ(reopened.copy(pageAgain), stroked.copy(page)) << "the stroke did not come back";
  Shot(reopened.copy(pageAgain), QStringLiteral("handoff_7_page_compared.png"));
}

}  // namespace
}  // namespace sarn::e2e
