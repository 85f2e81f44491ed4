// End to end on a real X display (run under xvfb-run): a canvas window on a fixture
// document inside the real main window, a pen drag made of synthesized mouse events,
// and the screen grabbed before, after and after undo. The grabs are written to
// TAVRIK_SHOT_DIR (else the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/canvas_host_link.h"
#include "app/shell/main_form.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_select.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/view/manga_view.h"
#include "engine/raster/image32.h"
#include "platform/qt/qt_ui_services.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {
namespace {

QString ShotDir() {
  const char* dir = std::getenv("TAVRIK_SHOT_DIR");
  return dir && *dir ? QString::fromLocal8Bit(dir) : QDir::currentPath();
}

// The fixture picture as a document.
std::unique_ptr<CMangaEngine> FixtureDocument(CMangaSystem* system) {
  const QImage picture =
      QImage(QStringLiteral(TAVRIK_TEST_DATA "/canvas/fixture.png")).convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return nullptr;
  CImage32 image(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      image.PixelSet(x, y, TBpp32(qBlue(row[x]), qGreen(row[x]), qRed(row[x]), qAlpha(row[x])));
    }
  }
  auto doc = std::make_unique<CMangaEngine>(nullptr, system);
  if (!doc->SetImage(image)) return nullptr;
  doc->UpdateCopy();
  return doc;
}

// What the X server shows of the canvas widget.
QImage GrabCanvas(QWidget* canvas) {
  QScreen* screen = canvas->screen();
  const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
  return screen->grabWindow(0, origin.x(), origin.y(), canvas->width(), canvas->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Runs xdotool while the event loop goes on, so that the X server's pointer events
// reach the windows as they come; false when it could not run.
bool XdoTool(const QStringList& args) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), args);
  if (!tool.waitForStarted(5000)) return false;
  while (tool.state() != QProcess::NotRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    tool.waitForFinished(5);
  }
  return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A left-button drag through the points, in canvas client pixels: real pointer
// events of the X server when xdotool is there, else Qt's synthesized ones. Without
// release the button stays down at the last point (ReleaseAt ends the drag).
void Drag(QWidget* canvas, const std::vector<QPoint>& path, bool release = true) {
  QStringList args;
  auto move = [&](QPoint p) {
    const QPoint g = canvas->mapToGlobal(p);
    args << QStringLiteral("mousemove") << QString::number(g.x()) << QString::number(g.y())
         << QStringLiteral("sleep") << QStringLiteral("0.02");
  };
  move(path.front());
  args << QStringLiteral("mousedown") << QStringLiteral("1");
  for (size_t i = 1; i < path.size(); ++i) move(path[i]);
  if (release) args << QStringLiteral("mouseup") << QStringLiteral("1");
  if (XdoTool(args)) return;
  std::fprintf(stderr, "xdotool did not run: synthesizing the drag in Qt\n");
  QTest::mouseMove(canvas, path.front());
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, path.front());
  for (size_t i = 1; i < path.size(); ++i) QTest::mouseMove(canvas, path[i], 5);
  if (release) QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, path.back());
}

void ReleaseAt(QWidget* canvas, QPoint p) {
  if (XdoTool({QStringLiteral("mouseup"), QStringLiteral("1")})) return;
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, p);
}

void Click(QWidget* canvas, QPoint p) { Drag(canvas, {p, p}); }

// The canvas without the ruler strips along its top and left edges.
QImage ClearOfRulers(const QImage& img) {
  const int r = CMangaView::kRulerSize;
  return img.copy(r, r, img.width() - r, img.height() - r);
}

bool Dark(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }

// The darkest pixel within r pixels of p.
QRgb DarkestNear(const QImage& img, QPoint p, int r) {
  QRgb best = qRgb(255, 255, 255);
  for (int y = p.y() - r; y <= p.y() + r; ++y) {
    for (int x = p.x() - r; x <= p.x() + r; ++x) {
      if (!img.rect().contains(x, y)) continue;
      const QRgb q = img.pixel(x, y);
      if (qGray(q) < qGray(best)) best = q;
    }
  }
  return best;
}

TEST(CanvasOnScreen, PenDragShowsWhereThePointerWentAndUndoRestores) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CQtUiServices services;
  services.Install();
  CQtViewSurfaceProvider surfaces;
  surfaces.Install();
  TMainForm mainForm;
  CShellCanvasHost host(&mainForm);
  host.Install();
  mainForm.resize(1000, 760);
  mainForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainForm));

  MangaTool().Copy(CMangaTool());
  MangaTool().keepDensity = false;
  MangaTool().SetBrushNormal();
  host.Control()->normalInfo.width = 6.0;
  auto* child = new TMDIChild(&mainForm.MangaSystem);
  std::unique_ptr<CMangaEngine> doc = FixtureDocument(&mainForm.MangaSystem);
  ASSERT_TRUE(doc);
  child->SetCore(std::move(doc));
  mainForm.MDIArea()->addSubWindow(child);
  child->show();
  child->viewReady = true;
  QWidget* canvas = child->Canvas();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
  QTest::qWait(300);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Untitled ( 100% )"));

  const QImage before = GrabCanvas(canvas);
  before.save(ShotDir() + QStringLiteral("/canvas_before.png"));

  // A diagonal drag across the page, in canvas client pixels.
  auto at = [&](double ix, double iy) {
    double cx = 0.0;
    double cy = 0.0;
    child->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
  };
  const QPoint from = at(40, 50);
  const QPoint to = at(280, 190);
  std::vector<QPoint> path;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) path.push_back(from + (to - from) * i / steps);
  Drag(canvas, path);
  QTest::qWait(300);
  ASSERT_EQ(child->undo.steps, 1);

  const QImage after = GrabCanvas(canvas);
  after.save(ShotDir() + QStringLiteral("/canvas_after.png"));
  mainForm.screen()
      ->grabWindow(0, mainForm.x(), mainForm.y(), mainForm.frameGeometry().width(),
                   mainForm.frameGeometry().height())
      .save(ShotDir() + QStringLiteral("/canvas_main_window.png"));
  // The stroke is on screen along the pointer's path, and nowhere far from it.
  for (int i = 1; i < 10; ++i) {
    const QPoint p = from + (to - from) * i / 10;
    EXPECT_TRUE(Dark(DarkestNear(after, p, 2))) << "no stroke at " << p.x() << "," << p.y();
    EXPECT_FALSE(Dark(DarkestNear(before, p, 2)));
  }
  for (const QPoint& far : {at(280, 50), at(40, 190), at(160, 30)}) {
    EXPECT_EQ(after.pixel(far), before.pixel(far)) << far.x() << "," << far.y();
  }

  child->UndoRedo(0);
  QTest::qWait(300);
  const QImage undone = GrabCanvas(canvas);
  undone.save(ShotDir() + QStringLiteral("/canvas_undone.png"));
  // The rulers follow the pointer; the picture inside them is as before.
  EXPECT_EQ(ClearOfRulers(undone), ClearOfRulers(before));
  mainForm.MDIArea()->closeAllSubWindows();
}

// The real main window with one canvas window on the fixture, the tools reset and
// the document operations installed as the executable installs them.
class COnScreen {
 public:
  COnScreen() : host_(&mainForm) {
    services_.Install();
    surfaces_.Install();
    host_.Install();
    SetEventOps(&DocumentEventOps());
  }
  ~COnScreen() {
    mainForm.MDIArea()->closeAllSubWindows();
    SetEventOps(nullptr);
  }
  COnScreen(const COnScreen&) = delete;
  COnScreen& operator=(const COnScreen&) = delete;

  // False when the window could not be shown.
  bool Open() {
    mainForm.resize(1000, 760);
    mainForm.show();
    if (!QTest::qWaitForWindowExposed(&mainForm)) return false;
    // The first activation translates the menus, which may change their height: over
    // before anything is measured on the canvas.
    mainForm.activateWindow();
    QTest::qWaitForWindowActive(&mainForm);
    MangaTool().Copy(CMangaTool());
    MangaTool().keepDensity = false;
    host_.Control()->SetColor(TBpp32(0xFF000000u));
    child = new TMDIChild(&mainForm.MangaSystem);
    std::unique_ptr<CMangaEngine> doc = FixtureDocument(&mainForm.MangaSystem);
    if (!doc) return false;
    child->SetCore(std::move(doc));
    mainForm.MDIArea()->addSubWindow(child);
    child->show();
    child->viewReady = true;
    if (!QTest::qWaitForWindowExposed(child->Canvas())) return false;
    QTest::qWait(300);
    return true;
  }
  QWidget* Canvas() const { return child->Canvas(); }
  QPoint At(double ix, double iy) const {
    double cx = 0.0;
    double cy = 0.0;
    child->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
  }
  void SaveWindow(const QString& name) {
    mainForm.screen()
        ->grabWindow(0, mainForm.x(), mainForm.y(), mainForm.frameGeometry().width(),
                     mainForm.frameGeometry().height())
        .save(ShotDir() + QStringLiteral("/") + name);
  }

  TMainForm mainForm;
  TMDIChild* child = nullptr;

 private:
  CQtUiServices services_;
  CQtViewSurfaceProvider surfaces_;
  CShellCanvasHost host_;
};

TEST(CanvasOnScreen, RectangleSelectionShowsItsBandWhileDraggedAndSelects) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  COnScreen s;
  ASSERT_TRUE(s.Open());
  MangaTool().SetSelectRect();
  const QImage before = GrabCanvas(s.Canvas());
  const QPoint from = s.At(60, 50);
  const QPoint to = s.At(250, 170);
  std::vector<QPoint> path;
  for (int i = 0; i <= 12; ++i) path.push_back(from + (to - from) * i / 12);
  Drag(s.Canvas(), path, false);
  QTest::qWait(200);
  const QImage dragging = GrabCanvas(s.Canvas());
  dragging.save(ShotDir() + QStringLiteral("/select_dragging.png"));
  s.SaveWindow(QStringLiteral("select_dragging_window.png"));
  // The band's black edges and their white twins, over the picture.
  const int midX = (from.x() + to.x()) / 2;
  const int midY = (from.y() + to.y()) / 2;
  for (const QPoint& edge : {QPoint(midX, from.y()), QPoint(midX, to.y()), QPoint(from.x(), midY),
                             QPoint(to.x(), midY)}) {
    // Within a pixel: the band starts at the snapped, truncated press point.
    EXPECT_EQ(DarkestNear(dragging, edge, 1), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
    EXPECT_FALSE(Dark(DarkestNear(before, edge, 1)));
  }
  EXPECT_EQ(dragging.pixel(midX, midY), before.pixel(midX, midY));
  EXPECT_EQ(s.child->undo.steps, 0);

  ReleaseAt(s.Canvas(), to);
  QTest::qWait(300);
  EXPECT_EQ(s.child->undo.steps, 1);
  const CMangaSelect* select = s.child->Engine()->ActiveSelect();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->mask.PixelGet(150, 100).v, 255);
  EXPECT_EQ(select->mask.PixelGet(30, 30).v, 0);
  const QImage after = GrabCanvas(s.Canvas());
  after.save(ShotDir() + QStringLiteral("/select_after.png"));
  // The band is gone from the middle of its top edge, away from the corners.
  EXPECT_EQ(after.pixel(midX, midY), before.pixel(midX, midY));
}

TEST(CanvasOnScreen, BucketClickFillsTheSquareUnderThePointer) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  COnScreen s;
  ASSERT_TRUE(s.Open());
  MangaTool().SetFillBucket();
  const QImage before = GrabCanvas(s.Canvas());
  // A white square of the fixture, (40, 40) to (80, 80), with light blue ones around.
  Click(s.Canvas(), s.At(60, 60));
  QTest::qWait(300);
  EXPECT_EQ(s.child->undo.steps, 1);
  const QImage after = GrabCanvas(s.Canvas());
  after.save(ShotDir() + QStringLiteral("/bucket_after.png"));
  s.SaveWindow(QStringLiteral("bucket_after_window.png"));
  for (const QPoint& inside : {s.At(60, 60), s.At(42, 42), s.At(78, 78)}) {
    EXPECT_TRUE(Dark(after.pixel(inside))) << inside.x() << "," << inside.y();
  }
  for (const QPoint& outside : {s.At(100, 60), s.At(60, 100), s.At(20, 20), s.At(140, 140)}) {
    EXPECT_EQ(after.pixel(outside), before.pixel(outside)) << outside.x() << "," << outside.y();
  }
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
