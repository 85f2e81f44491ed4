#include "engine/raster/blt_rot32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/raster/vector2.h"
#include "platform/random.h"

namespace sarn {
namespace {

void FillRandom(CImage32& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.PixelSet(x, y, TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand())));
}

constexpr uint32_t kBack = 0x5A5A5A5Au;

// The blit written out pixel by pixel as the rule states it, with 64-bit positions.
void RefBltRot32(CImage32& dst, const CImage32& src, double angle, double scale, bool aa,
                 const CVector2<double>* axis, int cx, int cy) {
  const double r = 1.0 / scale, sx = axis ? axis->x : 1.0, sy = axis ? axis->y : 1.0;
  const double o = aa ? 0.0 : 0.5;
  const double dx0 = sx * (dst.width * -0.5), dy0 = sy * (dst.height * -0.5);
  const int64_t u0 =
      int64_t(((dx0 * r) * std::cos(angle) - (dy0 * r) * std::sin(angle) + (cx + o)) * 65536.0);
  const int64_t v0 =
      int64_t(((dx0 * r) * std::sin(angle) + (dy0 * r) * std::cos(angle) + (cy + o)) * 65536.0);
  const int64_t cu = int64_t(sx * r * std::cos(angle) * 65536.0),
                cv = int64_t(sx * r * std::sin(angle) * 65536.0);
  const int64_t ru = int64_t(sy * r * std::cos(angle + 1.5707963267948966) * 65536.0);
  const int64_t rv = int64_t(sy * r * std::sin(angle + 1.5707963267948966) * 65536.0);
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      const int64_t u = u0 + x * cu + y * ru, v = v0 + x * cv + y * rv;
      const int64_t xs = u >> 16, ys = v >> 16;
      if (!aa) {
        if (xs >= 0 && xs < src.width && ys >= 0 && ys < src.height)
          dst.PixelSet(x, y, src.PixelGet(int(xs), int(ys)));
        continue;
      }
      if (xs < 0 || xs >= src.width - 1 || ys < 0 || ys >= src.height - 1) continue;
      const TBpp32 p[4] = {src.PixelGet(int(xs), int(ys)), src.PixelGet(int(xs) + 1, int(ys)),
                           src.PixelGet(int(xs), int(ys) + 1), src.PixelGet(int(xs) + 1, int(ys) + 1)};
      if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) {
        dst.PixelSet(x, y, p[0]);
        continue;
      }
      const int fx = int((u >> 8) & 255), fy = int((v >> 8) & 255);
      const int w00 = (256 - fx) * (255 - fy) / 256, w10 = (fx + 1) * (255 - fy) / 256,
                w01 = (256 - fx) * fy / 256;
      const int w[4] = {w00, w10, w01, 255 - w00 - w10 - w01};
      int b = 510, g = 510, rr = 510;
      for (int k = 0; k < 4; ++k) {
        b += w[k] * p[k].b;
        g += w[k] * p[k].g;
        rr += w[k] * p[k].r;
      }
      dst.PixelSet(x, y, TBpp32(uint8_t(b >> 8), uint8_t(g >> 8), uint8_t(rr >> 8), 255));
    }
}

TEST(BltRot32, IdentityCopiesTheWindowAroundTheCentre) {
  SRand(41);
  CImage32 src(30, 20);
  FillRandom(src);
  CImage32 dst(10, 8);
  dst.Fill(TBpp32(kBack));
  // W = 10, H = 8: destination (X, Y) shows source (X - 5 + cx, Y - 4 + cy).
  BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, 12, 9);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.PixelGet(x, y), src.PixelGet(x + 7, y + 5)) << x << "," << y;
  // Mirrored by the axis factors (-1, 1): X shows source floor(cx + 5.5 - X).
  const CVector2<double> mirror(-1.0, 1.0);
  BltRot32(&dst, &src, 0.0, 1.0, false, &mirror, 12, 9);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.PixelGet(x, 3), src.PixelGet(17 - x, 8)) << x;
}

TEST(BltRot32, OutsideTheSourceKeepsTheDestination) {
  CImage32 src(4, 4);
  src.Fill(TBpp32(0xFF00FF00u));
  CImage32 dst(12, 12);
  dst.Fill(TBpp32(kBack));
  BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, 2, 2);
  // Source pixels 0..3 land at X - 6 + 2 in 0..3: columns 4..7.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool in = x >= 4 && x < 8 && y >= 4 && y < 8;
      ASSERT_EQ(dst.PixelGet(x, y).Word(), in ? 0xFF00FF00u : kBack) << x << "," << y;
    }
}

TEST(BltRot32, AntialiasBlendsOpaque) {
  // Scale 2 on a 4 x 4 destination with cx = cy = 1: pixel (1, 0) samples U = 0x8000,
  // V = 0: half way between source (0, 0) and (1, 0), weights 127 and 128.
  CImage32 src(3, 3);
  src.Fill(TBpp32(0x32101010u));
  src.PixelSet(0, 0, TBpp32(200, 20, 0, 50));
  src.PixelSet(1, 0, TBpp32(100, 40, 255, 50));
  CImage32 dst(4, 4);
  dst.Fill(TBpp32(kBack));
  BltRot32(&dst, &src, 0.0, 2.0, true, nullptr, 1, 1);
  EXPECT_EQ(dst.PixelGet(1, 0), TBpp32((127 * 200 + 128 * 100 + 510) >> 8, (127 * 20 + 128 * 40 + 510) >> 8,
                                       (128 * 255 + 510) >> 8, 255));
  // Pixel (0, 0) samples (0, 0) with fractions 0: w00 = 255, (255 c + 510) >> 8.
  EXPECT_EQ(dst.PixelGet(0, 0), TBpp32((255 * 200 + 510) >> 8, (255 * 20 + 510) >> 8, 1, 255));
  // Pixel (2, 2) samples (1, 1): the block (1..2, 1..2) is uniform and copied whole.
  EXPECT_EQ(dst.PixelGet(2, 2).Word(), 0x32101010u);
  // Pixel (3, 0) blends the block (1, 0)-(2, 1) into an opaque pixel.
  EXPECT_EQ(dst.PixelGet(3, 0).a, 255);
}

TEST(BltRot32, AntialiasOnAOnePixelSourceWritesNothing) {
  for (const int w : {1, 5}) {
    CImage32 src(w, 6 - w);  // 1 x 5 and 5 x 1
    src.Fill(TBpp32(0xFFFFFFFFu));
    CImage32 dst(8, 8);
    dst.Fill(TBpp32(kBack));
    BltRot32(&dst, &src, 0.3, 0.7, true, nullptr, 0, 0);
    EXPECT_TRUE(dst.IsFlat(TBpp32(kBack))) << w;
  }
}

TEST(BltRot32, RectangleAndScaleZero) {
  CImage32 src(64, 64);
  src.Fill(TBpp32(0xFF0000FFu));
  struct Case {
    int x, y, w, h;
    double scale;
    int cx0, cx1, cy0, cy1;  // written columns and rows, ends excluded
  };
  const Case cases[] = {
      {0, 0, 20, 10, 1.0, 0, 20, 0, 10},  {10, 2, -4, 3, 1.0, 6, 10, 2, 5},  // width -4 at 10: columns 6 .. 9
      {-5, -5, 8, 100, 1.0, 0, 3, 0, 20}, {0, 0, 20, 20, 0.0, 0, 0, 0, 0},   // scale 0 draws nothing
      {25, 0, 5, 5, 1.0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CImage32 dst(20, 20);
    dst.Fill(TBpp32(kBack));
    BltRot32(&dst, &src, 0.0, c.scale, false, nullptr, c.x, c.y, c.w, c.h, 32, 32);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= c.cx0 && x < c.cx1 && y >= c.cy0 && y < c.cy1;
        ASSERT_EQ(dst.PixelGet(x, y).Word(), in ? 0xFF0000FFu : kBack)
            << c.x << "," << c.w << " at " << x << "," << y;
      }
  }
}

TEST(BltRot32, QuarterTurnIsCounterClockwise) {
  // A quarter turn of a 5 x 5 picture about its centre: what was below the centre
  // shows to its right.
  CImage32 src(5, 5);
  src.Fill(TBpp32(0xFF000000u));
  src.PixelSet(2, 4, TBpp32(0xFFFFFFFFu));
  CImage32 dst(6, 6);
  dst.Fill(TBpp32(kBack));
  BltRot32(&dst, &src, std::numbers::pi / 2, 1.0, false, nullptr, 2, 2);
  // The exact centre of a 6 x 6 destination is (3, 3): the white pixel (two below)
  // shows two to the right, at (5, 3) rounded.
  EXPECT_EQ(dst.PixelGet(5, 3).Word(), 0xFFFFFFFFu);
  int white = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) white += dst.PixelGet(x, y).Word() == 0xFFFFFFFFu;
  EXPECT_EQ(white, 1);
}

TEST(BltRot32, ExtremeZoomOutDoesNotOverflow) {
  // Scale 1e-7: one destination pixel spans ten million source pixels, so the steps
  // need more than 32 bits. Only the pixel at the exact centre can hit the source,
  // and it shows (cx, cy).
  CImage32 src(50, 40);
  SRand(42);
  FillRandom(src);
  for (const bool mt : {false, true}) {
    CImage32 dst(64, 48);
    dst.Fill(TBpp32(kBack));
    if (mt) {
      BltRot32MT(&dst, &src, 0.0, 1e-7, false, nullptr, 17, 23);
    } else {
      BltRot32(&dst, &src, 0.0, 1e-7, false, nullptr, 17, 23);
    }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(dst.PixelGet(x, y).Word(), x == 32 && y == 24 ? src.PixelGet(17, 23).Word() : kBack)
            << mt << " " << x << "," << y;
  }
  // Extreme zoom-in: the whole view shows one pixel.
  CImage32 dst(64, 48);
  BltRot32(&dst, &src, 0.4, 1e9, false, nullptr, 17, 23);
  EXPECT_TRUE(dst.IsFlat(src.PixelGet(17, 23)));
  // Values that are not numbers, and scales whose positions overflow a double, draw
  // nothing.
  dst.Fill(TBpp32(kBack));
  BltRot32(&dst, &src, std::nan(""), 1.0, true, nullptr, 17, 23);
  BltRot32(&dst, &src, 0.0, std::nan(""), false, nullptr, 17, 23);
  BltRot32(&dst, &src, 0.0, 1e-310, false, nullptr, 17, 23);
  BltRot32MT(&dst, &src, 0.0, -1e-300, true, nullptr, 17, 23);
  const CVector2<double> inf(HUGE_VAL, 1.0);
  BltRot32(&dst, &src, 0.0, 1.0, false, &inf, 17, 23);
  EXPECT_TRUE(dst.IsFlat(TBpp32(kBack)));
}

TEST(BltRot32, ThreadedEqualsSingle) {
  SRand(43);
  CImage32 src(173, 121);
  FillRandom(src);
  for (int y = 30; y < 60; ++y)
    for (int x = 40; x < 90; ++x) src.PixelSet(x, y, TBpp32(0xFF336699u));  // uniform blocks
  const CVector2<double> mirror(-1.0, 1.0), squash(1.0, 0.5);
  struct Case {
    double angle, scale;
    bool aa;
    const CVector2<double>* axis;
    int x, y, w, h;
  };
  const Case cases[] = {
      {0.5759586531581287, 1.0, false, nullptr, 0, 0, 211, 157},  // 33 degrees
      {0.5759586531581287, 1.0, true, nullptr, 0, 0, 211, 157},
      {-1.2, 0.5, true, &mirror, 0, 0, 211, 157},
      {2.0, 3.0, false, &squash, 0, 0, 211, 157},
      {3.0, 3.0, true, nullptr, 20, 150, 100, -90},
      {0.1, 1.5, true, nullptr, 3, 7, 50, 5},  // five rows: workers 0 .. 4
      {0.0, 1.0, false, nullptr, 0, 70, 211, 1},
  };
  for (const auto& c : cases) {
    CImage32 a(211, 157), b(211, 157);
    a.Fill(TBpp32(kBack));
    b.Fill(TBpp32(kBack));
    BltRot32(&a, &src, c.angle, c.scale, c.aa, c.axis, c.x, c.y, c.w, c.h, 80, 61);
    BltRot32MT(&b, &src, c.angle, c.scale, c.aa, c.axis, c.x, c.y, c.w, c.h, 80, 61);
    EXPECT_TRUE(a.IsSame(&b)) << c.angle << " " << c.scale << " " << c.aa;
    EXPECT_FALSE(a.IsFlat(TBpp32(kBack))) << "the case draws something";
  }
}

TEST(BltRot32, MatchesTheRulePixelByPixel) {
  SRand(44);
  CImage32 src(57, 43);
  FillRandom(src);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) src.PixelSet(x, y, TBpp32(0x80402010u));
  const CVector2<double> mirror(-1.0, 1.0), odd(0.7, -1.3);
  struct Case {
    double angle, scale;
    const CVector2<double>* axis;
    int cx, cy;
  };
  const Case cases[] = {{0.0, 1.0, nullptr, 28, 21},  {0.5759586531581287, 1.0, nullptr, 28, 21},
                        {-2.5, 0.37, &mirror, 3, 40}, {1.0, 4.0, &odd, 50, 5},
                        {3.3, 0.05, nullptr, 28, 21}, {-0.01, 1.0 / 3.0, nullptr, -30, 70},
                        {0.8, 2.0, nullptr, 0, 0}};
  for (const auto& c : cases)
    for (const bool aa : {false, true}) {
      CImage32 a(71, 53), b(71, 53);
      a.Fill(TBpp32(kBack));
      b.Fill(TBpp32(kBack));
      BltRot32(&a, &src, c.angle, c.scale, aa, c.axis, c.cx, c.cy);
      RefBltRot32(b, src, c.angle, c.scale, aa, c.axis, c.cx, c.cy);
      EXPECT_TRUE(a.IsSame(&b)) << c.angle << " " << c.scale << " aa " << aa;
    }
}

TEST(BltRot32, WorkerBands) {
  // A rectangle five rows high: worker i draws row 7 + i, workers 5 .. 15 nothing.
  CImage32 src(40, 40);
  src.Fill(TBpp32(0xFFABCDEFu));
  for (int index = 0; index < 16; ++index) {
    CImage32 dst(30, 30);
    dst.Fill(TBpp32(kBack));
    TBltRot32ThreadInfo rec;
    rec.index = index;
    rec.count = 16;
    rec.dst = &dst;
    rec.src = &src;
    rec.scale = 1.0;
    rec.x = 25;
    rec.y = 12;
    rec.width = -20;  // columns 5 .. 24
    rec.height = -5;  // rows 7 .. 11
    rec.cx = 20;
    rec.cy = 20;
    EXPECT_EQ(BltRot32ThreadProc(&rec), 0u);
    EXPECT_EQ(rec.x, 5);
    EXPECT_EQ(rec.y, 7);
    EXPECT_EQ(rec.width, 20);
    EXPECT_EQ(rec.height, 5);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool in = index < 5 && y == 7 + index && x >= 5 && x < 25;
        ASSERT_EQ(dst.PixelGet(x, y).Word(), in ? 0xFFABCDEFu : kBack) << index << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace sarn
