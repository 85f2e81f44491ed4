// Layer updates on a 600 dpi A4 page (4961 x 7016).
//
// OnUpdateBrush: the update after every step of a stroke, over a dab-sized
// rectangle (32 to 256 pixels) of a painted 32-bit or 8-bit layer, with and without
// the watercolour edge. Beside it, pixman builds the same seven 2 x 2 reductions of
// the same rectangle of a flat copy of the page (bilinear sampling at exactly half
// scale, which averages each 2 x 2 block).
//
// Thumbnail and histogram of the whole page: UpdateThumb (from mip level 2) and
// UpdateHistogram (from the first level of at most 1536 pixels a side), beside libvips'
// thumbnailer and histogram on the full page and on a flat copy of the same level.
// vips runs on one thread, as the layer does, and on its own pool.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/fill.h"
#include "engine/raster/mip_reduce.h"
#include "engine/raster/stretch.h"
#include "platform/random.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif
#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;

// The colour of page pixel (x, y): smooth bands, noise and some transparency.
TBpp32 PagePixel(int x, int y, int noise) {
  const uint8_t a = (x / 300 + y / 300) % 4 == 0 ? static_cast<uint8_t>((x + y) & 255) : 255;
  return TBpp32(static_cast<uint8_t>((x / 16 + noise) & 255), static_cast<uint8_t>((y / 12 + noise) & 255),
                static_cast<uint8_t>(((x + y) / 24) & 255), a);
}

// One document with a painted layer of each depth, built once.
struct TPage {
  CMangaSystem system;
  CMangaCore core{nullptr, &system};
  CMangaLayer layer32;
  CMangaLayer layer8;
  CImage32 flat;  // the 32-bit layer's pixels in one block, for the peers

  TPage() : flat(kPageW, kPageH) {
    core.width = kPageW;
    core.height = kPageH;
    SRand(4961);
    for (int y = 0; y < kPageH; ++y) {
      TBpp32* row = flat.PixelAddress(0, y);
      for (int x = 0; x < kPageW; ++x) row[x] = PagePixel(x, y, Rand() & 31);
    }
    for (CMangaLayer* l : {&layer32, &layer8}) {
      l->core = &core;
      l->type = l == &layer32 ? kLayer32bpp : kLayer8bpp;
      l->Initialize(kPageW, kPageH);
      l->ResizeThumb();
    }
    layer32.img32.Copy(&flat);
    for (int y = 0; y < kPageH; ++y) {
      for (int x = 0; x < kPageW; ++x) layer8.img8.PixelSet(x, y, TBpp8(flat.PixelAddress(x, y)->a));
    }
    layer32.OnUpdate();
    layer8.OnUpdate();
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

// Dab positions spread over the painted page.
int DabX(int size) { return 200 + Rand() % (kPageW - 400 - size); }
int DabY(int size) { return 200 + Rand() % (kPageH - 400 - size); }

// Arguments: dab size, depth (32 or 8), watercolour edge (0 off, 1 on).
void BM_OnUpdateBrush(benchmark::State& state) {
  TPage& page = Page();
  const int size = static_cast<int>(state.range(0));
  CMangaLayer& layer = state.range(1) == 32 ? page.layer32 : page.layer8;
  const bool wc = state.range(2) != 0;
  layer.SetEffectType(wc ? kEffectWcEdge : kEffectNone);
  layer.UpdateWcEdge(nullptr);
  SRand(static_cast<uint32_t>(size));
  for (auto _ : state) {
    layer.OnUpdateBrush(DabX(size), DabY(size), size, size);
  }
  layer.SetEffectType(kEffectNone);
  layer.UpdateWcEdge(nullptr);
  state.counters["updates/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnUpdateBrush)
    ->ArgsProduct({{32, 64, 128, 256}, {32, 8}, {0}})
    ->ArgsProduct({{64, 256}, {32}, {1}})
    ->Unit(benchmark::kMicrosecond);

#ifdef TAVRIK_HAVE_PIXMAN

// The page and its seven levels as pixman images over flat buffers.
struct TPixmanChain {
  std::vector<std::vector<uint32_t>> bits;
  std::vector<pixman_image_t*> images;

  TPixmanChain() {
    const CImage32& flat = Page().flat;
    for (int k = 0; k <= 7; ++k) {
      const int w = k == 0 ? kPageW : MipLevelSize(kPageW, k, false);
      const int h = k == 0 ? kPageH : MipLevelSize(kPageH, k, false);
      bits.emplace_back(static_cast<size_t>(w) * h, 0u);
      if (k == 0) {
        std::memcpy(bits[0].data(), flat.pixels, bits[0].size() * 4);
      }
      images.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits[k].data(), w * 4));
    }
    pixman_transform_t half;
    pixman_transform_init_scale(&half, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    for (int k = 0; k < 7; ++k) {
      pixman_image_set_transform(images[k], &half);
      pixman_image_set_filter(images[k], PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
  }
  ~TPixmanChain() {
    for (pixman_image_t* image : images) pixman_image_unref(image);
  }
  TPixmanChain(const TPixmanChain&) = delete;
  TPixmanChain& operator=(const TPixmanChain&) = delete;
};

// The same seven reductions of the same rectangles, by pixman.
void BM_PixmanMipOfDab(benchmark::State& state) {
  static TPixmanChain chain;
  const int size = static_cast<int>(state.range(0));
  SRand(static_cast<uint32_t>(size));
  for (auto _ : state) {
    const int x = DabX(size);
    const int y = DabY(size);
    for (int k = 1; k <= 7; ++k) {
      const int lx = x >> k;
      const int ly = y >> k;
      const int lw = ((x + size - 1) >> k) - lx + 1;
      const int lh = ((y + size - 1) >> k) - ly + 1;
      pixman_image_composite32(PIXMAN_OP_SRC, chain.images[k - 1], nullptr, chain.images[k], lx, ly, 0, 0, lx,
                               ly, lw, lh);
    }
    benchmark::ClobberMemory();
  }
  state.counters["updates/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanMipOfDab)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

#endif  // TAVRIK_HAVE_PIXMAN

// Argument: depth (32 or 8).
void BM_LayerThumb(benchmark::State& state) {
  CMangaLayer& layer = state.range(0) == 32 ? Page().layer32 : Page().layer8;
  for (auto _ : state) {
    layer.UpdateThumb(&layer.thumb32, &layer.thumb8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LayerThumb)->Arg(32)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_LayerHistogram(benchmark::State& state) {
  CMangaLayer& layer = state.range(0) == 32 ? Page().layer32 : Page().layer8;
  for (auto _ : state) {
    layer.UpdateHistogram();
    benchmark::DoNotOptimize(layer.histogram[0][128]);
  }
}
BENCHMARK(BM_LayerHistogram)->Arg(32)->Arg(8)->Unit(benchmark::kMicrosecond);

#ifdef TAVRIK_HAVE_VIPS

// A flat copy of a level of the 32-bit layer's chain (0 the page itself).
const CImage32& FlatLevel(int k) {
  static std::unique_ptr<CImage32> levels[8];
  if (!levels[k]) {
    const CImageTile32& src = k == 0 ? Page().layer32.img32 : *Page().layer32.mip32.Level(k);
    levels[k] = std::make_unique<CImage32>(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y) {
      for (int x = 0; x < src.Width(); ++x) *levels[k]->PixelAddress(x, y) = src.PixelGet(x, y);
    }
  }
  return *levels[k];
}

VipsImage* VipsLevel(int k) {
  static bool started = VIPS_INIT("layer_update_bench") == 0;
  static VipsImage* images[8] = {};
  if (!started) return nullptr;
  if (!images[k]) {
    vips_cache_set_max(0);
    const CImage32& flat = FlatLevel(k);
    images[k] = vips_image_new_from_memory(flat.pixels, static_cast<size_t>(flat.width) * flat.height * 4,
                                           flat.width, flat.height, 4, VIPS_FORMAT_UCHAR);
  }
  return images[k];
}

// Arguments: source level (0 the full page, 2 the level the layer uses), vips
// threads (0: vips' own pool).
void BM_VipsThumb(benchmark::State& state) {
  VipsImage* in = VipsLevel(static_cast<int>(state.range(0)));
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_concurrency_set(static_cast<int>(state.range(1)));
  const int box = Page().system.LayerThumb();
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_thumbnail_image(in, &out, box, "height", box, nullptr) != 0) {
      state.SkipWithError("vips thumbnail failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
}
BENCHMARK(BM_VipsThumb)->ArgsProduct({{0, 2}, {1, 0}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arguments: source level (0 the full page, 3 the level the layer uses), vips threads.
void BM_VipsHistogram(benchmark::State& state) {
  VipsImage* in = VipsLevel(static_cast<int>(state.range(0)));
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_concurrency_set(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_hist_find(in, &out, nullptr) != 0) {
      state.SkipWithError("vips histogram failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
}
BENCHMARK(BM_VipsHistogram)->ArgsProduct({{0, 3}, {1, 0}})->Unit(benchmark::kMicrosecond)->UseRealTime();

#endif  // TAVRIK_HAVE_VIPS

}  // namespace
}  // namespace sarn

BENCHMARK_MAIN();
