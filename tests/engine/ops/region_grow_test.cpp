#include "engine/ops/region_grow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

// Square dilation (kMax) or erosion with the outside at 0, straight from the
// definition, one axis after the other (a square window is the product of the two).
CImage8 Reference(const CImageTile8& m, int n, bool kMax) {
  const int W = m.Width(), H = m.Height();
  auto at = [&](const std::vector<int>& img, int x, int y) {
    return (x >= 0 && y >= 0 && x < W && y < H) ? img[static_cast<size_t>(y) * W + x] : 0;
  };
  std::vector<int> src(static_cast<size_t>(W) * H), mid(src.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) src[static_cast<size_t>(y) * W + x] = m.PixelGet(x, y).v;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int v = kMax ? 0 : 255;
      for (int i = x - n; i <= x + n; ++i) v = kMax ? std::max(v, at(src, i, y)) : std::min(v, at(src, i, y));
      mid[static_cast<size_t>(y) * W + x] = v;
    }
  CImage8 out(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int v = kMax ? 0 : 255;
      for (int j = y - n; j <= y + n; ++j) v = kMax ? std::max(v, at(mid, x, j)) : std::min(v, at(mid, x, j));
      out.PixelSetNC(x, y, TBpp8(static_cast<uint8_t>(v)));
    }
  return out;
}

void ExpectSame(const CImageTile8& m, const CImage8& want) {
  int bad = 0;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x)
      if (m.PixelGet(x, y).v != want.PixelGet(x, y).v && ++bad < 5)
        ADD_FAILURE() << "at " << x << "," << y << ": " << int(m.PixelGet(x, y).v) << " want "
                      << int(want.PixelGet(x, y).v);
  EXPECT_EQ(bad, 0);
}

// Extend and Shrink of a copy of m by n give the dilation and erosion expected.
void ExpectMorphology(const CImageTile8& m, int n, const CImage8& dil, const CImage8& ero,
                      ProgressCallback progress) {
  CImageTile8 a;
  a.Copy(m);
  ASSERT_TRUE(Extend(a, n, progress));
  ExpectSame(a, dil);
  CImageTile8 b;
  b.Copy(m);
  ASSERT_TRUE(Shrink(b, n, progress));
  ExpectSame(b, ero);
}

// Every seed-fill case runs on the flat road and on the tile road.
class SeedFill : public ::testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override {
    saved_ = SeedFillFlatLimit();
    SetSeedFillFlatLimit(GetParam());
  }
  void TearDown() override { SetSeedFillFlatLimit(saved_); }
  int64_t saved_ = 0;
};
INSTANTIATE_TEST_SUITE_P(Roads, SeedFill, ::testing::Values(int64_t(1) << 26, int64_t(0)));

TEST_P(SeedFill, FillsTheFourConnectedRegionOnly) {
  // Two cells touching at a corner are separate regions.
  CImageTile8 ref;
  ref.Resize(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x < 20) == (y < 15)) ref.PixelSet(x, y, TBpp8(9));
  CImageTile8 mask;
  mask.Resize(40, 30);
  ASSERT_TRUE(FillBucket(ref, mask, 2, 2, TBpp8(255), nullptr));
  EXPECT_EQ(testing::CountNonZero(mask), 20 * 15);
  EXPECT_EQ(mask.PixelGet(25, 20).v, 0);
  // A second seed in the same region changes nothing.
  ASSERT_TRUE(FillBucket(ref, mask, 5, 5, TBpp8(255), nullptr));
  EXPECT_EQ(testing::CountNonZero(mask), 20 * 15);
  // Outside: false and untouched.
  EXPECT_FALSE(FillBucket(ref, mask, 40, 0, TBpp8(255), nullptr));
  EXPECT_FALSE(FillBucket(ref, mask, -1, 0, TBpp8(255), nullptr));
}

TEST_P(SeedFill, FollowsAOnePixelChannelInTheLastColumnAndHonoursTheClip) {
  // A wall everywhere except the last column and the top row: a spiral-free snake.
  CImageTile1 ref;
  ref.Resize(130, 50);
  for (int y = 1; y < 50; ++y)
    for (int x = 0; x < 129; ++x) ref.PixelSet(x, y, TBpp1(1));
  CImageTile8 mask;
  mask.Resize(130, 50);
  ASSERT_TRUE(FillBucket(ref, mask, 0, 0, TBpp8(255), nullptr));
  EXPECT_EQ(testing::CountNonZero(mask), 130 + 49);
  EXPECT_EQ(mask.PixelGet(129, 49).v, 255);

  CImageTile8 clipped;
  clipped.Resize(130, 50);
  const NRECT clip(10, 0, 20, 1);
  ASSERT_TRUE(FillBucket(ref, clipped, 15, 0, TBpp8(255), &clip));
  EXPECT_EQ(testing::CountNonZero(clipped), 20);
  EXPECT_EQ(clipped.PixelGet(9, 0).v, 0);
  EXPECT_EQ(clipped.PixelGet(30, 0).v, 0);
}

TEST_P(SeedFill, TransparentPixelsAreOneRegionOnlyForFillBucket32) {
  CImageTile32 ref;
  ref.Resize(20, 1);
  for (int x = 0; x < 20; ++x) ref.PixelSet(x, 0, Bpp32(x < 10 ? 0x00000000u : 0x00FF0000u));
  CImageTile8 a, b;
  a.Resize(20, 1);
  b.Resize(20, 1);
  FillBucket32(ref, a, 0, 0, TBpp8(255), nullptr);
  FillBucket(ref, b, 0, 0, TBpp8(255), nullptr);
  EXPECT_EQ(testing::CountNonZero(a), 20);
  EXPECT_EQ(testing::CountNonZero(b), 10);
}

TEST_P(SeedFill, CompositeRowsAgreeWithTheLayerOnAOpaqueLayer) {
  testing::COpsDoc d(150, 140, kLayer32bpp);
  for (int y = 0; y < 140; ++y) d.Layer()->img32.PixelSet(70, y, Bpp32(0xFF000000));
  d.doc.ClearCache();
  CImageTile8 mask;
  mask.Resize(150, 140);
  ASSERT_TRUE(FillBucketFast(&d.doc, mask, 149, 10, TBpp8(255), false, nullptr));
  d.doc.ClearCache();
  EXPECT_EQ(testing::CountNonZero(mask), 79 * 140);
  EXPECT_EQ(mask.PixelGet(71, 139).v, 255);
  EXPECT_EQ(mask.PixelGet(70, 0).v, 0);
}

// An area large enough that the flat road builds its rows and writes the mask back
// on the worker threads: the same region as the tile road, which walks the tiles
// pixel by pixel on this thread, for line art in bits and in the composite, with a
// clip and with pixels the mask already holds.
TEST(SeedFillThreads, LargeAreasGiveTheRegionOfThePlainWalk) {
  const int64_t saved = SeedFillFlatLimit();
  testing::COpsDoc d(1000, 700, kLayer1bpp);
  CImageTile1& art = d.Layer()->img1;
  SRand(3);
  for (int k = 0; k < 900; ++k) {
    const int x = Rand() % 1000, y = Rand() % 700, len = 5 + Rand() % 200;
    const bool across = k & 1;
    for (int j = 0; j < len; ++j) art.PixelSet(across ? x + j : x, across ? y : y + j, TBpp1(1));
  }
  const NRECT clip(50, 40, 870, 600);
  for (const NRECT* c : {static_cast<const NRECT*>(nullptr), &clip}) {
    for (int seed = 0; seed < 3; ++seed) {
      int x = 100 + seed * 311;
      const int y = 90 + seed * 201;
      while (art.PixelGet(x, y).Bit()) ++x;  // a seed on the paper
      SCOPED_TRACE(seed);
      CImageTile8 plain, flat, merged;
      for (CImageTile8* m : {&plain, &flat, &merged}) {
        m->Resize(1000, 700);
        // A patch the mask already holds stops the fill there.
        for (int j = 300; j < 310; ++j)
          for (int i = 0; i < 1000; ++i) m->PixelSet(i, j, TBpp8(j == 305 ? 7 : 0));
      }
      SetSeedFillFlatLimit(0);
      ASSERT_TRUE(FillBucket(art, plain, x, y, TBpp8(255), c));
      SetSeedFillFlatLimit(int64_t(1) << 26);
      ASSERT_TRUE(FillBucket(art, flat, x, y, TBpp8(255), c));
      ASSERT_TRUE(FillBucketFast(&d.doc, merged, x, y, TBpp8(255), false, c));
      d.doc.ClearCache();
      const CImage8 want = [&] {
        CImage8 img(1000, 700);
        for (int yy = 0; yy < 700; ++yy)
          for (int xx = 0; xx < 1000; ++xx) img.PixelSetNC(xx, yy, plain.PixelGet(xx, yy));
        return img;
      }();
      EXPECT_GT(testing::CountNonZero(plain), 1100);  // the row held beforehand is 1000
      ExpectSame(flat, want);
      ExpectSame(merged, want);
    }
  }
  SetSeedFillFlatLimit(saved);
}

// The composite of many layers: the threaded road, which matches rows as they are
// composed and joins the rest of a large region as runs on the worker threads,
// gives byte for byte the mask of the tile road, which walks the composite pixel
// by pixel on this thread. Layers of every depth, a hidden one, translucent ones and
// an empty one; seeds at tile corners and edges and inside, with and without a
// clip that cuts tiles.
TEST(SeedFillThreads, MergedLayersGiveTheMaskOfThePixelWalk) {
  const int64_t saved = SeedFillFlatLimit();
  constexpr int W = 700, H = 1300;
  testing::COpsDoc d(W, H, kLayer1bpp);
  SRand(29);
  auto strokes = [&](CImageTile1& img, int count) {
    for (int k = 0; k < count; ++k) {
      const int x = Rand() % W, y = Rand() % H, len = 5 + Rand() % 300;
      const bool across = k & 1;
      for (int j = 0; j < len; ++j) img.PixelSet(across ? x + j : x, across ? y : y + j, TBpp1(1));
    }
  };
  strokes(d.Layer()->img1, 60);
  d.Layer()->OnUpdate();
  int index = 0;
  // Soft ink at two strengths.
  CMangaLayer* grey = d.doc.AddLayer8(&index, false);
  for (int k = 0; k < 40; ++k) {
    const int x = Rand() % W, y = Rand() % H, v = k % 2 ? 255 : 100;
    for (int j = 0; j < 30; ++j)
      for (int i = 0; i < 30; ++i) grey->img8.PixelSet(x + i, y + j, TBpp8(static_cast<uint8_t>(v)));
  }
  grey->OnUpdate();
  // Colour, opaque and translucent.
  CMangaLayer* colour = d.doc.AddLayer32(&index, false, false);
  for (int k = 0; k < 40; ++k) {
    const int x = Rand() % W, y = Rand() % H;
    const TBpp32 c = Bpp32(k % 2 ? 0xFF20A040u : 0x80C02010u);
    for (int j = 0; j < 25; ++j)
      for (int i = 0; i < 40; ++i) colour->img32.PixelSet(x + i, y + j, c);
  }
  colour->OnUpdate();
  // Hidden: its walls must not count.
  CMangaLayer* hidden = d.doc.AddLayer1(&index, false);
  strokes(hidden->img1, 2000);
  hidden->visible = false;
  hidden->OnUpdate();
  // Red line art at half opacity, and red line art at full opacity.
  CMangaLayer* half = d.doc.AddLayer1(&index, false);
  strokes(half->img1, 25);
  half->color = Bpp32(0xFFE01010u);
  half->alpha = 128;
  half->OnUpdate();
  CMangaLayer* red = d.doc.AddLayer1(&index, false);
  strokes(red->img1, 25);
  red->color = Bpp32(0xFFE01010u);
  red->OnUpdate();
  // Empty and active.
  d.doc.AddLayer32(&index, false, false);
  d.doc.SetActive(index);
  d.doc.ClearCache();

  const NRECT clip(100, 130, 512, 1100);  // rows of whole 64-pixel words
  std::vector<std::array<int, 2>> seeds = {{0, 0}, {127, 127}, {128, 128}, {127, 640}, {256, 1151}, {W - 1, H - 1}, {350, 700}};
  // And a seed inside the clip on the paper around the corner, whose region reaches
  // the clip's edges.
  {
    CImageTile8 paper;
    paper.Resize(W, H);
    ASSERT_TRUE(FillBucketFast(&d.doc, paper, 0, 0, TBpp8(255), false, nullptr));
    d.doc.ClearCache();
    int x = clip.x;
    while (x < clip.Right() && paper.PixelGet(x, 700).v == 0) ++x;
    ASSERT_LT(x, clip.Right());
    seeds.push_back({x, 700});
  }
  int large = 0;
  for (const NRECT* c : {static_cast<const NRECT*>(nullptr), &clip}) {
    for (const auto& s : seeds) {
      SCOPED_TRACE(::testing::Message() << "seed " << s[0] << "," << s[1] << (c ? " clipped" : ""));
      CImageTile8 plain, flat;
      plain.Resize(W, H);
      flat.Resize(W, H);
      SetSeedFillFlatLimit(0);
      const bool plainDone = FillBucketFast(&d.doc, plain, s[0], s[1], TBpp8(255), false, c);
      d.doc.ClearCache();
      SetSeedFillFlatLimit(int64_t(1) << 26);
      EXPECT_EQ(FillBucketFast(&d.doc, flat, s[0], s[1], TBpp8(255), false, c), plainDone);
      d.doc.ClearCache();
      EXPECT_EQ(testing::Snapshot(flat), testing::Snapshot(plain));
      if (testing::CountNonZero(plain) > (c ? clip.width * clip.height : W * H) / 8) ++large;
    }
  }
  // Some regions are large enough for the rows to be joined on the worker threads.
  EXPECT_GE(large, 5);
  SetSeedFillFlatLimit(saved);
}

TEST(Morphology, ExtendOfOnePixelIsASquareClippedToTheImage) {
  struct TCase {
    int x, y, n;
  };
  const TCase cases[] = {{100, 100, 3}, {127, 128, 5}, {1, 2, 4}, {199, 149, 10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.n);
    CImageTile8 m;
    m.Resize(200, 150);
    m.PixelSet(c.x, c.y, TBpp8(255));
    ASSERT_TRUE(Extend(m, c.n, nullptr));
    const int w = std::min(199, c.x + c.n) - std::max(0, c.x - c.n) + 1;
    const int h = std::min(149, c.y + c.n) - std::max(0, c.y - c.n) + 1;
    EXPECT_EQ(testing::CountNonZero(m), w * h);
    EXPECT_EQ(m.PixelGet(std::max(0, c.x - c.n), std::max(0, c.y - c.n)).v, 255);
  }
}

TEST(Morphology, RandomMasksMatchTheWindowDefinition) {
  SRand(7);
  for (int n : {0, 1, 3, 40, 130}) {
    SCOPED_TRACE(n);
    CImageTile8 m;
    m.Resize(300, 170);
    for (int k = 0; k < 60; ++k) {
      const int x = Rand() % 300, y = Rand() % 170;
      for (int j = 0; j < 6; ++j) m.PixelSet(x + j, y, TBpp8(static_cast<uint8_t>(1 + Rand() % 255)));
    }
    for (int y = 0; y < 128; ++y)
      for (int x = 128; x < 256; ++x) m.PixelSet(x, y, TBpp8(255));
    ExpectMorphology(m, n, Reference(m, n, true), Reference(m, n, false), nullptr);
  }
}

bool KeepGoing(CProgressCallbackInfo) { return true; }

// A mask of many tiles goes through the worker threads (in one go without a progress
// callback, in chunks with one) and must match the definition all the same: full
// tiles, empty tiles, soft values and content on the image borders.
TEST(Morphology, ThreadedPassesOverManyTilesMatchTheWindowDefinition) {
  SRand(11);
  CImageTile8 m;
  m.Resize(900, 650);
  for (int k = 0; k < 400; ++k) {
    const int x = Rand() % 900, y = Rand() % 650, len = 1 + Rand() % 40;
    const auto v = static_cast<uint8_t>(k % 3 == 0 ? 1 + Rand() % 254 : 255);
    for (int j = 0; j < len; ++j) m.PixelSet(x + j, y + (j % 3), TBpp8(v));
  }
  for (int y = 256; y < 384; ++y)
    for (int x = 384; x < 640; ++x) m.PixelSet(x, y, TBpp8(255));
  for (int y = 0; y < 650; ++y) m.PixelSet(899, y, TBpp8(255));
  for (int n : {1, 3, 9, 33}) {
    SCOPED_TRACE(n);
    const CImage8 dil = Reference(m, n, true);
    const CImage8 ero = Reference(m, n, false);
    for (ProgressCallback progress : {ProgressCallback(nullptr), ProgressCallback(&KeepGoing)})
      ExpectMorphology(m, n, dil, ero, progress);
  }
}

TEST(Morphology, ShrinkOfAFullMaskInsetsEveryBorderAndBitsWork) {
  CImageTile1 bits;
  bits.Resize(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) bits.PixelSet(x, y, TBpp1(1));
  ASSERT_TRUE(Shrink(bits, 10, nullptr));
  EXPECT_EQ(testing::CountNonZero(bits), 180 * 130);
  EXPECT_EQ(bits.PixelGet(10, 10).Bit(), 1);
  EXPECT_EQ(bits.PixelGet(9, 10).Bit(), 0);
  EXPECT_EQ(bits.PixelGet(189, 139).Bit(), 1);
  EXPECT_EQ(bits.PixelGet(190, 139).Bit(), 0);
  ASSERT_TRUE(Extend(bits, 3, nullptr));
  EXPECT_EQ(testing::CountNonZero(bits), 186 * 136);
}

// Every tile slot of two images: present in both or in neither, with equal bytes.
void ExpectSameTiles(const CImageTile8& a, const CImageTile8& b) {
  ASSERT_EQ(a.Cols(), b.Cols());
  ASSERT_EQ(a.Rows(), b.Rows());
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* x = a.TileBits(c, r);
      const unsigned char* y = b.TileBits(c, r);
      ASSERT_EQ(x != nullptr, y != nullptr) << "tile " << c << "," << r;
      if (x) ASSERT_EQ(std::vector<unsigned char>(x, x + 128 * 128), std::vector<unsigned char>(y, y + 128 * 128))
          << "tile " << c << "," << r;
    }
}

// Reaches up to a tile go tile by tile, longer ones by whole rows and columns; the
// two must leave the same tiles with the same bytes. The masks mix tiles of 255
// beside partial and missing ones, runs across tile edges and content on the image
// edges, on an image that ends inside its last tiles and on one that ends on a tile
// edge.
TEST(Morphology, TheTileRoadLeavesTheTilesOfTheRowRoad) {
  const int saved = MorphTileLimit();
  SRand(5);
  for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{768, 640}}) {
    CImageTile8 m;
    m.Resize(w, h);
    for (int k = 0; k < 300; ++k) {
      const int x = Rand() % w, y = Rand() % h, len = 1 + Rand() % 200;
      const auto v = static_cast<uint8_t>(k % 5 == 0 ? 1 + Rand() % 254 : 255);
      for (int j = 0; j < len; ++j) m.PixelSet(x + j, y + (j % 2), TBpp8(v));
    }
    // Blocks of whole tiles of 255, one of them on the image's corner, with a hole.
    for (const auto& [c0, r0, c1, r1] : {std::array{1, 1, 4, 3}, std::array{5, 3, 8, 6}})
      for (int y = r0 * 128; y < std::min(h, r1 * 128); ++y)
        for (int x = c0 * 128; x < std::min(w, c1 * 128); ++x) m.PixelSet(x, y, TBpp8(255));
    m.PixelSet(2 * 128 + 60, 2 * 128 + 3, TBpp8(0));
    // A tile that exists but holds nothing.
    m.TileAlloc(0, 4);
    for (int n : {1, 3, 64, 127, 128}) {
      for (bool dilate : {true, false}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h << " n " << n << (dilate ? " extend" : " shrink"));
        CImageTile8 tiled, rowed;
        tiled.Copy(m);
        rowed.Copy(m);
        SetMorphTileLimit(128);
        ASSERT_TRUE(dilate ? Extend(tiled, n, nullptr) : Shrink(tiled, n, nullptr));
        SetMorphTileLimit(0);
        ASSERT_TRUE(dilate ? Extend(rowed, n, nullptr) : Shrink(rowed, n, nullptr));
        SetMorphTileLimit(saved);
        ExpectSameTiles(tiled, rowed);
        if (n == 3) ExpectSame(tiled, Reference(m, n, dilate));
      }
    }
  }
  SetMorphTileLimit(saved);
}

// Longer reaches than a tile still match the definition (they take the other road).
TEST(Morphology, ReachesBeyondATileMatchTheDefinition) {
  SRand(9);
  CImageTile8 m;
  m.Resize(420, 300);
  for (int k = 0; k < 20; ++k) m.PixelSet(Rand() % 420, Rand() % 300, TBpp8(static_cast<uint8_t>(1 + Rand() % 255)));
  for (int y = 128; y < 256; ++y)
    for (int x = 0; x < 128; ++x) m.PixelSet(x, y, TBpp8(255));
  for (int n : {129, 150}) {
    SCOPED_TRACE(n);
    ExpectMorphology(m, n, Reference(m, n, true), Reference(m, n, false), nullptr);
  }
}

bool CancelAlways(CProgressCallbackInfo) { return false; }

TEST(Morphology, ACancelInTheFirstPassLeavesTheMaskAsItWas) {
  const int saved = MorphTileLimit();
  for (int limit : {128, 0}) {
    SCOPED_TRACE(limit);
    SetMorphTileLimit(limit);
    CImageTile8 m;
    m.Resize(300, 300);
    m.PixelSet(150, 150, TBpp8(200));
    SetLastProgressTick(0);
    EXPECT_FALSE(Extend(m, 5, &CancelAlways));
    EXPECT_EQ(testing::CountNonZero(m), 1);
    EXPECT_EQ(m.PixelGet(150, 150).v, 200);
    // Tiles of 255, which the tile road keeps in place, stay as they were too.
    CImageTile8 full;
    full.Resize(640, 640);
    for (int y = 0; y < 384; ++y)
      for (int x = 0; x < 384; ++x) full.PixelSet(x, y, TBpp8(255));
    CImageTile8 before;
    before.Copy(full);
    SetLastProgressTick(0);
    EXPECT_FALSE(Shrink(full, 3, &CancelAlways));
    ExpectSameTiles(full, before);
  }
  SetMorphTileLimit(saved);
}

}  // namespace
}  // namespace sarn
