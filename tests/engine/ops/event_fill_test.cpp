/*
 * Tests for the shape fills, the brush-shape point generator and its commit, the gradient and the
 * texture fill. Each event runs against a small document through its hub. The tests check the
 * pixels touched, the undo label and count, that undo restores the layer, and that the document's
 * copy image matches the layer after a commit. On a vector layer a shape fill adds a named object
 * instead of painting. A refused call must leave no undo step, whether refused for too few points,
 * a zero-size shape, the event lock, a hidden layer or a cancelling progress callback.
 */
#include "engine/ops/event_fill.h"

#include <gtest/gtest.h>

#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_fill_grad.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::CountNonZero;
using testing::Snapshot;

TEST(ShapeFill, RectangleDraggedUpLeftFillsTheNormalisedPixels) {
  COpsDoc d(200, 100, kLayer8bpp);
  d.control.fillAA = true;  // the unrotated plain rectangle stays hard-edged
  // Dragged from (50, 40) by (-40, -30), the rectangle normalises to x 10..49 and y 10..39, 40 *
  // 30 pixels, with the far edges exclusive.
  EventFillRect(&d.hub, 50, 40, -40, -30, 40, 30, Bpp32(0xFF000000), 255);
  EXPECT_EQ(d.LastLabel(), "Fill (Rect)");
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 40 * 30);
  EXPECT_EQ(d.Layer()->img8.PixelGet(10, 10).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(49, 39).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(50, 39).v, 0);
  EXPECT_EQ(d.Layer()->img8.PixelGet(9, 10).v, 0);
}

TEST(ShapeFill, VectorLayerGetsANamedObjectContinuingTheCounter) {
  COpsDoc d(200, 100, kLayer32bpp);
  int index = 0;
  CMangaLayer* layer = d.doc.AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  d.doc.SetActive(index);
  // Four objects are counted already, so the new object is named with 5.
  layer->SetVectorCount(4);
  EventFillRect(&d.hub, 50, 40, -40, -30, 40, 30, Bpp32(0xFF112233), 200);
  ASSERT_EQ(layer->vectors.Count(), 1);
  const CMangaVector* v = layer->vectors.At(0);
  EXPECT_EQ(v->prop.name, u"5 Rect");
  EXPECT_EQ(v->prop.type, kVectorRect);
  EXPECT_EQ(v->rect, NRECT(10, 10, 40, 30));
  // The fill's last argument becomes the object's alpha.
  EXPECT_EQ(v->prop.alpha, 200);
  EXPECT_EQ(d.LastLabel(), "Add (Rect)");
  // No object for a zero-height rectangle, one for a zero-height frame rectangle.
  EventFillRect(&d.hub, 5, 5, 10, 0, 10, 0, Bpp32(0xFF000000), 255);
  EventFillEllipse(&d.hub, 5, 5, 0, 10, 0, 10, Bpp32(0xFF000000), 255);
  EXPECT_EQ(layer->vectors.Count(), 1);
  EventFillFrameRect(&d.hub, 5, 5, 10, 0, 10, 0, Bpp32(0xFF000000), 255);
  EXPECT_EQ(layer->vectors.Count(), 2);
  // Only the first rectangle and the frame rectangle were recorded; the empty shapes add no step.
  EXPECT_EQ(d.undo.steps, 2);
}

TEST(ShapeFill, PolygonRulesAndTheClosingDuplicate) {
  // A five-point star: non-zero fills the centre, even-odd leaves it empty.
  const std::vector<CVector2<double>> star = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
  for (bool oddEven : {false, true}) {
    COpsDoc d(100, 100, kLayer8bpp);
    d.control.fillOddEven = oddEven;
    auto pts = star;
    // Closes the path with a copy of the first point. The event consumes the list and leaves it
    // empty.
    pts.push_back(star.front());
    EventFillPolygon(&d.hub, pts, Bpp32(0xFF000000), 255);
    EXPECT_TRUE(pts.empty());
    EXPECT_EQ(d.LastLabel(), "Fill (Polygon)");
    // (50, 55) lies in the star's inner pentagon, which the outline winds around twice, so
    // non-zero fills it and even-odd does not. (50, 20) in the top spike is filled under both
    // rules.
    EXPECT_EQ(d.Layer()->img8.PixelGet(50, 55).v, oddEven ? 0 : 255);
    EXPECT_EQ(d.Layer()->img8.PixelGet(50, 20).v, 255);
  }
}

TEST(ShapeFill, FrameFillsTheBandInsideThePath) {
  COpsDoc d(200, 200, kLayer8bpp);
  d.control.fillWidth = 10;
  std::vector<CVector2<double>> pts = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  EventFillFrame(&d.hub, pts, Bpp32(0xFF000000), 255);
  // With fillWidth 10 the band runs inward from the square's sides at 50 and 150. x = 55 lies in
  // the band; the centre and x = 45, outside the path, do not.
  EXPECT_EQ(d.Layer()->img8.PixelGet(55, 100).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(100, 100).v, 0);
  EXPECT_EQ(d.Layer()->img8.PixelGet(45, 100).v, 0);
  EXPECT_EQ(d.LastLabel(), "Fill (Frame)");
}

TEST(ShapeFill, TooFewPointsOnlyEmptyTheListAndTheLockKeepsIt) {
  COpsDoc d(100, 100, kLayer8bpp);
  std::vector<CVector2<double>> two = {{1, 1}, {50, 50}};
  // Two points cannot make a polygon, yet the list is still emptied.
  EventFillPolygon(&d.hub, two, Bpp32(0xFF000000), 255);
  EXPECT_TRUE(two.empty());
  std::vector<CVector2<double>> line = {{1, 1}, {50, 50}};
  SetEventLocked(true);
  EventFillLine(&d.hub, line, Bpp32(0xFF000000), 255);
  // Under the lock the list keeps its points and no step is recorded.
  EXPECT_EQ(line.size(), 2u);
  SetEventLocked(false);
  EXPECT_EQ(d.undo.steps, 0);
}

TEST(BrushShape, TwoPointsGiveHalfPixelStepsAtFullPressure) {
  int range = 0;
  // Ten pixels at half-pixel steps give 20 points, x = 0, 0.5, ..., 9.5, without the end point
  // itself.
  auto pts = BrushShapePoints({{0, 0}, {10, 0}}, true, true, 0, 0, &range);
  ASSERT_EQ(pts.size(), 20u);
  EXPECT_EQ(range, 20);
  for (size_t k = 0; k < pts.size(); ++k) {
    EXPECT_DOUBLE_EQ(pts[k].x, 0.5 * k);
    EXPECT_EQ(pts[k].pressure, 1.0);
  }
  // Two identical points come back as two points with range 1, while points 0.3 apart give none.
  pts = BrushShapePoints({{3, 4}, {3, 4}}, false, false, 0, 0, &range);
  EXPECT_EQ(pts.size(), 2u);
  EXPECT_EQ(range, 1);
  pts = BrushShapePoints({{3, 4}, {3.3, 4}}, false, false, 0, 0, &range);
  EXPECT_TRUE(pts.empty());
  // Layer offsets move the points into layer coordinates.
  pts = BrushShapePoints({{0, 0}, {1, 0}}, false, false, -128, 0, &range);
  // An offset of -128 adds 128 to x, turning document coordinates into layer coordinates.
  EXPECT_DOUBLE_EQ(pts[0].x, 128.0);
}

TEST(BrushShape, TaperRampsOverFortyPercent) {
  struct TCase {
    int n;
    std::vector<double> want;
  };
  // With ten points the pressure climbs 0, 0.25, 0.5, 0.75 to 1 at index 4 and falls over the last
  // three back to 0. With three points only the first is 0.
  const TCase cases[] = {{10, {0, 0.25, 0.5, 0.75, 1, 1, 1, 0.5, 0.25, 0}}, {3, {0, 1, 1}}};
  for (const TCase& c : cases) {
    std::vector<CVector2<double>> in;
    for (int i = 0; i < c.n; ++i) in.push_back({10.0 * i, 0.0});
    int range = 0;
    const auto pts = BrushShapePoints(in, true, false, 0, 0, &range);
    ASSERT_EQ(pts.size(), c.want.size());
    EXPECT_EQ(range, c.n - 1);
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_DOUBLE_EQ(pts[i].pressure, c.want[i]) << i;
  }
}

TEST(BrushShape, OneRecordAndUndoRemovesTheWholeShape) {
  COpsDoc d(200, 100, kLayer32bpp);
  // Resets the shared tool to defaults so that earlier tests cannot change the brush.
  MangaTool().Copy(CMangaTool());
  MangaTool().SetBrushNormal();
  d.control.normalInfo.width = 6.0;
  const auto before = Snapshot(d.Layer()->img32);
  EventFillBrush(&d.hub, {{20, 20}, {120, 60}}, false, true);
  ASSERT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.LastLabel(), "Brush (Shape)");
  EXPECT_GT(CountNonZero(d.Layer()->img32), 100);
  // The commit must refresh the document copy to match the layer.
  EXPECT_EQ(Snapshot(d.doc.copy32), Snapshot(d.Layer()->img32));
  d.Undo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), before);
}

TEST(BrushShape, DebugPlotsThePointsWithoutARecord) {
  COpsDoc d(200, 100, kLayer32bpp);
  // Debug plotting marks the points in black and sets the modified flag, but records no undo step.
  EventFillBrush_Debug(&d.hub, {{10, 10}, {50, 10}, {90, 10}}, false, false);
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(d.Layer()->img32.PixelGet(10, 10).Word(), 0xFF000000u);
  EXPECT_EQ(d.Layer()->img32.PixelGet(90, 10).Word(), 0xFF000000u);
  EXPECT_TRUE(d.doc.modified);
}

TEST(Gradient, LinearAndCircularValues) {
  struct TCase {
    int type, wrap, x1, y1, px, py, want;
  };
  // Colour 1 black, colour 2 white: the red byte is the position value D.
  const TCase cases[] = {{0, 0, 100, 0, 50, 10, 127}, {0, 0, 100, 0, 150, 10, 255}, {1, 0, 100, 0, 50, 0, 63},
                         {1, 1, 100, 0, 50, 0, 127}};
  // Each case draws from (0, 0) to (100, 0). Linear gives 127 halfway and 255 past the end at 150.
  // Circular gives 63 halfway without wrap and 127 with wrap 1.
  for (const TCase& c : cases) {
    // Folds type and wrap into one number, for example 11 for circular with wrap.
    SCOPED_TRACE(c.type * 10 + c.wrap);
    COpsDoc d(200, 100, kLayer32bpp);
    d.control.gradType = c.type;
    d.control.gradWrap = c.wrap;
    d.control.gradFill = 0;
    d.control.SetColor(Bpp32(0xFF000000));
    d.control.SetColorBG(Bpp32(0xFFFFFFFF));
    EventFillGrad(&d.hub, 0, 0, c.x1, c.y1, nullptr);
    EXPECT_FALSE(EventLocked());
    ASSERT_EQ(d.undo.steps, 1);
    EXPECT_EQ(d.LastLabel(), "Gradation");
    const TBpp32 p = d.Layer()->img32.PixelGet(c.px, c.py);
    EXPECT_EQ(p.r, c.want);
    EXPECT_EQ(p.a, 255);
    EXPECT_EQ(Snapshot(d.doc.copy32), Snapshot(d.Layer()->img32));
    d.Undo();
    EXPECT_EQ(CountNonZero(d.Layer()->img32), 0);
  }
}

TEST(Texture, CoversTheDocumentAreaWithOneRecordAndSkipsAHiddenLayer) {
  // A 4 x 4 checker of ink as an 8-bit texture.
  CImageTile8 tex;
  // Ink where x + y is even: half of the cells.
  tex.Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if ((x + y) % 2 == 0) tex.PixelSet(x, y, TBpp8(255));
  COpsDoc d(200, 100, kLayer8bpp);
  d.Layer()->ofsx = -128;
  // Offset -128 with width 328 leaves 128 layer columns left of the 200-wide document.
  d.Layer()->Initialize(328, 100);
  d.doc.UpdateCopy();
  CFilterTextureInfo info;
  EventFillTexture(&d.hub, nullptr, &tex, nullptr, &info);
  // The texture info receives the layer's x offset.
  EXPECT_EQ(info.ofsx, -128);
  ASSERT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.LastLabel(), "Fill (Texture)");
  // Document pixel (0, 0) is layer pixel (128, 0): on the checker's ink.
  EXPECT_EQ(d.Layer()->img8.PixelGet(128, 0).v, 255);
  EXPECT_EQ(d.Layer()->img8.PixelGet(129, 0).v, 0);
  EXPECT_EQ(d.Layer()->img8.PixelGet(127, 0).v, 0);  // outside the document area
  // Only the 200 x 100 document area is textured, half of it with ink: 10000 pixels.
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 200 * 100 / 2);
  d.Undo();
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 0);

  COpsDoc h(200, 100, kLayer32bpp);
  // A hidden layer gets no fill and no step.
  h.Layer()->visible = false;
  EventFillTexture(&h.hub, nullptr, &tex, nullptr, &info);
  EXPECT_EQ(h.undo.steps, 0);
}

TEST(Texture, SelectionLimitsThePixelsAndColourTexturesKeepTheirColour) {
  CImageTile32 tex;
  tex.Resize(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex.PixelSet(x, y, Bpp32(0xFFFF0000));
  COpsDoc d(200, 100, kLayer32bpp);
  d.SelectRect(10, 10, 5, 5);
  CFilterTextureInfo info;
  EventFillTexture(&d.hub, &tex, nullptr, nullptr, &info);
  EXPECT_EQ(d.Layer()->img32.PixelGet(12, 12).Word(), 0xFFFF0000u);
  // The 5 x 5 selection limits the red texture to 25 pixels.
  EXPECT_EQ(CountNonZero(d.Layer()->img32), 25);
}

// A progress callback that always answers false, so the fill is cancelled.
bool CancelAll(CProgressCallbackInfo) { return false; }

TEST(Gradient, EqualPointsAndCancelLeaveNoRecord) {
  COpsDoc d(200, 100, kLayer8bpp);
  // Equal start and end points give no direction, and nothing is drawn.
  EventFillGrad(&d.hub, 5, 5, 5, 5, nullptr);
  SetLastProgressTick(0);
  EventFillGrad(&d.hub, 0, 0, 100, 0, &CancelAll);
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(CountNonZero(d.Layer()->img8), 0);
  // The cancelled fill leaves both the layer and the copy empty and releases the lock.
  EXPECT_EQ(CountNonZero(d.doc.copy8), 0);
  EXPECT_FALSE(EventLocked());
}

}  // namespace
}  // namespace sarn
