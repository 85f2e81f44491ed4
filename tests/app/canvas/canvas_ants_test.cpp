// The marching ants in the canvas window: a rectangle selection made with the select
// tool shows black and white dashes on its border in what the window displays, they
// march on every tick of the ants timer, they show without the selection colour, and
// switching either display option shows at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/view/manga_view.h"
#include "tests/app/canvas/canvas_env.h"

namespace sarn {
namespace {

class CanvasAnts : public ::testing::Test {
 protected:
  CMangaSystem system;
  test::CRecordingHost host;
  std::unique_ptr<QMdiArea> area;
  TMDIChild* child = nullptr;
  QImage before;  // the window before anything is selected

  void SetUp() override {
    test::CanvasApp();
    SetCanvasHost(&host);
    SetEventOps(&DocumentEventOps());
    MangaTool().Copy(CMangaTool());
    MangaTool().SetSelectRect();
    system.selectDisplay = 3;  // ants and colour, as on a first start
    // The view's caches are on, as the main window switches them on at start-up.
    system.scrollCache = true;
    system.rotFastPath = true;
    area = std::make_unique<QMdiArea>();
    area->resize(900, 700);
    area->show();
    child = test::ShowCanvasWindow(*area, &system, host.Align(), 300, 200);
    child->popupMenu = [](QMenu*, const QPoint&) {};
    before = Shown();
  }

  void TearDown() override {
    area.reset();
    SetEventOps(nullptr);
    SetCanvasHost(nullptr);
    MangaTool().Copy(CMangaTool());
  }

  QWidget* Canvas() const { return child->Canvas(); }
  QPoint At(double ix, double iy) const {
    double cx = 0.0;
    double cy = 0.0;
    child->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(cx), static_cast<int>(cy));
  }
  // What the window displays.
  QImage Shown() const { return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &e);
  }
  // A drag of the rectangle select tool over image pixels (50, 40) to (200, 150).
  void Select() {
    const QPoint from = At(50, 40);
    const QPoint to = At(200, 150);
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 6, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(child->Engine()->ActiveSelect()->mask.PixelGet(100, 100).v, 255);
  }
  void SaveShot(const QImage& img, const char* name) const {
    if (const char* dir = std::getenv("TAVRIK_SHOT_DIR"); dir && *dir) {
      img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QLatin1String(name));
    }
  }
  // Black ant pixels along the selection's top edge, away from the corners.
  int BlackOnTopEdge(const QImage& img) const {
    const QPoint a = At(60, 40);
    const QPoint b = At(190, 40);
    int black = 0;
    for (int x = a.x(); x <= b.x(); ++x) black += img.pixel(x, a.y()) == qRgb(0, 0, 0) ? 1 : 0;
    return black;
  }
  int TopEdgeLength() const { return At(190, 40).x() - At(60, 40).x() + 1; }
  // Pixels that differ from the window before the selection, the rulers left out
  // (their marks follow the pointer); `border` counts those within a pixel of the
  // selection's edge.
  void Changes(const QImage& img, int* border, int* elsewhere) const {
    const QPoint tl = At(50, 40);
    const QPoint br = At(200, 150);
    const QRect outer = QRect(tl, br).adjusted(-1, -1, 1, 1);
    const QRect inner = QRect(tl, br).adjusted(1, 1, -1, -1);
    *border = *elsewhere = 0;
    for (int y = CMangaView::kRulerSize; y < img.height(); ++y) {
      for (int x = CMangaView::kRulerSize; x < img.width(); ++x) {
        if (img.pixel(x, y) == before.pixel(x, y)) continue;
        const bool onBorder = outer.contains(x, y) && !inner.contains(x, y);
        ++(onBorder ? *border : *elsewhere);
      }
    }
  }
};

TEST_F(CanvasAnts, SelectionBorderShowsDashesThatMarchOnEveryTick) {
  Select();
  child->DrawAnts(0);  // what the ants timer does on a tick
  const QImage first = Shown();
  SaveShot(first, "canvas_ants_phase0.png");
  // Dashes of four: about half of the edge is black, the rest white.
  const int length = TopEdgeLength();
  EXPECT_GE(BlackOnTopEdge(first), length / 2 - 4);
  EXPECT_LE(BlackOnTopEdge(first), length / 2 + 4);
  const QPoint mid = At(125, 40);
  for (int x = mid.x(); x < mid.x() + 8; ++x) {
    const QRgb p = first.pixel(x, mid.y());
    EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x;
  }

  child->DrawAnts(1);
  const QImage second = Shown();
  SaveShot(second, "canvas_ants_phase1.png");
  int moved = 0;
  for (int x = mid.x(); x < mid.x() + 8; ++x) moved += second.pixel(x, mid.y()) != first.pixel(x, mid.y()) ? 1 : 0;
  EXPECT_EQ(moved, 2);  // one pixel on: each dash gains one pixel and loses one
  // Only the border changed between the two ticks.
  const QImage away = first.copy(QRect(At(60, 50), At(190, 140)));
  EXPECT_EQ(second.copy(QRect(At(60, 50), At(190, 140))), away);
}

TEST_F(CanvasAnts, WithoutTheColourTheSelectionShowsByItsAntsAlone) {
  system.selectDisplay = 1;
  Select();
  child->DrawAnts(0);
  const QImage shown = Shown();
  SaveShot(shown, "canvas_ants_no_colour.png");
  int border = 0;
  int elsewhere = 0;
  Changes(shown, &border, &elsewhere);
  EXPECT_GT(border, TopEdgeLength());
  EXPECT_EQ(elsewhere, 0);
  EXPECT_GE(BlackOnTopEdge(shown), TopEdgeLength() / 2 - 4);
}

TEST_F(CanvasAnts, SwitchingEitherOptionShowsAtOnce) {
  Select();
  child->DrawAnts(0);
  const QPoint outside = At(20, 20);
  const QRgb tint = Shown().pixel(outside);
  ASSERT_NE(tint, before.pixel(outside));
  // Each switch ends with the window's redraw, as every menu command does; no tick
  // of the ants timer comes between.
  auto show = [&](int mode) {
    system.selectDisplay = mode;
    child->UpdateView();
    return Shown();
  };
  // Colour off: the tint goes, the ants stay.
  QImage img = show(1);
  EXPECT_EQ(img.pixel(outside), before.pixel(outside));
  EXPECT_GE(BlackOnTopEdge(img), TopEdgeLength() / 2 - 4);
  // Ants off (the colour comes back): no ants.
  img = show(2);
  EXPECT_EQ(img.pixel(outside), tint);
  EXPECT_EQ(BlackOnTopEdge(img), 0);
  // Ants on again: they show without waiting for a tick.
  img = show(3);
  EXPECT_GE(BlackOnTopEdge(img), TopEdgeLength() / 2 - 4);
  // Nothing selected any more: the ants go with the selection.
  child->Engine()->ActiveSelect()->Clear();
  child->view.AddDirty();
  img = show(3);
  EXPECT_EQ(BlackOnTopEdge(img), 0);
  int border = 0;
  int elsewhere = 0;
  Changes(img, &border, &elsewhere);
  EXPECT_EQ(border + elsewhere, 0);
}

}  // namespace
}  // namespace sarn
