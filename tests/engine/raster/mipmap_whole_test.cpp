#include "engine/raster/mipmap_whole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/raster/mipmap_fast.h"
#include "platform/random.h"

namespace sarn {
namespace {

// Same tiles in the same places, every byte of each tile equal (edges included).
template <class TLevel>
void ExpectSameTiles(const TLevel& a, const TLevel& b, int level) {
  ASSERT_EQ(a.Width(), b.Width()) << "level " << level;
  ASSERT_EQ(a.Height(), b.Height()) << "level " << level;
  for (int r = 0; r < a.Rows(); ++r) {
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* ta = a.TileBits(c, r);
      const unsigned char* tb = b.TileBits(c, r);
      ASSERT_EQ(ta == nullptr, tb == nullptr) << "level " << level << " tile " << c << "," << r;
      if (ta) ASSERT_EQ(std::memcmp(ta, tb, TLevel::kTileBytes), 0) << "level " << level << " tile " << c << "," << r;
    }
  }
}

template <class TChain>
void ExpectSameChains(const TChain& a, const TChain& b) {
  for (int k = 1; k <= TChain::kLevels; ++k) ExpectSameTiles(*a.Level(k), *b.Level(k), k);
}

// Tiles of several kinds over a grid: missing, all zero, all set, flat, random and
// sparse, so that every shortcut of the reductions is taken somewhere.
template <class TTile, class Fill>
void MakeTiles(TTile& img, int width, int height, Fill fill) {
  ASSERT_TRUE(img.Resize(width, height));
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      const int kind = Rand() % 7;
      if (kind == 0) continue;
      ASSERT_NE(img.TileAlloc(c, r), nullptr);
      fill(img.TileBits(c, r), kind);
    }
  }
}

void FillBytes(unsigned char* bits, int bytes, int kind, bool oneBit) {
  for (int i = 0; i < bytes; ++i) {
    switch (kind) {
      case 1: bits[i] = 0; break;
      case 2: bits[i] = 0xFF; break;
      case 3: bits[i] = oneBit ? 0x55 : 77; break;
      case 4: bits[i] = static_cast<unsigned char>(Rand()); break;
      default: bits[i] = Rand() % 13 == 0 ? static_cast<unsigned char>(Rand()) : 0; break;
    }
  }
}

TEST(MipmapWhole, OneBitTableAndSimdReductionsEqualPairCount) {
  SRand(3);
  std::vector<unsigned char> tile(CImageTile1::kTileBytes);
  std::vector<TBpp8> a(128 * 128, TBpp8(9)), b(128 * 128, TBpp8(9));
  for (int kind = 1; kind <= 6; ++kind) {
    FillBytes(tile.data(), CImageTile1::kTileBytes, kind, true);
    MipReduceTile1(tile.data(), a.data() + 64, 128);
    MipReduceTile1Table(tile.data(), b.data() + 64, 128);
    ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "kind " << kind;
    MipReduceTile1Fast(tile.data(), b.data() + 64, 128);
    ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "kind " << kind;
  }
  // Every pair of bytes, to reach each count of each lane.
  for (int top = 0; top < 256; ++top) {
    for (int bottom = 0; bottom < 256; bottom += 3) {
      std::memset(tile.data(), 0, tile.size());
      tile[0] = static_cast<unsigned char>(top);
      tile[16] = static_cast<unsigned char>(bottom);
      tile[15] = static_cast<unsigned char>(bottom);
      tile[31] = static_cast<unsigned char>(top);
      MipReduceTile1(tile.data(), a.data(), 64);
      MipReduceTile1Table(tile.data(), b.data(), 64);
      ASSERT_EQ(std::memcmp(a.data(), b.data(), 64), 0) << top << "," << bottom;
      MipReduceTile1Fast(tile.data(), b.data(), 64);
      ASSERT_EQ(std::memcmp(a.data(), b.data(), 64), 0) << top << "," << bottom;
    }
  }
}

TEST(MipmapWhole, OneBitChainEqualsSerialRebuild) {
  SRand(4);
  // Large enough for the pool, with odd tile counts at level 1; small sizes run on
  // the caller and take the per-pixel rebuild for the smallest levels.
  for (const auto [w, h] : {std::pair{4700, 3100}, std::pair{4961, 1900}, std::pair{1000, 777}, std::pair{130, 90},
                            std::pair{60, 300}}) {
    CImageTile1 base;
    MakeTiles(base, w, h, [](unsigned char* bits, int kind) { FillBytes(bits, CImageTile1::kTileBytes, kind, true); });
    CMipmapTileOneBit serial, whole;
    serial.SetBase(&base);
    whole.SetBase(&base);
    UpdateMipmapFast(serial);
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
    // A rebuild over levels that already hold tiles gives the same again.
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
    // And after tiles of the base were removed or added, the levels lose or gain
    // exactly the tiles the serial rebuild does.
    for (int r = 0; r < base.Rows(); ++r) {
      for (int c = 0; c < base.Cols(); ++c) {
        if ((c + r) % 3 == 0) base.TileDelete(c, r);
        else if ((c * r) % 7 == 1 && base.TileAlloc(c, r)) base.TileBits(c, r)[5] = 0x21;
      }
    }
    UpdateMipmapFast(serial);
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
  }
}

TEST(MipmapWhole, EightBitChainEqualsSerialRebuild) {
  SRand(5);
  for (const auto [w, h] : {std::pair{4000, 3300}, std::pair{2600, 1500}, std::pair{1000, 777}, std::pair{100, 700},
                            std::pair{90, 60}}) {
    CImageTile8 base;
    MakeTiles(base, w, h, [](unsigned char* bits, int kind) { FillBytes(bits, CImageTile8::kTileBytes, kind, false); });
    CMipmapTile8 serial, whole;
    serial.SetBase(&base);
    whole.SetBase(&base);
    UpdateMipmapFast(serial);
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
  }
}

TEST(MipmapWhole, ThirtyTwoBitChainEqualsSerialRebuild) {
  SRand(6);
  auto fill = [](unsigned char* bits, int kind) {
    auto* p = reinterpret_cast<TBpp32*>(bits);
    const TBpp32 flat(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                      static_cast<uint8_t>(Rand()));
    for (int i = 0; i < 128 * 128; ++i) {
      switch (kind) {
        case 1: p[i] = TBpp32(); break;
        case 2: p[i] = TBpp32(10, 20, 30, 255); break;
        case 3: p[i] = flat; break;
        case 4:
          p[i] = TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                        static_cast<uint8_t>(Rand()));
          break;
        case 5: p[i] = TBpp32(1, 2, 3, 0); break;  // colour under zero alpha
        default:
          p[i] = Rand() % 17 == 0 ? TBpp32(static_cast<uint8_t>(Rand()), 0, 0, static_cast<uint8_t>(Rand()))
                                  : TBpp32();
          break;
      }
    }
  };
  for (const auto [w, h] : {std::pair{2000, 1300}, std::pair{1000, 777}, std::pair{300, 70}, std::pair{5, 5}}) {
    CImageTile32 base;
    MakeTiles(base, w, h, fill);
    CMipmapTile32 serial, whole;
    serial.SetBase(&base);
    whole.SetBase(&base);
    serial.Resize();
    whole.Resize();
    serial.Update();
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
    // Levels holding stale tiles are cleared first by both.
    for (int k = 1; k <= 7; ++k) whole.Level(k)->TileAlloc(0, 0);
    UpdateMipmapWhole(whole);
    ExpectSameChains(serial, whole);
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A base of tiles of every kind with two chains on it: one updated, one whose levels
// are all marked stale.
template <class TChain, class TBase>
struct TEagerAndLazy {
  TBase base;
  TChain eager, lazy;
  TEagerAndLazy(int w, int h, bool oneBit) {
    MakeTiles(base, w, h, [&](unsigned char* bits, int kind) { FillBytes(bits, TBase::kTileBytes, kind, oneBit); });
    eager.SetBase(&base);
    lazy.SetBase(&base);
    EXPECT_TRUE(eager.Resize());
    EXPECT_TRUE(lazy.Resize());
    eager.Update();
    lazy.MarkStaleAll();
  }
};

// Levels marked stale are rebuilt as far up as they are read, to what Update gives,
// and a level reduced aside from the base's tiles alone holds the same tiles.
template <class TChain, class TBase>
void CheckLazyLevels(int w, int h, bool oneBit) {
  TEagerAndLazy<TChain, TBase> chains(w, h, oneBit);
  TBase& base = chains.base;
  TChain& eager = chains.eager;
  TChain& lazy = chains.lazy;
  EXPECT_FALSE(lazy.LevelCurrent(1));
  lazy.Level(3);
  EXPECT_TRUE(lazy.LevelCurrent(3));
  EXPECT_FALSE(lazy.LevelCurrent(4));
  for (int k = 1; k <= TChain::kLevels; ++k) {
    typename TChain::LevelType aside;
    ASSERT_TRUE(lazy.ReduceLevel(k, nullptr, &aside));
    ExpectSameTiles(*eager.Level(k), aside, k);
  }
  // Several levels from one pass: the same tiles, each base tile reduced once.
  int baseTiles = 0;
  for (int r = 0; r < base.Rows(); ++r) {
    for (int c = 0; c < base.Cols(); ++c) baseTiles += base.TileBits(c, r) != nullptr;
  }
  const std::vector<std::vector<int>> sets = {{1, 2}, {2, 4}, {1, 3, 7}, {5}};
  for (const std::vector<int>& ks : sets) {
    std::vector<typename TChain::LevelType> asides(ks.size());
    std::vector<typename TChain::LevelType*> outs;
    for (auto& a : asides) outs.push_back(&a);
    const uint64_t before = lazy.ReducedTiles();
    ASSERT_TRUE(lazy.ReduceLevels(static_cast<int>(ks.size()), ks.data(), outs.data(), nullptr));
    EXPECT_EQ(lazy.ReducedTiles() - before, static_cast<uint64_t>(baseTiles));
    for (size_t i = 0; i < ks.size(); ++i) ExpectSameTiles(*eager.Level(ks[i]), asides[i], ks[i]);
  }
  // Levels out of order or out of range are refused.
  typename TChain::LevelType x, y;
  typename TChain::LevelType* xy[] = {&x, &y};
  const int descending[] = {3, 2}, repeated[] = {2, 2}, beyond[] = {1, TChain::kLevels + 1};
  EXPECT_FALSE(lazy.ReduceLevels(2, descending, xy, nullptr));
  EXPECT_FALSE(lazy.ReduceLevels(2, repeated, xy, nullptr));
  EXPECT_FALSE(lazy.ReduceLevels(2, beyond, xy, nullptr));
  // Levels above 3 were still waiting: reading them now gives Update's.
  ExpectSameChains(eager, lazy);
  EXPECT_TRUE(lazy.LevelCurrent(TChain::kLevels));

  // Parts changed since: a tile removed, one added, one rewritten; the levels over
  // them go stale and come out as Update over the same rectangles gives them.
  const NRECT parts[] = {NRECT(0, 0, 128, 128), NRECT(base.Width() - 200, base.Height() - 150, 200, 150),
                         NRECT(300, 130, 600, 20)};
  base.TileDelete(0, 0);
  if (base.TileAlloc(base.Cols() - 1, base.Rows() - 1))
    FillBytes(base.TileBits(base.Cols() - 1, base.Rows() - 1), TBase::kTileBytes, 4, oneBit);
  // Rows 130 .. 149 of tile (3, 1), inside the third rectangle: only what the
  // rectangles hold changes, as the chain asks.
  if (base.TileAlloc(3, 1)) FillBytes(base.TileBits(3, 1) + 2 * TBase::kRowBytes, 20 * TBase::kRowBytes, 5, oneBit);
  for (const NRECT& r : parts) {
    eager.Update(r.x, r.y, r.width, r.height, TChain::kLevels);
    lazy.MarkStale(r.x, r.y, r.width, r.height);
  }
  lazy.Level(2);
  ExpectSameChains(eager, lazy);
  // A level reduced aside over a rectangle holds the tiles under it alone.
  typename TChain::LevelType part;
  const NRECT window(256, 128, 256, 256);
  ASSERT_TRUE(lazy.ReduceLevel(1, &window, &part));
  for (int r = 0; r < part.Rows(); ++r) {
    for (int c = 0; c < part.Cols(); ++c) {
      const bool inside = c == 1 && (r == 0 || r == 1);
      if (!inside) EXPECT_EQ(part.TileBits(c, r), nullptr) << c << "," << r;
    }
  }
  // Windows whose first tile row is not on a level tile's edge: every level tile
  // they make is the one the whole level has, reduced in pieces side by side.
  const NRECT odd(128, 3 * 128 + 5, 500, 700);
  for (int k = 1; k <= TChain::kLevels; ++k) {
    typename TChain::LevelType whole;
    typename TChain::LevelType piece;
    ASSERT_TRUE(lazy.ReduceLevel(k, nullptr, &whole));
    ASSERT_TRUE(lazy.ReduceLevel(k, &odd, &piece));
    for (int r = 0; r < piece.Rows(); ++r) {
      for (int c = 0; c < piece.Cols(); ++c) {
        const unsigned char* got = piece.TileBits(c, r);
        if (!got) continue;
        const unsigned char* want = whole.TileBits(c, r);
        ASSERT_NE(want, nullptr) << "level " << k << " tile " << c << "," << r;
        // Level tiles the window covers only in part hold its blocks alone; those
        // wholly inside hold what the whole level does.
        const NRECT cover(c << (7 + k), r << (7 + k), 128 << k, 128 << k);
        if (cover.x >= 128 && cover.y >= 3 * 128 && cover.Right() <= 128 * 5 && cover.Bottom() <= 128 * 9)
          EXPECT_EQ(std::memcmp(got, want, TChain::LevelType::kTileBytes), 0) << "level " << k << " tile " << c << "," << r;
      }
    }
  }
  // A level reduced into one flat image, whole or over a window: every pixel as the
  // tiled aside level has it (zero where it has no tile), nothing past a row's end.
  using Pixel = typename TChain::LevelPixel;
  for (int k = 1; k <= TChain::kLevels; ++k) {
    for (const NRECT* window : {static_cast<const NRECT*>(nullptr), &odd}) {
      typename TChain::LevelType tiled;
      ASSERT_TRUE(lazy.ReduceLevel(k, window, &tiled));
      const int lw = tiled.Width(), lh = tiled.Height(), stride = lw + 3;
      Pixel marker{};
      std::memset(static_cast<void*>(&marker), 0x5A, sizeof(marker));
      std::vector<Pixel> flat(static_cast<size_t>(stride) * lh, marker);
      ASSERT_TRUE(lazy.ReduceLevelFlat(k, window, flat.data(), stride));
      int differing = 0, overrun = 0;
      for (int y = 0; y < lh; ++y) {
        for (int x = 0; x < lw; ++x) {
          const Pixel want = tiled.PixelGet(x, y);
          differing += std::memcmp(&flat[static_cast<size_t>(y) * stride + x], &want, sizeof(Pixel)) != 0;
        }
        for (int x = lw; x < stride; ++x)
          overrun += std::memcmp(&flat[static_cast<size_t>(y) * stride + x], &marker, sizeof(Pixel)) != 0;
      }
      EXPECT_EQ(differing, 0) << "level " << k << (window ? " window" : "");
      EXPECT_EQ(overrun, 0) << "level " << k;
    }
  }
  Pixel one[1];
  EXPECT_FALSE(lazy.ReduceLevelFlat(0, nullptr, one, 1));
  EXPECT_FALSE(lazy.ReduceLevelFlat(TChain::kLevels + 1, nullptr, one, 1));
  EXPECT_FALSE(lazy.ReduceLevelFlat(1, nullptr, one, 1));
}

template <class TPixel>
TPixel RandomValue() {
  if constexpr (std::is_same_v<TPixel, TBpp32>) {
    return TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                  static_cast<uint8_t>(Rand() % 2 ? 255 : Rand()));
  } else {
    return TPixel(static_cast<uint8_t>(Rand()));
  }
}

// A level read while none below it is current is reduced from the base alone (a
// page just read, shown at a reduced zoom, keeps no level it does not show); the
// levels around it come later from whatever is current. Edits and reads of random
// levels interleaved: every level read holds what Update gives.
template <class TChain, class TBase>
void CheckLevelsReadAlone(int w, int h, bool oneBit) {
  TEagerAndLazy<TChain, TBase> chains(w, h, oneBit);
  TBase& base = chains.base;
  TChain& eager = chains.eager;
  TChain& lazy = chains.lazy;
  ExpectSameTiles(*eager.Level(3), *lazy.Level(3), 3);
  EXPECT_TRUE(lazy.LevelCurrent(3));
  EXPECT_FALSE(lazy.LevelCurrent(1));
  EXPECT_FALSE(lazy.LevelCurrent(2));
  EXPECT_FALSE(lazy.LevelCurrent(4));
  for (int step = 0; step < 24; ++step) {
    // Pixels change inside the rectangle alone; a tile wholly inside may go.
    const NRECT r(Rand() % w - 40, Rand() % h - 40, 1 + Rand() % 400, 1 + Rand() % 300);
    const int spots = 1 + Rand() % 200;
    for (int i = 0; i < spots; ++i) {
      const int x = r.x + Rand() % r.width, y = r.y + Rand() % r.height;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      base.PixelSet(x, y, RandomValue<typename TBase::PixelType>());
    }
    const int c = (r.x + 127) / 128, row = (r.y + 127) / 128;
    if (Rand() % 3 == 0 && r.x >= 0 && r.y >= 0 && (c + 1) * 128 <= r.x + r.width && (row + 1) * 128 <= r.y + r.height)
      base.TileDelete(c, row);
    eager.Update(r.x, r.y, r.width, r.height, TChain::kLevels);
    lazy.MarkStale(r.x, r.y, r.width, r.height);
    const int k = 1 + Rand() % TChain::kLevels;
    ExpectSameTiles(*eager.Level(k), *lazy.Level(k), k);
    if (step % 8 == 7) ExpectSameChains(eager, lazy);
  }
}

TEST(MipmapLazy, ALevelReadAloneIsReducedFromTheBase) {
  SRand(5);
  for (const auto [w, h] : {std::pair{1000, 777}, std::pair{1003, 1301}, std::pair{640, 1408}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    CheckLevelsReadAlone<CMipmapTile32, CImageTile32>(w, h, false);
    CheckLevelsReadAlone<CMipmapTile8, CImageTile8>(w, h, false);
    CheckLevelsReadAlone<CMipmapTileOneBit, CImageTile1>(w, h, true);
  }
}

TEST(MipmapLazy, StaleLevelsAndLevelsReducedAsideEqualUpdate) {
  SRand(11);
  for (const auto [w, h] : {std::pair{1000, 777}, std::pair{1003, 1301}, std::pair{700, 600}, std::pair{640, 1408}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    CheckLazyLevels<CMipmapTile32, CImageTile32>(w, h, false);
    CheckLazyLevels<CMipmapTile8, CImageTile8>(w, h, false);
    CheckLazyLevels<CMipmapTileOneBit, CImageTile1>(w, h, true);
  }
}

}  // namespace
}  // namespace sarn
