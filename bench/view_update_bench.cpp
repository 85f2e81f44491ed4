// Canvas view updates on a 600 dpi A4 page (4961 x 7016) with 10 and 50 mixed
// layers (32-, 8- and 1-bit, each painted over a part of the page), shown in a
// 2560 x 1440 view:
//
//   FullRedraw   a whole-view update at zoom 0.125 .. 2, turned 0 or 30 degrees, in
//                one band or in 12 bands on the worker pool; a full-HD view turned
//                30 degrees, without and with the scroll cache
//   Pan          100 hand-drag steps of 16 pixels through the scroll cache, cold
//                (emptied before the drag) and warm (the same drag again)
//   Partial      UpdateViewPart of a 32, 128 or 512 pixel dirty rectangle (a stroke)
//
// Beside them, pixman composes the same layers, premultiplied, with OVER into an
// image of the view's size (the work of an unturned 1:1 redraw without folders or
// modes). The ratios are printed after the run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/mixed_page.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_info.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = bench::kA4W;
constexpr int kPageH = bench::kA4H;
constexpr int kViewW = 2560;
constexpr int kViewH = 1440;
constexpr double kZooms[] = {0.125, 0.25, 0.5, 1.0, 2.0};
constexpr int kFullHdRepetitions = 5;

// One document of n layers and a view on it, built once per layer count.
struct TPage {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc;
  CMangaView view;

  explicit TPage(int n) {
    system.rulerShow = false;
    // The compositor alone: no grid over the picture, as the application starts.
    system.grid.gridShow = false;
    doc = std::make_unique<CMangaEngine>(nullptr, &system);
    doc->Initialize(kPageW, kPageH);
    doc->layers.clear();
    bench::AddMixedLayers(doc.get(), n);
    doc->SetActive(0);
    view.Initialize(doc.get());
    view.ResizeView(kViewW, kViewH);
  }
};

TPage& Page(int n) {
  static std::map<int, std::unique_ptr<TPage>> pages;
  auto& p = pages[n];
  if (!p) p = std::make_unique<TPage>(n);
  return *p;
}

void Reset(TPage& p) {
  p.system.multiThread = false;
  p.system.scrollCache = false;
  p.system.rotFastPath = false;
  p.view.ResizeView(kViewW, kViewH);
  p.view.info->SetRot(0.0);
  p.view.info->mirrorX = 1.0;
  p.view.info->zoom = 1.0;
  p.view.SetViewCenter();
}

// args: layers, zoom index, degrees, bands
void BM_FullRedraw(benchmark::State& state) {
  TPage& p = Page(static_cast<int>(state.range(0)));
  Reset(p);
  p.system.multiThread = state.range(3) == 12;
  p.view.info->zoom = kZooms[state.range(1)];
  p.view.info->SetRot(static_cast<double>(state.range(2)) * std::numbers::pi / 180.0);
  CUpdateViewState st = CUpdateViewState::Default();
  for (auto _ : state) p.view.UpdateView(nullptr, st);
}
BENCHMARK(BM_FullRedraw)
    ->ArgsProduct({{10, 50}, {0, 1, 2, 3, 4}, {0, 30}, {1, 12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A full-HD window at 1:1, turned: the goal of 16 ms (a frame at 60 Hz). Repeated,
// so that the best of several runs is reported even without --benchmark_repetitions.
void BM_FullHdRotated(benchmark::State& state) {
  TPage& p = Page(10);
  Reset(p);
  p.system.multiThread = true;
  p.view.ResizeView(1920, 1080);
  p.view.info->SetRot(30.0 * std::numbers::pi / 180.0);
  CUpdateViewState st = CUpdateViewState::Default();
  for (auto _ : state) p.view.UpdateView(nullptr, st);
  p.view.ResizeView(kViewW, kViewH);
}
BENCHMARK(BM_FullHdRotated)->Repetitions(kFullHdRepetitions)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the scroll cache, as the application draws (the cache emptied
// before each frame, as after the view was turned). args: columns only (0: every
// tile of the shown image composed)
void BM_FullHdRotatedCache(benchmark::State& state) {
  TPage& p = Page(10);
  Reset(p);
  p.system.multiThread = true;
  p.system.scrollCache = true;
  p.system.rotFastPath = true;  // as the application sets it: sizes the cache
  p.view.turnColumnsOnly = state.range(0) != 0;
  p.view.ResizeView(1920, 1080);
  p.view.info->SetRot(30.0 * std::numbers::pi / 180.0);
  CUpdateViewState st = CUpdateViewState::Default();
  for (auto _ : state) {
    p.view.DisposeScrollCache();
    p.view.UpdateView(nullptr, st);
  }
  p.view.turnColumnsOnly = true;
  p.system.scrollCache = false;
  p.system.rotFastPath = false;
  p.view.ResizeView(kViewW, kViewH);
}
BENCHMARK(BM_FullHdRotatedCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The compositor alone at 1:1, unturned: the shown image of a full update composed
// in one band or in 12 bands on the worker pool, without the copies and the turn
// around it. args: layers, bands
void BM_Compose(benchmark::State& state) {
  TPage& p = Page(static_cast<int>(state.range(0)));
  Reset(p);
  CUpdateViewState st = CUpdateViewState::Default();
  p.view.UpdateView(nullptr, st);
  CImage32& shown = p.view.shownImage;
  const NRECT rect = p.view.shownRect;
  const bool mt = state.range(1) == 12;
  for (auto _ : state) {
    if (mt) {
      p.view.draw->DrawCanvasMT(&shown, rect, p.view.level, p.view.levelScale, false);
    } else {
      p.view.draw->DrawCanvas(&shown, true, rect, p.view.level, p.view.levelScale, false, -1, 0);
    }
  }
}
BENCHMARK(BM_Compose)->ArgsProduct({{10, 50}, {1, 12}})->Unit(benchmark::kMillisecond)->UseRealTime();

// args: layers, warm
void BM_Pan(benchmark::State& state) {
  TPage& p = Page(static_cast<int>(state.range(0)));
  Reset(p);
  p.system.multiThread = true;
  p.system.scrollCache = true;
  p.system.rotFastPath = true;  // sizes the cache for the margin area
  p.view.ResizeView(kViewW, kViewH);
  p.view.info->zoom = 0.5;
  CUpdateViewState st;
  st.interactive = st.plain = st.quality = st.display = true;
  auto drag = [&]() {
    p.view.SetViewCenter();
    for (int i = 0; i < 100; ++i) {
      p.view.info->AddViewOnWindow(16, 0);
      p.view.UpdateView(nullptr, st);
    }
  };
  const bool warm = state.range(1) != 0;
  if (warm) drag();
  for (auto _ : state) {
    if (!warm) p.view.DisposeScrollCache();
    drag();
  }
}
BENCHMARK(BM_Pan)->ArgsProduct({{10, 50}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// args: layers, dirty size
void BM_Partial(benchmark::State& state) {
  TPage& p = Page(static_cast<int>(state.range(0)));
  Reset(p);
  p.system.multiThread = true;
  CUpdateViewState st = CUpdateViewState::Default();
  p.view.UpdateView(nullptr, st);
  const int s = static_cast<int>(state.range(1));
  int i = 0;
  for (auto _ : state) {
    const int x = kPageW / 2 - 600 + (i * 37) % 1000;
    const int y = kPageH / 2 - 400 + (i * 53) % 700;
    p.view.UpdateViewPart(nullptr, x, y, s, s, st);
    ++i;
  }
}
BENCHMARK(BM_Partial)->ArgsProduct({{10, 50}, {32, 128, 512}})->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef TAVRIK_HAVE_PIXMAN
// The same layers' view-sized crops at 1:1, premultiplied, composed with OVER.
struct TPixmanLayers {
  std::vector<std::vector<uint32_t>> bits;
  std::vector<pixman_image_t*> images;
  std::vector<uint32_t> destBits;
  pixman_image_t* dest = nullptr;

  explicit TPixmanLayers(TPage& p) : destBits(static_cast<size_t>(kViewW) * kViewH) {
    const NRECT shown = p.view.ShownClient();
    for (int i = 0; i < p.doc->layers.Count(); ++i) {
      CMangaLayer* l = p.doc->layers.At(i);
      CImage32 crop(kViewW, kViewH);
      crop.Fill(TBpp32(0u));
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      info.opacity = 255;
      info.color = l->color;
      if (l->type == kLayer32bpp) BltP(&info, &crop, -shown.x, -shown.y, l->img32, 0, 0, kPageW, kPageH);
      if (l->type == kLayer8bpp) BltP(&info, &crop, -shown.x, -shown.y, l->img8, 0, 0, kPageW, kPageH);
      if (l->type == kLayer1bpp) BltP(&info, &crop, -shown.x, -shown.y, l->img1, 0, 0, kPageW, kPageH);
      crop.DoPremultipliedAlpha();
      std::vector<uint32_t> b(static_cast<size_t>(kViewW) * kViewH);
      for (int y = 0; y < kViewH; ++y) {
        const TBpp32* row = crop.PixelAddress(0, y);
        for (int x = 0; x < kViewW; ++x) b[static_cast<size_t>(y) * kViewW + x] = row[x].Word();
      }
      bits.push_back(std::move(b));
      images.push_back(
          pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, bits.back().data(), kViewW * 4));
    }
    dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, destBits.data(), kViewW * 4);
  }
  ~TPixmanLayers() {
    for (auto* im : images) pixman_image_unref(im);
    if (dest) pixman_image_unref(dest);
  }
};

void BM_PixmanOver(benchmark::State& state) {
  TPage& p = Page(static_cast<int>(state.range(0)));
  Reset(p);
  TPixmanLayers px(p);
  for (auto _ : state) {
    pixman_image_t* solid = nullptr;
    pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    solid = pixman_image_create_solid_fill(&white);
    pixman_image_composite32(PIXMAN_OP_SRC, solid, nullptr, px.dest, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
    pixman_image_unref(solid);
    for (auto* im : px.images) {
      pixman_image_composite32(PIXMAN_OP_OVER, im, nullptr, px.dest, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
    }
    benchmark::DoNotOptimize(px.destBits.data());
  }
}
BENCHMARK(BM_PixmanOver)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Keeps every run's time by name for the ratios printed at the end.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The best repetition of each: the one least disturbed by other work.
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const double t = r.GetAdjustedRealTime();
      auto [it, added] = times.emplace(r.benchmark_name(), t);
      if (!added && t < it->second) it->second = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Ms(const std::string& name, double unitToMs) const {
    auto it = times.find(name);
    return it == times.end() ? -1.0 : it->second * unitToMs;
  }
  std::map<std::string, double> times;
};

void PrintRatio(const char* what, double a, double b) {
  if (a > 0 && b > 0) std::printf("%-60s %8.2f\n", what, a / b);
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sarn::CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ms = [&](const std::string& n) { return reporter.Ms(n, 1.0); };
  const auto usToMs = [&](const std::string& n) { return reporter.Ms(n, 0.001); };
  std::printf("\nratios\n");
  for (int n : {10, 50}) {
    const std::string one = "BM_FullRedraw/" + std::to_string(n) + "/3/0/1/real_time";
    const std::string twelve = "BM_FullRedraw/" + std::to_string(n) + "/3/0/12/real_time";
    const std::string px = "BM_PixmanOver/" + std::to_string(n) + "/real_time";
    const std::string part = "BM_Partial/" + std::to_string(n) + "/128/real_time";
    std::printf("%d layers:\n", n);
    sarn::PrintRatio("  full redraw 1:1, 12 bands / pixman OVER (lower is better)", ms(twelve), ms(px));
    sarn::PrintRatio("  full redraw 1:1, 1 band / pixman OVER", ms(one), ms(px));
    sarn::PrintRatio("  12-band speed-up over 1 band (goal >= 4)", ms(one), ms(twelve));
    sarn::PrintRatio("  compositor alone, 12-band speed-up over 1 band",
                     ms("BM_Compose/" + std::to_string(n) + "/1/real_time"),
                     ms("BM_Compose/" + std::to_string(n) + "/12/real_time"));
    // The stroke update against pixman laying the same layers over the same number
    // of pixels (its whole-view time scaled to the rectangle's area): a figure that
    // does not improve when the full redraw gets slower.
    const double pixmanPart = ms(px) > 0 ? ms(px) * (128.0 * 128.0) / (double(sarn::kViewW) * sarn::kViewH) : -1.0;
    sarn::PrintRatio("  128 px stroke update / pixman OVER of as many pixels (lower is better)", usToMs(part),
                     pixmanPart);
  }
  std::printf("  full-HD turned 30 degrees at 1:1, best of %d: %.2f ms (goal <= 16)\n", sarn::kFullHdRepetitions,
              ms("BM_FullHdRotated/repeats:" + std::to_string(sarn::kFullHdRepetitions) + "/real_time"));
  benchmark::Shutdown();
  return 0;
}
