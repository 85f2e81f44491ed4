#include "e2e_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <cstdlib>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

namespace sarn::e2e {

QString ShotDir() {
  const char* dir = std::getenv("TAVRIK_SHOT_DIR");
  return dir && *dir ? QString::fromLocal8Bit(dir) : QDir::currentPath();
}

void Shot(const QImage& image, const QString& name) { image.save(ShotDir() + QLatin1Char('/') + name); }

QString Xdo(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(20000);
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

bool WaitFor(const std::function<bool()>& ok, int ms, int everyMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (ok()) return true;
    Pause(everyMs);
  }
  return ok();
}

QImage Screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect Diff(const QImage& a, const QImage& b, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

bool Differs(const QImage& a, const QImage& b, const QRect& area, const QRegion& except) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && !except.contains(QPoint(x, y))) return true;
  return false;
}

// The visible windows whose titles match, as xdotool's own name search matches
// (case-insensitive, anywhere in the title) but on the UTF-8 title, which that
// search does not see beyond ASCII.
QStringList WindowIds(const QString& pattern) {
  const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  const QString ids =
      Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("")});
  for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (re.match(Xdo({QStringLiteral("getwindowname"), id})).hasMatch()) found << id;
  }
  return found;
}

bool WindowNamed(const QString& pattern) { return !WindowIds(pattern).isEmpty(); }

QRect WindowRect(const QString& title) {
  const QStringList ids = WindowIds(QLatin1Char('^') + title + QLatin1Char('$'));
  if (ids.isEmpty()) return {};
  const QString id = ids.first();
  const QString geo = Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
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

bool CloseWindow(const QString& title) {
  const QStringList ids = WindowIds(QLatin1Char('^') + title + QLatin1Char('$'));
  if (ids.isEmpty()) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(ids.first().toULong());
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

void Keys(const QString& keys) {
  QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")};
  args += keys.split(QLatin1Char(' '));
  Xdo(args);
}

void Click(int x, int y) {
  Xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
       QStringLiteral("1")});
  Pause(500);
}

void DoubleClick(QPoint p) {
  Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
  Pause(200);
  Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
       QStringLiteral("80"), QStringLiteral("1")});
}

void Drag(QPoint from, QPoint to, int steps) {
  Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
       QStringLiteral("mousedown"), QStringLiteral("1")});
  for (int i = 1; i <= steps; ++i) {
    Xdo({QStringLiteral("mousemove"), QString::number(from.x() + (to.x() - from.x()) * i / steps),
         QString::number(from.y() + (to.y() - from.y()) * i / steps)});
  }
  Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
  Pause(700);
}

void Menu(int x) { Click(x, 8); }

bool NewDocument() {
  const QImage empty = Screen();
  Menu(kFileMenu);
  Keys(QStringLiteral("n"));
  if (!WaitFor([] { return WindowNamed(QStringLiteral("New Document|新規作成")); })) return false;
  Keys(QStringLiteral("Return"));
  if (!WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) return false;
  Pause(700);
  return true;
}

void FilterMenu() {
  Menu(kEditMenu);
  Keys(QStringLiteral("Right Right"));
  Pause(300);
}

void HelpMenuFirstItem() {
  Menu(kFileMenu);
  Pause(400);
  Keys(QStringLiteral("Left"));
  Pause(400);
  // Home highlights the first item (Version), whether or not the Help menu opened
  // with an item highlighted.
  Keys(QStringLiteral("Home"));
  Pause(300);
}

void HelpItemFromEnd(int ups) {
  HelpMenuFirstItem();
  for (int i = 0; i <= ups; ++i) Keys(QStringLiteral("Up"));
  Pause(300);
}

bool PalettesShown() {
  if (!WaitFor([] { return !WindowRect(kLayer).isEmpty() && !WindowRect(kObject).isEmpty(); })) return false;
  Pause(1500);
  return true;
}

CHome::CHome() {
  QDir(dir_.path()).mkpath(QStringLiteral("config"));
  QDir(dir_.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment CHome::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // The program is stopped by the test when something goes wrong; its leaks are
  // not this test's subject.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  return env;
}

CProgram::CProgram(const CHome& home) {
  process.setProcessEnvironment(home.Environment());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
}

CProgram::~CProgram() {
  if (Running()) {
    process.kill();
    process.waitForFinished(10000);
  }
}

bool CProgram::Start(const QStringList& args) {
  process.start(QStringLiteral(TAVRIK_APP_BIN), args);
  return process.waitForStarted(20000) &&
         WaitFor([] { return WindowNamed(QStringLiteral("^tavrik\\+ ")); }, 60000);
}

bool CProgram::Quit() {
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  return process.waitForFinished(20000);
}

int RunLaterStart(const CHome& home, const QStringList& args) {
  QProcess later;
  later.setProcessEnvironment(home.Environment());
  later.setProcessChannelMode(QProcess::ForwardedChannels);
  later.start(QStringLiteral(TAVRIK_APP_BIN), args);
  if (!later.waitForStarted(20000)) return -1;
  if (!WaitFor([&] { return later.state() == QProcess::NotRunning; }, 60000)) {
    later.kill();
    later.waitForFinished(10000);
    return -1;
  }
  return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}

}  // namespace sarn::e2e
