// Dabs per second of the round dab fills (32-bit and 8-bit, hard and soft edge) at
// radius 2, 5, 20, 100, 300 and 1000 into a large tiled image, the single-threaded
// form, the _Auto form (threaded from radius 100, plain hard dabs excepted: see
// dab_thread_choice.h) and the threaded form with every worker count, the 32-bit
// ones also onto a layer with its own alpha (clear_*), next to libmypaint's dab on
// its fixed tiled surface for the same radii when libmypaint is available. Read the
// "dabs/s" counters side by side; all timings are wall-clock.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/draw/circle_info.h"
#include "engine/draw/fill_circle_mt.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/raster/image_tile.h"

#ifdef TAVRIK_HAVE_MYPAINT
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
#endif

namespace {

using sarn::CCircleInfo;
using sarn::CImageTile32;
using sarn::CImageTile8;
using sarn::TBpp32;
using sarn::TBpp8;

constexpr int kSize = 3072;
constexpr int kCentres = 8;

// Centres around the middle of the image with fractional parts, so dabs of every
// radius stay (mostly) inside and edge pixels do not repeat exactly.
double CentreX(int i) { return kSize / 2 + (i % kCentres) * 13.37 - 40.0; }
double CentreY(int i) { return kSize / 2 + (i % kCentres) * 7.91 - 25.0; }

template <class T>
CCircleInfo<T> Info(T colour, bool soft) {
  CCircleInfo<T> info;
  info.colour = colour;
  info.opacity = 200;
  info.antialias = true;
  info.subsample = 8;
  info.stepX = 1;
  info.stepY = 1;
  info.softEdge = soft;
  info.power = 1.0;
  return info;
}

enum class Form { kSingle, kAuto };

// ownAlpha: onto a layer with its own alpha, which starts clear (every new layer),
// composed onto the destination's alpha as the brushes compose; else the colour
// alone is mixed in, as onto an opaque layer.
void Dab32(benchmark::State& state, Form form, bool ownAlpha) {
  const double r = static_cast<double>(state.range(0));
  const bool soft = state.range(1) != 0;
  auto img = std::make_unique<CImageTile32>();
  img->Resize(kSize, kSize);
  CCircleInfo<TBpp32> info = Info(TBpp32(0xFF3080C0u), soft);
  info.destinationAlpha = ownAlpha;
  for (int w = 0; w < kCentres; ++w) sarn::FillCircleAA32(img.get(), nullptr, 0, 0, CentreX(w), CentreY(w), r, &info);
  int i = 0;
  for (auto _ : state) {
    if (form == Form::kAuto) {
      sarn::FillCircleAA32_Auto(img.get(), nullptr, 0, 0, CentreX(i), CentreY(i), r, &info);
    } else {
      sarn::FillCircleAA32(img.get(), nullptr, 0, 0, CentreX(i), CentreY(i), r, &info);
    }
    ++i;
  }
  state.counters["dabs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Dab8(benchmark::State& state, Form form) {
  const double r = static_cast<double>(state.range(0));
  const bool soft = state.range(1) != 0;
  auto img = std::make_unique<CImageTile8>();
  img->Resize(kSize, kSize);
  CCircleInfo<TBpp8> info = Info(TBpp8(220), soft);
  for (int w = 0; w < kCentres; ++w) sarn::FillCircleAA8(img.get(), nullptr, 0, 0, CentreX(w), CentreY(w), r, &info);
  int i = 0;
  for (auto _ : state) {
    if (form == Form::kAuto) {
      sarn::FillCircleAA8_Auto(img.get(), nullptr, 0, 0, CentreX(i), CentreY(i), r, &info);
    } else {
      sarn::FillCircleAA8(img.get(), nullptr, 0, 0, CentreX(i), CentreY(i), r, &info);
    }
    ++i;
  }
  state.counters["dabs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The threaded 32-bit form with a fixed worker count (range 2).
void Dab32Workers(benchmark::State& state) {
  const double r = static_cast<double>(state.range(0));
  const bool soft = state.range(1) != 0;
  const int workers = static_cast<int>(state.range(2));
  auto img = std::make_unique<CImageTile32>();
  img->Resize(kSize, kSize);
  CCircleInfo<TBpp32> info = Info(TBpp32(0xFF3080C0u), soft);
  for (int w = 0; w < kCentres; ++w) sarn::FillCircleAA32(img.get(), nullptr, 0, 0, CentreX(w), CentreY(w), r, &info);
  int i = 0;
  for (auto _ : state) {
    sarn::FillCircleAA32_MT(img.get(), nullptr, 0, 0, CentreX(i), CentreY(i), r, &info, workers);
    ++i;
  }
  state.counters["dabs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"r", "soft"});
  for (int soft : {0, 1})
    for (int r : {2, 5, 20, 100, 300, 1000}) b->Args({r, soft});
  b->UseRealTime();
}

void WorkerArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"r", "soft", "workers"});
  for (int soft : {0, 1})
    for (int w = 1; w <= sarn::kMaxDabWorkers; ++w) b->Args({300, soft, w});
  b->UseRealTime();
}

BENCHMARK_CAPTURE(Dab32, single, Form::kSingle, false)->Apply(Args);
BENCHMARK_CAPTURE(Dab32, auto, Form::kAuto, false)->Apply(Args);
BENCHMARK_CAPTURE(Dab32, clear_single, Form::kSingle, true)->Apply(Args);
BENCHMARK_CAPTURE(Dab32, clear_auto, Form::kAuto, true)->Apply(Args);
BENCHMARK_CAPTURE(Dab8, single, Form::kSingle)->Apply(Args);
BENCHMARK_CAPTURE(Dab8, auto, Form::kAuto)->Apply(Args);
BENCHMARK(Dab32Workers)->Apply(WorkerArgs);

#ifdef TAVRIK_HAVE_MYPAINT
// libmypaint's dab: one draw_dab between begin_atomic and end_atomic (where the
// surface renders its queued dab into its 16-bit tiles), hardness 1 for the hard
// edge and 0.5 for the soft one, at the same opacity.
void MyPaintDab(benchmark::State& state) {
  const auto r = static_cast<float>(state.range(0));
  const bool soft = state.range(1) != 0;
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSize, kSize);
  MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
  auto dab = [&](int i) {
    mypaint_surface_begin_atomic(s);
    mypaint_surface_draw_dab(s, static_cast<float>(CentreX(i)), static_cast<float>(CentreY(i)), r, 0.75f, 0.5f,
                             0.19f, 200.0f / 255.0f, soft ? 0.5f : 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
  };
  for (int w = 0; w < kCentres; ++w) dab(w);
  int i = 0;
  for (auto _ : state) dab(i++);
  mypaint_surface_unref(s);
  state.counters["dabs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MyPaintDab)->Apply(Args);
#endif

}  // namespace

BENCHMARK_MAIN();
