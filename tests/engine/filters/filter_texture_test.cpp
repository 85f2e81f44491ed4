#include "engine/filters/filter_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/draw/dither.h"
#include "engine/raster/color_model.h"

namespace sarn {
namespace {

// A texture whose every texel is distinct: value 1 + x + 8 * y (up to 8 x 8).
void Numbered(CImageTile8& t, int w, int h) {
  t.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.PixelSet(x, y, TBpp8(static_cast<uint8_t>(1 + x + 8 * y)));
}

// A 32-bit texture with a distinct colour per texel.
void Numbered(CImageTile32& t, int w, int h) {
  t.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.PixelSet(x, y, TBpp32(uint8_t(x * 20), uint8_t(y * 20), 200, 255));
}

TEST(FilterTexture, NearestLoopTakesTheTexelModuloTheTextureSize) {
  CImageTile32 tex;
  Numbered(tex, 5, 3);
  CDither dither;
  for (int originX : {0, 3, -2}) {
    CImageTile32 dst;
    dst.Resize(20, 10);
    CFilterTextureInfo info;
    info.originX = originX;
    FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 20, 10), nullptr, &tex, 5, 3, &info, dither);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(dst.PixelGet(x, y), tex.PixelGet(((x + originX) % 5 + 5) % 5, y % 3))
            << originX << ": " << x << "," << y;
  }
}

TEST(FilterTexture, OneCopyWithoutLoopAndNegativePositionsWrap) {
  CImageTile8 tex;
  tex.Resize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) tex.PixelSet(x, y, TBpp8(255));
  CDither dither;
  CImageTile8 once;
  once.Resize(100, 100);
  CFilterTextureInfo info;
  info.loop = false;
  FilterTexture8(nullptr, &once, nullptr, NRECT(0, 0, 100, 100), nullptr, &tex, 64, 64, &info, dither);
  EXPECT_EQ(once.PixelGet(63, 63).v, 255);
  EXPECT_EQ(once.PixelGet(64, 0).v, 0);
  EXPECT_EQ(once.PixelGet(0, 64).v, 0);

  // Origin -1: destination column 0 reads texture column -1, i.e. the last one.
  CImageTile8 col;
  Numbered(col, 4, 1);
  CImageTile8 dst;
  dst.Resize(8, 1);
  CFilterTextureInfo wrap;
  wrap.originX = -1;
  FilterTexture8(nullptr, &dst, nullptr, NRECT(0, 0, 8, 1), nullptr, &col, 4, 1, &wrap, dither);
  // An 8-bit texture paints full ink at its coverage: texel 3 holds 4, texel 0 holds 1.
  EXPECT_EQ(dst.PixelGet(0, 0).v, 4);
  EXPECT_EQ(dst.PixelGet(1, 0).v, 1);
  CImageTile32 dst32;
  dst32.Resize(8, 1);
  FilterTexture8(&dst32, nullptr, nullptr, NRECT(0, 0, 8, 1), nullptr, &col, 4, 1, &wrap, dither);
  EXPECT_EQ(dst32.PixelGet(0, 0).Word(), 0x04000000u);
  EXPECT_EQ(dst32.PixelGet(1, 0).Word(), 0x01000000u);
}

TEST(FilterTexture, OpacityMaskAndProtectedAlpha) {
  CImageTile32 tex;
  tex.Resize(1, 1);
  tex.PixelSet(0, 0, TBpp32(0xFFFF0000u));
  CDither dither;
  // alpha 128 onto nothing: the colour with alpha (128 + 1) * 255 >> 8.
  CImageTile32 dst;
  dst.Resize(4, 4);
  CFilterTextureInfo info;
  info.alpha = 128;
  FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 4, 4), nullptr, &tex, 1, 1, &info, dither);
  EXPECT_EQ(dst.PixelGet(2, 2).Word(), 0x80FF0000u);

  // The mask is read at the offset position; outside it nothing is painted.
  CImageTile8 mask;
  mask.Resize(8, 8);
  mask.PixelSet(3, 3, TBpp8(255));
  CImageTile32 masked;
  masked.Resize(8, 8);
  CFilterTextureInfo m;
  m.ofsx = 1;
  m.ofsy = 2;
  FilterTexture32(&masked, nullptr, nullptr, NRECT(-5, -5, 20, 20), &mask, &tex, 1, 1, &m, dither);
  EXPECT_EQ(masked.PixelGet(2, 1).Word(), 0xFFFF0000u);
  int painted = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) painted += masked.PixelGet(x, y).a != 0;
  EXPECT_EQ(painted, 1);

  // Protected alpha paints only on existing tiles and keeps the alpha there.
  CImageTile32 prot;
  prot.Resize(256, 4);
  prot.PixelSet(130, 1, TBpp32(0x400000FFu));
  CFilterTextureInfo p;
  p.protectAlpha = true;
  FilterTexture32(&prot, nullptr, nullptr, NRECT(0, 0, 256, 4), nullptr, &tex, 1, 1, &p, dither);
  EXPECT_EQ(prot.TileGet(0, 0), nullptr);
  EXPECT_EQ(prot.PixelGet(130, 1).Word(), 0x40FF0000u);
  EXPECT_EQ(prot.PixelGet(131, 1).Word(), 0x00FF0000u);
}

TEST(FilterTexture, OneBitDestinations) {
  CDither dither;
  // A light 8-bit texture only ever sets bits: set bits stay set.
  CImageTile8 light;
  light.Resize(2, 2);
  CImageTile1 dst;
  dst.Resize(16, 16);
  dst.PixelSet(3, 3, TBpp1(1));
  CFilterTextureInfo info;
  FilterTexture8(nullptr, nullptr, &dst, NRECT(0, 0, 16, 16), nullptr, &light, 2, 2, &info, dither);
  EXPECT_EQ(dst.PixelGet(3, 3).Bit(), 1);
  // A 1-bit texture onto a 1-bit layer ignores the opacity.
  CImageTile1 bits;
  bits.Resize(2, 1);
  bits.PixelSet(0, 0, TBpp1(1));
  CImageTile1 out;
  out.Resize(8, 1);
  CFilterTextureInfo faint;
  faint.alpha = 1;
  FilterTexture1(nullptr, nullptr, &out, NRECT(0, 0, 8, 1), nullptr, &bits, 2, 1, &faint, dither);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(out.PixelGet(x, 0).Bit(), x % 2 == 0 ? 1 : 0) << x;
}

TEST(FilterTexture, EmptyTexelsCreateNoTiles) {
  // Over a layer without tiles only texels that paint something allocate.
  CDither dither;
  CImageTile32 clear;
  clear.Resize(3, 3);
  clear.PixelSet(1, 1, TBpp32(0x00FFFFFFu));  // colour without coverage
  CImageTile8 blank;
  blank.Resize(3, 3);
  CFilterTextureInfo info;
  CImageTile32 d32;
  d32.Resize(300, 300);
  CImageTile8 d8;
  d8.Resize(300, 300);
  CImageTile1 d1;
  d1.Resize(300, 300);
  FilterTexture8(&d32, nullptr, nullptr, NRECT(0, 0, 300, 300), nullptr, &blank, 3, 3, &info, dither);
  FilterTexture8(nullptr, &d8, nullptr, NRECT(0, 0, 300, 300), nullptr, &blank, 3, 3, &info, dither);
  FilterTexture32(nullptr, &d8, nullptr, NRECT(0, 0, 300, 300), nullptr, &clear, 3, 3, &info, dither);
  FilterTexture32(nullptr, nullptr, &d1, NRECT(0, 0, 300, 300), nullptr, &clear, 3, 3, &info, dither);
  EXPECT_TRUE(d32.AllocatedRect().IsNull());
  EXPECT_TRUE(d8.AllocatedRect().IsNull());
  EXPECT_TRUE(d1.AllocatedRect().IsNull());
  // One painting texel in a 3 x 3 cell allocates every tile it repeats into.
  CImageTile8 dot;
  dot.Resize(3, 3);
  dot.PixelSet(1, 1, TBpp8(255));
  FilterTexture8(nullptr, &d8, nullptr, NRECT(0, 0, 300, 300), nullptr, &dot, 3, 3, &info, dither);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_NE(d8.TileGet(col, row), nullptr) << col << "," << row;
  EXPECT_EQ(d8.AllocatedRectDetail().x, 1);
}

TEST(FilterTexture, FillTextureIsSlowOnlyForLargeHueShiftedTextures) {
  struct TCase {
    int w, h;
    double hue;
    bool slow;
  };
  const TCase cases[] = {{256, 255, 30, false}, {256, 256, 30, true}, {256, 256, 0, false}, {1000, 1000, -5, true}};
  for (const TCase& c : cases) {
    CImageTile32 tex;
    tex.Resize(c.w, c.h);
    CFilterTextureInfo info;
    info.hue = c.hue;
    EXPECT_EQ(IsFillTextureSlow(&tex, &info), c.slow) << c.w << "x" << c.h << " " << c.hue;
    CImageTile32 cache;
    EXPECT_EQ(CreateFilterTextureCache(cache, &tex, &info), c.hue != 0 && !c.slow);
  }
}

TEST(FilterTexture, HueShiftIsTheSameCachedOrOnTheFly) {
  CDither dither;
  CFilterTextureInfo info;
  info.hue = 120;
  for (int w : {4, 300}) {
    // A small texture goes through the cache, a large one (300 x 300) is shifted per pixel.
    CImageTile32 tex;
    tex.Resize(w, w);
    tex.PixelSet(0, 0, TBpp32(0, 0, 255, 255));      // red
    tex.PixelSet(1, 0, TBpp32(90, 90, 90, 255));     // grey keeps its value
    CImageTile32 dst;
    dst.Resize(2, 1);
    FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 2, 1), nullptr, &tex, w, w, &info, dither);
    EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF00FF00u) << w;  // red + 120 degrees is green
    EXPECT_EQ(dst.PixelGet(1, 0).Word(), 0xFF5A5A5Au) << w;
  }
}

TEST(FilterTexture, UnusableGeometryDrawsNothing) {
  CImageTile8 tex;
  tex.Resize(2, 2);
  tex.PixelSet(0, 0, TBpp8(255));
  CDither dither;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    double zoom, angle, texW;
  };
  const TCase cases[] = {{0, 0, 2}, {-1, 0, 2}, {nan, 0, 2}, {inf, 0, 2}, {1, nan, 2},
                         {1, 0, 0}, {1, 0, -2}, {1, 0, nan}, {1e-12, 0, 2}, {1e-12, 0.5, 2}};
  for (const TCase& c : cases) {
    CImageTile8 dst;
    dst.Resize(300, 300);
    CFilterTextureInfo info;
    info.zoom = c.zoom;
    info.angle = c.angle;
    FilterTexture8(nullptr, &dst, nullptr, NRECT(0, 0, 300, 300), nullptr, &tex, c.texW, 2, &info, dither);
    EXPECT_EQ(dst.AllocatedRect().width, 0) << c.zoom << " " << c.angle << " " << c.texW;
  }
}

TEST(FilterTexture, RotationAndSmoothSampling) {
  CImageTile8 tex;
  Numbered(tex, 4, 4);
  CDither dither;
  // A half turn reads the texture backwards: column x takes (-x) mod 4.
  CImageTile8 dst;
  dst.Resize(8, 1);
  CFilterTextureInfo info;
  info.angle = std::acos(-1.0);
  FilterTexture8(nullptr, &dst, nullptr, NRECT(0, 0, 8, 1), nullptr, &tex, 4, 4, &info, dither);
  CImageTile8 ref;
  ref.Resize(8, 1);
  CFilterTextureInfo plain;
  FilterTexture8(nullptr, &ref, nullptr, NRECT(0, 0, 8, 1), nullptr, &tex, 4, 4, &plain, dither);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.PixelGet(x, 0).v, ref.PixelGet((8 - x) % 4, 0).v) << x;
  // Smooth sampling at zoom 1 and angle 0 lands on texel centres: the same as nearest.
  CImageTile8 smooth;
  smooth.Resize(8, 1);
  CFilterTextureInfo s;
  s.smooth = true;
  FilterTexture8(nullptr, &smooth, nullptr, NRECT(0, 0, 8, 1), nullptr, &tex, 4, 4, &s, dither);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(smooth.PixelGet(x, 0).v, ref.PixelGet(x, 0).v) << x;
}

}  // namespace
}  // namespace sarn
