/*
 * Checks the untiled mipmap chain. The calls run in the order SetBase, MakeLevels, Resize.
 * CreateMipmap then reduces one level from the one below it, and FreeMipmap drops the levels.
 */
#include "engine/raster/mipmap.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace sarn {
namespace {

TEST(Mipmap, ResizeSizesAndClearsTheLevels) {
  CImage32 base(1000, 600);
  CMipmap32 chain;
  chain.SetBase(&base);
  chain.MakeLevels();
  ASSERT_TRUE(chain.Resize());
  // Sizes are not always half rounded down. The level after 250 x 150 is 126 x 76, and the one
  // after 62 x 38 is 32 x 18.
  const int want[7][2] = {{500, 300}, {250, 150}, {126, 76}, {62, 38}, {32, 18}, {16, 10}, {8, 4}};
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(chain.Level(k)->width, want[k - 1][0]);
    EXPECT_EQ(chain.Level(k)->height, want[k - 1][1]);
    // Every level starts flat at the zero pixel.
    EXPECT_TRUE(chain.Level(k)->IsFlat(TBpp32()));
  }
  // Level 0 is the base pointer itself.
  EXPECT_EQ(chain.Level(0), &base);
  chain.FreeMipmap();
  EXPECT_EQ(chain.Level(1), nullptr);
}

TEST(Mipmap, CreateMipmapReducesWholeBlocksOnly) {
  SRand(2);
  CImage8 base(7, 5);
  for (int y = 0; y < 5; ++y) {
    // Values are drawn from 1..255, so the zero expected for the dropped column cannot appear by
    // chance.
    for (int x = 0; x < 7; ++x) base.PixelSet(x, y, TBpp8(static_cast<uint8_t>(1 + Rand() % 255)));
  }
  CMipmap8 chain;
  chain.SetBase(&base);
  chain.MakeLevels();
  ASSERT_TRUE(chain.Resize());
  CImage8* l1 = chain.Level(1);
  ASSERT_EQ(l1->width, 4);  // 3 raised to 4
  ASSERT_EQ(l1->height, 2);
  // CreateMipmap takes the destination first and the source second.
  chain.CreateMipmap(l1, &base);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The odd last column (x = 6) is dropped: its block is not wholly inside.
      const int want = x == 3 ? 0
                              : (base.PixelGet(2 * x, 2 * y).v + base.PixelGet(2 * x + 1, 2 * y).v +
                                 base.PixelGet(2 * x, 2 * y + 1).v + base.PixelGet(2 * x + 1, 2 * y + 1).v) /
                                    4;
      EXPECT_EQ(l1->PixelGet(x, y).v, want) << x << "," << y;
    }
  }
  // Running the whole chain is safe down to 1 x 1 levels.
  for (int i = 0; i < 7; ++i) chain.CreateMipmap(chain.Level(i + 1), chain.Level(i));
  // A null destination is accepted.
  chain.CreateMipmap(nullptr, &base);
}

TEST(Mipmap, ThirtyTwoBitLevelsWeighByAlpha) {
  CImage32 base(2, 2);
  base.PixelSet(0, 0, Bpp32(0xFFFF0000));
  base.PixelSet(1, 0, Bpp32(0xFF0000FF));
  base.PixelSet(0, 1, Bpp32(0x00123456));
  base.PixelSet(1, 1, Bpp32(0x00000000));
  CMipmap32 chain;
  chain.SetBase(&base);
  chain.MakeLevels();
  ASSERT_TRUE(chain.Resize());
  chain.CreateMipmap(chain.Level(1), &base);
  // The expected word has 0x7F for alpha, red and blue and zero for green. The colour 0x123456
  // under zero alpha adds nothing to it.
  EXPECT_EQ(chain.Level(1)->PixelGet(0, 0).Word(), 0x7F7F007Fu);
}

}  // namespace
}  // namespace sarn
