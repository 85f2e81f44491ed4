// Dabs per second of whole pen strokes through the dab engine, hard (the pen) and
// soft (the airbrush), at dab radius 5, 20 and 100 on a clear 32-bit layer, next to
// libmypaint drawing the same dabs on its clear surface in the same run: both sides
// ink on a transparent layer, as an artist inks. Radius 99 is there beside 100: from
// 100 on the dab fills run on worker threads, below it on the calling thread, so the
// pair shows what the threads bring on the machine at hand.
//
// The stroke is a long wave whose input points are four dab spacings apart, so
// that each Update (one input event: the dab walk and the rebuild of the rectangle
// it touched) draws about four dabs, as in a painting program. libmypaint gets the
// very dabs the walk places (same positions, radius and opacity; hardness 1 for the
// pen and 0.5 for the airbrush) with one begin/end of its atomic per four dabs. Each
// timed iteration is one whole stroke: for ours the stroke images are cleared first,
// as the stroke handler does at every stroke start.
//
// Every iteration draws the stroke moved by a new fraction of a pixel (the same move
// for both sides), as an artist's next stroke is: a stroke repeated exactly would
// find every dab shape it needs already kept from the last one, which real strokes
// do not.
//
// At the end the run prints, per radius and edge, the best rate of each side over
// the repetitions and their ratio. On a shared machine add
// --benchmark_enable_random_interleaving=true, so that both sides see the same load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/image_tile.h"

#ifdef TAVRIK_HAVE_MYPAINT
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
#endif

namespace {

using namespace sarn;

constexpr int kSize = 3072;
constexpr double kOpacity = 200.0 / 255.0;

struct TDab {
  double x, y, r;
};

// The move of the stroke of iteration k: fractions spread evenly over the pixel and
// never repeating.
void StrokeOffset(int64_t k, double* dx, double* dy) {
  const double kx = static_cast<double>(k) * 0.6180339887498949;
  const double ky = static_cast<double>(k) * 0.4142135623730951;
  *dx = kx - std::floor(kx);
  *dy = ky - std::floor(ky);
}

// The brush for a dab radius: the airbrush's walk enlarges its radius by 1.4.
CBrushInfo Brush(double radius, bool soft) {
  CBrushInfo b;
  if (soft) b.SetAir();
  b.width = soft ? 2.0 * radius / 1.4 : 2.0 * radius;
  b.alpha = kOpacity;
  b.pressWidth = false;
  return b;
}

// Input points along a wave across the layer, `spacing` pixels apart, pressure 1.
std::vector<TStrokePoint> Points(double spacing) {
  std::vector<TStrokePoint> pts;
  double x = 300.0;
  while (x < kSize - 300.0) {
    TStrokePoint p;
    p.x = x;
    p.y = kSize / 2 + 400.0 * std::sin(x / 400.0);
    p.pressure = 1.0;
    pts.push_back(p);
    // Keep the arc length between points near the spacing.
    const double slope = std::cos(x / 400.0);
    x += spacing / std::sqrt(1.0 + slope * slope);
  }
  return pts;
}

// The dabs the walk places for the stroke, point by point as the engine draws it
// (cubic segments, no smoothing, the pen-up flush): the same interpolation, step and
// spacing rule.
std::vector<TDab> WalkDabs(const std::vector<TStrokePoint>& points, double dabRadius, bool soft) {
  // The radius exactly as the walk computes it from the brush.
  const CBrushInfo brush = Brush(dabRadius, soft);
  double radius = 0.5 * brush.Size(brush.width, 1.0);
  if (brush.ExtendType()) radius *= 1.4;
  CBrushStroke stroke;
  stroke.average3 = false;
  const TBrushType type = soft ? kBrushAir : kBrushPen;
  const double spacing = soft ? 0.15 : 0.1;
  std::vector<TDab> dabs;
  bool first = true;
  double lastX = 0.0, lastY = 0.0;
  auto walk = [&](int from) {
    for (double v = from; v < from + 1;) {
      const double seg = std::floor(v);
      double x, y, p, len;
      stroke.GetInterpolate(static_cast<int>(seg), v - seg, &x, &y, &p, &len);
      if (first) {
        lastX = stroke.points[0].x;
        lastY = stroke.points[0].y;
      }
      const double h =
          first ? 1.0 : std::sqrt((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY)) / radius;
      if (h >= spacing) {
        dabs.push_back({x, y, radius});
        first = false;
        lastX = x;
        lastY = y;
      }
      v += CMangaBrush::WalkStep(radius, type, false, len);
    }
  };
  std::vector<TStrokePoint> all = points;
  for (int i = 0; i < 3; ++i) all.push_back(points.back());
  for (TStrokePoint p : all) {
    stroke.Add(p, 1.0, true);
    walk(stroke.Count() - 4);
  }
  return dabs;
}

double DabSpacing(double radius, bool soft) {
  // The walk's step times the steps it takes to reach the type's spacing.
  const double step = radius * (soft || radius >= 15.0 ? 0.02 : 0.2);
  const double need = radius * (soft ? 0.15 : 0.1);
  return std::ceil(need / step - 1e-9) * step;
}

// The layer and its before-stroke copy start clear, as a new layer does.
struct TOurs {
  CImageTile32 target, baseline, paint, blur;
  CImageTile8 density, inner;
  TOurs() {
    for (CImageTile32* t : {&target, &baseline, &paint, &blur}) t->Resize(kSize, kSize);
    for (CImageTile8* t : {&density, &inner}) t->Resize(kSize, kSize);
  }
};

void StrokeOurs(benchmark::State& state) {
  const double radius = static_cast<double>(state.range(0));
  const bool soft = state.range(1) != 0;
  const std::vector<TStrokePoint> points = Points(4.0 * DabSpacing(radius, soft));
  const size_t dabs = WalkDabs(points, radius, soft).size();
  CBrushInfo brush = Brush(radius, soft);
  auto canvas = std::make_unique<TOurs>();
  CMangaBrush engine;
  CBrushStroke stroke;
  stroke.SetInfo(&brush);
  stroke.average3 = false;
  CMangaBrushUpdateInfo info;
  info.width = brush.width;
  info.colour = TBpp32(48, 128, 191, 255);
  info.antialias = true;
  engine.SetType(soft ? kBrushAir : kBrushPen);
  int64_t k = 0;
  for (auto _ : state) {
    canvas->density.Clear();
    canvas->paint.Clear();
    stroke.Clear();
    double dx = 0.0, dy = 0.0;
    StrokeOffset(k++, &dx, &dy);
    auto draw = [&](TStrokePoint p) {
      p.x += dx;
      p.y += dy;
      stroke.Add(p, 1.0, true);
      engine.Set32(&stroke, &canvas->target, &canvas->baseline, &canvas->density, &canvas->inner,
                   &canvas->paint, nullptr, &canvas->blur);
      NRECT r;
      engine.Update(&stroke, &r, &info, true);
    };
    for (const TStrokePoint& p : points) draw(p);
    for (int i = 0; i < 3; ++i) draw(points.back());
  }
  state.counters["dabs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * dabs), benchmark::Counter::kIsRate);
  state.counters["dabs"] = static_cast<double>(dabs);
}

#ifdef TAVRIK_HAVE_MYPAINT
void StrokeMyPaint(benchmark::State& state) {
  const double radius = static_cast<double>(state.range(0));
  const bool soft = state.range(1) != 0;
  const std::vector<TDab> dabs = WalkDabs(Points(4.0 * DabSpacing(radius, soft)), radius, soft);
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSize, kSize);
  MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
  int64_t k = 0;
  for (auto _ : state) {
    double dx = 0.0, dy = 0.0;
    StrokeOffset(k++, &dx, &dy);
    for (size_t i = 0; i < dabs.size(); i += 4) {
      mypaint_surface_begin_atomic(s);
      for (size_t j = i; j < i + 4 && j < dabs.size(); ++j) {
        mypaint_surface_draw_dab(s, static_cast<float>(dabs[j].x + dx), static_cast<float>(dabs[j].y + dy),
                                 static_cast<float>(dabs[j].r), 0.75f, 0.5f, 0.19f,
                                 static_cast<float>(kOpacity), soft ? 0.5f : 1.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                 0.0f);
      }
      MyPaintRectangle roi;
      mypaint_surface_end_atomic(s, &roi);
    }
  }
  mypaint_surface_unref(s);
  state.counters["dabs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * dabs.size()), benchmark::Counter::kIsRate);
  state.counters["dabs"] = static_cast<double>(dabs.size());
}
#endif

// Ours and libmypaint's stroke one after the other for each case, so that both see
// the same load on a shared machine; both on a clear layer.
void Register() {
  for (int soft : {0, 1}) {
    for (int r : {5, 20, 99, 100}) {
      const std::string args = "r:" + std::to_string(r) + "/soft:" + std::to_string(soft) + "/clear";
      auto setup = [&](benchmark::internal::Benchmark* b) {
        b->Args({r, soft})->UseRealTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(false);
      };
      setup(benchmark::RegisterBenchmark(("StrokeOurs/" + args).c_str(), StrokeOurs));
#ifdef TAVRIK_HAVE_MYPAINT
      setup(benchmark::RegisterBenchmark(("StrokeMyPaint/" + args).c_str(), StrokeMyPaint));
#endif
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("== pen and airbrush strokes, ours and libmypaint's, both inking a clear (transparent) layer\n");
  CBestRateReporter reporter("dabs/s", "StrokeOurs", "StrokeMyPaint", "stroke", "ours dabs/s", "mypaint dabs/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
