#include "engine/raster/stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "platform/tick.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

uint8_t RandByte() { return static_cast<uint8_t>(Rand() & 255); }

// Random pixels with a good share of fully transparent and fully opaque ones.
TBpp32 RandomPixel() {
  const int k = Rand() % 4;
  const uint8_t a = k == 0 ? 0 : k == 1 ? 255 : RandByte();
  return TBpp32(RandByte(), RandByte(), RandByte(), a);
}

void FillRandom(CImage32& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.PixelSet(x, y, RandomPixel());
}

// Random tiled image; tiles on a diagonal stay missing.
template <class Tile, class Gen>
void FillRandomTiled(Tile& img, Gen gen) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if ((x / 128 + y / 128) % 3 != 1) img.PixelSet(x, y, gen());
}

// The area average written out as the rule states it, pixel by pixel: inner pixels
// count in full, every other pixel at floor(Wx * Wy / 255), outside pixels read 0.
struct TRefBlock {
  int64_t W = 0, A = 0, B = 0, G = 0, R = 0, L = 0;
};

template <class Get>
TRefBlock RefBlock(Get get, int64_t stepX, int64_t stepY, int j, int i) {
  const int64_t xs16 = j * stepX, xe16 = xs16 + stepX;
  const int64_t ys16 = i * stepY, ye16 = ys16 + stepY;
  const int xs = int(xs16 >> 16), xe = int(xe16 >> 16), fs = int((xs16 >> 8) % 256),
            fe = int((xe16 >> 8) % 256);
  const int ys = int(ys16 >> 16), ye = int(ye16 >> 16), gs = int((ys16 >> 8) % 256),
            ge = int((ye16 >> 8) % 256);
  TRefBlock b;
  for (int r = ys; r <= ye; ++r) {
    const int wy = ys == ye ? ge - gs : r == ys ? 255 - gs : r == ye ? ge : 255;
    for (int c = xs; c <= xe; ++c) {
      const int wx = xs == xe ? fe - fs : c == xs ? 255 - fs : c == xe ? fe : 255;
      const bool full = r != ys && r != ye && c != xs && c != xe;
      const int w = full ? 255 : wx * wy / 255;
      get(c, r, full, w, b);
      b.W += w;
    }
  }
  return b;
}

TBpp32 RefAverage32(const CImage32& src, int dstW, int dstH, int j, int i) {
  const int64_t stepX = int64_t(double(src.width) / dstW * 65536.0);
  const int64_t stepY = int64_t(double(src.height) / dstH * 65536.0);
  const TRefBlock b = RefBlock(
      [&](int c, int r, bool full, int w, TRefBlock& acc) {
        const TBpp32 p = src.PixelGet(c, r);
        const int a = full ? p.a : p.a * w / 255;
        acc.A += a;
        acc.B += p.b * a;
        acc.G += p.g * a;
        acc.R += p.r * a;
      },
      stepX, stepY, j, i);
  if (b.A == 0) return TBpp32();
  return TBpp32(uint8_t(b.B / b.A), uint8_t(b.G / b.A), uint8_t(b.R / b.A), uint8_t(b.A * 255 / b.W));
}

TBpp8 RefAverage8(const CImageTile8& src, int dstW, int dstH, int j, int i) {
  const int64_t stepX = int64_t(double(src.Width()) / dstW * 65536.0);
  const int64_t stepY = int64_t(double(src.Height()) / dstH * 65536.0);
  const TRefBlock b = RefBlock(
      [&](int c, int r, bool full, int w, TRefBlock& acc) {
        const int v = src.PixelGet(c, r).v;
        acc.L += full ? v : v * w / 255;
      },
      stepX, stepY, j, i);
  return b.L == 0 ? TBpp8() : TBpp8(uint8_t(b.L * 255 / b.W));
}

TBpp32 RefSix32(const CImage32& src, int dstW, int dstH, int j, int i) {
  const double rx = double(src.width) / dstW, ry = double(src.height) / dstH;
  const int64_t stepX = int64_t(rx * 65536.0), stepY = int64_t(ry * 65536.0);
  const int t = int(rx / 3 * 65536);
  const int hy = int(ry * 0.5 * 65536) >> 16;
  const int sx = int((j * stepX) >> 16), sy = int((i * stepY) >> 16);
  int A = 0, B = 0, G = 0, R = 0;
  for (int dy : {0, hy})
    for (int dx : {0, t >> 16, t >> 15}) {
      const TBpp32 p = src.PixelGet(sx + dx, sy + dy);
      A += p.a;
      B += p.b * p.a;
      G += p.g * p.a;
      R += p.r * p.a;
    }
  if (A == 0) return TBpp32();
  return TBpp32(uint8_t(B / A), uint8_t(G / A), uint8_t(R / A), uint8_t(A / 6));
}

TEST(Stretch, AreaAverageMatchesTheRulePixelByPixel) {
  struct Case {
    int sw, sh, dw, dh;
  };
  const Case cases[] = {{37, 23, 19, 11}, {64, 64, 64, 64}, {50, 40, 33, 27}, {90, 12, 7, 5},
                        {10, 10, 15, 15}, {17, 29, 1, 1},   {13, 13, 25, 25}};
  SRand(11);
  for (const auto& c : cases) {
    CImage32 src(c.sw, c.sh);
    FillRandom(src);
    CImage32 dst(c.dw, c.dh);
    dst.Fill(TBpp32(0x12345678u));
    EXPECT_TRUE(Stretch32(&dst, &src, 0, 0, c.dw, c.dh, kStretchAverage, nullptr));
    for (int i = 0; i < c.dh; ++i)
      for (int j = 0; j < c.dw; ++j)
        ASSERT_EQ(dst.PixelGet(j, i).Word(), RefAverage32(src, c.dw, c.dh, j, i).Word())
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << j << "," << i;
  }
}

TEST(Stretch, SixSampleMatchesTheRulePixelByPixel) {
  struct Case {
    int sw, sh, dw, dh;
  };
  const Case cases[] = {{30, 30, 10, 10}, {45, 20, 10, 10}, {20, 20, 19, 19}, {100, 7, 9, 3}};
  SRand(12);
  for (const auto& c : cases) {
    CImage32 src(c.sw, c.sh);
    FillRandom(src);
    CImage32 dst(c.dw, c.dh);
    Stretch32(&dst, &src, 0, 0, c.dw, c.dh, kStretchSixSample, nullptr);
    for (int i = 0; i < c.dh; ++i)
      for (int j = 0; j < c.dw; ++j)
        ASSERT_EQ(dst.PixelGet(j, i).Word(), RefSix32(src, c.dw, c.dh, j, i).Word())
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << j << "," << i;
  }
}

TEST(Stretch, TypeIsUsedOnlyAboveHalfTheDestination) {
  SRand(13);
  CImage32 src(100, 100);
  FillRandom(src);
  struct Case {
    int size;
    TStretchType type;
    bool likeNearest;
  };
  const Case cases[] = {
      {300, kStretchAverage, true},    // 1/3 is not above 0.5
      {200, kStretchAverage, true},    // exactly 0.5 is not above it either
      {150, kStretchAverage, false},   // 2/3: area average
      {300, kStretchSixSample, true},  // the six-sample mean falls back too
      {60, kStretchSixSample, false},
  };
  for (const auto& c : cases) {
    CImage32 nearest(c.size, c.size), got(c.size, c.size);
    Stretch32(&nearest, &src, 0, 0, c.size, c.size, kStretchNearest, nullptr);
    Stretch32(&got, &src, 0, 0, c.size, c.size, c.type, nullptr);
    EXPECT_EQ(got.IsSame(&nearest), c.likeNearest) << c.size << " type " << c.type;
  }
  // Nearest pixel: destination (j, i) takes source (j * step >> 16, i * step >> 16).
  CImage32 big(300, 300);
  Stretch32(&big, &src, 0, 0, 300, 300, kStretchAverage, nullptr);
  const int64_t step = int64_t(100.0 / 300.0 * 65536.0);
  for (int v : {0, 1, 2, 3, 149, 299})
    EXPECT_EQ(big.PixelGet(v, 299 - v).Word(),
              src.PixelGet(int((v * step) >> 16), int(((299 - v) * step) >> 16)).Word());
}

TEST(Stretch, SmallBlocksByHand) {
  // 8 bits, 2 x 2 to 1 x 1: the four pixels count 255 each, row and column 2 (outside)
  // count 0, so the result is the plain mean.
  struct Case {
    uint8_t a, b, c, d, mean;
  };
  const Case cases[] = {{10, 20, 30, 41, 25}, {255, 255, 255, 254, 254}, {0, 0, 0, 3, 0}, {1, 2, 3, 4, 2}};
  for (const auto& c : cases) {
    CImageTile8 src;
    src.Resize(2, 2);
    src.PixelSet(0, 0, TBpp8(c.a));
    src.PixelSet(1, 0, TBpp8(c.b));
    src.PixelSet(0, 1, TBpp8(c.c));
    src.PixelSet(1, 1, TBpp8(c.d));
    CImage8 dst(1, 1);
    dst.Fill(TBpp8(99));
    Stretch8(&dst, &src, 0, 0, 1, 1, kStretchAverage, nullptr);
    EXPECT_EQ(dst.PixelGet(0, 0).v, c.mean);
  }
  // 32 bits: two opaque pixels and two of alpha 0 give alpha 127 and the mean colour
  // of the opaque two.
  CImage32 src(2, 2);
  src.PixelSet(0, 0, TBpp32(0xFFFF0000u));
  src.PixelSet(1, 0, TBpp32(0x00FFFFFFu));
  src.PixelSet(0, 1, TBpp32(0x0012AB34u));
  src.PixelSet(1, 1, TBpp32(0xFF0000FFu));
  CImage32 dst(1, 1);
  Stretch32(&dst, &src, 0, 0, 1, 1, kStretchAverage, nullptr);
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0x7F7F007Fu);
}

TEST(Stretch, SixSampleOnAThirdTakesNeighbouringColumnsAndTwoRows) {
  // A 3:1 reduction: samples at columns 3j, 3j + 1, 3j + 2 of rows 3i and 3i + 1.
  CImageTile8 src;
  src.Resize(9, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      src.PixelSet(x, y, TBpp8(uint8_t(y % 3 == 2 ? 240 : 6 * (x % 3) + 60 * (y % 3))));
  CImage8 dst(3, 3);
  Stretch8(&dst, &src, 0, 0, 3, 3, kStretchSixSample, nullptr);
  // (0 + 6 + 12 + 60 + 66 + 72) / 6 = 36; row 3i + 2 (240) is never read.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(dst.PixelGet(j, i).v, 36) << j << "," << i;
}

TEST(Stretch, UnknownTypeWritesNothing) {
  CImage32 src(40, 40);
  src.Fill(TBpp32(0xFF00FF00u));
  for (TStretchType t : {2, 4, -1}) {
    CImage32 dst(30, 30);
    dst.Fill(TBpp32(0x11223344u));
    EXPECT_TRUE(Stretch32(&dst, &src, 0, 0, 30, 30, t, nullptr));
    EXPECT_TRUE(dst.IsFlat(TBpp32(0x11223344u))) << t;
  }
  // An enlargement of 2 or more falls back to the nearest pixel first, so even an
  // unknown method draws then.
  CImage32 big(80, 80);
  big.Fill(TBpp32(0u));
  Stretch32(&big, &src, 0, 0, 80, 80, 2, nullptr);
  EXPECT_TRUE(big.IsFlat(TBpp32(0xFF00FF00u)));
}

uint64_t g_clockStretch = 0;
uint64_t StepClockStretch() { return g_clockStretch += 1000; }
std::vector<CProgressCallbackInfo> g_reportsStretch;
bool ReceiverStretch(CProgressCallbackInfo info) {
  g_reportsStretch.push_back(info);
  return false;  // a stretch cannot be cancelled
}

class StretchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickSource(&StepClockStretch);
    g_reportsStretch.clear();
  }
  void TearDown() override { SetTickSource(nullptr); }
};

TEST_F(StretchWindow, WindowChoosesTheDestinationPixels) {
  CImage32 src(10, 10);
  src.Fill(TBpp32(0xFFFFFFFFu));
  struct Case {
    int x, y, w, h;
    int cx0, cx1, cy0, cy1;  // columns and rows written, ends excluded
    size_t reports;
  };
  const Case cases[] = {
      {-10, 0, 20, 20, 0, 10, 0, 20, 20},  // columns 0 .. 9
      {5, 3, 100, 2, 5, 20, 3, 5, 2},      // clipped to the right edge
      {0, 20, 5, 5, 0, 0, 0, 0, 0},        // below the destination: no row, no report
      {0, -3, 4, 3, 0, 0, 0, 0, 0},        // above it
      {25, 0, 5, 4, 0, 0, 0, 4, 4},        // right of it: rows run, no column
  };
  for (const auto& c : cases) {
    CImage32 dst(20, 20);
    dst.Fill(TBpp32(0u));
    g_reportsStretch.clear();
    EXPECT_TRUE(Stretch32(&dst, &src, c.x, c.y, c.w, c.h, kStretchAverage, &ReceiverStretch));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= c.cx0 && x < c.cx1 && y >= c.cy0 && y < c.cy1;
        ASSERT_EQ(dst.PixelGet(x, y).Word(), in ? 0xFFFFFFFFu : 0u)
            << c.x << "," << c.y << " at " << x << "," << y;
      }
    ASSERT_EQ(g_reportsStretch.size(), c.reports) << c.x << "," << c.y;
    for (size_t k = 0; k < g_reportsStretch.size(); ++k) {
      EXPECT_EQ(g_reportsStretch[k].type, 0);
      EXPECT_DOUBLE_EQ(g_reportsStretch[k].percent, 100.0 * double(k) / double(c.reports));
    }
  }
}

TEST(Stretch, TiledSourceEqualsFlatSource) {
  // Runs of the area average cross tile edges and missing tiles.
  SRand(14);
  CImageTile32 tiled;
  tiled.Resize(300, 260);
  FillRandomTiled(tiled, RandomPixel);
  CImage32 flat(300, 260);
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 300; ++x) flat.PixelSet(x, y, tiled.PixelGet(x, y));
  struct Case {
    int dw, dh;
    TStretchType type;
  };
  const Case cases[] = {{97, 131, kStretchAverage},
                        {13, 7, kStretchAverage},
                        {250, 200, kStretchSixSample},
                        {400, 300, kStretchAverage},
                        {123, 77, kStretchNearest}};
  for (const auto& c : cases) {
    CImage32 a(c.dw, c.dh), b(c.dw, c.dh);
    Stretch32(&a, &flat, 0, 0, c.dw, c.dh, c.type, nullptr);
    Stretch32(&b, &tiled, 0, 0, c.dw, c.dh, c.type, nullptr);
    EXPECT_TRUE(a.IsSame(&b)) << c.dw << "x" << c.dh << " type " << c.type;
    CImageTile32 t;
    t.Resize(c.dw, c.dh);
    Stretch32(&t, &tiled, 0, 0, c.dw, c.dh, c.type, nullptr);
    bool same = true;
    for (int y = 0; y < c.dh && same; ++y)
      for (int x = 0; x < c.dw && same; ++x) same = t.PixelGet(x, y) == a.PixelGet(x, y);
    EXPECT_TRUE(same) << c.dw << "x" << c.dh << " type " << c.type;
  }
}

// A sparse layer's thumbnail: blocks wholly over missing tiles only count their
// weight, blocks straddling a missing and a present tile read both; the result is
// the flat copy's, for whole thumbnails and for windows of them. The destinations
// start out alike (a new image's pixels are not initialised, and a window leaves
// the pixels outside it as they were), and those outside the window stay so.
TEST(Stretch, SparseTiledSourceEqualsFlatSource) {
  SRand(16);
  CImageTile32 tiled;
  tiled.Resize(1300, 700);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 1300; ++x) {
      const int t = (x / 128) * 7 + y / 128;
      if (t % 5 == 0 || (x > 600 && x < 700 && y > 300 && y < 340)) tiled.PixelSet(x, y, RandomPixel());
    }
  CImage32 flat(1300, 700);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 1300; ++x) flat.PixelSet(x, y, tiled.PixelGet(x, y));
  struct Case {
    int dw, dh, x, y, w, h;
  };
  const Case cases[] = {{150, 81, 0, 0, 150, 81}, {213, 97, 40, 10, 100, 60}, {9, 5, 0, 0, 9, 5}};
  const TBpp32 untouched(0x5A3C1E0Fu);
  for (const auto& c : cases) {
    CImage32 a(c.dw, c.dh), b(c.dw, c.dh);
    a.Fill(untouched);
    b.Fill(untouched);
    Stretch32(&a, &flat, c.x, c.y, c.w, c.h, kStretchAverage, nullptr);
    Stretch32(&b, &tiled, c.x, c.y, c.w, c.h, kStretchAverage, nullptr);
    EXPECT_TRUE(a.IsSame(&b)) << c.dw << "x" << c.dh;
    int outside = 0, kept = 0;
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) continue;
        ++outside;
        kept += b.PixelGet(x, y) == untouched;
      }
    EXPECT_EQ(kept, outside) << c.dw << "x" << c.dh;
  }
}

TEST(Stretch, EightBitAreaAverageMatchesTheRule) {
  SRand(15);
  CImageTile8 src;
  src.Resize(290, 150);
  FillRandomTiled(src, [] { return TBpp8(Rand() % 3 == 0 ? 0 : RandByte()); });
  struct Case {
    int dw, dh;
  };
  for (const Case c : {Case{61, 43}, Case{200, 149}, Case{3, 2}}) {
    CImage8 dst(c.dw, c.dh);
    Stretch8(&dst, &src, 0, 0, c.dw, c.dh, kStretchAverage, nullptr);
    for (int i = 0; i < c.dh; ++i)
      for (int j = 0; j < c.dw; ++j)
        ASSERT_EQ(dst.PixelGet(j, i).v, RefAverage8(src, c.dw, c.dh, j, i).v) << j << "," << i;
  }
}

TEST(Stretch, BitsToCoverage) {
  // Columns 0 and 1 set, 2 and 3 clear.
  CImageTile1 src;
  src.Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) src.PixelSet(x, y, TBpp1(1));
  struct Case {
    int dw, dh;
    TStretchType type;
    std::vector<uint8_t> row;
  };
  const Case cases[] = {
      {1, 1, kStretchAverage, {127}},          // half covered: 8 * 255 * 255 / (16 * 255)
      {2, 2, kStretchAverage, {255, 0}},       // each half exactly
      {3, 3, kStretchAverage, {255, 127, 0}},  // the middle pixel weighs columns 1 and 2 alike
      {4, 4, kStretchNearest, {255, 255, 0, 0}},
      // t = trunc(4 / 3 * 65536) puts the samples at columns 0, 1, 2 of rows 0 and 2:
      // four set of six, 4 * 255 / 6.
      {1, 1, kStretchSixSample, {170}},
  };
  for (const auto& c : cases) {
    CImage8 dst(c.dw, c.dh);
    Stretch1to8(&dst, &src, 0, 0, c.dw, c.dh, c.type, nullptr);
    for (int j = 0; j < c.dw; ++j) EXPECT_EQ(dst.PixelGet(j, 0).v, c.row[size_t(j)]) << c.dw << " at " << j;
  }
}

TEST(Stretch, BitsToBits) {
  CImageTile1 src;
  src.Resize(3, 2);
  src.PixelSet(0, 0, TBpp1(1));
  src.PixelSet(2, 1, TBpp1(1));
  CImageTile1 dst;
  dst.Resize(6, 4);
  EXPECT_TRUE(Stretch1(&dst, &src, 0, 0, 6, 4, nullptr));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(dst.PixelGet(x, y).Bit(), src.PixelGet(x / 2, y / 2).Bit()) << x << "," << y;
}

TEST(Stretch, BlankTiledSourceAllocatesNoTile) {
  CImageTile32 src32, dst32;
  src32.Resize(500, 300);
  dst32.Resize(700, 400);
  for (TStretchType t : {kStretchNearest, kStretchAverage, kStretchSixSample})
    Stretch32(&dst32, &src32, 0, 0, 700, 400, t, nullptr);
  EXPECT_EQ(CountTiles(dst32), 0);
  CImageTile8 src8, dst8;
  src8.Resize(500, 300);
  dst8.Resize(260, 140);
  for (TStretchType t : {kStretchNearest, kStretchAverage, kStretchSixSample})
    Stretch8(&dst8, &src8, 0, 0, 260, 140, t, nullptr);
  EXPECT_EQ(CountTiles(dst8), 0);
  CImageTile1 src1, dst1;
  src1.Resize(300, 300);
  dst1.Resize(600, 600);
  Stretch1(&dst1, &src1, 0, 0, 600, 600, nullptr);
  EXPECT_EQ(CountTiles(dst1), 0);
}

TEST(Stretch, VeryWideSourceDoesNotOverflowThePositions) {
  // 40000 pixels across a single destination pixel: 40000 * 65536 needs more than 31
  // bits, and the block sums more than 32.
  CImage32 src(40000, 2);
  src.Fill(TBpp32(0xFF204060u));
  CImage32 dst(1, 1);
  Stretch32(&dst, &src, 0, 0, 1, 1, kStretchAverage, nullptr);
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF204060u);
  CImage32 dst2(3, 1);
  Stretch32(&dst2, &src, 0, 0, 3, 1, kStretchNearest, nullptr);
  EXPECT_EQ(dst2.PixelGet(2, 0).Word(), 0xFF204060u);
}

}  // namespace
}  // namespace sarn
