// Handles edited in place: vertices and whole objects of a vector layer, and the
// floating transform's box.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/anchor_info.h"
#include "engine/input/manga_key_state.h"
#include "engine/vector/manga_vector.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

// Puts a fresh vector layer on top of the fixture's canvas, makes it active and picks the path
// tool, so every test starts with an empty object list under the path tool.
class HandlesTest : public testing::GestureTest {
 protected:
  CMangaLayer* vectors = nullptr;
  void SetUp() override {
    GestureTest::SetUp();
    int index = -1;
    vectors = doc.AddLayerVector(&index, false);
    ASSERT_NE(vectors, nullptr);
    doc.SetActive(index);
    tool.SetPath();
  }
  // Appends an object at the end of the layer's list, so objects added later sit above earlier
  // ones, and sets its type and points directly without recording anything.
  CMangaVector* Add(TVectorType type, std::vector<CVector2<double>> points) {
    CMangaVector* v = doc.AddVector(vectors, vectors->vectors.Count());
    v->prop.type = type;
    v->points = std::move(points);
    return v;
  }
  // Hover, press, drag and release with the path tool.
  void DragHandle(double x0, double y0, double x1, double y1) {
    // The hover with button 0 comes first because the press acts on what the last hover found; a
    // press without it would see a stale anchor.
    Move(x0, y0, 0);
    Down(x0, y0);
    Move(x1, y1);
    Up(x1, y1);
  }
};

// Vertex 0 is 3 away from (103, 100) and vertex 1 only 1, so vertex 1 is taken; at (102, 100) both
// are 2 away and the tie keeps vertex 0, and (120, 120) is out of reach of every vertex.
TEST_F(HandlesTest, TheStrictlyNearerVertexIsGrabbed) {
  Add(kVectorPolygon, {{100, 100}, {104, 100}, {150, 150}});
  Move(103, 100, 0);
  EXPECT_TRUE(hub.anchor.nearVertex);
  EXPECT_EQ(hub.anchor.vertex, 1);
  Move(102, 100, 0);  // equal distance: the first found stays
  EXPECT_EQ(hub.anchor.vertex, 0);
  Move(120, 120, 0);
  EXPECT_FALSE(hub.anchor.nearVertex);
}

TEST_F(HandlesTest, VertexDragMovesThePointAndPushesOneRecord) {
  CMangaVector* v = Add(kVectorPolygon, {{100, 100}, {200, 100}, {150, 180}});
  // The drag must add exactly one undo change and exactly one recorded operation, both for the
  // whole gesture and none for each move.
  const int before = undo.changeCount;
  DragHandle(200, 100, 220, 110);
  EXPECT_EQ(v->points[1].x, 220);
  EXPECT_EQ(v->points[1].y, 110);
  EXPECT_EQ(undo.changeCount, before + 1);
  EXPECT_EQ(ops.Names(), (std::vector<std::string>{"VectorEdit"}));
}

TEST_F(HandlesTest, DeletingRespectsTheLeastPointCounts) {
  CMangaVector* tri = Add(kVectorPolygon, {{100, 100}, {200, 100}, {150, 180}});
  // Path mode 2 deletes the clicked vertex, but a polygon keeps at least three points and a line
  // at least two; the triangle stays at 3 and the three-point line drops to 2.
  tool.pathMode = 2;
  Move(200, 100, 0);
  Click(200, 100);
  EXPECT_EQ(tri->points.size(), 3u);
  vectors->vectors.ClearSelection();
  CMangaVector* line = Add(kVectorLine, {{10, 10}, {50, 10}, {90, 10}});
  Move(50, 10, 0);
  Click(50, 10);
  EXPECT_EQ(line->points.size(), 2u);
}

TEST_F(HandlesTest, RectangleTopLeftDraggedPastBottomRightFlipsToPositiveSize) {
  CMangaVector* r = Add(kVectorRect, {});
  r->rect.Set(100, 100, 50, 40);
  // The rectangle spans (100, 100) to (150, 140); its top-left moved to (170, 160) crosses the
  // fixed corner, so the new box runs from 150 to 170 and 140 to 160, a width and height of 20
  // each.
  DragHandle(100, 100, 170, 160);
  EXPECT_EQ(r->rect.x, 150);
  EXPECT_EQ(r->rect.y, 140);
  EXPECT_EQ(r->rect.width, 20);
  EXPECT_EQ(r->rect.height, 20);
}

TEST_F(HandlesTest, ReshapingALineByItsEndStretchesAlongTheAxis) {
  CMangaVector* line = Add(kVectorLine, {{100, 100}, {120, 105}, {140, 100}});
  // Path mode 3 scales the line along the axis from its first point: the end moves from 140 to
  // 180, doubling the length, so the middle point goes from x 120 to 100 + 2 × 20 = 140.
  tool.pathMode = 3;
  DragHandle(140, 100, 180, 100);
  ASSERT_EQ(line->points.size(), 3u);
  EXPECT_NEAR(line->points[0].x, 100, 1e-9);
  EXPECT_NEAR(line->points[1].x, 140, 1e-9);
  EXPECT_NEAR(line->points[1].y, 105, 1e-9);  // the perpendicular offset stays
  EXPECT_NEAR(line->points[2].x, 180, 1e-9);
  EXPECT_NEAR(line->points[2].y, 100, 1e-9);
}

TEST_F(HandlesTest, WithTwoObjectsSelectedAVertexMovesTheObjects) {
  Add(kVectorPolygon, {{100, 100}, {200, 100}, {150, 180}});
  Add(kVectorPolygon, {{10, 10}, {50, 10}, {30, 40}});
  // With object 0 selected as well, the hover over a vertex of the upper triangle reports the
  // object rather than the vertex, and the drag is recorded as one layer move instead of a vertex
  // edit.
  vectors->vectors.SetSelected(0, true);
  Move(200, 100, 0);
  EXPECT_FALSE(hub.anchor.nearVertex);
  EXPECT_TRUE(hub.anchor.insideObject);
  Down(200, 100);
  Move(210, 100);
  Up(210, 100);
  EXPECT_EQ(ops.Names(), (std::vector<std::string>{"EventLayerMove"}));
}

// The object grab belongs to the path tool, whose hover found the object: another
// tool chosen with the pointer still over a selected object (a tool key, or a pointer
// that jumped to the tool bar) draws its own gesture and moves nothing.
TEST_F(HandlesTest, AnotherToolAfterThePathToolsHoverOverAnObjectDoesNotGrabIt) {
  // Each case names the tool, the call that picks it and the only operations its own gesture
  // should record.
  struct TCase {
    const char* name;
    void (*pick)(CMangaTool&);
    std::vector<std::string> ops;
  };
  const TCase cases[] = {
      {"panel division", [](CMangaTool& t) { t.SetDiv(); }, {"EventDivFrame"}},
      {"rectangular frame", [](CMangaTool& t) { t.SetFillFrameRect(); }, {"EventFillFrameRect"}},
  };
  CMangaVector* frame = Add(kVectorFrameRect, {});
  frame->rect.Set(100, 100, 100, 80);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    tool.SetPath();
    Move(150, 140, 0);
    ASSERT_TRUE(hub.anchor.insideObject);
    c.pick(tool);
    // Clearing the recorded calls here limits the comparison to the gesture made with the newly
    // picked tool.
    ops.calls.clear();
    // The press lands at y 60, above the frame, which spans 100 to 180.
    Down(150, 60);
    EXPECT_FALSE(hub.anchor.movingObject);
    Move(150, 150);
    Move(152, 240);
    // No object offset builds up while the other tool drags across the frame.
    EXPECT_EQ(vectors->MovingX(), 0.0);
    EXPECT_EQ(vectors->MovingY(), 0.0);
    Up(152, 240);
    EXPECT_EQ(ops.Names(), c.ops);
  }
  // The path tool itself still grabs what its hover found.
  tool.SetPath();
  Move(150, 140, 0);
  ops.calls.clear();
  Down(150, 140);
  EXPECT_TRUE(hub.anchor.movingObject);
  Move(160, 150);
  Up(160, 150);
  EXPECT_EQ(ops.Names(), (std::vector<std::string>{"EventLayerMove"}));
}

TEST_F(HandlesTest, AnUnselectedObjectAboveBlocksTheOneBelow) {
  Add(kVectorPolygon, {{100, 100}, {200, 100}, {150, 180}});
  Add(kVectorPolygon, {{120, 110}, {180, 110}, {150, 150}});
  vectors->vectors.ClearSelection();
  vectors->vectors.SetSelected(0, true);
  // At (150, 120) the unselected upper triangle covers the selected one and nothing is found; at
  // (150, 170), near the lower apex, only the selected triangle lies under the pointer.
  EXPECT_FALSE(OnAnchor(hub, 150, 120, hub.anchor));
  EXPECT_TRUE(OnAnchor(hub, 150, 170, hub.anchor));
  EXPECT_TRUE(hub.anchor.insideObject);
}

TEST_F(HandlesTest, AffineTransformMovesInsideRotatesOutsideAndCornersKeepTheAspect) {
  doc.SetActive(0);
  tool.SetBrushNormal();
  view.transformMode = 1;
  TFloatingTransform& f = view.floating;
  f.rect = NRECT(100, 100, 100, 50);
  // The box is 100 × 50 around (150, 125), so its half box is 50 × 25. OnTransform returns 1
  // inside, 2 outside and 0 on a handle, here handle 4.
  EXPECT_EQ(OnTransform(hub, 150, 125, hub.transform), 1);
  EXPECT_EQ(OnTransform(hub, 300, 125, hub.transform), 2);
  EXPECT_EQ(OnTransform(hub, 200, 150, hub.transform), 0);
  EXPECT_EQ(hub.transform.handle, 4);
  // A bottom-right corner dragged to 2 x 3 times the half box: both zooms take the
  // mean, so the aspect stays.
  Move(200, 150, 0);
  Down(200, 150);
  Move(250, 200);
  Up(250, 200);
  // The corner's offset from the centre went from (50, 25) to (100, 75), that is 2 and 3 times the
  // half box, and both zooms get the mean, 2.5.
  EXPECT_DOUBLE_EQ(f.zoomX, 2.5);
  EXPECT_DOUBLE_EQ(f.zoomY, 2.5);
  // An edge handle changes one axis.
  f.zoomX = f.zoomY = 1.0;
  Move(200, 125, 0);
  Down(200, 125);
  Move(250, 125);
  Up(250, 125);
  // The right edge moved from 50 to 100 past the centre, so zoomX becomes 2 while zoomY stays at
  // 1.
  EXPECT_DOUBLE_EQ(f.zoomX, 2.0);
  EXPECT_DOUBLE_EQ(f.zoomY, 1.0);
  // A drag inside moves the offset.
  Move(150, 125, 0);
  Down(150, 125);
  Move(160, 130);
  Up(160, 130);
  EXPECT_DOUBLE_EQ(f.ofsX, 10.0);
  EXPECT_DOUBLE_EQ(f.ofsY, 5.0);
}

TEST_F(HandlesTest, CtrlOnACornerSwitchesToTheFreeTransformFromTheCornersShown) {
  doc.SetActive(0);
  tool.SetBrushNormal();
  view.transformMode = 1;
  TFloatingTransform& f = view.floating;
  f.rect = NRECT(100, 100, 100, 50);
  f.ofsX = 20.0;  // the box was moved and doubled before
  f.zoomX = f.zoomY = 2.0;
  // Its corners now lie at (70, 75) .. (270, 175).
  hub.OnKeyDown(CMangaKeyState::kCtrl);
  Move(270, 175, 0);
  EXPECT_EQ(OnTransform(hub, 270, 175, hub.transform), 0);
  EXPECT_EQ(hub.transform.handle, 2);  // the bottom-right corner of the quad
  Down(270, 175);
  EXPECT_TRUE(f.free);
  EXPECT_EQ(f.v[0], CVector2<double>(70, 75));
  EXPECT_EQ(f.v[1], CVector2<double>(270, 75));
  EXPECT_EQ(f.v[3], CVector2<double>(70, 175));
  Move(290, 185);
  Up(290, 185);
  hub.OnKeyUp(CMangaKeyState::kCtrl);
  // Only the grabbed corner followed the pointer.
  EXPECT_EQ(f.v[2], CVector2<double>(290, 185));
  EXPECT_EQ(f.v[1], CVector2<double>(270, 75));
  EXPECT_EQ(f.v[3], CVector2<double>(70, 175));
}

TEST_F(HandlesTest, TurningTheBoxKeepsItsAngleInOneTurn) {
  doc.SetActive(0);
  tool.SetBrushNormal();
  view.transformMode = 1;
  TFloatingTransform& f = view.floating;
  f.rect = NRECT(100, 100, 100, 50);
  // Outside the box, to the right of its centre (150, 125), a drag upwards turns it
  // back by about a quarter.
  Move(300, 125, 0);
  Down(300, 125);
  // The ten small steps carry the pointer from (300, 125) to (300, -25), that is from 0 to a
  // vector of (150, -150) from the centre; the expected angle is that negative angle wrapped into
  // [0, 2π).
  for (int i = 1; i <= 10; ++i) Move(300, 125 - 15 * i);
  Up(300, -25);
  EXPECT_GE(f.rot, 0.0);
  EXPECT_LT(f.rot, 2.0 * 3.14159265358979);
  EXPECT_NEAR(f.rot, 2.0 * 3.14159265358979 - std::atan2(150.0, 150.0), 1e-9);
}

TEST_F(HandlesTest, FreeTransformEdgeMidpointWinsOverACorner) {
  view.transformMode = 1;
  TFloatingTransform& f = view.floating;
  f.free = true;
  f.v = {CVector2<double>{100, 100}, {110, 100}, {110, 150}, {100, 150}};
  // From (108, 100) the corner (110, 100) is 2 away and the midpoint (105, 100) is 3 away, yet the
  // midpoint handle is the one chosen.
  EXPECT_EQ(OnTransform(hub, 108, 100, hub.transform), 0);
  EXPECT_EQ(hub.transform.handle, 4);  // the midpoint (105, 100) is in reach too
  EXPECT_EQ(OnTransform(hub, 105, 130, hub.transform), 1);
  EXPECT_EQ(OnTransform(hub, 300, 300, hub.transform), 2);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST_F(HandlesTest, TextToolGrabsATextObjectAndTheReleaseMovesIt) {
  CMangaVector* text = Add(kVectorText, {});
  text->rect.Set(100, 100, 60, 30);
  // The polygon added last becomes the current object, so the press has to move current and the
  // selection over to the text.
  Add(kVectorPolygon, {{10, 10}, {50, 10}, {30, 40}});  // now the current object
  tool.SetText();
  Move(120, 110, 0);
  EXPECT_EQ(hub.Cursor(), 2);
  // The flags the press returns must include every bit of 0x980.
  EXPECT_EQ(Down(120, 110) & 0x980, 0x980);
  EXPECT_EQ(vectors->vectors.current, 0);
  EXPECT_TRUE(vectors->vectors.IsSelected(0));
  EXPECT_FALSE(vectors->vectors.IsSelected(1));
  Move(130, 115);
  Up(130, 115);
  EXPECT_EQ(ops.Names(), (std::vector<std::string>{"EventLayerMove"}));
  Move(300, 250, 0);
  EXPECT_EQ(hub.Cursor(), 57);  // no text under the pointer on a vector layer
  // Locking the layer changes the cursor over the same text that was grabbed before.
  vectors->locked = true;
  Move(120, 110, 0);
  EXPECT_EQ(hub.Cursor(), 21);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Adds one overlay frame from (100, 100) to (200, 160) to the fixture's single raster layer and
// picks the path tool, so its handles and inside can be hovered.
class MaterialTest : public testing::GestureTest {
 protected:
  CMangaLayer* layer = nullptr;
  void SetUp() override {
    GestureTest::SetUp();
    layer = doc.ActiveLayer();
    CMangaLayerOverlayProp prop;
    prop.x0 = 100;
    prop.y0 = 100;
    prop.x1 = 200;
    prop.y1 = 160;
    layer->overlay.AddFrame(prop, true, false);
    ASSERT_NE(layer->overlay.items.Current(), nullptr);
    tool.SetPath();
  }
};

TEST_F(MaterialTest, HandleStretchesOneEdgeAndTheIconBarCallsTheOperations) {
  const int before = undo.changeCount;
  // The right edge is at x 200, and 130 is halfway between 100 and 160.
  Move(200, 130, 0);  // the right middle handle
  EXPECT_EQ(OnAnchorMaterial(hub, 200, 130), 3);
  EXPECT_EQ(hub.Cursor(), 55);
  Down(200, 130);
  EXPECT_TRUE(hub.anchor.stretchingMaterial);
  Move(230, 140);
  // Only x1 follows the handle; the 10-pixel vertical part of the drag is ignored and the release
  // asks for a navigator resize.
  EXPECT_EQ(Up(230, 140) & fuNaviResize, fuNaviResize);
  const CMangaLayerOverlayProp& p = layer->overlay.items.Current()->prop;
  EXPECT_DOUBLE_EQ(p.x1, 230);
  EXPECT_DOUBLE_EQ(p.y0, 100);
  EXPECT_DOUBLE_EQ(p.y1, 160);
  EXPECT_EQ(undo.changeCount, before + 1);

  // The icons span x 10 to 110, one every 20 pixels. Tracing the recorded calls: x 75, the fourth
  // icon, deletes; x 35, the second, moves up; x 55, the third, moves down; and x 95, the fifth,
  // calls materialHandler.
  view.materialBar = NRECT(10, 270, 100, 20);  // five 20-pixel icons
  EXPECT_EQ(Down(75, 280), fuLayerView | fuNaviResize | fuCanvasResize);
  Up(75, 280);
  Click(35, 280);
  Click(55, 280);
  ASSERT_EQ(ops.Names(),
            (std::vector<std::string>{"EventDeleteMaterial", "EventUpperMaterial", "EventLowerMaterial"}));
  EXPECT_EQ(ops.calls[0].label, "Delete Material");
  EXPECT_EQ(ops.calls[1].label, "Upper");
  EXPECT_EQ(ops.calls[2].label, "Lower");
  bool handled = false;
  hub.materialHandler = [&handled] { handled = true; };
  Click(95, 280);
  EXPECT_TRUE(handled);
}

TEST_F(MaterialTest, DragInsideMovesTheMaterial) {
  Move(150, 130, 0);
  EXPECT_EQ(hub.Cursor(), 2);
  Down(150, 130);
  EXPECT_TRUE(hub.mouse->movingMaterial);
  Move(160, 135);
  Up(160, 135);
  const CMangaLayerOverlayProp& p = layer->overlay.items.Current()->prop;
  // The whole frame shifts by the drag's (10, 5), and the moving flag clears on release.
  EXPECT_DOUBLE_EQ(p.x0, 110);
  EXPECT_DOUBLE_EQ(p.y0, 105);
  EXPECT_DOUBLE_EQ(p.x1, 210);
  EXPECT_DOUBLE_EQ(p.y1, 165);
  EXPECT_FALSE(hub.mouse->movingMaterial);
}

}  // namespace
}  // namespace sarn
