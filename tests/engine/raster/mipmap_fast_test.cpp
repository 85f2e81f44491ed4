/*
 * Checks the fast mipmap paths against reference results. BltMipmap32 and BltMipmap8 reduce one
 * 128 x 128 tile into a 64 x 64 block of a destination whose rows are 128 pixels apart.
 * UpdateMipmapFast rebuilds 8-bit, 1-bit, loop and 32-bit chains, either whole or over rectangles.
 * Each chain test puts two chains on one base, runs the fast path on one and Resize then Update on
 * the other, and compares levels 1 to 7 pixel by pixel. Fixed SRand seeds make every random base
 * repeat exactly.
 */
#include "engine/raster/mipmap_fast.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/random.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// These overloads let one comparison template read 32-bit pixels as their packed word and 8-bit
// pixels as their byte.
uint32_t FastLevelValue(TBpp32 p) { return p.Word(); }
uint32_t FastLevelValue(TBpp8 p) { return p.v; }

template <class TA, class TB>
void ExpectSameLevels(const TA& a, const TB& b, const char* what) {
  // Only levels 1 to 7 are compared. Sizes are asserted before the pixel loop, so a size mismatch
  // stops the test before reading past either level.
  for (int k = 1; k <= 7; ++k) {
    const auto* la = a.Level(k);
    const auto* lb = b.Level(k);
    ASSERT_EQ(la->Width(), lb->Width());
    ASSERT_EQ(la->Height(), lb->Height());
    for (int y = 0; y < la->Height(); ++y) {
      for (int x = 0; x < la->Width(); ++x) {
        ASSERT_EQ(FastLevelValue(la->PixelGet(x, y)), FastLevelValue(lb->PixelGet(x, y))) << what << ": level " << k << " at " << x
                                                                        << "," << y;
      }
    }
  }
}

TEST(MipmapFast, BltMipmapReducesAWholeTile) {
  SRand(8);
  std::vector<TBpp32> src(128 * 128);
  for (auto& p : src) {
    p = TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
               static_cast<uint8_t>((Rand() & 1) ? 255 : Rand()));
  }
  // The marker fill shows any write that lands outside the target quadrant.
  std::vector<TBpp32> dst(128 * 128, Bpp32(0xDEADBEEF));
  // The destination starts at row 64, column 64, so the 64 x 64 result covers x and y from 64 to
  // 127.
  BltMipmap32(src.data(), dst.data() + 64 * 128 + 64);  // the bottom-right quadrant
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const bool in = x >= 64 && y >= 64;
      // Output (x, y) averages the 2 x 2 source block at (2(x - 64), 2(y - 64)). For example, dst
      // (70, 65) comes from source columns 12..13 of rows 2..3.
      const uint32_t want =
          in ? PixelGetAverage2x2(src.data() + 2 * (y - 64) * 128 + 2 * (x - 64), 128).Word() : 0xDEADBEEFu;
      ASSERT_EQ(dst[y * 128 + x].Word(), want) << x << "," << y;
    }
  }
  // A null source writes zeros over the whole quadrant. Pixel (127, 63), one row above it, keeps
  // the marker.
  BltMipmap32(nullptr, dst.data() + 64 * 128 + 64);
  EXPECT_EQ(dst[64 * 128 + 64].Word(), 0u);
  EXPECT_EQ(dst[127 * 128 + 127].Word(), 0u);
  EXPECT_EQ(dst[63 * 128 + 127].Word(), 0xDEADBEEFu);

  std::vector<TBpp8> s8(128 * 128), d8(128 * 128, TBpp8(7));
  for (auto& p : s8) p = TBpp8(static_cast<uint8_t>(Rand()));
  BltMipmap8(s8.data(), d8.data());
  // d8 (9, 5) averages source columns 18..19 of rows 10..11, with the sum divided by 4 in integer
  // arithmetic.
  EXPECT_EQ(d8[5 * 128 + 9].v, (s8[10 * 128 + 18].v + s8[10 * 128 + 19].v + s8[11 * 128 + 18].v + s8[11 * 128 + 19].v) / 4);
  // Column 64 lies past the 64-wide output, so it keeps its initial 7.
  EXPECT_EQ(d8[5 * 128 + 64].v, 7);
}

// Sizes whose levels halve exactly: the fast paths, which do not clip, then agree
// with the full rebuild everywhere inside the levels.
constexpr int kW = 1024, kH = 768;

// Positions are random and may repeat, so fewer than n distinct pixels can change.
void Scatter8(CImageTile8& base, int n) {
  for (int i = 0; i < n; ++i) {
    base.PixelSet(Rand() % base.Width(), Rand() % base.Height(), TBpp8(static_cast<uint8_t>(Rand())));
  }
}

TEST(MipmapFast, WholeRebuildEqualsFullRebuild) {
  SRand(9);
  CImageTile8 base;
  ASSERT_TRUE(base.Resize(kW, kH));
  Scatter8(base, 5000);
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(90)};
  // 384 is 3 x 128, so this block fills exactly one whole base tile with a flat value.
  base.Fill(&fill, 384, 384, 128, 128);
  CMipmapTile8 fast, full;
  fast.SetBase(&base);
  full.SetBase(&base);
  // The fast chain is not resized first, while the reference chain needs Resize before Update.
  UpdateMipmapFast(fast);
  ASSERT_TRUE(full.Resize());
  ASSERT_TRUE(full.Update());
  ExpectSameLevels(fast, full, "8-bit");

  // A base narrower than 128 takes the full rebuild at once.
  CImageTile8 small;
  ASSERT_TRUE(small.Resize(100, 100));
  Scatter8(small, 500);
  CMipmapTile8 sfast, sfull;
  sfast.SetBase(&small);
  sfull.SetBase(&small);
  UpdateMipmapFast(sfast);
  ASSERT_TRUE(sfull.Resize());
  ASSERT_TRUE(sfull.Update());
  ExpectSameLevels(sfast, sfull, "8-bit 100 x 100");
  // Level 1 of a 100-pixel-wide base is 50 wide.
  EXPECT_EQ(sfast.Level(1)->Width(), 50);
}

TEST(MipmapFast, WholeRebuildOfOneBitAndLoopChains) {
  SRand(10);
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(kW, kH));
  // At most 20000 bits are set, since random positions can repeat.
  for (int i = 0; i < 20000; ++i) bits.PixelSet(Rand() % kW, Rand() % kH, TBpp1(1));
  CMipmapTileOneBit fast, full;
  fast.SetBase(&bits);
  full.SetBase(&bits);
  UpdateMipmapFast(fast);
  ASSERT_TRUE(full.Resize());
  ASSERT_TRUE(full.Update());
  ExpectSameLevels(fast, full, "1-bit");

  CImageTile8 tex;
  ASSERT_TRUE(tex.Resize(512, 256));
  Scatter8(tex, 3000);
  CMipmapTileLoop8 lfast, lfull;
  lfast.SetBase(&tex);
  lfull.SetBase(&tex);
  UpdateMipmapFast(lfast);
  ASSERT_TRUE(lfull.Resize());
  ASSERT_TRUE(lfull.Update());
  ExpectSameLevels(lfast, lfull, "loop");
}

TEST(MipmapFast, RectangleRebuildAfterEditsEqualsFullRebuild) {
  SRand(12);
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(kW, kH));
  CMipmapTile32 fast, full;
  fast.SetBase(&base);
  full.SetBase(&base);
  // Both chains are sized up front because the rectangle updates write into levels that already
  // exist.
  ASSERT_TRUE(fast.Resize());
  ASSERT_TRUE(full.Resize());
  for (int step = 0; step < 40; ++step) {
    // A rectangle may start up to 30 pixels before either edge and run past the far edges, so the
    // update has to clip it.
    NRECT r(Rand() % kW - 30, Rand() % kH - 30, 1 + Rand() % 200, 1 + Rand() % 200);
    const int kind = Rand() % 3;
    if (kind == 2) {
      // A deleted tile: its quadrants above must become zero.
      const int c = Rand() % base.Cols(), row = Rand() % base.Rows();
      base.TileDelete(c, row);
      // The update rectangle becomes the deleted tile's own 128 x 128 area.
      r = NRECT(c * 128, row * 128, 128, 128);
    } else {
      // Kind 0 fills opaquely and kind 1 fills with a random alpha.
      const auto a = static_cast<uint8_t>(kind == 0 ? 255 : Rand());
      CFillInfo<TBpp32> fill{kFillSet, 255,
                             TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), 9, a)};
      base.Fill(&fill, r.x, r.y, r.width, r.height);
    }
    // The fast chain is updated after every edit, but the reference chain is rebuilt only once at
    // the end. The comparison therefore checks that 40 incremental updates match one full rebuild.
    UpdateMipmapFast(fast, r.x, r.y, r.width, r.height);
  }
  ASSERT_TRUE(full.Update());
  ExpectSameLevels(fast, full, "32-bit rectangles");
}

TEST(MipmapFast, RectangleRebuildZeroesTheQuadrantOfADeletedTile) {
  CImageTile8 base;
  ASSERT_TRUE(base.Resize(512, 512));
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(40)};
  base.Fill(&fill, 0, 0, 256, 128);  // tiles (0, 0) and (1, 0)
  CMipmapTile8 chain;
  chain.SetBase(&base);
  ASSERT_TRUE(chain.Resize());
  UpdateMipmapFast(chain, 0, 0, 256, 128);
  // Level 1 pixel (100, 10) comes from base (200, 20), which lies in tile (1, 0).
  EXPECT_EQ(chain.Level(1)->PixelGet(100, 10).v, 40);
  // The 256 x 128 filled area reduces to 128 x 64, which lies inside the single level 1 tile (0,
  // 0).
  EXPECT_EQ(CountTiles(*chain.Level(1)), 1);

  base.TileDelete(1, 0);
  // Updating over the deleted tile's rectangle zeroes the level pixels above it and leaves those
  // of tile (0, 0) at 40.
  UpdateMipmapFast(chain, 128, 0, 128, 128);
  EXPECT_EQ(chain.Level(1)->PixelGet(100, 10).v, 0);
  EXPECT_EQ(chain.Level(1)->PixelGet(10, 10).v, 40);
  // Level 2 pixel (40, 5) reads base (160, 20) in the deleted tile, while (10, 5) reads base (40,
  // 20) in the kept one.
  EXPECT_EQ(chain.Level(2)->PixelGet(40, 5).v, 0);
  EXPECT_EQ(chain.Level(2)->PixelGet(10, 5).v, 40);

  // Nothing and nowhere: missing source and level tiles stay missing, negative
  // positions touch nothing.
  UpdateMipmapFast(chain, -300, -300, 200, 200);
  // This rectangle covers only missing base tiles, so no new level tile appears.
  UpdateMipmapFast(chain, 300, 300, 200, 200);
  EXPECT_EQ(CountTiles(*chain.Level(1)), 1);
}

}  // namespace
}  // namespace sarn
