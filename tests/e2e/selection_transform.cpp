// Selected pixels moved on the canvas of the real program, on a real X display (run
// under xvfb-run) with real X input from xdotool: a block of ink selected with the
// rectangle tool, then Ctrl+T and the transform box dragged inside (a move), on a
// corner (a scale keeping the aspect), outside (a turn) and with Ctrl on a corner (the
// four-corner transform), each compared on screen with where the ink must show; Apply
// keeps what was shown and the undo button brings the block back; then the move tool
// drags the selected block. Last, a frame on a vector layer divided in two by a
// vertical drag of the divide tool. The screenshots go to TAVRIK_SHOT_DIR (else the
// working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// Tools of the tool bar.
constexpr int kFillRectTool = 4;
constexpr int kFrameRectTool = 9;
constexpr int kObjectTool = 10;
constexpr int kDivideTool = 11;
constexpr int kMoveTool = 15;
constexpr int kSelectRectTool = 16;

// The block of ink and the selection around it, in screen pixels.
const QRect kInk(200, 220, 80, 40);
const QRect kSelection = kInk.adjusted(-6, -6, 6, 6);
// The part of the page that the transform bar leaves uncovered.
const QRect kPage(30, 70, 460, 375);
// The zoom of the 800-pixel page in the first canvas window.
constexpr double kZoom = 0.5;
// A frame of 230 x 180 pixels of the page.
const QRect kFrame(150, 150, static_cast<int>(230 * kZoom), static_cast<int>(180 * kZoom));

// Ink, also where the selection's colour tints it.
bool Dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 300 && qRed(c) < 90 && qGreen(c) < 90; }

// The pixels of the canvas that are dark together with their eight neighbours: solid
// ink, without the one-pixel lines of the ants and the box, or the hollow handles.
struct TSolid {
  QRect box;  // their bounding box, grown by the pixel the test takes off each side
  int count = 0;
};
TSolid Solid(const QImage& shot) {
  TSolid s;
  const QRect& a = kPage;
  for (int y = a.top() + 1; y < a.bottom(); ++y) {
    for (int x = a.left() + 1; x < a.right(); ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx) all = Dark(shot.pixel(x + dx, y + dy));
      if (!all) continue;
      ++s.count;
      s.box |= QRect(x, y, 1, 1);
    }
  }
  if (!s.box.isEmpty()) s.box.adjust(-1, -1, 1, 1);
  return s;
}

// The solid ink lies where `expected` says, each edge within `tolerance` pixels.
testing::AssertionResult InkAt(const QImage& shot, const QRect& expected, int tolerance, const char* step) {
  const TSolid s = Solid(shot);
  const QRect& b = s.box;
  const bool near = std::abs(b.left() - expected.left()) <= tolerance &&
                    std::abs(b.top() - expected.top()) <= tolerance &&
                    std::abs(b.right() - expected.right()) <= tolerance &&
                    std::abs(b.bottom() - expected.bottom()) <= tolerance;
  if (near) return testing::AssertionSuccess();
  return testing::AssertionFailure() << step << ": the ink shows at (" << b.left() << ", " << b.top() << ") - ("
                                     << b.right() << ", " << b.bottom() << "), not at (" << expected.left()
                                     << ", " << expected.top() << ") - (" << expected.right() << ", "
                                     << expected.bottom() << ")";
}

// A rectangle of the same centre, its sides scaled.
QRect Scaled(const QRect& r, double f) {
  const QPointF c = QRectF(r).center();
  const double w = r.width() * f, h = r.height() * f;
  return QRectF(c.x() - w / 2, c.y() - h / 2, w, h).toAlignedRect();
}

// Whether a handle square of the transform box (a 6 x 6 black ring round a white
// 4 x 4 centre) lies within 3 pixels of `p`.
bool HandleNear(const QImage& shot, QPoint p) {
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int dy = -4; dy <= 3; ++dy) {
    for (int dx = -4; dx <= 3; ++dx) {
      const QPoint w = p + QPoint(dx, dy);  // the white centre's top left
      if (shot.pixel(w) == white && shot.pixel(w + QPoint(3, 3)) == white && shot.pixel(w - QPoint(1, 1)) == black &&
          shot.pixel(w + QPoint(4, 4)) == black && shot.pixel(w + QPoint(4, -1)) == black &&
          shot.pixel(w + QPoint(-1, 4)) == black)
        return true;
    }
  }
  return false;
}

// The transform bar's Apply button, left of Cancel at the right end of the bar along
// the foot of the first canvas window.
QPoint ApplyButton() { return QPoint(398, 512); }

// The first dark row of the frame's top edge, a quarter along it (clear of the
// handles on its corners and its middle).
int FrameTop(const QImage& shot) {
  const int x = kFrame.left() + kFrame.width() / 4;
  for (int y = kFrame.top() - 10; y < kFrame.center().y(); ++y)
    if (Dark(shot.pixel(x, y))) return y;
  return -1;
}


// The screen once the solid ink has stopped changing (the ants of a selection march
// on), written to be looked at.
QImage Show(const QString& name) {
  Sync();
  QImage shot = Screen();
  TSolid last = Solid(shot);
  WaitFor([&] {
    Settle(400);
    shot = Screen();
    const TSolid now = Solid(shot);
    const bool same = now.box == last.box && now.count == last.count;
    last = now;
    return same;
  });
  Shot(shot, QStringLiteral("xform_%1.png").arg(name));
  return shot;
}

// English and an 800-pixel page.
void StartWithPage(const CHome& home, CProgram& program) {
  ASSERT_TRUE(home.WriteConfig(2, 800));
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_TRUE(Up(kTools) && Up(kUndoButtons)) << "no tool bar or undo buttons";
  Activate();
  ASSERT_TRUE(NewDocument());
}

// The block of ink, selected: where it shows.
void SelectedInk(const QRect& tools, QRect* shown) {
  ASSERT_TRUE(PickTool(ToolButton(tools, kFillRectTool)));
  Drag(kInk.topLeft(), kInk.bottomRight() + QPoint(1, 1), 10);
  ASSERT_TRUE(PickTool(ToolButton(tools, kSelectRectTool)));
  Drag(kSelection.topLeft(), kSelection.bottomRight() + QPoint(1, 1), 10);
  const QImage selected = Show(QStringLiteral("1_selected"));
  ASSERT_TRUE(InkAt(selected, kInk, 3, "the block drawn"));
  *shown = Solid(selected).box;
}

TEST(SelectionTransformEndToEnd, TheBoxMovesScalesTurnsAndFreesTheSelectedPixelsThenApplyAndUndo) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_NO_FATAL_FAILURE(StartWithPage(home, program));
  const QRect tools = WindowRect(kTools);
  QRect drawn;
  ASSERT_NO_FATAL_FAILURE(SelectedInk(tools, &drawn));

  // Ctrl+T: the box with its handles round the selection.
  Activate();
  Xdo({QStringLiteral("key"), QStringLiteral("ctrl+t")});
  Sync();
  const QImage boxed = Show(QStringLiteral("2_box"));
  EXPECT_TRUE(HandleNear(boxed, kSelection.topLeft())) << "no handle at the box's top left";
  EXPECT_TRUE(HandleNear(boxed, kSelection.bottomRight() + QPoint(1, 1))) << "no handle at its bottom right";
  EXPECT_TRUE(HandleNear(boxed, QPoint(kSelection.center().x(), kSelection.top()))) << "no handle on its top";
  ASSERT_TRUE(InkAt(boxed, drawn, 2, "the box shown"));

  // A drag inside moves the pixels with the pointer.
  const QPoint move(60, 40);
  Drag(drawn.center(), drawn.center() + move);
  QRect ink = drawn.translated(move);
  QRect box = kSelection.translated(move);
  ASSERT_TRUE(InkAt(Show(QStringLiteral("3_moved")), ink, 2, "moved"));

  // The bottom-right corner pulled to one and a half times its distance from the
  // centre: both sides grow by half.
  const QPointF c = QRectF(box).center();
  const QPointF corner = QPointF(box.bottomRight()) + QPointF(1, 1);
  Drag(corner.toPoint(), (c + (corner - c) * 1.5).toPoint());
  ink = Scaled(ink, 1.5);
  box = Scaled(box, 1.5);
  ASSERT_TRUE(InkAt(Show(QStringLiteral("4_scaled")), ink, 3, "scaled"));

  // Outside the box, a quarter turn about its centre: the block stands upright.
  const double r = box.width() * 0.5 + 60;
  Drag((c + QPointF(r, 0)).toPoint(), (c + QPointF(0, r)).toPoint(), 30);
  ink = QRectF(c.x() - ink.height() / 2.0, c.y() - ink.width() / 2.0, ink.height(), ink.width()).toAlignedRect();
  ASSERT_TRUE(InkAt(Show(QStringLiteral("5_turned")), ink, 3, "turned"));

  // Ctrl on a corner frees the corners: the one at the bottom right (the box's top
  // right before the turn) drawn out alone, the others stay.
  const QPointF turned(c.x() + box.height() / 2.0, c.y() + box.width() / 2.0);
  Xdo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
  Settle(300);
  Drag(turned.toPoint(), turned.toPoint() + QPoint(40, 30));
  Xdo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
  Sync();
  const QImage freed = Show(QStringLiteral("6_free"));
  const TSolid quad = Solid(freed);
  EXPECT_NEAR(quad.box.left(), ink.left(), 3) << "the left corners moved";
  EXPECT_NEAR(quad.box.top(), ink.top(), 3) << "the top corners moved";
  // The block's own corner, a little inside the box's, follows most of the way.
  EXPECT_GE(quad.box.right() - ink.right(), 25) << "the corner did not follow to the right";
  EXPECT_LE(quad.box.right() - ink.right(), 42);
  EXPECT_GE(quad.box.bottom() - ink.bottom(), 10) << "the corner did not follow downwards";
  EXPECT_LE(quad.box.bottom() - ink.bottom(), 32);
  // A quad, not the upright rectangle grown: its bounding box is far from full.
  EXPECT_LT(quad.count, quad.box.width() * quad.box.height() * 0.9);

  // Apply writes what the box showed, as one step: the undo button brings the block
  // back where it was drawn.
  Click(ApplyButton().x(), ApplyButton().y());
  const QImage applied = Show(QStringLiteral("7_applied"));
  EXPECT_FALSE(HandleNear(applied, turned.toPoint() + QPoint(40, 30))) << "the box stayed after Apply";
  const TSolid kept = Solid(applied);
  // Written at full size, the edges fall a pixel or three from the reduced preview's.
  EXPECT_TRUE(InkAt(applied, quad.box, 4, "applied"));
  EXPECT_NEAR(kept.count, quad.count, quad.count / 12);
  UndoButton();
  ASSERT_TRUE(InkAt(Show(QStringLiteral("8_undone")), drawn, 1, "undone"));

  // The move tool drags the selected block (the selection came back with it).
  ASSERT_TRUE(PickTool(ToolButton(tools, kMoveTool)));
  const QPoint by(-70, 90);
  Drag(drawn.center(), drawn.center() + by);
  ASSERT_TRUE(InkAt(Show(QStringLiteral("9_move_tool")), drawn.translated(by), 2, "the move tool"));
  UndoButton();
  EXPECT_TRUE(InkAt(Show(QStringLiteral("10_move_undone")), drawn, 1, "the move undone"));
}

// The move tool without a selection drags the whole layer: by an odd distance, then
// so far left that the ink leaves the page, then back, where it shows whole again;
// the undo button takes each drag back.
TEST(LayerMoveEndToEnd, TheMoveToolDragsTheLayerOffThePageAndBackAndUndoes) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_NO_FATAL_FAILURE(StartWithPage(home, program));
  const QRect tools = WindowRect(kTools);
  ASSERT_TRUE(PickTool(ToolButton(tools, kFillRectTool)));
  Drag(kInk.topLeft(), kInk.bottomRight() + QPoint(1, 1), 10);
  const QImage drawnShot = Show(QStringLiteral("layer_1_drawn"));
  ASSERT_TRUE(InkAt(drawnShot, kInk, 3, "the block drawn"));
  const QRect drawn = Solid(drawnShot).box;

  ASSERT_TRUE(PickTool(ToolButton(tools, kMoveTool)));
  const QPoint by(-37, 23);
  Drag(drawn.center(), drawn.center() + by);
  ASSERT_TRUE(InkAt(Show(QStringLiteral("layer_2_moved")), drawn.translated(by), 2, "the layer moved"));
  // Off the page's left edge: nothing of the block shows. Without a selection the
  // layer follows a drag from anywhere on the page.
  const QPoint right(420, 300), left(200, 300);
  Drag(right, left);
  EXPECT_EQ(Solid(Show(QStringLiteral("layer_3_off"))).count, 0) << "the block still shows off the page";
  Drag(left, right);
  ASSERT_TRUE(InkAt(Show(QStringLiteral("layer_4_back")), drawn.translated(by), 2, "the layer back on the page"));
  UndoButton();
  EXPECT_EQ(Solid(Show(QStringLiteral("layer_5_undo_back"))).count, 0) << "undo did not take the return back";
  UndoButton();
  ASSERT_TRUE(InkAt(Show(QStringLiteral("layer_6_undo_off")), drawn.translated(by), 2, "undo of the drag off"));
  UndoButton();
  EXPECT_TRUE(InkAt(Show(QStringLiteral("layer_7_undo_move")), drawn, 1, "the first drag undone"));
}

// The share of dark pixels along a row of the screen, from x0 to x1.
double DarkShare(const QImage& shot, int y, int x0, int x1) {
  int dark = 0;
  for (int x = x0; x <= x1; ++x) dark += Dark(shot.pixel(x, y)) ? 1 : 0;
  return static_cast<double>(dark) / (x1 - x0 + 1);
}

TEST(FrameDivideEndToEnd, AVerticalDragCutsAFrameInTwoWithTheGapAndLeavesNoLine) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  ASSERT_NO_FATAL_FAILURE(StartWithPage(home, program));
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);

  // A vector layer, and on it a frame of 230 x 180 pixels of the page.
  Click(VectorLayerButton(layer).x(), VectorLayerButton(layer).y());
  ASSERT_TRUE(PickTool(ToolButton(tools, kFrameRectTool)));
  Drag(kFrame.topLeft(), kFrame.bottomRight() + QPoint(1, 1), 10);
  const QImage framed = Show(QStringLiteral("frame_1"));
  const int top = FrameTop(framed);
  ASSERT_GT(top, 0) << "no frame drawn";
  ASSERT_GT(DarkShare(framed, top + 2, kFrame.left() + 10, kFrame.right() - 10), 0.75) << "the frame's top edge is broken";

  // The divide tool: a vertical drag across it, from above to below.
  ASSERT_TRUE(PickTool(ToolButton(tools, kDivideTool)));
  const int cut = kFrame.center().x();
  Drag(QPoint(cut, kFrame.top() - 30), QPoint(cut + 2, kFrame.bottom() + 30), 10);
  const QImage divided = Show(QStringLiteral("frame_2_divided"));
  // Two frames: the top edge now stops short of the cut on both sides, with the gap
  // of the preferences (2 mm, 47 pixels of the page at 600 dpi) between them.
  const double gap = 47 * kZoom;
  EXPECT_LT(DarkShare(divided, top + 2, static_cast<int>(cut - gap / 2 + 3), static_cast<int>(cut + gap / 2 - 3)), 0.05)
      << "no gap where the frame was cut";
  // (The piece made last is the current object: its handles break its edges here and
  // there.)
  EXPECT_GT(DarkShare(divided, top + 2, kFrame.left() + 10, static_cast<int>(cut - gap / 2 - 6)), 0.75);
  EXPECT_GT(DarkShare(divided, top + 2, static_cast<int>(cut + gap / 2 + 6), kFrame.right() - 10), 0.75);
  // Each piece has its inner edge: a dark column each side of the gap.
  int inner = 0;
  for (int x = static_cast<int>(cut - gap / 2 - 4); x <= static_cast<int>(cut + gap / 2 + 4); ++x)
    inner += Dark(divided.pixel(x, kFrame.center().y())) ? 1 : 0;
  EXPECT_GE(inner, 4) << "the pieces have no inner edges";
  // The dragged line is gone above and below the frame.
  EXPECT_FALSE(Differs(framed, divided, QRect(cut - 8, kFrame.top() - 30, 20, 25)) ||
               Differs(framed, divided, QRect(cut - 8, kFrame.bottom() + 6, 20, 25)))
      << "the dragged line stayed on the canvas";

  UndoButton();
  const QImage undone = Show(QStringLiteral("frame_3_undone"));
  EXPECT_GT(DarkShare(undone, top + 2, kFrame.left() + 10, kFrame.right() - 10), 0.75) << "undo left the cut";
  EXPECT_GT(DarkShare(undone, top + 2, static_cast<int>(cut - gap / 2 + 3), static_cast<int>(cut + gap / 2 - 3)), 0.6)
      << "undo left the gap";

  // The same cut after the object tool clicked the frame and rested on it: the divide
  // tool cuts and leaves both pieces where they were, none dragged along.
  ASSERT_TRUE(PickTool(ToolButton(tools, kObjectTool)));
  Click(kFrame.left() + 20, kFrame.center().y());
  Xdo({QStringLiteral("mousemove"), QString::number(kFrame.left() + 25), QString::number(kFrame.center().y())});
  Settle(300);
  ASSERT_TRUE(PickTool(ToolButton(tools, kDivideTool)));
  Drag(QPoint(cut, kFrame.top() - 30), QPoint(cut + 2, kFrame.bottom() + 30), 10);
  const QImage again = Show(QStringLiteral("frame_4_after_object_tool"));
  EXPECT_LT(DarkShare(again, top + 2, static_cast<int>(cut - gap / 2 + 3), static_cast<int>(cut + gap / 2 - 3)), 0.05)
      << "no gap where the frame was cut";
  EXPECT_GT(DarkShare(again, top + 2, kFrame.left() + 10, static_cast<int>(cut - gap / 2 - 6)), 0.75);
  EXPECT_GT(DarkShare(again, top + 2, static_cast<int>(cut + gap / 2 + 6), kFrame.right() - 10), 0.75)
      << "the right piece is not in its place";
  EXPECT_FALSE(Differs(framed, again, QRect(cut + 30, kFrame.bottom() + 6, 40, 60))) << "something moved below the frame";
}


}  // namespace
}  // namespace sarn::e2e
