// Tiled images on a 600 dpi A4 page (4961 x 7016): the row cache round trip, a
// dab-sized fill, and the mip rebuilds that follow edits.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/raster/fill.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_fast.h"
#include "engine/raster/mipmap_tile.h"
#include "platform/random.h"

namespace sarn {
namespace {

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;

// Push and pop of whole rows over allocated tiles.
void BM_CachePushPopRow32(benchmark::State& state) {
  CImageTile32 img;
  img.Resize(kPageW, kPageH);
  img.TileAllocPosRect(0, 0, kPageW, 256);
  int y = 0;
  for (auto _ : state) {
    TBpp32* buf = img.CachePush(img.SharedBuffer(), 0, y, kPageW);
    buf[y].a ^= 1;
    img.CachePop(buf, 0, y, kPageW);
    y = (y + 1) & 255;
  }
  state.SetItemsProcessed(state.iterations() * kPageW);
}
BENCHMARK(BM_CachePushPopRow32);

// The same over an empty layer: nothing is allocated, only zeros are compared.
void BM_CachePushPopEmptyRow32(benchmark::State& state) {
  CImageTile32 img;
  img.Resize(kPageW, kPageH);
  int y = 0;
  for (auto _ : state) {
    TBpp32* buf = img.CachePush(img.SharedBuffer(), 0, y, kPageW);
    benchmark::DoNotOptimize(img.CachePop(buf, 0, y, kPageW));
    y = (y + 1) % kPageH;
  }
  state.SetItemsProcessed(state.iterations() * kPageW);
}
BENCHMARK(BM_CachePushPopEmptyRow32);

// A 64 x 64 normal blend onto the layer, as a brush dab would.
void BM_FillDab32(benchmark::State& state) {
  CImageTile32 img;
  img.Resize(kPageW, kPageH);
  CFillInfo<TBpp32> info{kFillBlendDA, 128, Bpp32(0xFF3060A0)};
  SRand(1);
  for (auto _ : state) {
    img.Fill(&info, 1000 + Rand() % 2000, 1000 + Rand() % 2000, 64, 64);
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_FillDab32);

// Whole-tile mip update after a dab, and a partial rebuild of the same rectangle.
void BM_MipAfterDab32(benchmark::State& state) {
  CImageTile32 img;
  img.Resize(kPageW, kPageH);
  CFillInfo<TBpp32> info{kFillSet, 255, Bpp32(0xFF3060A0)};
  img.Fill(&info, 0, 0, kPageW, 2000);
  CMipmapTile32 chain;
  chain.SetBase(&img);
  chain.Resize();
  chain.Update();
  const bool fast = state.range(0) != 0;
  for (auto _ : state) {
    if (fast) {
      UpdateMipmapFast(chain, 1000, 1000, 64, 64);
    } else {
      chain.Update(1000, 1000, 64, 64, 7);
    }
  }
}
BENCHMARK(BM_MipAfterDab32)->Arg(1)->Arg(0);

// Full rebuild of a layer painted over a third of the page.
void BM_MipFullRebuild32(benchmark::State& state) {
  CImageTile32 img;
  img.Resize(kPageW, kPageH);
  SRand(2);
  for (int i = 0; i < 200000; ++i) img.PixelSet(Rand() % kPageW, Rand() % 2400, Bpp32(0x80000000u | Rand()));
  CMipmapTile32 chain;
  chain.SetBase(&img);
  chain.Resize();
  for (auto _ : state) chain.Update();
}
BENCHMARK(BM_MipFullRebuild32)->Unit(benchmark::kMillisecond);

// One tile reduced into a quadrant: opaque, transparent and mixed alphas.
void BM_BltMipmap32(benchmark::State& state) {
  std::vector<TBpp32> src(128 * 128), dst(128 * 128);
  SRand(3);
  for (auto& p : src) {
    const int kind = static_cast<int>(state.range(0));
    p = TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
               kind == 0 ? 255 : kind == 1 ? 0 : static_cast<uint8_t>(Rand()));
  }
  for (auto _ : state) {
    BltMipmap32(src.data(), dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_BltMipmap32)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace sarn

BENCHMARK_MAIN();
