// The update pipeline's decisions: full or partial, what reaches the window, the
// empty view, the anti-aliasing rule, the brush cursor and the memory count.

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/view_presenter.h"
#include "view_fixture.h"

namespace sarn {
namespace {

// Multiplying by this converts degrees to radians for SetRot, RotAA and IsAA.
constexpr double kDeg = std::numbers::pi / 180.0;

// The presenter registers itself globally for its whole lifetime; each test declares it before the
// ViewFixture, so it is built first and outlives the view.
class RecordingPresenter : public IViewPresenter {
 public:
  RecordingPresenter() { SetViewPresenter(this); }
  ~RecordingPresenter() override { SetViewPresenter(nullptr); }
  // Both the rectangle and the buffer's address are kept, so tests can check what was shown and
  // which buffer it came from.
  void Show(ViewWindow, CImageViewWin32& image, const NRECT& r) override {
    shown.push_back(r);
    images.push_back(&image);
  }
  std::vector<NRECT> shown;
  std::vector<CImageViewWin32*> images;
};

// A zero-sized rectangle counts as the whole view, here the fixture's full 200 x 150 window drawn
// from the display buffer.
TEST(ViewUpdate, WholeViewUpdateShowsTheWholeDisplayBuffer) {
  RecordingPresenter p;
  ViewFixture f;
  CUpdateViewState st = CUpdateViewState::Default();
  f.view.UpdateViewPart(nullptr, 0, 0, 0, 0, st);
  ASSERT_EQ(p.shown.size(), 1u);
  EXPECT_EQ(p.shown[0], NRECT(0, 0, 200, 150));
  EXPECT_EQ(p.images[0], f.view.displayBuffer.get());
  EXPECT_EQ(st.updated, NRECT(0, 0, 200, 150));
  // A display-less state changes the picture but shows nothing.
  CUpdateViewState quiet;
  quiet.quality = true;
  f.view.UpdateView(nullptr, quiet);
  EXPECT_EQ(p.shown.size(), 1u);
}

TEST(ViewUpdate, PartialUpdateRedrawsAndShowsItsRectangleOnly) {
  RecordingPresenter p;
  ViewFixture f;
  f.view.UpdateView(nullptr);
  CImage32 before(*f.view.displayBuffer);
  // Paint the square's layer red and redraw a part of it.
  CMangaLayer* square = f.doc->layers.At(2);
  CFillInfo<TBpp32> red{kFillSet, 255, TBpp32(0xFFFF0000u)};
  // The layer is painted well beyond the 10 x 10 image rectangle that is redrawn; every display
  // pixel outside that rectangle's window range must keep its old value.
  square->img32.Fill(&red, 150, 60, 140, 120);
  square->OnUpdate();
  CUpdateViewState st = CUpdateViewState::Default();
  f.view.UpdateViewPart(nullptr, 200, 100, 10, 10, st);
  EXPECT_FALSE(f.view.lastUpdateFull);
  ASSERT_EQ(p.shown.size(), 2u);
  int ox = 0, oy = 0, ow = 0, oh = 0;
  f.view.ImageToViewRange(200, 100, 10, 10, false, 1.0, &ox, &oy, &ow, &oh);
  EXPECT_EQ(p.shown[1], NRECT(ox, oy, ow, oh));
  EXPECT_EQ(st.updated, NRECT(ox, oy, ow, oh));
  const CImage32& after = *f.view.displayBuffer;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (!NRECT(ox, oy, ow, oh).Inside(x, y)) {
        ASSERT_EQ(after.PixelGet(x, y), before.PixelGet(x, y)) << x << y;
      }
    }
  }
  // A pixel inside the redrawn range must show the new red layer.
  EXPECT_NE(after.PixelGet(145, 60), before.PixelGet(145, 60));
}

TEST(ViewUpdate, LargeBrushRectangleIsFullAtOneToOneAndPartialAtQuarterZoom) {
  ViewFixture f;
  CUpdateViewState st = CUpdateViewState::Default();
  f.view.info->zoom = 1.0;
  // At 1:1 a 3000-pixel rectangle is drawn as a full update; at quarter zoom the same rectangle
  // stays partial.
  f.view.UpdateViewPart(nullptr, 0, 0, 3000, 3000, st);
  EXPECT_TRUE(f.view.lastUpdateFull);
  f.view.info->zoom = 0.25;
  f.view.UpdateViewPart(nullptr, 0, 0, 3000, 3000, st);
  EXPECT_FALSE(f.view.lastUpdateFull);
}

TEST(ViewUpdate, PartialRectangleIsAlignedToTheLevelPixels) {
  ViewFixture f;
  f.view.info->zoom = 0.3;  // level 1: pairs of image pixels
  f.view.UpdateView(nullptr);
  CUpdateViewState st = CUpdateViewState::Default();
  // At level 1 the start (5, 7) rounds down to (4, 6) and the end (15, 17) rounds up to (16, 18),
  // giving 12 x 12 image pixels, which is 6 level pixels wide.
  f.view.UpdateViewPart(nullptr, 5, 7, 10, 10, st);
  EXPECT_EQ(f.view.shownRect, NRECT(4, 6, 12, 12));
  EXPECT_EQ(f.view.shownImage.width, 6);
  f.view.info->zoom = 0.2;  // level 2: blocks of 4
  f.view.UpdateView(nullptr);
  // At level 2 the start (5, 7) becomes (4, 4) and the end (15, 17) becomes (16, 20), giving 12 x
  // 16.
  f.view.UpdateViewPart(nullptr, 5, 7, 10, 10, st);
  EXPECT_EQ(f.view.shownRect, NRECT(4, 4, 12, 16));
}

TEST(ViewUpdate, CanvasScrolledFullyOffShowsTheOutsideGrey) {
  RecordingPresenter p;
  ViewFixture f;
  f.view.info->SetView(5000, 0);
  f.view.UpdateView(nullptr);
  const CImage32& d = *f.view.displayBuffer;
  // A grid sampled every 7 pixels must be all outside-grey, and one Show still happens.
  for (int y = 0; y < d.height; y += 7) {
    for (int x = 0; x < d.width; x += 7) ASSERT_EQ(d.PixelGet(x, y).Word(), 0xFF707070u);
  }
  EXPECT_EQ(p.shown.size(), 1u);
}

TEST(ViewUpdate, OffsetsFarBeyondTheIntegerRangeGiveTheOutsideGrey) {
  for (double far : {1e12, -1e12}) {
    for (double zoom : {0.02, 1.0, 40.0}) {
      ViewFixture f;
      f.view.info->zoom = zoom;
      // Only the centre pixel is checked; the partial update that follows lands far off the window
      // and must return normally.
      f.view.info->SetView(far, -far);
      f.view.UpdateView(nullptr);
      EXPECT_EQ(f.view.displayBuffer->PixelGet(100, 75).Word(), 0xFF707070u) << far << " " << zoom;
      CUpdateViewState st = CUpdateViewState::Default();
      f.view.UpdateViewPart(nullptr, 10, 10, 20, 20, st);  // lands far off the window
    }
  }
}

TEST(ViewUpdate, BusyDocumentOnlyReshowsTheLastPicture) {
  RecordingPresenter p;
  ViewFixture f;
  f.view.UpdateView(nullptr);
  CImage32 before(*f.view.displayBuffer);
  // While busy, the zoom change is ignored: the window is shown again but the display buffer keeps
  // identical bytes.
  f.doc->busy = true;
  f.view.info->zoom = 2.0;
  f.view.UpdateView(nullptr);
  EXPECT_EQ(p.shown.size(), 2u);
  for (int y = 0; y < before.height; ++y) {
    ASSERT_EQ(0, std::memcmp(before.PixelAddress(0, y), f.view.displayBuffer->PixelAddress(0, y),
                             static_cast<size_t>(before.width) * 4));
  }
}

TEST(ViewUpdate, FreeAngleAndAntiAliasingRule) {
  // Smoothing is needed at 0.05 and 30 degrees but not at 0, 90 or 359.95 degrees.
  EXPECT_TRUE(CMangaView::RotAA(0.05 * kDeg));
  EXPECT_FALSE(CMangaView::RotAA(359.95 * kDeg));
  EXPECT_FALSE(CMangaView::RotAA(0.0));
  EXPECT_FALSE(CMangaView::RotAA(90.0 * kDeg));
  EXPECT_TRUE(CMangaView::RotAA(30.0 * kDeg));
  CMangaView v;
  CUpdateViewState st = CUpdateViewState::Default();
  // IsAA also smooths a right angle once it is scaled, but drops smoothing for free angles while
  // interactive, and for plain or non-quality states even when scaled.
  EXPECT_FALSE(v.IsAA(1.0, 90.0 * kDeg, st));  // right angle at 1:1
  EXPECT_TRUE(v.IsAA(0.7, 90.0 * kDeg, st));   // right angle scaled
  EXPECT_TRUE(v.IsAA(1.0, 30.0 * kDeg, st));
  st.interactive = true;
  EXPECT_FALSE(v.IsAA(1.0, 30.0 * kDeg, st));  // free angles are not smoothed while dragging
  st.interactive = false;
  st.plain = true;
  EXPECT_FALSE(v.IsAA(0.7, 0.0, st));
  st.plain = false;
  st.quality = false;
  EXPECT_FALSE(v.IsAA(0.7, 0.0, st));
}

TEST(ViewUpdate, BrushCursorSizes) {
  CMangaView v;
  // A diameter of 511 gives a 513-pixel square, two more than the diameter; 1 and 512 switch the
  // cursor off and leave a single transparent pixel.
  v.UpdateBrushCursor(511);
  EXPECT_TRUE(v.cursorOn);
  EXPECT_EQ(v.brushCursorImage.width, 513);
  EXPECT_EQ(v.brushCursorImage.height, 513);
  for (int d : {1, 512}) {
    v.UpdateBrushCursor(d);
    EXPECT_FALSE(v.cursorOn) << d;
    EXPECT_EQ(v.brushCursorImage.width, 1);
    EXPECT_EQ(v.brushCursorImage.PixelGet(0, 0).Word(), 0u);
  }
  v.UpdateBrushCursor(20);
  // A ring: white inside the black outline, transparent at the centre.
  EXPECT_EQ(v.brushCursorImage.PixelGet(10, 10).Word(), 0u);
  EXPECT_EQ(v.brushCursorImage.PixelGet(20, 10).Word(), 0xFF000000u);
  EXPECT_EQ(v.brushCursorImage.PixelGet(19, 10).Word(), 0xFFFFFFFFu);
}

TEST(ViewUpdate, SizeCountsEveryBufferIn64Bits) {
  ViewFixture f;
  f.view.UpdateView(nullptr);
  // The expected size is two 200 x 150 buffers at 4 bytes a pixel, the stretch image, and 4 more
  // bytes.
  const int64_t expected = int64_t{4} * (200 * 150) * 2 +
                           int64_t{4} * f.view.stretchImage->width * f.view.stretchImage->height + 4;
  EXPECT_EQ(f.view.Size(), expected);
  f.system.scrollCache = true;
  f.view.ResizeView(200, 150);
  f.view.UpdateView(nullptr);
  int tiles = 0, count = 0;
  const int64_t cache = f.view.sc.Size(tiles, count);
  EXPECT_GT(tiles, 0);
  // Each scroll-cache tile is 256 x 256 at 4 bytes, and the view's size adds the cache on top of
  // the earlier total.
  EXPECT_EQ(cache, int64_t{tiles} * 256 * 256 * 4);
  EXPECT_EQ(f.view.Size(), expected + cache);
}

TEST(ViewUpdate, RotationFastPathShiftsTheMarginUntil256Pixels) {
  ViewFixture f;
  f.system.rotFastPath = true;
  f.view.ResizeView(200, 150);
  f.view.info->SetRot(30.0 * kDeg);
  CUpdateViewState st;
  st.interactive = st.forceRender = st.quality = st.guides = st.display = true;
  f.view.UpdateView(nullptr, st);
  EXPECT_EQ(f.view.marginX, 0);
  // The freshly rendered margin reaches the window in the same call.
  const CImage32& d = *f.view.displayBuffer;
  const CImage32& m = *f.view.marginBuffer;
  // The margin buffer is 256 wider on each side, so display pixel (x, y) equals margin pixel (x +
  // 256, y + 256).
  ASSERT_EQ(m.width, 200 + 512);
  for (int y = 0; y < d.height; y += 5) {
    for (int x = 0; x < d.width; x += 5)
      ASSERT_EQ(d.PixelGet(x, y), m.PixelGet(x + 256, y + 256)) << x << " " << y;
  }
  CUpdateViewState drag;
  drag.interactive = drag.quality = drag.guides = drag.display = true;
  // 255 pixels along the rotated frame: a shifted blit of the margin.
  f.view.info->AddViewOnWindow(255, 0);
  f.view.UpdateView(nullptr, drag);
  EXPECT_EQ(f.view.marginX, 0);
  f.view.info->SetView(0, 0);
  f.view.info->AddViewOnWindow(256.5, 0);
  f.view.UpdateView(nullptr, drag);
  EXPECT_NE(f.view.marginX, 0);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(ViewUpdate, BrushCursorIsDrawnOnTheSavedPictureAtThePointer) {
  RecordingPresenter p;
  ViewFixture f;
  f.view.UpdateView(nullptr);
  f.view.UpdateBrushCursor(20);
  // A 20-pixel cursor is 22 square, so its rectangle at (100, 70) starts at 100 - 11, 70 - 11 =
  // (89, 59).
  f.view.event->OnMouseMove(100, 70);
  f.view.DisplayBrushSize(nullptr, false, false, 0, 0);
  ASSERT_EQ(p.images.size(), 2u);
  // The cursor is drawn on the saved copy and that copy is shown, so the display buffer keeps the
  // picture without the cursor.
  EXPECT_EQ(p.images[1], f.view.savedViewBuffer.get());
  EXPECT_EQ(p.shown[1], NRECT(0, 0, 200, 150));
  EXPECT_EQ(f.view.cursorRect, NRECT(89, 59, 22, 22));
  // The outline's right edge, and the display buffer left clean.
  EXPECT_EQ(f.view.savedViewBuffer->PixelGet(89 + 20, 59 + 10).Word(), 0xFF000000u);
  EXPECT_NE(f.view.displayBuffer->PixelGet(89 + 20, 59 + 10).Word(), 0xFF000000u);
  // A local move shows only the union of the old and new places, grown by 2.
  f.view.event->OnMouseMove(110, 70);
  f.view.DisplayBrushSize(nullptr, true, false, 0, 0);
  // The old rectangle x 89..111 and the new one x 99..121 join into 89..121 by 59..81; grown by 2
  // that gives (87, 57, 36, 26).
  EXPECT_EQ(p.shown[2], NRECT(87, 57, 36, 26));
  // Outside the window nothing is drawn.
  f.view.SetCursorInside(false);
  f.view.DisplayBrushSize(nullptr, true, false, 0, 0);
  // Once the pointer is outside, no further Show is made.
  EXPECT_EQ(p.shown.size(), 3u);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(ViewUpdate, PartialUpdateBesideTheRulersRestoresThem) {
  ViewFixture f;
  f.system.rulerShow = true;
  f.view.UpdateView(nullptr);
  const CImage32& h = f.view.aux->rulerH;
  const CImage32& v = f.view.aux->rulerV;
  EXPECT_EQ(f.view.displayBuffer->PixelGet(100, 19), h.PixelGet(100, 19));
  EXPECT_EQ(f.view.displayBuffer->PixelGet(19, 100), v.PixelGet(19, 100));
  // The rulers end at column and row 19, and the corner where they meet is white.
  EXPECT_EQ(f.view.displayBuffer->PixelGet(10, 10).Word(), 0xFFFFFFFFu);  // the corner square
  // Image (60, 45) is at the window's top-left corner at 1:1.
  CUpdateViewState st = CUpdateViewState::Default();
  // This rectangle starts at the window's corner, so the redraw overlaps both rulers; the ruler
  // pixels must match the stored ruler images afterwards, including the black border line.
  f.view.UpdateViewPart(nullptr, 60, 45, 30, 30, st);
  for (int x = 20; x < 30; ++x) EXPECT_EQ(f.view.displayBuffer->PixelGet(x, 19), h.PixelGet(x, 19)) << x;
  for (int y = 20; y < 30; ++y) EXPECT_EQ(f.view.displayBuffer->PixelGet(19, y), v.PixelGet(19, y)) << y;
  EXPECT_EQ(f.view.displayBuffer->PixelGet(25, 19).Word(), 0xFF000000u);  // the ruler's border line
}

// A whole-view update paints every pixel of the turning buffer it reads: what an
// earlier picture (or anything else) left in the buffer never shows through.
TEST(ViewUpdate, WholeUpdateDoesNotShowWhatTheTurningBufferHeldBefore) {
  struct TCase {
    double zoom, deg, viewX, viewY;
  };
  // The cases cover unturned, turned, scrolled, enlarged and reduced views, and one view scrolled
  // far off the canvas.
  const TCase cases[] = {{1.0, 0.0, 0, 0},      {1.0, 30.0, 0, 0},    {1.0, 30.0, 150, -90},
                         {0.5, 75.0, -60, 40},  {2.5, 30.0, 40, 20},  {1.0, 0.0, 130, 100},
                         {0.25, 200.0, 300, 0}, {1.0, 30.0, 5000, 0}};
  for (const TCase& c : cases) {
    ViewFixture f;
    f.view.info->zoom = c.zoom;
    f.view.info->SetRot(c.deg * kDeg);
    f.view.info->SetView(c.viewX, c.viewY);
    f.view.UpdateView(nullptr);
    const CImage32 first = *f.view.displayBuffer;
    // Same size, so the buffer is kept: spoil it and draw the same view again.
    f.view.stretchImage->Fill(TBpp32(0xFF13A757u));
    f.view.UpdateView(nullptr);
    const CImage32& again = *f.view.displayBuffer;
    ASSERT_EQ(again.width, first.width);
    ASSERT_EQ(again.height, first.height);
    int differ = 0;
    for (int y = 0; y < first.height; ++y) {
      for (int x = 0; x < first.width; ++x) differ += first.PixelGet(x, y).Word() != again.PixelGet(x, y).Word();
    }
    EXPECT_EQ(differ, 0) << c.zoom << " " << c.deg << " " << c.viewX << " " << c.viewY;
  }
}

}  // namespace
}  // namespace sarn
