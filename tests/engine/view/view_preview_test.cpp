// The preview compositor, thumbnails, the picture for a box and the layer hover
// preview.

#include <gtest/gtest.h>

#include "engine/raster/rect.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_preview.h"
#include "golden.h"
#include "overlay_fixture.h"
#include "view_fixture.h"

namespace sarn {
namespace {

// Tests the view's reduced pictures: the level chosen for a zoom, composing the document into an
// image at a scale, thumbnails, a picture cached to fit a box, and the hover preview of one layer
// drawn over the saved view buffer. Tests build an OverlayFixture, or the ViewFixture document
// with its folders, masks and halftone layer, and paint red blocks on 32-bit layers through
// RedBlock. They then call one preview function and read pixels, compare the result with the
// display compositor, or compare it with a golden image. RedBlock reports the filled area through
// OnUpdate right after the fill, before any preview reads the layer.
constexpr uint32_t kWhiteViewPreview = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

// A 32-bit layer with a red block at (x, y, w, h) of the document.
CMangaLayer* RedBlock(OverlayFixture& f, int x, int y, int w, int h) {
  CMangaLayer* layer = f.AddLayer(kLayer32bpp);
  CFillInfo<TBpp32> fill{kFillSet, 255, TBpp32(kRed)};
  layer->img32.Fill(&fill, x, y, w, h);
  layer->OnUpdate(x, y, w, h);
  return layer;
}

TEST(ViewPreview, LevelAndResidualScaleForAZoom) {
  struct TCase {
    double zoom;
    int level;
    double residual;
  };
  // Each level halves the scale, and the level chosen is the deepest one whose scale is still at
  // least the zoom; the residual is the zoom divided by that scale. For example, 0.3 gives level 1
  // at 0.5 with a residual of 0.6. Past level 6, at 1/128, the answer is -1.
  const TCase cases[] = {{1.0, 0, 1.0},  {0.51, 0, 0.51},    {0.5, 1, 1.0},       {0.3, 1, 0.6},
                         {0.25, 2, 1.0}, {1.0 / 64, 6, 1.0}, {1.0 / 128, -1, 1.0}};
  for (const TCase& c : cases) {
    double r = 0.0;
    EXPECT_EQ(PreviewLevel(c.zoom, &r), c.level) << c.zoom;
    EXPECT_DOUBLE_EQ(r, c.residual) << c.zoom;
  }
}

TEST(ViewPreview, QuarterZoomCopiesMipLevelTwo) {
  OverlayFixture f(4000, 3000, 200, 150);
  // At a quarter, the 8 x 8 block at (400, 400) becomes 2 x 2 at (100, 100), so columns 99 and 102
  // must stay white.
  RedBlock(f, 400, 400, 8, 8);
  CImage32 image(1000, 750);
  DrawPreview(&f.view, &image, 0.25, TBpp32(kWhiteViewPreview));
  EXPECT_EQ(image.PixelGet(100, 100).Word(), kRed);
  EXPECT_EQ(image.PixelGet(101, 101).Word(), kRed);
  EXPECT_EQ(image.PixelGet(102, 100).Word(), kWhiteViewPreview);
  EXPECT_EQ(image.PixelGet(99, 100).Word(), kWhiteViewPreview);
}

TEST(ViewPreview, ZoomNoLevelShowsExactlyLeavesRasterLayersOut) {
  OverlayFixture f(400, 300, 200, 150);
  RedBlock(f, 0, 0, 400, 300);
  CImage32 image(120, 90);
  // Zoom 0.3 falls between levels, and the fully red layer does not appear: the image comes out
  // flat in the given colour.
  DrawPreview(&f.view, &image, 0.3, TBpp32(0xFF336699u));
  EXPECT_TRUE(image.IsFlat(TBpp32(0xFF336699u)));
}

TEST(ViewPreview, CheckerBackgroundIsFlattenedOntoTheColour) {
  OverlayFixture f(400, 300, 200, 150);
  f.doc->checkerBG = true;
  CMangaLayer* layer = RedBlock(f, 0, 0, 200, 300);
  // The half-alpha red over the given colour mixes to an opaque pixel with red near 128 and blue
  // near 127, instead of showing the checker. The block covers only the left half, so column 150
  // at scale 0.5 keeps the colour.
  layer->alpha = 128;
  CImage32 image(200, 150);
  DrawPreview(&f.view, &image, 0.5, TBpp32(0xFF0000FFu));
  EXPECT_EQ(image.PixelGet(150, 10).Word(), 0xFF0000FFu);
  const TBpp32 mixed = image.PixelGet(10, 10);
  EXPECT_EQ(mixed.a, 255);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 127, 2);
}

// Folders, clipping, masks and materials come out as the display compositor draws
// them at the same level; only the halftone screen is left off.
TEST(ViewPreview, MatchesTheDisplayCompositorAtTheSameLevel) {
  for (double zoom : {1.0, 0.5, 0.25}) {
    ViewFixture f;
    f.doc->checkerBG = false;
    f.doc->layers.At(6)->halftoneType = kHalftoneNone;  // the display would screen it
    const int w = static_cast<int>(ViewFixture::kW * zoom);
    const int h = static_cast<int>(ViewFixture::kH * zoom);
    CImage32 preview(w, h);
    CImage32 display(w, h);
    DrawPreview(&f.view, &preview, zoom, TBpp32(kWhiteViewPreview));
    const int level = PreviewLevel(zoom, nullptr);
    // The same level and zoom as the preview; because the halftone was switched off above, both
    // pictures are continuous tone and must match.
    f.view.draw->DrawCanvas(&display, false, NRECT(0, 0, 0, 0), level, zoom, true, -1, 0);
    EXPECT_TRUE(SameImage32(preview, display)) << zoom;
  }
}

TEST(ViewPreview, HalftonedLayerIsShownInContinuousTone) {
  ViewFixture f;
  f.doc->checkerBG = false;
  CImage32 screened(ViewFixture::kW, ViewFixture::kH);
  CImage32 plain(ViewFixture::kW, ViewFixture::kH);
  DrawPreview(&f.view, &screened, 1.0, TBpp32(kWhiteViewPreview));
  // Only the halftone type differs between the two runs, and the preview ignores it, so the images
  // are equal.
  f.doc->layers.At(6)->halftoneType = kHalftoneNone;
  DrawPreview(&f.view, &plain, 1.0, TBpp32(kWhiteViewPreview));
  EXPECT_TRUE(SameImage32(screened, plain));
}

TEST(ViewPreview, ThumbnailOfALargeDocument) {
  OverlayFixture f(4000, 3000, 200, 150);
  RedBlock(f, 0, 0, 2000, 3000);
  f.doc->ResizePreview(100, 75);
  f.doc->previewImage.Fill(TBpp32(0xFF123456u));
  NRECT fit;
  // Fitting 4000 x 3000 into a 256 x 256 box keeps the 4:3 ratio, which gives 256 x 192.
  FitRect(256, 256, 4000, 3000, &fit);
  ASSERT_EQ(fit.width, 256);
  ASSERT_EQ(fit.height, 192);
  CImage32 thumb(fit.width, fit.height);
  DrawThumbnail(f.doc.get(), &thumb);
  // The red left half spans thumbnail columns 0..127, so column 60 is red and column 200 is white.
  EXPECT_EQ(thumb.PixelGet(60, 100).Word(), kRed);
  EXPECT_EQ(thumb.PixelGet(200, 100).Word(), kWhiteViewPreview);
  // Composed at 1/8 (500 x 375, the smallest at least 256 wide); the navigator's
  // picture is kept.
  EXPECT_DOUBLE_EQ(f.doc->naviScale, 0.125);
  EXPECT_EQ(f.doc->naviImage.width, 500);
  // The preview image keeps its 100 width and its fill, so the thumbnail is not composed into it.
  EXPECT_EQ(f.doc->previewImage.width, 100);
  EXPECT_TRUE(f.doc->previewImage.IsFlat(TBpp32(0xFF123456u)));
}

TEST(ViewPreview, ThumbnailOverCheckerIsWhite) {
  OverlayFixture f(400, 300, 200, 150);
  f.doc->checkerBG = true;
  CImage32 thumb(40, 30);
  DrawThumbnail(f.doc.get(), &thumb);
  // An empty document drawn over the checker background comes out plain white, not checkered.
  EXPECT_TRUE(thumb.IsFlat(TBpp32(kWhiteViewPreview)));
}

TEST(ViewPreview, ViewCacheFitsTheBoxAtAPowerOfTwo) {
  OverlayFixture f(3000, 2000, 200, 150);
  RedBlock(f, 0, 0, 1000, 2000);
  CImage32 image(3, 3);
  double scale = 0.0;
  // A 3000 x 2000 document at 0.5 would be 1500 wide, too wide for the 1000 box, so 0.25 is chosen
  // and the image is resized to 750 x 500 whatever its size before. The 1000-wide red band becomes
  // columns 0..249.
  GetViewCache(&f.view, image, 1000, 1000, &scale);
  EXPECT_DOUBLE_EQ(scale, 0.25);
  EXPECT_EQ(image.width, 750);
  EXPECT_EQ(image.height, 500);
  EXPECT_EQ(image.PixelGet(10, 10).Word(), kRed);
  EXPECT_EQ(image.PixelGet(740, 10).Word(), kWhiteViewPreview);
  // Mirrored like the view.
  f.view.info->mirrorX = -1.0;
  GetViewCache(&f.view, image, 1000, 1000, &scale);
  EXPECT_EQ(image.PixelGet(740, 10).Word(), kRed);
  EXPECT_EQ(image.PixelGet(10, 10).Word(), kWhiteViewPreview);
}

TEST(ViewPreview, ViewCacheOfATinyBoxLeavesTheImage) {
  // A box of 1, 0 or a negative size leaves the image at its 3 x 3 size and its fill.
  for (int box : {1, 0, -5}) {
    OverlayFixture f(3000, 2000, 200, 150);
    CImage32 image(3, 3);
    image.Fill(TBpp32(0xFF010203u));
    double scale = 1.0;
    GetViewCache(&f.view, image, box, box, &scale);
    EXPECT_EQ(image.width, 3) << box;
    EXPECT_TRUE(image.IsFlat(TBpp32(0xFF010203u))) << box;
  }
}

// ---- hover preview

struct HoverRun {
  // A 4000 x 3000 document in an 800 x 600 client; the hover preview draws into savedViewBuffer,
  // which Shown returns.
  OverlayFixture f{4000, 3000, 800, 600};
  static constexpr uint32_t kBack = 0xFF404040u;
  HoverRun() { f.ClearDisplay(kBack); }
  CImage32& Shown() { return *f.view.savedViewBuffer; }
};

TEST(ViewLayerPreview, RasterLayerUsesTheFirstLevelSmallerThanTheWindow) {
  HoverRun r;
  r.f.AddLayer(kLayer32bpp);  // the active one
  // RedBlock adds a second layer, index 1, while SetActive(0) keeps the first, blank layer active,
  // so the previewed layer is not the active one.
  RedBlock(r.f, 16, 16, 16, 16);
  r.f.doc->SetActive(0);
  // Level 2 would be 1000 x 750, too big for the 800 x 600 window. Level 3 is 4000 / 8 = 500 by
  // 375, centred at (800 - 500) / 2 = 150 and (600 - 375) / 2 = 112.5, shown as 113, and the
  // 16-pixel block shrinks to 2.
  DisplayLayerPreview(nullptr, &r.f.view, 1);
  // Level 3 (500 x 375) at (150, 113): the block is 2 x 2 pixels from (152, 115).
  EXPECT_EQ(r.Shown().PixelGet(152, 115).Word(), kRed);
  EXPECT_EQ(r.Shown().PixelGet(153, 116).Word(), kRed);
  EXPECT_NE(r.Shown().PixelGet(154, 115).Word(), kRed);
  EXPECT_NE(r.Shown().PixelGet(152, 117).Word(), kRed);
  // The frame lies on the picture's outer columns 150 and 649 and its last row 487, with the
  // background just beyond each.
  EXPECT_NE(r.Shown().PixelGet(150, 200).Word(), HoverRun::kBack);  // left frame
  EXPECT_NE(r.Shown().PixelGet(649, 200).Word(), HoverRun::kBack);  // right frame
  EXPECT_EQ(r.Shown().PixelGet(650, 200).Word(), HoverRun::kBack);
  EXPECT_EQ(r.Shown().PixelGet(149, 200).Word(), HoverRun::kBack);
  EXPECT_NE(r.Shown().PixelGet(300, 112 + 375).Word(), HoverRun::kBack);  // bottom frame
  EXPECT_EQ(r.Shown().PixelGet(300, 113 + 375).Word(), HoverRun::kBack);
}

TEST(ViewLayerPreview, VectorLayerIsFittedIntoSevenTenthsOfTheWindow) {
  HoverRun r;
  r.f.AddLayer(kLayerVector);
  // 800 x 0.7 = 560 by 600 x 0.7 = 420, centred at (800 - 560) / 2 = 120 and (600 - 420) / 2 = 90,
  // so the last column is 679 and the last row 509.
  DisplayLayerPreview(nullptr, &r.f.view, 0);
  // 560 x 420 at (120, 90).
  EXPECT_NE(r.Shown().PixelGet(120, 200).Word(), HoverRun::kBack);
  EXPECT_NE(r.Shown().PixelGet(679, 200).Word(), HoverRun::kBack);
  EXPECT_EQ(r.Shown().PixelGet(119, 200).Word(), HoverRun::kBack);
  EXPECT_EQ(r.Shown().PixelGet(680, 200).Word(), HoverRun::kBack);
  EXPECT_NE(r.Shown().PixelGet(400, 509).Word(), HoverRun::kBack);
  EXPECT_EQ(r.Shown().PixelGet(400, 510).Word(), HoverRun::kBack);
}

TEST(ViewLayerPreview, NothingForFoldersTextAndBadIndexes) {
  HoverRun r;
  r.f.AddLayer(kLayerFolder);
  r.f.AddLayer(kLayerText);
  // Indices 0 and 1 are the folder and the text layer, while -1, 2 and 99 are out of range.
  for (int index : {0, 1, -1, 2, 99}) {
    r.Shown().Fill(TBpp32(0xFF00FF00u));
    DisplayLayerPreview(nullptr, &r.f.view, index);
    // Shown is painted over before each call, yet it comes back flat in the background the display
    // was cleared to.
    EXPECT_TRUE(r.Shown().IsFlat(TBpp32(HoverRun::kBack))) << index;
  }
}

TEST(ViewLayerPreview, GoldenActiveLayerFrames) {
  OverlayFixture f(400, 300, 200, 150);
  f.ClearDisplay(0xFF406080u);
  CMangaLayer* layer = RedBlock(f, 100, 50, 200, 200);
  (void)layer;
  // The red layer is index 0 and active, so the golden image holds the frames drawn for the active
  // layer.
  f.doc->SetActive(0);
  DisplayLayerPreview(nullptr, &f.view, 0);
  ExpectGoldenImage(*f.view.savedViewBuffer, "layer_preview_active");
}

}  // namespace
}  // namespace sarn
