/*
 * Tests hold the mosaic and noise filters to exact pixel values on tiled 1-, 8- and 32-bit images.
 * The mosaic cases cover where cells start, how far past the rectangle they reach, alpha
 * weighting, the two mask modes, degenerate sizes and negative origins. Threaded runs must give
 * the bytes of a single-threaded run. The noise cases pin the generator's sequence, count its
 * draws, and check seeding, the value range, out-of-range amounts and which tile depths write into
 * an empty layer. Info builds a CFilterInfo over a rectangle, and Same compares two images.
 */
#include "engine/filters/filter_walk.h"
#include "engine/filters/mosaic.h"
#include "engine/filters/noise.h"
#include "platform/random.h"

#include "tests/engine/raster/tile_count.h"

#include <gtest/gtest.h>

#include "tests/engine/filters/filter_test_util.h"

#include <cstring>
#include <limits>
#include <set>

namespace sarn {
namespace {

using filter_test::Info;
using filter_test::Same;

// Each pixel is x + 3y truncated to 8 bits, so neighbours differ by 1 across a row and by 3 down a
// column.
void Ramp(CImageTile8& img, int w, int h) {
  img.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x + 3 * y)));
}

// The 8-bit mosaic over a ramp, and where each cell starts.
TEST(Mosaic, CellsAlignToTheOriginAndRunOnePastTheRectangle) {
  CImageTile8 src;
  Ramp(src, 200, 200);
  CImageTile8 dst;
  dst.Copy(src);
  CFilterInfo info = Info(0, 0, 100, 100);
  EXPECT_TRUE(Mosaic(&info, src, dst, 30, 30, 0));
  // Cells start at 0, 30, 60, 90 and 120: the one at 120 is rewritten too, the one
  // at 150 is not.
  std::set<int> starts;
  // The ramp changes at every x, so each cell start shows as a change along row 5, and so does
  // every pixel from 150 on, where the source is untouched.
  for (int x = 1; x < 200; ++x)
    if (dst.PixelGet(x, 5).v != dst.PixelGet(x - 1, 5).v) starts.insert(x);
  EXPECT_EQ(starts.count(30) + starts.count(60) + starts.count(90) + starts.count(120) + starts.count(150), 5u);
  // (149, 149) lies outside the 100 by 100 rectangle but inside the cell that starts at 120.
  EXPECT_EQ(dst.PixelGet(149, 149).v, dst.PixelGet(120, 120).v);
  EXPECT_NE(dst.PixelGet(149, 149).v, src.PixelGet(149, 149).v);
  EXPECT_EQ(dst.PixelGet(150, 5).v, src.PixelGet(150, 5).v);
  EXPECT_EQ(dst.PixelGet(151, 5).v, src.PixelGet(151, 5).v);
  // The mean of the cell at (30, 0): x 30..59, y 0..29 -> 44 + 3 x 14 (truncated).
  int sum = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 30; x < 60; ++x) sum += src.PixelGet(x, y).v;
  // (45, 10) lies inside the cell that covers x 30..59 and y 0..29.
  EXPECT_EQ(dst.PixelGet(45, 10).v, sum / 900);
}

TEST(Mosaic, AlphaWeightsColour) {
  CImageTile32 src;
  src.Resize(4, 4);
  // Two opaque pixels share the components (0, 0, 255), and one transparent white pixel sits at
  // (1, 0). (0, 1) is left empty.
  src.PixelSet(0, 0, TBpp32(0, 0, 255, 255));
  src.PixelSet(1, 1, TBpp32(0, 0, 255, 255));
  src.PixelSet(1, 0, TBpp32(255, 255, 255, 0));
  CImageTile32 dst;
  dst.Copy(src);
  CFilterInfo info = Info(0, 0, 2, 2);
  Mosaic(&info, src, dst, 2, 2, 0);
  // Alpha is the mean over all four positions, 510 / 4 = 127. The colour is weighted by alpha, so
  // the transparent white adds nothing and the previously empty (0, 1) gets the blue too.
  EXPECT_EQ(dst.PixelGet(0, 1), TBpp32(0, 0, 255, 127));
  EXPECT_EQ(dst.PixelGet(1, 0), TBpp32(0, 0, 255, 127));
}

TEST(Mosaic, MaskModes) {
  CImageTile8 src;
  Ramp(src, 64, 64);
  CImageTile8 mask;
  mask.Resize(64, 64);
  // 100 of the 256 positions of cell (0, 0) at 2: mean 200 / 256 < 1.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) mask.PixelSet(x, y, TBpp8(2));
  // Cell (16, 0): one position at 255, mean 255 / 256 = 0; cell (32, 0): 2 x 255.
  mask.PixelSet(20, 3, TBpp8(255));
  mask.PixelSet(40, 3, TBpp8(255));
  mask.PixelSet(41, 3, TBpp8(255));
  CFilterInfo info = Info(0, 0, 48, 16);
  info.mask = &mask;
  CImageTile8 whole;
  whole.Copy(src);
  // Mode 1 goes by each cell's mean mask value. Cells (0, 0) and (16, 0) average below 1 and keep
  // their source; cell (32, 0) averages 510 / 256 = 1 and is rewritten as a whole.
  Mosaic(&info, src, whole, 16, 16, 1);
  EXPECT_EQ(whole.PixelGet(5, 5).v, src.PixelGet(5, 5).v);
  EXPECT_EQ(whole.PixelGet(20, 3).v, src.PixelGet(20, 3).v);
  EXPECT_EQ(whole.PixelGet(33, 15).v, whole.PixelGet(47, 0).v);
  EXPECT_NE(whole.PixelGet(33, 15).v, src.PixelGet(33, 15).v);

  CImageTile8 own;
  own.Copy(src);
  Mosaic(&info, src, own, 16, 16, 0);
  // (40, 3) has mask 255, so in mode 0 it takes the full cell mean. The test expects mode 1 to
  // have written the same value there.
  const int u = whole.PixelGet(40, 3).v;
  EXPECT_EQ(own.PixelGet(40, 3).v, u);
  // (40, 4) has mask 0 and keeps its source.
  EXPECT_EQ(own.PixelGet(40, 4).v, src.PixelGet(40, 4).v);
  // Mode 0 blends each pixel by its own mask value, truncated.
  int sum = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sum += src.PixelGet(x, y).v;
  // The cell mean is truncated first, then blended with weight 2 against 253 and divided by 255.
  EXPECT_EQ(own.PixelGet(5, 5).v, (sum / 256 * 2 + src.PixelGet(5, 5).v * 253) / 255);
}

TEST(Mosaic, SoundOnOddInput) {
  CImageTile8 src;
  Ramp(src, 100, 100);
  CImageTile8 dst;
  dst.Copy(src);
  CFilterInfo info = Info(0, 0, 100, 100);
  // A cell size of 0 or a negative one still returns true and leaves dst equal to src.
  EXPECT_TRUE(Mosaic(&info, src, dst, 0, 10, 0));
  EXPECT_TRUE(Mosaic(&info, src, dst, 10, -3, 0));
  EXPECT_TRUE(Same(dst, src));
  // A rectangle from negative coordinates keeps the cells on multiples of the size.
  CImageTile8 neg;
  neg.Copy(src);
  // The rectangle covers -25..14. Cells fall on multiples of 10, so x 0..9 form one cell and 10
  // starts the next.
  CFilterInfo left = Info(-25, -25, 40, 40);
  Mosaic(&left, src, neg, 10, 10, 0);
  EXPECT_EQ(neg.PixelGet(0, 0).v, neg.PixelGet(9, 9).v);
  EXPECT_NE(neg.PixelGet(9, 9).v, neg.PixelGet(10, 9).v);
  EXPECT_EQ(neg.PixelGet(10, 10).v, neg.PixelGet(19, 19).v);
}

TEST(Mosaic, ThreadsGiveTheBytesOfOneThread) {
  CImageTile32 src;
  src.Resize(300, 300);
  // The source leaves out the block with x and y in 128..255. Case 0 has no mask, case 1 uses the
  // ramp mask with ofsx 5 in mode 0, and case 2 uses the same mask in mode 1.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if ((x >> 7) != 1 || (y >> 7) != 1)
        src.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x * y),
                                  static_cast<uint8_t>(x + y)));
  CImageTile8 mask;
  Ramp(mask, 300, 300);
  for (int maskCase = 0; maskCase < 3; ++maskCase) {
    CFilterInfo info = Info(7, 3, 250, 260);
    if (maskCase) info.mask = &mask, info.ofsx = 5;
    CImageTile32 one, many;
    one.Copy(src);
    many.Copy(src);
    SetFilterThreads(false);
    Mosaic(&info, src, one, 13, 9, maskCase == 2 ? 1 : 0);
    SetFilterThreads(true);
    Mosaic(&info, src, many, 13, 9, maskCase == 2 ? 1 : 0);
    EXPECT_TRUE(Same(one, many)) << maskCase;
    // Checks that each case changed something, so matching runs are not both untouched copies.
    EXPECT_FALSE(Same(one, src)) << maskCase;
  }
}

TEST(Noise, GeneratorSequence) {
  SRand(1);
  // Pins the generator's output for seed 1.
  EXPECT_EQ(Rand(), 130);
  EXPECT_EQ(Rand(), 10982);
  EXPECT_EQ(Rand(), 1090);
}

TEST(Noise, AmountOneChangesNothingButStillDraws) {
  CImageTile32 img;
  img.Resize(50, 50);
  // Only row 7 holds pixels; the rest of the layer is empty.
  for (int x = 0; x < 50; ++x) img.PixelSet(x, 7, TBpp32(10, 20, 30, 255));
  CImageTile32 copy;
  copy.Copy(img);
  CFilterInfo info = Info(0, 0, 50, 50);
  NoiseSeed(99);
  Noise(&info, img, 1.0, 0);
  EXPECT_TRUE(Same(img, copy));
  // Three draws for each of the 50 visible pixels.
  SRand(99);
  // 50 pixels times 3 draws is 150. The draw after those must be the next one Noise leaves for the
  // caller.
  for (int i = 0; i < 150; ++i) Rand();
  const int next = Rand();
  NoiseSeed(99);
  Noise(&info, img, 1.0, 0);
  EXPECT_EQ(Rand(), next);
}

TEST(Noise, OffsetsAndReproducibility) {
  CImageTile8 img;
  img.Resize(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) img.PixelSet(x, y, TBpp8(100));
  CFilterInfo info = Info(0, 0, 100, 100);
  NoiseSeed(0x1234500000007ull);
  CImageTile8 a, b;
  a.Copy(img);
  b.Copy(img);
  // No NoiseSeed call comes between the two runs, yet they must match, so each call is expected to
  // start again from the stored seed.
  Noise(&info, a, 3.0);
  Noise(&info, b, 3.0);
  EXPECT_TRUE(Same(a, b));
  std::set<int> values;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) values.insert(a.PixelGet(x, y).v);
  // Amount 3 on a flat 100 gives 100 + Rand() % 3 - 1, which is one of 99, 100 and 101.
  EXPECT_EQ(values, (std::set<int>{99, 100, 101}));

  // The seed's low 32 bits set the generator, the first draw for pixel (0, 0).
  SRand(7);
  EXPECT_EQ(a.PixelGet(0, 0).v, 100 + Rand() % 3 - 1);

  // 8-bit and 1-bit noise write into an empty layer; 32-bit noise does not.
  CImageTile8 empty8;
  empty8.Resize(300, 300);
  Noise(&info, empty8, 50.0);
  EXPECT_GT(CountTiles(empty8), 0);
  CImageTile1 empty1;
  empty1.Resize(300, 300);
  Noise(&info, empty1, 512.0);
  EXPECT_GT(CountTiles(empty1), 0);
  CImageTile32 empty32;
  empty32.Resize(300, 300);
  // Both values of the last argument must leave an empty 32-bit layer without tiles.
  Noise(&info, empty32, 50.0, 0);
  Noise(&info, empty32, 50.0, 1);
  EXPECT_EQ(CountTiles(empty32), 0);
  // Nonsense amounts count as 1.
  CImageTile8 c;
  c.Copy(img);
  // NaN and -5 must both leave the image equal to the original.
  Noise(&info, c, std::numeric_limits<double>::quiet_NaN());
  Noise(&info, c, -5.0);
  EXPECT_TRUE(Same(c, img));
}

TEST(Noise, OneBitFlipsAboutHalfAtMost) {
  CImageTile1 img;
  img.Resize(128, 128);
  CFilterInfo info = Info(0, 0, 128, 128);
  NoiseSeed(5);
  Noise(&info, img, 512.0);
  int set = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) set += img.PixelGet(x, y).Bit();
  // The range is 7372 to 9011 of the 16384 pixels.
  EXPECT_GT(set, 128 * 128 * 45 / 100);
  EXPECT_LT(set, 128 * 128 * 55 / 100);
}

TEST(Mosaic, NothingOverAnEmptyLayer) {
  CImageTile32 src, dst;
  src.Resize(300, 300);
  dst.Resize(300, 300);
  CFilterInfo info = Info(0, 0, 300, 300);
  // An empty source must give an empty destination, with no tiles made.
  Mosaic(&info, src, dst, 8, 8, 0);
  EXPECT_EQ(CountTiles(dst), 0);
}

}  // namespace
}  // namespace sarn
