#include "e2e_driver.h"

#include "shm_screen.h"
#include "x_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <poll.h>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace sarn::e2e {

QString ShotDir() {
  const char* dir = std::getenv("TAVRIK_SHOT_DIR");
  return dir && *dir ? QString::fromLocal8Bit(dir) : QDir::currentPath();
}

void Shot(const QImage& image, const QString& name) { image.save(ShotDir() + QLatin1Char('/') + name); }

QString Xdo(const QStringList& args) {
  if (FakeInput(args)) return {};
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
  CShmScreen& shm = CShmScreen::Get();
  if (shm.Read()) return shm.Image();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

// Longer than the program's timers take to redraw after an input (a filter's or the
// text dialog's preview comes once the input has rested 500 ms, seen on a 100 ms
// tick; the tool options follow the tool every 250 ms), so that a still screen is
// not one before such a tick.
constexpr int kStillMs = 700;

bool ProgressUp() {
  const QRegularExpression re(kProgress);
  for (const TTopWindow& w : TopWindows()) {
    if (re.match(w.title).hasMatch()) return true;
  }
  return false;
}

}  // namespace

// Reads the screen and tells whether it changed since the last read: through shared
// memory, comparing the bytes in place, where the server offers it.
class CScreenChange {
 public:
  CScreenChange() {
    if (shm_) {
      CShmScreen::Get().Keep();
    } else {
      last_ = Screen();
    }
  }
  bool Changed() {
    if (shm_) {
      CShmScreen& screen = CShmScreen::Get();
      if (!screen.Read() || screen.SameAsKept()) return false;
      screen.Keep();
      return true;
    }
    QImage now = Screen();
    if (now == last_) return false;
    last_ = now;
    return true;
  }

 private:
  bool shm_ = CShmScreen::Get().Read();
  QImage last_;
};

void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  Sync();
  CScreenChange screen;
  QElapsedTimer still;
  still.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A short wait ends when it is due, not at the next tick after.
    QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(ms - t.elapsed(), 1, 100)));
    if (screen.Changed() || ProgressUp()) {
      still.restart();
    } else if (still.elapsed() >= kStillMs && Answers(5000) && !screen.Changed()) {
      return;
    }
  }
}

namespace {

// A still screen is not a settled one while the program is held by its work: a window
// it unmapped still shows, as nothing paints what it bared until the program does.
// The second ping comes back once what was read with the first is done.
bool StillAnswering() { return Answers(5000) && Answers(5000); }

}  // namespace

QImage Settled(const QRect& area, int quietMs, int ms) {
  QElapsedTimer t;
  t.start();
  QElapsedTimer quiet;
  quiet.start();
  CShmScreen& shm = CShmScreen::Get();
  if (shm.Read()) {
    // Compared in place: a new image of the whole screen ten times a second was most
    // of what the driver did while it waited.
    shm.Keep();
    while (t.elapsed() < ms) {
      Pause(100);
      if (!shm.Read()) break;
      if (WindowNamed(kProgress) || !shm.SameAsKept(area)) {
        quiet.restart();
        shm.Keep();
      }
      if (quiet.elapsed() >= quietMs) {
        if (StillAnswering() && shm.Read() && shm.SameAsKept(area)) return shm.Image();
        quiet.restart();
        shm.Keep();
      }
    }
    if (t.elapsed() >= ms) {
      qWarning("the screen did not settle in %d ms", ms);
      return shm.Image();
    }
  }
  QImage last = Screen();
  while (t.elapsed() < ms) {
    Pause(100);
    const QImage now = Screen();
    if (WindowNamed(kProgress) || Differs(last, now, area)) quiet.restart();
    last = now;
    if (quiet.elapsed() >= quietMs) {
      if (StillAnswering() && !Differs(last, Screen(), area)) return last;
      quiet.restart();
    }
  }
  qWarning("the screen did not settle in %d ms", ms);
  return last;
}

QRect Diff(const QImage& a, const QImage& b, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

bool Differs(const QImage& a, const QImage& b, const QRect& area, const QRegion& except) {
  // Rows whose bytes are equal are skipped whole; a row that differs is looked at
  // pixel by pixel (the bytes may differ in the pad byte alone, or only in `except`).
  const bool rows = a.format() == b.format() && a.depth() == 32 && a.rect().contains(area) &&
                    b.rect().contains(area);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    if (rows && std::memcmp(a.constScanLine(y) + area.left() * 4, b.constScanLine(y) + area.left() * 4,
                            static_cast<size_t>(area.width()) * 4) == 0) {
      continue;
    }
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && !except.contains(QPoint(x, y))) return true;
  }
  return false;
}

// The visible windows whose titles match (case-insensitive, anywhere in the title, on
// the UTF-8 title), read with Xlib in this process: these are polled while the driver
// waits, and a tool process a window each time cost more than the program under test.
QStringList WindowIds(const QString& pattern) {
  const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  for (const TTopWindow& w : TopWindows()) {
    if (re.match(w.title).hasMatch()) found << QString::number(w.id);
  }
  return found;
}

bool WindowNamed(const QString& pattern) { return !WindowIds(pattern).isEmpty(); }

QRect WindowRect(const QString& title) {
  const QRegularExpression re(QLatin1Char('^') + title + QLatin1Char('$'), QRegularExpression::CaseInsensitiveOption);
  for (const TTopWindow& w : TopWindows()) {
    if (re.match(w.title).hasMatch()) return w.rect;
  }
  return {};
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

void Sync() {
  // The program answers a ping as it reads it, before it handles the input read
  // with it; the second ping comes back once that input, and what it posted, is done.
  if (Answers(5000)) Answers(5000);
}

void Keys(const QString& keys) {
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    Xdo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), key});
    // The key is handled; the second round of pings waits for what it started (a
    // window it mapped takes the keyboard as the program reads the map's answer).
    Sync();
    Sync();
  }
}

void PersonKeys(const QString& chord) {
  const QStringList keys = chord.split(QLatin1Char('+'));
  for (const QString& key : keys) {
    Xdo({QStringLiteral("keydown"), key});
    Pause(200);
  }
  for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
    Xdo({QStringLiteral("keyup"), *key});
    Pause(200);
  }
}

namespace {

// Where and when the last click went: Qt takes a second press within its
// double-click interval (400 ms by default) and a few pixels as a double click.
QPoint gLastClick(-100, -100);
QElapsedTimer gLastClickTime;

void SpaceFromLastClick(QPoint p) {
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
  if (gLastClickTime.isValid() && (p - gLastClick).manhattanLength() <= 8) {
    const qint64 left = interval - gLastClickTime.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
  }
}

void NoteClick(QPoint p) {
  gLastClick = p;
  gLastClickTime.start();
}

}  // namespace

void Click(int x, int y, int settleMs) {
  SpaceFromLastClick(QPoint(x, y));
  Xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
       QStringLiteral("1")});
  NoteClick(QPoint(x, y));
  Settle(settleMs);
}

void DoubleClick(QPoint p) {
  SpaceFromLastClick(p);
  Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
  // The pointer is where the clicks go before they come.
  Sync();
  Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
       QStringLiteral("80"), QStringLiteral("1")});
  NoteClick(p);
}

void Drag(QPoint from, QPoint to, int steps, int settleMs) {
  Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
       QStringLiteral("mousedown"), QStringLiteral("1")});
  for (int i = 1; i <= steps; ++i) {
    Xdo({QStringLiteral("mousemove"), QString::number(from.x() + (to.x() - from.x()) * i / steps),
         QString::number(from.y() + (to.y() - from.y()) * i / steps)});
  }
  Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
  Settle(settleMs);
}

void Stroke(const QList<QPoint>& points, int settleMs) {
  if (points.isEmpty()) return;
  const auto move = [](QPoint p) { Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); };
  move(points.front());
  Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPoint a = points[i - 1], b = points[i];
    const int steps = std::max(2, static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / 12));
    for (int s = 1; s <= steps; ++s) move(a + (b - a) * s / steps);
  }
  Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
  Settle(settleMs);
}

QList<QPoint> Wavy(QPoint from, QPoint to, int swing, int waves) {
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  const QPointF across = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
  QList<QPoint> path{from};
  const int n = waves * 2;
  for (int i = 1; i < n; ++i) {
    const double side = (i % 2 ? 1.0 : -1.0) * swing;
    path << (QPointF(from) + d * i / n + across * side).toPoint();
  }
  path << to;
  return path;
}

QList<QPoint> Ink(const QImage& before, const QImage& after, const QRect& area, int by) {
  QList<QPoint> ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(before.pixel(x, y)) - qGray(after.pixel(x, y)) > by) ink << QPoint(x, y);
  return ink;
}

double FarthestFromLine(const QList<QPoint>& points, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  double farthest = 0;
  for (const QPoint& p : points) {
    const QPointF v = QPointF(p) - a;
    const double distance =
        length > 0 ? std::abs(v.x() * d.y() - v.y() * d.x()) / length : std::hypot(v.x(), v.y());
    farthest = std::max(farthest, distance);
  }
  return farthest;
}

void PointerAway() {
  Xdo({QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("900")});
  Settle(300);
}

void Activate() { Click(1000, 800); }

bool StartWithPalettes(CProgram& program) { return program.Start() && Up(kLayer) && Up(kTools); }

bool StartInLocale(CProgram& program, const CHome& home, const QString& lang) {
  QProcessEnvironment env = home.Environment();
  env.remove(QStringLiteral("LC_ALL"));
  env.remove(QStringLiteral("LC_MESSAGES"));
  env.remove(QStringLiteral("LANGUAGE"));
  env.insert(QStringLiteral("LANG"), lang);
  program.process.setProcessEnvironment(env);
  return program.Start();
}

QRgb CanvasPixel() { return Screen().pixel(kCanvasArea.center()); }

QString ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool NothingUp() { return WaitFor([] { return StrayWindows().isEmpty(); }) && Answers(); }

QRect WindowOfSize(const QSize& size) {
  QRect best;
  int bestDistance = 1 << 30;
  for (const TTopWindow& w : TopWindows()) {
    const QRect& r = w.rect;
    const int distance = std::abs(r.width() - size.width()) + std::abs(r.height() - size.height());
    if (!r.isEmpty() && distance < bestDistance && distance <= 4) {
      bestDistance = distance;
      best = r;
    }
  }
  return best;
}

bool MenuShown() {
  for (const TTopWindow& w : TopWindows()) {
    // Qt types a menu's window as a normal one at times; it is the one popup that
    // is not a tool tip.
    if (w.popup && w.type != QLatin1String("TOOLTIP")) return true;
  }
  return false;
}

void Menu(int x) {
  Click(x, 8, 200);
  // A click on a title can go unanswered on a loaded machine (seen once in CI, right
  // after a menu was closed with Escape, and never again in hundreds of tries): once
  // the program has handled its input and still shows no menu, the title is clicked
  // again, the pointer first moved off it so that the bar sees it come in anew.
  if (!WaitFor(MenuShown, 10000)) {
    Sync();
    if (!MenuShown()) {
      qWarning("no menu after a click on its title; clicked again: %s, the keyboard with \"%s\"",
               qPrintable(Describe(TopWindows())), qPrintable(FocusedTitle()));
      Shot(Screen(), QStringLiteral("menu_missed.png"));
      Xdo({QStringLiteral("mousemove"), QString::number(x), QStringLiteral("300")});
      Sync();
      Click(x, 8, 200);
    }
  }
  if (!WaitFor(MenuShown)) qWarning("no menu showed: %s", qPrintable(Describe(TopWindows())));
  Settle(200);
}

bool NewDocument() {
  const QImage empty = Screen();
  Menu(kFileMenu);
  Keys(QStringLiteral("n"));
  // The dialog must have the keyboard before Return: a key sent while it is only
  // showing is lost, and the dialog, which may overlap the canvas, stays up.
  const QString dialog = QStringLiteral("New Document|新規作成");
  if (!UpNamed(dialog)) return false;
  Keys(QStringLiteral("Return"));
  if (!WaitFor([&] { return !WindowNamed(dialog); }, 60000)) return false;
  if (!WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); })) return false;
  Settle(700);
  return true;
}

bool SaveAsTyped(const QString& path) {
  Menu(kFileMenu);
  Keys(QStringLiteral("a"));
  if (!UpNamed(QStringLiteral("Save"))) return false;
  TypeFileName(path);
  return true;
}

void TypeFileName(const QString& path) {
  Settle(800);
  const QString dialog = FocusedTitle();
  // The pointer off the dialog: the name's completer may pop its list up under it, and
  // a row it points at is what Return would take.
  Xdo({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
  // On a loaded machine the name can still go astray (the completer took the Return
  // with a row of its list, and the dialog went to that folder): then it is typed again.
  for (int typed = 0; typed < 3 && FocusedTitle() == dialog; ++typed) {
    Keys(QStringLiteral("ctrl+a"));
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    // The completer lists the folder from a thread of its own and may pop up late:
    // Return goes once the dialog has stopped changing. The pop-up can still come after
    // that and take the Return (closing itself), so while the dialog keeps the
    // keyboard, Return is given again.
    Settle();
    for (int i = 0; i < 3; ++i) {
      Keys(QStringLiteral("Return"));
      if (WaitFor([&] { return FocusedTitle() != dialog; }, 5000)) return;
    }
  }
}

void FilterMenu() {
  Menu(kEditMenu);
  Keys(QStringLiteral("Right Right"));
  Settle(300);
}

void EditUndo() {
  Menu(kEditMenu);
  Keys(QStringLiteral("Down Return"));
}

void HelpMenuFirstItem() {
  Menu(kFileMenu);
  Settle(400);
  Keys(QStringLiteral("Left"));
  Settle(400);
  // Home highlights the first item (Version), whether or not the Help menu opened
  // with an item highlighted.
  Keys(QStringLiteral("Home"));
  Settle(300);
}

void HelpItemFromEnd(int ups) {
  HelpMenuFirstItem();
  for (int i = 0; i <= ups; ++i) Keys(QStringLiteral("Up"));
  Settle(300);
}

void ClickTool(const QRect& tools, int i, int settleMs) {
  const QPoint p = ToolButton(tools, i);
  Click(p.x(), p.y(), settleMs);
}

bool PickTool(QPoint p) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QRect option = WindowRect(kOption);
    const QImage before = Screen();
    Click(p.x(), p.y());
    if (WaitFor([&] { return Differs(before, Screen(), option); }, 5000)) return true;
    qWarning("the tool button at %d,%d changed nothing; clicked again", p.x(), p.y());
  }
  return false;
}

void UndoButton(int settleMs) {
  const QRect undo = WindowRect(kUndoButtons);
  Click(undo.left() + 24 + 12, undo.top() + 12, settleMs);
}

namespace {

// One connection to the display for one query.
struct TDisplay {
  Display* d = XOpenDisplay(nullptr);
  TDisplay() = default;
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;
  ~TDisplay() {
    if (d) XCloseDisplay(d);
  }
};

// The window's property of 8-bit text (UTF8_STRING or STRING), or of atoms (the first
// one's name); empty when it has none.
QString Property(Display* d, Window w, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      !data) {
    return {};
  }
  QString text;
  if (format == 8) {
    text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
  } else if (format == 32 && type == XA_ATOM && count > 0) {
    char* atom = XGetAtomName(d, reinterpret_cast<Atom*>(data)[0]);
    if (atom) {
      text = QString::fromLatin1(atom);
      XFree(atom);
    }
  }
  XFree(data);
  return text;
}

}  // namespace

void NoKeyRepeat() {
  TDisplay x;
  if (!x.d) return;
  XAutoRepeatOff(x.d);
  XSync(x.d, False);
}

namespace {

// The top-level window that has the keyboard; 0 when none has.
Window FocusedWindow(Display* d) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == PointerRoot || focus == 0) return 0;
  // Up to the root's child, the top-level window that carries the title.
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, focus, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return focus;
    focus = parent;
  }
}

}  // namespace

QString FocusedType() {
  TDisplay x;
  const Window focus = x.d ? FocusedWindow(x.d) : 0;
  if (!focus) return {};
  return Property(x.d, focus, "_NET_WM_WINDOW_TYPE").remove(QStringLiteral("_NET_WM_WINDOW_TYPE_"));
}

QString FocusedTitle() {
  TDisplay x;
  const Window focus = x.d ? FocusedWindow(x.d) : 0;
  if (!focus) return {};
  QString title = Property(x.d, focus, "_NET_WM_NAME");
  return title.isEmpty() ? Property(x.d, focus, "WM_NAME") : title;
}

namespace {

bool UpMatching(const QRegularExpression& re) {
  const auto shown = [&](TTopWindow* found) {
    for (const TTopWindow& w : TopWindows()) {
      if (re.match(w.title).hasMatch()) {
        if (found) *found = w;
        return true;
      }
    }
    return false;
  };
  TTopWindow window;
  if (!WaitFor([&] { return shown(&window); })) return false;
  // Palettes and menus never take the keyboard.
  if (window.type == QLatin1String("UTILITY") || window.popup) {
    return true;
  }
  if (!WaitFor([&] { return re.match(FocusedTitle()).hasMatch(); }, 10000)) {
    qWarning("\"%s\" (%s) shows without the keyboard; \"%s\" has it", qPrintable(window.title),
             qPrintable(window.type), qPrintable(FocusedTitle()));
  }
  return true;
}

}  // namespace

bool Up(const QString& title) {
  return UpMatching(QRegularExpression(QLatin1Char('^') + title + QLatin1Char('$'),
                                       QRegularExpression::CaseInsensitiveOption));
}

bool UpNamed(const QString& pattern) {
  return UpMatching(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
}

QList<TTopWindow> StrayWindows() {
  QList<TTopWindow> stray;
  for (const TTopWindow& w : TopWindows()) {
    if (w.type == QLatin1String("UTILITY") || w.type == QLatin1String("TOOLTIP")) continue;
    if (w.type == QLatin1String("NORMAL") && w.title.startsWith(QLatin1String("tavrik+ "))) continue;
    stray << w;
  }
  return stray;
}

QString Describe(const QList<TTopWindow>& windows) {
  QStringList names;
  for (const TTopWindow& w : windows) {
    names << QStringLiteral("\"%1\" (%2%3)").arg(w.title, w.type, w.popup ? QStringLiteral(", popup") : QString());
  }
  return names.join(QStringLiteral(", "));
}

bool Answers(int ms) {
  Window main = 0;
  for (const TTopWindow& w : TopWindows()) {
    if (!w.popup && w.title.startsWith(QLatin1String("tavrik+ "))) main = static_cast<Window>(w.id);
  }
  if (!main) return false;
  // One connection for every ping of the run, watching the root window, where the
  // answers go (to whoever watches its children).
  static Display* const d = [] {
    Display* open = XOpenDisplay(nullptr);
    if (open) XSelectInput(open, DefaultRootWindow(open), StructureNotifyMask | SubstructureNotifyMask);
    return open;
  }();
  if (!d) return false;
  static const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  static const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  static long serial = 0;
  const long token = ++serial;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = main;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = token;
  event.xclient.data.l[2] = static_cast<long>(main);
  XSendEvent(d, main, False, NoEventMask, &event);
  XFlush(d);
  QElapsedTimer t;
  t.start();
  for (;;) {
    // The root's other news, and answers to pings given up on, are read and dropped.
    while (XPending(d)) {
      XEvent reply;
      XNextEvent(d, &reply);
      if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
          static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == token) {
        return true;
      }
    }
    const qint64 left = ms - t.elapsed();
    if (left <= 0) return false;
    // Woken by the answer as it comes, not on the next tick of a sleep.
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::min<qint64>(left, 50)));
  }
}

QRect NaviPreview() {
  const QRect navi = WindowRect(kNavi);
  if (navi.isEmpty()) return {};
  return QRect(navi.left(), navi.top() + 22, navi.width(), navi.height() - 22 - 20);
}

bool PalettesShown() {
  if (!WaitFor([] {
        return !WindowRect(kLayer).isEmpty() && !WindowRect(kObject).isEmpty() && !WindowRect(kTools).isEmpty();
      }))
    return false;
  Settle(1500);
  return true;
}

bool QuitUnsaved(CProgram& program) {
  // A click on the main window's empty part gives it the keyboard for the menu.
  Click(1000, 800);
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  if (WaitFor([&] { return !program.Running() || !WindowRect(QStringLiteral("tavrik\\+")).isEmpty(); }, 10000) &&
      program.Running())
    Keys(QStringLiteral("n"));
  return program.Finished();
}

int BrushListTop(const QImage& shot, const QRect& brush) {
  const int x = brush.left() + 150;
  for (int y = brush.top() + 75; y < brush.bottom(); ++y) {
    const QRgb c = shot.pixel(x, y);
    if (qBlue(c) > qRed(c) + 20) return y - 1;
  }
  return brush.top() + 90;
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
  // not this test's subject. The rest of the run's address-checker options hold.
  QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
  asan += asan.isEmpty() ? QStringLiteral("detect_leaks=0") : QStringLiteral(":detect_leaks=0");
  env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
  return env;
}

bool CHome::WriteConfig(int langIndex, int side, int dpi) const {
  QDir(Path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile f(FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Config><MainWindow><LangIndex type=\"num\" value=\"%1\"/></MainWindow>"
                         "<NewWindow><Width type=\"num\" value=\"%2\"/><Height type=\"num\" value=\"%2\"/>%3"
                         "</NewWindow></Config>\n")
              .arg(langIndex)
              .arg(side)
              .arg(dpi > 0 ? QStringLiteral("<Dpi type=\"num\" value=\"%1\"/>").arg(dpi) : QString())
              .toUtf8());
  return true;
}

QString AppBin() {
  const char* app = std::getenv("TAVRIK_E2E_APP");
  return app && *app ? QString::fromLocal8Bit(app) : QStringLiteral(TAVRIK_APP_BIN);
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
  process.start(AppBin(), args);
  return process.waitForStarted(20000) &&
         WaitFor([] { return WindowNamed(QStringLiteral("^tavrik\\+ ")); }, 60000);
}

bool CProgram::Quit() {
  Menu(kFileMenu);
  Keys(QStringLiteral("q"));
  return Finished();
}

bool CProgram::Finished(int ms) { return !Running() || process.waitForFinished(ms); }

bool CProgram::Ended(int ms) {
  const bool ended = Finished(ms);
  return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void CProgram::CaptureErrors(const QString& path) {
  errors_ = path;
  process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  process.setStandardErrorFile(path);
}

QString CProgram::SanitizerReport() const {
  QFile f(errors_);
  if (errors_.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromLocal8Bit(f.readAll());
  const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("ERROR: \\w+Sanitizer|runtime error:")));
  return at < 0 ? QString() : text.mid(at);
}

int RunLaterStart(const CHome& home, const QStringList& args) {
  QProcess later;
  later.setProcessEnvironment(home.Environment());
  later.setProcessChannelMode(QProcess::ForwardedChannels);
  later.start(AppBin(), args);
  if (!later.waitForStarted(20000)) return -1;
  if (!WaitFor([&] { return later.state() == QProcess::NotRunning; }, 60000)) {
    later.kill();
    later.waitForFinished(10000);
    return -1;
  }
  return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}

QString ToolOutput(const QString& program, const QStringList& args, int* exitCode, int ms) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  const bool ended = p.waitForFinished(ms);
  if (!ended) {
    p.kill();
    p.waitForFinished(10000);
  }
  if (exitCode) *exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll()).trimmed();
}

}  // namespace sarn::e2e
