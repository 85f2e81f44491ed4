#include "engine/raster/mipmap_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/raster/image_malloc.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/mipmap_tile_loop.h"
#include "engine/util/memory_shortage.h"
#include "platform/random.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// ---------------------------------------------------------------------------
// A reference chain computed from pixel reads alone, level by level.

uint32_t Reduce(TBpp32 a, TBpp32 b, TBpp32 c, TBpp32 d) {
  const TBpp32 q[4] = {a, b, c, d};
  return PixelGetAverage2x2(q, 2).Word();
}
uint32_t Reduce(TBpp8 a, TBpp8 b, TBpp8 c, TBpp8 d) { return (a.v + b.v + c.v + d.v) / 4; }

struct TRefLevel {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return (x < w && y < h) ? px[y * w + x] : 0; }
};

template <class TChain, class TBaseTile>
std::vector<TRefLevel> ReferenceChain(const TBaseTile& base, int levels, bool lowerOdd) {
  using Pixel = typename TChain::LevelPixel;
  std::vector<TRefLevel> out;
  // Level 1 from the base.
  TRefLevel l1;
  l1.w = MipLevelSize(base.Width(), 1, lowerOdd);
  l1.h = MipLevelSize(base.Height(), 1, lowerOdd);
  l1.px.resize(static_cast<size_t>(l1.w) * l1.h);
  for (int y = 0; y < l1.h; ++y) {
    for (int x = 0; x < l1.w; ++x) {
      if constexpr (std::is_same_v<TBaseTile, CImageTile1>) {
        const int n = base.PixelGet(2 * x, 2 * y).Bit() + base.PixelGet(2 * x + 1, 2 * y).Bit() +
                      base.PixelGet(2 * x, 2 * y + 1).Bit() + base.PixelGet(2 * x + 1, 2 * y + 1).Bit();
        l1.px[y * l1.w + x] = std::min(64 * n, 255);
      } else {
        l1.px[y * l1.w + x] = Reduce(base.PixelGet(2 * x, 2 * y), base.PixelGet(2 * x + 1, 2 * y),
                                     base.PixelGet(2 * x, 2 * y + 1), base.PixelGet(2 * x + 1, 2 * y + 1));
      }
    }
  }
  out.push_back(l1);
  for (int k = 2; k <= levels; ++k) {
    const TRefLevel& prev = out.back();
    TRefLevel l;
    l.w = MipLevelSize(base.Width(), k, lowerOdd);
    l.h = MipLevelSize(base.Height(), k, lowerOdd);
    l.px.resize(static_cast<size_t>(l.w) * l.h);
    for (int y = 0; y < l.h; ++y) {
      for (int x = 0; x < l.w; ++x) {
        auto get = [&](int px, int py) {
          if constexpr (std::is_same_v<Pixel, TBpp32>) {
            return TBpp32(prev.At(px, py));
          } else {
            return TBpp8(static_cast<uint8_t>(prev.At(px, py)));
          }
        };
        l.px[y * l.w + x] = Reduce(get(2 * x, 2 * y), get(2 * x + 1, 2 * y), get(2 * x, 2 * y + 1),
                                   get(2 * x + 1, 2 * y + 1));
      }
    }
    out.push_back(l);
  }
  return out;
}

uint32_t Value(TBpp32 p) { return p.Word(); }
uint32_t Value(TBpp8 p) { return p.v; }

// Every pixel of every level of the chain inside the level's size.
template <class TChain>
void ExpectLevelsEqual(const TChain& a, const TChain& b, const char* what) {
  for (int k = 1; k <= TChain::kLevels; ++k) {
    const auto* la = a.Level(k);
    const auto* lb = b.Level(k);
    ASSERT_EQ(la->Width(), lb->Width());
    ASSERT_EQ(la->Height(), lb->Height());
    for (int y = 0; y < la->Height(); ++y) {
      for (int x = 0; x < la->Width(); ++x) {
        // Compared plainly first: an assertion per pixel is most of the time taken.
        const uint32_t va = Value(la->PixelGet(x, y)), vb = Value(lb->PixelGet(x, y));
        if (va != vb) ASSERT_EQ(va, vb) << what << ": level " << k << " at " << x << "," << y;
      }
    }
  }
}

template <class TChain>
void ExpectLevelsEqualReference(const TChain& chain, const std::vector<TRefLevel>& ref) {
  for (int k = 1; k <= TChain::kLevels; ++k) {
    const auto* l = chain.Level(k);
    ASSERT_EQ(l->Width(), ref[k - 1].w);
    ASSERT_EQ(l->Height(), ref[k - 1].h);
    for (int y = 0; y < l->Height(); ++y) {
      for (int x = 0; x < l->Width(); ++x) {
        ASSERT_EQ(Value(l->PixelGet(x, y)), ref[k - 1].At(x, y)) << "level " << k << " at " << x << "," << y;
      }
    }
  }
}

TBpp32 RandomPixel32() {
  const int kind = Rand() % 4;
  if (kind == 0) return TBpp32();
  const auto a = static_cast<uint8_t>(kind == 1 ? 255 : Rand() & 0xFF);
  return TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), a);
}

// ---------------------------------------------------------------------------
// Sizes

TEST(MipmapChain, LevelSizesFollowTheBase) {
  struct Case {
    int w, h;
    bool loop;
    std::vector<std::pair<int, int>> want;
  };
  const Case cases[] = {
      {1000, 600, false, {{500, 300}, {250, 150}, {126, 76}, {62, 38}, {32, 18}, {16, 10}, {8, 4}}},
      {1000, 600, true, {{500, 300}, {250, 150}, {124, 74}, {62, 36}, {30, 18}, {14, 8}, {6, 4}}},
      {1, 1, false, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(c.w, c.h));
    std::vector<std::pair<int, int>> got;
    if (c.loop) {
      CMipmapTileLoop32 chain;
      chain.SetBase(&base);
      EXPECT_TRUE(chain.Resize());
      for (int k = 1; k <= 7; ++k) got.emplace_back(chain.Level(k)->Width(), chain.Level(k)->Height());
    } else {
      CMipmapTile32 chain;
      chain.SetBase(&base);
      EXPECT_TRUE(chain.Resize());
      for (int k = 1; k <= 7; ++k) got.emplace_back(chain.Level(k)->Width(), chain.Level(k)->Height());
    }
    EXPECT_EQ(got, c.want) << c.w << "x" << c.h << (c.loop ? " loop" : "");
  }
}

TEST(MipmapChain, WithoutABaseNothingHappens) {
  CMipmapTile8 chain;
  EXPECT_TRUE(chain.Resize());
  EXPECT_EQ(chain.Level(1)->Width(), 0);
  EXPECT_FALSE(chain.Update());
  EXPECT_FALSE(chain.Update(0));
  EXPECT_FALSE(chain.Update(0, 0, 10, 10, 7));
  chain.Clear();
  chain.Fill(TBpp8(3));
  EXPECT_EQ(CountTiles(*chain.Level(1)), 0);
  EXPECT_EQ(chain.Level(0), nullptr);
  EXPECT_EQ(chain.Level(8), nullptr);
  chain.FreeMipmap();
  EXPECT_EQ(chain.Level(1), nullptr);
  chain.CreateMipmap(nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Full rebuilds

TEST(MipmapChain, FullRebuildMatchesTheReference) {
  SRand(21);
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(1000, 600));
  // Sparse random pixels, one flat opaque tile and one flat transparent-colour tile.
  for (int i = 0; i < 4000; ++i) base.PixelSet(Rand() % 1000, Rand() % 600, RandomPixel32());
  CFillInfo<TBpp32> fill{kFillSet, 255, Bpp32(0xFF336699)};
  base.Fill(&fill, 256, 256, 128, 128);
  fill.color = Bpp32(0x00FFFFFF);
  base.Fill(&fill, 512, 0, 128, 128);
  base.TileAlloc(7, 4);  // an allocated all-zero tile (flat zero)

  CMipmapTile32 chain;
  chain.SetBase(&base);
  ASSERT_TRUE(chain.Resize());
  ASSERT_TRUE(chain.Update());
  ExpectLevelsEqualReference(chain, ReferenceChain<CMipmapTile32>(base, 7, false));
  // The flat zero tile made no level tile: tile (3, 2) of level 1 covers base tiles
  // (6..7, 4..5), and none of them holds data apart from the zero tile.
  bool anyData = false;
  for (int y = 512; y < 600; ++y) {
    for (int x = 768; x < 1000; ++x) anyData |= base.PixelGet(x, y).Word() != 0;
  }
  if (!anyData) {
    EXPECT_EQ(chain.Level(1)->TileGet(3, 2), nullptr);
  }
  // The flat tile of transparent colour reduces to 0 like any transparent block.
  EXPECT_EQ(chain.Level(1)->PixelGet(256, 0).Word(), 0u);
}

TEST(MipmapChain, OneBitChainGivesCoverage) {
  CImageTile1 base;
  ASSERT_TRUE(base.Resize(300, 200));
  // A flat tile of set pixels, and a block with three set pixels.
  CFillInfo<TBpp1> set{kFillSet, 255, TBpp1(1)};
  base.Fill(&set, 128, 0, 128, 128);
  base.PixelSet(10, 150, TBpp1(1));
  base.PixelSet(11, 150, TBpp1(1));
  base.PixelSet(10, 151, TBpp1(1));
  CMipmapTileOneBit chain;
  chain.SetBase(&base);
  ASSERT_TRUE(chain.Resize());
  ASSERT_TRUE(chain.Update());
  const CImageTile8* l1 = chain.Level(1);
  EXPECT_EQ(l1->PixelGet(5, 75).v, 192);
  for (int y = 0; y < 64; ++y) {
    for (int x = 64; x < 128; ++x) ASSERT_EQ(l1->PixelGet(x, y).v, 255) << x << "," << y;
  }
  EXPECT_EQ(l1->PixelGet(63, 0).v, 0);
  ExpectLevelsEqualReference(chain, ReferenceChain<CMipmapTileOneBit>(base, 7, false));
}

TEST(MipmapChain, LoopChainRebuild) {
  SRand(4);
  CImageTile8 base;
  ASSERT_TRUE(base.Resize(300, 260));
  for (int i = 0; i < 3000; ++i) base.PixelSet(Rand() % 300, Rand() % 260, TBpp8(static_cast<uint8_t>(Rand())));
  CMipmapTileLoop8 chain;
  chain.SetBase(&base);
  ASSERT_TRUE(chain.Resize());
  ASSERT_TRUE(chain.Update());
  ExpectLevelsEqualReference(chain, ReferenceChain<CMipmapChain<CImageTile8, CImageTile8, 7, true>>(base, 7, true));
}

// ---------------------------------------------------------------------------
// Partial rebuilds

// Random edits of the base, each followed by a partial rebuild over the edited
// rectangle; the levels must equal a full rebuild of the same base bit for bit.
template <class TChain, class TTile>
void PartialEqualsFull(int w, int h, uint32_t seed, const std::function<void(TTile&, NRECT&)>& edit) {
  SRand(seed);
  TTile base;
  ASSERT_TRUE(base.Resize(w, h));
  TChain partial, full;
  partial.SetBase(&base);
  full.SetBase(&base);
  ASSERT_TRUE(partial.Resize());
  ASSERT_TRUE(full.Resize());
  ASSERT_TRUE(partial.Update());
  for (int step = 0; step < 60; ++step) {
    NRECT r;
    edit(base, r);
    partial.Update(r.x, r.y, r.width, r.height, 7);
    if (step % 20 == 19) {
      ASSERT_TRUE(full.Update());
      ExpectLevelsEqual(partial, full, "partial vs full");
    }
  }
}

// A rectangle of a random kind: a few pixels, a small area, or a large one.
NRECT RandomRect(int w, int h) {
  const int kind = Rand() % 3;
  const int rw = kind == 0 ? 1 + Rand() % 3 : kind == 1 ? 1 + Rand() % 100 : 100 + Rand() % 400;
  const int rh = kind == 0 ? 1 + Rand() % 3 : kind == 1 ? 1 + Rand() % 100 : 100 + Rand() % 300;
  return NRECT(Rand() % (w + 40) - 20, Rand() % (h + 40) - 20, rw, rh);
}

TEST(MipmapChain, PartialRebuildEqualsFullRebuild32) {
  PartialEqualsFull<CMipmapTile32, CImageTile32>(1000, 600, 1, [](CImageTile32& base, NRECT& r) {
    r = RandomRect(base.Width(), base.Height());
    switch (Rand() % 4) {
      case 0: {  // paint or erase a rectangle
        CFillInfo<TBpp32> fill{kFillSet, 255, RandomPixel32()};
        base.Fill(&fill, r.x, r.y, r.width, r.height);
        break;
      }
      case 1: {  // scattered pixels inside the rectangle
        for (int i = 0; i < 50; ++i) {
          base.PixelSet(r.x + Rand() % r.width, r.y + Rand() % r.height, RandomPixel32());
        }
        break;
      }
      case 2: {  // a whole tile deleted
        const int c = Rand() % base.Cols(), row = Rand() % base.Rows();
        base.TileDelete(c, row);
        r = NRECT(c * 128, row * 128, 128, 128);
        break;
      }
      default: {  // a whole tile made flat
        const int c = Rand() % base.Cols(), row = Rand() % base.Rows();
        CFillInfo<TBpp32> fill{kFillSet, 255, RandomPixel32()};
        base.Fill(&fill, c * 128, row * 128, 128, 128);
        r = NRECT(c * 128, row * 128, 128, 128);
        break;
      }
    }
  });
}

TEST(MipmapChain, PartialRebuildEqualsFullRebuild8) {
  PartialEqualsFull<CMipmapTile8, CImageTile8>(777, 513, 2, [](CImageTile8& base, NRECT& r) {
    r = RandomRect(base.Width(), base.Height());
    if (Rand() % 2) {
      CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(static_cast<uint8_t>(Rand() % 3 ? Rand() : 0))};
      base.Fill(&fill, r.x, r.y, r.width, r.height);
    } else {
      for (int i = 0; i < 50; ++i) {
        base.PixelSet(r.x + Rand() % r.width, r.y + Rand() % r.height, TBpp8(static_cast<uint8_t>(Rand())));
      }
    }
  });
}

TEST(MipmapChain, PartialRebuildEqualsFullRebuild1) {
  PartialEqualsFull<CMipmapTileOneBit, CImageTile1>(640, 400, 3, [](CImageTile1& base, NRECT& r) {
    r = RandomRect(base.Width(), base.Height());
    if (Rand() % 2) {
      CFillInfo<TBpp1> fill{kFillSet, 255, TBpp1(static_cast<uint8_t>(Rand() & 1))};
      base.Fill(&fill, r.x, r.y, r.width, r.height);
    } else {
      for (int i = 0; i < 50; ++i) {
        base.PixelSet(r.x + Rand() % r.width, r.y + Rand() % r.height, TBpp1(static_cast<uint8_t>(Rand() & 1)));
      }
    }
  });
}

// Rebuilds recorded for later give the levels (and level tiles) that rebuilding
// at once gives, whenever they are read: strokes of small overlapping rectangles,
// erasures, rectangles off the edges and the occasional large one.
TEST(MipmapChain, RecordedRebuildsEqualImmediateOnes) {
  SRand(21);
  // Odd sizes whose levels are raised to even sizes, and a base of about one tile.
  for (const auto& [bw, bh] : {std::pair{1001, 703}, std::pair{1237, 515}, std::pair{131, 129}}) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(bw, bh));
    CMipmapTile32 now, later;
    now.SetBase(&base);
    later.SetBase(&base);
    ASSERT_TRUE(now.Resize());
    ASSERT_TRUE(later.Resize());
    for (int step = 0; step < 400; ++step) {
      NRECT r;
      if (step % 50 == 49) {
        r = NRECT(Rand() % bw - 50, Rand() % bh - 50, 150 + Rand() % 300, 150 + Rand() % 300);
      } else if (step % 7 == 3) {
        // Against the right or bottom edge.
        r = step % 2 ? NRECT(bw - 1 - Rand() % 9, Rand() % bh, 1 + Rand() % 20, 1 + Rand() % 20)
                     : NRECT(Rand() % bw, bh - 1 - Rand() % 9, 1 + Rand() % 20, 1 + Rand() % 20);
      } else {
        // A dab-sized rectangle walking across the image, sometimes past its edges.
        r = NRECT((step * 7) % (bw + 40) - 20,
                  bh / 2 + static_cast<int>(bh / 3 * std::sin(step * 0.05)) + Rand() % 9, 1 + Rand() % 30,
                  1 + Rand() % 30);
      }
      CFillInfo<TBpp32> fill{kFillSet, 255, Rand() % 5 ? RandomPixel32() : TBpp32()};
      base.Fill(&fill, r.x, r.y, r.width, r.height);
      now.Update(r.x, r.y, r.width, r.height, 7);
      later.UpdateLater(r.x, r.y, r.width, r.height);
      if (step % 100 == 99) {
        ExpectLevelsEqual(later, now, "recorded vs immediate");
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(CountTiles(*later.Level(k)), CountTiles(*now.Level(k))) << k;
      }
    }
  }
}

// Levels read from several threads at once see the recorded rebuilds done once.
TEST(MipmapChain, RecordedRebuildsSettleOnceUnderConcurrentReads) {
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(600, 400));
  CMipmapTile32 now, later;
  now.SetBase(&base);
  later.SetBase(&base);
  ASSERT_TRUE(now.Resize());
  ASSERT_TRUE(later.Resize());
  for (int i = 0; i < 60; ++i) {
    CFillInfo<TBpp32> fill{kFillSet, 255,
                           TBpp32(10, 20, static_cast<uint8_t>(3 * i), static_cast<uint8_t>(100 + i))};
    base.Fill(&fill, 5 * i, 3 * i, 20, 20);
    now.Update(5 * i, 3 * i, 20, 20, 7);
    later.UpdateLater(5 * i, 3 * i, 20, 20);
  }
  std::vector<std::thread> readers;
  std::vector<uint32_t> seen(8);
  for (int t = 0; t < 8; ++t) {
    readers.emplace_back([&later, &seen, t] {
      seen[t] = later.Level(1 + t % 7)->PixelGet(60 >> (t % 7), 40 >> (t % 7)).Word();
    });
  }
  for (auto& th : readers) th.join();
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(seen[t], now.Level(1 + t % 7)->PixelGet(60 >> (t % 7), 40 >> (t % 7)).Word()) << t;
  }
  ExpectLevelsEqual(later, now, "after concurrent reads");
}

TEST(MipmapChain, PartialRebuildOfErasedPixelsAllocatesNothing) {
  CImageTile8 base;
  ASSERT_TRUE(base.Resize(512, 512));
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(200)};
  base.Fill(&fill, 10, 10, 20, 20);
  CMipmapTile8 chain;
  chain.SetBase(&base);
  ASSERT_TRUE(chain.Resize());
  ASSERT_TRUE(chain.Update());
  int before[8];
  for (int k = 1; k <= 7; ++k) before[k] = CountTiles(*chain.Level(k));
  EXPECT_EQ(chain.Level(1)->PixelGet(10, 10).v, 200);

  fill.color = TBpp8(0);
  base.Fill(&fill, 10, 10, 20, 20);
  ASSERT_TRUE(chain.Update(10, 10, 20, 20, 7));
  EXPECT_EQ(chain.Level(1)->PixelGet(10, 10).v, 0);
  EXPECT_EQ(chain.Level(7)->PixelGet(0, 0).v, 0);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(CountTiles(*chain.Level(k)), before[k]) << k;

  // A large zero rectangle over areas with no level tiles creates none either.
  ASSERT_TRUE(chain.Update(0, 0, 512, 512, 7));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(CountTiles(*chain.Level(k)), before[k]) << k;
  EXPECT_FALSE(chain.Update(600, 0, 10, 10, 7));
}

TEST(MipmapChain, RectangleWithAnOddStartReducesWholeBlocks) {
  // Pixels at the last column and row of a tile: a block starting at an odd
  // position would pair them with the next tile's memory.
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(256, 256));
  for (int i = 0; i < 256; ++i) {
    base.PixelSet(127, i, Bpp32(0xFF00FF00));
    base.PixelSet(i, 127, Bpp32(0xFF0000FF));
  }
  CMipmapTile32 partial, full;
  partial.SetBase(&base);
  full.SetBase(&base);
  ASSERT_TRUE(partial.Resize());
  ASSERT_TRUE(full.Resize());
  ASSERT_TRUE(full.Update());
  partial.CreateMipmap(partial.Level(1), &base, 127, 127, 3, 3);
  partial.CreateMipmap(partial.Level(1), &base, 127, 0, 1, 256);
  partial.CreateMipmap(partial.Level(1), &base, 0, 127, 256, 1);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      ASSERT_EQ(partial.Level(1)->PixelGet(x, y).Word(), full.Level(1)->PixelGet(x, y).Word()) << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------
// Copy, Clear, Fill

// Levels rebuilt while memory ran out lack tiles: they stay stale, and a read once
// memory is back makes them whole, whether the base was marked stale (a page just
// read) or its changes recorded (a stroke's dabs), wherever the shortage began.
TEST(MipmapChain, LevelsRebuiltShortStayStaleUntilMadeWhole) {
  SRand(33);
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(700, 520));
  // Ink on the left only, so that the dabs below make new level tiles.
  for (int i = 0; i < 3000; ++i) base.PixelSet(Rand() % 256, Rand() % 520, RandomPixel32());
  for (const bool recorded : {false, true}) {
    int staleRuns = 0;
    for (const int skip : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message()
                   << (recorded ? "recorded" : "stale") << ", failing from call " << skip);
      CMipmapTile32 chain;
      chain.SetBase(&base);
      ASSERT_TRUE(chain.Resize());
      std::vector<NRECT> dabs;
      if (recorded) {
        ASSERT_TRUE(chain.Update());
        for (int i = 0; i < 6; ++i) {
          dabs.emplace_back(40 + 105 * i, 30 + 80 * i, 90, 90);
          CFillInfo<TBpp32> fill{kFillSet, 255, RandomPixel32()};
          base.Fill(&fill, dabs.back().x, dabs.back().y, dabs.back().width, dabs.back().height);
        }
      }
      NImageMallocFailNext(1 << 20, skip);
      for (const NRECT& r : dabs) chain.UpdateLater(r.x, r.y, r.width, r.height);
      if (!recorded) chain.MarkStaleAll();
      bool stale = false;
      for (int k = 1; k <= CMipmapTile32::kLevels; ++k) chain.Level(k);
      for (int k = 1; k <= CMipmapTile32::kLevels; ++k) stale = stale || !chain.LevelCurrent(k);
      NImageMallocFailNext(0);
      staleRuns += stale;
      CMipmapTile32 whole;
      whole.SetBase(&base);
      ASSERT_TRUE(whole.Resize());
      ASSERT_TRUE(whole.Update());
      ExpectLevelsEqual(chain, whole, "after the shortage");
      for (int k = 1; k <= CMipmapTile32::kLevels; ++k) EXPECT_TRUE(chain.LevelCurrent(k)) << k;
    }
    // Premise: the shortage met the rebuilds.
    EXPECT_GT(staleRuns, 0) << (recorded ? "recorded" : "stale");
  }
}

// An immediate update that runs out of memory leaves the levels it could not make
// stale, from the first one short upward, so that a read once memory is back gives
// the levels a whole rebuild gives, whichever form of update it was and whichever
// allocation failed.
TEST(MipmapChain, LevelsUpdatedShortAtOnceStayStaleUntilMadeWhole) {
  SRand(34);
  CImageTile32 base;
  ASSERT_TRUE(base.Resize(700, 520));
  // Ink on the left only, so that the change below makes new tiles in the levels.
  for (int i = 0; i < 3000; ++i) base.PixelSet(Rand() % 256, Rand() % 520, RandomPixel32());
  const NRECT small(520, 300, 90, 90);   // rebuilt span by span
  const NRECT large(300, 40, 400, 480);  // rebuilt tile by tile
  struct TForm {
    const char* name;
    NRECT changed;
    std::function<void(CMipmapTile32&)> update;
  };
  const int levels = CMipmapTile32::kLevels;
  const TForm forms[] = {
      {"Update()", large, [](CMipmapTile32& c) { c.Update(); }},
      {"Update(i) level by level", large,
       [](CMipmapTile32& c) {
         for (int i = 0; i < levels; ++i) c.Update(i);
       }},
      {"Update(rect) small", small,
       [&](CMipmapTile32& c) { c.Update(small.x, small.y, small.width, small.height, levels); }},
      {"Update(rect) large", large,
       [&](CMipmapTile32& c) { c.Update(large.x, large.y, large.width, large.height, levels); }},
      {"UpdateBands(rect)", large,
       [&](CMipmapTile32& c) { c.UpdateBands(large.x, large.y, large.width, large.height, levels); }},
  };
  for (const TForm& form : forms) {
    CImageTile32 page;
    ASSERT_TRUE(page.Copy(base));
    CMipmapTile32 before;
    before.SetBase(&page);
    ASSERT_TRUE(before.Resize());
    ASSERT_TRUE(before.Update());
    CFillInfo<TBpp32> fill{kFillSet, 255, TBpp32(10, 200, 30, 255)};
    page.Fill(&fill, form.changed.x, form.changed.y, form.changed.width, form.changed.height);
    CMipmapTile32 whole;
    whole.SetBase(&page);
    ASSERT_TRUE(whole.Resize());
    ASSERT_TRUE(whole.Update());
    int shortRuns = 0;
    for (const int skip : {0, 1, 3}) {
      for (const int count : {1, 1 << 20}) {
        SCOPED_TRACE(::testing::Message()
                     << form.name << ", failing " << count << " calls from call " << skip);
        // The levels of the page before the change.
        CMipmapTile32 chain;
        chain.SetBase(&page);
        chain.Copy(before);
        const uint64_t shortages = MemoryShortageCount();
        NImageMallocFailNext(count, skip);
        form.update(chain);
        NImageMallocFailNext(0);
        shortRuns += MemoryShortageCount() != shortages;
        ExpectLevelsEqual(chain, whole, "after the shortage");
        for (int k = 1; k <= levels; ++k) EXPECT_TRUE(chain.LevelCurrent(k)) << k;
      }
    }
    // Premise: the shortage met the update.
    EXPECT_GT(shortRuns, 0) << form.name;
  }
}

TEST(MipmapChain, CopyClearAndFill) {
  CImageTile8 base;
  ASSERT_TRUE(base.Resize(300, 300));
  base.PixelSet(0, 0, TBpp8(100));
  CMipmapTile8 a, b;
  a.SetBase(&base);
  ASSERT_TRUE(a.Resize());
  ASSERT_TRUE(a.Update());
  b.Copy(a);
  EXPECT_EQ(b.Level(1)->Width(), 150);
  EXPECT_EQ(b.Level(1)->PixelGet(0, 0).v, 25);
  EXPECT_EQ(b.Level(2)->PixelGet(0, 0).v, 6);

  a.Clear();
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(CountTiles(*a.Level(k)), 0);

  a.Fill(TBpp8(9));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(a.Level(k)->PixelGet(0, 0).v, 9) << k;
  a.Fill(TBpp8(0));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(CountTiles(*a.Level(k)), 0);
}

}  // namespace
}  // namespace sarn
