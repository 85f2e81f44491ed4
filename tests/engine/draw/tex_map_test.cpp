/*
 * Tests for texture mapping, where Texmap draws a texture into a destination image through a quad
 * of corners that each pair a destination point with a texture point, under the sampling, colour
 * and opacity set in CTexmapInfo. NumberTexture gives every texel its own colour, so each
 * destination pixel can be traced back to the texel that drew it. Quad builds the corners in the
 * order the tests rely on. The cases cover corner and side bookkeeping, clipping and scaling, the
 * samplers, the rectangle form, writes for each pixel depth, and extreme or invalid input.
 */
#include "engine/draw/tex_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sarn {
namespace {

// Every texel distinct and opaque.
TBpp32 Texel(int x, int y) { return TBpp32(uint32_t(0xFF000000u | (y << 8) | x)); }

// The colour is opaque, with x in the low byte and y shifted above it, so texels stay distinct
// while x < 256; the textures here are at most 20 wide.
void NumberTexture(CImageTile32& tex, int w, int h) {
  tex.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex.PixelSet(x, y, Texel(x, y));
}

// Corners go clockwise on the screen (y down) from the top-left, and the texture box (u0, v0)-(u1,
// v1) is laid onto the destination box (x0, y0)-(x1, y1) corner for corner.
CTexMapVertex Quad(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1) {
  CTexMapVertex q;
  q.Add(x0, y0, u0, v0);
  q.Add(x1, y0, u1, v0);
  q.Add(x1, y1, u1, v1);
  q.Add(x0, y1, u0, v1);
  return q;
}

TEST(TexMap, CornersAndSides) {
  CTexMapVertex q;
  // Corner i is (i, 2i, 3i, 4i), so corner 2 has destination (2, 4) and corner 3 has v = 12; a
  // fifth Add is refused and the count stays at 4.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.Add(i, 2 * i, 3 * i, 4 * i));
  EXPECT_FALSE(q.Add(9, 9, 9, 9));
  EXPECT_EQ(q.count, 4);
  double x, y;
  q.GetDest(&x, &y, 2);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(y, 4.0);
  TTexMapVertex v;
  q.Get(&v, 3);
  EXPECT_EQ(v.v, 12.0);
  q.Clear();
  EXPECT_EQ(q.count, 0);

  TTexMapVertex a{0, 0, 0, 0}, b{10, 10, 100, 50}, c{5, 3, 1, 1};
  CTexMapSide sides;
  EXPECT_TRUE(sides.Add(&a, &b));
  EXPECT_TRUE(sides.Add(&b, &c));
  // A side whose ends are the same corner is still accepted, but no row ever crosses it.
  EXPECT_TRUE(sides.Add(&c, &c));  // horizontal
  EXPECT_TRUE(sides.Add(&c, &a));
  EXPECT_FALSE(sides.Add(&a, &b));  // a quad has four sides
  struct Case {
    int side;
    double y;
    bool hit;
    double x, u, v;
  };
  // The row is taken a little below the y asked for. On side a->b, y = 5 becomes 5.00123456789,
  // which is fraction t along 0..10, so x = 10t, u = 100t and v = 50t. At y = 9.999 the shifted
  // row passes 10 and misses. On side c->a, y = 3 minus that shift lands exactly on corner c.
  const double t = 5.00123456789 / 10.0;
  const Case cases[] = {
      {0, 5.0, true, 10 * t, 100 * t, 50 * t},
      {0, 9.999, false, 0, 0, 0},  // the nudge takes the row past the end
      {0, -1.0, false, 0, 0, 0},
      {2, 3.0, false, 0, 0, 0},                 // horizontal side
      {3, 3.0 - 0.00123456789, true, 5, 1, 1},  // exactly on corner c
      {7, 3.0, false, 0, 0, 0},
  };
  for (const auto& cs : cases) {
    double x = 0, u = 0, vv = 0;
    EXPECT_EQ(sides.Intersection(cs.side, cs.y, &x, &u, &vv), cs.hit) << cs.side << " " << cs.y;
    if (!cs.hit) continue;
    EXPECT_DOUBLE_EQ(x, cs.x);
    EXPECT_DOUBLE_EQ(u, cs.u);
    EXPECT_DOUBLE_EQ(vv, cs.v);
  }
}

TEST(TexMap, SquareQuads) {
  CImageTile32 tex;
  NumberTexture(tex, 20, 20);
  struct Case {
    const char* name;
    CTexMapVertex quad;
    // Which texel destination pixel (x, y) shows, or -1 for none.
    int (*tx)(int x, int y);
    int (*ty)(int x, int y);
  };
  // Each case checks the texel x or -1 from tx and the texel y from ty. Scaled by 2, pixel x has
  // its centre at x + 0.5, which maps to texel 2x + 1. A quad starting at x = -2 is clipped, so
  // pixel x shows texel x + 2. In the edge-on case 5000 texels fall on 2 pixels, and Texmap still
  // returns true but draws nothing.
  const Case cases[] = {
      {"identity", Quad(0, 0, 4, 4, 0, 0, 4, 4), [](int x, int y) { return x < 4 && y < 4 ? x : -1; },
       [](int, int y) { return y; }},
      {"texture scaled by 2", Quad(0, 0, 4, 4, 0, 0, 8, 8),
       [](int x, int y) { return x < 4 && y < 4 ? 2 * x + 1 : -1; }, [](int, int y) { return 2 * y + 1; }},
      {"partly left of the destination", Quad(-2, 1, 4, 3, 0, 0, 6, 2),
       [](int x, int y) { return x < 4 && y >= 1 && y < 3 ? x + 2 : -1; }, [](int, int y) { return y - 1; }},
      {"wider than the destination", Quad(2, 0, 30, 1, 0, 0, 28, 1),
       [](int x, int y) { return y == 0 && x >= 2 ? x - 2 : -1; }, [](int, int) { return 0; }},
      {"edge-on: over 1000 texels a pixel", Quad(0, 0, 2, 2, 0, 0, 5000, 2), [](int, int) { return -1; },
       [](int, int) { return 0; }},
  };
  for (const auto& c : cases) {
    // A fresh zero-filled destination for each case, so any pixel the quad does not cover must
    // stay 0.
    CImage32 dst(8, 8);
    dst.Fill(TBpp32(0u));
    CTexmapInfo info;
    EXPECT_TRUE(Texmap(&dst, &tex, &c.quad, &info)) << c.name;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int tx = c.tx(x, y);
        const TBpp32 want = tx < 0 ? TBpp32(0u) : Texel(tx, c.ty(x, y));
        ASSERT_EQ(dst.PixelGet(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(TexMap, TooFewCorners) {
  CImageTile32 tex;
  NumberTexture(tex, 4, 4);
  CImage32 dst(8, 8);
  dst.Fill(TBpp32(0u));
  CTexMapVertex q;
  q.Add(0, 0, 0, 0);
  q.Add(4, 4, 4, 4);
  CTexmapInfo info;
  // Two corners are refused and the destination is left untouched. The third corner (0, 4) makes a
  // triangle, which covers pixel (0, 3).
  EXPECT_FALSE(Texmap(&dst, &tex, &q, &info));
  EXPECT_TRUE(dst.IsFlat(TBpp32(0u)));
  q.Add(0, 4, 0, 4);  // a triangle is enough
  EXPECT_TRUE(Texmap(&dst, &tex, &q, &info));
  EXPECT_EQ(dst.PixelGet(0, 3), Texel(0, 3));
}

TEST(TexMap, SmoothSamplersAreCentredOnTheTexel) {
  // With the half-texel lowering, a 1:1 mapping samples every texel with fractions 0.
  CImageTile32 tex;
  NumberTexture(tex, 12, 12);
  CImageTile8 tex8;
  tex8.Resize(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) tex8.PixelSet(x, y, TBpp8(uint8_t(20 * y + x)));
  // Every sampler must reproduce the texels exactly under a 1:1 mapping. An 8-bit texture drawn
  // into a 32-bit image takes its colour channels from info.colour and its alpha from the texel,
  // where 20y + x is at most 231.
  for (const int sampling : {kTexmapNearest, kTexmapBilinear, kTexmapBicubic}) {
    CImage32 dst(12, 12), dst8(12, 12);
    dst.Fill(TBpp32(0u));
    dst8.Fill(TBpp32(0u));
    CTexmapInfo info;
    info.sampling = sampling;
    info.colour = TBpp32(0xFF102030u);
    const CTexMapVertex q = Quad(0, 0, 12, 12, 0, 0, 12, 12);
    Texmap(&dst, &tex, &q, &info);
    Texmap(&dst8, &tex8, &q, &info);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        ASSERT_EQ(dst.PixelGet(x, y), Texel(x, y)) << sampling << " at " << x << "," << y;
        ASSERT_EQ(dst8.PixelGet(x, y), TBpp32(0x30, 0x20, 0x10, uint8_t(20 * y + x))) << sampling;
      }
  }
  // A value that names no sampler draws nothing.
  CImage32 dst(12, 12);
  dst.Fill(TBpp32(0u));
  CTexmapInfo info;
  info.sampling = 3;
  const CTexMapVertex q = Quad(0, 0, 12, 12, 0, 0, 12, 12);
  EXPECT_TRUE(Texmap(&dst, &tex, &q, &info));
  EXPECT_TRUE(dst.IsFlat(TBpp32(0u)));
}

TEST(TexMap, RectangleForm) {
  CImageTile32 tex;
  NumberTexture(tex, 16, 16);
  CTexmapInfo info;
  CImage32 dst(16, 16);
  dst.Fill(TBpp32(0u));
  // Centre (5, 5), angle 0 and scale 1 place the 10 x 10 source rectangle over pixels 0..9, each
  // showing its own texel.
  EXPECT_TRUE(Texmap(&dst, 5, 5, 0.0, 1.0, 1.0, &tex, 0, 0, 10, 10, &info));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(dst.PixelGet(x, y), x < 10 && y < 10 ? Texel(x, y) : TBpp32(0u)) << x << "," << y;

  // A quarter turn goes clockwise on the screen: the texture's top-left corner comes
  // to the top right. A 2 x 2 texture at scale 2 about (4, 4).
  CImageTile32 small;
  small.Resize(2, 2);
  const TBpp32 a(0xFF0000AAu), b(0xFF0000BBu), c(0xFF0000CCu), d(0xFF0000DDu);
  small.PixelSet(0, 0, a);
  small.PixelSet(1, 0, b);
  small.PixelSet(0, 1, c);
  small.PixelSet(1, 1, d);
  CImage32 turned(8, 8);
  turned.Fill(TBpp32(0u));
  // At scale 2 the 2 x 2 texture covers the 4 x 4 pixels 2..5 around (4, 4), so each texel fills a
  // 2 x 2 block.
  Texmap(&turned, 4, 4, std::numbers::pi / 2, 2.0, 2.0, &small, 0, 0, 2, 2, &info);
  EXPECT_EQ(turned.PixelGet(5, 2), a);
  EXPECT_EQ(turned.PixelGet(5, 5), b);
  EXPECT_EQ(turned.PixelGet(2, 2), c);
  EXPECT_EQ(turned.PixelGet(2, 5), d);
  // A negative scale mirrors that axis.
  CImage32 mirrored(8, 8);
  mirrored.Fill(TBpp32(0u));
  // A scale of -2 on x swaps the columns: a comes to the right and b to the left.
  Texmap(&mirrored, 4, 4, 0.0, -2.0, 2.0, &small, 0, 0, 2, 2, &info);
  EXPECT_EQ(mirrored.PixelGet(2, 2), b);
  EXPECT_EQ(mirrored.PixelGet(5, 2), a);
}

TEST(TexMap, TexelWrites) {
  CTexmapInfo info;
  info.colour = TBpp32(0xFF204080u);
  info.opacity = 128;
  // 8-bit texture into an 8-bit tiled image: towards 255 by the texel value, opacity unused.
  CImageTile8 t8, d8;
  t8.Resize(4, 4);
  d8.Resize(300, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t8.PixelSet(x, y, TBpp8(x == 0 ? 0 : 51));
  for (int x = 0; x < 4; ++x) d8.PixelSet(x, 0, TBpp8(100));
  const CTexMapVertex q = Quad(0, 0, 4, 4, 0, 0, 4, 4);
  // The pixel moves towards 255 by texel/255. At (1, 0), 100 with texel 51 becomes (255*51 +
  // 100*204)/255 = 131. At (1, 1), 0 becomes 51.
  Texmap(&d8, &t8, &q, &info);
  EXPECT_EQ(d8.PixelGet(0, 0).v, 100);  // a zero texel leaves the pixel
  EXPECT_EQ(d8.PixelGet(1, 0).v, (255 * 51 + 100 * 204) / 255);
  EXPECT_EQ(d8.PixelGet(1, 1).v, 51);
  // This quad lies in tile column 1 of the 300-wide image. Its u range of 0..1 samples only
  // texture column 0, whose texels are all zero, so no tile is created there.
  const CTexMapVertex zeros = Quad(200, 0, 204, 4, 0, 0, 1, 4);  // texture column 0 only
  Texmap(&d8, &t8, &zeros, &info);
  EXPECT_EQ(d8.TileGet(1, 0), nullptr) << "zero texels create no tile";

  // 1 bit into 1 bit: only set texels are added.
  CImageTile1 t1, d1;
  t1.Resize(4, 4);
  d1.Resize(4, 4);
  t1.PixelSet(1, 1, TBpp1(1));
  d1.PixelSet(3, 3, TBpp1(1));
  // The set destination bit at (3, 3) survives, since clear texels do not clear bits.
  Texmap(&d1, &t1, &q, &info);
  EXPECT_EQ(d1.PixelGet(1, 1).Bit(), 1);
  EXPECT_EQ(d1.PixelGet(3, 3).Bit(), 1);
  EXPECT_EQ(d1.PixelGet(2, 2).Bit(), 0);

  // 1 bit into 32 bits: the colour where set, nothing visible where clear.
  CImage32 d32(4, 4);
  d32.Fill(TBpp32(0xFFFFFFFFu));
  Texmap(&d32, &t1, &q, &info);
  TBpp32 want(0xFFFFFFFFu);
  // The expected pixel is info.colour blended over white at opacity 128, the same blend the 1-bit
  // texel should apply.
  PixelSet(&want, &info.colour, 128);
  EXPECT_EQ(d32.PixelGet(1, 1), want);
  EXPECT_EQ(d32.PixelGet(2, 2).Word(), 0xFFFFFFFFu);

  // 32 bits into a tiled 32-bit image: zeros create no tile.
  CImageTile32 t32, td;
  t32.Resize(4, 4);
  td.Resize(300, 300);
  t32.PixelSet(2, 2, TBpp32(0xFF00FF00u));
  // The quad lies within one region of the 300 x 300 tiled image, and only texel (2, 2) is
  // non-zero, so only pixel (142, 142) is written and only one tile should exist.
  const CTexMapVertex q2 = Quad(140, 140, 144, 144, 0, 0, 4, 4);
  info.opacity = 255;
  Texmap(&td, &t32, &q2, &info);
  EXPECT_EQ(td.PixelGet(142, 142).Word(), 0xFF00FF00u);
  int tiles = 0;
  for (int r = 0; r < td.Rows(); ++r)
    for (int c = 0; c < td.Cols(); ++c) tiles += td.TileGet(c, r) != nullptr;
  EXPECT_EQ(tiles, 1);
}

TEST(TexMap, UnreasonableCornersAreHarmless) {
  CImageTile32 tex;
  NumberTexture(tex, 8, 8);
  CTexmapInfo info;
  info.sampling = kTexmapBilinear;
  CImage32 dst(16, 16);
  dst.Fill(TBpp32(0u));
  // A quad far larger than the destination shows the middle of the texture.
  const CTexMapVertex huge = Quad(-1e300, -1e300, 1e300, 1e300, 0, 0, 8, 8);
  EXPECT_TRUE(Texmap(&dst, &tex, &huge, &info));
  EXPECT_EQ(dst.PixelGet(7, 7).a, 255);
  dst.Fill(TBpp32(0u));
  // Texture coordinates 1e15 away fall outside the texture, so the call succeeds but leaves the
  // destination untouched.
  const CTexMapVertex farTexture = Quad(0, 0, 16, 16, 1e15, 1e15, 1e15 + 16, 1e15 + 16);
  EXPECT_TRUE(Texmap(&dst, &tex, &farTexture, &info));
  EXPECT_TRUE(dst.IsFlat(TBpp32(0u)));
  // A NaN corner still returns true but draws nothing.
  const CTexMapVertex nan = Quad(0, 0, std::nan(""), 16, 0, 0, 8, 8);
  EXPECT_TRUE(Texmap(&dst, &tex, &nan, &info));
  EXPECT_TRUE(dst.IsFlat(TBpp32(0u)));
}

}  // namespace
}  // namespace sarn
