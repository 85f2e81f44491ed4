// An artist's walk through the layer palette, the brush palette, the colour window
// and the navigator on a real X display (run under xvfb-run) with real X input from
// xdotool. A stroke on the first layer, the layer duplicated (undone and redone), a
// crossing stroke on the copy, then the copy's opacity, blend mode, clipping and
// masks set from the palette and each checked on the page and undone, and the copy
// merged down. A brush made in the brush palette and deleted again. A colour picked
// from the hue bar and drawn with, the navigator showing it, and the navigator's
// buttons zooming, turning and mirroring the view and putting it back. Nothing may be
// left up. The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <cstdlib>

#include "artist_walk.h"

namespace sarn::e2e {
namespace {

const QString kBrushDesign = QStringLiteral("Brush Design|ブラシのデザイン");

// The crossing strokes: A on the first layer along y = 200, B on the copy along
// x = 260. Probes on each away from the crossing, and the crossing.
const QPoint kAFrom(100, 200), kATo(420, 200);
const QPoint kBFrom(260, 110), kBTo(260, 400);
const QPoint kOnA(150, 200), kOnB(260, 330), kCross(260, 200);

// The caption of the clipping check box in the layer palette's top panel, right of
// the protect box, whose width the longest of its captions gives.
constexpr int kClipX = 130;

// The grey of the page at p, once the canvas has settled.
int GreyAt(QPoint p) {
  PointerAway();
  return qGray(Settled(kCanvasArea).pixel(p));
}

// Undo and redo, through the undo buttons' window (a grip, Undo, Redo).
void RedoButton() {
  const QRect undo = WindowRect(kUndoButtons);
  Click(undo.left() + 24 + 24 + 12, undo.top() + 12);
}

class CPaletteWalk : public CArtistWalk {
 protected:
  // The layer list's rows 0 and 1 as the palette shows them.
  QImage Rows() { return Screen().copy(QRect(layer.left(), layer.top() + kLayerListTop, layer.width() - 20, 80)); }

  // The palette's Layer menu by a click on its title, then `keys`.
  void LayerMenu(const QString& keys) {
    Click(layer.left() + 20, layer.top() + 10);
    Settle(400);
    Keys(keys);
  }

  void CrossedLayers(bool undoRedo);
  void Back(const char* what);

  QImage crossed, twoRows;
};

// A on the first layer, the layer duplicated, B on the copy across A: `crossed` is
// the page then, `twoRows` the layer list. With `undoRedo`, Duplicate is undone and
// redone on the way.
void CPaletteWalk::CrossedLayers(bool undoRedo) {
  ClickTool(tools, 0);
  Drag(kAFrom, kATo, 12);
  ASSERT_LT(GreyAt(kOnA), 60) << "the pen drew nothing";
  const QImage oneRow = Rows();

  // Layer > Duplicate, the eighth item.
  LayerMenu(QStringLiteral("Down Down Down Down Down Down Down Down"));
  Shot(Screen(), QStringLiteral("walk_layer_1_menu.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return Rows() != oneRow; }, 10000)) << "Duplicate added no row";
  Settle(300);
  twoRows = Rows();
  Shot(Screen(), QStringLiteral("walk_layer_2_duplicated.png"));
  EXPECT_TRUE(NothingUp());
  if (undoRedo) {
    UndoButton();
    EXPECT_TRUE(WaitFor([&] { return Rows() == oneRow; }, 10000)) << "undo left the copy";
    RedoButton();
    EXPECT_TRUE(WaitFor([&] { return Rows() == twoRows; }, 10000)) << "redo did not bring the copy back";
  }

  Drag(kBFrom, kBTo, 12);
  ASSERT_LT(GreyAt(kOnB), 60) << "no stroke on the copy";
  PointerAway();
  crossed = Settled(kCanvasArea);
  Shot(crossed, QStringLiteral("walk_layer_3_crossed.png"));
}

void CPaletteWalk::Back(const char* what) {
  UndoButton();
  PointerAway();
  EXPECT_TRUE(WaitFor([&] { return !Differs(crossed, Screen(), kCanvasArea); }, 10000))
      << "undo did not take the " << what << " back";
}

class ArtistWalkLayers : public CPaletteWalk {};

TEST_F(ArtistWalkLayers, DuplicateUndoneAndRedoneOpacityAndBlendMode) {
  ASSERT_NO_FATAL_FAILURE(CrossedLayers(true));

  // The opacity slider at about half: B greys, A (on both layers) stays black.
  Click(layer.left() + 68 + 50, layer.top() + 20 + 36);
  Settle(500);
  Shot(Screen(), QStringLiteral("walk_layer_4_opacity.png"));
  EXPECT_GT(GreyAt(kOnB), 90) << "half opacity left B black";
  EXPECT_LT(GreyAt(kOnB), 190) << "half opacity hid B";
  EXPECT_LT(GreyAt(kOnA), 60);
  EXPECT_TRUE(NothingUp());
  Back("opacity");

  // Blend mode Invert (three below Normal): the copy's A over the first layer's A
  // turns the page white there; B, over the transparent page, blends with nothing.
  Click(layer.left() + 118, layer.top() + 20 + 16);
  Settle(500);
  Keys(QStringLiteral("Down Down Down"));
  Shot(Screen(), QStringLiteral("walk_layer_5_blend_list.png"));
  Keys(QStringLiteral("Return"));
  Settle(500);
  Shot(Screen(), QStringLiteral("walk_layer_6_invert.png"));
  EXPECT_GT(GreyAt(kOnA), 200) << "Invert left A black";
  EXPECT_LT(GreyAt(kOnB), 60) << "Invert changed B over nothing";
  EXPECT_TRUE(NothingUp());
  Back("blend mode");
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

class ArtistWalkLayerMasks : public CPaletteWalk {};

TEST_F(ArtistWalkLayerMasks, ClippingMasksAndMergeDown) {
  ASSERT_NO_FATAL_FAILURE(CrossedLayers(false));

  // Clipping, the panel's second check box: the copy shows only where the layer
  // below has ink, so B stays only on A.
  Click(layer.left() + kClipX, layer.top() + 20 + 51 + 8);
  Settle(500);
  Shot(Screen(), QStringLiteral("walk_layer_7_clipping.png"));
  EXPECT_GT(GreyAt(kOnB), 200) << "clipping left B off A";
  EXPECT_LT(GreyAt(kCross), 60);
  EXPECT_LT(GreyAt(kOnA), 60);
  EXPECT_TRUE(NothingUp());
  Back("clipping");

  // Layer > Mask: the copy, which holds A and B, masks the layer below: where it has
  // ink the first layer is taken away, so A goes, and a mask is not drawn itself.
  // (Rasterize, disabled for a raster layer, is passed over.)
  LayerMenu(QStringLiteral("Down Down Down Down Down Down Down Down Down"));
  Shot(Screen(), QStringLiteral("walk_layer_8_mask_menu.png"));
  Keys(QStringLiteral("Return"));
  Settle(500);
  Shot(Screen(), QStringLiteral("walk_layer_9_mask.png"));
  EXPECT_GT(GreyAt(kOnA), 200) << "the mask left A under its ink";
  EXPECT_GT(GreyAt(kCross), 200) << "the mask left A under its ink";
  EXPECT_GT(GreyAt(kOnB), 200) << "a mask layer is not drawn itself";
  EXPECT_TRUE(NothingUp());
  Back("mask");
  // Mask (Invert): the first layer is kept only under the copy's ink: all of A.
  LayerMenu(QStringLiteral("Down Down Down Down Down Down Down Down Down Down"));
  Keys(QStringLiteral("Return"));
  Settle(500);
  Shot(Screen(), QStringLiteral("walk_layer_10_mask_invert.png"));
  EXPECT_LT(GreyAt(kOnA), 60) << "the inverted mask hid A under its ink";
  EXPECT_LT(GreyAt(kCross), 60) << "the inverted mask hid A under its ink";
  EXPECT_GT(GreyAt(kOnB), 200) << "a mask layer is not drawn itself";
  EXPECT_TRUE(NothingUp());
  Back("inverted mask");

  // Edit > Merge Down: one row, the page as it was; undo: two rows again.
  Click(layer.left() + 20, layer.top() + 10);
  Settle(300);
  Keys(QStringLiteral("Right Return"));
  EXPECT_TRUE(WaitFor([&] { return Rows() != twoRows; }, 10000)) << "Merge Down left two rows";
  Settle(300);
  const QImage oneMerged = Rows();
  Shot(Screen(), QStringLiteral("walk_layer_11_merged.png"));
  PointerAway();
  EXPECT_FALSE(Differs(crossed, Settled(kCanvasArea), kCanvasArea)) << "merging changed the page";
  EXPECT_TRUE(NothingUp());
  UndoButton();
  EXPECT_TRUE(WaitFor([&] { return Rows() != oneMerged; }, 10000)) << "undo did not split the merge";
  Shot(Screen(), QStringLiteral("walk_layer_12_merge_undone.png"));
  PointerAway();
  EXPECT_FALSE(Differs(crossed, Settled(kCanvasArea), kCanvasArea)) << "undoing the merge changed the page";
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}


// Brush > Add... makes a brush at the list's end; Brush > Delete... asks and takes
// it away again: the kept brushes are as before, and the pen draws.
class ArtistWalkBrushes : public CPaletteWalk {};

TEST_F(ArtistWalkBrushes, ABrushMadeAndDeleted) {
  ASSERT_TRUE(Up(kBrushPalette));
  const QRect brush = WindowRect(kBrushPalette);
  const QRect list(brush.left(), brush.top() + 75, brush.width(), brush.height() - 75);
  PointerAway();
  const QImage before = Screen();
  const auto brushMenu = [&](const QString& keys, const QString& shot) {
    Click(brush.left() + 20, brush.top() + 10);
    Settle(400);
    Keys(keys);
    Shot(Screen(), shot);
    Keys(QStringLiteral("Return"));
  };

  brushMenu(QStringLiteral("Down"), QStringLiteral("walk_brush_1_menu_add.png"));
  ASSERT_TRUE(Up(kBrushDesign)) << "no brush design dialog";
  Settle(300);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kBrushDesign).isEmpty(); })) << "the design dialog stayed";
  PointerAway();
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); }, 10000)) << "no new brush in the list";
  Settle(300);
  const QImage added = Screen();
  Shot(added, QStringLiteral("walk_brush_2_added.png"));
  EXPECT_TRUE(NothingUp());

  brushMenu(QStringLiteral("Down Down Down Down Down Down"), QStringLiteral("walk_brush_3_menu_delete.png"));
  ASSERT_TRUE(Up(QStringLiteral("tavrik\\+"))) << "no question before deleting";
  Settle(300);
  Shot(Screen(), QStringLiteral("walk_brush_4_question.png"));
  Keys(QStringLiteral("Return"));
  PointerAway();
  // The brush before it becomes the active one.
  EXPECT_TRUE(WaitFor([&] { return Differs(added, Screen(), list); }, 10000)) << "the list did not change";
  Shot(Screen(), QStringLiteral("walk_brush_5_deleted.png"));
  EXPECT_TRUE(NothingUp());

  ClickTool(tools, 0);
  Drag({120, 300}, {400, 320}, 10);
  PointerAway();
  EXPECT_GT(Ink(blank, Settled(kCanvasArea), kCanvasArea).size(), 100) << "the pen draws nothing after the delete";
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
  const QString kept = ReadFile(home.FilePath(QStringLiteral("config/tavrik++/brush.xml")));
  EXPECT_EQ(kept.count(QStringLiteral("<Brush ")), 19) << "the deleted brush was kept";
  EXPECT_FALSE(kept.contains(QStringLiteral("name=\"NONAME\"")));
}

// A hue from the colour window's hue bar and a shade from its square, drawn with;
// the navigator shows the stroke in that colour and names the undo step; its buttons
// zoom in, turn left, mirror, and Reset Rotation/Flip with 100% put the view back.
class ArtistWalkColourNavigator : public CPaletteWalk {};

TEST_F(ArtistWalkColourNavigator, AColourDrawnSeenInTheNavigatorAndItsButtons) {
  ASSERT_TRUE(Up(kColor) && Up(kNavi));
  const QRect color = WindowRect(kColor);
  const QRect navi = WindowRect(kNavi);
  const int square = color.width() - 61 - 24;
  // The hue bar right of the square, two thirds down: green.
  Click(color.left() + 56 + square + 12, color.top() + 4 + (color.height() - 8) * 2 / 3);
  Settle(300);
  // The square's top-right corner: the pure hue.
  Click(color.left() + 56 + square - 1, color.top() + 4);
  Settle(300);
  Shot(Screen(), QStringLiteral("walk_colour_1_picked.png"));
  const QColor picked(Screen().pixel(color.left() + 8 + 10, color.top() + 4 + 10));
  EXPECT_GT(picked.saturation(), 200) << "no strong colour picked";
  EXPECT_NE(picked.hue(), 0) << "the hue bar did not move from red";

  ClickTool(tools, 0);
  Drag({120, 200}, {400, 330}, 12);
  PointerAway();
  const QImage drawn = Settled(kCanvasArea);
  Shot(drawn, QStringLiteral("walk_colour_2_drawn.png"));
  const auto hueAt = [](const QImage& shot, const QRect& area, int hue) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c(shot.pixel(x, y));
        if (c.saturation() > 120 && std::abs(c.hue() - hue) < 20) ++n;
      }
    return n;
  };
  EXPECT_GT(hueAt(drawn, kCanvasArea, picked.hue()), 100) << "the stroke is not in the picked colour";
  const QRect picture(navi.left() + 4, navi.top() + 30, navi.width() - 8, navi.height() - 30 - 19 - 4);
  EXPECT_TRUE(WaitFor([&] { return hueAt(Screen(), picture, picked.hue()) > 5; }, 10000))
      << "the navigator does not show the stroke";
  Shot(Screen(), QStringLiteral("walk_colour_3_navigator.png"));

  // The navigator's tool bar: zoom in, 100%, then turn left and mirror; Reset
  // Rotation/Flip gives the 100% view back.
  const auto button = [&](int i) {
    const int x = navi.left() + i * 23 + (i >= 3 ? 8 : 0) + 11;
    Click(x, navi.top() + 2 + 11);
    PointerAway();
    return Settled(kCanvasArea);
  };
  const QImage zoomed = button(0);
  Shot(zoomed, QStringLiteral("walk_colour_4_zoom_in.png"));
  EXPECT_TRUE(Differs(drawn, zoomed, kCanvasArea)) << "Zoom In changed nothing";
  const QImage actual = button(2);
  Shot(actual, QStringLiteral("walk_colour_5_100.png"));
  const QImage turned = button(3);
  Shot(turned, QStringLiteral("walk_colour_6_left.png"));
  EXPECT_TRUE(Differs(actual, turned, kCanvasArea)) << "Rotate Left changed nothing";
  const QImage mirrored = button(5);
  Shot(mirrored, QStringLiteral("walk_colour_7_flip.png"));
  EXPECT_TRUE(Differs(turned, mirrored, kCanvasArea)) << "Flip changed nothing";
  const QImage reset = button(6);
  Shot(reset, QStringLiteral("walk_colour_8_reset.png"));
  EXPECT_FALSE(Differs(actual, reset, kCanvasArea)) << "Reset Rotation/Flip did not give the view back";
  EXPECT_TRUE(NothingUp());
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
