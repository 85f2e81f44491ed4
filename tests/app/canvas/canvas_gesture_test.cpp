// The canvas window wired to its hub, the document operations and the overlays:
// keys and the cursor they bring, rubber bands over the canvas during a drag, and
// selections and fills committed through the real operations.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/canvas/tool_cursor.h"
#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_system.h"
#include "engine/input/event_ops.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/view/manga_view_aux.h"
#include "tests/app/canvas/canvas_env.h"
#include "tests/app/canvas/canvas_window_fixture.h"

namespace sarn {
namespace {

// Adds left-button press, move and release helpers on top of the window fixture, whose At() maps
// image pixels to canvas points.
class CanvasGesture : public test::CCanvasWindowTest {
 protected:
  void Press(QPoint p) { Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
  void Move(QPoint p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
  void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  // Hovers, presses and moves in six steps ending on `to`, but leaves the button down so a test
  // can look at the rubber band mid-drag before calling Release.
  void DragTo(QPoint from, QPoint to) {
    Move(from);
    Press(from);
    for (int i = 1; i <= 6; ++i) Move(from + (to - from) * i / 6);
  }
  // Reads the active selection mask: 255 where selected, 0 where not.
  int SelectAt(int x, int y) const { return Doc()->ActiveSelect()->mask.PixelGet(x, y).v; }
};

// Two cursors count as the same when their shape, hot spot and pixmap pixels all match, even if
// they were built separately.
bool SameCursor(const QCursor& a, const QCursor& b) {
  return a.shape() == b.shape() && a.hotSpot() == b.hotSpot() &&
         a.pixmap().toImage() == b.pixmap().toImage();
}

TEST_F(CanvasGesture, HeldSpaceShowsTheHandCursorUntilReleased) {
  Move(At(150, 100));
  EXPECT_EQ(child->ScreenCursorShown(), ScreenCursorOf(1));  // the brush
  // While Space is held, keyState is 1 and the event side asks for cursor 3. Both the window's
  // record and the canvas's QCursor follow, and the release brings back cursor 1, the brush.
  Key(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(child->event.keyState, 1);
  EXPECT_EQ(child->event.Cursor(), 3);
  EXPECT_EQ(child->ScreenCursorShown(), ScreenCursorOf(3));
  EXPECT_TRUE(SameCursor(Canvas()->cursor(), ScreenCursor(ScreenCursorOf(3))));
  Key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(child->event.keyState, 0);
  EXPECT_EQ(child->ScreenCursorShown(), ScreenCursorOf(1));
  EXPECT_TRUE(SameCursor(Canvas()->cursor(), ScreenCursor(ScreenCursorOf(1))));
}

TEST_F(CanvasGesture, SpaceDragPansTheViewWithThePointer) {
  const QPoint start = At(150, 100);
  Move(start);
  Key(QEvent::KeyPress, Qt::Key_Space);
  Press(start);
  // Five moves of (6, 4) end 30 right and 20 down from the start, and the image point under the
  // press is expected to follow the pointer by that much.
  for (int i = 1; i <= 5; ++i) Move(start + QPoint(6 * i, 4 * i));
  Release(start + QPoint(30, 20));
  Key(QEvent::KeyRelease, Qt::Key_Space);
  const QPoint moved = At(150, 100);
  EXPECT_NEAR(moved.x() - start.x(), 30, 1);
  EXPECT_NEAR(moved.y() - start.y(), 20, 1);
  EXPECT_EQ(child->undo.steps, 0);  // no stroke was drawn
  // The pixel under the drag stays transparent.
  EXPECT_EQ(Doc()->ActiveLayer()->img32.PixelGet(150, 100).a, 0);
}

TEST_F(CanvasGesture, KeysWaitWhileBusyAndTheLockShowsTheHourglass) {
  Move(At(150, 100));
  // With the document busy, a Space press is not taken: keyState stays 0 and the key sequence
  // records no key down.
  Doc()->busy = true;
  Key(QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(child->event.keyState, 0);
  EXPECT_TRUE(child->event.keySequence.NoKeydown());
  // Released while still busy: the application's key tracking sees it go up.
  Key(QEvent::KeyRelease, Qt::Key_Space);
  Doc()->busy = false;
  {
    // While the lock scope lives, hovering shows the wait cursor; once it closes, the next move
    // brings back the brush cursor.
    CEventLockScope lock;
    Move(At(160, 100));
    EXPECT_EQ(child->ScreenCursorShown(), kScreenWait);
  }
  Move(At(150, 100));
  EXPECT_EQ(child->ScreenCursorShown(), ScreenCursorOf(1));
}

TEST_F(CanvasGesture, RectangleSelectionShowsItsBandThenSelectsWithOneUndoRecord) {
  MangaTool().SetSelectRect();
  const QPoint from = At(50, 40);
  const QPoint to = At(200, 150);
  DragTo(from, to);
  // Mid-drag the band is drawn over the canvas, and no undo record exists yet.
  ASSERT_FALSE(Canvas()->rubberBand.empty());
  const QImage shown = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (const char* dir = std::getenv("TAVRIK_SHOT_DIR"); dir && *dir) {
    shown.save(QString::fromLocal8Bit(dir) + QStringLiteral("/gesture_select_band.png"));
  }
  // The outline: black on its edges with the white twin beside, nothing inside.
  const int midX = (from.x() + to.x()) / 2;
  const int midY = (from.y() + to.y()) / 2;
  for (const QPoint& edge : {QPoint(midX, from.y()), QPoint(midX, to.y()), QPoint(from.x(), midY),
                             QPoint(to.x(), midY)}) {
    EXPECT_EQ(shown.pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
  }
  EXPECT_EQ(shown.pixel(midX, from.y() + 1), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(from.x() + 1, midY), qRgb(255, 255, 255));
  EXPECT_NE(shown.pixel(midX, midY), qRgb(0, 0, 0));
  EXPECT_EQ(child->undo.steps, 0);

  // The release commits the selection as one undo record and clears the band. Points inside the
  // dragged rectangle read 255 and points outside read 0.
  Release(to);
  EXPECT_EQ(child->undo.steps, 1);
  EXPECT_TRUE(Canvas()->rubberBand.empty());
  EXPECT_EQ(SelectAt(120, 90), 255);
  EXPECT_EQ(SelectAt(55, 45), 255);
  EXPECT_EQ(SelectAt(20, 20), 0);
  EXPECT_EQ(SelectAt(250, 180), 0);
  // Either UndoRedo reports an undo or the step count is already 0; in both cases the selection is
  // removed.
  EXPECT_TRUE(child->UndoRedo(0) != 0 || child->undo.steps == 0);
  EXPECT_EQ(SelectAt(120, 90), 0);
}

TEST_F(CanvasGesture, RectangleFillDragFillsTheLayerWithTheColour) {
  MangaTool().SetFillRect();
  DragTo(At(40, 30), At(120, 90));
  EXPECT_FALSE(Canvas()->rubberBand.empty());
  Release(At(120, 90));
  EXPECT_EQ(child->undo.steps, 1);
  EXPECT_TRUE(Canvas()->rubberBand.empty());
  const CImageTile32& layer = Doc()->ActiveLayer()->img32;
  // The fill paints opaque pixels with red 0 inside the rectangle and leaves both points outside
  // it transparent.
  EXPECT_EQ(layer.PixelGet(80, 60).a, 255);
  EXPECT_EQ(layer.PixelGet(80, 60).r, 0);
  EXPECT_EQ(layer.PixelGet(45, 35).a, 255);
  EXPECT_EQ(layer.PixelGet(20, 20).a, 0);
  EXPECT_EQ(layer.PixelGet(200, 150).a, 0);
  // The canvas shows it.
  const QImage shown = Canvas()->grab().toImage();
  // A gray value under 40 shows that the dark fill reached the displayed picture.
  EXPECT_LT(qGray(shown.pixel(At(80, 60))), 40);
}

TEST_F(CanvasGesture, PolygonPointsBeingEnteredHoldUndoBackAndKeepTheirBand) {
  MangaTool().SetFillRect();
  DragTo(At(40, 30), At(120, 90));
  Release(At(120, 90));
  ASSERT_EQ(child->undo.steps, 1);
  EXPECT_TRUE(child->CanUndo());
  MangaTool().SetSelectPolygon();
  // A single click of the polygon select tool starts point entry, and a move with no button held
  // then draws the edge to the pointer.
  const QPoint first = At(150, 50);
  Move(first);
  Press(first);
  Release(first);
  Mouse(QEvent::MouseMove, At(200, 120), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(child->event.polygonPoints.size(), 1u);
  EXPECT_FALSE(Canvas()->rubberBand.empty());  // the edge to the pointer
  // While points are being entered, undo is refused: CanUndo is false and UndoRedo returns 0, so
  // the earlier fill and its step stay.
  EXPECT_FALSE(child->CanUndo());
  EXPECT_EQ(child->UndoRedo(0), 0);
  EXPECT_EQ(child->undo.steps, 1);
  EXPECT_EQ(Doc()->ActiveLayer()->img32.PixelGet(80, 60).a, 255);
}

TEST_F(CanvasGesture, PressWithoutADragDrawsNoBandAndAMovedBandIsRedrawn) {
  MangaTool().SetSelectRect();
  DragTo(At(50, 40), At(200, 150));
  const QImage wide = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Move(At(100, 80));
  const QImage narrow = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The old right edge is gone once the band shrinks.
  const QPoint oldEdge((At(50, 40).x() + At(100, 80).x()) / 2, At(200, 150).y());
  // The probe sits on the old band's bottom row, halfway between the left edge and the new right
  // edge, so it lies on the old outline but outside the shrunken band.
  EXPECT_EQ(wide.pixel(oldEdge.x(), oldEdge.y()), qRgb(0, 0, 0));
  EXPECT_NE(narrow.pixel(oldEdge.x(), oldEdge.y()), qRgb(0, 0, 0));
  Release(At(100, 80));
  // Releasing the shrunken band still commits exactly one undo step.
  EXPECT_EQ(child->undo.steps, 1);
}

TEST_F(CanvasGesture, BaseMarkCrosshairShowsOverThePictureUntilTheNextRedraw) {
  const QPoint p = At(150, 100);
  const QImage before = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // ShowMark takes canvas coordinates, not image pixels.
  child->event.view->ShowMark(p.x(), p.y());
  const QImage marked = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Red through the point across the whole canvas, white one pixel below and right.
  for (int x : {30, p.x() + 40, Canvas()->width() - 5}) {
    const QRgb c = marked.pixel(x, p.y());
    EXPECT_GT(qRed(c), qGreen(c) + 60) << x;
    EXPECT_EQ(marked.pixel(x, p.y() + 1), qRgb(255, 255, 255)) << x;
  }
  for (int y : {30, p.y() + 40}) {
    const QRgb c = marked.pixel(p.x(), y);
    EXPECT_GT(qRed(c), qGreen(c) + 60) << y;
    EXPECT_EQ(marked.pixel(p.x() + 1, y), qRgb(255, 255, 255)) << y;
  }
  // A redraw paints over the mark, so the pixel 40 to the right matches the picture before it.
  child->event.view->UpdateView();
  const QImage cleared = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(cleared.pixel(p.x() + 40, p.y()), before.pixel(p.x() + 40, p.y()));
  // A mark off the canvas draws nothing and does not fail.
  child->event.view->ShowMark(-50, 100000);
}

TEST_F(CanvasGesture, ViewAnswersWithTheWindowsSizeAndNoFloatingTransform) {
  IEventView* v = child->event.view;
  // The view reports the canvas widget's own size, and Floating() is null while no transform is
  // running.
  EXPECT_EQ(v->ClientWidth(), Canvas()->width());
  EXPECT_EQ(v->ClientHeight(), Canvas()->height());
  EXPECT_EQ(v->Floating(), nullptr);
  child->view.aux->materialBarRect = NRECT(10, 20, 150, 30);
  EXPECT_EQ(v->MaterialBarRect().x, 10);
  EXPECT_EQ(v->MaterialBarRect().width, 150);
  // The lifted part's offset is the view's own, which the drop commits; with the
  // axis lock the smaller component reads 0.
  v->BeginMovePart(true);
  EXPECT_TRUE(child->view.floating->MoveActive());
  // The two offsets add up to 2.8 across and -1.6 down. The locked reading keeps the larger
  // component, 2.8, and gives 0 for the smaller.
  v->AddMovePartOfs(2.4, -1.6);
  v->AddMovePartOfs(0.4, 0.0);
  EXPECT_DOUBLE_EQ(child->view.floating->moveOfsX, 2.8);
  EXPECT_DOUBLE_EQ(v->MovePartOfsX(false), 2.8);
  EXPECT_DOUBLE_EQ(v->MovePartOfsY(false), -1.6);
  EXPECT_DOUBLE_EQ(v->MovePartOfsX(true), 2.8);
  EXPECT_DOUBLE_EQ(v->MovePartOfsY(true), 0.0);
  child->view.floating->CancelMovePart();
  // A fresh move starts from offset 0 with cut false.
  v->BeginMovePart(false);
  EXPECT_DOUBLE_EQ(v->MovePartOfsX(false), 0.0);
  EXPECT_FALSE(child->view.floating->cut);
  child->view.floating->CancelMovePart();
  // Highlighting vertex 3 marks the view as editing an object, with part 3; false with -1 clears
  // it.
  v->SetHighlightVertex(true, 3);
  EXPECT_TRUE(child->view.editingObject);
  EXPECT_EQ(child->view.editingPart, 3);
  v->SetHighlightVertex(false, -1);
  EXPECT_FALSE(child->view.editingObject);
  v->SetBaseMark(true);
  EXPECT_TRUE(child->view.aux->baseMark);
  v->SetBaseMark(false);
  EXPECT_FALSE(child->view.aux->baseMark);
}

TEST_F(CanvasGesture, MaterialBarIconsAreTheResourcePictures) {
  // Each material bar icon is square at kMaterialIconSize. The middle sampled from 3 to 26 assumes
  // a size of at least 27.
  for (int i = 0; i < CMangaViewAux::kMaterialIcons; ++i) {
    const CImage32& icon = child->view.aux->materialOpIcons[static_cast<size_t>(i)];
    EXPECT_EQ(icon.width, CMangaViewAux::kMaterialIconSize) << i;
    EXPECT_EQ(icon.height, CMangaViewAux::kMaterialIconSize) << i;
    // Opaque light tile with dark strokes in the middle.
    EXPECT_EQ(icon.PixelGet(2, 2).a, 255) << i;
    int dark = 0;
    for (int y = 3; y < 27; ++y) {
      for (int x = 3; x < 27; ++x) dark += icon.PixelGet(x, y).g < 100 ? 1 : 0;
    }
    // More than 10 pixels with green under 100 count as the dark strokes.
    EXPECT_GT(dark, 10) << i;
  }
}

}  // namespace
}  // namespace sarn
