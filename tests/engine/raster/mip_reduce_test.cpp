#include "engine/raster/mip_reduce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

TEST(MipReduce, LevelSizes) {
  struct Case {
    int base;
    int raised[7];
    int lowered[7];
  };
  const Case cases[] = {
      {1000, {500, 250, 126, 62, 32, 16, 8}, {500, 250, 124, 62, 30, 14, 6}},
      {600, {300, 150, 76, 38, 18, 10, 4}, {300, 150, 74, 36, 18, 8, 4}},
      {100, {50, 26, 12, 6, 4, 2, 1}, {50, 24, 12, 6, 2, 1, 1}},
      {7, {4, 2, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}},
      {1, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
      {0, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(MipLevelSize(c.base, k, false), c.raised[k - 1]) << c.base << " level " << k;
      EXPECT_EQ(MipLevelSize(c.base, k, true), c.lowered[k - 1]) << c.base << " level " << k;
    }
  }
}

// A 128 x 128 32-bit tile in memory.
std::vector<unsigned char> Tile32(const std::function<TBpp32(int, int)>& f) {
  std::vector<unsigned char> t(128 * 128 * 4);
  auto* p = reinterpret_cast<TBpp32*>(t.data());
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) p[y * 128 + x] = f(x, y);
  }
  return t;
}

TEST(MipReduce, ThirtyTwoBitBlocks) {
  struct Case {
    TBpp32 p00, p10, p01, p11, want;
  };
  const Case cases[] = {
      // Transparent pixels reduce to 0 whatever their colour.
      {Bpp32(0x00FF0000), Bpp32(0x0000FF00), Bpp32(0x000000FF), Bpp32(0x00FFFFFF), Bpp32(0)},
      // Two opaque pixels (red, blue) and two transparent ones.
      {Bpp32(0xFFFF0000), Bpp32(0xFF0000FF), Bpp32(0x00123456), Bpp32(0), Bpp32(0x7F7F007F)},
      // Opaque: plain mean, alpha 255.
      {Bpp32(0xFF000000), Bpp32(0xFF000001), Bpp32(0xFF000002), Bpp32(0xFF000004), Bpp32(0xFF000001)},
      // Equal alphas: plain mean with that alpha.
      {Bpp32(0x80FF0000), Bpp32(0x80000000), Bpp32(0x80000000), Bpp32(0x80000000), Bpp32(0x803F0000)},
      // Weighted: 200 * 255 / (255 + 1) for red.
      {Bpp32(0xFFC80000), Bpp32(0x01000000), Bpp32(0), Bpp32(0), Bpp32(0x40C70000)},
  };
  for (const auto& c : cases) {
    auto tile = Tile32([&](int x, int y) {
      const int i = (x & 1) + 2 * (y & 1);
      const TBpp32 q[4] = {c.p00, c.p10, c.p01, c.p11};
      return q[i];
    });
    EXPECT_EQ(MipReduce32(tile.data(), 0, 0).Word(), c.want.Word()) << std::hex << c.want.Word();
    std::vector<TBpp32> out(64 * 64);
    MipReduceTile32(tile.data(), out.data(), 64);
    EXPECT_EQ(out[0].Word(), c.want.Word());
    EXPECT_EQ(out[64 * 64 - 1].Word(), c.want.Word());
  }
}

TEST(MipReduce, WholeTileMatchesTheWeightedReduction) {
  SRand(5);
  auto rnd = [] { return static_cast<uint8_t>(Rand() & 0xFF); };
  // Tiles that exercise each shortcut: transparent, opaque and uniform, opaque,
  // equal alphas, and free alphas (with many zeros).
  const std::function<TBpp32(int, int)> kinds[] = {
      [&](int, int) { return TBpp32(rnd(), rnd(), rnd(), 0); },
      [&](int x, int y) { return ((x / 2 + y / 2) & 1) ? Bpp32(0xFF102030) : TBpp32(rnd(), rnd(), rnd(), 255); },
      [&](int, int) { return TBpp32(rnd(), rnd(), rnd(), 255); },
      [&](int x, int y) { return TBpp32(rnd(), rnd(), rnd(), static_cast<uint8_t>(1 + (x / 2 + y / 2) % 254)); },
      [&](int, int) { return TBpp32(rnd(), rnd(), rnd(), (Rand() & 3) ? rnd() : 0); },
  };
  for (const auto& kind : kinds) {
    auto tile = Tile32(kind);
    std::vector<TBpp32> out(128 * 64);
    MipReduceTile32(tile.data(), out.data(), 128);
    const auto* p = reinterpret_cast<const TBpp32*>(tile.data());
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const TBpp32 want = PixelGetAverage2x2(p + 2 * y * 128 + 2 * x, 128);
        ASSERT_EQ(out[y * 128 + x].Word(), want.Word()) << x << "," << y;
      }
    }
  }
}

TEST(MipReduce, EightBitAndOneBitBlocks) {
  std::vector<unsigned char> t8(128 * 128, 0);
  t8[0] = 1, t8[1] = 2, t8[128] = 3, t8[129] = 6;  // sum 12 -> 3
  t8[2] = 255, t8[3] = 255, t8[130] = 255, t8[131] = 254;  // 1019 / 4 = 254
  EXPECT_EQ(MipReduce8(t8.data(), 0, 0).v, 3);
  EXPECT_EQ(MipReduce8(t8.data(), 2, 0).v, 254);

  struct Case {
    unsigned top, bottom;  // the two bits of each row, at pixel 2
    int want;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 64}, {3, 0, 128}, {3, 2, 192}, {3, 3, 255}, {2, 1, 128}};
  for (const auto& c : cases) {
    std::vector<unsigned char> t1(16 * 128, 0);
    t1[10 * 16] = static_cast<unsigned char>(c.top << 2);
    t1[11 * 16] = static_cast<unsigned char>(c.bottom << 2);
    EXPECT_EQ(MipReduce1(t1.data(), 2, 10).v, c.want) << c.top << "," << c.bottom;
    // Neighbouring blocks see none of it.
    EXPECT_EQ(MipReduce1(t1.data(), 0, 10).v, 0);
    EXPECT_EQ(MipReduce1(t1.data(), 4, 10).v, 0);
  }
}

TEST(MipReduce, FlatTiles) {
  TBpp32 v32;
  auto flat = Tile32([](int, int) { return Bpp32(0x11223344); });
  EXPECT_TRUE(MipTileFlat32(flat.data(), &v32));
  EXPECT_EQ(v32.Word(), 0x11223344u);
  flat[128 * 128 * 4 - 1] ^= 1;  // the very last byte
  EXPECT_FALSE(MipTileFlat32(flat.data(), &v32));
  // A flat transparent colour reduces to 0, as its blocks would.
  auto clear = Tile32([](int, int) { return Bpp32(0x00FFFFFF); });
  EXPECT_TRUE(MipTileFlat32(clear.data(), &v32));
  EXPECT_EQ(v32.Word(), 0u);

  TBpp8 v8;
  std::vector<unsigned char> t1(16 * 128, 0xFF);
  EXPECT_TRUE(MipTileFlat1(t1.data(), &v8));
  EXPECT_EQ(v8.v, 255);
  std::fill(t1.begin(), t1.end(), 0x00);
  EXPECT_TRUE(MipTileFlat1(t1.data(), &v8));
  EXPECT_EQ(v8.v, 0);
  // All bytes equal but not all bits: not flat.
  std::fill(t1.begin(), t1.end(), 0x55);
  EXPECT_FALSE(MipTileFlat1(t1.data(), &v8));
}

// The span forms give the single-block values at every start and length, over
// tiles mixing transparent, opaque, equal-alpha and random pixels.
TEST(MipReduce, SpansEqualSingleBlocks) {
  SRand(11);
  std::vector<unsigned char> t32(128 * 128 * 4), t8(128 * 128), t1(16 * 128);
  for (int i = 0; i < 128 * 128; ++i) {
    const int kind = (i / 37) % 4;
    const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? 200 : static_cast<uint8_t>(Rand());
    t32[4 * i] = static_cast<uint8_t>(Rand());
    t32[4 * i + 1] = static_cast<uint8_t>(Rand());
    t32[4 * i + 2] = static_cast<uint8_t>(Rand());
    t32[4 * i + 3] = a;
    t8[i] = static_cast<uint8_t>(Rand());
  }
  for (auto& b : t1) b = static_cast<uint8_t>(Rand());
  TBpp32 out32[64];
  TBpp8 out8[64], out1[64];
  for (int y = 0; y < 128; y += 2) {
    for (int x = 0; x < 128; x += 2) {
      const int n = (128 - x) / 2 - static_cast<int>(Rand() % ((128 - x) / 2));
      TBpp32 plain32[64];
      MipReduceSpan32(t32.data(), x, y, n, out32);
      MipReduceSpan32Scalar(t32.data(), x, y, n, plain32);
      MipReduceSpan8(t8.data(), x, y, n, out8);
      MipReduceSpan1(t1.data(), x, y, n, out1);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(out32[i].Word(), MipReduce32(t32.data(), x + 2 * i, y).Word()) << x << "," << y << " " << i;
        ASSERT_EQ(plain32[i].Word(), out32[i].Word()) << x << "," << y << " " << i;
        ASSERT_EQ(out8[i].v, MipReduce8(t8.data(), x + 2 * i, y).v);
        ASSERT_EQ(out1[i].v, MipReduce1(t1.data(), x + 2 * i, y).v);
      }
      for (TSimdLevel level : kSimdLevels) {
        if (!MipReduceSpan32At(level, t32.data(), x, y, n, out32)) continue;
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(out32[i].Word(), plain32[i].Word())
              << SimdLevelName(level) << " " << x << "," << y << " " << i;
      }
    }
  }
}

// The span on every instruction set the processor has against the portable one on
// many random tiles, with alphas drawn from small sets so that equal, zero and full
// alphas meet unequal ones.
TEST(MipReduce, SpanKernelsAgreeOnRandomTiles) {
  SRand(12);
  std::vector<unsigned char> t(128 * 128 * 4);
  const uint8_t alphas[] = {0, 1, 2, 3, 127, 128, 200, 254, 255};
  TBpp32 fast[64], plain[64];
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 128 * 128; ++i) {
      for (int c = 0; c < 3; ++c)
        t[4 * i + c] = static_cast<uint8_t>(round % 3 == 0 ? (Rand() & 1) * 255 : Rand());
      t[4 * i + 3] = round % 2 ? alphas[Rand() % 9] : static_cast<uint8_t>(Rand());
    }
    for (int y = 0; y < 128; y += 2) {
      // Whole rows, then odd counts (a single last block) ending anywhere in the row.
      const int x = 2 * static_cast<int>(Rand() % 64);
      const int n = 1 + 2 * static_cast<int>(Rand() % ((128 - x) / 4 + 1));
      for (TSimdLevel level : kSimdLevels) {
        if (!MipReduceSpan32At(level, t.data(), 0, y, 64, fast)) continue;
        MipReduceSpan32Scalar(t.data(), 0, y, 64, plain);
        for (int i = 0; i < 64; ++i)
          ASSERT_EQ(fast[i].Word(), plain[i].Word())
              << SimdLevelName(level) << " " << round << " " << y << " " << i;
        if (x + 2 * n > 128) continue;
        MipReduceSpan32At(level, t.data(), x, y, n, fast);
        MipReduceSpan32Scalar(t.data(), x, y, n, plain);
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(fast[i].Word(), plain[i].Word()) << SimdLevelName(level) << " " << x << " " << n << " " << i;
      }
    }
  }
}


// Random tiles whose 2 x 2 blocks are opaque, clear, partly transparent or mixed,
// laid out so that groups of eight blocks come out wholly opaque, wholly clear and
// mixed in every proportion: each row of blocks is cut into runs of random lengths,
// each run of one kind.
std::vector<unsigned char> GroupedTile(int seed) {
  SRand(seed);
  std::vector<unsigned char> t(128 * 128 * 4);
  auto* p = reinterpret_cast<TBpp32*>(t.data());
  const uint8_t partial[] = {1, 2, 3, 64, 127, 128, 200, 254};
  auto colour = [](uint8_t a) {
    return TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), a);
  };
  for (int by = 0; by < 64; ++by) {
    int bx = 0;
    while (bx < 64) {
      const int kind = static_cast<int>(Rand() % 5);
      const int run = 1 + static_cast<int>(Rand() % (Rand() % 2 ? 3 : 24));
      // One colour for the whole run now and then, as a painted area has.
      const TBpp32 flat = colour(255);
      for (int i = bx; i < std::min(64, bx + run); ++i) {
        for (int q = 0; q < 4; ++q) {
          TBpp32 v;
          switch (kind) {
            case 0: v = colour(255); break;
            case 1: v = flat; break;
            case 2: v = Rand() % 2 ? colour(0) : TBpp32(); break;
            case 3: v = colour(partial[Rand() % 8]); break;
            default: {
              const uint8_t alphas[] = {0, 255, partial[Rand() % 8]};
              v = colour(alphas[Rand() % 3]);
            }
          }
          p[(2 * by + (q >> 1)) * 128 + 2 * i + (q & 1)] = v;
        }
      }
      bx += run;
    }
  }
  return t;
}

// The row and tile kernels on every instruction level against the plain weighted
// reduction of each 2 x 2 block, over whole rows and over spans of every start and
// length (the tails after the last group of eight included).
TEST(MipReduce, GroupedKernelsMatchThePlainReductionOnEveryLevel) {
  for (int seed = 1; seed <= 12; ++seed) {
    const auto tile = GroupedTile(seed);
    const auto* p = reinterpret_cast<const TBpp32*>(tile.data());
    std::vector<TBpp32> want(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) want[y * 64 + x] = PixelGetAverage2x2(p + 2 * y * 128 + 2 * x, 128);
    const auto* rows = tile.data();
    std::vector<TBpp32> out(64 * 64);
    // The portable form first, then every level the processor has.
    for (int y = 0; y < 64; ++y) MipReduceRows32Scalar(rows + 2 * y * 512, rows + (2 * y + 1) * 512, 64, &out[y * 64]);
    for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(out[i].Word(), want[i].Word()) << "scalar " << seed << " " << i;
    for (TSimdLevel level : kSimdLevels) {
      SCOPED_TRACE(SimdLevelName(level));
      std::vector<TBpp32> whole(64 * 80, Bpp32(0x12345678));
      if (!MipReduceTile32At(level, tile.data(), whole.data(), 80)) continue;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(whole[y * 80 + x].Word(), want[y * 64 + x].Word()) << seed << " " << x << "," << y;
        // Nothing past the 64 values of a row is written.
        for (int x = 64; x < 80; ++x) ASSERT_EQ(whole[y * 80 + x].Word(), 0x12345678u);
      }
      for (int y = 0; y < 64; y += 3) {
        const int x = static_cast<int>(Rand() % 64);
        const int n = 1 + static_cast<int>(Rand() % (64 - x));
        TBpp32 span[65];
        span[n] = Bpp32(0x12345678);
        ASSERT_TRUE(MipReduceRows32At(level, rows + (2 * y * 128 + 2 * x) * 4, rows + ((2 * y + 1) * 128 + 2 * x) * 4, n, span));
        for (int i = 0; i < n; ++i) ASSERT_EQ(span[i].Word(), want[y * 64 + x + i].Word()) << seed << " " << x << "+" << i;
        ASSERT_EQ(span[n].Word(), 0x12345678u);
      }
    }
    // The default entry points take the widest level.
    MipReduceTile32(tile.data(), out.data(), 64);
    for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(out[i].Word(), want[i].Word()) << seed << " " << i;
  }
}

// Rows handed over separately (not 128 pixels apart), as a level block in scratch
// memory or two images are: the kernels read each row from its own pointer, and no
// pixel past the 2n of either row.
TEST(MipReduce, RowsReadOnlyTheirOwnPixels) {
  const auto tile = GroupedTile(40);
  const auto* p = reinterpret_cast<const TBpp32*>(tile.data());
  for (TSimdLevel level : kSimdLevels) {
    for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 33}) {
      // Each row copied into a buffer of exactly 2n pixels, so that a read past it
      // is caught by the address sanitizer.
      std::vector<TBpp32> top(p + 6 * 128, p + 6 * 128 + 2 * n);
      std::vector<TBpp32> bottom(p + 7 * 128, p + 7 * 128 + 2 * n);
      std::vector<TBpp32> out(static_cast<size_t>(n));
      if (!MipReduceRows32At(level, reinterpret_cast<const unsigned char*>(top.data()),
                             reinterpret_cast<const unsigned char*>(bottom.data()), n, out.data()))
        continue;
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(out[i].Word(), PixelGetAverage2x2(p + 6 * 128 + 2 * i, 128).Word()) << SimdLevelName(level) << " " << n;
    }
  }
}

}  // namespace
}  // namespace sarn
