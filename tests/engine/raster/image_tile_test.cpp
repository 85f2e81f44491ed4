#include "engine/raster/image_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/raster/blt32.h"
#include "engine/raster/fill.h"
#include "platform/random.h"
#include "platform/worker_pool.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

TBpp32 RandomPixel() {
  return TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                static_cast<uint8_t>(Rand()));
}

// ---------------------------------------------------------------------------
// Geometry and storage

TEST(ImageTile, ResizeGeometry) {
  struct Case {
    int w, h, cols, rows;
  };
  const Case cases[] = {
      {129, 1, 2, 1}, {128, 128, 1, 1}, {4961, 7016, 39, 55}, {1, 300, 1, 3}, {-5, 10, 0, 1},
  };
  for (const auto& c : cases) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(c.w, c.h));
    EXPECT_EQ(img.Cols(), c.cols) << c.w << "x" << c.h;
    EXPECT_EQ(img.Rows(), c.rows) << c.w << "x" << c.h;
    EXPECT_EQ(img.TileCount(), c.cols * c.rows);
    EXPECT_EQ(img.LineCacheCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_NE(img.LineCache(i), nullptr);
    EXPECT_EQ(img.LineCache(12), nullptr);
    EXPECT_EQ(img.LineCache(-1), nullptr);
    EXPECT_EQ(CountTiles(img), 0);
  }
}

TEST(ImageTile, SharedBufferIsZeroAndCoversEveryColumn) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(129, 1));
  const TBpp32* buf = img.SharedBuffer();
  ASSERT_NE(buf, nullptr);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(buf[x].Word(), 0u);
}

TEST(ImageTile, ResizeToSameSizeDeletesTilesKeepsBuffers) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 200));
  img.PixelSet(5, 5, TBpp8(9));
  ASSERT_EQ(CountTiles(img), 1);
  TBpp8* shared = img.SharedBuffer();
  EXPECT_TRUE(img.Resize(300, 200));
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_EQ(img.SharedBuffer(), shared);
  EXPECT_EQ(img.PixelGet(5, 5).v, 0);
}

TEST(ImageTile, FailedResizeLeavesASafeEmptyImage) {
  struct Case {
    int w, h;
  };
  // Too many tiles; a row buffer too wide.
  const Case cases[] = {{1000000, 1000000}, {2000000000, 1}, {1, 2000000000}};
  for (const auto& c : cases) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 300));
    img.PixelSet(1, 1, Bpp32(0xFF000000));
    EXPECT_FALSE(img.Resize(c.w, c.h)) << c.w << "x" << c.h;
    EXPECT_EQ(img.Width(), 0);
    EXPECT_EQ(img.Height(), 0);
    EXPECT_EQ(img.SharedBuffer(), nullptr);
    // Every operation refuses quietly.
    img.PixelSet(1, 1, Bpp32(0xFF000000));
    EXPECT_EQ(img.PixelGet(1, 1).Word(), 0u);
    EXPECT_EQ(img.TileAlloc(0, 0), nullptr);
    TBpp32 row[256] = {};
    EXPECT_EQ(img.CachePush(row, 0, 0, 10), nullptr);
    EXPECT_FALSE(img.CachePop(row, 0, 0, 10));
    CFillInfo<TBpp32> fill{kFillSet, 255, Bpp32(0xFFFFFFFF)};
    EXPECT_FALSE(img.Fill(&fill, 0, 0, 10, 10));
    EXPECT_FALSE(img.DrawXLine(0, 5, 0, Bpp32(0xFFFFFFFF), 255));
    EXPECT_FALSE(img.Optimize());
    EXPECT_TRUE(img.AllocatedRect().IsNull());
    img.Clear();
    // And it recovers with the next resize.
    EXPECT_TRUE(img.Resize(10, 10));
    img.PixelSet(1, 1, Bpp32(0xFF000000));
    EXPECT_EQ(img.PixelGet(1, 1).Word(), 0xFF000000u);
  }
}

TEST(ImageTile, CopyStopsCleanlyWhenItsResizeFails) {
  CImageTile8 dst;
  ASSERT_TRUE(dst.Resize(100, 100));
  CImageTile8 src;
  EXPECT_FALSE(src.Resize(1000000, 1000000));
  // src is now 0 x 0: copying it gives an empty image without touching a table.
  EXPECT_TRUE(dst.Copy(src));
  EXPECT_EQ(dst.Width(), 0);
  EXPECT_EQ(CountTiles(dst), 0);
  EXPECT_FALSE(dst.Copy(static_cast<const CImage8*>(nullptr)));
}

TEST(ImageTile, FreeThenResizeToTheSameSizeMakesStorageAgain) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(200, 200));
  img.PixelSet(150, 150, Bpp32(0x80102030));
  img.Free();
  EXPECT_EQ(img.SharedBuffer(), nullptr);
  EXPECT_EQ(img.PixelGet(150, 150).Word(), 0u);
  img.PixelSet(150, 150, Bpp32(0x80102030));  // refused, no table
  ASSERT_TRUE(img.Resize(200, 200));
  EXPECT_NE(img.SharedBuffer(), nullptr);
  EXPECT_EQ(img.LineCacheCount(), 12);
  img.PixelSet(150, 150, Bpp32(0x80102030));
  EXPECT_EQ(img.PixelGet(150, 150).Word(), 0x80102030u);
}

TEST(ImageTile, LineCachesAndTileAllocation) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(500, 300));
  EXPECT_TRUE(img.AllocateCacheOmp(4));
  EXPECT_EQ(img.LineCacheCount(), 4);
  EXPECT_NE(img.LineCache(3), nullptr);
  EXPECT_EQ(img.LineCache(4), nullptr);
  EXPECT_FALSE(img.AllocateCacheOmp(-1));
  EXPECT_EQ(img.LineCacheCount(), 0);
  EXPECT_EQ(img.LineCache(0), nullptr);

  struct Case {
    NRECT r;
    int tiles;
  };
  const Case cases[] = {
      {{100, 100, 100, 100}, 4},  // aligned to (0, 0, 256, 256)
      {{0, 0, 1, 1}, 1},
      {{-300, -300, 310, 310}, 1},  // only tile (0, 0) is on the grid
      {{480, 290, 100, 100}, 1},
      {{0, 0, 500, 300}, 12},
      {{10, 10, 0, 0}, 1},  // an empty rectangle still aligns to one whole tile
  };
  for (const auto& c : cases) {
    img.Clear();
    img.TileAllocPosRect(c.r.x, c.r.y, c.r.width, c.r.height);
    EXPECT_EQ(CountTiles(img), c.tiles) << c.r.x << "," << c.r.y << "," << c.r.width << "," << c.r.height;
  }
  EXPECT_EQ(img.TileAlloc(4, 0), nullptr);
  EXPECT_EQ(img.TileAlloc(-1, 0), nullptr);
  EXPECT_EQ(img.TileAllocNC(0, 3), nullptr);
}

// Tiles change images without being copied: the pixel memory itself moves, a missing
// tile swaps with a present one, rows without a table yet get one, and images of
// another grid are refused untouched. Serial writes after a swap land in the image
// written to, not in the tile that left it.
TEST(ImageTile, TileSwapMovesTheTileItself) {
  CImageTile8 a, b;
  ASSERT_TRUE(a.Resize(500, 300));
  ASSERT_TRUE(b.Resize(500, 300));
  a.PixelSet(5, 6, TBpp8(9));
  unsigned char* bits = a.TileBits(0, 0);
  a.PixelSetSerial(0, 7, 6, TBpp8(4));
  ASSERT_TRUE(a.TileSwap(b, 0, 0));
  EXPECT_EQ(a.TileBits(0, 0), nullptr);
  EXPECT_EQ(b.TileBits(0, 0), bits);
  EXPECT_EQ(b.PixelGet(5, 6).v, 9);
  EXPECT_EQ(b.PixelGet(7, 6).v, 4);
  a.PixelSetSerial(0, 8, 6, TBpp8(3));
  EXPECT_EQ(a.PixelGet(8, 6).v, 3);
  EXPECT_EQ(b.PixelGet(8, 6).v, 0);

  b.PixelSet(300, 200, TBpp8(1));  // a row a has no table for
  ASSERT_TRUE(a.TileSwap(b, 2, 1));
  EXPECT_EQ(a.PixelGet(300, 200).v, 1);
  EXPECT_EQ(b.TileBits(2, 1), nullptr);
  EXPECT_TRUE(a.TileSwap(b, 3, 2));  // both missing: nothing to do
  EXPECT_EQ(CountTiles(a), 2);
  EXPECT_EQ(CountTiles(b), 1);

  CImageTile8 other;
  ASSERT_TRUE(other.Resize(700, 300));
  EXPECT_FALSE(a.TileSwap(other, 2, 1));
  EXPECT_FALSE(a.TileSwap(b, 4, 0));
  EXPECT_EQ(a.PixelGet(300, 200).v, 1);
}

// ---------------------------------------------------------------------------
// Pixel access

TEST(ImageTile, PixelAccessReadsZeroOutsideAndNeverAllocatesForZero) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 200));
  img.PixelSet(10, 10, TBpp32());
  img.PixelSet(-1, 10, Bpp32(0xFFFFFFFF));
  img.PixelSet(300, 10, Bpp32(0xFFFFFFFF));
  img.PixelSet(10, 200, Bpp32(0xFFFFFFFF));
  EXPECT_EQ(CountTiles(img), 0);
  img.PixelSet(299, 199, Bpp32(0x01000000));
  EXPECT_EQ(CountTiles(img), 1);
  EXPECT_NE(img.TileGet(2, 1), nullptr);
  EXPECT_EQ(img.PixelGet(299, 199).Word(), 0x01000000u);
  EXPECT_EQ(img.PixelGet(-1, 0).Word(), 0u);
  EXPECT_EQ(img.PixelGet(0, -1).Word(), 0u);
  // A zero written into an existing tile is stored.
  img.PixelSet(299, 199, TBpp32());
  EXPECT_EQ(img.PixelGet(299, 199).Word(), 0u);
  EXPECT_EQ(CountTiles(img), 1);
}

TEST(ImageTile, OneBitPixelsUseTheLowBit) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(200, 10));
  img.PixelSet(130, 3, TBpp1(2));  // low bit clear: a zero
  EXPECT_EQ(CountTiles(img), 0);
  img.PixelSet(130, 3, TBpp1(3));
  EXPECT_EQ(img.PixelGet(130, 3).Bit(), 1);
  EXPECT_EQ(img.PixelGet(131, 3).Bit(), 0);
  // Pixel 130 is bit 2 of byte 0 of tile (1, 0) row 3 (130 mod 128 = 2).
  EXPECT_EQ(img.TileBits(1, 0)[3 * 16 + 0], 0x04);
}

// ---------------------------------------------------------------------------
// Row cache

TEST(ImageTile, CachePushCopiesWholeSegments) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 4));
  for (int x = 0; x < 300; ++x) img.PixelSet(x, 2, Bpp32(0xFF000000u | x));
  const TBpp32 mark = Bpp32(0x12345678);

  struct Case {
    int x, w;
    bool ok;
    int firstSeg, lastSeg;  // segments refreshed from the tiles
  };
  const Case cases[] = {
      {-10, 5, false, 0, -1},   // wholly left: nothing touched
      {-10, 20, true, 0, 0},    // clipped to segment 0
      {0, 128, true, 0, 1},     // end = 128 also brings the segment holding pixel 128
      {0, 127, true, 0, 0},
      {130, 5, true, 1, 1},
      {200, 500, true, 1, 2},   // end clipped to the width
      {1000, 5, true, 2, 2},    // beyond the width: the last segment, harmless
  };
  for (const auto& c : cases) {
    std::vector<TBpp32> buf(img.Cols() * 128, mark);
    TBpp32* got = img.CachePush(buf.data(), c.x, 2, c.w);
    EXPECT_EQ(got != nullptr, c.ok) << c.x << "," << c.w;
    for (int x = 0; x < img.Cols() * 128; ++x) {
      const bool inSeg = x / 128 >= c.firstSeg && x / 128 <= c.lastSeg;
      const uint32_t want = inSeg ? (x < 300 ? 0xFF000000u | x : 0u) : mark.Word();
      ASSERT_EQ(buf[x].Word(), want) << "case " << c.x << "," << c.w << " x=" << x;
    }
  }
  std::vector<TBpp32> buf(img.Cols() * 128, mark);
  EXPECT_EQ(img.CachePush(buf.data(), 0, -1, 10), nullptr);
  EXPECT_EQ(img.CachePush(buf.data(), 0, 4, 10), nullptr);
  EXPECT_EQ(img.CachePush(nullptr, 0, 0, 10), nullptr);
  EXPECT_EQ(buf[0], mark);
}

TEST(ImageTile, CachePopWritesOnlyWhatItMust) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(384, 256));
  std::vector<TBpp8> buf(img.Cols() * 128);

  // All-zero segments over missing tiles: nothing allocated, nothing written.
  ASSERT_NE(img.CachePush(buf.data(), 0, 5, 384), nullptr);
  EXPECT_FALSE(img.CachePop(buf.data(), 0, 5, 384));
  EXPECT_EQ(CountTiles(img), 0);

  // One non-zero pixel: only its segment gets a tile.
  buf[200] = TBpp8(7);
  EXPECT_TRUE(img.CachePop(buf.data(), 0, 5, 384));
  EXPECT_EQ(CountTiles(img), 1);
  EXPECT_NE(img.TileGet(1, 0), nullptr);
  EXPECT_EQ(img.PixelGet(200, 5).v, 7);

  // Zeros over an existing tile are written and count as a write.
  buf[200] = TBpp8(0);
  EXPECT_TRUE(img.CachePop(buf.data(), 130, 5, 10));
  EXPECT_EQ(img.PixelGet(200, 5).v, 0);
  EXPECT_EQ(CountTiles(img), 1);

  // Refusals.
  buf[10] = TBpp8(1);
  EXPECT_FALSE(img.CachePop(buf.data(), -10, 5, 10));  // x + w <= 0
  EXPECT_FALSE(img.CachePop(buf.data(), 0, -1, 10));
  EXPECT_FALSE(img.CachePop(buf.data(), 0, 256, 10));
  EXPECT_FALSE(img.CachePop(nullptr, 0, 5, 10));
  EXPECT_EQ(CountTiles(img), 1);
}

TEST(ImageTile, IsLineAllocatedLooksAtTheSpanColumns) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(512, 256));
  img.PixelSet(260, 130, Bpp32(1));  // tile (2, 1)
  struct Case {
    int x, y, w;
    bool want;
  };
  const Case cases[] = {
      {0, 130, 512, true}, {0, 130, 255, false}, {0, 130, 256, true},  // (x + w) / 128 = 2
      {-50, 130, 310, true}, {300, 130, 10, true}, {384, 130, 100, false}, {0, 127, 512, false},
      {0, -1, 512, false},   {0, 256, 512, false}, {600, 130, 10, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(img.IsLineAllocated(c.x, c.y, c.w), c.want) << c.x << "," << c.y << "," << c.w;
  }
}

// ---------------------------------------------------------------------------
// No tile for zero data

TEST(ImageTile, OperationsThatLeaveZerosAllocateNothing) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(600, 400));

  CFillInfo<TBpp32> zeroSet{kFillSet, 255, TBpp32()};
  EXPECT_TRUE(img.Fill(&zeroSet, 0, 0, 600, 400));
  CFillInfo<TBpp32> transparent{kFillBlendDA, 255, TBpp32()};
  EXPECT_TRUE(img.Fill(&transparent, 0, 0, 600, 400));
  EXPECT_TRUE(img.DrawXLine(0, 599, 10, TBpp32(), 255));
  EXPECT_TRUE(img.DrawXLineAA(0.0, 599.0, 11, TBpp32(), 255));

  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(600, 400));
  CBltInfo<TBpp32> copy;  // code 0 processes every row, and writes zeros
  EXPECT_TRUE(img.Blt(&copy, 0, 0, empty, 0, 0, 600, 400));

  CImage32 flat(600, 400);
  flat.Fill(TBpp32());
  EXPECT_TRUE(img.Copy(&flat));

  img.PixelSet(5, 5, TBpp32());
  EXPECT_EQ(CountTiles(img), 0);

  CImageTile8 img8;
  ASSERT_TRUE(img8.Resize(600, 400));
  EXPECT_TRUE(img8.Fill(TBpp8(0)));
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 600; ++x) img8.PixelSetSerial(y & 3, x, y, TBpp8(0));
  }
  EXPECT_TRUE(img8.DrawXLineAbove(0, 599, 3, TBpp8(200), 0));
  EXPECT_EQ(CountTiles(img8), 0);
}

TEST(ImageTile, FillValueOnEightBitImages) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 130));
  EXPECT_TRUE(img.Fill(TBpp8(77)));
  EXPECT_EQ(CountTiles(img), 6);
  EXPECT_EQ(img.PixelGet(299, 129).v, 77);
  EXPECT_EQ(img.PixelGet(0, 0).v, 77);
  // A zero fill reads the same as a filled image of zeros, without the storage.
  EXPECT_TRUE(img.Fill(TBpp8(0)));
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_EQ(img.PixelGet(299, 129).v, 0);
}

// ---------------------------------------------------------------------------
// Fills and lines

TEST(ImageTile, FillClipsAndWritesTheRectangle) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 300));
  CFillInfo<TBpp8> set{kFillSet, 255, TBpp8(5)};
  EXPECT_TRUE(img.Fill(&set, -10, 250, 150, 100));
  EXPECT_EQ(img.PixelGet(0, 250).v, 5);
  EXPECT_EQ(img.PixelGet(139, 299).v, 5);
  EXPECT_EQ(img.PixelGet(140, 299).v, 0);
  EXPECT_EQ(img.PixelGet(0, 249).v, 0);
  // Tiles (0, 1), (1, 1), (0, 2), (1, 2) hold the written rows.
  EXPECT_EQ(CountTiles(img), 4);
  EXPECT_FALSE(img.Fill(&set, 300, 0, 10, 10));
  EXPECT_FALSE(img.Fill(&set, 0, 0, 0, 10));
}

TEST(ImageTile, DrawXLineSpans) {
  struct Case {
    int x0, x1;
    bool ok;
    int first, last;  // pixels drawn, inclusive
  };
  const Case cases[] = {
      {10, 5, true, 5, 10}, {5, 10, true, 5, 10}, {-5, -1, false, 0, -1}, {-5, 3, true, 0, 3},
      {250, 400, true, 250, 299}, {300, 310, false, 0, -1},
  };
  for (const auto& c : cases) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 20));
    EXPECT_EQ(img.DrawXLine(c.x0, c.x1, 7, Bpp32(0xFF0000FF), 255), c.ok) << c.x0 << "," << c.x1;
    for (int x = 0; x < 300; ++x) {
      const bool in = x >= c.first && x <= c.last;
      ASSERT_EQ(img.PixelGet(x, 7).Word(), in ? 0xFF0000FFu : 0u) << c.x0 << "," << c.x1 << " x=" << x;
    }
  }
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 20));
  EXPECT_FALSE(img.DrawXLine(0, 5, -1, Bpp32(0xFFFFFFFF), 255));
  EXPECT_FALSE(img.DrawXLine(0, 5, 20, Bpp32(0xFFFFFFFF), 255));
}

TEST(ImageTile, DrawXLineAboveNeverLowers) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(200, 4));
  img.PixelSet(3, 1, TBpp8(250));
  EXPECT_TRUE(img.DrawXLineAbove(0, 9, 1, TBpp8(100), 255));
  EXPECT_EQ(img.PixelGet(3, 1).v, 250);
  EXPECT_EQ(img.PixelGet(4, 1).v, 100);
  EXPECT_EQ(img.PixelGet(10, 1).v, 0);
}

TEST(ImageTile, DrawXLineAAAgreesWithTheRowKernel) {
  struct Case {
    double x0, x1;
  };
  const Case cases[] = {{2.25, 5.5}, {5.5, 2.25}, {126.3, 129.7}, {-3.0, -0.5}, {-1e12, 1e12},
                        {250.5, 400.0}, {-0.5, 4.0}};
  for (const auto& c : cases) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 3));
    for (int x = 0; x < 256; ++x) img.PixelSet(x, 1, Bpp32(0xFF808080));
    EXPECT_TRUE(img.DrawXLineAA(c.x0, c.x1, 1, Bpp32(0xFF0000FF), 200));

    std::vector<TBpp32> want(256, Bpp32(0xFF808080));
    CFillInfo<TBpp32> info{kFillSet, 200, Bpp32(0xFF0000FF)};
    FillAA(&info, want.data(), 256, c.x0, c.x1);
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(img.PixelGet(x, 1).Word(), want[x].Word()) << c.x0 << "," << c.x1 << " x=" << x;
    }
  }
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(256, 3));
  EXPECT_FALSE(img.DrawXLineAA(0.0, 5.0, 3, Bpp32(0xFFFFFFFF), 255));
}

// ---------------------------------------------------------------------------
// Blits

TEST(ImageTile, BltSkipsEmptySourceRowsOnlyForSkipableCodes) {
  CImageTile32 src, dst;
  ASSERT_TRUE(src.Resize(256, 256));
  ASSERT_TRUE(dst.Resize(256, 256));
  src.PixelSet(5, 200, Bpp32(0xFF00FF00));  // only tile (0, 1) of the source
  for (int x = 0; x < 256; ++x) dst.PixelSet(x, 10, Bpp32(0xFF112233));

  CBltInfo<TBpp32> normal;
  normal.type = kBltNormal;
  EXPECT_TRUE(dst.Blt(&normal, 0, 0, src, 0, 0, 256, 256));
  EXPECT_EQ(dst.PixelGet(0, 10).Word(), 0xFF112233u);
  EXPECT_EQ(dst.PixelGet(5, 200).Word() & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(CountTiles(dst), 3);  // the two row-10 tiles and the one normal wrote into

  CBltInfo<TBpp32> copy;
  EXPECT_TRUE(dst.Blt(&copy, 0, 0, src, 0, 0, 256, 128));
  EXPECT_EQ(dst.PixelGet(0, 10).Word(), 0u);

  EXPECT_FALSE(dst.Blt(&copy, 256, 0, src, 0, 0, 10, 10));
}

TEST(ImageTile, BltOntoItselfReadsTheSourceBeforeWriting) {
  CImageTile8 img, ref;
  ASSERT_TRUE(img.Resize(300, 4));
  ASSERT_TRUE(ref.Resize(300, 4));
  for (int x = 0; x < 300; ++x) {
    img.PixelSet(x, 1, TBpp8(static_cast<uint8_t>(x)));
    ref.PixelSet(x, 1, TBpp8(static_cast<uint8_t>(x)));
  }
  CImageTile8 copyOfRef;
  ASSERT_TRUE(copyOfRef.Copy(ref));
  CBltInfo<TBpp8> copy;
  EXPECT_TRUE(img.Blt(&copy, 3, 1, img, 0, 1, 290, 1));
  EXPECT_TRUE(ref.Blt(&copy, 3, 1, copyOfRef, 0, 1, 290, 1));
  for (int x = 0; x < 300; ++x) ASSERT_EQ(img.PixelGet(x, 1).v, ref.PixelGet(x, 1).v) << x;
}

// ---------------------------------------------------------------------------
// Copies and Sync

TEST(ImageTile, CopyFromFlatRoundTrips) {
  SRand(11);
  CImage32 flat(300, 200);
  flat.Fill(TBpp32());
  // Content only in the left half of the top tile row, so the rest stays sparse.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) flat.PixelSet(x, y, RandomPixel());
  }
  flat.PixelSet(299, 199, Bpp32(0x00000001));  // colour without alpha is still data
  CImageTile32 img;
  ASSERT_TRUE(img.Copy(&flat));
  EXPECT_EQ(img.Width(), 300);
  EXPECT_EQ(img.Height(), 200);
  EXPECT_EQ(CountTiles(img), 2);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) ASSERT_EQ(img.PixelGet(x, y).Word(), flat.PixelGet(x, y).Word());
  }

  CImage1 bits(20, 3);
  bits.Fill(false);
  bits.PixelSet(19, 2, TBpp1(1));
  CImageTile1 img1;
  ASSERT_TRUE(img1.Copy(&bits));
  EXPECT_EQ(img1.PixelGet(19, 2).Bit(), 1);
  EXPECT_EQ(img1.PixelGet(18, 2).Bit(), 0);
  EXPECT_EQ(CountTiles(img1), 1);
}

TEST(ImageTile, CopyTakesSizeAndTiles) {
  CImageTile8 a, b;
  ASSERT_TRUE(a.Resize(500, 300));
  a.PixelSet(400, 290, TBpp8(9));
  a.TileAlloc(0, 0);  // an allocated all-zero tile is copied as a tile
  ASSERT_TRUE(b.Resize(10, 10));
  EXPECT_TRUE(b.Copy(a));
  EXPECT_EQ(b.Width(), 500);
  EXPECT_EQ(b.Height(), 300);
  EXPECT_EQ(CountTiles(b), 2);
  EXPECT_EQ(b.PixelGet(400, 290).v, 9);
  // A copy onto itself keeps everything.
  EXPECT_TRUE(b.Copy(b));
  EXPECT_EQ(b.PixelGet(400, 290).v, 9);
}

// A copy of many tiles is filled on the worker threads: every tile there, every
// byte equal, absent tiles still absent, and a copy over an image that held other
// tiles keeps none of them.
TEST(ImageTile, LargeCopyMatchesTileByTile) {
  for (int depth : {32, 8, 1}) {
    SCOPED_TRACE(depth);
    auto run = [](auto& a, auto& b) {
      using T = std::remove_reference_t<decltype(a)>;
      ASSERT_TRUE(a.Resize(3000, 2100));
      SRand(77);
      for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c) {
          if (Rand() % 7 == 0) continue;
          unsigned char* bits = a.TileAlloc(c, r) ? a.TileBits(c, r) : nullptr;
          ASSERT_NE(bits, nullptr);
          for (int i = 0; i < T::kTileBytes; i += 61) bits[i] = static_cast<unsigned char>(Rand());
        }
      ASSERT_TRUE(b.Resize(3000, 2100));
      for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Cols(); ++c) {
          if (b.TileAlloc(c, r)) std::memset(b.TileBits(c, r), 0xAB, T::kTileBytes);
        }
      ASSERT_TRUE(b.Copy(a));
      int tiles = 0;
      for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c) {
          const unsigned char* x = a.TileBits(c, r);
          const unsigned char* y = b.TileBits(c, r);
          ASSERT_EQ(x == nullptr, y == nullptr) << c << "," << r;
          if (!x) continue;
          ++tiles;
          ASSERT_EQ(std::memcmp(x, y, T::kTileBytes), 0) << c << "," << r;
        }
      EXPECT_GT(tiles, 64 * 2);
    };
    if (depth == 32) {
      CImageTile32 a, b;
      run(a, b);
    } else if (depth == 8) {
      CImageTile8 a, b;
      run(a, b);
    } else {
      CImageTile1 a, b;
      run(a, b);
    }
  }
}

TEST(ImageTile, CopyWithTileOffset) {
  struct Case {
    int x, y;
    int col, row;  // where tile (0, 0) of the source lands; -1 when dropped
  };
  const Case cases[] = {{256, 0, 2, 0}, {0, 128, 0, 1}, {300, 0, 2, 0}, {-128, 0, -1, -1}, {512, 0, -1, -1}};
  for (const auto& c : cases) {
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(512, 256));
    ASSERT_TRUE(dst.Resize(512, 256));
    src.PixelSet(3, 4, Bpp32(0xAABBCCDD));
    dst.PixelSet(500, 250, Bpp32(0xFF000000));  // old tiles go
    dst.Copy(c.x, c.y, src);
    EXPECT_EQ(dst.PixelGet(500, 250).Word(), 0u);
    if (c.col < 0) {
      EXPECT_EQ(CountTiles(dst), 0) << c.x;
    } else {
      EXPECT_EQ(CountTiles(dst), 1);
      EXPECT_EQ(dst.PixelGet(c.col * 128 + 3, c.row * 128 + 4).Word(), 0xAABBCCDDu) << c.x;
    }
    // Shifting an image onto itself moves its tiles the same way.
    src.Copy(c.x, c.y, src);
    for (int y = 0; y < 256; y += 1) {
      for (int x = 0; x < 512; x += 1) ASSERT_EQ(src.PixelGet(x, y).Word(), dst.PixelGet(x, y).Word());
    }
  }
}

TEST(ImageTile, SyncMakesTheTilesUnderTheRectangleEqual) {
  CImageTile8 a, b;
  ASSERT_TRUE(a.Resize(512, 256));
  ASSERT_TRUE(b.Resize(512, 256));
  a.PixelSet(10, 10, TBpp8(1));     // tile (0, 0)
  a.PixelSet(300, 10, TBpp8(2));    // tile (2, 0), outside the rectangle
  b.PixelSet(140, 140, TBpp8(3));   // tile (1, 1), missing in a: deleted
  b.PixelSet(400, 200, TBpp8(4));   // tile (3, 1), outside: stays

  NRECT r(5, 5, 200, 130);  // aligned: (0, 0, 256, 256) -> columns 0-1, rows 0-1
  b.Sync(a, &r);
  EXPECT_EQ(b.PixelGet(10, 10).v, 1);
  EXPECT_EQ(b.PixelGet(300, 10).v, 0);
  EXPECT_EQ(b.TileGet(1, 1), nullptr);
  EXPECT_EQ(b.PixelGet(400, 200).v, 4);

  // Too low after alignment, null, or another size: nothing happens.
  CImageTile8 c;
  ASSERT_TRUE(c.Resize(512, 256));
  NRECT nul;
  c.Sync(a, &nul);
  c.Sync(a, nullptr);
  CImageTile8 other;
  ASSERT_TRUE(other.Resize(511, 256));
  other.PixelSet(0, 0, TBpp8(1));
  c.Sync(other, &r);
  EXPECT_EQ(CountTiles(c), 0);
}

// An area of many tiles copies its rows on the worker threads, one of a few tiles
// on the calling thread: either way every tile under the rectangle ends equal to the
// other's or missing with it, and nothing outside changes.
TEST(ImageTile, SyncOfALargeAreaMatchesTileByTile) {
  struct TCase {
    int width, height;
    NRECT rect;
    int lastCol, lastRow;  // of the aligned rectangle, which starts at column 1, row 0
  };
  const TCase cases[] = {
      {1100, 900, NRECT(130, 100, 900, 700), 8, 6},     // about 40 tiles to copy
      {2300, 1500, NRECT(130, 100, 2000, 1300), 16, 10},  // well over 100
  };
  for (const TCase& k : cases) {
    CImageTile32 a, b;
    ASSERT_TRUE(a.Resize(k.width, k.height));
    ASSERT_TRUE(b.Resize(k.width, k.height));
    for (int r = 0; r < a.Rows(); ++r)
      for (int c = 0; c < a.Cols(); ++c) {
        if ((r * 7 + c * 3) % 4 != 0)
          a.PixelSet(c * 128 + r, r * 128 + c, TBpp32(0xFF000000u | uint32_t(r * 16 + c)));
        if ((r + c) % 3 == 0) b.PixelSet(c * 128 + 5, r * 128 + 2, TBpp32(0xFF00FF00u));
      }
    b.Sync(a, &k.rect);
    for (int row = 0; row < a.Rows(); ++row)
      for (int col = 0; col < a.Cols(); ++col) {
        const bool inside = col >= 1 && col <= k.lastCol && row <= k.lastRow;
        const unsigned char* want = inside ? a.TileBits(col, row) : nullptr;
        const unsigned char* got = b.TileBits(col, row);
        if (!inside) {
          EXPECT_EQ(got != nullptr, (row + col) % 3 == 0) << k.width << ": " << col << "," << row;
          continue;
        }
        ASSERT_EQ(got != nullptr, want != nullptr) << k.width << ": " << col << "," << row;
        if (want) EXPECT_EQ(std::memcmp(got, want, CImageTile32::kTileBytes), 0) << col << "," << row;
      }
  }
}

// ---------------------------------------------------------------------------
// Optimize and bounds

struct TPixelAt {
  int x;
  int y;
};

TEST(ImageTile, OptimizeDropsTilesThatHoldNothing) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(384, 128));
  // Tile 0: transparent pixels with colour bytes -> dropped.
  img.PixelSet(5, 5, Bpp32(0x00FFFFFF));
  // Tile 1: one pixel with a little alpha -> kept.
  img.PixelSet(130, 5, Bpp32(0x01000000));
  // Tile 2: allocated, all zero -> dropped.
  img.TileAlloc(2, 0);
  EXPECT_TRUE(img.Optimize());
  EXPECT_EQ(img.TileGet(0, 0), nullptr);
  EXPECT_NE(img.TileGet(1, 0), nullptr);
  EXPECT_EQ(img.TileGet(2, 0), nullptr);
  EXPECT_FALSE(img.Optimize());
  // The least alpha anywhere in a tile keeps it, the tile's first and last pixel too;
  // colour bytes all set around it do not.
  for (const TPixelAt at : {TPixelAt{0, 0}, TPixelAt{127, 127}, TPixelAt{77, 13}, TPixelAt{0, 127}}) {
    CImageTile32 one;
    ASSERT_TRUE(one.Resize(128, 128));
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) one.PixelSet(x, y, Bpp32(0x00FFFFFF));
    one.PixelSet(at.x, at.y, Bpp32(0x01FFFFFF));
    EXPECT_FALSE(one.Optimize()) << at.x << "," << at.y;
    one.PixelSet(at.x, at.y, Bpp32(0x00FFFFFF));
    EXPECT_TRUE(one.Optimize()) << at.x << "," << at.y;
  }

  CImageTile8 img8;
  ASSERT_TRUE(img8.Resize(128, 128));
  img8.PixelSet(127, 127, TBpp8(1));
  EXPECT_FALSE(img8.Optimize());
  img8.PixelSet(127, 127, TBpp8(0));
  EXPECT_TRUE(img8.Optimize());

  CImageTile1 img1;
  ASSERT_TRUE(img1.Resize(128, 128));
  img1.PixelSet(127, 127, TBpp1(1));
  EXPECT_FALSE(img1.Optimize());
  img1.PixelSet(127, 127, TBpp1(0));
  EXPECT_TRUE(img1.Optimize());
}

TEST(ImageTile, OptimizeRectExaminesOneTileFurther) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(512, 512));
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) img.TileAlloc(c, r);
  }
  NRECT rect(0, 0, 128, 128);
  EXPECT_TRUE(img.Optimize(&rect));
  EXPECT_EQ(img.TileGet(0, 0), nullptr);
  EXPECT_EQ(img.TileGet(1, 0), nullptr);
  EXPECT_EQ(img.TileGet(0, 1), nullptr);
  EXPECT_EQ(img.TileGet(1, 1), nullptr);
  EXPECT_NE(img.TileGet(2, 0), nullptr);
  EXPECT_NE(img.TileGet(0, 2), nullptr);
  EXPECT_EQ(CountTiles(img), 12);
  NRECT off(-1000, -1000, 10, 10);
  EXPECT_FALSE(img.Optimize(&off));
  EXPECT_FALSE(img.Optimize(nullptr));
}

TEST(ImageTile, AllocatedRect) {
  struct Case {
    std::vector<std::pair<int, int>> tiles;
    NRECT want;
  };
  const Case cases[] = {
      {{}, NRECT()},
      {{{1, 2}}, NRECT(128, 256, 129, 129)},
      {{{0, 0}}, NRECT(0, 0, 129, 129)},
      {{{0, 0}, {2, 1}}, NRECT(0, 0, 385, 257)},
      {{{3, 0}, {1, 3}}, NRECT(128, 0, 385, 513)},
  };
  for (const auto& c : cases) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(512, 512));
    for (auto [col, row] : c.tiles) img.TileAlloc(col, row);
    EXPECT_EQ(img.AllocatedRect(), c.want);
  }
}

TEST(ImageTile, AllocatedRectDetail) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 300));
  EXPECT_TRUE(img.AllocatedRectDetail().IsNull());
  img.TileAlloc(1, 1);
  EXPECT_EQ(img.AllocatedRectDetail(), NRECT(0, 0, 1, 1));
  img.PixelSet(140, 200, TBpp8(1));
  img.PixelSet(131, 250, TBpp8(1));
  img.PixelSet(299, 130, TBpp8(1));
  EXPECT_EQ(img.AllocatedRectDetail(), NRECT(131, 130, 169, 121));

  CImageTile1 img1;
  ASSERT_TRUE(img1.Resize(20, 20));
  img1.PixelSet(19, 0, TBpp1(1));
  img1.PixelSet(3, 17, TBpp1(1));
  EXPECT_EQ(img1.AllocatedRectDetail(), NRECT(3, 0, 17, 18));

  CImageTile32 img32;
  ASSERT_TRUE(img32.Resize(50, 50));
  img32.PixelSet(7, 9, Bpp32(0x00000100));  // any bit counts here, alpha or not
  EXPECT_EQ(img32.AllocatedRectDetail(), NRECT(7, 9, 1, 1));
}

// The content's bounds are sought from the edges inwards; they must agree with a
// look at every pixel, also where the outermost tiles hold nothing, where pixels lie
// on the last column or row inside the image, and with bytes left in tiles past the
// image's edge (which are not part of the picture).
template <class T>
NRECT BoundsOfEveryPixel(const T& img) {
  int left = img.Width(), right = -1, top = img.Height(), bottom = -1;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      if (T::IsZero(img.PixelGet(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return img.AllocatedRect().IsNull() ? NRECT() : NRECT(0, 0, 1, 1);
  return NRECT(left, top, right - left + 1, bottom - top + 1);
}

template <class T>
void CheckDetailAgainstEveryPixel(typename T::PixelType ink) {
  const struct {
    int w, h;
    std::vector<std::pair<int, int>> points;
    std::vector<std::pair<int, int>> emptyTiles;
  } cases[] = {
      {300, 260, {{140, 200}, {131, 250}, {299, 130}}, {{0, 0}}},
      {300, 260, {{299, 259}}, {{0, 0}, {0, 2}, {2, 0}}},
      {300, 260, {{0, 0}}, {{2, 2}}},
      {300, 260, {{127, 128}, {128, 127}}, {{0, 0}, {2, 2}, {0, 2}}},
      {20, 20, {{19, 0}, {3, 17}}, {}},
      {129, 129, {{128, 128}}, {{0, 0}}},
      {400, 400, {{200, 3}, {5, 390}, {393, 201}}, {{0, 1}, {3, 3}}},
      {300, 260, {}, {{1, 1}}},
  };
  for (const auto& c : cases) {
    T img;
    ASSERT_TRUE(img.Resize(c.w, c.h));
    for (auto [col, row] : c.emptyTiles) img.TileAlloc(col, row);
    for (auto [x, y] : c.points) img.PixelSet(x, y, ink);
    // Bytes past the right and bottom edges of the edge tiles.
    for (int row = 0; row < img.Rows(); ++row)
      for (int col = 0; col < img.Cols(); ++col)
        if (unsigned char* bits = img.TileBits(col, row); bits && (col * 128 + 127 >= c.w || row * 128 + 127 >= c.h))
          bits[T::kTileBytes - 1] = 0xFF;
    const NRECT want = BoundsOfEveryPixel(img);
    EXPECT_EQ(img.AllocatedRectDetail(), want) << c.w << " x " << c.h << ", " << c.points.size() << " points";
  }
}

TEST(ImageTile, AllocatedRectDetailAgreesWithEveryPixel) {
  CheckDetailAgainstEveryPixel<CImageTile32>(Bpp32(0x00000100));
  CheckDetailAgainstEveryPixel<CImageTile8>(TBpp8(1));
  CheckDetailAgainstEveryPixel<CImageTile1>(TBpp1(1));
}

// ---------------------------------------------------------------------------
// Serial writes

TEST(ImageTile, PixelSetSerialWritesInReadingOrder) {
  SRand(3);
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 140));
  std::vector<uint8_t> want(300 * 140);
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 300; ++x) {
      // Sparse content: most of the raster is zero.
      const uint8_t v = (x > 150 && y > 130) ? static_cast<uint8_t>(Rand() & 0xFF) : 0;
      want[y * 300 + x] = v;
      img.PixelSetSerial(0, x, y, TBpp8(v));
    }
  }
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 300; ++x) ASSERT_EQ(img.PixelGet(x, y).v, want[y * 300 + x]) << x << "," << y;
  }
  EXPECT_EQ(CountTiles(img), 2);  // tiles (1, 1) and (2, 1)

  // A cursor left on a tile that is then deleted must not write into freed memory.
  img.PixelSetSerial(1, 200, 135, TBpp8(5));
  img.Clear();
  img.PixelSetSerial(1, 201, 135, TBpp8(6));
  EXPECT_EQ(img.PixelGet(201, 135).v, 6);
  EXPECT_EQ(img.PixelGet(200, 135).v, 0);
  // Bad cursor index or position: nothing.
  img.PixelSetSerial(4, 1, 1, TBpp8(1));
  img.PixelSetSerial(-1, 1, 1, TBpp8(1));
  img.PixelSetSerial(0, 300, 1, TBpp8(1));
  EXPECT_EQ(img.PixelGet(1, 1).v, 0);

  CImageTile1 img1;
  ASSERT_TRUE(img1.Resize(20, 2));
  img1.PrepareSerial();
  for (int x = 0; x < 20; ++x) img1.PixelSetSerial(2, x, 1, TBpp1(static_cast<uint8_t>(x % 3 == 0)));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(img1.PixelGet(x, 1).Bit(), x % 3 == 0 ? 1 : 0) << x;
}

// ---------------------------------------------------------------------------
// Line caches from worker threads

TEST(ImageTile, TwelveLineCachesFromTwelveThreadsMatchOneThread) {
  constexpr int kW = 700, kH = 300, kBands = 12;
  SRand(7);
  CImage32 brush(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) brush.PixelSet(x, y, RandomPixel());
  }
  CImageTile32 one, many;
  ASSERT_TRUE(one.Resize(kW, kH));
  ASSERT_TRUE(many.Resize(kW, kH));
  for (int y = 0; y < kH; y += 3) {
    for (int x = 0; x < kW; x += 5) {
      const TBpp32 p = RandomPixel();
      one.PixelSet(x, y, p);
      many.PixelSet(x, y, p);
    }
  }
  CBltInfo<TBpp32> info;
  info.type = kBltNormalDA;
  info.opacity = 200;
  const int sx = 13, w = kW - 40;

  for (int y = 0; y < kH; ++y) {
    TBpp32* buf = one.CachePush(one.SharedBuffer(), sx, y, w);
    ASSERT_NE(buf, nullptr);
    Blt(&info, brush.PixelAddress(0, y), sx, buf, sx, w);
    one.CachePop(buf, sx, y, w);
  }

  many.TileAllocPosRect(sx, 0, w, kH);
  const int band = (kH + kBands - 1) / kBands;
  CWorkerPool::Global().Run(kBands, [&](int i) {
    TBpp32* cache = many.LineCache(i);
    for (int y = i * band; y < std::min(kH, (i + 1) * band); ++y) {
      TBpp32* buf = many.CachePush(cache, sx, y, w);
      if (!buf) continue;
      Blt(&info, brush.PixelAddress(0, y), sx, buf, sx, w);
      many.CachePop(buf, sx, y, w);
    }
  });
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(many.PixelGet(x, y).Word(), one.PixelGet(x, y).Word()) << x << "," << y;
  }
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A block moved within one image, up, down and sideways across tile edges, lands
// exactly as a copy made through a second image would put it.
TEST(ImageTile, BlitOntoItselfMatchesBlitFromACopy) {
  struct Case {
    int sx, sy, dx, dy, w, h;
  };
  const Case cases[] = {
      {10, 10, 10, 40, 200, 180},   // down, overlapping
      {10, 60, 10, 5, 200, 180},    // up, overlapping
      {0, 0, 90, 130, 250, 150},    // down and right across tiles
      {100, 150, 3, 2, 140, 120},   // up and left
  };
  for (const Case& c : cases) {
    CImageTile8 img, copy, expected;
    ASSERT_TRUE(img.Resize(300, 300));
    SRand(7);
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) img.PixelSet(x, y, Bpp8(static_cast<unsigned char>(Rand() | 1)));
    }
    ASSERT_TRUE(copy.Resize(300, 300));
    ASSERT_TRUE(expected.Resize(300, 300));
    CBltInfo<TBpp8> info;
    ASSERT_TRUE(copy.Blt(&info, 0, 0, img, 0, 0, 300, 300));
    ASSERT_TRUE(expected.Blt(&info, 0, 0, img, 0, 0, 300, 300));
    ASSERT_TRUE(expected.Blt(&info, c.dx, c.dy, copy, c.sx, c.sy, c.w, c.h));
    ASSERT_TRUE(img.Blt(&info, c.dx, c.dy, img, c.sx, c.sy, c.w, c.h));
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) {
        ASSERT_EQ(img.PixelGet(x, y).v, expected.PixelGet(x, y).v) << x << "," << y << " case " << c.dx;
      }
    }
  }
}

}  // namespace
}  // namespace sarn
