#include "engine/filters/value_noise.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <set>
#include <vector>

#include "engine/filters/filter_mono.h"
#include "engine/raster/tile_count.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

using filter_test::Info;

std::vector<uint32_t> Pixels32(const CImageTile32& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) out.push_back(img.PixelGet(x, y).Word());
  return out;
}

TEST(FilterMono, GreyByLumaOrMeanKeepsAlphaAndSkipsTransparent) {
  struct Case {
    bool luma;
    TBpp32 in;
    TBpp32 out;
  } cases[] = {
      // luma (19595 R + 38469 G + 7471 B) / 65535
      {true, TBpp32(0, 0, 255, 255), TBpp32(76, 76, 76, 255)},
      {true, TBpp32(255, 0, 0, 128), TBpp32(29, 29, 29, 128)},
      {false, TBpp32(30, 60, 90, 200), TBpp32(60, 60, 60, 200)},
      {false, TBpp32(1, 1, 0, 0), TBpp32(1, 1, 0, 0)},  // alpha 0 is left as it is
  };
  for (const Case& c : cases) {
    CImageTile32 img;
    img.Resize(200, 150);
    img.PixelSet(130, 140, c.in);
    CFilterInfo info = Info(0, 0, 200, 150);
    (c.luma ? FilterMonoY : FilterMonoRGB)(&info, &img);
    EXPECT_EQ(img.PixelGet(130, 140).Word(), c.out.Word()) << c.luma << " " << c.in.Word();
  }
}

TEST(FilterMono, MaskFadesTheChangeAndFollowsTheOffset) {
  CImageTile32 img;
  img.Resize(256, 256);
  const TBpp32 red(0, 0, 200, 255);
  for (int x = 0; x < 4; ++x) img.PixelSet(10 + x, 10, red);
  CImageTile8 mask;
  mask.Resize(256, 256);
  mask.PixelSet(10, 10, TBpp8(255));
  mask.PixelSet(11, 10, TBpp8(128));
  CFilterInfo info = Info(0, 0, 256, 256);
  info.mask = &mask;
  FilterMonoRGB(&info, &img);
  EXPECT_EQ(img.PixelGet(10, 10).Word(), TBpp32(66, 66, 66, 255).Word());
  // (66 x 128 + 200 x 127) / 255 = 132 red; (66 x 128 + 0) / 255 = 33 green and blue
  EXPECT_EQ(img.PixelGet(11, 10).Word(), TBpp32(33, 33, 132, 255).Word());
  EXPECT_EQ(img.PixelGet(12, 10).Word(), red.Word());

  // With an offset the mask is read at image position + offset.
  CImageTile32 moved;
  moved.Resize(256, 256);
  moved.PixelSet(5, 5, red);
  moved.PixelSet(10, 10, red);
  CFilterInfo shifted = Info(0, 0, 256, 256);
  shifted.mask = &mask;
  shifted.ofsx = 5;
  shifted.ofsy = 5;
  FilterMonoRGB(&shifted, &moved);
  EXPECT_EQ(moved.PixelGet(5, 5).Word(), TBpp32(66, 66, 66, 255).Word());
  EXPECT_EQ(moved.PixelGet(10, 10).Word(), red.Word());
}

TEST(ValueNoise, TileSizeSteps) {
  const int cases[][2] = {{255, 128}, {256, 256}, {511, 256}, {512, 512}, {4096, 512}};
  for (const auto& c : cases) EXPECT_EQ(CValueNoiseInfo::GetTileSize(c[0]), c[1]) << c[0];
  CValueNoiseInfo v;
  v.SetSand();
  EXPECT_EQ(v.octaves, 8);
  EXPECT_EQ(v.persistence, 1.0f);
  v.SetCloud();
  EXPECT_EQ(v.octaves, 6);
  EXPECT_EQ(v.persistence, 0.5f);
}

TEST(ValueNoise, FillsTheWholeRampAndRepeatsForTheSameSeed) {
  const TBpp32 hi(255, 255, 255, 255);
  const TBpp32 lo(0, 0, 0, 255);
  CValueNoiseInfo vi;
  vi.seed = 1234;
  CImageTile32 a;
  a.Resize(300, 100);
  CFilterInfo info = Info(0, 0, 300, 100);
  ASSERT_TRUE(ValueNoise32(&info, a, hi, lo, &vi));
  const std::vector<uint32_t> pa = Pixels32(a);
  std::set<uint32_t> seen(pa.begin(), pa.end());
  EXPECT_TRUE(seen.count(hi.Word()));
  EXPECT_TRUE(seen.count(lo.Word()));
  EXPECT_GT(seen.size(), 50u);
  for (uint32_t p : seen) EXPECT_EQ(p >> 24, 255u);

  CImageTile32 b;
  b.Resize(300, 100);
  ASSERT_TRUE(ValueNoise32(&info, b, hi, lo, &vi));
  EXPECT_EQ(Pixels32(a), Pixels32(b));
  vi.seed = 1235;
  ASSERT_TRUE(ValueNoise32(&info, b, hi, lo, &vi));
  EXPECT_NE(Pixels32(a), Pixels32(b));

  // The 8-bit form gives the same texture on its own ramp.
  vi.seed = 1234;
  CImageTile8 g;
  g.Resize(300, 100);
  ASSERT_TRUE(ValueNoise8(&info, g, TBpp8(255), TBpp8(0), &vi));
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 300; x += 11) EXPECT_EQ(g.PixelGet(x, y).v, a.PixelGet(x, y).r) << x << "," << y;
}

TEST(ValueNoise, EdgeCasesOfTheRectangle) {
  CValueNoiseInfo vi;
  const TBpp32 hi(0, 0, 255, 255);
  const TBpp32 lo(255, 0, 0, 255);
  // A single pixel has no range: it gets the low colour.
  CImageTile32 one;
  one.Resize(10, 10);
  CFilterInfo info = Info(3, 4, 1, 1);
  ASSERT_TRUE(ValueNoise32(&info, one, hi, lo, &vi));
  EXPECT_EQ(one.PixelGet(3, 4).Word(), lo.Word());
  EXPECT_EQ(one.PixelGet(4, 4).Word(), 0u);
  // Equal colours: every pixel that colour, opaque; the part outside the image is skipped.
  CImageTile32 flat;
  flat.Resize(50, 50);
  CFilterInfo over = Info(40, 40, 30, 30);
  ASSERT_TRUE(ValueNoise32(&over, flat, hi, hi, &vi));
  EXPECT_EQ(flat.PixelGet(49, 49).Word(), hi.Word());
  EXPECT_EQ(flat.PixelGet(39, 49).Word(), 0u);
  // An empty rectangle is nothing to do: it succeeds and draws nothing.
  CFilterInfo empty = Info(0, 0, 0, 5);
  const uint32_t before = flat.PixelGet(0, 0).Word();
  EXPECT_TRUE(ValueNoise32(&empty, flat, hi, lo, &vi));
  EXPECT_EQ(flat.PixelGet(0, 0).Word(), before);
  // A rectangle whose noise buffer cannot be had (the sizes overflow 32 bits) fails
  // before anything is drawn.
  CImageTile8 small;
  small.Resize(10, 10);
  CFilterInfo huge = Info(0, 0, 2000000000, 2000000000);
  EXPECT_FALSE(ValueNoise8(&huge, small, TBpp8(255), TBpp8(9), &vi));
  EXPECT_EQ(small.PixelGet(0, 0).v, 0);
}

// A noise buffer memory cannot hold (past the 2^30 values the filter takes, or past
// what the process may have) draws nothing and counts as a shortage, so that the
// command that asked ends with "Not enough memory".
TEST(ValueNoise, ANoiseBufferThatCannotBeHadIsAShortage) {
  struct Case {
    const char* name;
    int side;
    uint64_t ceiling;  // 0: none
  };
  const Case cases[] = {
      {"past 2^30 values", 40000, 0},
      {"past the memory there is", 2048, 1 << 20},  // a 16 MiB buffer, measured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CValueNoiseInfo vi;
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(c.side, c.side));
    CFilterInfo info = Info(0, 0, c.side, c.side);
    SetMemoryCeiling(c.ceiling);
    const CMemoryWatch watch;
    const bool drawn = ValueNoise8(&info, img, TBpp8(255), TBpp8(9), &vi);
    SetMemoryCeiling(0);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(watch.Short());
    EXPECT_EQ(watch.Text().rfind(u"Not enough memory", 0), 0u);
    EXPECT_EQ(AllocatedTiles(img), 0);
  }
}

TEST(ValueNoise, MaskLimitsAndFadesTheTexture) {
  CValueNoiseInfo vi;
  vi.seed = 7;
  CImageTile8 img;
  img.Resize(64, 64);
  CImageTile8 mask;
  mask.Resize(64, 64);
  for (int x = 0; x < 64; ++x) mask.PixelSet(x, 20, TBpp8(255));
  CFilterInfo info = Info(0, 0, 64, 64);
  info.mask = &mask;
  ASSERT_TRUE(ValueNoise8(&info, img, TBpp8(200), TBpp8(200), &vi));
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(img.PixelGet(x, 20).v, 200);
    EXPECT_EQ(img.PixelGet(x, 21).v, 0);
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(ValueNoise, WorkerThreadsGiveTheBytesOfOneThread) {
  for (bool bicubic : {false, true}) {
    CImageTile32 one, many;
    one.Resize(700, 520);
    many.Resize(700, 520);
    CValueNoiseInfo vi;
    vi.seed = 1234;
    vi.bicubic = bicubic;
    vi.SetSand();
    CFilterInfo info;
    info.rect.Set(-20, 10, 700, 500);
    vi.threads = 1;
    ASSERT_TRUE(ValueNoise32(&info, one, TBpp32(0xFFFFFFFFu), TBpp32(0xFF000000u), &vi));
    vi.threads = 0;
    ASSERT_TRUE(ValueNoise32(&info, many, TBpp32(0xFFFFFFFFu), TBpp32(0xFF000000u), &vi));
    for (int y = 0; y < 520; ++y)
      for (int x = 0; x < 700; ++x) ASSERT_EQ(one.PixelGet(x, y), many.PixelGet(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace sarn
