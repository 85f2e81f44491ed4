// Input events per second of whole pen strokes through the event hub: each pointer
// move runs admission, the stroke point, the dab walk and rebuild on an A4 600 dpi
// 32-bit layer, the layer's mipmap update, the merged-cache dirty mark and the
// partial view update (a view that only takes the rectangle); pen-up adds the flush
// and the one undo record. Next to it, in the same run, libmypaint draws the very
// dabs the walk places for the same stroke (one begin/end of its atomic per input
// event), so the ratio compares our whole road against its dabs alone.
//
// Every iteration draws the stroke moved by a new fraction of a pixel (the same move
// for both sides), as an artist's next stroke is: a stroke repeated exactly would
// find every dab shape it needs already kept from the last one.
//
// At the end the run prints, per radius, the best rate of each side over the
// repetitions and their ratio (above 1: our road is faster). On a shared machine add
// --benchmark_enable_random_interleaving=true.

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
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"

#ifdef TAVRIK_HAVE_MYPAINT
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
#endif

namespace {

using namespace sarn;

// A4 at 600 dpi.
constexpr int kWidth = 4961;
constexpr int kHeight = 7016;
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

class CNullView final : public IEventView {
 public:
  double ViewAngle() const override { return 0.0; }
  bool UseRM() const override { return false; }
  int TransformMode() const override { return 0; }
  double TransformOfsX() const override { return 0.0; }
  double TransformOfsY() const override { return 0.0; }
  double MovePartOfsX(bool) const override { return 0.0; }
  double MovePartOfsY(bool) const override { return 0.0; }
  void ClientToImage(double cx, double cy, double* x, double* y) const override {
    *x = cx;
    *y = cy;
  }
  void ImageToClient(double x, double y, double* cx, double* cy) const override {
    *cx = x;
    *cy = y;
  }
  bool UseMirror() const override { return false; }
  void SetRotation(double) override {}
  void ZoomStep(bool, double, double) override {}
  void ZoomStepCenter(bool) override {}
  void SetZoom(double) override {}
  void Center(double, double) override {}
  void MoveNA(double, double, double, double) override {}
  void EndDrag() override {}
  void CorrectScrollBar() override {}
  double Zoom() const override { return 1.0; }
  void UpdateViewPart(const NRECT& r) override { benchmark::DoNotOptimize(r); }
  void AddDirty(const NRECT& r) override { benchmark::DoNotOptimize(r); }
};

// Pointer positions along a wave across the page, `spacing` pixels apart.
std::vector<TStrokePoint> Points(double spacing) {
  std::vector<TStrokePoint> pts;
  double x = 300.0;
  while (x < kWidth - 300.0) {
    TStrokePoint p;
    p.x = x;
    p.y = kHeight / 2 + 400.0 * std::sin(x / 400.0);
    p.pressure = 1.0;
    pts.push_back(p);
    const double slope = std::cos(x / 400.0);
    x += spacing / std::sqrt(1.0 + slope * slope);
  }
  return pts;
}

// The pen's dab spacing at this radius: the walk's step times the steps it takes to
// reach a tenth of the radius.
double DabSpacing(double radius) {
  const double step = radius * (radius >= 15.0 ? 0.02 : 0.2);
  return std::ceil(radius * 0.1 / step - 1e-9) * step;
}

// The dabs the walk places for the stroke as the hub feeds it (cubic segments with
// three-point smoothing, the pen-up flush of three copies).
std::vector<TDab> WalkDabs(const std::vector<TStrokePoint>& points, double radius) {
  CBrushStroke stroke;
  stroke.average3 = false;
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
      const double h = first ? 1.0 : std::hypot(x - lastX, y - lastY) / radius;
      if (h >= 0.1) {
        dabs.push_back({x, y, radius});
        first = false;
        lastX = x;
        lastY = y;
      }
      v += CMangaBrush::WalkStep(radius, kBrushPen, false, len);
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

void RoadOurs(benchmark::State& state) {
  const double radius = static_cast<double>(state.range(0));
  const std::vector<TStrokePoint> points = Points(4.0 * DabSpacing(radius));
  CMangaAlign align;
  CMangaSystem system;
  auto doc = std::make_unique<CMangaEngine>(&align, &system);
  if (!doc->Initialize(kWidth, kHeight, kLayer32bpp)) {
    state.SkipWithError("no document");
    return;
  }
  doc->UpdateCopy();
  CMangaUndo undo;
  CMangaControl control;
  control.normalInfo.width = 2.0 * radius;
  control.normalInfo.alpha = kOpacity;
  control.normalInfo.pressWidth = false;
  control.SetColor(TBpp32(48, 128, 191, 255));
  CNullView view;
  MangaTool().Copy(CMangaTool());
  MangaTool().SetBrushNormal();
  CMangaEvent hub;
  hub.Initialize(&view, doc.get(), &MangaTool(), &undo, &control, nullptr);
  int64_t k = 0;
  for (auto _ : state) {
    double dx = 0.0, dy = 0.0;
    StrokeOffset(k++, &dx, &dy);
    hub.OnMouseDown(1, points[0].x + dx, points[0].y + dy, 1.0);
    for (size_t i = 1; i < points.size(); ++i) hub.OnMouseMove(1, points[i].x + dx, points[i].y + dy, 1.0);
    hub.OnMouseUp(1, points.back().x + dx, points.back().y + dy, 1.0);
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations() * points.size()),
                                                  benchmark::Counter::kIsRate);
  state.counters["events"] = static_cast<double>(points.size());
}

#ifdef TAVRIK_HAVE_MYPAINT
void RoadMyPaint(benchmark::State& state) {
  const double radius = static_cast<double>(state.range(0));
  const std::vector<TStrokePoint> points = Points(4.0 * DabSpacing(radius));
  const std::vector<TDab> dabs = WalkDabs(points, radius);
  const size_t perEvent = std::max<size_t>(1, (dabs.size() + points.size() - 1) / points.size());
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
  MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
  int64_t k = 0;
  for (auto _ : state) {
    double dx = 0.0, dy = 0.0;
    StrokeOffset(k++, &dx, &dy);
    for (size_t i = 0; i < dabs.size(); i += perEvent) {
      mypaint_surface_begin_atomic(s);
      for (size_t j = i; j < i + perEvent && j < dabs.size(); ++j) {
        mypaint_surface_draw_dab(s, static_cast<float>(dabs[j].x + dx), static_cast<float>(dabs[j].y + dy),
                                 static_cast<float>(dabs[j].r), 0.75f, 0.5f, 0.19f,
                                 static_cast<float>(kOpacity), 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
      }
      MyPaintRectangle roi;
      mypaint_surface_end_atomic(s, &roi);
    }
  }
  mypaint_surface_unref(s);
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations() * points.size()),
                                                  benchmark::Counter::kIsRate);
  state.counters["dabs"] = static_cast<double>(dabs.size());
}
#endif

void Register() {
  for (int r : {5, 20, 100}) {
    const std::string args = "r:" + std::to_string(r);
    auto setup = [&](benchmark::internal::Benchmark* b) {
      b->Arg(r)->UseRealTime()->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(false);
    };
    setup(benchmark::RegisterBenchmark(("RoadOurs/" + args).c_str(), RoadOurs));
#ifdef TAVRIK_HAVE_MYPAINT
    setup(benchmark::RegisterBenchmark(("RoadMyPaint/" + args).c_str(), RoadMyPaint));
#endif
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CBestRateReporter reporter("events/s", "RoadOurs", "RoadMyPaint", "radius", "road events/s", "mypaint events/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
