// The layer property dialog's preview: the fitted rendering, ink layers as black on
// white whatever their colour, the page frame of a moved or resized layer, and the
// way back from a preview pixel to the document point it shows.

#include <gtest/gtest.h>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/layer_property_preview.h"
#include "engine/raster/blt_info.h"

namespace sarn::testing {
namespace {

class LayerPreviewTest : public ::testing::Test {
 protected:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  void SetUp() override { ASSERT_TRUE(doc.Initialize(400, 200, kLayer32bpp)); }
};

// An 8-bit layer in red with its left half inked: black there, white on the right;
// the preview keeps the page's 2:1 aspect in the 199 x 216 box.
TEST_F(LayerPreviewTest, InkLayerIsBlackOnWhiteAtTheFittedSize) {
  int index = 0;
  CMangaLayer* L = doc.AddLayer8(&index, false);
  ASSERT_NE(L, nullptr);
  L->color = TBpp32(0xFFFF0000u);
  CFillInfo<TBpp8> ink;
  ink.color = TBpp8(255);
  L->img8.Fill(&ink, 0, 0, 200, 200);
  L->OnUpdate();
  CImage32 preview;
  MakeLayerPropertyPreview(L, 400, 200, 199, 216, &preview);
  EXPECT_EQ(preview.width, 199);
  EXPECT_EQ(preview.height, 99);
  EXPECT_EQ(preview.PixelGet(20, 50), TBpp32(0xFF000000u));
  EXPECT_EQ(preview.PixelGet(180, 50), TBpp32(0xFFFFFFFFu));
  // A folder is white; the page frame is absent for a layer lying on the page.
  CImage32 folder;
  int f = 0;
  MakeLayerPropertyPreview(doc.AddLayerFolder(&f, false), 400, 200, 199, 216, &folder);
  EXPECT_EQ(folder.PixelGet(100, 50), TBpp32(0xFFFFFFFFu));
  NRECT frame;
  EXPECT_FALSE(LayerPreviewPageFrame(*L, 400, 200, 199, 99, &frame));
}

// A layer moved off the origin frames the page: x0 = int(-ofsx * sx) and so on.
TEST_F(LayerPreviewTest, MovedLayerFramesThePageInRedThenWhite) {
  int index = 0;
  CMangaLayer* L = doc.AddLayer32(&index, false, false);
  ASSERT_NE(L, nullptr);
  L->ofsx = -128;
  L->ofsy = 0;
  NRECT frame;
  ASSERT_TRUE(LayerPreviewPageFrame(*L, 400, 200, 199, 99, &frame));
  const double sx = 199.0 / 400, sy = 99.0 / 200;
  EXPECT_EQ(frame.x, static_cast<int>(128 * sx));
  EXPECT_EQ(frame.y, 0);
  EXPECT_EQ(frame.width, static_cast<int>(400 * sx));
  EXPECT_EQ(frame.height, static_cast<int>(200 * sy));
  CImage32 preview;
  MakeLayerPropertyPreview(L, 400, 200, 199, 216, &preview);
  // Red at 192 over the clear layer, then the white frame inside it; the rest clear.
  const TBpp32 red = preview.PixelGet(frame.x, 40);
  EXPECT_GT(red.a, 150);
  EXPECT_GT(red.r, red.g + 100);
  const TBpp32 white = preview.PixelGet(frame.x + 1, 40);
  EXPECT_GT(white.a, 150);
  EXPECT_GT(white.g, 150);
  EXPECT_EQ(preview.PixelGet(frame.x + 5, 40).a, 0);
  EXPECT_EQ(preview.PixelGet(frame.x - 5, 40).a, 0);
}

// Each axis scales by the layer's own size along it and adds the offset, so a layer
// larger than the page, or moved, centres where the pointer is.
TEST_F(LayerPreviewTest, PreviewPointsMapToTheDocumentPerAxisWithTheOffset) {
  CMangaLayer* L = doc.ActiveLayer();
  struct Case {
    int ofsx, ofsy, x, y, docX, docY;
  } const cases[] = {
      {0, 0, 0, 0, 0, 0},
      {0, 0, 100, 50, 201, 101},
      {-128, -256, 100, 50, 73, -155},
  };
  for (const Case& c : cases) {
    L->ofsx = c.ofsx;
    L->ofsy = c.ofsy;
    int x = 0, y = 0;
    LayerPreviewToDocument(*L, 199, 99, c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.docX) << c.ofsx;
    EXPECT_EQ(y, c.docY) << c.ofsy;
  }
}

TEST(FrameRectTest, DrawsOnlyTheOutlineAndClips) {
  CImage32 image;
  image.Resize(6, 5);
  image.Fill(TBpp32(0u));
  FrameRect(&image, 1, 1, 4, 3, TBpp32(0xFFFF0000u), 255);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool edge = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
      EXPECT_EQ(image.PixelGet(x, y).a, edge ? 255 : 0) << x << "," << y;
    }
  FrameRect(&image, -3, -3, 20, 20, TBpp32(0xFF00FF00u), 255);  // off the image: no crash
  FrameRect(&image, 0, 0, 0, 4, TBpp32(0xFF00FF00u), 255);
}

}  // namespace
}  // namespace sarn::testing
