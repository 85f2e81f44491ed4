#include "engine/filters/filter_texture.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/draw/dither.h"

namespace sarn {
namespace {

// An 8-bit texture with ink only at texel (0, 0) of a 4 x 4 cell.
void Dot(CImageTile8& t) {
  t.Resize(4, 4);
  t.PixelSet(0, 0, TBpp8(255));
}

int Ink(const CImageTile8& img, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += img.PixelGet(x, y).v == 255;
  return n;
}

TEST(FilterTexture, PlacementRepeatZoomAndOnce) {
  CImageTile8 tex;
  Dot(tex);
  CDither dither;
  struct TCase {
    double ofs, zoom;
    bool wrap;
    int want;  // inked pixels in 16 x 16
  };
  const TCase cases[] = {{0, 1, true, 16}, {0, 2, true, 16}, {0, 1, false, 1}, {1, 1, false, 1}};
  for (const TCase& c : cases) {
    CImageTile8 dst;
    dst.Resize(16, 16);
    CFilterTextureInfo info;
    info.offsetX = info.offsetY = c.ofs;
    info.zoom = c.zoom;
    info.wrap = c.wrap;
    FilterTexture8(nullptr, &dst, nullptr, NRECT(0, 0, 16, 16), nullptr, &tex, 4, 4, &info, dither);
    EXPECT_EQ(Ink(dst, 0, 0, 16, 16), c.want) << c.ofs << " " << c.zoom;
  }
  // An offset moves the dot.
  CImageTile8 dst;
  dst.Resize(16, 16);
  CFilterTextureInfo info;
  info.offsetX = 3;
  info.offsetY = 2;
  info.wrap = false;
  FilterTexture8(nullptr, &dst, nullptr, NRECT(0, 0, 16, 16), nullptr, &tex, 4, 4, &info, dither);
  EXPECT_EQ(dst.PixelGet(3, 2).v, 255);
}

TEST(FilterTexture, MaskAndDensityScaleTheCoverage) {
  CImageTile8 tex;
  tex.Resize(1, 1);
  tex.PixelSet(0, 0, TBpp8(255));
  CImageTile8 mask;
  mask.Resize(8, 8);
  mask.PixelSet(2, 2, TBpp8(255));
  mask.PixelSet(3, 2, TBpp8(102));
  CImageTile32 dst;
  dst.Resize(8, 8);
  CFilterTextureInfo info;
  info.density = 255;
  CDither dither;
  FilterTexture8(&dst, nullptr, nullptr, NRECT(0, 0, 8, 8), &mask, &tex, 1, 1, &info, dither);
  EXPECT_EQ(dst.PixelGet(2, 2).Word(), 0xFF000000u);
  EXPECT_EQ(dst.PixelGet(3, 2).a, 102);
  EXPECT_EQ(dst.PixelGet(4, 2).a, 0);
}

}  // namespace
}  // namespace sarn
