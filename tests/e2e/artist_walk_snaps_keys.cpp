// An artist's walk through the rulers and snaps, and a rebound key, on a real X
// display (run under xvfb-run) with real X input from xdotool. Each brush ruler is
// picked in the snap palette, set up on the canvas where it needs points, and a
// wavering stroke is drawn: its ink must lie on the ruler (a straight line through
// the stroke's start, a ray from the centre or the vanishing point, a circle about
// the centre, the curve), the undo button takes it away again, and nothing is left
// up. The shape snaps pull a filled rectangle's corners onto the grid, whole
// centimetres and millimetres. Last, the eraser is given a key in File > Shortcut
// Settings and that key picks it on the canvas. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <cmath>

#include "artist_walk.h"

namespace sarn::e2e {
namespace {

constexpr int kSide = 600;
// The View menu's title on the menu bar.
constexpr int kViewMenu = 191;

// The snap palette: the off cell at (4, 6), the strip of the seven rulers at (26, 6)
// in 18-pixel cells, the set-up button at (158, 4); all 18 pixels high.
QPoint SnapOff(const QRect& snap) { return {snap.left() + 4 + 9, snap.top() + 6 + 9}; }
QPoint SnapCell(const QRect& snap, int mode) { return {snap.left() + 26 + (mode - 1) * 18 + 9, snap.top() + 6 + 9}; }
QPoint SnapSetUp(const QRect& snap) { return {snap.left() + 158 + 11, snap.top() + 4 + 11}; }

// A click as a press after the pointer came to rest there: the ruler entry takes
// its point from the moves.
void ClickOnCanvas(QPoint p) {
  Xdo({QStringLiteral("mousemove"), QString::number(p.x() - 6), QString::number(p.y() - 6)});
  Settle(100);
  Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
  Settle(200);
  Click(p.x(), p.y(), 400);
}

class CSnapWalk : public CArtistWalk {
 protected:
  void SetUp() override {
    // At 508 dpi a centimetre is 200 pixels and a millimetre 20.
    ASSERT_NO_FATAL_FAILURE(StartOnNewPage(kSide, 508, kSnapAny));
    snap = WindowRect(kSnapAny);
  }

  // A stroke along `path`: the ink it laid, after a shot named `name`; the undo
  // button then brings `ruled` (the canvas before the stroke) back.
  QList<QPoint> StrokeAndUndo(const QList<QPoint>& path, const QString& name) {
    PointerAway();
    const QImage ruled = Settled(kCanvasArea);
    Stroke(path);
    PointerAway();
    const QImage drawn = Settled(kCanvasArea);
    Shot(drawn, QStringLiteral("snap_%1.png").arg(name));
    const QList<QPoint> ink = Ink(ruled, drawn, kCanvasArea);
    EXPECT_TRUE(NothingUp()) << "left up after the " << name.toStdString() << " stroke: "
                             << Describe(StrayWindows()).toStdString();
    UndoButton();
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return !Differs(ruled, Screen(), kCanvasArea); }, 10000))
        << "undo did not take the " << name.toStdString() << " stroke away";
    return ink;
  }

  void PickRuler(int mode, const QString& caption) {
    const QPoint p = SnapCell(snap, mode);
    Click(p.x(), p.y());
    EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): ") + caption)) << "the caption did not name " << caption.toStdString();
  }

  void SetUpRuler() {
    const QPoint p = SnapSetUp(snap);
    Click(p.x(), p.y());
  }

  QRect snap;
};

// The ink lies along one straight line through the stroke's start at `degrees`
// (screen y pointing down; a line, so 180 degrees either way is the same).
void ExpectStraight(const QList<QPoint>& ink, QPoint start, double degrees, const char* what) {
  ASSERT_GT(ink.size(), 150) << what << ": the stroke laid no ink";
  const double r = degrees * M_PI / 180.0;
  const QPointF along(std::cos(r), std::sin(r));
  EXPECT_LT(FarthestFromLine(ink, start, QPointF(start) + along * 100), 9.0)
      << what << ": the ink left the ruler's line";
  double reach = 0;
  for (const QPoint& p : ink) reach = std::max(reach, std::hypot(p.x() - start.x(), p.y() - start.y()));
  EXPECT_GT(reach, 80) << what << ": the stroke did not go along the line";
}

class ArtistWalkRulers : public CSnapWalk {};

TEST_F(ArtistWalkRulers, ParallelCrisscrossAndVanishingPointBendAWaveringStroke) {
  ClickTool(tools, 0);

  // Parallel, at its first angle of 45 degrees: a wavering stroke to the right lies
  // on the diagonal through its start, whichever of the two crossing directions the
  // stroke's first move chose.
  PickRuler(1, QStringLiteral("Parallel"));
  {
    const QPoint start(140, 300);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, start + QPoint(220, -180), 30), QStringLiteral("1_parallel"));
    const double down = FarthestFromLine(ink, start, start + QPoint(100, 100));
    const double up = FarthestFromLine(ink, start, start + QPoint(100, -100));
    EXPECT_LT(std::min(down, up), 9.0) << "parallel: the ink is off both diagonals";
    EXPECT_GT(ink.size(), 150);
  }

  // Crisscross: a wavering stroke that starts to the right stays on its start's row.
  PickRuler(2, QStringLiteral("Crisscross"));
  {
    const QPoint start(120, 250);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, start + QPoint(260, 0), 35), QStringLiteral("2_crisscross"));
    ExpectStraight(ink, start, 0, "crisscross");
  }

  // Vanishing point: picking it starts the entry of two lines; their crossing at
  // (400, 270) is where strokes head from their start.
  PickRuler(3, QStringLiteral("Vanishing Point"));
  const QPoint vanish(400, 270);
  for (const QPoint p : {QPoint(100, 120), QPoint(200, 170), QPoint(100, 420), QPoint(200, 370)}) ClickOnCanvas(p);
  PointerAway();
  Shot(Settled(kCanvasArea), QStringLiteral("snap_3_vanishing_ruler.png"));
  {
    const QPoint start(110, 330);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, QPoint(330, 270), 30), QStringLiteral("3_vanishing"));
    ASSERT_GT(ink.size(), 150) << "vanishing point: no ink";
    EXPECT_LT(FarthestFromLine(ink, start, vanish), 9.0) << "vanishing point: the ink is off the ray";
  }

  // Off: a wavering stroke wavers again.
  const QPoint off = SnapOff(snap);
  Click(off.x(), off.y());
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): off")));
  {
    const QPoint start(120, 250);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, start + QPoint(260, 0), 35), QStringLiteral("7_off"));
    EXPECT_GT(FarthestFromLine(ink, start, start + QPoint(100, 0)), 25) << "with the snap off the stroke was bent";
  }
  EXPECT_TRUE(NothingUp());
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

class ArtistWalkCentreRulers : public CSnapWalk {};

TEST_F(ArtistWalkCentreRulers, RadialCircleAndCurveBendAWaveringStroke) {
  ClickTool(tools, 0);

  // Radial: the set-up button, then the centre clicked at (300, 250); a stroke lies
  // on the ray from the centre through its start.
  PickRuler(4, QStringLiteral("Radial"));
  SetUpRuler();
  const QPoint centre(300, 250);
  ClickOnCanvas(centre);
  PointerAway();
  Shot(Settled(kCanvasArea), QStringLiteral("snap_4_radial_ruler.png"));
  {
    const QPoint start(220, 170);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, QPoint(100, 110), 25), QStringLiteral("4_radial"));
    ASSERT_GT(ink.size(), 100) << "radial: no ink";
    EXPECT_LT(FarthestFromLine(ink, start, centre), 9.0) << "radial: the ink is off the ray";
  }

  // Circle about the same kind of centre, at (260, 280): the stroke keeps the
  // distance of its start, 120 pixels.
  PickRuler(5, QStringLiteral("Circle"));
  SetUpRuler();
  const QPoint middle(260, 280);
  ClickOnCanvas(middle);
  {
    const QPoint start(260, 160);
    const QList<QPoint> ink =
        StrokeAndUndo({start, QPoint(330, 200), QPoint(350, 230), QPoint(400, 290), QPoint(350, 370)},
                      QStringLiteral("5_circle"));
    ASSERT_GT(ink.size(), 150) << "circle: no ink";
    double nearest = 1e9, farthest = 0;
    for (const QPoint& p : ink) {
      const double d = std::hypot(p.x() - middle.x(), p.y() - middle.y());
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
    EXPECT_GT(nearest, 120 - 9) << "circle: ink inside the circle";
    EXPECT_LT(farthest, 120 + 9) << "circle: ink outside the circle";
  }

  // Curve: picking it starts the entry; three points on a row and a double click on
  // the last make a straight curve along y = 330, which a wavering stroke follows.
  PickRuler(6, QStringLiteral("Curve"));
  ClickOnCanvas({120, 330});
  ClickOnCanvas({260, 330});
  Xdo({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("330")});
  Settle(200);
  DoubleClick({400, 330});
  Settle(800);
  PointerAway();
  Shot(Settled(kCanvasArea), QStringLiteral("snap_6_curve_ruler.png"));
  {
    const QPoint start(150, 325);
    const QList<QPoint> ink = StrokeAndUndo(Wavy(start, QPoint(370, 335), 30), QStringLiteral("6_curve"));
    ExpectStraight(ink, QPoint(150, 330), 0, "curve");
  }

  EXPECT_TRUE(NothingUp());
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

// The page (its transparent checkerboard) within the canvas area of a blank shot:
// what differs from the grey around it.
QRect PageOnScreen(const QImage& blank) {
  const QRgb around = blank.pixel(kCanvasArea.topLeft());
  QRect page;
  for (int y = kCanvasArea.top(); y <= kCanvasArea.bottom(); ++y)
    for (int x = kCanvasArea.left(); x <= kCanvasArea.right(); ++x)
      if (blank.pixel(x, y) != around) page |= QRect(x, y, 1, 1);
  return page;
}

class ArtistWalkShapeSnaps : public CSnapWalk {};

TEST_F(ArtistWalkShapeSnaps, PullARectanglesCornersOntoTheirSteps) {
  const QRect page = PageOnScreen(blank);
  ASSERT_GT(page.width(), 200) << "no page on the screen";
  // The page fits the window when it opens: screen pixels per page pixel.
  const double zoom = page.width() / double(kSide);
  const auto screen = [&](double x, double y) {
    return QPoint(int(page.left() + x * zoom + 0.5), int(page.top() + y * zoom + 0.5));
  };
  // The filled rectangle from page point (x0, y0) to (x1, y1) lies on the screen
  // from (ex0, ey0) to (ex1, ey1) page pixels, within two screen pixels.
  const auto rectangle = [&](const QString& name, QPointF from, QPointF to, QRectF expected) {
    PointerAway();
    const QImage before = Settled(kCanvasArea);
    Drag(screen(from.x(), from.y()), screen(to.x(), to.y()), 10);
    PointerAway();
    const QImage after = Settled(kCanvasArea);
    Shot(after, QStringLiteral("snap_shape_%1.png").arg(name));
    QRect ink;
    for (const QPoint& p : Ink(before, after, kCanvasArea)) ink |= QRect(p, QSize(1, 1));
    const QRect want(screen(expected.left(), expected.top()), screen(expected.right(), expected.bottom()));
    const int slack = 2 + int(zoom + 0.5);
    EXPECT_NEAR(ink.left(), want.left(), slack) << name.toStdString();
    EXPECT_NEAR(ink.top(), want.top(), slack) << name.toStdString();
    EXPECT_NEAR(ink.right() + 1, want.right(), slack) << name.toStdString();
    EXPECT_NEAR(ink.bottom() + 1, want.bottom(), slack) << name.toStdString();
    EXPECT_TRUE(NothingUp()) << "left up after " << name.toStdString();
    UndoButton();
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return !Differs(before, Screen(), kCanvasArea); }, 10000))
        << "undo did not take the " << name.toStdString() << " rectangle away";
  };

  // The rectangle tool: the snap palette shows the shape page.
  ClickTool(tools, 4);
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): off")));
  Shot(Screen(), QStringLiteral("snap_shape_0_page.png"));

  // Whole centimetres (200 pixels): (70, 70) and (470, 270) go to (0, 0) and (400, 200).
  Click(SnapCell(snap, 2).x(), SnapCell(snap, 2).y());
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): Ruler \\(cm\\)")));
  rectangle(QStringLiteral("1_cm"), {70, 70}, {470, 270}, QRectF(QPointF(0, 0), QPointF(400, 200)));

  // Millimetres (20 pixels): (67, 87) and (307, 207) go to (60, 80) and (300, 200).
  Click(SnapCell(snap, 3).x(), SnapCell(snap, 3).y());
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): Ruler \\(mm\\)")));
  rectangle(QStringLiteral("2_mm"), {67, 87}, {307, 207}, QRectF(QPointF(60, 80), QPointF(300, 200)));

  // The grid (1 cm) pulls only while it is shown: hidden, the corners stay where
  // they were pressed; View > Show Grid, and they go to the grid.
  Click(SnapCell(snap, 1).x(), SnapCell(snap, 1).y());
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): Grid")));
  rectangle(QStringLiteral("3_grid_hidden"), {270, 70}, {530, 470}, QRectF(QPointF(270, 70), QPointF(530, 470)));
  // View > Show Grid: the tenth item that can be chosen (Reset Rotation/Flip is not,
  // with the view unturned).
  Click(1000, 800);
  Menu(kViewMenu);
  Keys(QStringLiteral("Down Down Down Down Down Down Down Down Down Down"));
  Shot(Screen(), QStringLiteral("snap_shape_4_view_menu.png"));
  Keys(QStringLiteral("Return"));
  Settle(500);
  rectangle(QStringLiteral("5_grid"), {270, 70}, {530, 470}, QRectF(QPointF(200, 0), QPointF(600, 400)));

  // Off: the corners stay.
  Click(SnapOff(snap).x(), SnapOff(snap).y());
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): off")));
  rectangle(QStringLiteral("6_off"), {67, 87}, {307, 207}, QRectF(QPointF(67, 87), QPointF(307, 207)));
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

// The eraser given F6 in File > Shortcut Settings (the Tool category's second row):
// on the canvas F6 then picks it, and a drag across a stroke rubs the stroke out.
class ArtistWalkKeys : public CSnapWalk {};

TEST_F(ArtistWalkKeys, AToolKeyReboundInTheEditorPicksTheToolOnTheCanvas) {
  const QSize editorSize(585, 272), captureSize(349, 172);
  ClickTool(tools, 0);
  Drag({120, 250}, {400, 250}, 12);
  PointerAway();
  const QImage stroked = Settled(kCanvasArea);
  const QList<QPoint> ink = Ink(blank, stroked, kCanvasArea);
  ASSERT_GT(ink.size(), 200) << "the pen drew nothing";

  // File > Shortcut Settings, the item above Quit.
  Click(1000, 800);
  Menu(kFileMenu);
  Keys(QStringLiteral("Up Up Return"));
  ASSERT_TRUE(WaitFor([&] { return !WindowOfSize(editorSize).isEmpty(); })) << "no shortcut editor";
  Settle(500);
  const QRect editor = WindowOfSize(editorSize);
  // The Tool category, seven below the first.
  Click(editor.left() + 8 + 40, editor.top() + 8 + 8);
  Keys(QStringLiteral("Down Down Down Down Down Down Down"));
  Click(editor.left() + 143 + 60, editor.top() + 8 + 40);
  Keys(QStringLiteral("Home Down"));
  Settle(300);
  Shot(Screen(), QStringLiteral("keys_1_eraser_row.png"));
  Click(editor.left() + 474 + 50, editor.top() + 8 + 12);  // Edit...
  ASSERT_TRUE(WaitFor([&] { return !WindowOfSize(captureSize).isEmpty(); })) << "no capture dialog";
  Keys(QStringLiteral("F6"));
  Settle(300);
  Shot(Screen(), QStringLiteral("keys_2_captured.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return WindowOfSize(captureSize).isEmpty(); }));
  Shot(Screen(), QStringLiteral("keys_3_bound.png"));
  Click(editor.left() + 474 + 50, editor.top() + 239 + 12);  // OK
  ASSERT_TRUE(WaitFor([&] { return WindowOfSize(editorSize).isEmpty(); })) << "the editor stayed";
  EXPECT_TRUE(NothingUp());

  // F6 on the canvas: the tool option palette follows the eraser, and a drag rubs
  // the middle of the stroke out.
  const QRect option = WindowRect(kOption);
  const QImage options = Screen();
  Click(1000, 800);
  Keys(QStringLiteral("F6"));
  EXPECT_TRUE(WaitFor([&] { return Differs(options, Screen(), option); }, 5000)) << "F6 picked no other tool";
  Drag({260, 200}, {260, 300}, 8);
  PointerAway();
  const QImage rubbed = Settled(kCanvasArea);
  Shot(rubbed, QStringLiteral("keys_4_rubbed.png"));
  EXPECT_GT(Ink(rubbed, stroked, kCanvasArea, 80).size(), 40) << "F6 did not give the eraser";
  EXPECT_TRUE(Ink(stroked, rubbed, kCanvasArea, 80).isEmpty()) << "the eraser's drag laid ink";
  UndoButton();
  PointerAway();
  EXPECT_TRUE(WaitFor([&] { return !Differs(stroked, Screen(), kCanvasArea); }, 10000)) << "undo left the rub";
  EXPECT_TRUE(NothingUp());
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
