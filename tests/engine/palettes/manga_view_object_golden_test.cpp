// The object list and the raster panels against reference pictures (drawn with the
// box font of the tests, so that they do not depend on the installed fonts).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/palettes/manga_view_object.h"
#include "tests/engine/palettes/object_list_fixture.h"
#include "tests/engine/view/png_io.h"

namespace sarn::testing {
namespace {

// Joins the test data folder, the "palettes" subfolder and the name with ".png", so
// "object_list_every_kind" becomes TAVRIK_TEST_DATA/palettes/object_list_every_kind.png.
std::string RefPath(const std::string& name) { return std::string(TAVRIK_TEST_DATA) + "/palettes/" + name + ".png"; }

// Compares exactly: the sizes must match first, then each row's width * 4 bytes (one 32-bit pixel
// is 4 bytes) are compared from PixelAddress, so one differing channel of any pixel fails.
bool SameImage(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.width) * 4) != 0) return false;
  return true;
}

// Compares with the reference, or writes it when TAVRIK_UPDATE_GOLDEN is set.
void ExpectGolden(const CImage32& image, const std::string& name) {
  // With the variable set, the reference is rewritten from the current drawing and no comparison
  // is made, so that run passes whatever is drawn.
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(RefPath(name), image));
    return;
  }
  CImage32 ref;
  // A missing or unreadable reference fails here with its name, before any comparison.
  ASSERT_TRUE(ReadPng(RefPath(name), &ref)) << name;
  EXPECT_TRUE(SameImage(image, ref)) << name;
}

// Returns n points spaced evenly on a circle of radius r around (cx, cy), starting straight up and
// turning clockwise with y pointing down; for n = 4, r = 90 around (100, 100) they are (100, 10),
// (190, 100), (100, 190), (10, 100).
std::vector<CVector2<double>> Star(double cx, double cy, double r, int n) {
  std::vector<CVector2<double>> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    pts.push_back(CVector2<double>(cx + r * std::sin(a), cy - r * std::cos(a)));
  }
  return pts;
}

// Eleven objects, one of each kind, are listed in a window 11 * 40 + 10 = 450 pixels high, so
// every 40-pixel row fits with 10 pixels to spare.
TEST_F(ObjectListTest, EveryKindMatchesTheReference) {
  CObjectDoc d(0);
  // Stand-in icons: a coloured square per slot, so that their places show.
  CImage32 icons[CMangaViewObject::kIcons];
  for (int s = 0; s < CMangaViewObject::kIcons; ++s) {
    icons[s].Resize(12, 12);
    // Red rises by 23 and blue falls by 20 per slot, so neighbouring slots differ; slot 2 is
    // 0xFF2E00D7.
    icons[s].Fill(TBpp32(0xFF000000u | static_cast<uint32_t>(s * 23) << 16 | static_cast<uint32_t>(255 - s * 20)));
    list.SetLayerIcon(&icons[s], s);
  }
  auto name = [](CMangaVector* o, const char16_t* n) { o->prop.name = n; };
  CMangaVector* o = d.Add();
  o->SetRect(20, 20, 120, 80);
  o->prop.color = TBpp32(0xFFD02020u);
  name(o, u"rect");
  o = d.Add();
  o->SetEllipse(30, 30, 100, 140);
  o->prop.color = TBpp32(0xFF2080D0u);
  o->prop.aa = true;
  name(o, u"ellipse");
  o = d.Add();
  o->SetPolygon(Star(100, 100, 80, 5), false, 1.0);
  name(o, u"poly");
  o = d.Add();
  o->SetFrame(Star(100, 100, 90, 4), 3.0);
  name(o, u"frame");
  o = d.Add();
  o->SetFrameRect(10, 10, 180, 120, 3.0);
  name(o, u"frame rect");
  o = d.Add();
  o->SetLine({CVector2<double>(10, 10), CVector2<double>(190, 150)}, false, 1.0, 5.0);
  o->prop.color = TBpp32(0xFF20A040u);
  name(o, u"line");
  o = d.Add();
  o->SetStroke({{20, 180, 0.2}, {100, 20, 1.0}, {180, 180, 0.5}}, 8.0, 0.0, true);
  name(o, u"stroke");
  o = d.Add();
  {
    CImage32 pic;
    pic.Resize(64, 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        pic.PixelSetNC(x, y, TBpp32(0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8));
    o->SetImg32(pic, kVectorImage);
  }
  name(o, u"image");
  o = d.Add();
  o->SetText(u"text");
  o->balloon.edgePixel = 2;
  o->balloon.edgeColor = TBpp32(0xFFFFD000u);
  o->prop.color = TBpp32(0xFF202020u);
  o = d.Add();
  o->SetComic(u"page");
  o = d.Add();
  o->Set3D(u"scene");
  // Thumbnails are sized and drawn only after every object is added, so each row shows its
  // picture.
  for (int i = 0; i < d.List().Count(); ++i) {
    d.List().At(i)->ResizeThumb();
    d.List().At(i)->UpdateThumb();
  }
  // Hidden, cut and selected rows, the current one in bold.
  d.List().At(2)->prop.visible = false;
  // Index 2 is the polygon, 6 the stroke; 4 and 5, the frame rect and the line, are selected, the
  // line current.
  d.List().At(6)->prop.cutState = true;
  d.List().ClearSelection();
  d.List().SetSelected(4, true);
  d.List().SetSelected(5, true);
  d.List().current = 5;
  Attach(d, 220, 11 * 40 + 10);
  ExpectGolden(list.view, "object_list_every_kind");
}

TEST_F(ObjectListTest, RasterPanelsMatchTheReference) {
  for (TLayerType type : {kLayer1bpp, kLayer8bpp, kLayer32bpp}) {
    COpsDoc doc(256, 256, type);
    CMangaLayer* layer = doc.doc.ActiveLayer();
    // A skewed spread of values over the whole layer, so that the histograms have a shape.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // v = x * y / 255 stays within 0..255 but leans to small values: at (128, 128) it is 64.
        const int v = x * y / 255;
        // The 1-bit layer gets an 8-pixel checkerboard instead, from (x / 8 + y / 8) % 2.
        if (type == kLayer1bpp) layer->img1.PixelSet(x, y, TBpp1((x / 8 + y / 8) % 2));
        if (type == kLayer8bpp) layer->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
        if (type == kLayer32bpp)
          layer->img32.PixelSet(x, y, TBpp32(0xFF000000u | static_cast<uint32_t>(v) << 16 | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(255 - v)));
      }
    if (type == kLayer8bpp) layer->SetHalftone(kHalftoneCircle, 40, false);
    // The histogram is taken only after the pixels are in place.
    layer->OnUpdate();
    layer->UpdateHistogram();
    // A halftone dither with a 20-line screen, so the binarization caption carries its screen.
    doc.system.dither.SetHalftoneInfo(20, 600);
    doc.system.dither.SetType(kDitherHalftone);
    CMangaView view;
    view.Initialize(&doc.doc);
    list.Initialize(&bar);
    list.OnResize(&view, 180, 330);
    list.OnMouseMove(&view, 50, 100);  // the hover frame on the lower panel (the upper for 1 bit)
    // The second move settles the hover: y 30 for the 1-bit layer, otherwise y 100 again.
    list.OnMouseMove(&view, 50, type == kLayer1bpp ? 30 : 100);
    ASSERT_EQ(list.viewKind, 0);
    // The references are raster_panels_1, raster_panels_8 and raster_panels_32.
    ExpectGolden(list.view, "raster_panels_" + std::to_string(type == kLayer1bpp ? 1 : type == kLayer8bpp ? 8 : 32));
  }
}

}  // namespace
}  // namespace sarn::testing
