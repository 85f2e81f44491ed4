// Opening the layer property dialog on a 600 dpi A4 32-bit layer (4961 x 7016, painted
// all over): its preview, the layer's rendering fitted into the 199 x 216 box
// (152 x 216), as the dialog makes it each time it opens.
//
// Beside it, libvips' vips_thumbnail_image makes the same thumbnail from the same
// pixels held flat in memory (its own thread pool, and once on one thread). The
// ratios are printed after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ms_ratio_reporter.h"
#include "bench/mixed_page.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/layer_property_preview.h"
#include "engine/raster/blt_info.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = bench::kA4W;
constexpr int kPageH = bench::kA4H;
constexpr int kBoxW = 199;
constexpr int kBoxH = 216;

struct TPage {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc;
  CMangaLayer* layer = nullptr;
  CImage32 flat;  // the same pixels in one block, for the peer

  TPage() {
    doc = std::make_unique<CMangaEngine>(nullptr, &system);
    doc->Initialize(kPageW, kPageH, kLayer32bpp);
    layer = doc->ActiveLayer();
    // Bands of colour and opacity over the whole page, so every tile holds pixels.
    for (int k = 0; k * 64 < kPageH; ++k) {
      CFillInfo<TBpp32> f{kFillSet, 255,
                          TBpp32(static_cast<uint8_t>(k * 7), static_cast<uint8_t>(255 - k * 3),
                                 static_cast<uint8_t>(k * 13), static_cast<uint8_t>(128 + (k * 29) % 128))};
      layer->img32.Fill(&f, (k * 97) % 512, k * 64, kPageW, 64);
    }
    layer->OnUpdate();
    flat.Resize(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y)
      for (int x = 0; x < kPageW; ++x) flat.PixelSetNC(x, y, layer->img32.PixelGet(x, y));
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

void BM_PropertyPreview(benchmark::State& state) {
  TPage& p = Page();
  CImage32 preview;
  for (auto _ : state) {
    // As after the paint that precedes opening the dialog: whatever the preview
    // reduces from (mip levels included) is rebuilt inside the timed work, as the
    // peer reduces the whole page each time.
    p.layer->OnUpdate();
    MakeLayerPropertyPreview(p.layer, kPageW, kPageH, kBoxW, kBoxH, &preview);
    benchmark::DoNotOptimize(preview.PixelAddress(0, 0));
  }
  state.counters["w"] = preview.width;
  state.counters["h"] = preview.height;
}
BENCHMARK(BM_PropertyPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

#ifdef TAVRIK_HAVE_VIPS
VipsImage* VipsFlat() {
  static VipsImage* img = [] {
    if (VIPS_INIT("layer_property_bench") != 0) return static_cast<VipsImage*>(nullptr);
    vips_cache_set_max(0);
    TPage& p = Page();
    return vips_image_new_from_memory(p.flat.PixelAddress(0, 0), static_cast<size_t>(kPageW) * kPageH * 4, kPageW,
                                      kPageH, 4, VIPS_FORMAT_UCHAR);
  }();
  return img;
}

// Argument: vips threads (0: vips' default pool).
void BM_VipsThumbnail(benchmark::State& state) {
  VipsImage* in = VipsFlat();
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_concurrency_set(static_cast<int>(state.range(0)));
  int w = 0, h = 0;
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_thumbnail_image(in, &out, kBoxW, "height", kBoxH, nullptr) != 0) {
      state.SkipWithError("vips_thumbnail_image failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    w = vips_image_get_width(out);
    h = vips_image_get_height(out);
    g_free(mem);
    g_object_unref(out);
  }
  state.counters["w"] = w;
  state.counters["h"] = h;
}
BENCHMARK(BM_VipsThumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
#endif

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nspeed against libvips (higher is better, goal at least 1)\n");
  PrintRatio("  vips_thumbnail_image (default threads) / property preview", reporter.ms,
             "BM_PropertyPreview/real_time", "BM_VipsThumbnail/0/real_time");
  PrintRatio("  vips_thumbnail_image (one thread) / property preview", reporter.ms,
             "BM_PropertyPreview/real_time", "BM_VipsThumbnail/1/real_time");
  benchmark::Shutdown();
  return 0;
}
