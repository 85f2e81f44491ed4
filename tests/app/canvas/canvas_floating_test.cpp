// The canvas window moving selected pixels: the move tool and the transform box
// driven by mouse events on the canvas, through the real hub, view and document
// operations; and a frame object cut in two by the divide tool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/util/units.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "tests/app/canvas/canvas_env.h"
#include "tests/app/canvas/canvas_window_fixture.h"

namespace sarn {
namespace {

constexpr uint32_t kBlockInk = 0xFF000000u;

// A handle of the transform box within 2 pixels of `p`: a 6 x 6 black square with a
// white 4 x 4 centre.
bool HandleAt(const QImage& shown, QPoint p) {
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int dy = -3; dy <= 2; ++dy) {
    for (int dx = -3; dx <= 2; ++dx) {
      const QPoint w = p + QPoint(dx, dy);  // the white centre's top left
      if (shown.pixel(w) == white && shown.pixel(w + QPoint(3, 3)) == white &&
          shown.pixel(w - QPoint(1, 1)) == black && shown.pixel(w + QPoint(4, 4)) == black &&
          shown.pixel(w + QPoint(4, -1)) == black && shown.pixel(w + QPoint(-1, 4)) == black)
        return true;
    }
  }
  return false;
}

class CanvasFloating : public test::CCanvasWindowTest {
 protected:
  CImageTile32& Img() const { return Doc()->ActiveLayer()->img32; }
  // Hover, press, six moves and the release, in image pixels.
  void Drag(double x0, double y0, double x1, double y1) {
    const QPoint from = At(x0, y0);
    const QPoint to = At(x1, y1);
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 6, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // A 20 x 10 block of ink at (100, 80), selected with the rectangle tool.
  void SelectedInk() {
    for (int y = 80; y < 90; ++y)
      for (int x = 100; x < 120; ++x) Img().PixelSet(x, y, TBpp32(kBlockInk));
    Doc()->ActiveLayer()->OnUpdate();
    child->view.AddDirty();
    MangaTool().SetSelectRect();
    Drag(95, 75, 125, 95);
    ASSERT_EQ(Doc()->ActiveSelect()->mask.PixelGet(110, 85).v, 255);
  }
  // What Select > Transform starts.
  void BeginTransform() {
    child->view.floating->BeginTransform();
    child->transforming = true;
    child->transformChanged = false;
    child->BitBtnOk->setEnabled(false);
    child->FormResize();
    ASSERT_TRUE(child->PanelTransform->isVisible());
  }
  bool Ink(int x, int y) const { return Img().PixelGet(x, y).Word() == kBlockInk; }
  QImage Shown() const { return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(CanvasFloating, MoveToolDragsTheSelectedPixelsAsOneUndoStep) {
  ASSERT_NO_FATAL_FAILURE(SelectedInk());
  const int steps = child->undo.steps;
  MangaTool().SetMove();
  Drag(110, 85, 150, 115);
  EXPECT_FALSE(child->view.floating->MoveActive());
  EXPECT_TRUE(Ink(140, 110));
  EXPECT_TRUE(Ink(159, 119));
  EXPECT_FALSE(Ink(100, 80));
  EXPECT_FALSE(Ink(119, 89));
  // The selection went along.
  EXPECT_EQ(Doc()->ActiveSelect()->mask.PixelGet(150, 115).v, 255);
  EXPECT_EQ(child->undo.steps, steps + 1);
  child->UndoRedo(0);
  EXPECT_TRUE(Ink(100, 80));
  EXPECT_TRUE(Ink(119, 89));
  EXPECT_FALSE(Ink(140, 110));
}

TEST_F(CanvasFloating, MoveToolShowsThePartAtTheDragOffsetWhileDragging) {
  ASSERT_NO_FATAL_FAILURE(SelectedInk());
  MangaTool().SetMove();
  const QPoint from = At(110, 85);
  const QPoint to = At(170, 135);
  Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  ASSERT_TRUE(child->view.floating->MoveActive());
  Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  EXPECT_NEAR(child->event.view->MovePartOfsX(false), 60.0, 1.0);
  EXPECT_NEAR(child->event.view->MovePartOfsY(false), 50.0, 1.0);
  const QImage shown = Shown();
  EXPECT_EQ(shown.pixel(At(170, 135)), qRgb(0, 0, 0));
  EXPECT_NE(shown.pixel(At(110, 85)), qRgb(0, 0, 0));
  Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(Ink(170, 135));
}

TEST_F(CanvasFloating, TransformBoxShowsItsHandlesAndADragInsideMovesThePixels) {
  ASSERT_NO_FATAL_FAILURE(SelectedInk());
  ASSERT_NO_FATAL_FAILURE(BeginTransform());
  EXPECT_FALSE(child->BitBtnOk->isEnabled());
  // The box's top-left handle: a 6 x 6 black square with a white centre.
  const NRECT box = child->view.floating->floatRect;
  const QImage handles = Shown();
  const QPoint corner = At(box.x, box.y);
  EXPECT_TRUE(HandleAt(handles, corner));
  EXPECT_TRUE(HandleAt(handles, At(box.x + box.width, box.y + box.height)));
  EXPECT_TRUE(HandleAt(handles, At(box.x + box.width * 0.5, box.y)));
  const int steps = child->undo.steps;
  MangaTool().SetBrushNormal();
  Drag(110, 85, 140, 105);
  EXPECT_NEAR(child->view.floating->TransformOfsX(), 30.0, 1.0);
  EXPECT_NEAR(child->view.floating->TransformOfsY(), 20.0, 1.0);
  EXPECT_TRUE(child->BitBtnOk->isEnabled());
  // The handles went with the box.
  const QImage moved = Shown();
  EXPECT_TRUE(HandleAt(moved, At(box.x + 30, box.y + 20)));
  EXPECT_FALSE(HandleAt(moved, corner));
  // Nothing was painted: the handles moved the box, not a stroke.
  EXPECT_EQ(child->undo.steps, steps);
  child->BitBtnOk->click();
  EXPECT_FALSE(child->view.floating->Transforming());
  EXPECT_TRUE(Ink(131, 101));
  EXPECT_TRUE(Ink(148, 108));
  EXPECT_FALSE(Ink(102, 82));
  EXPECT_EQ(child->undo.steps, steps + 1);
  child->UndoRedo(0);
  EXPECT_TRUE(Ink(102, 82));
  EXPECT_FALSE(Ink(131, 101));
}

TEST_F(CanvasFloating, TransformCornerScalesTurnsOutsideAndCtrlFreesTheCorners) {
  ASSERT_NO_FATAL_FAILURE(SelectedInk());
  ASSERT_NO_FATAL_FAILURE(BeginTransform());
  MangaTool().SetBrushNormal();
  const CMangaViewFloating& f = *child->view.floating;
  const NRECT box = f.floatRect;
  const double cx = box.x + box.width * 0.5;
  const double cy = box.y + box.height * 0.5;
  // The bottom-right corner pulled to twice its distance from the centre.
  Drag(box.x + box.width, box.y + box.height, cx + box.width, cy + box.height);
  EXPECT_NEAR(f.TransformZoomX(), 2.0, 0.05);
  EXPECT_NEAR(f.TransformZoomY(), 2.0, 0.05);
  EXPECT_TRUE(child->BitBtnOk->isEnabled());
  // Well outside the box, a quarter turn about its centre.
  Drag(cx + 120, cy, cx, cy + 120);
  EXPECT_NEAR(f.TransformRot(), std::acos(-1.0) / 2, 0.02);
  // Ctrl on a corner: the free transform, starting from the corners shown.
  const std::array<CVector2<double>, 4> shown = f.AffineCorners();
  Key(QEvent::KeyPress, Qt::Key_Control);
  Drag(shown[0].x, shown[0].y, shown[0].x - 20, shown[0].y + 10);
  Key(QEvent::KeyRelease, Qt::Key_Control);
  ASSERT_TRUE(f.TransformFree());
  EXPECT_NEAR(f.transformV[0].x, shown[0].x - 20, 1.0);
  EXPECT_NEAR(f.transformV[0].y, shown[0].y + 10, 1.0);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(f.transformV[i].x, shown[i].x, 1e-6) << i;
    EXPECT_NEAR(f.transformV[i].y, shown[i].y, 1e-6) << i;
  }
  const int steps = child->undo.steps;
  child->BitBtnOk->click();
  EXPECT_EQ(child->undo.steps, steps + 1);
  // The block stands upright, twice as large, about the box's centre (110, 85).
  EXPECT_TRUE(Ink(110, 68));
  EXPECT_FALSE(Ink(124, 85));
  child->UndoRedo(0);
  EXPECT_FALSE(Ink(110, 68));
  EXPECT_TRUE(Ink(119, 85));
}

TEST_F(CanvasFloating, ApplyFollowsWhetherTheBoxDiffersFromNone) {
  ASSERT_NO_FATAL_FAILURE(SelectedInk());
  ASSERT_NO_FATAL_FAILURE(BeginTransform());
  MangaTool().SetBrushNormal();
  Drag(110, 85, 130, 85);
  EXPECT_TRUE(child->BitBtnOk->isEnabled());
  Drag(130, 85, 110, 85);
  EXPECT_FALSE(child->BitBtnOk->isEnabled());
  child->CancelTransform();
}

TEST_F(CanvasFloating, DivideToolCutsAFrameWithTheSettingsGap) {
  int index = -1;
  ASSERT_NE(Doc()->AddLayerVector(&index, false), nullptr);
  Doc()->SetActive(index);
  CMangaLayer* layer = Doc()->ActiveLayer();
  MangaTool().SetFillFrameRect();
  Drag(30, 10, 260, 190);
  ASSERT_EQ(layer->vectors.Count(), 1);
  const NRECT frame = layer->vectors.At(0)->rect;
  ASSERT_EQ(frame.width, 230);
  ASSERT_EQ(frame.height, 180);
  const int steps = child->undo.steps;
  MangaTool().SetDiv();
  Drag(140, 2, 141, 198);  // bent to the vertical through its start
  ASSERT_EQ(layer->vectors.Count(), 2);
  const NRECT left = layer->vectors.At(0)->rect;
  const NRECT right = layer->vectors.At(1)->rect;
  const int gap = Cm2PixelI(0.2, Doc()->Dpi());
  EXPECT_EQ(left.x, frame.x);
  EXPECT_EQ(right.x - (left.x + left.width), gap);
  EXPECT_EQ(right.x + right.width, frame.x + frame.width);
  EXPECT_EQ(right.height, frame.height);
  EXPECT_EQ(child->undo.steps, steps + 1);
  // The dragged line is gone from the canvas once released.
  EXPECT_TRUE(Canvas()->rubberBand.empty());
}

}  // namespace
}  // namespace sarn
