// A layered PSD end to end on a real X display (run under xvfb-run) with real X
// input from xdotool: ImageMagick makes a page of two offset layers, the program
// starts with it and shows both; File > Save As to a .psd brings up the PSD option
// dialog, where the merge switch is turned off from the keyboard (which takes the
// depth list with it); psd-tools then finds both layers with their names and
// places, and a later start opens the saved file again in the running program.
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

QString Tool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("<did not finish>");
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAll()).trimmed();
}

bool Shows(const QImage& shot, const QRect& area, QColor colour) {
  const QRect r = area & shot.rect();
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          30)
        return true;
    }
  }
  return false;
}

constexpr const char* kDescribe =
    "import sys\n"
    "from psd_tools import PSDImage\n"
    "psd = PSDImage.open(sys.argv[1])\n"
    "print(psd.width, psd.height, len(list(psd)))\n"
    "for l in psd:\n"
    "    print(l.kind, l.name, l.left, l.top, l.right, l.bottom)\n";

TEST(PsdEndToEnd, OpenALayeredPsdSaveItWithItsLayersAndOpenItAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  int rc = -1;
  Tool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import psd_tools")}, &rc);
  if (rc != 0) GTEST_SKIP() << "python3-psd-tools missing";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString source = home.FilePath(QStringLiteral("layers.psd"));
  const QString made = Tool(QStringLiteral("convert"),
                            {QStringLiteral("-size"),
                             QStringLiteral("400x300"),
                             QStringLiteral("xc:#f0e8d8"),
                             QStringLiteral("("),
                             QStringLiteral("-size"),
                             QStringLiteral("200x150"),
                             QStringLiteral("xc:rgb(220,40,30)"),
                             QStringLiteral("-set"),
                             QStringLiteral("label"),
                             QStringLiteral("Red"),
                             QStringLiteral("-repage"),
                             QStringLiteral("+20+30"),
                             QStringLiteral(")"),
                             QStringLiteral("("),
                             QStringLiteral("-size"),
                             QStringLiteral("150x100"),
                             QStringLiteral("xc:rgb(40,70,210)"),
                             QStringLiteral("-set"),
                             QStringLiteral("label"),
                             QStringLiteral("Blue"),
                             QStringLiteral("-repage"),
                             QStringLiteral("+200+150"),
                             QStringLiteral(")"),
                             QStringLiteral("-depth"),
                             QStringLiteral("8"),
                             source},
                            &rc);
  ASSERT_EQ(rc, 0) << made.toStdString();
  const QString saved = home.FilePath(QStringLiteral("saved.psd"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({source}));
  Settle(1500);
  Click(1000, 800);
  ASSERT_TRUE(WaitFor(
      [] {
        const QImage shot = Screen();
        return Shows(shot, kCanvasArea, QColor(220, 40, 30)) && Shows(shot, kCanvasArea, QColor(40, 70, 210));
      },
      30000))
      << "the PSD did not open";
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_psd_1_opened.png"));

  Menu(kFileMenu);
  Keys("a");
  ASSERT_TRUE(UpNamed(QStringLiteral("Save")));
  Settle(500);
  Keys("ctrl+a");
  Xdo({"type", "--delay", "20", saved});
  Keys("Return");
  ASSERT_TRUE(UpNamed(QStringLiteral("PSD Option"))) << "no PSD option dialog";
  Settle(800);
  Shot(Screen(), QStringLiteral("e2e_psd_2_option_dialog.png"));
  // The focus starts on OK; past Cancel and the compression box lies the merge box.
  Keys("Tab Tab Tab space");
  Settle(500);
  Shot(Screen(), QStringLiteral("e2e_psd_3_merge_off.png"));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(saved).size() > 0; })) << "no PSD written";
  Settle(1000);

  const QString script = home.FilePath(QStringLiteral("describe.py"));
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDescribe);
  }
  const QString tree = Tool(QStringLiteral("/usr/bin/python3"), {script, saved}, &rc);
  EXPECT_EQ(rc, 0) << tree.toStdString();
  EXPECT_EQ(tree, QStringLiteral("400 300 2\npixel Red 20 30 220 180\npixel Blue 200 150 350 250"))
      << tree.toStdString();

  // Opened again through a later start, in the running program; the window of the
  // saved name is open already, so the program asks first, and OK opens a second
  // window, cascaded below and right of the first, read from the file.
  const QImage before = Screen();
  EXPECT_EQ(RunLaterStart(home, {saved}), 0);
  Settle(2000);
  Shot(Screen(), QStringLiteral("e2e_psd_4_already_open.png"));
  Keys("Return");
  const QRect below(kCanvasArea.right() - 40, kCanvasArea.top(), 120, kCanvasArea.height() + 60);
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), below); }, 30000)) << "no second window";
  Settle(1500);
  Shot(Screen(), QStringLiteral("e2e_psd_5_reopened.png"));
  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
