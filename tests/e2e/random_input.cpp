// Random input on the real program, on a real X display (run under xvfb-run) with
// real X input from xdotool: clicks, double clicks, drags and wheel turns on the page
// and the palettes, tools picked from the tool bar and keys that neither quit nor
// write, on a new page, with every dialog closed again with Escape. It fails when
// the program ends (a crash), stops answering (a hang), leaves a dialog, menu or
// progress window up that Escape does not close, or its standard error holds a
// sanitizer report.
//
// The run is seeded: the seed is printed first, and TAVRIK_E2E_SEED=<seed> replays
// the same actions; TAVRIK_E2E_SECONDS sets how long the actions go on (60 s by
// default). Each action is printed and logged to random_actions.log in
// TAVRIK_SHOT_DIR (else the working folder), with the program's standard error in
// random_stderr.log beside it. The program's home and working folder are the test's
// temporary folder, so nothing it might write lands elsewhere.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QRect>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

unsigned EnvNumber(const char* name, unsigned otherwise) {
  const char* text = std::getenv(name);
  bool ok = false;
  const unsigned n = text ? QString::fromLatin1(text).toUInt(&ok) : 0;
  return ok ? n : otherwise;
}

// Each action, printed and written to the log file as it is done.
class CActionLog {
 public:
  explicit CActionLog(const QString& path) : file_(path) {
    file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    clock_.start();
  }
  void Add(const QString& line) {
    const QString text = QStringLiteral("[%1 ms] %2\n").arg(clock_.elapsed(), 6).arg(line);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    file_.write(text.toUtf8());
    file_.flush();
  }

 private:
  QFile file_;
  QElapsedTimer clock_;
};

// Keys that neither quit, close nor write: brush size, undo and redo, the palettes
// hidden and shown, the view, a tap of Alt, and the quick shortcuts of File > New and
// Save As, whose dialogs Escape closes.
const char* const kSafeKeys[] = {
    "bracketleft", "bracketright", "ctrl+z", "ctrl+y", "Delete", "Left",        "Right", "Up",
    "Down",        "plus",         "minus",  "Tab",    "alt",    "ctrl+n",      "space", "ctrl+shift+s",
    "Escape",      "shift",        "ctrl",   "BackSpace",
};

struct TRun {
  QRandomGenerator random;
  CActionLog& log;
  QRect tools;

  int Below(int n) { return static_cast<int>(random.bounded(static_cast<quint32>(n))); }
  QPoint In(const QRect& r) { return QPoint(r.left() + Below(r.width()), r.top() + Below(r.height())); }
  static QString At(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

  // A palette's rectangle, or the page when none shows.
  QRect Palette() {
    QList<QRect> palettes;
    for (const TTopWindow& w : TopWindows())
      if (w.type == QLatin1String("UTILITY")) palettes << w.rect;
    return palettes.isEmpty() ? kCanvasArea : palettes[Below(static_cast<int>(palettes.size()))];
  }

  void DragIn(const QRect& area, const char* what) {
    const QPoint from = In(area);
    const QPoint to = In(area);
    const int steps = 3 + Below(10);
    log.Add(QStringLiteral("drag %1 %2 -> %3 in %4 steps").arg(QLatin1String(what), At(from), At(to)).arg(steps));
    Drag(from, to, steps);
  }

  void ClickIn(const QRect& area, const char* what) {
    const QPoint p = In(area);
    log.Add(QStringLiteral("click %1 %2").arg(QLatin1String(what), At(p)));
    Click(p.x(), p.y());
  }

  void Act() {
    switch (Below(10)) {
      case 0:
      case 1: ClickIn(kCanvasArea, "page"); break;
      case 2:
      case 3: DragIn(kCanvasArea, "page"); break;
      case 4: {
        const int tool = Below(26);
        log.Add(QStringLiteral("tool %1").arg(tool));
        ClickTool(tools, tool);
        break;
      }
      case 5: ClickIn(Palette(), "palette"); break;
      case 6: DragIn(Palette(), "palette"); break;
      case 7: {
        const QRect area = Below(2) ? kCanvasArea : Palette();
        const QPoint p = In(area);
        log.Add(QStringLiteral("double click %1").arg(At(p)));
        DoubleClick(p);
        Pause(500);
        break;
      }
      case 8: {
        const QPoint p = In(kCanvasArea);
        const int button = 4 + Below(2);
        log.Add(QStringLiteral("wheel %1 at %2").arg(button == 4 ? QStringLiteral("up") : QStringLiteral("down"), At(p)));
        Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QString::number(button)});
        Pause(300);
        break;
      }
      default: {
        const QString key = QString::fromLatin1(kSafeKeys[Below(static_cast<int>(std::size(kSafeKeys)))]);
        log.Add(QStringLiteral("key %1").arg(key));
        if (key == QLatin1String("alt")) {
          PersonKeys(key);
        } else {
          Xdo({QStringLiteral("key"), key});
          Pause(300);
        }
        break;
      }
    }
  }
};

// Whatever the action left over the program's windows goes, by itself (a progress
// window whose work ends) or by Escape; false when something stays.
bool Cleared(CActionLog& log) {
  if (WaitFor([] { return StrayWindows().isEmpty(); }, 1500)) return true;
  for (int i = 0; i < 3; ++i) {
    log.Add(QStringLiteral("Escape for %1").arg(Describe(StrayWindows())));
    Xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    if (WaitFor([] { return StrayWindows().isEmpty(); }, 1500)) return true;
  }
  return WaitFor([] { return StrayWindows().isEmpty(); });
}

TEST(RandomInputEndToEnd, SeededClicksDragsAndKeysLeaveTheProgramAnswering) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  const unsigned seed = EnvNumber("TAVRIK_E2E_SEED", QRandomGenerator::system()->generate());
  const int seconds = static_cast<int>(EnvNumber("TAVRIK_E2E_SECONDS", 60));
  std::printf("random input: seed %u, %d s (replay with TAVRIK_E2E_SEED=%u)\n", seed, seconds, seed);
  CActionLog log(ShotDir() + QStringLiteral("/random_actions.log"));
  log.Add(QStringLiteral("seed %1").arg(seed));

  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(home.WriteConfig(2, 600));
  CProgram program(home);
  QProcessEnvironment env = home.Environment();
  env.insert(QStringLiteral("HOME"), home.Path());
  program.process.setProcessEnvironment(env);
  program.process.setWorkingDirectory(home.Path());
  program.CaptureErrors(ShotDir() + QStringLiteral("/random_stderr.log"));
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  Click(1000, 800);
  ASSERT_TRUE(NewDocument());
  TRun run{QRandomGenerator(seed), log, WindowRect(kTools)};
  ASSERT_FALSE(run.tools.isEmpty());
  Shot(Screen(), QStringLiteral("random_0_start.png"));

  int actions = 0;
  QElapsedTimer running;
  running.start();
  while (running.elapsed() < seconds * 1000) {
    run.Act();
    ++actions;
    ASSERT_TRUE(program.Running()) << "the program ended after action " << actions << " (seed " << seed
                                   << ")\n"
                                   << program.SanitizerReport().toStdString();
    const bool cleared = Cleared(log);
    if (!cleared) Shot(Screen(), QStringLiteral("random_left_up.png"));
    ASSERT_TRUE(cleared) << "left up after action " << actions << " (seed " << seed
                         << "): " << Describe(StrayWindows()).toStdString();
    ASSERT_TRUE(Answers()) << "the program stopped answering after action " << actions << " (seed " << seed << ")";
    ASSERT_TRUE(program.SanitizerReport().isEmpty())
        << "after action " << actions << " (seed " << seed << ")\n" << program.SanitizerReport().toStdString();
  }
  Shot(Screen(), QStringLiteral("random_1_end.png"));
  log.Add(QStringLiteral("%1 actions").arg(actions));
}

}  // namespace
}  // namespace sarn::e2e
