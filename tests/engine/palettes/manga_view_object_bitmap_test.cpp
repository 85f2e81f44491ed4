// The raster information panels of the object list and the halftone swatch.

#include <gtest/gtest.h>

#include "engine/palettes/manga_view_object.h"
#include "tests/engine/palettes/object_list_fixture.h"

namespace sarn::testing {
namespace {

class RasterPanelTest : public ObjectListTest {
 protected:
  void Show(COpsDoc& doc) {
    view_.Initialize(&doc.doc);
    font.lines.clear();
    list.Initialize(&bar);
    list.OnResize(&view_, 180, 300);
  }
  CMangaView view_;
};

TEST_F(RasterPanelTest, BinarizationTitleNamesTheScreenOnlyForTheHalftoneDither) {
  COpsDoc doc(64, 64, kLayer1bpp);
  doc.system.dither.SetHalftoneInfo(60, 600);
  doc.system.dither.SetType(kDitherHalftone);
  Show(doc);
  EXPECT_EQ(list.viewKind, 0);
  EXPECT_TRUE(Wrote(u"Binarization Setting (60L)"));
  for (TDither other : {kDitherThreshold, kDitherBayer, kDitherSequentialRow}) {
    doc.system.dither.SetType(other);
    Show(doc);
    EXPECT_TRUE(Wrote(u"Binarization Setting")) << other;
    EXPECT_FALSE(Wrote(u"Binarization Setting (60L)")) << other;
  }
}

// Without a screen the caption says so and the ramp stays dark at its right end;
// with one a white band goes under the caption.
TEST_F(RasterPanelTest, HalftoneCaptionAndBand) {
  COpsDoc doc(64, 64, kLayer8bpp);
  Show(doc);
  EXPECT_TRUE(Wrote(u"Halftone / None"));
  const int W = list.view.width;
  EXPECT_LT(list.view.PixelGetY(W - 4, 80), 40);
  const struct {
    THalftoneType type;
    const char16_t* caption;
  } cases[] = {{kHalftoneCircle, u"Halftone / Circle (60L)"},
               {2, u"Halftone / XLine (60L)"},
               {3, u"Halftone / YLine (60L)"}};
  for (const auto& c : cases) {
    doc.Layer()->SetHalftone(c.type, 60, false);
    Show(doc);
    EXPECT_TRUE(Wrote(c.caption)) << c.type;
    // Right of the caption the band lies over black and white dots alike.
    for (int x = W - 40; x < W - 3; ++x)
      for (int y = 72; y < 85; ++y) ASSERT_GE(list.view.PixelGetY(x, y), 215) << x << "," << y;
  }
}

TEST_F(RasterPanelTest, OtherKindsLeaveTheListGrey) {
  for (TLayerType type : {kLayerFolder, kLayerText}) {
    COpsDoc doc(64, 64, type);
    Show(doc);
    EXPECT_EQ(list.viewKind, 0);
    EXPECT_TRUE(list.view.IsFlat(TBpp32(0xFF808080u))) << type;
  }
}

TEST_F(RasterPanelTest, HoverPanelsFollowTheLayerKind) {
  const struct {
    TLayerType type;
    int y;
    int p1, p8, p32;
  } cases[] = {
      {kLayer1bpp, 30, 0, -1, -1},   {kLayer1bpp, 100, -1, -1, -1}, {kLayer8bpp, 69, -1, 0, -1},
      {kLayer8bpp, 70, -1, 1, -1},   {kLayer8bpp, 140, -1, -1, -1}, {kLayer32bpp, 139, -1, -1, 1},
  };
  for (const auto& c : cases) {
    COpsDoc doc(64, 64, c.type);
    Show(doc);
    list.OnMouseMove(&view_, 50, c.y);
    EXPECT_EQ(list.hoverPanel1, c.p1) << c.type << "@" << c.y;
    EXPECT_EQ(list.hoverPanel8, c.p8) << c.type << "@" << c.y;
    EXPECT_EQ(list.hoverPanel32, c.p32) << c.type << "@" << c.y;
  }
}

// The swatch the layer palette's halftone window shows: a ramp from white, through
// the layer's screen when it has one, inside the rectangle only.
TEST(HalftonePreview, RampThroughTheScreenInsideTheRectangle) {
  CMangaLayer layer;
  layer.type = kLayer8bpp;
  CImage32 img;
  img.Resize(120, 60);
  img.Fill(TBpp32(0xFF00FF00u));
  CMangaViewObject::DrawHalftonePreview(&img, 10, 0, 100, 50, &layer);
  EXPECT_EQ(img.PixelGet(10, 0).Word(), 0xFFFFFFFFu);
  EXPECT_LT(img.PixelGetY(108, 48), 30);
  EXPECT_EQ(img.PixelGet(5, 5).Word(), 0xFF00FF00u);
  EXPECT_EQ(img.PixelGet(60, 55).Word(), 0xFF00FF00u);

  layer.SetHalftone(kHalftoneCircle, 30, false);
  CMangaViewObject::DrawHalftonePreview(&img, 10, 0, 100, 50, &layer);
  int black = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 10; x < 110; ++x) {
      const uint32_t p = img.PixelGet(x, y).Word();
      ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << x << "," << y;
      black += p == 0xFF000000u;
    }
  EXPECT_GT(black, 100 * 50 / 4);
  EXPECT_LT(black, 100 * 50 * 3 / 4);
  EXPECT_EQ(img.PixelGet(5, 5).Word(), 0xFF00FF00u);
}

}  // namespace
}  // namespace sarn::testing
