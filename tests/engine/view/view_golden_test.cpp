// The whole update pipeline on a fixture document against reference pictures, and
// the threaded and cached roads against the plain one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

#include "engine/document/manga_select.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "png_io.h"
#include "view_fixture.h"

namespace sarn {
namespace {

bool SameImage(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.width) * 4) != 0)
      return false;
  }
  return true;
}

std::string RefPath(const std::string& name) {
  return std::string(TAVRIK_TEST_DATA) + "/view/" + name + ".png";
}

// Compares with the reference, or writes it when TAVRIK_UPDATE_GOLDEN is set.
void ExpectGolden(const CImage32& image, const std::string& name) {
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(RefPath(name), image));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(ReadPng(RefPath(name), &ref)) << name;
  EXPECT_TRUE(SameImage(image, ref)) << name;
}

struct TGoldenCase {
  const char* name;
  double zoom;
  double degrees;
  bool mirror;
};

class ViewGolden : public ::testing::TestWithParam<TGoldenCase> {};

TEST_P(ViewGolden, FullUpdateMatchesReference) {
  const TGoldenCase& c = GetParam();
  for (bool threads : {false, true}) {
    ViewFixture f;
    f.system.multiThread = threads;
    f.view.info->zoom = c.zoom;
    f.view.info->SetRot(c.degrees * std::numbers::pi / 180.0);
    f.view.info->mirrorX = c.mirror ? -1.0 : 1.0;
    f.view.UpdateView(nullptr);
    ExpectGolden(*f.view.displayBuffer, c.name);
    if (std::getenv("TAVRIK_UPDATE_GOLDEN")) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewGolden,
    ::testing::Values(TGoldenCase{"z030_r0", 0.3, 0, false}, TGoldenCase{"z030_r30", 0.3, 30, false},
                      TGoldenCase{"z030_mirror", 0.3, 0, true}, TGoldenCase{"z100_r0", 1.0, 0, false},
                      TGoldenCase{"z100_r30", 1.0, 30, false}, TGoldenCase{"z100_mirror", 1.0, 0, true},
                      TGoldenCase{"z250_r0", 2.5, 0, false}, TGoldenCase{"z250_r30", 2.5, 30, false},
                      TGoldenCase{"z250_mirror", 2.5, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCompositor, TwelveBandsEqualTheSingleBandByteForByte) {
  ViewFixture f;
  struct TCase {
    NRECT rect;
    int level;
    double scale;
    int w, h;
  };
  const TCase cases[] = {
      {NRECT(0, 0, 320, 240), 0, 1.0, 320, 240},
      {NRECT(-17, 5, 0, 0), 0, 1.0, 301, 13},
      {NRECT(0, 0, 0, 0), 1, 0.5, 160, 120},
      {NRECT(64, 32, 0, 0), 2, 0.25, 61, 47},
      // Bands of several pieces each, the last band shorter than the others.
      {NRECT(3, 0, 0, 0), 0, 1.0, 97, 1001},
      {NRECT(0, 7, 0, 0), 0, 1.0, 50, 777},
      {NRECT(0, 0, 0, 0), 0, 1.0, 20, 5},
  };
  for (const TCase& c : cases) {
    CImage32 one(c.w, c.h);
    CImage32 mt(c.w, c.h);
    f.view.draw->DrawCanvas(&one, true, c.rect, c.level, c.scale, false, -1, 0);
    f.view.draw->DrawCanvasMT(&mt, c.rect, c.level, c.scale, false);
    EXPECT_TRUE(SameImage(one, mt)) << c.level << " " << c.h;
  }
}

// A full update on the worker pool leaves every buffer of the view as the update on
// the calling thread alone does, in a window tall enough for the buffer copies and
// the compositor's bands to be cut into several pieces each.
TEST(ViewCompositor, ThreadedFullUpdateEqualsTheSingleThreadedOne) {
  struct TCase {
    double zoom;
    double degrees;
    bool mirror;
    int w, h;
    double viewX, viewY;  // a scrolled view: the page partly off the window
  };
  const TCase cases[] = {{1.0, 0, false, 430, 1010, 0, 0},  {1.0, 30, false, 430, 1010, 0, 0},
                         {2.5, 0, false, 430, 1010, 0, 0},  {0.5, 0, true, 430, 1010, 0, 0},
                         {1.0, 0, false, 150, 90, 70, -40}, {1.0, 0, false, 430, 1010, -300, 600},
                         {0.5, 30, false, 150, 90, -20, 35}};
  for (const TCase& c : cases) {
    CImage32 display[2], saved[2], stretch[2], shown[2];
    for (int threads = 0; threads < 2; ++threads) {
      ViewFixture f(c.w, c.h);
      f.system.multiThread = threads != 0;
      f.view.info->zoom = c.zoom;
      f.view.info->SetRot(c.degrees * std::numbers::pi / 180.0);
      f.view.info->mirrorX = c.mirror ? -1.0 : 1.0;
      f.view.info->viewX = c.viewX;
      f.view.info->viewY = c.viewY;
      f.view.UpdateView(nullptr);
      display[threads].Copy(f.view.displayBuffer.get());
      saved[threads].Copy(f.view.savedViewBuffer.get());
      stretch[threads].Copy(f.view.stretchImage.get());
      shown[threads].Copy(&f.view.shownImage);
    }
    EXPECT_TRUE(SameImage(display[0], display[1])) << c.zoom << " " << c.degrees;
    EXPECT_TRUE(SameImage(saved[0], saved[1])) << c.zoom << " " << c.degrees;
    // Turned, the threaded road composes only what the turn reads: the buffers
    // before the turn then differ where nothing is read.
    if (c.degrees == 0) {
      EXPECT_TRUE(SameImage(stretch[0], stretch[1])) << c.zoom << " " << c.degrees;
      EXPECT_TRUE(SameImage(shown[0], shown[1])) << c.zoom << " " << c.degrees;
    }
    EXPECT_TRUE(SameImage(display[1], saved[1]));
  }
}

TEST(ViewCompositor, TransparentCanvasShowsTheCheckerFixedToTheCanvas) {
  ViewFixture f;
  CImage32 img(40, 20);
  f.view.draw->DrawCanvas(&img, true, NRECT(300, 220, 0, 0), 0, 1.0, false, -1, 0);
  // Cells of 8 x 8 image pixels, the darker grey where exactly one axis lies in the
  // first half of its 16-pixel period.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool dark = (((300 + x) & 15) < 8) != (((220 + y) & 15) < 8);
      ASSERT_EQ(img.PixelGet(x, y).Word(), dark ? 0xFFE8E8E8u : 0xFFF8F8F8u) << x << " " << y;
    }
  }
}

TEST(ViewCompositor, ClippingLayerWithoutBaseIsNotDrawn) {
  ViewFixture f;
  f.doc->layers.clear();
  CMangaLayer* l = f.Push(kLayer32bpp, 1);
  l->clipping = true;
  CFillInfo<TBpp32> fill{kFillSet, 255, TBpp32(0xFFFF0000u)};
  l->img32.Fill(&fill, 0, 0, 320, 240);
  f.doc->checkerBG = false;
  CImage32 img(8, 8);
  f.view.draw->DrawCanvas(&img, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(img.PixelGet(3, 3).Word(), 0xFFFFFFFFu);
}

TEST(ViewCompositor, HiddenPassThroughFolderHidesItsChildren) {
  ViewFixture f;
  f.doc->checkerBG = false;
  CImage32 shown(1, 1);
  CImage32 hidden(1, 1);
  // Inside the square, outside the mask's hole and the stripes.
  f.view.draw->DrawCanvas(&shown, true, NRECT(250, 120, 0, 0), 0, 1.0, false, -1, 0);
  f.doc->layers.At(4)->visible = false;
  f.view.draw->DrawCanvas(&hidden, true, NRECT(250, 120, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(hidden.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
  EXPECT_NE(shown.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
}

TEST(ViewScrollCache, SecondIdenticalUpdateHitsEveryTileAndDrawsTheSamePicture) {
  for (bool threads : {false, true}) {
    ViewFixture direct;
    direct.view.UpdateView(nullptr);
    ViewFixture f;
    f.system.scrollCache = true;
    f.system.multiThread = threads;
    f.view.ResizeView(200, 150);
    f.view.UpdateView(nullptr);
    EXPECT_TRUE(SameImage(*f.view.displayBuffer, *direct.view.displayBuffer)) << threads;
    f.view.UpdateView(nullptr);
    EXPECT_EQ(f.view.sc.hitRate, 100) << threads;
    EXPECT_TRUE(SameImage(*f.view.displayBuffer, *direct.view.displayBuffer)) << threads;
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(ViewCompositor, SelectionTintIsDrawnExceptDuringATransform) {
  ViewFixture f;
  f.doc->checkerBG = false;
  f.system.selectDisplay = 2;
  CMangaSelect* sel = f.doc->ActiveSelect();
  ASSERT_NE(sel, nullptr);
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(255)};
  sel->mask.Fill(&fill, 4, 4, 4, 4);
  // The tint marks the part outside the selection.
  CImage32 tinted(8, 8);
  f.view.draw->DrawCanvas(&tinted, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_NE(tinted.PixelGet(1, 1).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(tinted.PixelGet(5, 5).Word(), 0xFFFFFFFFu);
  f.view.floating->transformMode = 1;
  CImage32 plain(8, 8);
  f.view.draw->DrawCanvas(&plain, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(plain.PixelGet(1, 1).Word(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(ViewCompositor, BaseWithOnlyHiddenClippingLayersIsStillShown) {
  ViewFixture f;
  f.doc->checkerBG = false;
  CImage32 alone(4, 4);
  CImage32 grouped(4, 4);
  // Without the stripes the base is an ordinary layer.
  f.doc->layers.At(1)->visible = false;
  f.view.draw->DrawCanvas(&grouped, true, NRECT(100, 97, 0, 0), 0, 1.0, false, -1, 0);
  f.doc->layers.At(1)->clipping = false;
  f.view.draw->DrawCanvas(&alone, true, NRECT(100, 97, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(grouped.PixelGet(1, 1), alone.PixelGet(1, 1));
  EXPECT_EQ(grouped.PixelGet(1, 1), TBpp32(101, 98, 200, 255));  // the ramp at (101, 98)
}

// A floating part that paints its whole work image red.
class CRedFloating : public CMangaViewFloating {
 public:
  using CMangaViewFloating::CMangaViewFloating;
  bool DrawMovePart(CImage32* work, CMangaLayer*, const NRECT&, int, double, int, int) override {
    work->Fill(TBpp32(0xFFFF0000u));
    return true;
  }
};

TEST(ViewCompositor, FloatingPartIsDrawnOnFullRedrawsOnly) {
  ViewFixture f;
  f.doc->checkerBG = false;
  f.view.floating = std::make_unique<CRedFloating>(&f.view);
  f.view.floating->moveActive = true;
  f.doc->SetActive(5);  // the 1-bit layer, plain
  CImage32 full(4, 4);
  CImage32 partial(4, 4);
  f.view.draw->DrawCanvas(&full, true, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  f.view.draw->DrawCanvas(&partial, false, NRECT(0, 0, 0, 0), 0, 1.0, false, -1, 0);
  EXPECT_EQ(full.PixelGet(0, 0).Word(), 0xFFFF0000u);
  EXPECT_EQ(partial.PixelGet(0, 0).Word(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sarn
