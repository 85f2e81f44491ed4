#include "engine/palettes/manga_navi_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/raster/stretch.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "tests/engine/input/fake_event_view.h"

namespace sarn::testing {
namespace {

constexpr TBpp32 kBlue(0xFF2040C0u);
constexpr TBpp32 kRed(0xFFFF0000u);
constexpr TBpp32 kGrey(0xFF808080u);

// A 200 x 100 page painted blue, seen through a 100 x 50 canvas view at 100 %
// centred on the page, with an input hub on a recording canvas.
struct TPage {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaView view;
  CMangaUndo undo;
  CMangaControl control;
  CFakeEventView canvas;
  CMangaEvent hub;
  explicit TPage(int w = 200, int h = 100) {
    doc.Initialize(w, h, kLayer32bpp);
    doc.checkerBG = false;
    CMangaLayer* l = doc.ActiveLayer();
    CFillInfo<TBpp32> fill{kFillSet, 255, kBlue};
    l->img32.Fill(&fill, 0, 0, w, h);
    l->OnUpdate();
    view.Initialize(&doc);
    view.ResizeView(100, 50);
    hub.Initialize(&canvas, &doc, &MangaTool(), &undo, &control, nullptr);
  }
};

// A w x h picture of alternating black and white pixels.
CImage32 Checker(int w, int h) {
  CImage32 img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.PixelSetNC(x, y, TBpp32((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u));
  return img;
}

bool PureBlackOrWhite(TBpp32 c) { return c == TBpp32(0xFFFFFFFFu) || c == TBpp32(0xFF000000u); }

// Up to 320 x 320 (102,400 pixels) the fitted preview is averaged; above it only
// with the high-quality preference.
TEST(NaviViewDraw, AveragesUpToTheLimitOrWhenAskedAndTakesTheNearestPixelAbove) {
  struct TCase {
    int w, h;
    bool hq, averaged;
  };
  const TCase cases[] = {{320, 320, false, true}, {321, 320, false, false}, {321, 320, true, true}};
  for (const TCase& c : cases) {
    const CImage32 working = Checker(c.w * 2, c.h * 2);
    CImage32 fitted(c.w, c.h);
    CMangaNaviView::Draw(&fitted, &working, c.hq);
    const TBpp32 mid = fitted.PixelGet(c.w / 2, c.h / 2);
    EXPECT_EQ(PureBlackOrWhite(mid), !c.averaged) << c.w << " x " << c.h << " hq " << c.hq;
    if (c.averaged) EXPECT_NEAR(mid.r, 128, 2);
  }
}

// A large fitted preview is averaged in bands of rows; the picture is the one a
// single pass makes.
TEST(NaviViewDraw, BandedAverageMatchesOnePass) {
  CImage32 working(1241, 877);
  uint32_t state = 12345;
  for (int y = 0; y < working.height; ++y)
    for (int x = 0; x < working.width; ++x) {
      state = state * 1664525u + 1013904223u;
      working.PixelSetNC(x, y, TBpp32(state));
    }
  CImage32 banded(707, 500);
  CImage32 single(707, 500);
  CMangaNaviView::Draw(&banded, &working, true);
  Stretch32(&single, &working, 0, 0, single.width, single.height, kStretchAverage, nullptr);
  for (int y = 0; y < single.height; ++y)
    for (int x = 0; x < single.width; ++x) ASSERT_EQ(banded.PixelGet(x, y), single.PixelGet(x, y)) << x << "," << y;
}

// At zoom 1 the 100 x 50 view of the 200 x 100 page is the box 50..149 x 25..74 of a
// 1:1 preview: two red lines, then a faint white one inside.
TEST(NaviViewFrame, UnturnedViewGetsTheTwoRedLinesAndTheFaintWhiteOne) {
  TPage p;
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, true);
  ASSERT_TRUE(navi.HasPreview());
  ASSERT_EQ(p.doc.previewImage.width, 200);
  ASSERT_EQ(p.doc.previewImage.height, 100);
  ASSERT_TRUE(navi.UpdateView(nullptr, &p.view));
  const CImage32& d = navi.display;
  for (auto [x, y] : {std::pair{50, 25}, {149, 74}, {149, 25}, {50, 74}, {51, 26}, {148, 73}, {100, 25}, {50, 50}})
    EXPECT_EQ(d.PixelGet(x, y), kRed) << x << "," << y;
  const TBpp32 faint = d.PixelGet(52, 27);
  EXPECT_GT(faint.b, kBlue.b);  // white at 96 over blue
  EXPECT_LT(faint.r, 128);
  EXPECT_EQ(d.PixelGet(53, 28), kBlue);
  EXPECT_EQ(d.PixelGet(49, 24), kBlue);
}

// A view showing less than two navigator pixels still gets a box one pixel wide.
TEST(NaviViewFrame, TinyViewStillGetsAOnePixelBox) {
  TPage p;
  p.view.info->zoom = 200.0;
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, true);
  ASSERT_TRUE(navi.UpdateView(nullptr, &p.view));
  EXPECT_EQ(navi.display.PixelGet(100, 50), kRed);
  EXPECT_EQ(navi.display.PixelGet(101, 50), kRed);
}

TEST(NaviViewFrame, TurnedViewGetsTheSlantedOutlineInsteadOfTheBox) {
  TPage p;
  p.view.info->SetRot(0.5);
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, true);
  ASSERT_TRUE(navi.UpdateView(nullptr, &p.view));
  int red = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const TBpp32 c = navi.display.PixelGet(x, y);
      if (c.r > 200 && c.g < 80 && c.b < 80) ++red;
    }
  EXPECT_GT(red, 100);
  EXPECT_NE(navi.display.PixelGet(50, 25), kRed);
}

TEST(NaviViewFrame, BusyDocumentShowsNothingAndNoDocumentIsAllGrey) {
  TPage p;
  CMangaNaviView navi;
  navi.Initialize(26);
  navi.OnResize(&p.view, 230, 200, true);
  EXPECT_EQ(navi.display.height, 200 - 26);
  p.doc.busy = true;
  EXPECT_FALSE(navi.UpdateView(nullptr, &p.view));
  p.doc.busy = false;

  navi.OnResize(nullptr, 230, 200, true);
  EXPECT_EQ(navi.display.height, 200);
  ASSERT_TRUE(navi.UpdateView(nullptr, nullptr));
  for (auto [x, y] : {std::pair{0, 0}, {115, 100}, {229, 199}}) EXPECT_EQ(navi.display.PixelGet(x, y), kGrey);
}

// Rendering empties the merged image's dirty rectangle, so the idle check does not
// render the same picture again.
TEST(NaviViewFrame, RenderingTakesTheDirtyRectangle) {
  TPage p;
  p.doc.merged->DirtyRect().Set(0, 0, 10, 10);
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, false);
  EXPECT_TRUE(p.doc.merged->DirtyRect().IsNull());
}

// A window too small to fit the page in one pixel either way makes no preview and
// turns a press into no drag (the drag would divide by the preview's size).
TEST(NaviViewMouse, NoPreviewAndNoDragWhenThePageFitsInNoPixel) {
  TPage p;
  CMangaNaviView navi;
  for (auto [w, h] : {std::pair{1, 1}, {1, 300}, {0, 0}}) {
    navi.OnResize(&p.view, w, h, true);
    EXPECT_FALSE(navi.HasPreview()) << w << " x " << h;
    EXPECT_TRUE(navi.UpdateView(nullptr, &p.view));
    EXPECT_EQ(navi.display.PixelGet(0, 0), kGrey);
    navi.OnMouseDown(nullptr, &p.view, &p.hub, 0, 0, kButtonLeft);
    EXPECT_FALSE(navi.Dragging());
    navi.OnMouseMove(nullptr, &p.view, &p.hub, 0, 0, kButtonRight);
  }
  EXPECT_TRUE(p.canvas.calls.empty());
}

// A left press centres the canvas on the page point under it; the tool bar's height
// is not part of the picture.
TEST(NaviViewMouse, LeftDragCentresTheCanvasOnThePointUnderThePointer) {
  TPage p;
  CMangaNaviView navi;
  navi.Initialize(20);
  navi.OnResize(&p.view, 100, 70, true);  // a 100 x 50 preview at scale 0.5
  navi.OnMouseDown(nullptr, &p.view, &p.hub, 30, 20 + 10, kButtonLeft);
  EXPECT_TRUE(navi.Dragging());
  EXPECT_DOUBLE_EQ(p.canvas.lastX, 60.0);
  EXPECT_DOUBLE_EQ(p.canvas.lastY, 20.0);
  navi.OnMouseMove(nullptr, &p.view, &p.hub, 100, 20 + 50, kButtonLeft);
  EXPECT_DOUBLE_EQ(p.canvas.lastX, 200.0);
  EXPECT_DOUBLE_EQ(p.canvas.lastY, 100.0);
  navi.OnMouseUp(&p.hub);
  EXPECT_FALSE(navi.Dragging());
  EXPECT_EQ(p.canvas.calls.back(), "EndDrag");
}

// Each pixel down zooms in by 1 %, compounding, about the canvas centre of the press.
TEST(NaviViewMouse, RightDragDownOnePixelZoomsByOnePercent) {
  TPage p;
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, true);
  navi.OnMouseDown(nullptr, &p.view, &p.hub, 40, 40, kButtonRight);
  EXPECT_DOUBLE_EQ(p.canvas.zoom, 1.0);
  navi.OnMouseMove(nullptr, &p.view, &p.hub, 40, 41, kButtonRight);
  EXPECT_DOUBLE_EQ(p.canvas.zoom, 1.01);
  EXPECT_DOUBLE_EQ(p.canvas.lastX, 100.0);
  EXPECT_DOUBLE_EQ(p.canvas.lastY, 50.0);
  navi.OnMouseMove(nullptr, &p.view, &p.hub, 40, 42, kButtonRight);
  EXPECT_DOUBLE_EQ(p.canvas.zoom, 1.01 * 1.01);
  navi.OnMouseMove(nullptr, &p.view, &p.hub, 40, 32, kButtonRight);
  EXPECT_NEAR(p.canvas.zoom, 1.01 * 1.01 * 0.9, 1e-12);
}

TEST(NaviViewMouse, MiddleDragMovesNothing) {
  TPage p;
  CMangaNaviView navi;
  navi.OnResize(&p.view, 200, 100, true);
  navi.OnMouseDown(nullptr, &p.view, &p.hub, 40, 40, 4);
  navi.OnMouseMove(nullptr, &p.view, &p.hub, 90, 90, 4);
  EXPECT_TRUE(p.canvas.calls.empty());
}

}  // namespace
}  // namespace sarn::testing
