// The view short of memory: a resize, the shrink and regrowth around a save, or a
// zoomed update whose buffers cannot be had leave the view's place, zoom and
// geometry as they were, and the next update that has the memory draws the whole
// page, exactly as a view that never ran short.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/view/manga_view_info.h"
#include "short_surfaces.h"
#include "view_fixture.h"

namespace sarn {
namespace {

struct TPlace {
  double zoom, viewX, viewY, rot;
};

void Place(ViewFixture& f, const TPlace& p) {
  f.view.info->SetZoom(p.zoom);
  f.view.info->SetView(p.viewX, p.viewY);
  f.view.info->SetRot(p.rot);
}

struct TShortCase {
  const char* name;
  TPlace place;
  // Whether the turning margin and the scroll cache are on, and the work on threads.
  bool fastPaths;
  // What runs short; the client size it leaves.
  enum { kResize, kSaveShrink, kZoomedUpdate } step;
  int clientW, clientH;
};

class ViewShortOfMemory : public ::testing::TestWithParam<TShortCase> {};

TEST_P(ViewShortOfMemory, KeepsItsPlaceAndDrawsThePageWhenMemoryIsBack) {
  const TShortCase& c = GetParam();
  ViewFixture f;
  f.system.rotFastPath = f.system.scrollCache = f.system.multiThread = c.fastPaths;
  f.view.ResizeView(200, 150);
  Place(f, c.place);
  f.view.UpdateView(nullptr);
  ASSERT_FALSE(f.view.RedrawPending());

  // The view as it is meant to be, drawn with memory all along.
  ViewFixture ref;
  ref.system.rotFastPath = ref.system.scrollCache = ref.system.multiThread = c.fastPaths;
  ref.view.ResizeView(c.clientW, c.clientH);
  TPlace meant = c.place;
  if (c.step == TShortCase::kZoomedUpdate) meant.zoom = 2.0;
  Place(ref, meant);
  ref.view.UpdateView(nullptr);

  CShortSurfaces memory;
  memory.Short();
  switch (c.step) {
    case TShortCase::kResize:
      f.view.ResizeView(c.clientW, c.clientH);
      break;
    case TShortCase::kSaveShrink: {
      int w = 0;
      int h = 0;
      f.view.ArrangeHeapBeforeSave(&w, &h);
      f.view.ArrangeHeapAfterSave(w, h);
      break;
    }
    case TShortCase::kZoomedUpdate:
      f.view.info->SetZoom(2.0);
      break;
  }
  f.view.UpdateView(nullptr);
  memory.Back();

  EXPECT_TRUE(f.view.RedrawPending());
  EXPECT_EQ(f.view.ClientWidth(), c.clientW);
  EXPECT_EQ(f.view.ClientHeight(), c.clientH);
  EXPECT_EQ(f.view.info->zoom, meant.zoom);
  EXPECT_EQ(f.view.info->viewX, meant.viewX);
  EXPECT_EQ(f.view.info->viewY, meant.viewY);
  EXPECT_EQ(f.view.info->rot, ref.view.info->rot);
  // Client and page points map as in the view that never ran short.
  for (const auto [cx, cy] : {std::pair{0.0, 0.0}, std::pair{c.clientW * 0.5, c.clientH * 0.5},
                              std::pair{c.clientW - 1.0, c.clientH - 1.0}}) {
    double ix = 0.0, iy = 0.0, rx = 0.0, ry = 0.0;
    f.view.ClientToImage(cx, cy, &ix, &iy);
    ref.view.ClientToImage(cx, cy, &rx, &ry);
    EXPECT_DOUBLE_EQ(ix, rx) << "client " << cx << ", " << cy;
    EXPECT_DOUBLE_EQ(iy, ry) << "client " << cx << ", " << cy;
  }
  EXPECT_EQ(f.view.ShownClient(), ref.view.ShownClient());

  // Memory is back: the next update, even one asked for a small part, draws the
  // whole view.
  CUpdateViewState st = CUpdateViewState::Default();
  f.view.UpdateViewPart(nullptr, 100, 100, 8, 8, st);
  EXPECT_FALSE(f.view.RedrawPending());
  EXPECT_EQ(st.updated, NRECT(0, 0, c.clientW, c.clientH));
  const CImage32& got = *f.view.displayBuffer;
  const CImage32& want = *ref.view.displayBuffer;
  ASSERT_EQ(got.width, c.clientW);
  ASSERT_EQ(got.height, c.clientH);
  int differ = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) differ += got.PixelGet(x, y) != want.PixelGet(x, y);
  }
  EXPECT_EQ(differ, 0) << "pixels of the redrawn view that differ from the view that never ran short";
}

constexpr double kTurn = 30.0 * std::numbers::pi / 180.0;

INSTANTIATE_TEST_SUITE_P(
    Steps, ViewShortOfMemory,
    ::testing::Values(TShortCase{"Resize", {0.5, 13.0, -7.0, 0.0}, false, TShortCase::kResize, 240, 180},
                      TShortCase{"ResizeTurned", {0.5, 13.0, -7.0, kTurn}, false, TShortCase::kResize, 240, 180},
                      TShortCase{"ResizeFastPaths", {0.5, 13.0, -7.0, 0.0}, true, TShortCase::kResize, 160, 130},
                      TShortCase{"SaveShrink", {1.0, -20.0, 9.0, 0.0}, false, TShortCase::kSaveShrink, 200, 150},
                      TShortCase{"SaveShrinkTurned", {1.0, -20.0, 9.0, kTurn}, true, TShortCase::kSaveShrink, 200,
                                 150},
                      TShortCase{"ZoomedUpdate", {1.0, 5.0, 5.0, 0.0}, false, TShortCase::kZoomedUpdate, 200, 150},
                      TShortCase{"ZoomedUpdateFastPaths", {1.0, 5.0, 5.0, 0.0}, true, TShortCase::kZoomedUpdate,
                                 200, 150}),
    [](const ::testing::TestParamInfo<TShortCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sarn
