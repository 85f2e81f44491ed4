/*
 * Checks that the banded multi-threaded circle fills give exactly the pixels and return value of
 * their single-threaded counterparts for 32-, 8- and 1-bit tiled images. CompareSplits draws each
 * style and geometry once with the single routine, then again for every worker count from 1 to
 * kMaxDabWorkers, and compares dense copies. Further tests cover the default worker count and the
 * rule that tiles are made only for the rows of the dab's box. A last test checks that the worker
 * body returns 0 for a filled and for an empty band.
 */
#include "engine/draw/fill_circle_mt.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/fill_circle_tile.h"
#include "tests/engine/draw/dab_reference.h"

namespace sarn {
namespace {

using dabref::Dense;
using dabref::FirstDifference;

// Neither side is a multiple of the 128-pixel tile, so the last tile column and row are partial.
constexpr int kW = 310;
constexpr int kH = 290;

struct Geometry {
  double cx, cy, r;
};

// Box heights from 2 (fewer rows than bands: empty bands) to well over a tile,
// heights that no band count divides, and boxes cut at the top and the bottom.
const Geometry kGeometries[] = {
    {40.3, 40.6, 0.4},  {100.5, 60.2, 1.7},   {200.2, 150.9, 3.4},  {150.7, 5.2, 9.6},
    {20.4, 280.3, 25.3}, {155.1, 145.6, 100.2}, {160.0, 150.0, 131.7}, {300.0, -20.0, 60.0},
};

// Opacity 190 and a 4-wide grid for every style; soft edge and dither are set per style.
template <class T>
CCircleInfo<T> Info(T colour, bool soft, bool dither) {
  CCircleInfo<T> info;
  info.colour = colour;
  info.opacity = 190;
  info.subsample = 4;
  info.softEdge = soft;
  info.dither = dither;
  return info;
}

template <class TTile, class TSingle, class TThreaded>
void CompareSplits(typename TTile::PixelType colour, TSingle single, TThreaded threaded) {
  using T = typename TTile::PixelType;
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(kW, kH));
  // Mask tile (1, 1) is left missing; elsewhere the values run (x + 2y) mod 256.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x / 128 != 1 || y / 128 != 1) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>((x + 2 * y) % 256)));

  struct Style {
    bool soft, dither, masked;
  };
  // The dithered style is also masked, and the soft style is tried with and without the mask.
  const Style styles[] = {{false, false, false}, {true, false, false}, {false, true, true}, {true, false, true}};
  for (const Style& s : styles) {
    for (const Geometry& g : kGeometries) {
      CCircleInfo<T> info = Info(colour, s.soft, s.dither);
      const CImageTile8* m = s.masked ? &mask : nullptr;
      TTile expected;
      ASSERT_TRUE(expected.Resize(kW, kH));
      // The single-threaded result, with the mask at offset (3, -2), is the reference every worker
      // count must match.
      const bool drawn = single(&expected, m, 3, -2, g.cx, g.cy, g.r, &info);
      const std::vector<T> want = Dense(expected);
      for (int workers = 1; workers <= kMaxDabWorkers; ++workers) {
        TTile img;
        ASSERT_TRUE(img.Resize(kW, kH));
        EXPECT_EQ(threaded(&img, m, 3, -2, g.cx, g.cy, g.r, &info, workers), drawn);
        // -1 means equal; otherwise the index of the first differing pixel, split below into x and
        // y.
        const long diff = FirstDifference(Dense(img), want);
        EXPECT_EQ(diff, -1) << workers << " workers, r " << g.r << " at (" << g.cx << ", " << g.cy
                            << "), soft " << s.soft << " masked " << s.masked << ": pixel (" << diff % kW << ", "
                            << diff / kW << ")";
      }
    }
  }
}

TEST(FillCircleMT, EveryWorkerCountGivesTheSinglePixels32) {
  CompareSplits<CImageTile32>(
      TBpp32(0xD0804020u), [](auto... a) { return FillCircleAA32(a...); },
      [](auto... a) { return FillCircleAA32_MT(a...); });
}

TEST(FillCircleMT, EveryWorkerCountGivesTheSinglePixels8) {
  CompareSplits<CImageTile8>(
      TBpp8(210), [](auto... a) { return FillCircleAA8(a...); }, [](auto... a) { return FillCircleAA8_MT(a...); });
}

TEST(FillCircleMT, EveryWorkerCountGivesTheSinglePixels1) {
  CompareSplits<CImageTile1>(
      TBpp1(1), [](auto... a) { return FillCircle1(a...); }, [](auto... a) { return FillCircle1_MT(a...); });
}

TEST(FillCircleMT, DefaultWorkerCountFollowsTheProcessors) {
  const int n = DabWorkerCount();
  EXPECT_GE(n, 1);
  EXPECT_LE(n, kMaxDabWorkers);
  CImageTile8 a, b;
  ASSERT_TRUE(a.Resize(kW, kH));
  ASSERT_TRUE(b.Resize(kW, kH));
  CCircleInfo<TBpp8> info = Info(TBpp8(99), true, false);
  // Without a worker count the threaded fill uses the default and must still match the single
  // fill.
  EXPECT_TRUE(FillCircleAA8_MT(&a, nullptr, 0, 0, 150.2, 140.9, 120.0, &info));
  EXPECT_TRUE(FillCircleAA8(&b, nullptr, 0, 0, 150.2, 140.9, 120.0, &info));
  EXPECT_EQ(FirstDifference(Dense(a), Dense(b)), -1);
}

TEST(FillCircleMT, TilesAreMadeOnlyForTheBoxRows) {
  // Height 4 split over the bands of 8 threads rounds up to one row per band; only
  // the 4 rows of the box may get tiles, so row 128 (the next tile row) stays
  // empty.
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(256, 256));
  CCircleInfo<TBpp8> info = Info(TBpp8(255), false, false);
  EXPECT_TRUE(FillCircleAA8_MT(&img, nullptr, 0, 0, 60.0, 125.5, 1.0, &info, 8));
  const NRECT tiles = img.AllocatedRect();
  const NRECT want(0, 0, 129, 129);
  EXPECT_TRUE(tiles.Same(&want));
}

TEST(FillCircleMT, WorkerBodiesReturnZero) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(64, 64));
  CCircleInfo<TBpp1> info = Info(TBpp1(1), false, false);
  // A worker built by hand over rows 20 to 30 of a radius-4 dab at (25, 25), with the box's tiles
  // allocated before the body runs.
  TClipFillInfo box{20, 20, 10, 10};
  CFillLineInfo<TBpp1> line;
  line.Init(&info, &box, 25.0, 25.0, 4.0);
  img.TileAllocPosRect(20, 20, 10, 10);
  TFillCircleWorker<CImageTile1> worker;
  worker.dst = &img;
  worker.line = &line;
  worker.clip = &box;
  worker.firstRow = 20;
  worker.endRow = 30;
  EXPECT_EQ(FillCircle1ThreadProc(&worker), 0);
  EXPECT_EQ(img.PixelGet(25, 25).Bit(), 1);
  worker.firstRow = worker.endRow = 30;  // an empty band
  EXPECT_EQ(FillCircle1ThreadProc(&worker), 0);
}

}  // namespace
}  // namespace sarn
