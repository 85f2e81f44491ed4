// Compositing a full screen view from a layer: a 600 dpi A4 page (4961 x 7016, 32-bit)
// drawn 1:1 into a 2560 x 1440 view, once from the tiled layer (BltP) and once from
// the same pixels in a flat image (BltPP). The two share the row kernel, so the
// difference is the cost of the tile bookkeeping: the skip test and the walk over the
// tiles of each row. A third contender goes through the row cache instead (copy the
// row into the row buffer, then blend), the way the other tiled blits read a row.
//
// The page is what a comic page looks like to the tiles: blank margins and gutters
// without tiles, panels painted densely (opaque with soft, semi-transparent edges),
// and line art crossing otherwise empty tiles (allocated, mostly transparent).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/raster/blt32.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/tile_blt.h"
#include "platform/random.h"

namespace {

using sarn::CBltInfo;
using sarn::CImage32;
using sarn::CImageTile32;
using sarn::TBpp32;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kViewW = 2560;
constexpr int kViewH = 1440;

enum class TileKind { kBlank, kPainted, kLineArt };

TileKind KindOf(int col, int row) {
  // Margins blank; inside, panels (painted) separated by gutters that carry line art.
  if (col < 2 || row < 2 || col > 36 || row > 52) return TileKind::kBlank;
  const int h = (col * 7 + row * 13) % 10;
  if (h < 4) return TileKind::kPainted;
  if (h < 7) return TileKind::kLineArt;
  return TileKind::kBlank;
}

TBpp32 PagePixel(int x, int y) {
  const int col = x / 128;
  const int row = y / 128;
  switch (KindOf(col, row)) {
    case TileKind::kBlank:
      return TBpp32();
    case TileKind::kPainted: {
      const int tx = x & 127;
      const int ty = y & 127;
      // A soft band along the tile's left edge, opaque elsewhere.
      const uint8_t a = tx < 16 ? static_cast<uint8_t>(tx * 16) : 255;
      return TBpp32(static_cast<uint8_t>(x * 3 + ty), static_cast<uint8_t>(y * 5 + tx),
                    static_cast<uint8_t>((x ^ y) & 255), a);
    }
    case TileKind::kLineArt: {
      // Strokes of 3 pixels every 24 rows and columns, with anti-aliased edges.
      const int dx = x % 24;
      const int dy = y % 24;
      if (dx == 0 || dy == 0) return TBpp32(20, 20, 20, 128);
      if (dx == 1 || dy == 1) return TBpp32(10, 10, 10, 255);
      if (dx == 2 || dy == 2) return TBpp32(20, 20, 20, 96);
      return TBpp32();
    }
  }
  return TBpp32();
}

struct Page {
  CImageTile32 tiled;
  CImage32 flat;
  Page() : flat(kPageW, kPageH) {
    tiled.Resize(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y) {
      TBpp32* row = flat.PixelAddress(0, y);
      for (int x = 0; x < kPageW; ++x) {
        const TBpp32 p = PagePixel(x, y);
        row[x] = p;
        tiled.PixelSet(x, y, p);
      }
    }
  }
  static Page& Get() {
    static Page page;
    return page;
  }
};

// The part of the page shown: the view centred on the page.
constexpr int kOriginX = (kPageW - kViewW) / 2;
constexpr int kOriginY = (kPageH - kViewH) / 2;

CImage32& View() {
  static CImage32 view(kViewW, kViewH);
  return view;
}

void PrepareView() {
  View().Fill(TBpp32(0xFFFFFFFFu));  // the opaque paper under the layers
}

void BM_TiledToFlat(benchmark::State& state) {
  Page& page = Page::Get();
  PrepareView();
  CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = 255;
  for (auto _ : state) {
    info.changed.SetNull();
    sarn::BltP(&info, &View(), 0, 0, page.tiled, kOriginX, kOriginY, kViewW, kViewH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}

// The same composite through the row cache (each source row copied into the shared
// row buffer, then blended from there), for comparison with BltP's in-place reads.
void BM_TiledToFlatRowCache(benchmark::State& state) {
  Page& page = Page::Get();
  PrepareView();
  CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = 255;
  const bool skipable = sarn::SkipableOp(info.type);
  for (auto _ : state) {
    for (int y = 0; y < kViewH; ++y) {
      const int row = kOriginY + y;
      if (skipable && !page.tiled.IsLineAllocated(kOriginX, row, kViewW)) continue;
      const TBpp32* s = page.tiled.CachePush(page.tiled.SharedBuffer(), kOriginX, row, kViewW);
      sarn::Blt(&info, s, kOriginX, View().PixelAddress(0, y), 0, kViewW);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}

void BM_FlatToFlat(benchmark::State& state) {
  Page& page = Page::Get();
  PrepareView();
  CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = 255;
  for (auto _ : state) {
    sarn::BltPP(&info, &View(), 0, 0, &page.flat, kOriginX, kOriginY, kViewW, kViewH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kViewW) * kViewH);
}

// The zoomed-out view: the same view filled from mip level k of the page (level 1 is
// the page at 1/2, level 3 at 1/8, where the whole page fits the view).
void BM_TiledToFlatMipLevel(benchmark::State& state) {
  Page& page = Page::Get();
  static sarn::CMipmapTile32 chain;
  static bool built = false;
  if (!built) {
    chain.SetBase(&page.tiled);
    chain.Resize();
    chain.Update();
    built = true;
  }
  const CImageTile32& level = *chain.Level(static_cast<int>(state.range(0)));
  const int w = std::min(kViewW, level.Width());
  const int h = std::min(kViewH, level.Height());
  const int ox = (level.Width() - w) / 2;
  const int oy = (level.Height() - h) / 2;
  PrepareView();
  CBltInfo<TBpp32> info;
  info.type = sarn::TBltType(6);
  for (auto _ : state) {
    info.changed.SetNull();
    sarn::BltP(&info, &View(), 0, 0, level, ox, oy, w, h);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

// Memory of one A4 layer: empty, sparse (every tenth tile painted) and full. The
// counters report the tile storage and the tile table; nothing is timed but the fill.
void BM_LayerMemory(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0));
  size_t tiles = 0, cells = 0;
  for (auto _ : state) {
    CImageTile32 layer;
    layer.Resize(kPageW, kPageH);
    int n = 0;
    for (int r = 0; r < layer.Rows(); ++r) {
      for (int c = 0; c < layer.Cols(); ++c, ++n) {
        if (percent == 0 || (n % 100) >= percent) continue;
        layer.PixelSet(c * 128, r * 128, TBpp32(1, 2, 3, 255));
      }
    }
    tiles = 0;
    for (int r = 0; r < layer.Rows(); ++r) {
      for (int c = 0; c < layer.Cols(); ++c) tiles += layer.TileGet(c, r) != nullptr;
    }
    cells = size_t(layer.Cols()) * layer.Rows();
  }
  state.counters["tiles"] = double(tiles);
  state.counters["tile_MiB"] = double(tiles) * 128 * 128 * sizeof(TBpp32) / (1024.0 * 1024.0);
  state.counters["table_KiB"] = double(cells) * sizeof(void*) / 1024.0;
}

// 6: normal over an opaque view (the canvas composite); 28: normal onto the
// destination's alpha (a merge); 0: copy, where the row cache's copy weighs most.
BENCHMARK(BM_TiledToFlat)->Arg(6)->Arg(28)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiledToFlatRowCache)->Arg(6)->Arg(28)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatToFlat)->Arg(6)->Arg(28)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiledToFlatMipLevel)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerMemory)->Arg(0)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
