// View commands, the scroll-bar arithmetic and the filter preview work area.

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "engine/document/manga_select.h"
#include "engine/filters/filter_info.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/scroll_bar_math.h"
#include "engine/raster/tile_count.h"
#include "view_fixture.h"

namespace sarn {
namespace {

// Converts degrees to radians for the rotation commands below.
constexpr double kDeg = std::numbers::pi / 180.0;

// With an 800 x 800 client and a 1000 x 500 canvas, the fit zoom is the smaller of 800/1000 and
// 800/500, that is 0.8, times 0.99; the earlier SetView(12, 34) must come back as zero offsets.
TEST(ViewEvent, FitsTheCanvasIntoTheWindow) {
  ViewFixture f(800, 800);
  f.doc->width = 1000;
  f.doc->height = 500;
  f.view.info->SetView(12, 34);
  f.view.event->OnZoomAdjust();
  EXPECT_DOUBLE_EQ(f.view.info->zoom, 0.8 * 0.99);
  EXPECT_EQ(f.view.info->viewX, 0.0);
  EXPECT_EQ(f.view.info->viewY, 0.0);
  // With rulers the area shrinks by 20 and the canvas is centred beside them.
  f.system.rulerShow = true;
  f.view.event->OnZoomAdjust();
  // 780 / 1000 gives 0.78, and the expected viewX of 10 is half of the 20 pixels the rulers take.
  EXPECT_DOUBLE_EQ(f.view.info->zoom, 0.78 * 0.99);
  EXPECT_EQ(f.view.info->viewX, 10.0);
  // A 9-pixel area after the ruler margin changes nothing.
  f.view.ResizeView(29, 800);
  // The zoom is first set away from any fit value, so an unchanged 3.0 shows that the tiny area
  // was ignored.
  f.view.info->zoom = 3.0;
  f.view.event->OnZoomAdjust();
  EXPECT_EQ(f.view.info->zoom, 3.0);
}

TEST(ViewEvent, ZoomAboutPointerKeepsTheImagePointUnderIt) {
  ViewFixture f;
  f.view.info->zoom = 1.0;
  // The image point under client (50, 40) is recorded before zooming and must be the same after
  // it.
  double ix0 = 0, iy0 = 0;
  f.view.ClientToImage(50, 40, &ix0, &iy0);
  f.view.event->OnZoomIn(nullptr, 50, 40);
  EXPECT_GT(f.view.info->zoom, 1.0);
  double ix = 0, iy = 0;
  f.view.ClientToImage(50, 40, &ix, &iy);
  EXPECT_NEAR(ix, ix0, 1e-9);
  EXPECT_NEAR(iy, iy0, 1e-9);
  // Beyond the canvas edge the anchor is first clamped to the edge.
  f.view.info->zoom = 0.25;
  f.view.SetViewCenter();
  f.view.event->OnZoomOut(nullptr, 0, 0);
  double cx = 0, cy = 0;
  f.view.ImageToClient(0, 0, &cx, &cy);
  EXPECT_NEAR(cx, 0.0, 1e-9);
  EXPECT_NEAR(cy, 0.0, 1e-9);
}

TEST(ViewEvent, RotationAndMirrorCommands) {
  ViewFixture f;
  // -30 degrees is stored wrapped into the positive range as 2π minus 30 degrees, and adding 60
  // degrees then wraps back to 30 degrees.
  f.view.event->OnSetRot(nullptr, -30 * kDeg, false, true);
  EXPECT_DOUBLE_EQ(f.view.info->rot, 2 * std::numbers::pi - 30 * kDeg);
  f.view.event->OnAddRot(nullptr, 60 * kDeg);
  EXPECT_NEAR(f.view.info->rot, 30 * kDeg, 1e-12);
  f.view.UpdateView(nullptr);
  // Snapshot of the rotated picture; two mirror toggles must leave the display buffer identical
  // byte for byte.
  CImage32 first(*f.view.displayBuffer);
  f.view.event->OnReverse(nullptr);
  EXPECT_EQ(f.view.info->mirrorX, -1.0);
  f.view.event->OnReverse(nullptr);
  EXPECT_EQ(f.view.info->mirrorX, 1.0);
  for (int y = 0; y < first.height; ++y) {
    ASSERT_EQ(0, std::memcmp(first.PixelAddress(0, y), f.view.displayBuffer->PixelAddress(0, y),
                             static_cast<size_t>(first.width) * 4));
  }
  // The mirror is left on so that OnClearRotMirror has both a rotation and a mirror to reset.
  f.view.event->OnReverse(nullptr);
  f.view.event->OnClearRotMirror(nullptr);
  EXPECT_EQ(f.view.info->rot, 0.0);
  EXPECT_EQ(f.view.info->mirrorX, 1.0);
  EXPECT_EQ(f.view.marginX, CMangaView::kNotRendered);
}

TEST(ViewEvent, MarchingAntsNeedAShownSelectionWithAnOutline) {
  ViewFixture f;
  EXPECT_FALSE(f.view.event->OnAnts(nullptr, 0, 0, 0, false, false));
  CMangaSelect* sel = f.doc->ActiveSelect();
  ASSERT_NE(sel, nullptr);
  // 20000 outline segments switch the ants to the buffered mode and 19999 do not, so the threshold
  // is exactly 20000.
  sel->ants.segments.resize(20000);
  EXPECT_TRUE(f.view.event->OnAnts(nullptr, 0, 0, 0, false, false));
  EXPECT_EQ(f.view.event->antsBuffered, 1);
  sel->ants.segments.resize(19999);
  EXPECT_TRUE(f.view.event->OnAnts(nullptr, 0, 0, 0, false, false));
  EXPECT_EQ(f.view.event->antsBuffered, 0);
  // With selectPen set, OnAnts returns false even though the selection still has segments.
  f.system.selectPen = true;
  EXPECT_FALSE(f.view.event->OnAnts(nullptr, 0, 0, 0, false, false));
}

TEST(ScrollBars, PositionsAndRangeFollowTheViewOffset) {
  TViewScrollBars bars;
  // The odd width 801 makes cw / 2 truncate: position = 801 - 400 + 375 = 776, horizontal max =
  // 1602 + 750 = 2352, vertical max = 1200 + 375 = 1575.
  const int cw = 801, ch = 600, W = 1000, H = 500;
  const double z = 0.75;
  ResizeScrollBars(&bars, cw, ch, W, H, z, 0.0, 0.0);
  EXPECT_EQ(bars.horizontal.position, cw - cw / 2 + static_cast<int>(W * z * 0.5));
  EXPECT_EQ(bars.horizontal.max, static_cast<int>(2 * cw + W * z));
  EXPECT_EQ(bars.vertical.max, static_cast<int>(2 * ch + H * z));
  EXPECT_EQ(bars.horizontal.page, cw);
  EXPECT_EQ(bars.vertical.largeChange, 32);
  EXPECT_EQ(bars.vertical.smallChange, 16);
  // CorrectScrollBars reports false when the bars already match offsets (0, 0), and true once
  // offsets (40, -25) move them.
  EXPECT_FALSE(CorrectScrollBars(&bars, cw, ch, W, H, z, 0.0, 0.0));
  EXPECT_TRUE(CorrectScrollBars(&bars, cw, ch, W, H, z, 40.0, -25.0));
  double vx = 0, vy = 0;
  // EffectScrollBars maps the bar positions back to view offsets, which closes the round trip.
  EffectScrollBars(bars, cw, ch, W, H, z, &vx, &vy);
  EXPECT_NEAR(vx, 40.0, 1.0);  // exact up to the truncation of the positions
  EXPECT_NEAR(vy, -25.0, 1.0);
}

TEST(FilterPreview, RectangleOfInterestAtOneToOne) {
  ViewFixture f(800, 600);
  f.doc->width = 800;
  f.doc->height = 600;
  for (int i = 0; i < f.doc->layers.Count(); ++i) f.doc->layers.At(i)->Initialize(800, 600);
  EXPECT_EQ(f.view.ShownClient(), NRECT(0, 0, 800, 600));
  NRECT r = f.view.filter->ShownClientFilter();
  // At zoom 1 the widened rectangle keeps its origin and adds 128 to each size: 800 + 128 = 928
  // and 600 + 128 = 728.
  EXPECT_EQ(r, NRECT(0, 0, 928, 728));
  EXPECT_EQ(f.view.filter->levelScale, 1.0);
  // Extend(32, 32) moves the origin by -32 and adds 64 to each size, giving 992 and 792.
  r.Extend(32, 32);
  EXPECT_EQ(r, NRECT(-32, -32, 992, 792));
  // No selection pixels: no mask, and the narrowed rectangle is the same.
  CFilterInfo info;
  EXPECT_EQ(f.view.filter->SetFilterInfo(&info), 1.0);
  EXPECT_EQ(info.mask, nullptr);
  EXPECT_EQ(f.view.filter->FilterRect(), NRECT(0, 0, 928, 728));
}

TEST(FilterPreview, RectangleOfInterestAtAReducedLevel) {
  ViewFixture f(400, 300);
  f.doc->width = 4000;
  f.doc->height = 3000;
  f.view.info->zoom = 0.2;
  f.view.info->SetView(0, 50);
  // At zoom 0.2 the 400 x 300 client covers 2000 x 1500 image pixels around (2000, 1500); viewY of
  // 50 client pixels is 250 image pixels, which moves the top edge from 750 to 500.
  EXPECT_EQ(f.view.ShownClient(), NRECT(1000, 500, 2000, 1500));
  f.doc->layers.At(0)->ofsx = 128;
  // Level 2 quarters the coordinates after taking off the layer offset: x = (1000 - 128) × 0.25 =
  // 218 and y = 500 × 0.25 = 125, while the sizes 500 and 375 each grow by 32.
  EXPECT_EQ(f.view.filter->ShownClientFilter(), NRECT(218, 125, 532, 407));
  EXPECT_EQ(f.view.filter->levelScale, 0.25);
  int mx = 0, my = 0;
  // The mask offset is the layer offset at this level, 128 × 0.25 = 32, and 0 vertically.
  EXPECT_EQ(f.view.filter->MaskOfs(&mx, &my), 0.25);
  EXPECT_EQ(mx, 32);
  EXPECT_EQ(my, 0);
}

TEST(FilterPreview, PreviewLevels) {
  ViewFixture f;
  const struct {
    double zoom;
    double scale;
  } cases[] = {{0.5, 0.5}, {0.51, 1.0}, {0.25, 0.25}, {1.0 / 128, 1.0}};
  for (const auto& c : cases) {
    f.view.info->zoom = c.zoom;
    f.view.filter->ShownClientFilter();
    EXPECT_EQ(f.view.filter->levelScale, c.scale) << c.zoom;
  }
}

TEST(FilterPreview, WorkCopyReplacesTheActiveLayerOnly) {
  ViewFixture f;
  f.doc->SetActive(0);
  f.view.UpdateView(nullptr);
  CImage32 before(*f.view.displayBuffer);
  f.view.filter->WorkUpdate();
  EXPECT_TRUE(f.view.filter->previewActive);
  EXPECT_EQ(f.view.filter->work32.Width(), ViewFixture::kW);
  EXPECT_GT(AllocatedTiles(f.view.filter->work32), 0);
  // A filtered work copy shows; the layer itself is untouched.
  f.view.filter->work32.Clear();
  f.view.UpdateView(nullptr);
  // Pixel (20, 20) lies inside the base's ramp, so the emptied work copy must change it there,
  // while the layer's own ramp pixel at (100, 50) keeps alpha 255.
  EXPECT_NE(f.view.displayBuffer->PixelGet(20, 20), before.PixelGet(20, 20));
  EXPECT_EQ(f.doc->layers.At(0)->img32.PixelGet(100, 50).a, 255);
  f.view.filter->WorkClear();
  EXPECT_FALSE(f.view.filter->previewActive);
  f.view.UpdateView(nullptr);
  EXPECT_EQ(f.view.displayBuffer->PixelGet(20, 20), before.PixelGet(20, 20));
}

// Once the preview ends, the work area keeps no hold on the selection: undoing a
// whole-document step replaces the selections, and the memory figure read after it
// must not reach the one that went.
TEST(FilterPreview, EndingThePreviewLetsGoOfTheSelectionMask) {
  ViewFixture f;
  if (!f.doc->ActiveSelect()) f.doc->AddSelect8(nullptr);
  ASSERT_NE(f.doc->ActiveSelect(), nullptr);
  f.doc->ActiveSelect()->mask.PixelSet(30, 30, TBpp8(255));
  f.view.info->zoom = 1.0;
  f.view.filter->WorkUpdate();
  // During the preview the work area points at the live selection mask.
  ASSERT_EQ(f.view.filter->maskMip, &f.doc->ActiveSelect()->mask);
  f.view.filter->WorkClear();
  EXPECT_EQ(f.view.filter->maskMip, nullptr);
  f.doc->selects.clear();
  f.doc->AddSelect8(nullptr);
  EXPECT_EQ(f.view.filter->Size(), 0);
}

TEST(FilterPreview, OneBitLayerAtAReducedZoomWorksOnItsEightBitReduction) {
  ViewFixture f;
  // Index 5 is the 1-bit layer in the fixture's build order.
  f.doc->SetActive(5);
  ASSERT_EQ(f.doc->ActiveLayer()->type, kLayer1bpp);
  f.view.info->zoom = 0.25;
  f.view.filter->WorkUpdate();
  // At zoom 0.25 the work goes to the eight-bit copy, and the one-bit copy stays empty.
  EXPECT_GT(AllocatedTiles(f.view.filter->work8), 0);
  EXPECT_EQ(AllocatedTiles(f.view.filter->work1), 0);
  f.view.filter->WorkClear();
  // Vector layers have nothing to copy; the flag still goes on and off.
  CMangaLayer* v = f.Push(kLayerVector, 9);
  f.doc->SetActive(f.doc->layers.IndexOf(v));
  f.view.filter->WorkUpdate();
  EXPECT_TRUE(f.view.filter->previewActive);
  f.view.filter->WorkClear();
  EXPECT_FALSE(f.view.filter->previewActive);
}

}  // namespace
}  // namespace sarn
