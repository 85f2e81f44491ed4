/*
 * Tests the histogram code. GetHistBuf counts pixels of flat and tiled images into arrays of
 * kHistogramBins entries. GetHistogramAll fills a combined array, per-channel arrays and a mean.
 * The DrawHistogram overloads paint a single histogram, three stacked channels, or a plain count
 * array into a 32-bit image. Each test builds a small image with known pixels, makes one call, and
 * compares exact bin counts or exact pixel words. Counting adds to whatever the arrays already
 * hold, so every array starts zeroed or holds a known preset value.
 */
#include "engine/raster/histogram.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <numeric>
#include <vector>

namespace sarn {
namespace {

using Hist = std::array<THistCount, kHistogramBins>;

// Lets the cases be written in red, green, blue, alpha order, while TBpp32's constructor is given
// blue first and alpha last.
TBpp32 Rgba(int r, int g, int b, int a) {
  return TBpp32(static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                static_cast<uint8_t>(a));
}

// Sums in uint64_t, so the comparisons against unsigned literals do not depend on the width of
// THistCount.
uint64_t Total(const Hist& h) { return std::accumulate(h.begin(), h.end(), uint64_t(0)); }

// The one-array form adds one count per channel value into the same array. The three-array form
// adds one count to each channel's own array. A pixel with alpha 0 adds nothing, while any other
// alpha, even 1, is counted.
TEST(HistogramTest, FlatCountsSkipTransparentPixels) {
  struct Case {
    TBpp32 pixel;
    // The bins expected for red, green and blue. For example, (5, 5, 5) adds 3 to bin 5 of the
    // single array.
    std::array<int, 3> entries;  // expected +1 each (the same entry may repeat)
    bool counted;
  };
  const Case cases[] = {
      {Rgba(10, 20, 30, 255), {10, 20, 30}, true},
      {Rgba(10, 20, 30, 0), {10, 20, 30}, false},
      {Rgba(5, 5, 5, 1), {5, 5, 5}, true},
      {Rgba(0, 255, 0, 128), {0, 255, 0}, true},
  };
  for (const Case& c : cases) {
    CImage32 img(1, 1);
    img.PixelSet(0, 0, c.pixel);
    Hist one{}, r{}, g{}, b{};
    // Bin 7 is preset to 4 and must still be 4 afterwards (plus any new counts), which shows that
    // counts are added and the array is never cleared.
    one[7] = 4;  // counts add to what is there
    GetHistBuf(one.data(), &img);
    GetHistBuf(r.data(), g.data(), b.data(), &img);
    Hist expected{};
    expected[7] = 4;
    // A skipped pixel leaves only the preset in the expected array.
    if (c.counted)
      for (int e : c.entries) ++expected[e];
    EXPECT_EQ(one, expected) << c.pixel.Word();
    EXPECT_EQ(r[c.entries[0]], c.counted ? 1u : 0u);
    EXPECT_EQ(g[c.entries[1]], c.counted ? 1u : 0u);
    EXPECT_EQ(b[c.entries[2]], c.counted ? 1u : 0u);
    // A counted pixel gives exactly three counts in all, one per channel; a transparent pixel
    // gives none.
    EXPECT_EQ(Total(r) + Total(g) + Total(b), c.counted ? 3u : 0u);
  }
}

// Six pixels, one of them transparent: 5 pixels times 3 channels gives 15 counts, split over bins
// 1, 2 and 3.
TEST(HistogramTest, FlatCountsWholeImage) {
  CImage32 img(3, 2);
  img.Fill(Rgba(1, 2, 3, 255));
  img.PixelSet(2, 1, Rgba(200, 200, 200, 0));
  Hist h{};
  GetHistBuf(h.data(), &img);
  EXPECT_EQ(h[1], 5u);
  EXPECT_EQ(h[2], 5u);
  EXPECT_EQ(h[3], 5u);
  EXPECT_EQ(Total(h), 15u);

  // An 8-bit image counts every one of its 4 x 3 = 12 pixels, including value 0, since it has no
  // alpha to skip on.
  CImage8 grey(4, 3);
  grey.Fill(TBpp8(9));
  grey.PixelSet(3, 2, TBpp8(255));
  grey.PixelSet(0, 0, TBpp8(0));
  Hist g{};
  GetHistBuf(g.data(), &grey);
  EXPECT_EQ(g[9], 10u);
  EXPECT_EQ(g[255], 1u);
  EXPECT_EQ(g[0], 1u);
  EXPECT_EQ(Total(g), 12u);
}

// A freshly resized tiled image has no pixels written. The 8-bit one still counts all 256 x 256 =
// 65536 pixels in bin 0, while the 32-bit one counts nothing, as a transparent pixel would.
TEST(HistogramTest, TiledCountsMissingTilesByDepth) {
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(256, 256));
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(256, 256));
  Hist g{}, c{}, r{}, gg{}, b{};
  GetHistBuf(g.data(), &grey);
  GetHistBuf(c.data(), &colour);
  GetHistBuf(r.data(), gg.data(), b.data(), &colour);
  EXPECT_EQ(g[0], 65536u);
  EXPECT_EQ(Total(g), 65536u);
  EXPECT_EQ(Total(c), 0u);
  EXPECT_EQ(Total(r) + Total(gg) + Total(b), 0u);
}

// The image size is chosen to be odd so that edge tiles are only partly inside the image.
TEST(HistogramTest, TiledCountsOnlyPixelsInsideTheImage) {
  // 130 x 129: the tiles of the last column and row reach past the image.
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(130, 129));
  grey.PixelSet(129, 128, TBpp8(77));
  grey.PixelSet(5, 5, TBpp8(3));
  Hist g{};
  GetHistBuf(g.data(), &grey);
  EXPECT_EQ(g[77], 1u);
  EXPECT_EQ(g[3], 1u);
  // Pixels that were never written count as 0, whether their tile exists or not. The total stays
  // exactly width x height, so the part of an edge tile past the image adds nothing.
  EXPECT_EQ(g[0], 130u * 129u - 2u);
  EXPECT_EQ(Total(g), 130u * 129u);

  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(130, 129));
  colour.PixelSet(129, 128, Rgba(10, 20, 30, 255));
  colour.PixelSet(128, 0, Rgba(40, 50, 60, 0));  // transparent: in a tile, not counted
  colour.PixelSet(0, 0, Rgba(1, 1, 1, 9));
  Hist h{}, r{}, gg{}, b{};
  GetHistBuf(h.data(), &colour);
  GetHistBuf(r.data(), gg.data(), b.data(), &colour);
  // The opaque pixel adds one count each to bins 10, 20 and 30. The alpha-9 pixel adds 3 counts to
  // bin 1, giving a total of 6.
  EXPECT_EQ(h[10] + h[20] + h[30], 3u);
  EXPECT_EQ(h[1], 3u);
  EXPECT_EQ(Total(h), 6u);
  EXPECT_EQ(r[10], 1u);
  EXPECT_EQ(gg[20], 1u);
  EXPECT_EQ(b[30], 1u);
  EXPECT_EQ(r[1] + gg[1] + b[1], 3u);
  EXPECT_EQ(Total(r) + Total(gg) + Total(b), 6u);
}

// Unlike a freshly resized tiled image, a freed one adds nothing, and a null 8-bit image pointer
// is accepted and adds nothing.
TEST(HistogramTest, FreedOrMissingImagesCountNothing) {
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(64, 64));
  grey.Free();
  Hist g{};
  GetHistBuf(g.data(), &grey);
  GetHistBuf(g.data(), static_cast<const CImage8*>(nullptr));
  EXPECT_EQ(Total(g), 0u);
}

// The combined array starts full of 9s, which must be gone afterwards, so GetHistogramAll clears
// it. The red array's preset 5 in bin 100 survives, so the channel arrays are only added to. Alpha
// is ignored, so transparent white is counted.
TEST(HistogramTest, HistogramAllClearsOnlyTheFirstArray) {
  CImage32 img(2, 1);
  img.PixelSet(0, 0, Rgba(255, 255, 255, 0));  // alpha is not looked at
  img.PixelSet(1, 0, Rgba(0, 0, 0, 255));
  Hist all{}, r{}, g{}, b{};
  all.fill(9);
  r[100] = 5;
  double mean = -1;
  // The mean of white and black is 127.5, the average over pixels of (r + g + b) / 3.
  GetHistogramAll(&img, all.data(), r.data(), g.data(), b.data(), &mean);
  EXPECT_DOUBLE_EQ(mean, 127.5);
  // Black's three channels give 3 counts in bin 0, and white's give 3 counts in bin 255.
  EXPECT_EQ(all[0], 3u);
  EXPECT_EQ(all[255], 3u);
  EXPECT_EQ(Total(all), 6u);
  EXPECT_EQ(r[100], 5u);
  EXPECT_EQ(r[0], 1u);
  EXPECT_EQ(r[255], 1u);
  EXPECT_EQ(g[0] + g[255] + b[0] + b[255], 4u);

  CImage32 mixed(3, 1);
  mixed.PixelSet(0, 0, Rgba(1, 2, 3, 255));
  mixed.PixelSet(1, 0, Rgba(10, 0, 0, 255));
  mixed.PixelSet(2, 0, Rgba(0, 0, 0, 255));
  GetHistogramAll(&mixed, all.data(), r.data(), g.data(), b.data(), &mean);
  // The per-pixel means are (1 + 2 + 3) / 3 = 2, (10 + 0 + 0) / 3 and 0, and the result is their
  // average.
  EXPECT_DOUBLE_EQ(mean, (2.0 + 10.0 / 3.0 + 0.0) / 3.0);
}

// A fixture that shares the expected look of a column outside the range from lo to hi.
class DrawHistogramTest : public ::testing::Test {
 protected:
  // Lays an opaque light grey over the pixel at opacity 64 with sarn::PixelSet. The tests expect
  // drawn shading to match this word for word.
  static TBpp32 Shaded(TBpp32 under) {
    const TBpp32 grey(0xFFA0A0A0u);
    sarn::PixelSet(&under, &grey, 64);
    return under;
  }
};

TEST_F(DrawHistogramTest, OneHistogramBarsAndShading) {
  // 512 columns: every bin takes two adjacent columns.
  Hist h{};
  // A ramp where bin i holds count i, so the largest count is 255 and bar heights scale against
  // it.
  for (int i = 0; i < kHistogramBins; ++i) h[i] = static_cast<THistCount>(i);
  CImage32 img(512, 100);
  const TBpp32 bar(0xFF102030u);
  // The last two arguments are lo 10 and hi 200. Bins below 10 or above 200 get shaded.
  DrawHistogram(h.data(), &img, 1.0, bar, 10, 200);
  const TBpp32 white(0xFFFFFFFFu);
  struct Case {
    int x;
  };
  const Case cases[] = {{0}, {1}, {19}, {20}, {21}, {255}, {400}, {401}, {402}, {511}};
  for (const Case& c : cases) {
    const int bin = c.x / 2;
    const bool shaded = bin < 10 || bin > 200;
    // Worked example: x = 400 is bin 200, so n = 100 * 200 / 255 = 78, giving bar rows 21 to 99,
    // unshaded. x = 402 is bin 201, which is shaded.
    const int n = 100 * bin / 255;
    for (int y = 0; y < 100; ++y) {
      // The bar covers rows from 99 - n down to 99, which is n + 1 rows, so even bin 0 with n = 0
      // marks the bottom row.
      const bool inBar = y >= 99 - n;
      TBpp32 expected = inBar ? bar : white;
      if (shaded) expected = Shaded(expected);
      ASSERT_EQ(img.PixelGet(c.x, y).Word(), expected.Word()) << c.x << " " << y;
    }
  }
  // Bin 10 is the first column pair left unshaded.
  EXPECT_EQ(img.PixelGet(19, 0).Word(), Shaded(white).Word());
  EXPECT_EQ(img.PixelGet(20, 0).Word(), white.Word());
}

// A 256-wide image gives one column per bin. With lo 0 and hi 255 nothing is shaded, and an
// all-zero histogram leaves the image plain opaque white.
TEST_F(DrawHistogramTest, OneHistogramEmptyAndOversized) {
  Hist zero{};
  CImage32 img(256, 8);
  DrawHistogram(zero.data(), &img, 1.0, TBpp32(0xFF000000u), 0, 255);
  TBpp32 flat;
  EXPECT_TRUE(img.IsFlat(&flat));
  EXPECT_EQ(flat.Word(), 0xFFFFFFFFu);

  // A bin with count 0 beside a full one still marks the bottom row; a huge scale
  // fills whole columns instead of overflowing.
  Hist h{};
  h[1] = 50;
  DrawHistogram(h.data(), &img, 1e300, TBpp32(0xFF000000u), 0, 255);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(img.PixelGet(1, y).Word(), 0xFF000000u) << y;
  // Bin 0 has count 0 but still gets its bottom-row mark, and only that.
  EXPECT_EQ(img.PixelGet(0, 7).Word(), 0xFF000000u);
  EXPECT_EQ(img.PixelGet(0, 6).Word(), 0xFFFFFFFFu);
  // A NaN scale gives no height, so bin 1 falls back to the single bottom-row mark.
  DrawHistogram(h.data(), &img, std::numeric_limits<double>::quiet_NaN(), TBpp32(0xFF000000u), 0, 255);
  EXPECT_EQ(img.PixelGet(1, 7).Word(), 0xFF000000u);
  EXPECT_EQ(img.PixelGet(1, 6).Word(), 0xFFFFFFFFu);
}

// Background is dark grey 0x40. Each channel present adds 255 at alpha 162, so the result is 0x40
// + 162 per channel. Heights scale against the largest count, 100, over 10 rows: 50 fills rows 5
// to 9, and 25 fills rows 8 and 9.
TEST_F(DrawHistogramTest, ThreeHistogramsAddUp) {
  Hist r{}, g{}, b{};
  // Bin 0: red only, full height. Bin 1: red and green at half. Bin 2: all three at a
  // quarter. Bin 3: nothing.
  r[0] = 100;
  r[1] = g[1] = 50;
  r[2] = g[2] = b[2] = 25;
  CImage32 img(256, 10);
  DrawHistogram(r.data(), g.data(), b.data(), &img, 1.0, 0, 255);
  const uint32_t grey = 0xFF404040u;
  const int add = 0x40 + 162;  // 0x40 plus 255 at alpha 162
  const uint32_t red = 0xFF000000u | (add << 16) | 0x4040;
  const uint32_t yellow = 0xFF000000u | (add << 16) | (add << 8) | 0x40;
  const uint32_t light = 0xFF000000u | (add << 16) | (add << 8) | add;
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // Pixels just above each bar stay grey. The red-and-green bin shows as yellow, and the bin with
  // all three shows as light.
  const Case cases[] = {
      {0, 9, red},    {0, 0, red},    {1, 9, yellow}, {1, 5, yellow}, {1, 4, grey},
      {2, 9, light},  {2, 8, light},  {2, 7, grey},   {3, 9, grey},   {3, 0, grey},
  };
  for (const Case& c : cases) EXPECT_EQ(img.PixelGet(c.x, c.y).Word(), c.expected) << c.x << " " << c.y;

  Hist zero{};
  // Unlike the single-histogram form, three empty histograms mark no bottom row; the image stays
  // flat dark grey.
  DrawHistogram(zero.data(), zero.data(), zero.data(), &img, 1.0, 0, 255);
  TBpp32 flat;
  EXPECT_TRUE(img.IsFlat(&flat));
  EXPECT_EQ(flat.Word(), grey);

  // Shading below lo and above hi, over the dark grey.
  DrawHistogram(zero.data(), zero.data(), zero.data(), &img, 1.0, 2, 253);
  EXPECT_EQ(img.PixelGet(1, 3).Word(), Shaded(TBpp32(grey)).Word());
  EXPECT_EQ(img.PixelGet(2, 3).Word(), grey);
  EXPECT_EQ(img.PixelGet(253, 3).Word(), grey);
  EXPECT_EQ(img.PixelGet(254, 3).Word(), Shaded(TBpp32(grey)).Word());
}

// The count-array form paints one column per bin from the bottom up in ink, at the given opacity.
// Pixels above a bar and columns past the array keep their background.
TEST_F(DrawHistogramTest, CountBinsKeepTheImage) {
  const TBpp32 back(0xFF112233u);
  const TBpp32 ink(0xFFFFFFFFu);
  struct Case {
    std::vector<THistCount> hist;
    int mode;
    std::vector<int> heights;  // pixels drawn in each column; the rest keep back
  };
  // Worked example for mode 1 with counts {4, 2, 0, 1}. The largest count gives trunc(0.8 * 20) +
  // 1 = 17. Count 2 gives trunc(0.8 * 20 * 2 / 4) + 1 = 9, count 1 gives 5, and count 0 draws
  // nothing.
  const Case cases[] = {
      // Mode 1: the tallest bin gets trunc(0.8 * 20) + 1 pixels.
      {{4, 2, 0, 1}, 1, {17, 9, 0, 5}},
      // Mode 0: average 7 / 4 = 1, so a bin of n counts gets trunc(n * 10) + 1.
      {{4, 2, 0, 1}, 0, {20, 20, 0, 11}},
      {{3, 3, 3, 3}, 0, {11, 11, 11, 11}},
      // Another mode marks the bottom row of every non-empty bin.
      {{4, 2, 0, 1}, 5, {1, 1, 0, 1}},
      // Average 1 / 4 = 0: nothing is drawn.
      {{1, 0, 0, 0}, 1, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CImage32 img(5, 20);
    img.Fill(back);
    DrawHistogram(c.hist.data(), static_cast<int>(c.hist.size()), &img, ink, 255, c.mode);
    // Column 4 lies past every case's array and must keep the background.
    for (int x = 0; x < 5; ++x) {
      const int h = x < static_cast<int>(c.heights.size()) ? c.heights[x] : 0;
      for (int y = 0; y < 20; ++y) {
        const uint32_t expected = y >= 20 - h ? ink.Word() : back.Word();
        ASSERT_EQ(img.PixelGet(x, y).Word(), expected) << "mode " << c.mode << " x " << x << " y " << y;
      }
    }
  }
}

TEST_F(DrawHistogramTest, CountBinsBlendAndIgnoreBadCounts) {
  CImage32 img(2, 4);
  img.Fill(TBpp32(0x80000000u));
  // At opacity 128 red is blended over 0x80000000: red becomes 0x80 and the destination alpha 0x80
  // is kept. The third bin would land at x = 2 and is dropped.
  const THistCount hist[] = {8, 8, 8};  // the third column lies outside the image
  DrawHistogram(hist, 3, &img, TBpp32(0xFFFF0000u), 128, 1);
  // trunc(0.8 * 4) + 1 = 4 pixels: normal blend at 128, destination alpha kept.
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x80800000u);
  EXPECT_EQ(img.PixelGet(1, 3).Word(), 0x80800000u);

  CImage32 untouched(2, 2);
  untouched.Fill(TBpp32(0x01020304u));
  // A count of zero or a negative count leaves the image untouched.
  DrawHistogram(hist, 0, &untouched, TBpp32(0xFFFF0000u), 255, 1);
  DrawHistogram(hist, -3, &untouched, TBpp32(0xFFFF0000u), 255, 1);
  EXPECT_TRUE(untouched.IsFlat(TBpp32(0x01020304u)));
}

}  // namespace
}  // namespace sarn
