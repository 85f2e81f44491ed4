// "Merge Layer" of an A4 page at 600 dpi (4961 x 7016) with 30 32-bit layers, each
// holding a half-transparent block of 1200 x 1800 pixels at its own place, followed
// by "Image Size..." to half the size; beside libvips compositing the same 30 blocks
// over a transparent page (vips_composite, "over") and resizing the result by 0.5
// (vips_resize) in the same run. Rates are page megapixels per second of wall time
// (both sides use several threads).
//
// Our side runs what the two commands run: the whole-document undo record before
// each, the flattening render, the document rebuilt from the flat image, and the
// resample of the one layer left. Building the 30-layer document is not timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/rasterize_option.h"
#include "engine/raster/blt_info.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kW = 4961;
constexpr int kH = 7016;
constexpr int kLayers = 30;
constexpr int kBlockW = 1200;
constexpr int kBlockH = 1800;

struct TBlock {
  int x, y;
  TBpp32 colour;
};

TBlock Block(int i) {
  const int x = (i * 613) % (kW - kBlockW);
  const int y = (i * 1777) % (kH - kBlockH);
  return {x, y, TBpp32(uint8_t(40 + i * 7), uint8_t(200 - i * 5), uint8_t(i * 8), uint8_t(96 + i * 5))};
}

std::unique_ptr<CMangaEngine> MakePage(CMangaAlign* align, CMangaSystem* system) {
  auto doc = std::make_unique<CMangaEngine>(align, system);
  doc->Initialize(kW, kH, kLayer32bpp);
  for (int i = 0; i < kLayers; ++i) {
    CMangaLayer* layer = doc->ActiveLayer();
    if (i > 0) {
      int index = 0;
      layer = doc->AddLayer32(&index, false, false);
      doc->SetActive(index);
    }
    const TBlock b = Block(i);
    CFillInfo<TBpp32> fill;
    fill.mode = kFillSet;
    fill.opacity = 255;
    fill.color = b.colour;
    layer->img32.Fill(&fill, b.x, b.y, kBlockW, kBlockH);
  }
  doc->UpdateCopy();
  return doc;
}

void BM_OursMergeResample(benchmark::State& state) {
  CMangaAlign align;
  CMangaSystem system;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CMangaEngine> doc = MakePage(&align, &system);
    CMangaUndo undo;
    state.ResumeTiming();
    // Merge Layer.
    undo.PushUndoCore(doc.get(), "Combine Layers");
    CImageTile32 flat;
    flat.Resize(kW, kH);
    CRasterizeOption option;
    if (!doc->raster->Rasterize(&flat, &option, 0, kH, nullptr)) {
      state.SkipWithError("render refused");
      break;
    }
    doc->SetImage(flat);
    doc->UpdateCopy();
    // Image Size... to half.
    undo.PushUndoCore(doc.get(), "Resolution");
    doc->Resample(kW / 2, kH / 2, nullptr);
    benchmark::DoNotOptimize(doc->width);
    state.PauseTiming();
    if (doc->width != kW / 2 || doc->layers.Count() != 1) state.SkipWithError("wrong result");
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6,
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OursMergeResample)->Name("ours/merge_resample")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

#ifdef TAVRIK_HAVE_VIPS
void BM_VipsMergeResample(benchmark::State& state) {
  static const bool started = VIPS_INIT("shell_commands_bench") == 0;
  if (!started) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_cache_set_max(0);
  // The same blocks as RGBA bytes.
  std::vector<std::vector<unsigned char>> blocks(kLayers);
  for (int i = 0; i < kLayers; ++i) {
    const TBlock b = Block(i);
    blocks[i].resize(static_cast<size_t>(kBlockW) * kBlockH * 4);
    for (size_t p = 0; p < blocks[i].size(); p += 4) {
      blocks[i][p] = b.colour.r;
      blocks[i][p + 1] = b.colour.g;
      blocks[i][p + 2] = b.colour.b;
      blocks[i][p + 3] = b.colour.a;
    }
  }
  for (auto _ : state) {
    std::vector<VipsImage*> in(kLayers + 1, nullptr);
    VipsImage* black = nullptr;
    vips_black(&black, kW, kH, "bands", 4, nullptr);
    vips_cast_uchar(black, &in[0], nullptr);
    g_object_unref(black);
    in[0]->Type = VIPS_INTERPRETATION_sRGB;
    std::vector<int> xs, ys, modes(kLayers, VIPS_BLEND_MODE_OVER);
    for (int i = 0; i < kLayers; ++i) {
      in[i + 1] = vips_image_new_from_memory(blocks[i].data(), blocks[i].size(), kBlockW, kBlockH, 4,
                                             VIPS_FORMAT_UCHAR);
      in[i + 1]->Type = VIPS_INTERPRETATION_sRGB;
      xs.push_back(Block(i).x);
      ys.push_back(Block(i).y);
    }
    VipsArrayInt* ax = vips_array_int_new(xs.data(), kLayers);
    VipsArrayInt* ay = vips_array_int_new(ys.data(), kLayers);
    VipsImage* composite = nullptr;
    VipsImage* small = nullptr;
    const bool ok = vips_composite(in.data(), &composite, kLayers + 1, modes.data(), "x", ax, "y", ay,
                                   nullptr) == 0 &&
                    vips_resize(composite, &small, 0.5, nullptr) == 0;
    size_t size = 0;
    void* bytes = ok ? vips_image_write_to_memory(small, &size) : nullptr;
    if (!bytes) state.SkipWithError("vips failed");
    g_free(bytes);
    if (small) g_object_unref(small);
    if (composite) g_object_unref(composite);
    vips_area_unref(VIPS_AREA(ax));
    vips_area_unref(VIPS_AREA(ay));
    for (VipsImage* im : in)
      if (im) g_object_unref(im);
  }
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6,
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VipsMergeResample)->Name("vips/merge_resample")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
#endif

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CBestRateReporter reporter("Mpx/s", "ours", "vips", "command", "ours Mpx/s", "vips Mpx/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
