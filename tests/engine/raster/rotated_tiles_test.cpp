#include "engine/raster/rotated_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>

#include "engine/raster/blt_rot.h"
#include "engine/raster/vector2.h"
#include "platform/random.h"
#include "tests/engine/raster/same_tiles.h"

namespace sarn {
namespace {

// A sparse source of odd size: some tiles left empty, ink at the edges, and for 32
// bits faint pixels (alpha 1 or 2) whose bilinear samples come out with colour but
// no alpha, so that whole destination tiles hold only such pixels and Optimize
// drops them.
template <class TTile>
void Ink(TTile& img, int w, int h) {
  img.Resize(w, h);
  auto set = [&](int x, int y, int k) {
    if constexpr (TTile::kIs32) {
      const auto a = static_cast<uint8_t>(k == 0 ? 1 + Rand() % 2 : Rand() % 4 == 0 ? 255 : Rand() % 256);
      img.PixelSet(x, y, TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), a));
    } else if constexpr (TTile::kIs8) {
      img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(Rand() % 3 == 0 ? 255 : Rand() % 256)));
    } else {
      img.PixelSet(x, y, TBpp1(1));
    }
  };
  // A solid block over a tile corner, strokes along the edges, scattered dots, and a
  // faint patch alone in its own region.
  for (int y = 100; y < 170; ++y)
    for (int x = 90; x < 150; ++x) set(x, y, (x * 7 + y * 3) % 5 == 0 ? 1 : 2);
  for (int x = 0; x < w; ++x) set(x, 0, 1), set(x, h - 1, 1);
  for (int y = 0; y < h; ++y) set(0, y, 1), set(w - 1, y, 2);
  for (int i = 0; i < 300; ++i) set(Rand() % w, Rand() % (h / 2), 1);
  for (int y = h - 60; y < h - 20; y += 3)
    for (int x = 20; x < 80; x += 2) set(x, y, 0);
}

// What the rule makes: BltRotSlow into an empty box, Optimize, then the box shifted
// by the phase onto a grid of its own, where Optimize runs again.
template <class TTile>
void Reference(const TTile& src, double angle, bool smooth, int w, int h, int px, int py, TTile& shifted,
               NRECT* bounds) {
  TTile box;
  box.Resize(w, h);
  const CVector2<double> axis(1.0, 1.0);
  BltRotSlow(&box, &src, angle, 1.0, smooth, &axis, 0, 0, w, h, src.Width() / 2, src.Height() / 2, nullptr);
  box.Optimize();
  *bounds = box.AllocatedRectDetail();
  shifted.Resize(w + px, h + py);
  CBltInfo<typename TTile::PixelType> info;
  info.type = kBltOr;
  info.opacity = 255;
  shifted.Blt(&info, px, py, box, 0, 0, w, h);
  shifted.Optimize();
}

// The turn left where it was made: out of the shifted box's size, no shift.
template <class TTile>
TRotatedPlace InPlace(TTile& out, int w, int h, NRECT* bounds) {
  return [&out, w, h, bounds](const NRECT& r, int* sx, int* sy) {
    *bounds = r;
    *sx = *sy = 0;
    return out.Resize(w, h);
  };
}

template <class TTile>
void ExpectTurnsAsTheRule(uint32_t seed) {
  struct TCase {
    int srcW, srcH;
    double angle;
    bool smooth;
    int w, h, px, py;
  };
  const TCase cases[] = {
      {301, 257, 0.4, true, 389, 411, 0, 0},       {301, 257, 0.4, true, 389, 411, 37, 101},
      {301, 257, -1.1, true, 420, 383, 127, 1},    {257, 301, 2.9, true, 303, 333, 64, 64},
      {301, 257, 0.4, false, 389, 411, 5, 77},     {129, 383, std::numbers::pi / 2, false, 387, 133, 1, 126},
      {301, 257, 0.05, true, 150, 140, 90, 3},  // a box smaller than the source
  };
  for (const TCase& c : cases) {
    SRand(seed);
    TTile src;
    Ink(src, c.srcW, c.srcH);
    TTile want;
    NRECT wantBounds;
    Reference(src, c.angle, c.smooth, c.w, c.h, c.px, c.py, want, &wantBounds);
    for (int threads : {1, 0}) {
      const std::string what = std::to_string(c.angle) + (c.smooth ? " smooth" : " nearest") + " phase " +
                               std::to_string(c.px) + "," + std::to_string(c.py) + " threads " +
                               std::to_string(threads);
      TTile got;
      NRECT bounds;
      ASSERT_TRUE(RotatedTiles(src, c.angle, c.smooth, c.w, c.h, c.px, c.py, got, InPlace(got, c.w + c.px, c.h + c.py, &bounds),
                               nullptr, threads))
          << what;
      EXPECT_EQ(bounds, wantBounds) << what;
      ExpectSameTiles(got, want, what);
    }
  }
}

TEST(RotatedTiles, TurnsAsBltRotSlowIntoAnEmptyBoxOnEveryThreadCount) {
  ExpectTurnsAsTheRule<CImageTile32>(71);
  ExpectTurnsAsTheRule<CImageTile8>(72);
  ExpectTurnsAsTheRule<CImageTile1>(73);
}

// Faint pixels (alpha 1, no two in one 2 x 2 block) all over, with ink dots a
// little further apart than a tile: the faint samples keep colour but seldom alpha,
// so some tiles of the box hold nothing Optimize keeps beside tiles that keep a
// dot. The dropped tiles' pixels must not reach the result, nor count in its
// bounds, even where a tile of the shifted grid keeps a neighbour's dot.
TEST(RotatedTiles, TilesOfTheBoxThatOptimizeDropsLeaveNothing) {
  SRand(81);
  CImageTile32 src;
  src.Resize(900, 900);
  for (int y = 0; y < 900; y += 4)
    for (int x = 0; x < 900; x += 4) src.PixelSet(x, y, TBpp32(uint8_t(Rand() | 1), uint8_t(Rand()), uint8_t(Rand()), 1));
  for (int y = 75; y < 900; y += 150)
    for (int x = 75; x < 900; x += 150) src.PixelSet(x + 1, y + 1, TBpp32(0xFF204060u));
  for (const int px : {0, 50, 127}) {
    CImageTile32 want;
    NRECT wantBounds;
    Reference(src, 0.4, true, 1200, 1180, px, 70, want, &wantBounds);
    CImageTile32 got;
    NRECT bounds;
    ASSERT_TRUE(RotatedTiles(src, 0.4, true, 1200, 1180, px, 70, got, InPlace(got, 1200 + px, 1250, &bounds), nullptr));
    EXPECT_EQ(bounds, wantBounds) << px;
    ExpectSameTiles(got, want, "faint " + std::to_string(px));
  }
}

TEST(RotatedTiles, NothingStoredTurnsToNothing) {
  CImageTile32 src;
  src.Resize(500, 400);
  CImageTile32 out;
  NRECT bounds(1, 2, 3, 4);
  ASSERT_TRUE(RotatedTiles(src, 0.3, true, 600, 500, 10, 20, out, InPlace(out, 610, 520, &bounds), nullptr));
  EXPECT_TRUE(bounds.IsNull());
  EXPECT_EQ(out.Width(), 610);
  EXPECT_EQ(out.Height(), 520);
  EXPECT_TRUE(out.AllocatedRect().IsNull());
}

// Placed by whole tiles, and a place that cannot size its image fails the turn.
TEST(RotatedTiles, PlacesByWholeTilesOrFails) {
  SRand(91);
  CImageTile8 src;
  Ink(src, 301, 257);
  CImageTile8 want;
  NRECT wantBounds;
  Reference(src, 0.4, true, 389, 411, 20, 30, want, &wantBounds);
  CImageTile8 got;
  ASSERT_TRUE(RotatedTiles(src, 0.4, true, 389, 411, 20, 30, got, [&](const NRECT&, int* sx, int* sy) {
    *sx = 256;
    *sy = -128;
    return got.Resize(800, 300);
  }, nullptr));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 800; ++x)
      ASSERT_EQ(got.PixelGet(x, y).v, want.PixelGet(x - 256, y + 128).v) << x << "," << y;
  EXPECT_FALSE(RotatedTiles(src, 0.4, true, 389, 411, 20, 30, got, [](const NRECT&, int*, int*) { return false; },
                            nullptr));
}

}  // namespace
}  // namespace sarn
