#pragma once
// A canvas window on a 300 x 200 page, wired to the real hub and document operations,
// with the brush picked and black ink; mouse and key events sent to its canvas.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>

#include <cmath>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "tests/app/canvas/canvas_env.h"

namespace sarn::test {

class CCanvasWindowTest : public ::testing::Test {
 protected:
  CMangaSystem system;
  CRecordingHost host;
  std::unique_ptr<QMdiArea> area;
  TMDIChild* child = nullptr;

  void SetUp() override {
    CanvasApp();
    SetCanvasHost(&host);
    SetEventOps(&DocumentEventOps());
    MangaTool().Copy(CMangaTool());
    MangaTool().keepDensity = false;
    MangaTool().SetBrushNormal();
    host.Control()->SetColor(TBpp32(0xFF000000u));
    area = std::make_unique<QMdiArea>();
    area->resize(900, 700);
    area->show();
    child = ShowCanvasWindow(*area, &system, host.Align(), 300, 200);
    child->popupMenu = [](QMenu*, const QPoint&) {};
  }

  void TearDown() override {
    area.reset();
    SetEventOps(nullptr);
    SetCanvasHost(nullptr);
    MangaTool().Copy(CMangaTool());
  }

  CCanvasWidget* Canvas() const { return child->Canvas(); }
  CMangaEngine* Doc() const { return child->Engine(); }
  // The canvas point of image pixel (ix, iy).
  QPoint At(double ix, double iy) const {
    double cx = 0.0;
    double cy = 0.0;
    child->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), Canvas()->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &e);
  }
  void Key(QEvent::Type type, int key) {
    QKeyEvent e(type, key, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &e);
  }
};

}  // namespace sarn::test
