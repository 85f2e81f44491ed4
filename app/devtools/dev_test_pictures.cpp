/*
 * Draws fixed test shapes into 8-bit images: spans into a CImage8 and anti-aliased discs into a
 * CImageTile8. Either image is then composed over a checkered 32-bit picture through one template,
 * so both ink types go through the same blit settings.
 */
#include "app/devtools/dev_test_pictures.h"

#include "engine/draw/circle_info.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// Both overloads share this template. The ink's size is passed in because CImage8 exposes width
// and height as fields, while CImageTile8 exposes them as methods.
template <class TInk>
void ComposeInk(CImageViewWin32& picture, TInk& ink, int w, int h) {
  picture.FillChecker(Bpp32(0xFFF8F8F8), Bpp32(0xFFF0F0F0), 16);
  CBltInfo<TBpp32> info;
  info.type = kBltNormalDA;
  info.opacity = 255;
  info.color = Bpp32(0xFF000000);
  BltAnyway(&info, picture, 0, 0, ink, 0, 0, w, h);
}

}  // namespace

void DrawDevTestSpans(CImage8& image) {
  const TBpp8 full(255);
  image.DrawXLine(100, 200, 100, full, 255);
  // Below a window of normal height, and past the right edge: both clipped.
  image.DrawXLine(100, 200, 1100, full, 255);
  image.DrawXLine(200, 1200, 300, full, 255);
  // Three overlapping blocks of spans, each drawn with its own last argument. The third block uses
  // value 0 and lies inside the first two.
  for (int y = 0; y < 200; ++y) image.DrawXLine(50, 250, y, full, 128);
  for (int y = 50; y < 250; ++y) image.DrawXLine(100, 300, y, full, 32);
  for (int y = 100; y < 150; ++y) image.DrawXLine(150, 200, y, TBpp8(0), 200);
}

void DrawDevTestDiscs(CImageTile8& image) {
  CCircleInfo<TBpp8> info;
  info.colour = TBpp8(128);
  info.opacity = 255;
  info.maxMode = false;
  info.antialias = true;
  info.subsample = 5;
  info.stepX = 1;
  info.stepY = 1;
  info.destinationAlpha = true;
  info.unionBlend = false;
  info.softEdge = false;
  info.power = 1.0;
  info.dither = false;
  FillCircleAA8(&image, nullptr, 0, 0, 100.0, 100.0, 50.0, &info);
  // The maximum rule only raises pixels, so the overlap keeps the first disc's 128.
  info.colour = TBpp8(64);
  info.maxMode = true;
  // This call uses the same settings as the first disc, except for the colour, maxMode, and 130.0
  // in place of both 100.0 values.
  FillCircleAA8(&image, nullptr, 0, 0, 130.0, 130.0, 50.0, &info);
}

void ComposeDevTestPicture(CImageViewWin32& picture, CImage8& ink) {
  ComposeInk(picture, ink, ink.width, ink.height);
}
void ComposeDevTestPicture(CImageViewWin32& picture, CImageTile8& ink) {
  ComposeInk(picture, ink, ink.Width(), ink.Height());
}

}  // namespace sarn
