// The developer windows end to end on a real X display (run under xvfb-run) with
// real X input from xdotool: Help > Show Debug Info shows the log, a stroke on a new
// page writes its timing lines into it, and Help > Developer > Benchmark... opens
// the benchmark window, whose "Line" button replaces the machine's description with
// the four timings. The screenshots are written to TAVRIK_SHOT_DIR (else the working
// folder) to be looked at.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

TEST(DevToolsEndToEnd, DebugLogOfAStrokeAndTheLineBenchmark) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Settle(1500);
  Click(1000, 800);  // activates the main window (no window manager)

  // Help > Show Debug Info.
  HelpItemFromEnd(1);
  Shot(Screen(), QStringLiteral("dev_1_help_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(QStringLiteral("Debug Log")))
      << "the log did not show";
  const QRect log = WindowRect(QStringLiteral("Debug Log"));
  Settle(500);
  const QImage before = Screen();
  Shot(before, QStringLiteral("dev_2_log_shown.png"));

  // A new page and a stroke: the log gains its lines.
  ASSERT_TRUE(NewDocument());
  const QImage blank = Screen();
  const QRect memo(log.left() + 4, log.top() + 36, log.width() - 30, 120);
  Drag({120, 160}, {300, 300});
  ASSERT_TRUE(WaitFor([&] { return Differs(blank, Screen(), memo); })) << "no lines in the log";
  Settle(500);
  Shot(Screen(), QStringLiteral("dev_3_stroke_logged.png"));

  // The menu item is ticked while the log shows.
  HelpItemFromEnd(1);
  Settle(300);
  Shot(Screen(), QStringLiteral("dev_4_help_ticked.png"));
  Keys(QStringLiteral("Escape Escape"));
  Settle(300);

  // Help > Developer > Benchmark...
  HelpItemFromEnd(2);
  Keys(QStringLiteral("Right"));
  Settle(400);
  Shot(Screen(), QStringLiteral("dev_5_developer_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(QStringLiteral("Dev Bench")))
      << "the benchmark window did not show";
  const QRect bench = WindowRect(QStringLiteral("Dev Bench"));
  // The memo's first line: clear of the caret, which blinks at the end of the last
  // line and goes when the button takes the keyboard.
  const QRect firstLine(bench.left() + 2, bench.top() + 2, 400, 16);
  const QImage machine = Settled(firstLine);
  Shot(machine, QStringLiteral("dev_6_bench_machine.png"));

  // "Line" (fourth column, top row). The run holds the program until it ends, and
  // its lines show then: Escape waits for the program to answer again.
  Click(bench.left() + 355, bench.top() + 249);
  ASSERT_TRUE(WaitFor([&] { return Differs(machine, Screen(), firstLine); }, 180000)) << "no lines from Line";
  ASSERT_TRUE(WaitFor([] { return Answers(5000); }, 60000)) << "the program did not answer after Line";
  Settle(1500);
  Shot(Screen(), QStringLiteral("dev_7_bench_line.png"));

  Keys(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(QStringLiteral("Dev Bench")).isEmpty(); }));
  EXPECT_TRUE(program.Running());
}

}  // namespace
}  // namespace sarn::e2e
