// The program's main road end to end, on a real X display (run under xvfb-run) with
// real X input from xdotool: File > New, a pen stroke, Edit > Undo, the stroke
// again, File > Save As to a .vyp, quit, start again with that file, the canvas
// compared with what it showed before quitting, and Save As proposing the opened
// file; then a large PNG save in English with its export dialog and progress window.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder) to be
// looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <functional>

namespace {

QString ShotDir() {
  const char* dir = std::getenv("TAVRIK_SHOT_DIR");
  return dir && *dir ? QString::fromLocal8Bit(dir) : QDir::currentPath();
}

void Xdo(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(10000);
}

void Pause(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// Polls until the condition holds; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& ok, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (ok()) return true;
    Pause(100);
  }
  return ok();
}

QImage Screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle of pixels that differ between two shots (within `area`).
QRect Diff(const QImage& a, const QImage& b, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

bool WindowNamed(const QString& name) {
  QProcess p;
  p.start(QStringLiteral("xdotool"),
          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name});
  p.waitForFinished(10000);
  return !p.readAllStandardOutput().trimmed().isEmpty();
}

class CProgram {
 public:
  explicit CProgram(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The program is stopped by the test when something goes wrong; its leaks are
    // not this test's subject.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
  }
  ~CProgram() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  bool Start(const QStringList& args) {
    process.start(QStringLiteral(TAVRIK_APP_BIN), args);
    return process.waitForStarted(10000) && WaitFor([] { return WindowNamed(QStringLiteral("tavrik\\+")); });
  }
  QProcess process;
};

// Menus and dialogs take keys once the main window is active; without a window
// manager a click activates it (the empty MDI area right of the canvas window).
void Activate() {
  Xdo({"mousemove", "1000", "800", "click", "1"});
  Pause(500);
}

void Keys(const char* keys) {
  QStringList args{"key", "--delay", "150"};
  args += QString::fromLatin1(keys).split(QLatin1Char(' '));
  Xdo(args);
}

// Opens a menu of the menu bar by a click on its title (x in screen pixels; the
// bar runs along the top of the full-screen main window). Alt is a drawing key of
// the program, so menus are not opened with Alt here.
void Menu(int x) {
  Xdo({"mousemove", QString::number(x), "8", "click", "1"});
  Pause(500);
}
constexpr int kFileMenu = 20;
constexpr int kEditMenu = 55;

// A drag in screen pixels, in small steps as a hand would make it.
void Stroke() {
  Xdo({"mousemove", "150", "200", "mousedown", "1"});
  for (int i = 1; i <= 20; ++i)
    Xdo({"mousemove", QString::number(150 + i * 10), QString::number(200 + i * 6)});
  Xdo({"mouseup", "1"});
  Pause(700);
}

TEST(ShellEndToEnd, NewStrokeUndoSaveQuitAndOpenAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QDir(home.path()).mkpath(QStringLiteral("config"));
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString saved = home.filePath(QStringLiteral("page.vyp"));
  // The canvas window opens at the MDI area's top left; its picture lies inside this,
  // clear of the rulers, whose marks follow the pointer.
  const QRect canvasArea(30, 70, 460, 440);

  CProgram first(home);
  ASSERT_TRUE(first.Start({}));
  Pause(1500);
  Activate();
  const QImage empty = Screen();

  // File > New with the dialog's defaults (2000 x 2000 pixels).
  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("New Document")); }));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return !Diff(empty, Screen(), canvasArea).isEmpty(); }));
  Pause(700);
  const QImage blank = Screen();
  blank.save(ShotDir() + QStringLiteral("/e2e_1_new.png"));

  Stroke();
  const QImage stroked = Screen();
  stroked.save(ShotDir() + QStringLiteral("/e2e_2_stroke.png"));
  const QRect stroke = Diff(blank, stroked, canvasArea);
  ASSERT_FALSE(stroke.isEmpty()) << "the stroke did not show";
  // Where the pointer went, and only there.
  EXPECT_TRUE(stroke.contains(QPoint(250, 260)));
  EXPECT_LT(stroke.left(), 160);
  EXPECT_GT(stroke.right(), 340);
  EXPECT_LT(stroke.width(), 240);
  EXPECT_LT(stroke.height(), 160);

  // Edit > Undo (the first item of the Edit menu).
  Menu(kEditMenu);
  Keys("Down Return");
  ASSERT_TRUE(WaitFor([&] { return Diff(blank, Screen(), canvasArea).isEmpty(); }, 10000))
      << "undo did not bring the canvas back";
  Screen().save(ShotDir() + QStringLiteral("/e2e_3_undone.png"));

  Stroke();
  const QImage again = Screen();
  ASSERT_FALSE(Diff(blank, again, canvasArea).isEmpty());

  // File > Save As, the name typed over the proposed one.
  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("Save")); }));
  Pause(500);
  Keys("ctrl+a");
  Xdo({"type", "--delay", "20", saved});
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "nothing saved";
  Pause(1000);
  const QImage beforeQuit = Screen();
  beforeQuit.save(ShotDir() + QStringLiteral("/e2e_4_saved.png"));

  Menu(kFileMenu);
  Keys("x");
  ASSERT_TRUE(first.process.waitForFinished(20000)) << "the program did not quit";
  EXPECT_EQ(first.process.exitCode(), 0);

  // Started again with a copy of the saved file in another folder (the save dialog
  // must propose the document's own folder, not the last one saved to): the first
  // activation opens it.
  QDir(home.path()).mkpath(QStringLiteral("other"));
  const QString copy = home.filePath(QStringLiteral("other/copy.vyp"));
  ASSERT_TRUE(QFile::copy(saved, copy));
  CProgram second(home);
  ASSERT_TRUE(second.Start({copy}));
  Pause(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(empty, Screen(), canvasArea).isEmpty(); })) << "no window opened";
  Pause(1000);
  const QImage reopened = Screen();
  reopened.save(ShotDir() + QStringLiteral("/e2e_5_reopened.png"));

  // The canvas around the stroke, checkerboard included, shows as before quitting.
  const QRect around = Diff(blank, beforeQuit, canvasArea).adjusted(-40, -40, 40, 40) & canvasArea;
  ASSERT_FALSE(around.isEmpty());
  EXPECT_EQ(reopened.copy(around), beforeQuit.copy(around));
  reopened.copy(around).save(ShotDir() + QStringLiteral("/e2e_6_compared.png"));

  // File > Save As proposes the document's folder and name: accepted as it stands,
  // it asks to replace other/copy.vyp and writes that file again, and nothing else.
  const QDateTime before = QFileInfo(copy).lastModified();
  const QStringList homeBefore = QDir(home.path()).entryList(QDir::Files);
  Pause(1100);  // a newer modification time can be told apart
  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("Save")); }));
  Pause(1000);
  Screen().save(ShotDir() + QStringLiteral("/e2e_7_save_as_proposes.png"));
  Keys("Return");
  Pause(1000);
  Screen().save(ShotDir() + QStringLiteral("/e2e_8_replace_question.png"));
  Keys("y");
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(copy).lastModified() > before; })) << "copy.vyp not written again";
  EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), homeBefore);
  EXPECT_EQ(QDir(home.filePath(QStringLiteral("other"))).entryList(QDir::Files), QStringList{"copy.vyp"});
  Pause(500);

  Menu(kFileMenu);
  Keys("x");
  EXPECT_TRUE(second.process.waitForFinished(20000));
}

// Writes the settings a run starts with: the language and the new document's size.
void WriteConfig(const QTemporaryDir& home, int langIndex, int side) {
  QDir(home.path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile f(home.filePath(QStringLiteral("config/tavrik++/config.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Config><MainWindow><LangIndex type=\"num\" value=\"%1\"/></MainWindow>"
                         "<NewWindow><Width type=\"num\" value=\"%2\"/><Height type=\"num\" value=\"%2\"/>"
                         "</NewWindow></Config>\n")
              .arg(langIndex)
              .arg(side)
              .toUtf8());
}

// A large PNG save in the English interface: the export dialog is answered first,
// and only then does the progress window come up, with English texts.
TEST(ShellEndToEnd, LargePngSaveShowsTheEnglishProgressWindowAfterTheExportDialog) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  WriteConfig(home, 2, 6000);
  const QString png = home.filePath(QStringLiteral("large.png"));
  const QRect canvasArea(30, 70, 460, 440);

  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Pause(1500);
  Activate();
  const QImage empty = Screen();
  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("New Document")); }));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return !Diff(empty, Screen(), canvasArea).isEmpty(); }));
  Pause(700);

  // A transparent 6000 x 6000 canvas saved as PNG: the export dialog asks first.
  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("Save")); }));
  Pause(500);
  Keys("ctrl+a");
  Xdo({"type", "--delay", "20", png});
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("Export Settings")); }));
  Pause(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Processing"))) << "progress window over the export dialog";
  Screen().save(ShotDir() + QStringLiteral("/e2e_progress_1_export_dialog.png"));
  EXPECT_FALSE(QFile::exists(png));

  // OK: the progress window comes up while the picture is written.
  Keys("Return");
  QImage shown;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60000 && shown.isNull()) {
    if (WindowNamed(QStringLiteral("^Processing\\.\\.\\.$"))) {
      Pause(300);  // let it paint its bar
      shown = Screen();
    }
    Pause(50);
  }
  ASSERT_FALSE(shown.isNull()) << "no progress window named \"Processing...\"";
  shown.save(ShotDir() + QStringLiteral("/e2e_progress_2_english.png"));
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(QStringLiteral("Processing")); }, 120000));
  EXPECT_TRUE(WaitFor([&] { return QFileInfo(png).size() > 0; }));
  Screen().save(ShotDir() + QStringLiteral("/e2e_progress_3_saved.png"));

  Menu(kFileMenu);
  Keys("x");
  EXPECT_TRUE(program.process.waitForFinished(20000));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
