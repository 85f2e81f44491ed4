// The navigator on a 600 dpi A4 page (4961 x 7016) with 30 mixed layers (32-, 8- and
// 1-bit, each painted over a part of the page):
//
//   NaviDraw      the fitted preview of a 1000 x 1000 navigator made from the working
//                 preview by area averaging (the high-quality preference): 1241 x 1754
//                 reduced to 707 x 1000
//   FormResize    the navigator's full refresh into 230 x 180: the preview sizes, the
//                 page composed at the working scale, the fitted preview averaged
//   UpdateView    the navigator redrawn for a new view: the fitted preview and the
//                 view frame
//
// Beside NaviDraw, libvips' vips_resize reduces the same working preview to the same
// size (its default kernel, its own thread pool, and once on one thread). The ratios
// are printed after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ms_ratio_reporter.h"
#include "bench/mixed_page.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/palettes/manga_navi_view.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/manga_view_preview.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = bench::kA4W;
constexpr int kPageH = bench::kA4H;
constexpr int kLayers = 30;

struct TPage {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc;
  CMangaView view;

  TPage() {
    system.rulerShow = false;
    doc = std::make_unique<CMangaEngine>(nullptr, &system);
    doc->Initialize(kPageW, kPageH);
    doc->checkerBG = false;
    bench::AddMixedLayers(doc.get(), kLayers);
    doc->SetActive(0);
    view.Initialize(doc.get());
    view.ResizeView(1200, 900);
    view.info->zoom = 0.25;
  }
};

TPage& Page() {
  static TPage page;
  return page;
}

// The working and fitted previews of a 1000 x 1000 navigator, the working one
// composed once.
struct TBigNavi {
  CImage32 working;
  CImage32 fitted;
  TBigNavi() {
    TPage& p = Page();
    NRECT fit;
    FitRect(1000, 1000, kPageW, kPageH, &fit);
    p.doc->ResizePreview(fit.width, fit.height);
    DrawPreview(&p.view, &p.doc->naviImage, p.doc->naviScale, TBpp32(0xFFFFFFFFu));
    working.Copy(p.doc->naviImage);
    fitted.Resize(fit.width, fit.height);
  }
};

TBigNavi& BigNavi() {
  static TBigNavi n;
  return n;
}

void BM_NaviDraw(benchmark::State& state) {
  TBigNavi& n = BigNavi();
  for (auto _ : state) CMangaNaviView::Draw(&n.fitted, &n.working, true);
  state.counters["working_w"] = n.working.width;
  state.counters["fitted_w"] = n.fitted.width;
}
BENCHMARK(BM_NaviDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same average in one pass on the calling thread.
void BM_NaviDrawOnePass(benchmark::State& state) {
  TBigNavi& n = BigNavi();
  for (auto _ : state)
    Stretch32(&n.fitted, &n.working, 0, 0, n.fitted.width, n.fitted.height, kStretchAverage, nullptr);
}
BENCHMARK(BM_NaviDrawOnePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FormResize(benchmark::State& state) {
  TPage& p = Page();
  CMangaNaviView navi;
  for (auto _ : state) navi.OnResize(&p.view, 230, 180, true);
  state.counters["fitted_w"] = p.doc->previewImage.width;
}
BENCHMARK(BM_FormResize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateView(benchmark::State& state) {
  TPage& p = Page();
  CMangaNaviView navi;
  navi.Initialize(26);
  navi.OnResize(&p.view, 230, 180 + 26, true);
  for (auto _ : state) navi.UpdateView(nullptr, &p.view);
}
BENCHMARK(BM_UpdateView)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef TAVRIK_HAVE_VIPS
VipsImage* VipsWorking() {
  static VipsImage* img = [] {
    if (VIPS_INIT("navi_view_bench") != 0) return static_cast<VipsImage*>(nullptr);
    vips_cache_set_max(0);
    TBigNavi& n = BigNavi();
    return vips_image_new_from_memory(n.working.PixelAddress(0, 0),
                                      static_cast<size_t>(n.working.width) * n.working.height * 4, n.working.width,
                                      n.working.height, 4, VIPS_FORMAT_UCHAR);
  }();
  return img;
}

// Argument: vips threads (0: vips' default pool).
void BM_VipsResize(benchmark::State& state) {
  VipsImage* in = VipsWorking();
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  TBigNavi& n = BigNavi();
  vips_concurrency_set(static_cast<int>(state.range(0)));
  const double h = static_cast<double>(n.fitted.width) / n.working.width;
  const double v = static_cast<double>(n.fitted.height) / n.working.height;
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_resize(in, &out, h, "vscale", v, nullptr) != 0) {
      state.SkipWithError("vips_resize failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
}
BENCHMARK(BM_VipsResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nspeed against libvips (higher is better, goal at least 1)\n");
  PrintRatio("  vips_resize (default threads) / navigator Draw", reporter.ms, "BM_NaviDraw/real_time",
             "BM_VipsResize/0/real_time");
  PrintRatio("  vips_resize (one thread) / navigator Draw", reporter.ms, "BM_NaviDraw/real_time",
             "BM_VipsResize/1/real_time");
  benchmark::Shutdown();
  return 0;
}
