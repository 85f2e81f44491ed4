// Event scripts through the pointer dispatch, one per tool: which document
// operations a gesture commits, with which arguments, and which refresh bits it
// returns.

#include <gtest/gtest.h>

#include <functional>

#include "engine/document/manga_select.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_key_state.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

using testing::GestureTest;
using Names = std::vector<std::string>;

// Kinds of step a script sends; kDouble ignores its coordinates and calls the hub's double-click
// handler directly instead of a press helper.
enum class TEv { kDown, kMove, kUp, kDouble };
// One pointer event of a script; button 1 is the default press, 2 is the right button (it fills
// with the background colour below), and hover moves elsewhere pass 0.
struct TStep {
  TEv ev;
  double x = 0;
  double y = 0;
  int button = 1;
};

// One parameter row: the name is printed on failure and becomes the test name, setup picks the
// tool and control options before any event, and calls lists the committed operation names in
// order.
struct TScript {
  const char* row;
  std::function<void(CMangaTool&, CMangaControl&)> setup;
  std::vector<TStep> steps;
  Names calls;
  TFormUpdateFlag lastFlags;  // returned by the last step
};

// Press at a, move to b, release at b.
std::vector<TStep> DragSteps(double ax, double ay, double bx, double by, int button = 1) {
  // The two moves give the tool a midpoint before the end point; DragSteps(10, 10, 50, 40) sends a
  // press at (10, 10), moves to (30, 25) and (50, 40), then a release at (50, 40).
  return {{TEv::kDown, ax, ay, button},
          {TEv::kMove, (ax + bx) / 2, (ay + by) / 2, button},
          {TEv::kMove, bx, by, button},
          {TEv::kUp, bx, by, button}};
}

// Clicks at each point, then a double click at the last (its second press is swallowed).
std::vector<TStep> PolygonSteps(const std::vector<CVector2<double>>& pts) {
  // For kTriangle this gives six click events, the double click, and one more press and release at
  // (50, 40): nine steps in all.
  std::vector<TStep> s;
  for (const auto& p : pts) {
    s.push_back({TEv::kDown, p.x, p.y});
    s.push_back({TEv::kUp, p.x, p.y});
  }
  // The double click step carries the default (0, 0), which the loop never reads.
  s.push_back({TEv::kDouble});
  // The trailing press and release follow the double click; rows expect them to add no point and
  // commit no second operation, so each polygon row lists one call.
  s.push_back({TEv::kDown, pts.back().x, pts.back().y});
  s.push_back({TEv::kUp, pts.back().x, pts.back().y});
  return s;
}

// Three distinct points, so every polygon row commits a shape with more than two corners.
const std::vector<CVector2<double>> kTriangle{{10, 10}, {50, 10}, {50, 40}};

class ToolScripts : public GestureTest, public ::testing::WithParamInterface<TScript> {};

TEST_P(ToolScripts, CommitTheRowsOperations) {
  const TScript& s = GetParam();
  // Setup runs once before the first event, so the tool and its options hold for the whole script.
  s.setup(tool, control);
  TFormUpdateFlag last = 0;
  // -1 means no double click happened; it lets the check below choose between the double click's
  // bits and the last release's.
  TFormUpdateFlag afterDouble = -1;
  for (const TStep& st : s.steps) {
    switch (st.ev) {
      case TEv::kDown:
        last = Down(st.x, st.y, st.button);
        break;
      case TEv::kMove:
        last = Move(st.x, st.y, st.button);
        break;
      case TEv::kUp:
        last = Up(st.x, st.y, st.button);
        break;
      case TEv::kDouble:
        // Kept apart from last because the swallowed press and release after it overwrite last.
        last = afterDouble = hub.OnMouseDouble();
        break;
    }
  }
  // Whole-list equality also proves nothing extra was committed; the freehand, eraser and dot pen
  // rows expect an empty list.
  EXPECT_EQ(ops.Names(), s.calls) << s.row;
  // Polygon rows report the double click's bits; the others the release's.
  EXPECT_EQ(afterDouble != -1 ? afterDouble : last, s.lastFlags) << s.row;
  // Every script must end with no button held and the polygon point list emptied, whether the
  // gesture committed or not.
  EXPECT_FALSE(hub.mouse->buttonDown);
  EXPECT_TRUE(hub.polygonPoints.empty());
}

// Each row names the tool, the operations its gesture commits and the bits the final step returns;
// with the normal brush, lineMode picks the figure named in the row.
INSTANTIATE_TEST_SUITE_P(
    Rows, ToolScripts,
    ::testing::Values(
        TScript{"brush freehand",
                [](CMangaTool& t, CMangaControl&) { t.SetBrushNormal(); },
                DragSteps(50, 50, 90, 70),
                {},
                0},
        TScript{"eraser",
                [](CMangaTool& t, CMangaControl&) { t.SetBrushEraser(); },
                DragSteps(50, 50, 90, 70),
                {},
                0},
        TScript{"dot pen",
                [](CMangaTool& t, CMangaControl&) { t.SetBrushDot(); },
                DragSteps(50, 50, 90, 70),
                {},
                0},
        TScript{"brush line",
                [](CMangaTool& t, CMangaControl& c) {
                  t.SetBrushNormal();
                  // A straight-line brush drag commits one EventFillBrush rather than a freehand
                  // stroke, and its release returns 0.
                  c.lineMode = 1;
                },
                DragSteps(10, 10, 50, 12),
                {"EventFillBrush"},
                0},
        TScript{"brush rectangle",
                [](CMangaTool& t, CMangaControl& c) {
                  t.SetBrushNormal();
                  c.lineMode = 4;
                },
                DragSteps(10, 10, 50, 40),
                {"EventFillBrush"},
                0},
        TScript{"brush ellipse",
                [](CMangaTool& t, CMangaControl& c) {
                  t.SetBrushNormal();
                  c.lineMode = 5;
                },
                DragSteps(10, 10, 50, 40),
                {"EventFillBrush"},
                0},
        TScript{"brush polyline",
                [](CMangaTool& t, CMangaControl& c) {
                  t.SetBrushNormal();
                  // Modes 2 and 6 take their points by clicking, so these rows use PolygonSteps
                  // and check the double click's bits.
                  c.lineMode = 2;
                },
                PolygonSteps(kTriangle),
                {"EventFillBrush"},
                0x8013},
        TScript{"brush curve",
                [](CMangaTool& t, CMangaControl& c) {
                  t.SetBrushNormal();
                  c.lineMode = 6;
                },
                PolygonSteps(kTriangle),
                {"EventFillBrush"},
                0x8013},
        TScript{"fill rectangle",
                [](CMangaTool& t, CMangaControl&) { t.SetFillRect(); },
                DragSteps(10, 10, 50, 40),
                {"EventFillRect"},
                0x8081},
        TScript{"fill ellipse",
                [](CMangaTool& t, CMangaControl&) { t.SetFillEllipse(); },
                DragSteps(10, 10, 50, 40),
                {"EventFillEllipse"},
                0x8081},
        TScript{"fill rectangular frame",
                [](CMangaTool& t, CMangaControl&) { t.SetFillFrameRect(); },
                DragSteps(10, 10, 50, 40),
                {"EventFillFrameRect"},
                0x8081},
        TScript{"fill polygon",
                [](CMangaTool& t, CMangaControl&) { t.SetFillPolygon(); },
                PolygonSteps(kTriangle),
                {"EventFillPolygon"},
                0x8013},
        TScript{"fill line",
                [](CMangaTool& t, CMangaControl&) { t.SetFillLine(); },
                PolygonSteps(kTriangle),
                {"EventFillLine"},
                0x8013},
        TScript{"fill frame",
                [](CMangaTool& t, CMangaControl&) { t.SetFillFrame(); },
                PolygonSteps(kTriangle),
                {"EventFillFrame"},
                0x8013},
        TScript{"fill bucket",
                [](CMangaTool& t, CMangaControl&) { t.SetFillBucket(); },
                {{TEv::kDown, 30, 30}, {TEv::kUp, 30, 30}},
                {"EventFillBucket"},
                0x23},
        TScript{"panel division",
                [](CMangaTool& t, CMangaControl&) { t.SetDiv(); },
                DragSteps(10, 10, 50, 12),
                {"EventDivFrame"},
                0x80a1},
        TScript{"select rectangle",
                [](CMangaTool& t, CMangaControl&) { t.SetSelectRect(); },
                DragSteps(10, 10, 50, 40),
                {"EventSelectRect"},
                0},
        TScript{"select ellipse",
                [](CMangaTool& t, CMangaControl&) { t.SetSelectEllipse(); },
                DragSteps(10, 10, 50, 40),
                {"EventSelectEllipse"},
                0},
        TScript{"select polygon",
                [](CMangaTool& t, CMangaControl&) { t.SetSelectPolygon(); },
                PolygonSteps(kTriangle),
                {"EventSelectPolygon"},
                0x8013},
        TScript{"select lasso",
                [](CMangaTool& t, CMangaControl&) { t.SetSelectRope(); },
                DragSteps(10, 10, 50, 40),
                {"EventSelectPolygon"},
                0x8013},
        TScript{"select wand",
                [](CMangaTool& t, CMangaControl&) { t.SetSelectWand(); },
                {{TEv::kDown, 30, 30}, {TEv::kUp, 30, 30}},
                {"EventSelectWand"},
                0x220},
        TScript{"move layer",
                [](CMangaTool& t, CMangaControl&) { t.SetMove(); },
                DragSteps(10, 10, 50, 40),
                {"EventLayerMove"},
                0},
        TScript{"view hand",
                [](CMangaTool& t, CMangaControl&) { t.SetViewMove(); },
                DragSteps(10, 10, 50, 40),
                {},
                fuNaviView},
        TScript{"view rotate",
                [](CMangaTool& t, CMangaControl&) { t.SetViewRot(); },
                DragSteps(10, 10, 50, 40),
                {},
                fuNaviView},
        TScript{"colour picker",
                [](CMangaTool& t, CMangaControl&) { t.SetViewSpoit(); },
                {{TEv::kDown, 30, 30}, {TEv::kUp, 30, 30}},
                {},
                0},
        TScript{"zoom in",
                [](CMangaTool& t, CMangaControl&) { t.SetViewZoomIn(); },
                {{TEv::kDown, 30, 30}, {TEv::kUp, 30, 30}},
                {},
                0x200014},
        TScript{"zoom out",
                [](CMangaTool& t, CMangaControl&) { t.SetViewZoomOut(); },
                {{TEv::kDown, 30, 30}, {TEv::kUp, 30, 30}},
                {},
                0x200014},
        TScript{"measuring ruler",
                [](CMangaTool& t, CMangaControl&) { t.SetViewRuler(); },
                DragSteps(10, 10, 50, 40),
                {},
                0},
        TScript{"gradient",
                [](CMangaTool& t, CMangaControl&) { t.SetGrad(); },
                DragSteps(10, 10, 50, 40),
                {"EventFillGrad"},
                0x8291},
        TScript{
            "extension line",
            [](CMangaTool& t, CMangaControl&) {
              // The extension tool has no setter here, so its kind and id are written directly; id
              // 0 commits EventFillBrush like the line rows.
              t.kind = CMangaTool::kExt;
              t.extId = 0;
            },
            DragSteps(10, 10, 50, 12),
            {"EventFillBrush"},
            0}),
    [](const ::testing::TestParamInfo<TScript>& info) {
      // Spaces become underscores because test names may hold only letters, digits and
      // underscores; "fill rectangle" becomes fill_rectangle.
      std::string n = info.param.row;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// ---- the arguments the rows pass

TEST_F(GestureTest, ShapeCommitsPassTheDragAndTheToolOptions) {
  // Colour and fill alpha are set before the drag so the commit can be checked to carry them.
  control.SetColor(TBpp32(0x10, 0x20, 0x30, 0xFF));
  control.fillAlpha = 128;
  tool.SetFillRect();
  Drag(10, 10, 50, 40);
  const testing::TOpCall* c = ops.Last("EventFillRect");
  ASSERT_NE(c, nullptr);
  // From (10, 10) to (50, 40): origin 10, 10, width 40 and height 30, the size again, then the
  // fill alpha 128.
  EXPECT_EQ(c->args, (std::vector<double>{10, 10, 40, 30, 40, 30, 128}));
  EXPECT_EQ(c->color, control.Color());

  // The right button fills with the background colour; a transparent fill with 0.
  Drag(10, 10, 50, 40, 2);
  // Button 2 repeats the same drag; only the colour passed changes.
  EXPECT_EQ(ops.Last("EventFillRect")->color, control.ColorBG());
  control.transparentColor = true;
  Drag(10, 10, 50, 40);
  // The transparent option passes the default-constructed colour instead of either foreground or
  // background.
  EXPECT_EQ(ops.Last("EventFillRect")->color, TBpp32());

  tool.SetFillBucket();
  control.transparentColor = false;
  // The bucket's extension reaches the last argument: the press (30, 31), then 255, then 3.
  control.bucketExtend = 3;
  Click(30, 31);
  c = ops.Last("EventFillBucket");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->args, (std::vector<double>{30, 31, 255, 3}));

  tool.SetSelectWand();
  control.wandExtend = 2;
  // Shift is held only for this click; it turns the wand's third argument to 1, and wandExtend 2
  // comes last.
  Hold(CMangaKeyState::kShift);
  Click(20, 21);
  Release(CMangaKeyState::kShift);
  EXPECT_EQ(ops.Last("EventSelectWand")->args, (std::vector<double>{20, 21, 1, 2}));
}

// A drag from (10, 10) to (50, 10) has height 0, so the fill rectangle commits nothing, while a
// selection click still commits a rectangle of size 0 at the press point.
TEST_F(GestureTest, ZeroAreaFillRectangleCommitsNothingButAClickSelectsAnEmptyRectangle) {
  tool.SetFillRect();
  Drag(10, 10, 50, 10);
  EXPECT_TRUE(ops.calls.empty());
  tool.SetSelectRect();
  Click(20, 20);
  ASSERT_EQ(ops.Names(), Names{"EventSelectRect"});
  EXPECT_EQ(ops.calls[0].args, (std::vector<double>{20, 20, 0, 0, 0, 0, 0}));
}

// Without Shift the gradient runs exactly from press to release; with Shift, (50, 20) becomes (50,
// 10), because the horizontal travel of 40 beats the vertical 10.
TEST_F(GestureTest, GradientIsAxisLockedOnlyWithShiftAndReturnsItsBitsEvenWhenRefused) {
  tool.SetGrad();
  Drag(10, 10, 50, 20);
  EXPECT_EQ(ops.Last("EventFillGrad")->args, (std::vector<double>{10, 10, 50, 20}));
  Hold(CMangaKeyState::kShift);
  EXPECT_EQ(Drag(10, 10, 50, 20), 0x8291);
  Release(CMangaKeyState::kShift);
  EXPECT_EQ(ops.Last("EventFillGrad")->args, (std::vector<double>{10, 10, 50, 10}));
  // A locked layer refuses the drag; the bits come all the same.
  ops.calls.clear();
  // Locking the active layer makes the drag commit nothing, yet it returns the same bits as a
  // committed gradient.
  doc.ActiveLayer()->locked = true;
  EXPECT_EQ(Drag(10, 10, 50, 20), 0x8291);
  EXPECT_TRUE(ops.calls.empty());
}

// The reverse of the gradient rule: unheld, (50, 20) locks to (50, 10) since 40 across beats 10
// down; Shift frees it.
TEST_F(GestureTest, PanelDivisionIsAxisLockedUnlessShiftIsHeld) {
  tool.SetDiv();
  Drag(10, 10, 50, 20);
  EXPECT_EQ(ops.Last("EventDivFrame")->args, (std::vector<double>{10, 10, 50, 10, 0}));
  Hold(CMangaKeyState::kShift);
  Drag(10, 10, 50, 20);
  Release(CMangaKeyState::kShift);
  EXPECT_EQ(ops.Last("EventDivFrame")->args, (std::vector<double>{10, 10, 50, 20, 0}));
}

// Points snap to pixels, so (10.2, 9.9) lands where (10, 10) did and adds none; each right press
// drops the last point.
TEST_F(GestureTest, PolygonEntryAddsOnePointPerSnappedPlaceAndRightPressRemoves) {
  tool.SetFillPolygon();
  Click(10, 10);
  Click(10.2, 9.9);  // snaps to the same pixel
  EXPECT_EQ(hub.polygonPoints.size(), 1u);
  Click(50, 10);
  EXPECT_EQ(hub.polygonPoints.size(), 2u);
  Click(0, 0, 2);
  ASSERT_EQ(hub.polygonPoints.size(), 1u);
  // Removing the last point must redraw so the band leading from it disappears.
  const int before = view.redraws;
  Click(0, 0, 2);
  EXPECT_TRUE(hub.polygonPoints.empty());
  EXPECT_GT(view.redraws, before);  // removing the only point redraws (the band goes)
}

// Mode 3 closes the brush polygon: three clicked points plus a copy of the first give four, first
// equal to last.
TEST_F(GestureTest, DoubleClickCommitsThePolygonOnceAndTheBrushPolygonIsClosed) {
  tool.SetBrushNormal();
  control.lineMode = 3;
  Click(10, 10);
  Click(50, 10);
  DoubleClick(50, 40);
  ASSERT_EQ(ops.Names(), Names{"EventFillBrush"});
  const testing::TOpCall& c = ops.calls[0];
  ASSERT_EQ(c.points.size(), 4u);
  EXPECT_EQ(c.points.front().x, c.points.back().x);
  EXPECT_EQ(c.points.front().y, c.points.back().y);
  // A polygon brush commit passes two zero arguments.
  EXPECT_EQ(c.args, (std::vector<double>{0, 0}));
  EXPECT_TRUE(hub.polygonPoints.empty());
}

// The rectangle runs through its four corners and back to the first, five points in all.
TEST_F(GestureTest, DotPenRectangleCornersSitOnPixelCentres) {
  tool.SetBrushDot();
  control.lineMode = 4;
  control.dotSize = 1;
  Down(10.2, 10.7);
  Move(20.5, 30.4);
  Up(20.5, 30.4);
  const testing::TOpCall* c = ops.Last("EventFillBrush");
  ASSERT_NE(c, nullptr);
  // x corners 10.5 and 21.5, y corners 11.5 and 30.5; the far corner is then
  // pulled in by the dot size.
  const TPointList want{{10.5, 11.5}, {20.5, 11.5}, {20.5, 29.5}, {10.5, 29.5}, {10.5, 11.5}};
  ASSERT_EQ(c->points.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(c->points[i].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(c->points[i].y, want[i].y) << i;
  }
}

// From the centre, a drag from (100, 100) to (120, 110) gives half-sizes 20 and 10, so the
// rectangle starts at (80, 90) with size 40 by 20.
TEST_F(GestureTest, FromCentreAndFixedAspectRectangles) {
  tool.SetFillRect();
  control.fillCenter = true;
  Drag(100, 100, 120, 110);
  EXPECT_EQ(ops.Last("EventFillRect")->args, (std::vector<double>{80, 90, 40, 20, 40, 20, 255}));
  control.fillCenter = false;
  control.fillAspect = true;
  // Only the second drag is checked; this one proves a drag leaving the top after an inside press
  // leaves no state behind.
  Drag(0, 0, 30, -10);  // the pointer leaves the top: the press is inside
  Drag(10, 40, 40, 30);
  // Fixed aspect: a drag from (10, 40) to (40, 30) moves 30 across and 10 up, so it becomes a
  // square of 30 with the height keeping its upward sign.
  EXPECT_EQ(ops.Last("EventFillRect")->args, (std::vector<double>{10, 40, 30, -30, 30, 30, 255}));
}

// A press on a selected pixel moves the selection: the offset of 13.4 and 5.6 commits rounded to
// 13 and 6, and the drag flag is cleared on release.
TEST_F(GestureTest, SelectionDragMovesTheSelectionInsteadOfSelecting) {
  CMangaSelect* sel = doc.ActiveSelect();
  ASSERT_NE(sel, nullptr);
  TBpp8 on;
  on.v = 255;
  sel->mask.PixelSet(20, 20, on);
  tool.SetSelectRect();
  Drag(20, 20, 33.4, 25.6);
  ASSERT_EQ(ops.Names(), Names{"EventSelectMove"});
  EXPECT_EQ(ops.calls[0].args, (std::vector<double>{13, 6}));
  EXPECT_FALSE(hub.mouse->selectMoveDrag);
}

// With a selection on the raster layer the move tool commits a part move; on a vector layer it
// moves the layer, and the rotate tool rotates it.
TEST_F(GestureTest, MoveToolLiftsASelectedPartOnARasterLayerAndMovesAVectorLayer) {
  CMangaSelect* sel = doc.ActiveSelect();
  TBpp8 on;
  on.v = 255;
  sel->mask.PixelSet(20, 20, on);
  tool.SetMove();
  Drag(20, 20, 40, 30);
  EXPECT_EQ(ops.Names(), Names{"EventLayerMovePart"});
  ops.calls.clear();
  // A lift that was refused ends the press: no button is held (the message box that
  // says why may take the release), and the drag and the release commit no part and
  // move no layer.
  view.refuseLift = true;
  // The refused lift must end the press at once, or the following move and release would commit a
  // part move.
  Down(20, 20);
  EXPECT_FALSE(hub.mouse->buttonDown);
  EXPECT_FALSE(hub.mouse->movingPart);
  Move(30, 25);
  Up(40, 30);
  EXPECT_TRUE(ops.Names().empty());
  view.refuseLift = false;
  int index = -1;
  ASSERT_NE(doc.AddLayerVector(&index, false), nullptr);
  doc.SetActive(index);
  Drag(20, 20, 40, 30);
  EXPECT_EQ(ops.Names(), Names{"EventLayerMove"});
  // The vector layer move passes the single argument 1.
  EXPECT_EQ(ops.calls[0].args, (std::vector<double>{1}));
  tool.SetRot();
  ops.calls.clear();
  Drag(20, 20, 40, 30);
  EXPECT_EQ(ops.Names(), Names{"EventLayerRotate"});
}

// The path tool's returned bits are whatever EventPathRect returns, combined with the tool's own
// 0x8080.
TEST_F(GestureTest, PathToolRubberBandSelectsObjects) {
  int index = -1;
  ASSERT_NE(doc.AddLayerVector(&index, false), nullptr);
  doc.SetActive(index);
  tool.SetPath();
  // The recorder is told to return fuObjectView from this operation so the combined bits can be
  // checked.
  ops.results["EventPathRect"] = fuObjectView;
  EXPECT_EQ(Drag(10, 10, 50, 40), fuObjectView | 0x8080);
  EXPECT_EQ(ops.Last("EventPathRect")->args, (std::vector<double>{10, 10, 40, 30, 0}));
}

// With no points entered, a lasso double click commits a selection clear instead of a polygon.
TEST_F(GestureTest, LassoDoubleClickClearsTheSelection) {
  tool.SetSelectRope();
  hub.OnMouseDouble();
  EXPECT_EQ(ops.Names(), Names{"EventSelectClear"});
}

// x 400 and y 300 already lie outside, as do negatives down to -0.5; such a press sets no button,
// so the later move and release commit nothing.
TEST_F(GestureTest, PressesOutsideTheClientAreaDoNothing) {
  tool.SetFillRect();
  for (const auto& p : std::vector<CVector2<double>>{{400, 10}, {-1, 10}, {10, 300}, {10, -0.5}}) {
    EXPECT_EQ(Down(p.x, p.y), 0);
    EXPECT_FALSE(hub.mouse->buttonDown);
    Move(50, 40);
    EXPECT_EQ(Up(50, 40), 0);
  }
  EXPECT_TRUE(ops.calls.empty());
}

// Ctrl and Alt together give key state 3, where a drag resizes the pen instead of drawing.
TEST_F(GestureTest, PenSizeDragScalesWithZoomAndAClickRestoresTheSavedWidth) {
  tool.SetBrushNormal();
  control.normalInfo.width = 20.0;
  control.normalInfo.savedWidth = 20.0;
  Hold(CMangaKeyState::kCtrl);
  Hold(CMangaKeyState::kAlt);
  ASSERT_EQ(hub.keyState, 3);
  Down(100, 100);
  EXPECT_EQ(Move(200, 100), fuBrushControl);
  EXPECT_DOUBLE_EQ(control.normalInfo.width, 45.0);  // 100 px add 25 at zoom 1
  Up(200, 100);
  control.normalInfo.width = 120.0;
  Down(100, 100);
  Move(200, 100);
  // From width 120, the same 100 pixel drag adds 50 instead of 25, because the width is above 100.
  EXPECT_DOUBLE_EQ(control.normalInfo.width, 170.0);  // 50 above width 100
  EXPECT_EQ(Up(200, 100) & 0x404, 0x404);
  Down(100, 100);
  Up(100, 100);
  // A press and release without travel puts the width back to savedWidth, 20.
  EXPECT_DOUBLE_EQ(control.normalInfo.width, 20.0);  // a click restores the saved width
}

// Space and Ctrl give key state 6, the stepwise zoom drag: from the press at y 200, 60 pixels up
// does nothing and 61 zooms in once; from that step at y 139, 30 more does nothing and 31 zooms
// again.
TEST_F(GestureTest, StepwiseZoomDragNeedsSixtyThenThirtyOnePixels) {
  tool.SetBrushNormal();
  Hold(CMangaKeyState::kSpace);
  Hold(CMangaKeyState::kCtrl);
  ASSERT_EQ(hub.keyState, 6);
  Down(100, 200);
  view.calls.clear();
  EXPECT_EQ(Move(100, 140), 0);  // 60: not yet
  EXPECT_EQ(Move(100, 139), 0x200014);
  EXPECT_EQ(Move(100, 109), 0);  // 30 from the last step
  EXPECT_EQ(Move(100, 108), 0x200014);
  int zooms = 0;
  for (const std::string& c : view.calls) zooms += c == "ZoomIn";
  EXPECT_EQ(zooms, 2);
  // Each zoom step is centred on the press point, not on the pointer.
  EXPECT_DOUBLE_EQ(view.lastX, 100);  // about the press point
  EXPECT_DOUBLE_EQ(view.lastY, 200);
  // After a drag zoom the release adds no step.
  view.calls.clear();
  // The release after a drag zoom must not add its own click zoom.
  Up(100, 108);
  EXPECT_TRUE(std::find(view.calls.begin(), view.calls.end(), "ZoomIn") == view.calls.end());
}

// A press at (700, 20) lies inside the widened client area but off the 400 by 300 document, so the
// colour stays unchanged and the press returns 0.
TEST_F(GestureTest, ColourPickOutsideTheCanvasReadsNothing) {
  tool.SetViewSpoit();
  control.SetColor(TBpp32(1, 2, 3, 255));
  view.clientWidth = 1000;  // the client area reaches past the 400 x 300 document
  EXPECT_EQ(Down(700, 20), 0);
  Up(700, 20);
  EXPECT_EQ(control.Color(), TBpp32(1, 2, 3, 255));
  EXPECT_EQ(hub.DoSpoit(0, 0), 0);
  // On the document the same tool returns fuColorSpoit.
  EXPECT_EQ(Down(20, 20), fuColorSpoit);
  Up(20, 20);
}

// Holding Alt with the stamp gives key state 9; the press at (40, 50) records the source, and the
// first press after that sets the offset.
TEST_F(GestureTest, StampSourceThenFirstPressSetsTheOffset) {
  tool.SetBrushStamp();
  EXPECT_FALSE(hub.mouse->stampSourceSet);
  Hold(CMangaKeyState::kAlt);
  ASSERT_EQ(hub.keyState, 9);
  EXPECT_EQ(Down(40, 50) & fuToolbarView, fuToolbarView);
  EXPECT_TRUE(hub.mouse->stampSourceSet);
  Up(40, 50);
  Release(CMangaKeyState::kAlt);
  EXPECT_TRUE(hub.mouse->stampPending);
  Down(100, 90);
  EXPECT_EQ(Move(101, 91) & fuToolbarView, 0);  // drawing: the move ends in the brush road
  Up(101, 91);
  EXPECT_FALSE(hub.mouse->stampPending);
  EXPECT_TRUE(hub.mouse->stampSourceSet);  // the source stays for the previews
  CBrushInfo* b = hub.brush->CurrentBrush();
  // The offset is source minus first press: 40 - 100 = -60 and 50 - 90 = -40.
  EXPECT_EQ(b->stampOffsetX, -60);
  EXPECT_EQ(b->stampOffsetY, -40);
  // Once the stroke ends, hovering returns the toolbar bits again.
  EXPECT_EQ(Move(120, 120) & fuToolbarView, fuToolbarView);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Unturned, a drag from (50, 40) back to (10, 10) keeps the press as origin with a signed size of
// -40 by -30, then the unsigned 40 by 30.
TEST_F(GestureTest, RotatedViewRectanglesAreScreenAligned) {
  tool.SetSelectRect();
  Drag(50, 40, 10, 10);
  EXPECT_EQ(ops.Last("EventSelectRect")->args, (std::vector<double>{50, 40, -40, -30, 40, 30, 0}));
  // Turned, the rectangle is given by its centre and its on-screen size.
  view.angle = 0.5;
  Drag(50, 40, 10, 10);
  EXPECT_EQ(ops.Last("EventSelectRect")->args, (std::vector<double>{10, 10, 40, 30, 40, 30, 0}));
  double x, y, w, h;
  hub.mouse->GetBrushRect(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<double>{x, y, w, h}), (std::vector<double>{10, 10, 40, 30}));
}

// Hovering with button 0 far off the canvas, or at its last fractional pixel, must still leave a
// caption; Cursor is called at each point as well.
TEST_F(GestureTest, CaptionsOffTheCanvasReadNoPixels) {
  view.clientWidth = 5000;
  view.clientHeight = 5000;
  tool.SetViewSpoit();
  for (const auto& p : std::vector<CVector2<double>>{{4000, 20}, {20, 4000}, {-3, -3}, {399.5, 299.5}}) {
    Move(p.x, p.y, 0);
    EXPECT_FALSE(hub.captionCoord.empty());
    (void)hub.Cursor();
  }
  tool.SetBrushNormal();
  // With A held over the brush, the off-canvas caption shows the bracket pair and no pixel value.
  Hold(CMangaKeyState::kA);
  Move(4000, 4000, 0);
  EXPECT_NE(hub.captionCoord.find(u" [ ]"), std::u16string::npos);
  Release(CMangaKeyState::kA);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// dragZoomDir 1 makes the zoom drag horizontal: 161 - 100 = 61 pixels to the right zooms in, and
// moving 61 back zooms out and ends with ResetMargin.
TEST_F(GestureTest, HorizontalZoomDragZoomsInToTheRight) {
  system.dragZoomDir = 1;
  tool.SetBrushNormal();
  Hold(CMangaKeyState::kSpace);
  Hold(CMangaKeyState::kCtrl);
  Down(100, 100);
  view.calls.clear();
  EXPECT_EQ(Move(100, 0), 0);  // vertical travel counts for nothing now
  EXPECT_EQ(Move(161, 0), 0x200014);
  EXPECT_EQ(view.calls.front(), "ZoomIn");
  Move(100, 0);  // 61 back from the last step
  EXPECT_EQ(view.calls.back(), "ResetMargin");
  EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "ZoomOut"), view.calls.end());
  Up(100, 0);
}

// The double click sets the angle to 0; rotation drags are ignored until half a second has passed
// since that reset.
TEST_F(GestureTest, HandRotationRestsForHalfASecondAfterTheResetDoubleClick) {
  tool.SetViewRot();
  view.angle = 1.0;
  EXPECT_EQ(hub.OnMouseDouble() & fuNaviView, fuNaviView);
  EXPECT_EQ(view.angle, 0.0);
  Down(300, 150);
  Move(200, 250);  // a quarter turn about the client centre, ignored for now
  EXPECT_EQ(view.angle, 0.0);
  Up(200, 250);
  // Moving the recorded tick 600 ms back passes the half-second rest without waiting.
  hub.mouse->rotateResetTick -= 600;  // as if the reset were 600 ms ago
  Down(300, 150);
  Move(200, 250);
  EXPECT_NE(view.angle, 0.0);
  Up(200, 250);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A 2 pixel step from 100 averages to 101 at zoom 1, but at zoom 2 the filter is off and the point
// stays at 102.
TEST_F(GestureTest, JitterFilterAveragesShortStepsOnlyBelowZoomTwo) {
  tool.SetBrushNormal();
  control.tabletAsMouse = true;  // a brush the pointer drives: one point suffices
  struct Case {
    double zoom;
    double filtered;
  };
  for (const Case& c : {Case{1.0, 101.0}, Case{2.0, 102.0}}) {
    view.zoom = c.zoom;
    Down(100, 100);
    ASSERT_GE(control.stroke.Count(), 1);
    Move(102, 100);  // 2 client pixels from the last filtered point
    EXPECT_DOUBLE_EQ(hub.mouse->filteredX, c.filtered) << c.zoom;
    Up(102, 100);
  }
}

// A right click picks the colour only with rightSpoit on; the blank page gives white.
TEST_F(GestureTest, RightButtonPicksTheColourOnlyWithTheOptionAndNoPolygonEntry) {
  control.SetColor(TBpp32(1, 2, 3, 255));
  tool.SetFillPolygon();
  EXPECT_EQ(Click(30, 30, 2), 0);
  system.rightSpoit = true;
  EXPECT_EQ(Click(30, 30, 2), fuColorSpoit);
  EXPECT_EQ(control.Color(), TBpp32(255, 255, 255, 255));  // the white page
  control.SetColor(TBpp32(1, 2, 3, 255));
  Click(10, 10);
  // Once a polygon point exists, the right click removes it instead of picking, so the colour
  // stays.
  EXPECT_EQ(Click(30, 30, 2), 0);
  EXPECT_EQ(control.Color(), TBpp32(1, 2, 3, 255));
}

}  // namespace
}  // namespace sarn
