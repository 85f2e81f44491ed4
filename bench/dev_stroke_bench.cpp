// The stroke benchmark's two headline figures next to libmypaint in the same run:
// the 200-point arc of radius 1200 about (1500, 1500) on a 3000 x 3000 page with a
// hard round brush of radius 250 whose dabs are a tenth of the radius apart.
//
// - Pen: the whole arc drawn as one brush shape (the stroke benchmark's
//   "Stroke (Pen)"), against libmypaint's brush engine stroking the same points,
//   one atomic per point.
// - UI: the arc as a mouse stroke through the event hub with the view redrawing
//   every step at zoom 1 on a 3000 x 3000 view ("UI Stroke (R 500)"), against
//   libmypaint stroking the points and, after each one, composing the rectangle it
//   changed over white into a 32-bit display buffer of the page's size.
//
// Every iteration starts from a new empty page, made outside the timing. At the end
// the run prints, per case, the best repetition of each side and their ratio (above
// 1: we are faster). Run it as is and under `taskset -c 0,1`.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/best_ms_reporter.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/headless/dev_bench_stroke.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/view/manga_view.h"

#ifdef TAVRIK_HAVE_MYPAINT
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
#include <mypaint-tiled-surface.h>
#endif

namespace {

using namespace sarn;

constexpr int kSide = kStrokeBenchSide;
constexpr double kRadius = kStrokeBenchWidth / 2.0;

std::vector<CVector2<double>> Path() {
  std::vector<CVector2<double>> path;
  SetStroke(path, kStrokeBenchPoints);
  return path;
}

// The benchmark's facade, prepared as the stroke benchmark prepares it.
struct TOurPage {
  CMangaMobile mobile;
  TOurPage() {
    mobile.System->multiThread = true;
    mobile.Engine->checkerBG = false;
    mobile.OnResize(kSide, kSide);
    mobile.CanvasNew(kSide, kSide);
    mobile.View->SetViewCenter(kSide / 2.0, kSide / 2.0);
    mobile.Control->BrushNormal()->SetPen();
    mobile.Control->BrushNormal()->width = kStrokeBenchWidth;
    mobile.Control->SetColor(TBpp32(0, 0, 255, 255));
  }
  bool Clear() { return mobile.CanvasNew(kSide, kSide); }
  // Whether the last stroke covered the middle of the path: a benchmark of a
  // stroke that drew nothing would measure nothing.
  bool Drawn(const CVector2<double>& p) const {
    const CMangaLayer* layer = mobile.Engine->ActiveLayer();
    return layer && layer->img32.PixelGet(static_cast<int>(p.x), static_cast<int>(p.y)).a == 255;
  }
};

void PenOurs(benchmark::State& state) {
  SetEventOps(&DocumentEventOps());
  MangaTool().SetBrushNormal();
  TOurPage page;
  const auto path = Path();
  for (auto _ : state) {
    state.PauseTiming();
    if (!page.Clear()) state.SkipWithError("no memory for the page");
    state.ResumeTiming();
    EventFillBrush(page.mobile.Event, path, false, true);
  }
  if (!page.Drawn(path[kStrokeBenchPoints / 2])) state.SkipWithError("the stroke drew nothing");
  SetEventOps(nullptr);
}

void UIOurs(benchmark::State& state) {
  SetEventOps(&DocumentEventOps());
  MangaTool().SetBrushNormal();
  TOurPage page;
  const auto path = Path();
  for (auto _ : state) {
    state.PauseTiming();
    if (!page.Clear()) state.SkipWithError("no memory for the page");
    state.ResumeTiming();
    DrawStroke(nullptr, page.mobile, path);
  }
  if (!page.Drawn(path[kStrokeBenchPoints / 2])) state.SkipWithError("the stroke drew nothing");
  SetEventOps(nullptr);
}

#ifdef TAVRIK_HAVE_MYPAINT
MyPaintBrush* PeerBrush() {
  MyPaintBrush* brush = mypaint_brush_new();
  mypaint_brush_from_defaults(brush);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, static_cast<float>(std::log(kRadius)));
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 1.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 10.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 1.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 1.0f);
  return brush;
}

// The peer's view: the changed rectangle of its 15-bit premultiplied tiles composed
// over white into 8-bit pixels.
void ComposeOverWhite(MyPaintTiledSurface* tiled, const MyPaintRectangle& roi, std::vector<uint32_t>& display) {
  const int x0 = std::max(roi.x, 0), y0 = std::max(roi.y, 0);
  const int x1 = std::min(roi.x + roi.width, kSide), y1 = std::min(roi.y + roi.height, kSide);
  if (x0 >= x1 || y0 >= y1) return;
  const int t = MYPAINT_TILE_SIZE;
  for (int ty = y0 / t; ty <= (y1 - 1) / t; ++ty) {
    for (int tx = x0 / t; tx <= (x1 - 1) / t; ++tx) {
      MyPaintTileRequest req;
      mypaint_tile_request_init(&req, 0, tx, ty, TRUE);
      mypaint_tiled_surface_tile_request_start(tiled, &req);
      if (req.buffer) {
        const int ya = std::max(y0, ty * t), yb = std::min(y1, ty * t + t);
        const int xa = std::max(x0, tx * t), xb = std::min(x1, tx * t + t);
        for (int y = ya; y < yb; ++y) {
          const uint16_t* src = req.buffer + ((y - ty * t) * t + (xa - tx * t)) * 4;
          uint32_t* dst = display.data() + static_cast<size_t>(y) * kSide + xa;
          for (int x = xa; x < xb; ++x, src += 4) {
            const uint32_t inv = (1u << 15) - src[3];
            auto ch = [inv](uint32_t c) { return ((c + inv) * 255u + (1u << 14)) >> 15; };
            *dst++ = 0xFF000000u | (ch(src[0]) << 16) | (ch(src[1]) << 8) | ch(src[2]);
          }
        }
      }
      mypaint_tiled_surface_tile_request_end(tiled, &req);
    }
  }
}

bool PeerDrawn(MyPaintTiledSurface* tiled, const CVector2<double>& p) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), t = MYPAINT_TILE_SIZE;
  MyPaintTileRequest req;
  mypaint_tile_request_init(&req, 0, x / t, y / t, TRUE);
  mypaint_tiled_surface_tile_request_start(tiled, &req);
  const bool drawn = req.buffer && req.buffer[((y % t) * t + x % t) * 4 + 3] >= (1u << 15) - 64;
  mypaint_tiled_surface_tile_request_end(tiled, &req);
  return drawn;
}

void PeerStroke(benchmark::State& state, bool view) {
  const auto path = Path();
  MyPaintBrush* brush = PeerBrush();
  std::vector<uint32_t> display(view ? static_cast<size_t>(kSide) * kSide : 0, 0xFFFFFFFFu);
  for (auto _ : state) {
    state.PauseTiming();
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(surface);
    mypaint_brush_reset(brush);
    mypaint_brush_new_stroke(brush);
    state.ResumeTiming();
    for (size_t i = 0; i < path.size(); ++i) {
      mypaint_surface_begin_atomic(s);
      mypaint_brush_stroke_to(brush, s, static_cast<float>(path[i].x), static_cast<float>(path[i].y), 1.0f, 0.0f,
                              0.0f, i == 0 ? 1.0 : 0.01);
      MyPaintRectangle roi{};
      mypaint_surface_end_atomic(s, &roi);
      if (view) ComposeOverWhite(reinterpret_cast<MyPaintTiledSurface*>(surface), roi, display);
    }
    state.PauseTiming();
    if (!PeerDrawn(reinterpret_cast<MyPaintTiledSurface*>(surface), path[kStrokeBenchPoints / 2]))
      state.SkipWithError("the stroke drew nothing");
    mypaint_surface_unref(s);
    state.ResumeTiming();
  }
  mypaint_brush_unref(brush);
}

void PenMyPaint(benchmark::State& state) { PeerStroke(state, false); }
void UIMyPaint(benchmark::State& state) { PeerStroke(state, true); }
#endif

void Register() {
  auto setup = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(false);
  };
  setup(benchmark::RegisterBenchmark("PenOurs", PenOurs));
#ifdef TAVRIK_HAVE_MYPAINT
  setup(benchmark::RegisterBenchmark("PenMyPaint", PenMyPaint));
#endif
  setup(benchmark::RegisterBenchmark("UIOurs", UIOurs));
#ifdef TAVRIK_HAVE_MYPAINT
  setup(benchmark::RegisterBenchmark("UIMyPaint", UIMyPaint));
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CBestMsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nbest repetition, libmypaint / ours (above 1: ours faster)\n");
  PrintBestRatio("Stroke (Pen)", reporter.best, "PenOurs", "PenMyPaint");
  PrintBestRatio("UI Stroke (R 500)", reporter.best, "UIOurs", "UIMyPaint");
  return 0;
}
