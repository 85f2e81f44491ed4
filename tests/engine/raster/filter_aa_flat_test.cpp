// The edge smoothing reads its mask from flat copies of bands of lines; this compares
// it with a straightforward reading of every pixel through the tiles on random masks.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/filter_aa.h"
#include "engine/raster/tile_blt.h"
#include "platform/random.h"

namespace sarn {
namespace {

template <class Get, class Write>
void ReferencePass(Get get, Write write, int line0, int line1, int pos0, int pos1) {
  for (int e = line0; e < line1; ++e) {
    int x = pos0;
    while (x < pos1) {
      if (get(e, x) != 0) {
        ++x;
        continue;
      }
      int h = 0;
      bool wrote = false;
      auto run = [&](int n, int ifSet, int ifEmpty) {
        for (int l = 1;; ++l) {
          h = get(e, x + l);
          const int t = get(n, x + l);
          if (h == 255 || (h == 0 && t == 0)) {
            write(h == 255 ? ifSet : ifEmpty, e, x, l);
            wrote = true;
            return;
          }
        }
      };
      if (get(e + 1, x - 1) == 0 && get(e + 1, x) == 255) run(e + 1, kFilterAARising, kFilterAATent);
      if (get(e + 1, x - 1) == 255 && get(e + 1, x) == 255 && h == 0)
        run(e + 1, kFilterAAValley, kFilterAAFalling);
      if (h == 0 && get(e - 1, x - 1) == 0 && get(e - 1, x) == 255)
        run(e - 1, kFilterAARising, kFilterAATent);
      if (get(e - 1, x - 1) == 255 && get(e - 1, x) == 255 && h == 0)
        run(e - 1, kFilterAAValley, kFilterAAFalling);
      if (!wrote) ++x;
    }
  }
}

void ReferenceFilterAA(CImageTile8& m, NRECT r) {
  const int w = m.Width(), h = m.Height();
  const NRECT all(0, 0, w, h);
  r.GetAnd(&r, &all);
  if (r.IsNull()) return;
  CImageTile8 ramps;
  ramps.Resize(w, h);
  ReferencePass([&](int line, int pos) { return static_cast<int>(m.PixelGet(pos, line).v); },
                [&](int type, int line, int& pos, int n) { FilterAAInterpolateX(ramps, type, pos, line, n); },
                r.y, r.y + r.height, r.x, r.x + r.width);
  ReferencePass([&](int line, int pos) { return static_cast<int>(m.PixelGet(line, pos).v); },
                [&](int type, int line, int& pos, int n) { FilterAAInterpolateY(ramps, type, line, pos, n); },
                r.x, r.x + r.width, r.y, r.y + r.height);
  CBltInfo<TBpp8> info;
  info.type = kBltOr;
  info.opacity = 255;
  BltTT(&info, m, 0, 0, ramps, 0, 0, w, h);
}

TEST(FilterAAFlat, MatchesThePixelByPixelReading) {
  SRand(5);
  const NRECT rects[] = {{0, 0, 300, 200}, {20, 30, 150, 100}, {250, 0, 100, 300}};
  for (const NRECT& rect : rects) {
    CImageTile8 a, b;
    a.Resize(300, 200);
    b.Resize(300, 200);
    for (int k = 0; k < 80; ++k) {
      const int x = Rand() % 300, y = Rand() % 200, bw = 1 + Rand() % 40, bh = 1 + Rand() % 30;
      for (int j = y; j < y + bh; ++j)
        for (int i = x; i < x + bw; ++i) {
          a.PixelSet(i, j, TBpp8(255));
          b.PixelSet(i, j, TBpp8(255));
        }
    }
    FilterAA(&a, &rect);
    ReferenceFilterAA(b, rect);
    int diff = 0, ramps = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        diff += a.PixelGet(x, y).v != b.PixelGet(x, y).v;
        ramps += a.PixelGet(x, y).v != 0 && a.PixelGet(x, y).v != 255;
      }
    EXPECT_EQ(diff, 0) << rect.x;
    EXPECT_GT(ramps, 50);
  }
}

// Masks over several bands in both directions, with sizes that end inside a tile,
// values between 0 and 255, stretches that run across band edges and rectangles that
// start and end inside bands or reach past the image.
TEST(FilterAAFlat, MatchesThePixelByPixelReadingAcrossBands) {
  SRand(11);
  const int w = 397, h = 283;
  const NRECT rects[] = {{0, 0, w, h}, {127, 126, 131, 133}, {-20, 250, 500, 100}, {255, 0, 3, h}};
  const uint8_t values[] = {255, 255, 255, 128, 1};
  // Also over a mask set almost everywhere, where whole tiles hold no 0 and their
  // bands are passed over.
  for (const NRECT& rect : rects)
    for (bool full : {false, true}) {
      CImageTile8 a, b;
      a.Resize(w, h);
      b.Resize(w, h);
      if (full) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            a.PixelSet(x, y, TBpp8(255));
            b.PixelSet(x, y, TBpp8(255));
          }
      }
      for (int k = 0; k < (full ? 12 : 160); ++k) {
        int x = Rand() % w, y = Rand() % h, bw = 1 + Rand() % 140, bh = 1 + Rand() % 140;
        const uint8_t v = full ? 0 : values[Rand() % 5];
        if (full) bw = 1 + bw % 30, bh = 1 + bh % 30;
        for (int j = y; j < std::min(h, y + bh); ++j)
          for (int i = x; i < std::min(w, x + bw); ++i) {
            a.PixelSet(i, j, TBpp8(v));
            b.PixelSet(i, j, TBpp8(v));
          }
      }
      // Single-pixel steps right on the band edges.
      for (int y = 120; y < 136; ++y) {
        a.PixelSet(128 + (y & 3), y, TBpp8(0));
        b.PixelSet(128 + (y & 3), y, TBpp8(0));
      }
      FilterAA(&a, &rect);
      ReferenceFilterAA(b, rect);
      int diff = 0, ramps = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          diff += a.PixelGet(x, y).v != b.PixelGet(x, y).v;
          ramps += a.PixelGet(x, y).v != b.PixelGet(x, y).v ? 0 : (a.PixelGet(x, y).v % 255 != 0);
        }
      EXPECT_EQ(diff, 0) << rect.x << "," << rect.y << " " << full;
      if (!full || rect.width == w) EXPECT_GT(ramps, full ? 0 : 20) << rect.x << "," << rect.y;
    }
}

// A mask of many tiles: the bands of both passes run on the worker threads.
TEST(FilterAAFlat, MatchesThePixelByPixelReadingOnTheWorkerThreads) {
  SRand(23);
  const int w = 905, h = 530;
  const NRECT rects[] = {{0, 0, w, h}, {100, 70, 600, 400}};
  for (const NRECT& rect : rects) {
    CImageTile8 a, b;
    a.Resize(w, h);
    b.Resize(w, h);
    for (int k = 0; k < 300; ++k) {
      const int x = Rand() % w, y = Rand() % h, bw = 1 + Rand() % 90, bh = 1 + Rand() % 90;
      const uint8_t v = k % 4 == 0 ? 0 : 255;
      for (int j = y; j < std::min(h, y + bh); ++j)
        for (int i = x; i < std::min(w, x + bw); ++i) {
          a.PixelSet(i, j, TBpp8(v));
          b.PixelSet(i, j, TBpp8(v));
        }
    }
    FilterAA(&a, &rect);
    ReferenceFilterAA(b, rect);
    int diff = 0, ramps = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        diff += a.PixelGet(x, y).v != b.PixelGet(x, y).v;
        ramps += a.PixelGet(x, y).v % 255 != 0;
      }
    EXPECT_EQ(diff, 0) << rect.x;
    EXPECT_GT(ramps, 500);
    for (int r = 0; r < a.Rows(); ++r)
      for (int c = 0; c < a.Cols(); ++c) EXPECT_EQ(a.TileBits(c, r) != nullptr, b.TileBits(c, r) != nullptr);
  }
}

// The column pass reads tiles a block of 16 x 16 at a time through a transpose; it
// must give the bytes of the pixel-by-pixel reading for any stretch of columns and
// rows, and leave the bytes around each written column alone.
TEST(FilterAAFlat, TileColumnsMatchThePlainReading) {
  SRand(31);
  std::vector<unsigned char> tile(128 * 128);
  for (unsigned char& v : tile) v = static_cast<unsigned char>(Rand() % 256);
  struct TCase {
    int a, b, rows;
  };
  const TCase cases[] = {{0, 128, 128}, {127, 128, 128}, {0, 1, 52}, {3, 45, 128}, {15, 17, 17},
                         {16, 32, 16}, {100, 128, 1}, {7, 7, 128}, {1, 127, 127}, {64, 96, 100}};
  for (const TCase& c : cases) {
    const size_t stride = 140;
    std::vector<unsigned char> fast(stride * 130, 0xA5), plain(stride * 130, 0xA5);
    FilterAATileColumns(tile.data(), c.a, c.b, c.rows, fast.data() + 5, stride);
    FilterAATileColumnsPlain(tile.data(), c.a, c.b, c.rows, plain.data() + 5, stride);
    EXPECT_EQ(fast, plain) << c.a << ".." << c.b << " x " << c.rows;
  }
}

TEST(FilterAAFlat, TileSolidnessReadsTheSmallestByte) {
  SRand(37);
  std::vector<unsigned char> tile(128 * 128);
  struct TCase {
    int base, low, at;  // every byte base, one byte low at position at (-1: none)
    int expect;
  };
  const TCase cases[] = {{255, 0, -1, kTileAll255},      {255, 0, 0, kTileHasZero},
                         {255, 0, 128 * 128 - 1, kTileHasZero}, {255, 254, 5000, kTileNoZero},
                         {1, 0, -1, kTileNoZero},         {0, 0, -1, kTileHasZero},
                         {200, 0, 127 * 128 + 64, kTileHasZero}};
  for (const TCase& c : cases) {
    std::fill(tile.begin(), tile.end(), static_cast<unsigned char>(c.base));
    if (c.at >= 0) tile[c.at] = static_cast<unsigned char>(c.low);
    EXPECT_EQ(FilterAATileSolidness(tile.data()), c.expect) << c.base << " " << c.at;
  }
  // Random tiles of values 1 .. 255 with a random number of 0s.
  for (int k = 0; k < 20; ++k) {
    for (unsigned char& v : tile) v = static_cast<unsigned char>(k < 5 ? 255 : 1 + Rand() % 255);
    const int zeros = k % 3;
    for (int z = 0; z < zeros; ++z) tile[Rand() % tile.size()] = 0;
    const unsigned char lowest = *std::min_element(tile.begin(), tile.end());
    const int expect = lowest == 0 ? kTileHasZero : (lowest == 255 ? kTileAll255 : kTileNoZero);
    EXPECT_EQ(FilterAATileSolidness(tile.data()), expect) << k;
  }
}

// The search for where a ramp may start, at every instruction level the processor
// has, against the byte-by-byte one: lines of 0, 255 and a soft value in runs, every
// start and end, so that hits fall in whole vectors, in the last short stretch, on
// its last byte and nowhere.
TEST(FilterAAFlat, NextStartMatchesThePlainSearchAtEveryLevel) {
  SRand(41);
  for (int round = 0; round < 40; ++round) {
    const int len = 1 + static_cast<int>(Rand() % 300);
    std::vector<unsigned char> lines[3];
    for (auto& l : lines) {
      l.resize(static_cast<size_t>(len));
      for (size_t p = 0; p < l.size();) {
        const size_t run = 1 + Rand() % (round % 2 ? 4 : 90);
        const unsigned pick = Rand() % 5;
        const unsigned char v = pick < 2 ? 0 : pick < 4 ? 255 : 128;
        for (size_t e = std::min(l.size(), p + run); p < e; ++p) l[p] = v;
      }
    }
    for (int pos = 0; pos <= len; ++pos) {
      for (int end : {len, std::max(pos, len - 1), std::min(len, pos + 70)}) {
        const int want = FilterAANextStartPlain(lines[0].data(), lines[1].data(), lines[2].data(), pos, end);
        for (TSimdLevel level : kSimdLevels) {
          int got = -1;
          if (!FilterAANextStartAt(level, lines[0].data(), lines[1].data(), lines[2].data(), pos, end, &got))
            continue;
          ASSERT_EQ(got, want) << SimdLevelName(level) << " round " << round << " " << pos << ".." << end;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sarn
