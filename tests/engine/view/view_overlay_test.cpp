// Object anchors, material frames and their icon bar, and the grids.

#include <gtest/gtest.h>

#include <set>

#include "engine/document/manga_layer_overlay.h"
#include "golden.h"
#include "overlay_fixture.h"

namespace sarn {
namespace {

// Tests the overlays the view's aid draws onto the display: the anchor boxes and lines of vector
// objects, the frames of material layers with their icon bar, and the canvas grids. Each test
// builds an OverlayFixture from a document size and a client size, adds layers and objects through
// the helpers below, and clears the display to one flat colour. It then calls one drawing method
// and reads single pixels, counts the changed columns of a row, or compares the result to a stored
// golden image. The selection, the layer's current index and the tool in use must all be set
// before drawing, because the drawing reads them.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

using TPoints = std::vector<CVector2<double>>;

// Adding an object selects it alone: the caller sets the selection afterwards.
void AddObject(CMangaEngine* doc, CMangaLayer* layer, TVectorType type, bool round, const TPoints& anchors) {
  // Passing the current count as the position appends the object, so objects get the indices 0, 1,
  // … in the order they are added, which Select and current rely on.
  CMangaVector* v = doc->AddVector(layer, layer->vectors.Count());
  v->prop.type = type;
  v->prop.round = round;
  v->anchors = anchors;
}

void Select(CMangaLayer* layer, std::initializer_list<int> indices) {
  // Clearing first makes the selection exactly the listed indices and undoes the selection that
  // AddObject leaves on the last object added.
  layer->vectors.ClearSelection();
  for (int i : indices) layer->vectors.SetSelected(i, true);
}

// The columns of row y whose pixel differs from the background.
std::set<int> ChangedColumns(const CImage32& image, int y, uint32_t background) {
  std::set<int> out;
  // Every column is checked, so the set's size is the number of pixels in the row that differ from
  // the background.
  for (int x = 0; x < image.width; ++x) {
    if (image.PixelGet(x, y).Word() != background) out.insert(x);
  }
  return out;
}

TEST(ViewAnchors, ImagePointsMapOneToOneInThisFixture) {
  // The document and client are both 200 x 150, so image points land on the same client points;
  // the other tests use document coordinates directly as display pixels because of this.
  OverlayFixture f(200, 150, 200, 150);
  double x = 37.0;
  double y = 91.0;
  ImageToClientAnchor(&f.view, &x, &y);
  EXPECT_DOUBLE_EQ(x, 37.0);
  EXPECT_DOUBLE_EQ(y, 91.0);
}

TEST(ViewAnchors, BoxColoursFollowTheSelectionCount) {
  struct TCase {
    int selected;
    uint32_t outer;
    uint32_t inner;
  };
  // One selected object draws a black outer box with a white centre; with two selected, the
  // colours swap.
  for (const TCase& c : {TCase{1, kBlack, kWhite}, TCase{2, kWhite, kBlack}}) {
    OverlayFixture f(200, 150, 200, 150);
    CMangaLayer* layer = f.AddLayer(kLayerVector);
    AddObject(f.doc.get(), layer, kVectorPolygon, false, {{50, 40}, {90, 40}, {70, 80}});
    // The second object is a lone anchor far away at (150, 100), so only the current object's box
    // lies around (50, 40).
    AddObject(f.doc.get(), layer, kVectorPolygon, false, {{150, 100}});
    if (c.selected == 2) {
      Select(layer, {0, 1});
    } else {
      Select(layer, {0});
    }
    // current picks the object whose anchors are drawn, and it must index an existing object, as
    // NothingWithoutAValidCurrentObject shows.
    layer->vectors.current = 0;
    f.ClearDisplay(kGrey);
    f.Aux().DrawAnchor(layer);
    // The 6 x 6 box spans (48..53, 38..43), its 4 x 4 centre (49..52, 39..42).
    EXPECT_EQ(f.Display()->PixelGet(48, 38).Word(), c.outer) << c.selected;
    EXPECT_EQ(f.Display()->PixelGet(53, 43).Word(), c.outer) << c.selected;
    EXPECT_EQ(f.Display()->PixelGet(50, 40).Word(), c.inner) << c.selected;
    // Columns 47 and 54 sit just outside the 48..53 span, which pins the box width at exactly 6.
    EXPECT_EQ(f.Display()->PixelGet(47, 40).Word(), kGrey) << c.selected;
    EXPECT_EQ(f.Display()->PixelGet(54, 40).Word(), kGrey) << c.selected;
  }
}

TEST(ViewAnchors, StraightPolygonHasNoLinesRoundedOneAnOpenChain) {
  // The same triangle is drawn straight and then rounded, so for each point on a side the expected
  // drawn state is simply the value of round.
  for (bool round : {false, true}) {
    OverlayFixture f(200, 150, 200, 150);
    CMangaLayer* layer = f.AddLayer(kLayerVector);
    AddObject(f.doc.get(), layer, kVectorPolygon, round, {{20, 20}, {120, 20}, {120, 100}});
    Select(layer, {0});
    layer->vectors.current = 0;
    f.ClearDisplay(kGrey);
    f.Aux().DrawAnchor(layer);
    // Midway along the first side, and along the closing side that is never drawn.
    EXPECT_EQ(f.Display()->PixelGet(70, 20).Word() != kGrey, round);
    // (120, 60) is midway down the second side, from (120, 20) to (120, 100).
    EXPECT_EQ(f.Display()->PixelGet(120, 60).Word() != kGrey, round);
    // (70, 60) lies on the line from the last anchor (120, 100) back to the first (20, 20), which
    // stays blank even when the chain is rounded.
    EXPECT_EQ(f.Display()->PixelGet(70, 60).Word(), kGrey);
  }
}

TEST(ViewAnchors, NothingWithoutAValidCurrentObject) {
  OverlayFixture f(200, 150, 200, 150);
  CMangaLayer* layer = f.AddLayer(kLayerVector);
  AddObject(f.doc.get(), layer, kVectorPolygon, false, {{50, 40}});
  Select(layer, {0});
  // The layer holds only one object, so current 5 is out of range and nothing may be drawn.
  layer->vectors.current = 5;
  f.ClearDisplay(kGrey);
  f.Aux().DrawAnchor(layer);
  // A null layer is accepted as well and also leaves the display untouched.
  f.Aux().DrawAnchor(static_cast<CMangaLayer*>(nullptr));
  EXPECT_TRUE(f.Display()->IsFlat(TBpp32(kGrey)));
}

// A rounded polygon alone; then a frame and a straight polygon selected together.
TEST(ViewAnchors, GoldenAnchors) {
  OverlayFixture f(200, 150, 200, 150);
  CMangaLayer* one = f.AddLayer(kLayerVector);
  AddObject(f.doc.get(), one, kVectorPolygon, true, {{20, 20}, {80, 30}, {60, 70}, {15, 60}});
  Select(one, {0});
  one->vectors.current = 0;
  CMangaLayer* two = f.AddLayer(kLayerVector);
  AddObject(f.doc.get(), two, kVectorFrame, false, {{110, 20}, {180, 20}, {180, 70}, {110, 70}});
  AddObject(f.doc.get(), two, kVectorPolygon, false, {{110, 100}, {180, 90}, {150, 135}});
  Select(two, {0, 1});
  // Both objects of the second layer are selected while the straight polygon, item 1, is current,
  // so its boxes take the colours of a two-object selection.
  two->vectors.current = 1;
  f.ClearDisplay(kGrey);
  f.Aux().DrawAnchor(one);
  f.Aux().DrawAnchor(two);
  ExpectGoldenImage(*f.Display(), "anchors");
}

// Five icons of distinct colours, so that the dimmed ones show.
void SetIcons(CMangaViewAux& aux) {
  // Slots 0 to 4 of the icon bar; the test below reads slot 0 as the rotate icon and slot 4 as the
  // properties icon.
  const uint32_t colours[5] = {0xFFD03030u, 0xFF30A030u, 0xFF3040D0u, 0xFF202020u, 0xFFD0A020u};
  for (int i = 0; i < 5; ++i) {
    CImage32 icon(30, 30);
    icon.Fill(TBpp32(colours[i]));
    // A white 14 x 14 square at (8, 8) inside each 30 x 30 icon leaves a plain-coloured border 8
    // pixels wide, which is where the tests read.
    icon.Fill(8, 8, 14, 14, TBpp32(kWhite));
    aux.SetMaterialOpIcon(i, icon);
  }
}

CMangaLayer* MaterialLayer(OverlayFixture& f) {
  CMangaLayer* layer = f.AddLayer(kLayer32bpp);
  // SetActive takes the index of the layer just added, the last one, so the material layer is the
  // active layer.
  f.doc->SetActive(f.doc->layers.Count() - 1);
  CMangaLayerOverlayProp frame;
  frame.x0 = 20;
  frame.y0 = 30;
  frame.x1 = 120;
  frame.y1 = 80;
  // The rectangle from (20, 30) to (120, 80) becomes item 0 and the polygon below becomes item 1;
  // the tests choose between them through items.current.
  layer->overlay.AddFrame(frame, true, false);
  CMangaLayerOverlayProp poly;
  poly.points = {{140, 20}, {190, 30}, {170, 70}};
  layer->overlay.AddFrame(poly, false, false);
  return layer;
}

TEST(ViewMaterials, IconBarSitsBelowTheCurrentMaterialOnlyWithThePathTool) {
  OverlayFixture f(200, 150, 200, 150);
  SetIcons(f.Aux());
  CMangaLayer* layer = MaterialLayer(f);
  layer->overlay.items.current = 0;
  f.ClearDisplay(kGrey);
  MangaTool().SetBrushNormal();
  f.Aux().DrawAnchorMaterial(layer);
  // With the normal brush nothing is drawn for the materials at all, not even the frames, so the
  // display stays flat.
  EXPECT_TRUE(f.Display()->IsFlat(TBpp32(kGrey)));

  MangaTool().SetPath();
  f.Aux().DrawAnchorMaterial(layer);
  // Centre (70, 55), bottom edge at y 80: (70 - 60, 80 + 5).
  EXPECT_EQ(f.Aux().materialBarRect, NRECT(10, 85, 150, 30));
  // A frame's rotate icon is dimmed, its properties icon is not.
  const TBpp32 rotate = f.Display()->PixelGet(12, 87);
  // Slot 4 starts at 10 + 4 * 30 = 130, and 2 pixels in, at column 132, lies in the icon's plain
  // border.
  const TBpp32 props = f.Display()->PixelGet(10 + 4 * 30 + 2, 87);
  // The dimmed icon is only checked for not keeping its plain colour, since the dimmed value is
  // not fixed here.
  EXPECT_NE(rotate.Word(), 0xFFD03030u);
  EXPECT_EQ(props.Word(), 0xFFD0A020u);
}

TEST(ViewMaterials, GoldenFramesHandlesAndBar) {
  OverlayFixture f(200, 150, 200, 150);
  SetIcons(f.Aux());
  CMangaLayer* layer = MaterialLayer(f);
  // Item 1, the polygon, is current, so its handles and the bar beneath it are what the golden
  // image records.
  layer->overlay.items.current = 1;
  MangaTool().SetPath();
  f.ClearDisplay(kGrey);
  f.Aux().DrawAnchorMaterial(layer);
  ExpectGoldenImage(*f.Display(), "materials");
}

// ---- grid

// DrawGrid onto a white image of the given size with the canvas at the origin, 1:1.
struct GridRun {
  OverlayFixture f;
  CImage32 image;
  // The fixture takes the document size, then the client size, then the dpi, which defaults to
  // 600.
  GridRun(int docW, int docH, int w, int h, int dpi = 600) : f(docW, docH, w, h, dpi), image(w, h) {
    image.Fill(TBpp32(kWhite));
    // A draw scale of 1 with the canvas origin at 0 makes canvas pixel x fall on image column x.
    f.view.drawScale = 1.0;
    f.view.canvasOriginX = 0.0;
    f.view.canvasOriginY = 0.0;
  }
  void Draw() { f.Aux().DrawGrid(&image, NRECT(0, 0, image.width, image.height), false); }
};

TEST(ViewGrid, PixelGridLinesOnlyInsideTheCanvas) {
  // The canvas is 250 wide inside a 300-wide image; the lines land at columns 100 and 200, and
  // nothing is drawn past the canvas edge at 250.
  GridRun g(250, 10, 300, 10);
  g.f.system.grid.gridShow = true;
  // Unit 0 is the pixel grid and unit 1 the centimetre grid used further on; unit 2 draws nothing.
  g.f.system.grid.gridUnit = 0;
  g.Draw();
  EXPECT_EQ(ChangedColumns(g.image, 5, kWhite), (std::set<int>{100, 200}));
}

TEST(ViewGrid, CasesThatDrawNothing) {
  struct TCase {
    const char* name;
    int unit;
    int pixelX;
    bool skipWithSnap;
  };
  const TCase cases[] = {
      {"unknown unit", 2, 100, false},
      {"zero spacing", 0, 0, false},
      {"skipped while a snap mode is on", 0, 100, true},
  };
  for (const TCase& c : cases) {
    GridRun g(250, 10, 300, 10);
    g.f.system.grid.gridShow = true;
    g.f.system.grid.gridUnit = c.unit;
    g.f.system.grid.gridPixelX = c.pixelX;
    g.f.system.skipGrid = c.skipWithSnap;
    // The snap case turns skipGrid on together with a snap brush, while the other cases leave both
    // off.
    if (c.skipWithSnap) g.f.align.SetBrush(kAlignBrushPara);
    g.Draw();
    EXPECT_TRUE(g.image.IsFlat(TBpp32(kWhite))) << c.name;
  }
}

TEST(ViewGrid, MillimetreLinesOnlyForOneCentimetreSteps) {
  // 72 dpi: a centimetre is 28.35 pixels, 113 on screen at zoom 4.
  struct TCase {
    double zoom;
    double cm;
    size_t lines;  // distinct columns on an 80-pixel image; millimetre lines reach past the canvas
  };
  // Without millimetre lines, the count is the centimetre lines inside the 57-pixel canvas: steps
  // of 28.35 give 2 columns, and half steps of about 14.17 give 4.
  const TCase cases[] = {{4.0, 1.0, 28}, {3.0, 1.0, 2}, {4.0, 0.5, 4}};
  for (const TCase& c : cases) {
    GridRun g(57, 10, 80, 10, 72);
    g.f.system.grid.gridShow = true;
    g.f.system.grid.gridUnit = 1;
    g.f.system.grid.gridCmX = c.cm;
    g.f.system.grid.gridCmY = c.cm;
    g.f.view.info->zoom = c.zoom;
    g.Draw();
    const std::set<int> cols = ChangedColumns(g.image, 4, kWhite);  // between two row lines
    EXPECT_EQ(cols.size(), c.lines) << c.zoom << " " << c.cm;
  }
}

TEST(ViewGrid, GoldenPixelGridAtZoomSix) {
  OverlayFixture f(40, 30, 160, 120);
  // gridShow stays off here; the golden image records what a full UpdateView draws at zoom 6 with
  // gridZoom 4.
  f.system.gridZoom = 4;
  f.view.info->zoom = 6.0;
  f.view.UpdateView(nullptr);
  ExpectGoldenImage(*f.Display(), "grid_pixel_z6");
}

TEST(ViewGrid, GoldenMillimetreLines) {
  OverlayFixture f(60, 45, 260, 200, 72);
  // The same 72 dpi and zoom 4 as above, now drawn through a full UpdateView of a 60 x 45
  // document.
  f.system.grid.gridShow = true;
  f.system.grid.gridUnit = 1;
  f.view.info->zoom = 4.0;
  f.view.UpdateView(nullptr);
  ExpectGoldenImage(*f.Display(), "grid_mm");
}

}  // namespace
}  // namespace sarn
