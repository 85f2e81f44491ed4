// An artist's walk through a speech balloon and a 3D guide on a real X display (run
// under xvfb-run) with real X input from xdotool. On a vector layer an ellipse is
// drawn with the ellipse tool and a text typed into it with the text tool; the text
// is dragged to another place with the object tool, and undo puts it back, then
// takes the text and the ellipse away. Then a box made in the 3D editor is placed
// on the page, and with the 3D perspective snap a wavering stroke on the raster
// layer below runs straight toward one of the box's vanishing points. Nothing may be
// left up. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "artist_walk.h"

namespace sarn::e2e {
namespace {

const QString kTextDialog = QStringLiteral("(Add Text Object|テキストオブジェクトの追加)");
const QString kEditor3D = QStringLiteral("(Camera Op|カメラ操作|摄影机操作).*");

QRect InkBox(const QList<QPoint>& ink) {
  QRect box;
  for (const QPoint& p : ink) box |= QRect(p, QSize(1, 1));
  return box;
}

// The pixels within `area` that are black in `ellipse` and white in `shot`: the
// words. (The ellipse's selection frame, dark in `ellipse`, lies on the edge of its
// box, outside `area`.)
QRect WhiteOnBlack(const QImage& ellipse, const QImage& shot, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(ellipse.pixel(x, y)) < 40 && qGray(shot.pixel(x, y)) > 160) box |= QRect(x, y, 1, 1);
  return box;
}

class CBalloonWalk : public CArtistWalk {
 protected:
  bool AddVectorLayer() {
    const QPoint vectorButton = VectorLayerButton(layer);
    Click(vectorButton.x(), vectorButton.y());
    return Up(kVectorCaption);
  }
};

class ArtistWalkBalloon : public CBalloonWalk {};

TEST_F(ArtistWalkBalloon, DrawnTypedMovedAndUndone) {
  ASSERT_TRUE(AddVectorLayer()) << "no vector layer";

  // The balloon: an ellipse object dragged out with the ellipse tool.
  ASSERT_TRUE(PickTool(ToolButton(tools, 5)));
  Drag({120, 150}, {380, 310}, 12);
  PointerAway();
  const QImage ellipse = Settled(kCanvasArea);
  Shot(ellipse, QStringLiteral("balloon_1_ellipse.png"));
  const QRect ellipseBox = InkBox(Ink(blank, ellipse, kCanvasArea));
  ASSERT_FALSE(ellipseBox.isEmpty()) << "no ellipse drawn";
  EXPECT_NEAR(ellipseBox.center().x(), 250, 20);
  EXPECT_NEAR(ellipseBox.center().y(), 230, 20);
  EXPECT_TRUE(NothingUp());

  // Its words in white, as the ellipse is filled with the black of the pen: the
  // colour window's swatch pair swapped.
  ASSERT_TRUE(Up(kColor));
  const QRect color = WindowRect(kColor);
  Click(color.left() + 8 + 10, color.top() + 4 + 10);
  Settle(300);
  // The text tool clicked inside the ellipse opens the text dialog; OK.
  ASSERT_TRUE(PickTool(ToolButton(tools, 14)));
  Click(200, 215);
  ASSERT_TRUE(UpNamed(kTextDialog)) << "no text dialog";
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Hello!")});
  Settle(600);
  Shot(Screen(), QStringLiteral("balloon_2_typing.png"));
  const QRect text = WindowRect(kTextDialog);
  Click(text.right() - 136, text.bottom() - 46);  // OK, left of Cancel
  ASSERT_TRUE(WaitFor([] { return !WindowNamed(kTextDialog); })) << "the text dialog stayed";
  PointerAway();
  const QImage typed = Settled(kCanvasArea);
  Shot(typed, QStringLiteral("balloon_3_typed.png"));
  // The words in white inside the ellipse.
  const QRect inside = ellipseBox.adjusted(8, 8, -8, -8);
  const QRect words = WhiteOnBlack(ellipse, typed, inside);
  ASSERT_FALSE(words.isEmpty()) << "no text drawn";
  EXPECT_GT(words.width(), 60) << "the words are not in the balloon";
  EXPECT_TRUE(NothingUp());

  // The object tool drags the text 30 pixels left and 25 up, still inside.
  ASSERT_TRUE(PickTool(ToolButton(tools, 10)));
  const QPoint grab = words.center();
  Drag(grab, grab + QPoint(-30, -25), 12);
  PointerAway();
  const QImage moved = Settled(kCanvasArea);
  Shot(moved, QStringLiteral("balloon_4_moved.png"));
  const QRect movedWords = WhiteOnBlack(ellipse, moved, inside);
  EXPECT_NEAR(movedWords.left() - words.left(), -30, 3) << "the text did not follow the drag";
  EXPECT_NEAR(movedWords.top() - words.top(), -25, 3) << "the text did not follow the drag";
  EXPECT_NEAR(movedWords.width(), words.width(), 2) << "the text changed on the way";
  EXPECT_NEAR(movedWords.height(), words.height(), 2) << "the text changed on the way";
  EXPECT_TRUE(NothingUp());

  // Undo: the text back in place, then gone, then the ellipse gone.
  UndoButton();
  PointerAway();
  EXPECT_TRUE(WaitFor([&] { return !Differs(typed, Screen(), kCanvasArea); }, 10000)) << "undo left the move";
  Shot(Screen(), QStringLiteral("balloon_5_move_undone.png"));
  UndoButton();
  PointerAway();
  EXPECT_TRUE(WaitFor([&] { return !Differs(ellipse, Screen(), kCanvasArea); }, 10000)) << "undo left the text";
  UndoButton();
  PointerAway();
  EXPECT_TRUE(WaitFor([&] { return !Differs(blank, Screen(), kCanvasArea); }, 10000)) << "undo left the ellipse";
  Shot(Screen(), QStringLiteral("balloon_6_all_undone.png"));
  EXPECT_TRUE(NothingUp());
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

class ArtistWalk3DGuide : public CBalloonWalk {};

TEST_F(ArtistWalk3DGuide, ABoxFromThe3DEditorGuidesAPerspectiveStroke) {
  ASSERT_TRUE(AddVectorLayer()) << "no vector layer";
  const QRect object = WindowRect(kObject);

  // Object > Add > 3D Perspective...: Ctrl+B makes a box; OK places it.
  Click(object.left() + 30, object.top() + 10);
  Settle(300);
  Keys(QStringLiteral("a Up Return"));
  ASSERT_TRUE(Up(kEditor3D)) << "no 3D editor";
  Settle(800);
  const QRect editor = WindowRect(kEditor3D);
  const QRect view(editor.left() + 10, editor.top() + 60, editor.width() - 230, editor.height() - 120);
  const QImage stage = Screen();
  Keys(QStringLiteral("ctrl+b"));
  EXPECT_TRUE(WaitFor([&] { return Differs(stage, Screen(), view); })) << "no box drawn";
  Settle(500);
  Shot(Screen(), QStringLiteral("box3d_1_editor.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kEditor3D).isEmpty(); })) << "the editor stayed";
  PointerAway();
  const QImage placed = Settled(kCanvasArea);
  Shot(placed, QStringLiteral("box3d_2_placed.png"));
  // The box is drawn in green over the guide's grey floor.
  QRect box;
  for (int y = kCanvasArea.top(); y <= kCanvasArea.bottom(); ++y)
    for (int x = kCanvasArea.left(); x <= kCanvasArea.right(); ++x) {
      const QRgb c = placed.pixel(x, y);
      if (qGreen(c) > 150 && qRed(c) < 120 && qBlue(c) < 120) box |= QRect(x, y, 1, 1);
    }
  ASSERT_FALSE(box.isEmpty()) << "no box on the page";
  EXPECT_TRUE(NothingUp());

  // A colour layer over the guide, the pen, and the 3D perspective snap set up on
  // the box.
  Click(layer.left() + 50, layer.bottom() - 19 - 11);
  ASSERT_TRUE(Up(QStringLiteral("(Layer Information|レイヤー情報) \\(Bitmap\\)"))) << "no colour layer";
  ClickTool(tools, 0);
  ASSERT_TRUE(Up(kSnapAny));
  const QRect snap = WindowRect(kSnapAny);
  Click(snap.left() + 26 + 6 * 18 + 9, snap.top() + 6 + 9);
  EXPECT_TRUE(Up(QStringLiteral("(Snap|スナップ): 3D Perspective")));
  Click(snap.left() + 158 + 11, snap.top() + 4 + 11);  // set-up
  const QPoint onBox = box.center();
  Xdo({QStringLiteral("mousemove"), QString::number(onBox.x() - 5), QString::number(onBox.y())});
  Settle(200);
  Xdo({QStringLiteral("mousemove"), QString::number(onBox.x()), QString::number(onBox.y())});
  Settle(300);
  Click(onBox.x(), onBox.y());
  PointerAway();
  const QImage guided = Settled(kCanvasArea);
  Shot(guided, QStringLiteral("box3d_3_guide_chosen.png"));

  // Wavering strokes beside the box, one leftwards and one downwards, each run
  // straight along a line of the guide; undo takes each away.
  struct TGuided {
    const char* name;
    QPoint start, offset;
  };
  const TGuided strokes[] = {{"left", {box.left() - 20, box.bottom() - 10}, {-140, 30}},
                             {"down", {box.right() + 30, box.top() + 10}, {15, 150}}};
  for (const TGuided& g : strokes) {
    Stroke(Wavy(g.start, g.start + g.offset, 25));
    PointerAway();
    const QImage stroked = Settled(kCanvasArea);
    Shot(stroked, QStringLiteral("box3d_4_stroke_%1.png").arg(QLatin1String(g.name)));
    const QList<QPoint> ink = Ink(guided, stroked, kCanvasArea);
    ASSERT_GT(ink.size(), 100) << g.name << ": the stroke laid no ink";
    // The straight line from the start through the ink's farthest point.
    QPoint far = g.start;
    for (const QPoint& p : ink)
      if (std::hypot(p.x() - g.start.x(), p.y() - g.start.y()) >
          std::hypot(far.x() - g.start.x(), far.y() - g.start.y()))
        far = p;
    EXPECT_GT(std::hypot(far.x() - g.start.x(), far.y() - g.start.y()), 60) << g.name << ": the stroke went nowhere";
    EXPECT_LT(FarthestFromLine(ink, g.start, far), 9.0) << g.name << ": the stroke left the guide's line";
    EXPECT_TRUE(NothingUp());
    UndoButton();
    PointerAway();
    EXPECT_TRUE(WaitFor([&] { return !Differs(guided, Screen(), kCanvasArea); }, 10000))
        << g.name << ": undo left the stroke";
  }
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
