// The palettes end to end on a real X display (run under xvfb-run) with real X input
// from xdotool, from an empty settings folder: the tool bar and the layer palette at
// their default places, Window > Layer hiding and showing the palette, File > New,
// layers added from the palette's buttons, the top row dragged down one, a layer
// hidden by its eye, the blend mode and the opacity set, the eraser chosen from the
// tool bar, a stroke and its undo, and after a restart both palettes where they
// were. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

QString Xdo(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void Pause(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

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

bool Differs(const QImage& a, const QImage& b, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return true;
  return false;
}

// The visible window of that exact title: its screen rectangle, empty when none.
QRect WindowRect(const QString& title) {
  const QString ids = Xdo({"search", "--onlyvisible", "--name", "^" + title + "$"});
  if (ids.isEmpty()) return {};
  const QString id = ids.split(QLatin1Char('\n')).first();
  const QString geo = Xdo({"getwindowgeometry", "--shell", id});
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : geo.split(QLatin1Char('\n'))) {
    const QStringList kv = line.split(QLatin1Char('='));
    if (kv.size() != 2) continue;
    if (kv[0] == QLatin1String("X")) x = kv[1].toInt();
    if (kv[0] == QLatin1String("Y")) y = kv[1].toInt();
    if (kv[0] == QLatin1String("WIDTH")) w = kv[1].toInt();
    if (kv[0] == QLatin1String("HEIGHT")) h = kv[1].toInt();
  }
  return QRect(x, y, w, h);
}

class CProgram {
 public:
  explicit CProgram(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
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
  bool Start() {
    process.start(QStringLiteral(TAVRIK_APP_BIN), {});
    return process.waitForStarted(10000) &&
           WaitFor([] { return !WindowRect(QStringLiteral("Layer")).isEmpty(); }) &&
           WaitFor([] { return !WindowRect(QStringLiteral("Tools")).isEmpty(); });
  }
  QProcess process;
};

void Click(int x, int y) {
  Xdo({"mousemove", QString::number(x), QString::number(y), "click", "1"});
  Pause(400);
}

void Keys(const char* keys) {
  QStringList args{"key", "--delay", "150"};
  args += QString::fromLatin1(keys).split(QLatin1Char(' '));
  Xdo(args);
}

void Drag(int x0, int y0, int x1, int y1) {
  Xdo({"mousemove", QString::number(x0), QString::number(y0), "mousedown", "1"});
  for (int i = 1; i <= 10; ++i)
    Xdo({"mousemove", QString::number(x0 + (x1 - x0) * i / 10), QString::number(y0 + (y1 - y0) * i / 10)});
  Xdo({"mouseup", "1"});
  Pause(600);
}

void Menu(int x) {
  Xdo({"mousemove", QString::number(x), "8", "click", "1"});
  Pause(500);
}
constexpr int kFileMenu = 20;
constexpr int kEditMenu = 55;
constexpr int kWindowMenu = 373;

// The palette's menu bar (20 pixels) and top panel (73) stand above the list.
constexpr int kListTop = 20 + 73;
constexpr int kPanelTop = 20;

// Rows of the layer list: 40 pixels high.
QPoint Row(const QRect& layer, int row, int x) {
  return QPoint(layer.left() + x, layer.top() + kListTop + row * 40 + 20);
}

TEST(PalettesEndToEnd, PlacesLayersToolsAndPlacesAgainAfterRestart) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QDir(home.path()).mkpath(QStringLiteral("config"));
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  CProgram first(home);
  ASSERT_TRUE(first.Start()) << "the palettes did not show";
  Pause(1500);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen->geometry();
  const QRect layer = WindowRect(QStringLiteral("Layer"));
  const QRect tools = WindowRect(QStringLiteral("Tools"));
  // The layer palette 2 px inside the main window's right edge, the tool bar left of
  // the colour window's place, both on the screen.
  EXPECT_EQ(layer.size(), QSize(230, 280));
  EXPECT_EQ(layer.right(), desk.right() - 2);
  EXPECT_TRUE(desk.contains(layer));
  EXPECT_TRUE(desk.contains(tools));
  EXPECT_EQ(tools.left() + 48 + 2 + 212 + 230 + 2, desk.right() + 1);
  Screen().save(ShotDir() + QStringLiteral("/pal_1_start.png"));

  // Window > Layer hides the palette and shows it again.
  Click(1000, 500);
  Menu(kWindowMenu);
  // The disabled items are skipped: Layer is the first.
  Keys("Down");
  Screen().save(ShotDir() + QStringLiteral("/pal_1b_menu.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([] { return WindowRect(QStringLiteral("Layer")).isEmpty(); }, 10000)) << "not hidden";
  Menu(kWindowMenu);
  Keys("Down Return");
  ASSERT_TRUE(WaitFor([] { return !WindowRect(QStringLiteral("Layer")).isEmpty(); }, 10000)) << "not shown";
  EXPECT_EQ(WindowRect(QStringLiteral("Layer")), layer);

  // File > New with the dialog's defaults.
  Menu(kFileMenu);
  Keys("n");
  ASSERT_TRUE(WaitFor([] { return !WindowRect(QStringLiteral("New Document")).isEmpty(); }));
  Keys("Return");
  const QRect list(layer.left(), layer.top() + kListTop, 210, 160);
  ASSERT_TRUE(
      WaitFor([&] { return Screen().copy(list).pixel(100, 20) != Screen().copy(list).pixel(100, 150); }));
  Pause(800);
  Screen().save(ShotDir() + QStringLiteral("/pal_2_new.png"));

  // Add an 8-bit and a 32-bit layer from the buttons below the list.
  const int buttons = layer.bottom() - 19 - 11;
  QImage before = Screen();
  Click(layer.left() + 30, buttons);
  Click(layer.left() + 50, buttons);
  ASSERT_TRUE(WaitFor([&] {
    return Differs(before, Screen(), QRect(list.left(), list.top() + 80, 200, 40));
  })) << "no third row";
  Pause(500);
  Screen().save(ShotDir() + QStringLiteral("/pal_3_added.png"));

  // Drag the top row (the 32-bit layer) down one row.
  before = Screen();
  const QPoint top = Row(layer, 0, 150);
  Drag(top.x(), top.y(), top.x(), top.y() + 52);
  EXPECT_TRUE(Differs(before, Screen(), list)) << "the drag changed nothing";
  Screen().save(ShotDir() + QStringLiteral("/pal_4_dragged.png"));

  // Hide the top row by its eye.
  before = Screen();
  const QPoint eye = Row(layer, 0, 10);
  Click(eye.x(), eye.y());
  EXPECT_TRUE(Differs(before, Screen(), QRect(layer.left(), layer.top() + kListTop, 20, 40)));

  // "Multiply" for the active layer, then the opacity to about half.
  Click(layer.left() + 118, layer.top() + kPanelTop + 16);
  Pause(500);
  Keys("Down Return");
  Pause(500);
  Click(layer.left() + 68 + 50, layer.top() + kPanelTop + 36);
  Pause(500);
  Screen().save(ShotDir() + QStringLiteral("/pal_5_blend.png"));

  // A brush stroke, then the eraser from the tool bar across it, and Edit > Undo
  // bringing the brushed canvas back.
  const QRect canvasArea(30, 70, 460, 440);
  QImage blank = Screen();
  Click(tools.left() + 12, tools.top() + 12);
  Drag(150, 200, 350, 320);
  const QImage brushed = Screen();
  brushed.save(ShotDir() + QStringLiteral("/pal_6_brushed.png"));
  ASSERT_TRUE(Differs(blank, brushed, canvasArea)) << "the brush drew nothing";
  Click(tools.left() + 36, tools.top() + 12);
  Drag(150, 320, 350, 200);
  const QImage erased = Screen();
  erased.save(ShotDir() + QStringLiteral("/pal_7_erased.png"));
  EXPECT_TRUE(Differs(brushed, erased, canvasArea)) << "the eraser erased nothing";
  Menu(kEditMenu);
  Keys("Down Return");
  EXPECT_TRUE(WaitFor([&] { return !Differs(brushed, Screen(), canvasArea); }, 10000))
      << "undo did not bring the brushed canvas back";
  Screen().save(ShotDir() + QStringLiteral("/pal_8_undone.png"));

  // Quit without saving, then start again: the same places.
  Menu(kFileMenu);
  Keys("x");
  Pause(800);
  if (!WindowRect(QStringLiteral("tavrik\\+")).isEmpty()) Keys("n");  // do not save
  ASSERT_TRUE(first.process.waitForFinished(20000)) << "the program did not quit";
  ASSERT_TRUE(QFile::exists(home.filePath(QStringLiteral("config/tavrik++/config.xml"))));

  CProgram second(home);
  ASSERT_TRUE(second.Start());
  Pause(1500);
  EXPECT_EQ(WindowRect(QStringLiteral("Layer")), layer);
  EXPECT_EQ(WindowRect(QStringLiteral("Tools")), tools);
  Screen().save(ShotDir() + QStringLiteral("/pal_9_restarted.png"));
  Menu(kFileMenu);
  Keys("x");
  EXPECT_TRUE(second.process.waitForFinished(20000));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
