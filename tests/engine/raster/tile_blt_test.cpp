/*
 * Tests the tiled blit functions BltP, BltPP, BltT, BltTT, BltAnyway, BltMask and BltStrP against
 * pixel-by-pixel expectations built from a fixed Pattern, a marker fill and reference blits. The
 * helpers paint images while leaving chosen 128-pixel tiles unallocated, and compare images pixel
 * by pixel. PushedRowBlt rebuilds BltP from ClipBltInfo, IsLineAllocated, CachePush and the row
 * kernel Blt, so the in-place path can be checked against it. The tests cover the changed
 * rectangle that descriptors gather, the row-skip rule for skipable codes, line cache indices,
 * clipping with extreme offsets, blits within one image, blits split over workers, other pixel
 * depths, masks and stretched sampling.
 */
#include "engine/raster/tile_blt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/worker_pool.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

// A pixel that differs from its neighbours, with alphas 0 and 255 among the others.
TBpp32 Pattern(int x, int y) {
  // Multiplication binds tighter than XOR, so each coordinate is scaled first and the two products
  // are then mixed. Unsigned arithmetic makes the wraparound well defined. The same (x, y) always
  // gives the same pixel, so expected values can be recomputed at any time.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  TBpp32 p(h | 0x01u);  // never the all-zero word, so a copied pixel is told from a hole
  // Bits 24 and 25 of h pick one of four alphas: fully transparent, fully opaque, half, or a byte
  // taken from h. Blend codes therefore meet every alpha case. Alpha is the top byte of the word,
  // as opaque black being 0xFF000000 shows, so replacing it keeps the low bit set by the line
  // above.
  const uint8_t alphas[4] = {0, 255, 128, static_cast<uint8_t>(h >> 8)};
  p.a = alphas[(h >> 24) & 3];
  return p;
}

// Fills destination pixels that a blit must leave alone. It is non-zero, so a pixel written as
// zero is never mistaken for an untouched one.
constexpr uint32_t kMarker = 0x80402010u;

// Pattern over the whole image, except the tiles for which hole(col, row) is true.
template <class Hole>
void PaintTiled(CImageTile32& img, Hole hole) {
  // Tile column and row come from x / 128 and y / 128. A hole tile gets no PixelSet at all, so it
  // stays without storage, as the tile counts checked below rely on.
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      if (!hole(x / 128, y / 128)) img.PixelSet(x, y, Pattern(x, y));
    }
  }
}
// With no holes, every tile inside the image gets storage.
void PaintTiled(CImageTile32& img) {
  PaintTiled(img, [](int, int) { return false; });
}

// The shifted coordinates give flat images content that differs from a tiled image at the same
// position.
void PaintFlat(CImage32& img) {
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) img.PixelSet(x, y, Pattern(x + 7, y * 3));
  }
}

// Compares pixel values, not storage. Two images whose allocated tiles differ still match if every
// PixelGet agrees, for example a missing tile against a stored tile of zeros.
bool SameTiled(const CImageTile32& a, const CImageTile32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    }
  }
  return true;
}

// Reads the public width and height fields, since flat images expose them instead of Width() and
// Height().
bool SameFlat(const CImage32& a, const CImage32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The changed area of BltP

TEST(TileBlt, BltPGrowsChangedTwoColumnsPastTheWrittenSpan) {
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(64, 64));
  PaintTiled(src);
  CImage32 dst(40, 40);
  dst.Fill(TBpp32(kMarker));

  CBltInfo<TBpp32> info;  // copy
  ASSERT_TRUE(BltP(&info, &dst, 5, 7, src, 0, 0, 10, 2));
  // Ten columns were written from x = 5, yet changed is 12 wide: two columns past the span. The
  // height of 2 is not widened.
  EXPECT_EQ(info.changed, NRECT(5, 7, 12, 2));
  for (int y = 0; y < dst.height; ++y) {
    for (int x = 0; x < dst.width; ++x) {
      // Only the 10 x 2 span at (5, 7) differs from the marker. The two extra changed columns are
      // bookkeeping only.
      const bool written = x >= 5 && x < 15 && y >= 7 && y < 9;
      const TBpp32 want = written ? src.PixelGet(x - 5, y - 7) : TBpp32(kMarker);
      ASSERT_EQ(dst.PixelGet(x, y), want) << x << "," << y;
    }
  }

  // A reused descriptor gathers the union of its blits.
  ASSERT_TRUE(BltP(&info, &dst, 20, 30, src, 0, 0, 3, 1));
  // The second blit alone gives (20, 30, 5, 1). Its union with (5, 7, 12, 2) spans x 5 .. 24 and y
  // 7 .. 30, which is (5, 7, 20, 24).
  EXPECT_EQ(info.changed, NRECT(5, 7, 20, 24));
}

TEST(TileBlt, BltPFromAnEmptyImage) {
  struct Case {
    TBltType type;
    bool writesZeros;
    NRECT changed;
  };
  const Case cases[] = {
      {kBltNormal, false, NRECT()},
      {kBltNormalDA, false, NRECT()},
      // The rectangle is clipped to columns 20 .. 99; changed reaches two further.
      {kBltCopy, true, NRECT(20, 30, 82, 10)},
  };
  // The source is resized but never painted, so it has no tiles.
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(300, 200));
  for (const auto& c : cases) {
    CImage32 dst(100, 100);
    dst.Fill(TBpp32(kMarker));
    CBltInfo<TBpp32> info;
    info.type = c.type;
    // Clipping keeps 80 of the 200 columns, since the 100-wide destination ends at x = 99.
    ASSERT_TRUE(BltP(&info, &dst, 20, 30, src, 0, 0, 200, 10)) << c.type;
    // The copy case expects 82 columns, which reaches x = 101. The changed rectangle is not
    // clipped back to the destination.
    EXPECT_EQ(info.changed, c.changed) << c.type;
    for (int y = 0; y < dst.height; ++y) {
      for (int x = 0; x < dst.width; ++x) {
        // Only the copy code writes, and it writes zeros for the missing tiles. The normal blends
        // leave every marker in place.
        const bool zero = c.writesZeros && x >= 20 && y >= 30 && y < 40;
        ASSERT_EQ(dst.PixelGet(x, y).Word(), zero ? 0u : kMarker) << c.type << " " << x << "," << y;
      }
    }
    // Reading from an empty image never allocates tiles in it.
    EXPECT_EQ(CountTiles(src), 0);
  }
}

// ---------------------------------------------------------------------------
// The source-row skip rule

TEST(TileBlt, RowsWithoutSourceTilesAreSkippedExactlyForSkipableCodes) {
  // Tiles only in column 1: a span over x < 128 has no storage, one reaching x = 128
  // has.
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(256, 128));
  PaintTiled(src, [](int col, int) { return col == 0; });
  // 256 x 128 with column 0 left as a hole leaves one tile: column 1 of row 0.
  ASSERT_EQ(CountTiles(src), 1);

  for (TBltType t = 0; t <= kBltLastCode; ++t) {
    // The test fixes the set of codes that are not skipable to these four numbers. If a code is
    // added or its skip rule changes, this line must change with it.
    const bool processesEmptyRows = t == 0 || t == 5 || t == 19 || t == 23;
    ASSERT_EQ(SkipableOp(t), !processesEmptyRows) << t;
    CImage32 dst(256, 16);
    dst.Fill(TBpp32(kMarker));

    // BltP records every row it processed in changed, whatever the kernel did.
    CBltInfo<TBpp32> empty;
    empty.type = t;
    // Source columns 0 .. 99 lie wholly in the missing tile. Skipable codes skip all four rows and
    // leave changed null. The other four codes process the rows and record them.
    ASSERT_TRUE(BltP(&empty, &dst, 0, 0, src, 0, 0, 100, 4));
    EXPECT_EQ(empty.changed.IsNull(), !processesEmptyRows) << t;

    CBltInfo<TBpp32> stored;
    stored.type = t;
    // Source columns 29 .. 128 reach the stored tile at x = 128, so every code processes the rows.
    // Changed is the 100 columns plus two.
    ASSERT_TRUE(BltP(&stored, &dst, 0, 4, src, 29, 0, 100, 4));
    EXPECT_EQ(stored.changed, NRECT(0, 4, 102, 4)) << t;
  }
}

TEST(TileBlt, BltTTEraseAndInverseEraseFromRowsWithoutTiles) {
  struct Case {
    TBltType type;
    bool clearsAlpha;
  };
  const Case cases[] = {{kBltErase, false}, {kBltInvErase, true}};
  // The erase source has no tiles at all.
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(200, 200));
  for (const auto& c : cases) {
    CImageTile32 dst;
    ASSERT_TRUE(dst.Resize(200, 200));
    PaintTiled(dst);
    CImageTile32 before;
    ASSERT_TRUE(before.Copy(dst));
    CBltInfo<TBpp32> info;
    info.type = c.type;
    ASSERT_TRUE(BltTT(&info, dst, 10, 20, src, 0, 0, 150, 5));
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        TBpp32 want = before.PixelGet(x, y);
        // The inverse erase zeroes the alpha in x 10 .. 159 and y 20 .. 24 and keeps the colour
        // channels. The plain erase leaves the destination exactly as before.
        if (c.clearsAlpha && x >= 10 && x < 160 && y >= 20 && y < 25) want.a = 0;
        ASSERT_EQ(dst.PixelGet(x, y), want) << c.type << " " << x << "," << y;
      }
    }
  }
}

TEST(TileBlt, BltAnywayProcessesEmptyRowsThatBltPSkips) {
  struct Case {
    TBltType type;
    bool anywayClears;  // AND with zero clears; the normal blends skip the row
  };
  const Case cases[] = {{kBltAnd, true}, {kBltNormal, false}, {kBltNormalDA, false}};
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(300, 300));
  for (const auto& c : cases) {
    CImage32 viaP(100, 100);
    CImage32 viaAnyway(100, 100);
    // Both destinations start all ones, so an AND with zero source rows shows up.
    viaP.Fill(TBpp32(0xFFFFFFFFu));
    viaAnyway.Fill(TBpp32(0xFFFFFFFFu));
    CBltInfo<TBpp32> info;
    info.type = c.type;
    // The same descriptor serves both calls, so both run the same code.
    ASSERT_TRUE(BltP(&info, &viaP, 10, 10, tiled, 0, 0, 50, 50));
    ASSERT_TRUE(BltAnyway(&info, viaAnyway, 10, 10, tiled, 0, 0, 50, 50));
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= 10 && x < 60 && y >= 10 && y < 60;
        // BltP leaves every code untouched here, AND included: the AND code is skipable, so rows
        // without source tiles are skipped.
        ASSERT_EQ(viaP.PixelGet(x, y).Word(), 0xFFFFFFFFu) << c.type;
        // BltAnyway runs the kernel even on rows without storage. AND then clears the 50 x 50
        // rectangle at (10, 10), while the normal blends still change nothing.
        ASSERT_EQ(viaAnyway.PixelGet(x, y).Word(), c.anywayClears && inside ? 0u : 0xFFFFFFFFu)
            << c.type << " " << x << "," << y;
      }
    }
  }

  // A flat source goes through the same protocol.
  CImage32 zeros(50, 50);
  zeros.Fill(TBpp32(0u));
  // A view destination with a flat source checks the same row protocol on the flat path.
  CImageViewWin32 view(80, 80);
  view.Fill(TBpp32(0xFFFFFFFFu));
  CBltInfo<TBpp32> andInfo;
  andInfo.type = kBltAnd;
  ASSERT_TRUE(BltAnyway(&andInfo, view, 5, 5, zeros, 0, 0, 50, 50));
  EXPECT_EQ(view.PixelGet(5, 5).Word(), 0u);
  // (54, 54) is the last pixel of the 50 x 50 rectangle placed at (5, 5). (55, 55) lies just
  // outside it.
  EXPECT_EQ(view.PixelGet(54, 54).Word(), 0u);
  EXPECT_EQ(view.PixelGet(55, 55).Word(), 0xFFFFFFFFu);
}

// BltP reads the tiles in place; it must give what the kernel gives on a row pushed
// into the row buffer, for every code and source depth, also where a span starts
// inside a tile and crosses missing tiles.
template <class Dst, class Tile>
void PushedRowBlt(CBltInfo<typename Dst::PixelType>* info, Dst* dst, int dx, int dy, const Tile& src, int sx,
                  int sy, int w, int h) {
  // Source and destination sizes bound the clip. r is rewritten in place to the part that lies
  // inside both.
  const TClipSize ss{src.Width(), src.Height()};
  const TClipSize ds{dst->width, dst->height};
  TClipBltInfo r{sx, sy, w, h, dx, dy};
  // A clip that leaves nothing makes the reference do nothing, which matches BltP drawing nothing.
  if (!ClipBltInfo(&ss, &ds, &r)) return;
  for (int i = 0; i < r.h; ++i) {
    // Uses the same skip rule as BltP: a skipable code ignores a row span that has no allocated
    // tiles.
    if (SkipableOp(info->type) && !src.IsLineAllocated(r.srcX, r.srcY + i, r.w)) continue;
    // Every row is pushed through the image's shared buffer. The kernel gets a row pointer plus
    // the source x, and the destination row start plus the destination x.
    const auto* s = src.CachePush(src.SharedBuffer(), r.srcX, r.srcY + i, r.w);
    Blt(info, s, r.srcX, dst->PixelAddress(0, r.dstY + i), r.dstX, r.w);
  }
}

template <class Dst, class Tile, class PaintSrc, class PaintDst>
void ExpectBltPMatchesPushedRows(PaintSrc paint, PaintDst paintDst, typename Dst::PixelType color) {
  Tile src;
  // At 400 x 300 the source has a 4 x 3 tile grid with a partial last column and row.
  ASSERT_TRUE(src.Resize(400, 300));
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Tiles (1, 0) and (0, 1) stay missing.
      if ((x / 128 == 1 && y < 128) || (x < 128 && y / 128 == 1)) continue;
      src.PixelSet(x, y, paint(x, y));
    }
  }
  Dst base(300, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) base.PixelSet(x, y, paintDst(x, y));
  }
  // Codes that use a palette, a key or a colour all get values, so every code has real input.
  std::vector<typename Dst::PixelType> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = paintDst(i, 7);
  // The loop runs to one past the last code, so an unknown code must also act the same on both
  // paths.
  for (TBltType t = 0; t <= kBltLastCode + 1; ++t) {
    for (uint8_t op : {uint8_t(255), uint8_t(200)}) {
      CBltInfo<typename Dst::PixelType> info;
      info.type = t;
      info.opacity = op;
      info.color = color;
      // The key is a colour taken from the destination paint, so keyed codes find matches.
      info.key = paintDst(130, 131);
      info.palette = palette.data();
      Dst want(base);
      Dst got(base);
      // Source x runs 61 .. 350, starting inside tile 0 and crossing the tile edges at 128 and
      // 256. Source y runs 70 .. 249 and crosses the row edge at 128. Destination y -4 clips the
      // first four rows.
      PushedRowBlt(&info, &want, 3, -4, src, 61, 70, 290, 180);
      ASSERT_TRUE(BltP(&info, &got, 3, -4, src, 61, 70, 290, 180));
      for (int y = 0; y < 200; ++y) {
        // Whole rows are compared byte for byte over the stride, which also catches writes outside
        // the blit rectangle.
        ASSERT_EQ(
            std::memcmp(got.PixelAddress(0, y), want.PixelAddress(0, y), static_cast<size_t>(got.stride)), 0)
            << "code " << t << " op " << int(op) << " row " << y;
      }
    }
  }
}

TEST(TileBlt, BltPGivesThePushedRowResultForEveryCode) {
  auto rgb = [](int x, int y) { return Pattern(x * 3 + 1, y + 5); };
  auto gray = [](int x, int y) { return TBpp8(static_cast<uint8_t>(Pattern(x, y + 9).r)); };
  // Four depth pairs are covered: 32-bit, 8-bit and 1-bit tiled sources onto 32-bit flat images,
  // and 8-bit onto 8-bit.
  ExpectBltPMatchesPushedRows<CImage32, CImageTile32>([](int x, int y) { return Pattern(x, y); }, rgb,
                                                      TBpp32(0x80C04020u));
  // Coverage with zero runs; a colour of 0 (painted as opaque black by the kernel).
  ExpectBltPMatchesPushedRows<CImage32, CImageTile8>(
      [](int x, int y) { return TBpp8(static_cast<uint8_t>(x % 5 == 0 ? 0 : Pattern(x, y).g)); }, rgb,
      TBpp32(0u));
  // The source takes the low bit of the blue channel, so set and clear bits alternate irregularly.
  ExpectBltPMatchesPushedRows<CImage32, CImageTile1>(
      [](int x, int y) { return TBpp1(static_cast<uint8_t>(Pattern(x, y).b & 1)); }, rgb,
      TBpp32(0xC0102030u));
  ExpectBltPMatchesPushedRows<CImage8, CImageTile8>(
      [](int x, int y) { return TBpp8(static_cast<uint8_t>(Pattern(x, y).r)); }, gray, TBpp8(77));
}

// ---------------------------------------------------------------------------
// Line caches

TEST(TileBlt, BltPDrawsOnlyThroughAnExistingLineCache) {
  struct Case {
    int32_t cacheIndex;
    bool draws;
  };
  // Only -1 and 0 .. 11 draw, which gives twelve usable cache indices, as many as the workers
  // below use. Index 12, any other negative value and INT32_MIN draw nothing.
  const Case cases[] = {{-1, true}, {0, true}, {11, true}, {12, false}, {-2, false}, {INT32_MIN, false}};
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(200, 200));
  PaintTiled(src);
  for (const auto& c : cases) {
    CImage32 dst(50, 50);
    dst.Fill(TBpp32(kMarker));
    CBltInfo<TBpp32> info;
    info.cacheIndex = c.cacheIndex;
    ASSERT_TRUE(BltP(&info, &dst, 0, 0, src, 100, 100, 50, 50)) << c.cacheIndex;
    // The 50 x 50 blit reads source (100, 100) .. (149, 149), so destination (3, 4) holds source
    // (103, 104) when drawing happened.
    EXPECT_EQ(dst.PixelGet(3, 4) == src.PixelGet(103, 104), c.draws) << c.cacheIndex;
    // A rejected cache index also leaves changed null.
    EXPECT_EQ(info.changed.IsNull(), !c.draws) << c.cacheIndex;

    CImageTile32 tiledDst;
    ASSERT_TRUE(tiledDst.Resize(50, 50));
    ASSERT_TRUE(BltTT(&info, tiledDst, 0, 0, src, 100, 100, 50, 50)) << c.cacheIndex;
    // A 50 x 50 destination fits in one tile, so drawing allocates exactly one. A rejected index
    // allocates none.
    EXPECT_EQ(CountTiles(tiledDst) == 1, c.draws) << c.cacheIndex;
  }
}

// A blit split over 12 workers, each with its own descriptor copy and line cache, the
// destination tiles allocated first, gives the pixels of the single-threaded blit.
TEST(TileBlt, TwelveWorkersOnLineCachesMatchOneThread) {
  constexpr int kWorkers = 12;
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(700, 530));
  // Every third tile diagonal is missing, so worker bands start on rows with and without source
  // storage.
  PaintTiled(src, [](int col, int row) { return (col + row) % 3 == 0; });

  CImageTile32 base;
  ASSERT_TRUE(base.Resize(640, 480));
  PaintTiled(base, [](int col, int row) { return (col * row) % 2 == 1; });

  struct Rect {
    int dx, dy, sx, sy, w, h;
  };
  // The three rectangles are the whole source clipped to the destination, an offset with negative
  // dy, and a 13-row strip with negative dx.
  const Rect rects[] = {{0, 0, 0, 0, 700, 530}, {37, -11, 5, 60, 600, 421}, {-50, 100, 80, 0, 500, 13}};
  for (const auto& r : rects) {
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.opacity = 200;

    // Tiled destination.
    CImageTile32 one;
    CImageTile32 many;
    ASSERT_TRUE(one.Copy(base));
    ASSERT_TRUE(many.Copy(base));
    CBltInfo<TBpp32> single = info;
    ASSERT_TRUE(BltTT(&single, one, r.dx, r.dy, src, r.sx, r.sy, r.w, r.h));
    // The destination tiles are allocated before the workers start, so no worker has to create a
    // tile.
    many.TileAllocPosRect(r.dx, r.dy, r.w, r.h);
    // The band height rounds up. For h = 530 it is 45 rows, and worker 11 gets the last 35. For h
    // = 13 it is 2 rows: worker 6 gets 1 row, and workers 7 .. 11 get none.
    const int band = (r.h + kWorkers - 1) / kWorkers;
    CWorkerPool::Global().Run(kWorkers, [&](int i) {
      // Each worker copies the shared descriptor and takes its own cache index, so no two workers
      // share a line cache.
      CBltInfo<TBpp32> mine = info;
      mine.cacheIndex = i;
      const int first = i * band;
      const int rows = std::min(band, r.h - first);
      // Destination and source rows move together by first, so each band blits the rows the single
      // call would.
      if (rows > 0) BltTT(&mine, many, r.dx, r.dy + first, src, r.sx, r.sy + first, r.w, rows);
    });
    EXPECT_TRUE(SameTiled(one, many)) << r.dx << "," << r.dy;

    // Flat destination; the workers' changed areas add up to the single one.
    CImage32 flatOne(640, 480);
    PaintFlat(flatOne);
    CImage32 flatMany(flatOne);
    CBltInfo<TBpp32> flatSingle = info;
    flatSingle.type = kBltNormal;
    ASSERT_TRUE(BltP(&flatSingle, &flatOne, r.dx, r.dy, src, r.sx, r.sy, r.w, r.h));
    // The descriptors live outside the lambda, so each worker's changed rectangle is still there
    // for the union afterwards.
    std::vector<CBltInfo<TBpp32>> mine(kWorkers, info);
    CWorkerPool::Global().Run(kWorkers, [&](int i) {
      mine[i].type = kBltNormal;
      mine[i].cacheIndex = i;
      const int first = i * band;
      const int rows = std::min(band, r.h - first);
      if (rows > 0) BltP(&mine[i], &flatMany, r.dx, r.dy + first, src, r.sx, r.sy + first, r.w, rows);
    });
    NRECT changed;
    // The loop starts from a default NRECT, taken here as empty, and adds each worker's changed
    // area. Workers with no rows add nothing.
    for (const auto& m : mine) changed.Add(&m.changed);
    EXPECT_TRUE(SameFlat(flatOne, flatMany)) << r.dx << "," << r.dy;
    EXPECT_EQ(changed, flatSingle.changed) << r.dx << "," << r.dy;
  }
}

// ---------------------------------------------------------------------------
// Clipping: every template against a per-pixel reference, over rectangles and
// offsets inside, across and far outside both images.

struct BlitRect {
  int dx, dy, sx, sy, w, h;
};

// Covers inside, across and far outside both images, negative and zero sizes, and offsets and
// sizes at INT_MIN or INT_MAX, where a 32-bit sum of offset and size would overflow.
const BlitRect kRects[] = {
    {0, 0, 0, 0, 150, 140},
    {-10, -20, 5, 7, 50, 50},
    {160, 120, 0, 0, 30, 30},
    {0, 0, -30, -40, 100, 100},
    {5, 5, 140, 130, 100, 100},
    {169, 129, 149, 139, 1, 1},
    {127, 1, 0, 126, 3, 3},
    {-100, -100, 0, 0, 100, 100},
    {0, 0, 0, 0, -5, 10},
    {0, 0, 0, 0, 0, 0},
    {170, 0, 0, 0, 10, 10},
    {0, 0, 150, 0, 10, 10},
    {INT_MAX, 0, 0, 0, 10, 10},
    {0, 0, INT_MAX - 5, 0, 10, 10},
    {INT_MIN, INT_MIN, 0, 0, INT_MAX, INT_MAX},
    {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {-5, -5, -5, -5, INT_MAX, INT_MAX},
    {3, 2, 1, 0, INT_MAX, 8},
};

// A 150-wide source spans two tile columns, so tiled sources have a partial second column.
constexpr int kSrcW = 150, kSrcH = 140, kDstW = 170, kDstH = 130;

// What a copy of r leaves at destination pixel (x, y): the source pixel it covers,
// or nothing (false).
bool Covered(const BlitRect& r, int x, int y, int* u, int* v) {
  // 64-bit arithmetic keeps x - dx + sx exact even for INT_MIN and INT_MAX entries. For {-10, -20,
  // 5, 7, 50, 50}, destination (0, 0) maps to source (15, 27).
  const int64_t su = int64_t(x) - r.dx + r.sx;
  const int64_t sv = int64_t(y) - r.dy + r.sy;
  // The mapped pixel must lie inside the blit rectangle in source terms. A width or height of zero
  // or less therefore covers nothing.
  if (su < r.sx || sv < r.sy || su >= int64_t(r.sx) + r.w || sv >= int64_t(r.sy) + r.h) return false;
  // It must also lie inside the source image. Destination bounds come from the caller's loops.
  if (su < 0 || sv < 0 || su >= kSrcW || sv >= kSrcH) return false;
  *u = static_cast<int>(su);
  *v = static_cast<int>(sv);
  return true;
}

template <class Dst, class Src>
void ExpectCopied(const BlitRect& r, bool result, const Dst& dst, const Src& src) {
  bool any = false;
  for (int y = 0; y < kDstH; ++y) {
    for (int x = 0; x < kDstW; ++x) {
      int u = 0, v = 0;
      const bool covered = Covered(r, x, y, &u, &v);
      any = any || covered;
      const TBpp32 want = covered ? src.PixelGet(u, v) : TBpp32(kMarker);
      ASSERT_EQ(dst.PixelGet(x, y), want) << "rect " << r.dx << "," << r.dy << "," << r.sx << "," << r.sy
                                          << "," << r.w << "," << r.h << " at " << x << "," << y;
    }
  }
  // Each template must return true exactly when at least one destination pixel was covered.
  EXPECT_EQ(result, any) << r.dx << "," << r.dy << "," << r.sx << "," << r.sy << "," << r.w << "," << r.h;
}

TEST(TileBlt, EveryTemplateClipsToBothImages) {
  CImageTile32 tiledSrc;
  ASSERT_TRUE(tiledSrc.Resize(kSrcW, kSrcH));
  // Tile (1, 0) of the tiled source is missing, so copies of it must write the zeros that PixelGet
  // reads there.
  PaintTiled(tiledSrc, [](int col, int row) { return col == 1 && row == 0; });
  CImage32 flatSrc(kSrcW, kSrcH);
  PaintFlat(flatSrc);

  for (const auto& r : kRects) {
    // A default descriptor copies, which is the behaviour ExpectCopied predicts.
    CBltInfo<TBpp32> info;
    {
      CImage32 dst(kDstW, kDstH);
      dst.Fill(TBpp32(kMarker));
      const bool ok = BltP(&info, &dst, r.dx, r.dy, tiledSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, tiledSrc);
    }
    {
      CImage32 dst(kDstW, kDstH);
      dst.Fill(TBpp32(kMarker));
      const bool ok = BltPP(&info, &dst, r.dx, r.dy, &flatSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, flatSrc);
    }
    {
      CImage32 dst(kDstW, kDstH);
      dst.Fill(TBpp32(kMarker));
      const bool ok = BltAnyway(&info, dst, r.dx, r.dy, tiledSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, tiledSrc);
    }
    {
      CImage32 dst(kDstW, kDstH);
      dst.Fill(TBpp32(kMarker));
      const bool ok = BltAnyway(&info, dst, r.dx, r.dy, flatSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, flatSrc);
    }
    {
      CImageTile32 dst;
      ASSERT_TRUE(dst.Resize(kDstW, kDstH));
      // A tiled destination is set to the marker everywhere through a fill, so untouched pixels
      // can be recognised.
      CFillInfo<TBpp32> marker{kFillSet, 255, TBpp32(kMarker)};
      dst.Fill(&marker, 0, 0, kDstW, kDstH);
      const bool ok = BltT(&info, dst, r.dx, r.dy, &flatSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, flatSrc);
    }
    {
      CImageTile32 dst;
      ASSERT_TRUE(dst.Resize(kDstW, kDstH));
      CFillInfo<TBpp32> marker{kFillSet, 255, TBpp32(kMarker)};
      dst.Fill(&marker, 0, 0, kDstW, kDstH);
      const bool ok = BltTT(&info, dst, r.dx, r.dy, tiledSrc, r.sx, r.sy, r.w, r.h);
      ExpectCopied(r, ok, dst, tiledSrc);
    }
  }
}

TEST(TileBlt, AnEmptyClipReturnsFalseAndKeepsChanged) {
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(100, 100));
  PaintTiled(tiled);
  CImage32 flat(100, 100);
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(100, 100));
  CImageTile8 tiled8;
  ASSERT_TRUE(tiled8.Resize(100, 100));
  CBltInfo<TBpp32> info;
  // This value must come through every rejected blit unchanged.
  info.changed = NRECT(1, 2, 3, 4);
  // Destination x = 100 is the destination's width, so nothing remains after clipping.
  EXPECT_FALSE(BltP(&info, &flat, 100, 0, tiled, 0, 0, 10, 10));
  // Source columns -10 .. -1 lie wholly left of the source.
  EXPECT_FALSE(BltP(&info, &flat, 0, 0, tiled, -10, 0, 10, 10));
  // Source row 100 is past the last row of the 100-row source.
  EXPECT_FALSE(BltTT(&info, tiled, 0, 0, tiled, 0, 100, 10, 10));
  // Destination rows -10 .. -1 lie above the destination.
  EXPECT_FALSE(BltT(&info, tiled, 0, -10, &flat, 0, 0, 10, 10));
  EXPECT_FALSE(BltAnyway(&info, flat, 0, 0, tiled, 0, 0, 0, 10));
  // A negative height leaves nothing to draw.
  EXPECT_FALSE(BltMask(&info, tiled, 0, 0, tiled8, 0, 0, 10, -1, mask));
  // A destination width of 0 draws nothing.
  EXPECT_FALSE(BltStrP(&info, &flat, 0, 0, 0, 10, tiled, 0, 0, 10, 10));
  EXPECT_EQ(info.changed, NRECT(1, 2, 3, 4));
}

// ---------------------------------------------------------------------------
// Blits within one image read every source row before it is overwritten.

TEST(TileBlt, BlitsWithinOneImage) {
  struct Case {
    int dx, dy, sx, sy, w, h;
    TBltType type;
  };
  // Overlap in every direction is covered: down-right, up-left, rightward and leftward along the
  // same rows, and across tile edges.
  const Case cases[] = {
      {5, 3, 0, 0, 200, 150, kBltCopy},       // down and right
      {0, 0, 9, 4, 200, 150, kBltCopy},       // up and left
      {7, 20, 0, 20, 200, 30, kBltNormal},    // along the same rows, rightward
      {0, 20, 7, 20, 200, 30, kBltNormalDA},  // along the same rows, leftward
      {120, 130, 0, 0, 100, 100, kBltAdd},    // across tile edges
  };
  for (const auto& c : cases) {
    CBltInfo<TBpp32> info;
    info.type = c.type;
    {
      CImageTile32 img;
      ASSERT_TRUE(img.Resize(260, 270));
      // Tile (1, 1) is left as a hole, so the overlapping reads also meet missing storage.
      PaintTiled(img, [](int col, int row) { return col == 1 && row == 1; });
      CImageTile32 before;
      ASSERT_TRUE(before.Copy(img));
      CImageTile32 want;
      ASSERT_TRUE(want.Copy(img));
      // The expected result blits from a separate copy of the image, so no source row it reads can
      // have been overwritten.
      ASSERT_TRUE(BltTT(&info, want, c.dx, c.dy, before, c.sx, c.sy, c.w, c.h));
      // The same image is passed as source and destination.
      ASSERT_TRUE(BltTT(&info, img, c.dx, c.dy, img, c.sx, c.sy, c.w, c.h));
      EXPECT_TRUE(SameTiled(img, want)) << c.dx << "," << c.dy << "," << c.sx << "," << c.sy;
    }
    {
      CImage32 img(260, 270);
      PaintFlat(img);
      const CImage32 before(img);
      CImage32 want(img);
      ASSERT_TRUE(BltPP(&info, &want, c.dx, c.dy, &before, c.sx, c.sy, c.w, c.h));
      CImage32 viaPP(img);
      ASSERT_TRUE(BltPP(&info, &viaPP, c.dx, c.dy, &viaPP, c.sx, c.sy, c.w, c.h));
      EXPECT_TRUE(SameFlat(viaPP, want)) << c.dx << "," << c.dy << "," << c.sx << "," << c.sy;
      CImage32 viaAnyway(img);
      // BltAnyway gets the same image as source and destination.
      ASSERT_TRUE(BltAnyway(&info, viaAnyway, c.dx, c.dy, viaAnyway, c.sx, c.sy, c.w, c.h));
      EXPECT_TRUE(SameFlat(viaAnyway, want)) << c.dx << "," << c.dy << "," << c.sx << "," << c.sy;
    }
  }
}

TEST(TileBlt, BltMaskOntoItsOwnSource) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(200, 200));
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(200, 200));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      img.PixelSet(x, y, TBpp8(static_cast<uint8_t>((x * 7 + y * 3) & 255)));
      // Mask values stay within 128 .. 255, so every pixel is drawn with a non-zero mask.
      mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(255 - ((x + y) & 127))));
    }
  }
  CImageTile8 before;
  ASSERT_TRUE(before.Copy(img));
  CImageTile8 want;
  ASSERT_TRUE(want.Copy(img));
  CBltInfo<TBpp8> info;
  info.type = kBltNormal;
  info.color = TBpp8(200);
  // The reference reads from an untouched copy, and the blit below reads from the image it writes
  // into.
  ASSERT_TRUE(BltMask(&info, want, 3, 5, before, 0, 0, 190, 190, mask));
  ASSERT_TRUE(BltMask(&info, img, 3, 5, img, 0, 0, 190, 190, mask));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(img.PixelGet(x, y), want.PixelGet(x, y)) << x << "," << y;
  }
}

// ---------------------------------------------------------------------------
// Flat sources into tiled images

TEST(TileBlt, BltTCreatesTilesOnlyForNonZeroSegments) {
  CImage32 flat(300, 300);
  flat.Fill(TBpp32(0u));
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Resize(300, 300));
  CBltInfo<TBpp32> info;
  // An all-zero flat source allocates no tiles.
  ASSERT_TRUE(BltT(&info, tiled, 0, 0, &flat, 0, 0, 300, 300));
  EXPECT_EQ(CountTiles(tiled), 0);

  // A single non-zero word, even with alpha 0, is enough to make a segment non-zero. Pixel (200,
  // 150) lies in tile (1, 1).
  flat.PixelSet(200, 150, TBpp32(0x00000001u));
  ASSERT_TRUE(BltT(&info, tiled, 0, 0, &flat, 0, 0, 300, 300));
  EXPECT_EQ(CountTiles(tiled), 1);
  EXPECT_NE(tiled.TileGet(1, 1), nullptr);
  EXPECT_EQ(tiled.PixelGet(200, 150).Word(), 1u);
}

// ---------------------------------------------------------------------------
// Other depth pairs

TEST(TileBlt, OneAndEightBitInstances) {
  // 1-bit tiled source onto a 32-bit flat image: copy gives opaque black and white.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(140, 3));
  // In the 1-bit source, bit 1 becomes opaque black and bit 0 opaque white, as the four checks
  // below show.
  bits.PixelSet(0, 0, TBpp1(1));
  // x = 130 puts the second set bit in tile column 1.
  bits.PixelSet(130, 1, TBpp1(1));
  CImage32 rgb(140, 3);
  rgb.Fill(TBpp32(kMarker));
  CBltInfo<TBpp32> copy32;
  ASSERT_TRUE(BltP(&copy32, &rgb, 0, 0, bits, 0, 0, 140, 3));
  EXPECT_EQ(rgb.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(rgb.PixelGet(1, 0).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(rgb.PixelGet(130, 1).Word(), 0xFF000000u);
  EXPECT_EQ(rgb.PixelGet(130, 2).Word(), 0xFFFFFFFFu);

  // A flat 1-bit image through a tiled one and back keeps every bit, also at an odd
  // bit offset.
  CImage1 flatBits(150, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 150; ++x) flatBits.PixelSet(x, y, TBpp1(static_cast<uint8_t>((x * 5 + y) % 3 == 0)));
  }
  CImageTile1 tiledBits;
  ASSERT_TRUE(tiledBits.Resize(160, 20));
  CBltInfo<TBpp1> copy1;
  // Offset 3 places every row at a bit position that is not a multiple of 8.
  ASSERT_TRUE(BltT(&copy1, tiledBits, 3, 0, &flatBits, 0, 0, 150, 20));
  CImageTile1 again;
  ASSERT_TRUE(again.Resize(160, 20));
  // Reading back from bit offset 3 into offset 0 must restore the original bits.
  ASSERT_TRUE(BltTT(&copy1, again, 0, 0, tiledBits, 3, 0, 150, 20));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 150; ++x) {
      ASSERT_EQ(again.PixelGet(x, y).Bit(), flatBits.PixelGet(x, y).Bit()) << x << "," << y;
    }
  }

  // 32-bit flat into an 8-bit tiled image (ink), then onto an 8-bit flat image.
  CImage32 shades(2, 1);
  shades.PixelSet(0, 0, TBpp32(0xFFFFFFFFu));
  shades.PixelSet(1, 0, TBpp32(0xFF000000u));
  CImageTile8 ink;
  ASSERT_TRUE(ink.Resize(10, 10));
  CBltInfo<TBpp8> copy8;
  // Converting to 8-bit turns white into 0 and opaque black into 255.
  ASSERT_TRUE(BltT(&copy8, ink, 4, 4, &shades, 0, 0, 2, 1));
  CImage8 gray(10, 10);
  gray.Fill(TBpp8(9));
  ASSERT_TRUE(BltP(&copy8, &gray, 0, 0, ink, 4, 4, 2, 1));
  EXPECT_EQ(gray.PixelGet(0, 0).v, 0);
  EXPECT_EQ(gray.PixelGet(1, 0).v, 255);
  // Pixel 2 lies outside the 2-pixel blit and keeps its fill of 9.
  EXPECT_EQ(gray.PixelGet(2, 0).v, 9);
}

// ---------------------------------------------------------------------------
// Masks

TEST(TileBlt, BltMaskDrawsOnlyWhereTheMaskHasStorage) {
  CImageTile8 src;
  ASSERT_TRUE(src.Resize(256, 256));
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(256, 256));
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      src.PixelSet(x, y, TBpp8(255));
      // The mask has storage only in tile row 0, since y < 128.
      if (y < 128) mask.PixelSet(x, y, TBpp8(255));
    }
  }
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.color = TBpp32(0xFFFF0000u);

  CImageTile32 dst;
  ASSERT_TRUE(dst.Resize(256, 256));
  ASSERT_TRUE(BltMask(&info, dst, 0, 0, src, 0, 0, 256, 256, mask));
  EXPECT_EQ(dst.PixelGet(10, 127).Word(), 0x00FF0000u);  // colour channels set, alpha kept
  // No mask storage in row 128, so nothing is drawn and the pixel reads 0.
  EXPECT_EQ(dst.PixelGet(10, 128).Word(), 0u);
  // Only the two tiles of row 0, where the mask has storage, are allocated in the destination.
  EXPECT_EQ(CountTiles(dst), 2);

  CImageTile8 smallMask;
  // A mask one column narrower than the 256-wide blit makes BltMask return false, and it allocates
  // nothing.
  ASSERT_TRUE(smallMask.Resize(255, 256));
  for (int y = 0; y < 256; ++y) smallMask.PixelSet(0, y, TBpp8(255));
  CImageTile32 untouched;
  ASSERT_TRUE(untouched.Resize(256, 256));
  EXPECT_FALSE(BltMask(&info, untouched, 0, 0, src, 0, 0, 256, 256, smallMask));
  EXPECT_EQ(CountTiles(untouched), 0);

  // 1-bit destination: set where source and mask are at least 128.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(256, 256));
  CBltInfo<TBpp1> set;
  set.type = kBltOr;
  ASSERT_TRUE(BltMask(&set, bits, 0, 0, src, 0, 0, 256, 256, mask));
  // Pixel (200, 100) has mask 255, while pixel (200, 200) has no mask storage.
  EXPECT_EQ(bits.PixelGet(200, 100).Bit(), 1);
  EXPECT_EQ(bits.PixelGet(200, 200).Bit(), 0);
}

// ---------------------------------------------------------------------------
// Stretched blits

TEST(TileBlt, BltStrPSamplesAndSubStep) {
  CImageTile32 src;
  // 4 x 4 fits in one tile, and every pixel is stored.
  ASSERT_TRUE(src.Resize(4, 4));
  PaintTiled(src);

  struct Case {
    double dw, dh, sx, sy, sw, sh;
    bool subStep;
    int shift;  // source pixel = (x / zoom + shift, y / zoom + shift)
    int zoom;
  };
  const Case cases[] = {
      {2, 2, 0.995, 0.995, 2, 2, false, 0, 1},
      {2, 2, 0.995, 0.995, 2, 2, true, 1, 1},  // 512/65536 further crosses into the next pixel
      {4, 4, 0, 0, 4, 4, false, 0, 1},
      {8, 8, 0, 0, 4, 4, false, 0, 2},  // every source pixel twice
      {8, 8, 0, 0, 4, 4, true, 0, 2},
  };
  for (const auto& c : cases) {
    CImage32 dst(8, 8);
    dst.Fill(TBpp32(kMarker));
    CBltInfo<TBpp32> info;
    info.subStep = c.subStep;
    ASSERT_TRUE(BltStrP(&info, &dst, 0, 0, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool drawn = x < c.dw && y < c.dh;
        const TBpp32 want =
            drawn ? src.PixelGet(x / c.zoom + c.shift, y / c.zoom + c.shift) : TBpp32(kMarker);
        ASSERT_EQ(dst.PixelGet(x, y), want) << c.sx << " sub " << c.subStep << " at " << x << "," << y;
      }
    }
    // Stretched blits leave changed null.
    EXPECT_TRUE(info.changed.IsNull());
  }
}

TEST(TileBlt, BltStrPKeepsEverySampleInsideTheSource) {
  // 256 wide: the row buffer ends exactly at the image's right edge.
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(256, 256));
  PaintTiled(src);
  // NaN, infinities, huge sizes and a negative width must not make any sample read outside the
  // source.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double dx, dy, dw, dh, sx, sy, sw, sh;
  };
  const Case cases[] = {
      {0, 0, 300, 300, 0, 0, 256, 256},
      // At 1:1 from 0.995 the last sample lies 1/128 pixel before the right edge;
      // subStep moves it past.
      {0, 0, 300, 300, 0.995, 0.995, 300, 300},
      {0.5, 0.5, 299.7, 299.3, 0.3, 0.7, 255.9, 255.9},
      {-1000, -1000, 5000, 5000, -10, -10, 400, 400},
      {0, 0, 1e9, 1e9, 0, 0, 1e9, 1e9},
      {0, 0, 300, 300, 255.999, 255.999, 0.001, 0.001},
      {0, 0, 3, 3, 1e300, 0, 10, 10},
      {nan, 0, 10, 10, 0, 0, 10, 10},
      {0, 0, 10, 10, nan, nan, 10, 10},
      {0, 0, inf, 10, 0, 0, 10, 10},
      {0, 0, 10, 10, -inf, 0, inf, 10},
      {0, 0, 10, 10, 0, 0, -10, 10},
  };
  for (const auto& c : cases) {
    for (bool subStep : {false, true}) {
      CImage32 dst(300, 300);
      dst.Fill(TBpp32(kMarker));
      CBltInfo<TBpp32> info;
      info.subStep = subStep;
      // The return value is ignored. Only what was written matters here.
      BltStrP(&info, &dst, c.dx, c.dy, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh);
      // Whatever was drawn came from the source image; the rest kept the marker.
      for (int y = 0; y < 300; y += 7) {
        for (int x = 0; x < 300; x += 7) {
          const TBpp32 p = dst.PixelGet(x, y);
          if (p.Word() == kMarker) continue;
          // Every source pixel comes from Pattern, which is never the all-zero word. A zero here
          // is taken as a sample from outside the source.
          EXPECT_NE(p.Word(), 0u) << c.dx << "," << c.sx << " at " << x << "," << y;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Images without storage

TEST(TileBlt, ImagesWithoutStorageDrawNothing) {
  CImageTile32 never;  // never resized: 0 x 0
  CImageTile32 freed;
  ASSERT_TRUE(freed.Resize(100, 100));
  PaintTiled(freed);
  freed.Free();  // keeps its size, loses every buffer

  CImage32 flat(50, 50);
  flat.Fill(TBpp32(kMarker));
  CBltInfo<TBpp32> info;
  // A 0 x 0 image clips every blit to nothing, so BltP returns false.
  EXPECT_FALSE(BltP(&info, &flat, 0, 0, never, 0, 0, 50, 50));
  // The freed image keeps its size, so the clip succeeds and true is returned. Its rows have no
  // storage, so nothing is drawn and changed stays null.
  EXPECT_TRUE(BltP(&info, &flat, 0, 0, freed, 0, 0, 50, 50));
  EXPECT_TRUE(info.changed.IsNull());
  EXPECT_TRUE(BltAnyway(&info, flat, 0, 0, freed, 0, 0, 50, 50));
  EXPECT_TRUE(BltStrP(&info, &flat, 0, 0, 50, 50, freed, 0, 0, 50, 50));
  EXPECT_TRUE(BltT(&info, freed, 0, 0, &flat, 0, 0, 50, 50));
  EXPECT_TRUE(BltTT(&info, freed, 0, 0, freed, 0, 0, 50, 50));
  // After all the calls, the flat image still holds the marker everywhere.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) ASSERT_EQ(flat.PixelGet(x, y).Word(), kMarker);
  }
}

}  // namespace
}  // namespace sarn
