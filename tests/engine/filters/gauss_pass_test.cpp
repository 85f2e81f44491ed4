// The 32-bit and masked Gaussian passes go through whole lines on the worker
// threads; these tests hold them to the sample-by-sample sums byte for byte.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/filters/filter_walk.h"
#include "engine/filters/gauss_blur.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// Walks the tiles of a and reads b at the same tile coordinates, so both images must share one
// tile grid. Two missing tiles count as equal; a tile present on one side only fails; two present
// tiles must match in all kTileBytes raw bytes.
template <class TTile>
::testing::AssertionResult Same(const TTile& a, const TTile& b) {
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* pa = a.TileBits(c, r);
      const unsigned char* pb = b.TileBits(c, r);
      // Compares only whether each tile exists, before any bytes are read.
      if (!pa != !pb) return ::testing::AssertionFailure() << "tile " << c << "," << r << " exists on one side";
      if (pa && std::memcmp(pa, pb, TTile::kTileBytes) != 0)
        return ::testing::AssertionFailure() << "tile " << c << "," << r << " differs";
    }
  return ::testing::AssertionSuccess();
}

// A picture of noise, soft alpha, transparent colour and missing tiles.
void Picture(CImageTile32& img, std::mt19937& rng) {
  img.Resize(300, 270);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < 270; ++y)
    for (int x = 0; x < 300; ++x) {
      // Leaves the block with x and y both in 128..255 unset, and 40 by 30 blocks on every fourth
      // diagonal, so some tiles are missing and others are partly empty.
      if ((x >> 7) == 1 && (y >> 7) == 1) continue;
      if ((x / 40 + y / 30) % 4 == 0) continue;
      // Every third 50-column band is opaque; elsewhere each seventh column is transparent and the
      // rest get random alpha. The other components are random, then x and y.
      const int a = (x / 50) % 3 == 0 ? 255 : (x % 7 == 0 ? 0 : byte(rng));
      img.PixelSet(x, y, TBpp32(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                static_cast<uint8_t>(a)));
    }
}

void Picture(CImageTile8& img, std::mt19937& rng) {
  img.Resize(300, 270);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < 270; ++y)
    for (int x = 0; x < 300; ++x) {
      if ((x >> 7) == 1 && (y >> 7) == 1) continue;
      if ((x / 40 + y / 30) % 4 == 0) continue;
      // Alternates 20-column bands of 255 and noise over the same unset blocks as the 32-bit
      // picture.
      img.PixelSet(x, y, TBpp8(static_cast<uint8_t>((x / 20) % 2 ? 255 : byte(rng))));
    }
}

// 20 columns and 30 rows larger than the picture, so ofsx 11 and ofsy -4 still find mask pixels.
// It is 255 left of x 100, a ramp up to 160, then bands of 0 and 128 every 25 rows.
void Mask(CImageTile8& mask) {
  mask.Resize(320, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 320; ++x) {
      if ((x >> 7) == 2 && (y >> 7) == 0) continue;  // a missing mask tile
      const int v = x < 100 ? 255 : x < 160 ? (x * 5 + y) % 256 : (y % 50 < 25 ? 0 : 128);
      mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
    }
}

template <class TTile>
void Plain(const CFilterInfo* info, const TTile& src, TTile& dst, double sigma, bool vertical) {
  // Picks the sample-by-sample reference at compile time.
  if constexpr (std::is_same_v<TTile, CImageTile32>)
    GaussBlurPass32Plain(info, src, dst, sigma, vertical);
  else
    GaussBlurPass8Plain(info, src, dst, sigma, vertical);
}

template <class TTile>
void CheckPasses(bool withMask) {
  std::mt19937 rng(7);
  TTile src;
  Picture(src, rng);
  CImageTile8 mask;
  Mask(mask);
  // The whole image, a rectangle reaching past the top and bottom, one column wide, and one row
  // tall.
  const NRECT rects[] = {NRECT(0, 0, 300, 270), NRECT(37, -20, 150, 400), NRECT(130, 5, 1, 200), NRECT(5, 9, 290, 1)};
  const double sigmas[] = {0.2, 1.0, 2.6, 20.2};
  for (const NRECT& r : rects) {
    for (double sigma : sigmas) {
      // The offset case runs only with a mask, the second time with ofsx 11 and ofsy -4.
      for (int offset = 0; offset < (withMask ? 2 : 1); ++offset) {
        for (bool vertical : {false, true}) {
          CFilterInfo info;
          info.rect = r;
          if (withMask) info.mask = &mask;
          if (offset) info.ofsx = 11, info.ofsy = -4;
          SCOPED_TRACE(testing::Message() << "rect " << r.x << "," << r.y << "," << r.width << "," << r.height
                                          << " sigma " << sigma << " offset " << offset << " vertical " << vertical);
          // The destination starts as a copy (as in the masked blur) so that the
          // positions left alone and the 8-bit vertical blend are seen too.
          TTile want, fast, alone;
          want.Copy(src);
          fast.Copy(src);
          alone.Copy(src);
          Plain(&info, src, want, sigma, vertical);
          if (vertical) {
            GaussBlurY(&info, src, fast, sigma);
            // `alone` runs with the worker threads off. Threads are turned back on before the
            // checks, so the next iteration's fast run is threaded again.
            SetFilterThreads(false);
            GaussBlurY(&info, src, alone, sigma);
          } else {
            GaussBlurX(&info, src, fast, sigma);
            SetFilterThreads(false);
            GaussBlurX(&info, src, alone, sigma);
          }
          SetFilterThreads(true);
          EXPECT_TRUE(Same(fast, want));
          EXPECT_TRUE(Same(alone, want));
          // Into an empty image: zeros make no tiles.
          TTile emptyWant, emptyFast;
          emptyWant.Resize(src.Width(), src.Height());
          emptyFast.Resize(src.Width(), src.Height());
          Plain(&info, src, emptyWant, sigma, vertical);
          if (vertical)
            GaussBlurY(&info, src, emptyFast, sigma);
          else
            GaussBlurX(&info, src, emptyFast, sigma);
          EXPECT_TRUE(Same(emptyFast, emptyWant));
        }
      }
    }
  }
}

TEST(GaussPass, ThirtyTwoBitMatchesTheSampleSums) { CheckPasses<CImageTile32>(false); }
TEST(GaussPass, ThirtyTwoBitMaskedMatchesTheSampleSums) { CheckPasses<CImageTile32>(true); }
TEST(GaussPass, EightBitMaskedMatchesTheSampleSums) { CheckPasses<CImageTile8>(true); }

// New tiles of the horizontal pass: rows left out (all zero) between written ones,
// above the first and below the last, and columns outside the rectangle stay zero.
TEST(GaussPass, NewTilesHoldZerosWhereNothingWasWritten) {
  // Points on every third column of rows 10, 40 and 170. At sigma 1.5 the blur stays within a few
  // rows of each, leaving zero rows between them.
  CImageTile32 src;
  src.Resize(300, 300);
  for (int x = 0; x < 300; x += 3) {
    src.PixelSet(x, 10, TBpp32(1, 2, 3, 200));
    src.PixelSet(x, 40, TBpp32(9, 8, 7, 255));
    src.PixelSet(x, 170, TBpp32(9, 8, 7, 255));
  }
  // The third rectangle is 20 columns wide and crosses rows 40 and 170 but not row 10.
  for (const NRECT& r : {NRECT(20, 5, 200, 100), NRECT(0, 0, 300, 300), NRECT(140, 30, 20, 150)}) {
    CFilterInfo info;
    info.rect = r;
    CImageTile32 want, fast;
    want.Resize(300, 300);
    fast.Resize(300, 300);
    GaussBlurPass32Plain(&info, src, want, 1.5, false);
    GaussBlurX(&info, src, fast, 1.5);
    EXPECT_TRUE(Same(fast, want)) << r.x << "," << r.y;
  }
}

// One mask pixel is set, but the layers are empty. The unmasked 32-bit blur, the masked 32-bit
// blur and the masked 8-bit blur must each leave zero tiles.
TEST(GaussPass, NothingOverAnEmptyLayer) {
  CImageTile32 img;
  img.Resize(400, 400);
  CImageTile8 img8, mask;
  img8.Resize(400, 400);
  mask.Resize(400, 400);
  mask.PixelSet(3, 3, TBpp8(200));
  CFilterInfo info;
  info.rect.Set(0, 0, 400, 400);
  GaussBlur(&info, img, 3.0);
  info.mask = &mask;
  GaussBlur(&info, img, 3.0);
  GaussBlur(&info, img8, 3.0);
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_EQ(CountTiles(img8), 0);
}

}  // namespace
}  // namespace sarn
