/*
 * Tests BltRot and BltRotSlow, the blits that draw a rotated, scaled and optionally mirrored
 * source into a rectangle of the destination. RefPos restates the 16.16 source position that a
 * destination pixel samples, and the rule test compares every pixel of 32-bit and 8-bit results
 * against it, using PixelGetAA for antialiased samples. Further tests cover the quarter turn
 * against RotLeft, scale zero, negative rectangle sizes, clearing outside the source when
 * antialiasing, progress reports from a stepped tick source, and tile allocation in the slow path.
 */
#include "engine/raster/blt_rot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/raster/vector2.h"
#include "engine/raster/pixel_get_aa.h"
#include "engine/raster/rotate.h"
#include "platform/random.h"
#include "platform/tick.h"

namespace sarn {
namespace {

constexpr uint32_t kBackBltRot = 0x5A5A5A5Au;

void FillRandomBltRot(CImage32& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.PixelSet(x, y, TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand())));
}

// The 16.16 source position of destination (x, y) as the rule states it, in 64 bits.
void RefPos(int w, int h, double angle, double scale, const CVector2<double>* axis, int cx, int cy, int x0,
            int x, int y, int64_t* u, int64_t* v) {
  // r is the inverse scale; a null axis means factors of 1 on both axes.
  const double r = 1.0 / scale, sx = axis ? axis->x : 1.0, sy = axis ? axis->y : 1.0;
  // The position is worked out in doubles only at the row's first drawn column x0 and then
  // advanced by a whole-number 16.16 step per column, so rounding follows that pattern and not a
  // fresh double per pixel; w / 2 is integer division, so a width of 41 has its centre at 20.
  const double dx = sx * (x0 - w / 2), dy = sy * (y - h / 2);
  *u = int64_t(((dx * r) * std::cos(angle) - (dy * r) * std::sin(angle) + (cx + 0.5)) * 65536.0) +
       (x - x0) * int64_t(sx * r * std::cos(angle) * 65536.0);
  *v = int64_t(((dx * r) * std::sin(angle) + (dy * r) * std::cos(angle) + (cy + 0.5)) * 65536.0) +
       (x - x0) * int64_t(sx * r * std::sin(angle) * 65536.0);
}

TEST(BltRot, AngleZeroCopiesTheWindow) {
  SRand(51);
  CImage32 src(20, 20);
  FillRandomBltRot(src);
  CImage32 dst(10, 10);
  dst.Fill(TBpp32(kBackBltRot));
  // With angle 0, scale 1 and centre (5, 5) on a 10 x 10 destination, column x samples floor(x - 5
  // + 5 + 0.5) = x, a plain copy.
  BltRot(&dst, &src, 0.0, 1.0, false, nullptr, 0, 0, 10, 10, 5, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(x, y)) << x << "," << y;
}

TEST(BltRot, QuarterTurnOfAnOddSquareIsRotLeft) {
  SRand(52);
  CImage32 src(7, 7);
  FillRandomBltRot(src);
  CImage32 dst(7, 7), turned(src), work;
  // The centre (3, 3) of a 7 x 7 source turned a quarter must match RotLeft pixel for pixel.
  BltRot(&dst, &src, std::numbers::pi / 2, 1.0, false, nullptr, 0, 0, 7, 7, 3, 3);
  RotLeft(&turned, &work, nullptr);
  EXPECT_TRUE(dst.IsSame(&turned));
}

TEST(BltRot, MatchesTheRulePixelByPixel) {
  SRand(53);
  CImage32 src(37, 29);
  FillRandomBltRot(src);
  CImage8 src8(37, 29);
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 37; ++x) src8.PixelSet(x, y, TBpp8(uint8_t(Rand())));
  const CVector2<double> mirror(-1.0, 1.0);
  struct Case {
    double angle, scale;
    const CVector2<double>* axis;
    int x, y, w, h;
  };
  const Case cases[] = {{0.3, 1.0, nullptr, 0, 0, 41, 33},
                        {-2.0, 0.6, &mirror, 5, 3, 30, 20},
                        {1.7, 2.5, nullptr, 40, 30, -35, -25},
                        {0.0, 1e-6, nullptr, 0, 0, 41, 33},
                        {3.0, 0.1, &mirror, 0, 0, 41, 33}};
  for (const auto& c : cases)
    for (const bool aa : {false, true}) {
      CImage32 dst(41, 33);
      dst.Fill(TBpp32(kBackBltRot));
      BltRot(&dst, &src, c.angle, c.scale, aa, c.axis, c.x, c.y, c.w, c.h, 18, 14);
      CImage8 dst8(41, 33);
      dst8.Fill(TBpp8(0x5A));
      BltRot(&dst8, &src8, c.angle, c.scale, aa, c.axis, c.x, c.y, c.w, c.h, 18, 14);
      // A negative width or height puts the rectangle before x or y: x = 40 with w = -35 starts at
      // column 5.
      const int x0 = c.w < 0 ? c.x + c.w : c.x, y0 = c.h < 0 ? c.y + c.h : c.y;
      for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 41; ++x) {
          TBpp32 want(kBackBltRot);
          TBpp8 want8(0x5A);
          if (x >= std::max(x0, 0) && x < x0 + std::abs(c.w) && y >= std::max(y0, 0) &&
              y < y0 + std::abs(c.h)) {
            int64_t u, v;
            // The row start passed in is the clipped column, so positions are stepped from the
            // first column actually drawn.
            RefPos(41, 33, c.angle, c.scale, c.axis, 18, 14, std::max(x0, 0), x, y, &u, &v);
            // In plain mode a pixel is copied only when both integer parts fall inside the source;
            // otherwise the background stays.
            const bool inU = u >= 0 && (u >> 16) < 37, inV = v >= 0 && (v >> 16) < 29;
            if (!aa && inU && inV) {
              want = src.PixelGet(int(u >> 16), int(v >> 16));
              want8 = src8.PixelGet(int(u >> 16), int(v >> 16));
            } else if (aa) {
              // With antialias every pixel in the rectangle is written: zero when the position
              // lies more than a pixel outside the source, otherwise whatever PixelGetAA returns
              // for the edge neighbourhood.
              const bool near = u >= -65536 && u < 37 * 65536 && v >= -65536 && v < 29 * 65536;
              want = TBpp32();
              want8 = TBpp8();
              if (near) {
                PixelGetAA(&src, int(u), int(v), want);
                PixelGetAA(&src8, int(u), int(v), want8);
              }
            }
          }
          ASSERT_EQ(dst.PixelGet(x, y), want) << c.angle << " aa " << aa << " at " << x << "," << y;
          ASSERT_EQ(dst8.PixelGet(x, y), want8) << c.angle << " aa " << aa << " at " << x << "," << y;
        }
    }
}

TEST(BltRot, ScaleZeroAndRectangle) {
  CImage32 src(50, 50);
  src.Fill(TBpp32(0xFF00FF00u));
  CImage32 dst(12, 12);
  dst.Fill(TBpp32(kBackBltRot));
  // Scale 0 must leave the destination untouched.
  BltRot(&dst, &src, 0.0, 0.0, false, nullptr, 0, 0, 12, 12, 25, 25);
  EXPECT_TRUE(dst.IsFlat(TBpp32(kBackBltRot)));
  // Width -4 at x = 10 covers columns 6 to 9, checked on row 5.
  BltRot(&dst, &src, 0.0, 1.0, false, nullptr, 10, 0, -4, 12, 25, 25);
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(dst.PixelGet(x, 5).Word(), x >= 6 && x <= 9 ? 0xFF00FF00u : kBackBltRot) << x;
}

TEST(BltRot, AntialiasClearsOutsideTheSource) {
  CImage32 src(4, 4);
  src.Fill(TBpp32(0xFF00FF00u));
  for (const bool aa : {false, true}) {
    CImage32 dst(20, 20);
    dst.Fill(TBpp32(kBackBltRot));
    BltRot(&dst, &src, 0.0, 1.0, aa, nullptr, 0, 0, 20, 20, 2, 2);
    // Source pixels land at columns and rows 8 .. 11.
    EXPECT_EQ(dst.PixelGet(9, 9).Word(), 0xFF00FF00u);
    // Antialias writes transparent zero outside the source, while plain mode keeps the background.
    EXPECT_EQ(dst.PixelGet(0, 0).Word(), aa ? 0u : kBackBltRot);
    EXPECT_EQ(dst.PixelGet(19, 9).Word(), aa ? 0u : kBackBltRot);
  }
}

uint64_t g_clock = 0;
// Each read of the tick source advances this clock by 1000, so the reports depend on how often the
// blit reads the clock, not on real time.
uint64_t StepClock() { return g_clock += 1000; }
std::vector<CProgressCallbackInfo> g_reports;
// Records every report; the false return is what the blit receives from the callback.
bool Receiver(CProgressCallbackInfo info) {
  g_reports.push_back(info);
  return false;
}

TEST(BltRotSlow, LaysNonZeroSamplesOverTheDestination) {
  CImage32 src(4, 4);
  src.Fill(TBpp32(0u));
  src.PixelSet(1, 1, TBpp32(0x80FF0000u));  // half red
  src.PixelSet(2, 1, TBpp32(0xFF0000FFu));
  CImage32 dst(4, 4);
  dst.Fill(TBpp32(0xFF00FF00u));
  // Installed only for this call and reset to nullptr afterwards, so later tests use the normal
  // tick source.
  SetTickSource(&StepClock);
  g_reports.clear();
  BltRotSlow(&dst, &src, 0.0, 1.0, false, nullptr, 0, 0, 4, 4, 2, 2, &Receiver);
  SetTickSource(nullptr);
  EXPECT_EQ(g_reports.size(), 4u);
  TBpp32 want(0xFF00FF00u);
  const TBpp32 red(0x80FF0000u);
  // The half-red sample is laid over the green destination with PixelSetDA at full opacity instead
  // of being copied, so the expectation is that blend.
  PixelSetDA(&want, &red, 255);
  EXPECT_EQ(dst.PixelGet(1, 1), want);
  EXPECT_EQ(dst.PixelGet(2, 1).Word(), 0xFF0000FFu);
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF00FF00u);  // zero samples erase nothing
  EXPECT_EQ(dst.PixelGet(3, 3).Word(), 0xFF00FF00u);
}

TEST(BltRotSlow, TiledZerosAllocateNothing) {
  CImageTile8 src, dst;
  src.Resize(300, 300);
  dst.Resize(300, 300);
  src.PixelSet(150, 150, TBpp8(77));
  // Only the source tile holding (150, 150) has data, and zero samples are not laid, so exactly
  // one destination tile should come into existence.
  BltRotSlow(&dst, &src, 0.7, 1.0, true, nullptr, 0, 0, 300, 300, 150, 150, nullptr);
  int tiles = 0;
  for (int r = 0; r < dst.Rows(); ++r)
    for (int c = 0; c < dst.Cols(); ++c) tiles += dst.TileGet(c, r) != nullptr;
  EXPECT_EQ(tiles, 1);
  EXPECT_GT(dst.PixelGet(150, 150).v, 0);

  // 1 bit: the nearest pixel whatever the antialias flag, and only set bits are laid.
  CImageTile1 s1, d1;
  s1.Resize(10, 10);
  d1.Resize(10, 10);
  s1.PixelSet(5, 5, TBpp1(1));
  d1.PixelSet(0, 0, TBpp1(1));
  // The antialias flag is set, yet the 1-bit result is the nearest pixel, and the bit already set
  // at (0, 0) must stay.
  BltRotSlow(&d1, &s1, 0.0, 1.0, true, nullptr, 0, 0, 10, 10, 5, 5, nullptr);
  EXPECT_EQ(d1.PixelGet(5, 5).Bit(), 1);
  EXPECT_EQ(d1.PixelGet(0, 0).Bit(), 1);
  EXPECT_EQ(d1.PixelGet(4, 5).Bit(), 0);

  // 32 bits tiled equals the flat instance.
  SRand(54);
  CImage32 fs(60, 40), fd(70, 50);
  FillRandomBltRot(fs);
  fd.Fill(TBpp32(kBackBltRot));
  CImageTile32 ts, td;
  ts.Resize(60, 40);
  td.Resize(70, 50);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ts.PixelSet(x, y, fs.PixelGet(x, y));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x) td.PixelSet(x, y, TBpp32(kBackBltRot));
  // The same call on flat and tiled images must give identical pixels.
  BltRotSlow(&fd, &fs, -0.4, 1.3, true, nullptr, 0, 0, 70, 50, 30, 20, nullptr);
  BltRotSlow(&td, &ts, -0.4, 1.3, true, nullptr, 0, 0, 70, 50, 30, 20, nullptr);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x) ASSERT_EQ(td.PixelGet(x, y), fd.PixelGet(x, y)) << x << "," << y;
}

TEST(BltRot, ExtremeZoomOutShowsOnlyTheCentre) {
  SRand(55);
  CImage32 src(40, 30);
  FillRandomBltRot(src);
  CImage32 dst(21, 15);
  dst.Fill(TBpp32(kBackBltRot));
  // At scale 1e-8 only the exact centre (21 / 2, 15 / 2) = (10, 7) lands on the source, and it
  // shows the centre pixel (11, 12).
  BltRot(&dst, &src, 0.25, 1e-8, false, nullptr, 0, 0, 21, 15, 11, 12);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 21; ++x)
      ASSERT_EQ(dst.PixelGet(x, y).Word(), x == 10 && y == 7 ? src.PixelGet(11, 12).Word() : kBackBltRot)
          << x << "," << y;
}

}  // namespace
}  // namespace sarn
