// The view's marching ants: drawn straight onto the window where the selection shows,
// marching with the phase, moved with a dragged selection, kept off the rulers and
// taken away when the display mode drops them; and the selection colour redrawn when
// it is switched, scroll cache or not.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/document/manga_select.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/view_presenter.h"
#include "view_fixture.h"

namespace sarn {
namespace {

using TWindowPixels = std::map<std::pair<int, int>, uint32_t>;

class CWindowRecorder final : public IViewPresenter {
 public:
  CWindowRecorder() { SetViewPresenter(this); }
  ~CWindowRecorder() override { SetViewPresenter(nullptr); }
  void Show(ViewWindow, CImageViewWin32&, const NRECT&) override {}
  void DrawPixels(ViewWindow, const std::vector<TWindowPixel>& pixels) override {
    ++calls;
    last.clear();
    for (const TWindowPixel& p : pixels) last[{p.x, p.y}] = p.colour;
  }
  int calls = 0;
  TWindowPixels last;
};

// A rectangle selection (x, y, w, h) on the fixture's document, as the selection
// tool leaves it.
void SelectRect(ViewFixture& f, int x, int y, int w, int h) {
  CMangaSelect* sel = f.doc->ActiveSelect();
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(255)};
  sel->mask.Fill(&fill, x, y, w, h);
  sel->ants.GetRegionRect(&sel->mask, x, y, w, h);
  sel->OnUpdateNew(x, y, w, h);
}

// Where the ants of a rectangle selection run: each unit edge is drawn on the pixel
// at its start, so on the selection's top row and left column, and on the row below
// and the column right of it.
struct TClientRect {
  int left, top, right, bottom;
};

TClientRect ClientOf(const ViewFixture& f, int x, int y, int w, int h) {
  double l = 0, t = 0, r = 0, b = 0;
  f.view.ImageToClient(x, y, &l, &t);
  f.view.ImageToClient(x + w, y + h, &r, &b);
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

class ViewAnts : public ::testing::Test {
 protected:
  CWindowRecorder window;
  ViewFixture f{200, 150};

  void SetUp() override {
    f.system.selectDisplay = 1;
    f.view.info->zoom = 1.0;
    f.view.SetViewCenter();
  }
  bool Ants(int phase, int ox = 0, int oy = 0, bool force = false) {
    return f.view.event->OnAnts(nullptr, phase, ox, oy, force, false);
  }
};

TEST_F(ViewAnts, DrawnOntoTheWindowAlongTheBorderAndMarchingWithThePhase) {
  SelectRect(f, 120, 100, 60, 40);
  ASSERT_TRUE(Ants(0));
  EXPECT_EQ(f.view.event->antsBuffered, 0);
  const TWindowPixels first = window.last;
  const TClientRect c = ClientOf(f, 120, 100, 60, 40);
  // Every pixel of the border, and nothing else: 2 x 60 + 2 x 40, the top left
  // corner drawn twice.
  EXPECT_EQ(first.size(), 199u);
  for (const auto& [xy, colour] : first) {
    const auto [x, y] = xy;
    EXPECT_TRUE(x == c.left || x == c.right || y == c.top || y == c.bottom) << x << "," << y;
    EXPECT_TRUE(x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) << x << "," << y;
    EXPECT_TRUE(colour == 0xFFFFFFu || colour == 0x000000u) << std::hex << colour;
  }
  // Dashes of four along the top edge: white at phase 0 where (x & 4) is 0.
  EXPECT_EQ(first.at({c.left + 8 - (c.left & 7), c.top}), 0xFFFFFFu);
  EXPECT_EQ(first.at({c.left + 12 - (c.left & 7), c.top}), 0x000000u);

  // One tick later the same pixels, the dashes one pixel on; four ticks later every
  // colour has turned.
  ASSERT_TRUE(Ants(1));
  const TWindowPixels second = window.last;
  ASSERT_EQ(second.size(), first.size());
  int changed = 0;
  for (const auto& [xy, colour] : first) changed += second.at(xy) != colour ? 1 : 0;
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, static_cast<int>(first.size()));
  ASSERT_TRUE(Ants(4));
  for (const auto& [xy, colour] : first) EXPECT_NE(window.last.at(xy), colour);
}

TEST_F(ViewAnts, FollowTheDraggedSelectionAndTheZoom) {
  SelectRect(f, 120, 100, 60, 40);
  ASSERT_TRUE(Ants(0, 7, -5));
  const TClientRect moved = ClientOf(f, 127, 95, 60, 40);
  EXPECT_TRUE(window.last.count({moved.left, moved.top}));
  EXPECT_TRUE(window.last.count({moved.right, moved.bottom - 1}));
  EXPECT_FALSE(window.last.count({moved.left - 7, moved.top + 5}));

  f.view.info->zoom = 2.0;
  f.view.SetViewCenter();
  ASSERT_TRUE(Ants(0));
  const TClientRect big = ClientOf(f, 120, 100, 60, 40);
  EXPECT_TRUE(window.last.count({big.left, big.top}));
  EXPECT_TRUE(window.last.count({big.left, big.top + 1}));  // runs of two pixels
  EXPECT_TRUE(window.last.count({big.right, big.bottom - 1}));
}

TEST_F(ViewAnts, LongOutlinesGoThroughTheSavedPictureWithTheSameDashes) {
  SelectRect(f, 120, 100, 60, 40);
  f.view.UpdateView(nullptr);
  ASSERT_TRUE(Ants(3));
  const TWindowPixels direct = window.last;
  // The same outline with edges far off the window added past the direct limit.
  CAnts& ants = f.doc->ActiveSelect()->ants;
  ants.segments.resize(CMangaViewEvent::kDirectAntsMax + 1, TAntsData{5000, 5000, false});
  ASSERT_TRUE(Ants(3));
  EXPECT_EQ(f.view.event->antsBuffered, 1);
  const CImageViewWin32& saved = *f.view.savedViewBuffer;
  for (const auto& [xy, colour] : direct) {
    EXPECT_EQ(saved.PixelGet(xy.first, xy.second).Word(), 0xFF000000u | colour) << xy.first << "," << xy.second;
  }
}

TEST_F(ViewAnts, KeptOffTheRulers) {
  // A selection reaching past the window's top left corner.
  SelectRect(f, 0, 0, 200, 150);
  f.system.rulerShow = true;
  ASSERT_TRUE(Ants(0));
  ASSERT_FALSE(window.last.empty());
  for (const auto& [xy, colour] : window.last) {
    EXPECT_GE(xy.first, CMangaView::kRulerSize);
    EXPECT_GE(xy.second, CMangaView::kRulerSize);
  }
}

TEST_F(ViewAnts, TakenAwayWhenTheyAreNotShown) {
  SelectRect(f, 120, 100, 60, 40);
  ASSERT_TRUE(Ants(0));
  ASSERT_FALSE(window.last.empty());
  // The colour alone: nothing drawn, and the ants of the last tick go.
  f.system.selectDisplay = 2;
  EXPECT_TRUE(Ants(1));
  EXPECT_TRUE(window.last.empty());
  // Forced (points being placed), they show with the colour alone too.
  EXPECT_TRUE(Ants(2, 0, 0, true));
  EXPECT_FALSE(window.last.empty());
  // No selection left: they go again, once.
  f.system.selectDisplay = 3;
  f.doc->ActiveSelect()->Clear();
  EXPECT_FALSE(Ants(3));
  EXPECT_TRUE(window.last.empty());
  const int calls = window.calls;
  EXPECT_FALSE(Ants(4));
  EXPECT_EQ(window.calls, calls);
}

TEST(ViewSelectionColour, SwitchingItRedrawsEvenFromTheScrollCache) {
  ViewFixture f(200, 150);
  f.doc->checkerBG = false;
  f.system.scrollCache = true;
  f.view.ResizeView(200, 150);  // sizes the cache
  f.view.info->zoom = 1.0;
  f.view.SetViewCenter();
  SelectRect(f, 120, 100, 60, 40);
  double cx = 0, cy = 0;
  f.view.ImageToClient(100, 90, &cx, &cy);  // outside the selection, on the blank page
  const int x = static_cast<int>(cx);
  const int y = static_cast<int>(cy);

  f.system.selectDisplay = 1;
  f.view.UpdateView(nullptr);
  const uint32_t plain = f.view.displayBuffer->PixelGet(x, y).Word();
  f.system.selectDisplay = 3;
  f.view.UpdateView(nullptr);
  const uint32_t tinted = f.view.displayBuffer->PixelGet(x, y).Word();
  EXPECT_NE(tinted, plain);
  f.system.selectColor = TBpp32(0xFF00FF00u);
  f.view.UpdateView(nullptr);
  EXPECT_NE(f.view.displayBuffer->PixelGet(x, y).Word(), tinted);
  f.system.selectDisplay = 1;
  f.view.UpdateView(nullptr);
  EXPECT_EQ(f.view.displayBuffer->PixelGet(x, y).Word(), plain);
}

}  // namespace
}  // namespace sarn
