// Vector objects drawn per second: 1024 mixed anti-aliased shapes (rectangles, turned
// and rounded rectangles, ellipses, polygons, lines, frames, frame rectangles and
// pressure strokes) over a 2560 x 1440 page, rendered at zoom 1 and at 1/8 the way
// the canvas draws a vector layer. The peer is cairo filling the very outlines our
// renderer built (taken from the objects' edge caches), anti-aliased, with the same
// fill rules and colours, into an image of the same size.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/vector/manga_vector.h"

namespace {

using sarn::CMangaVector;
using V = sarn::CVector2<double>;

constexpr int kPageW = 2560;
constexpr int kPageH = 1440;
constexpr int kObjects = 1024;

class CPage : public sarn::CVectorDocument {
 public:
  int Width() const override { return kPageW; }
  int Height() const override { return kPageH; }
  int Dpi() const override { return 600; }
};

// The engine-wide generator's recurrence, so the scene is the same on every run.
struct CRandom {
  uint32_t state = 12345;
  double Next(double lo, double hi) {
    // Seeded with 12345, so the scene is fixed; bits 16..30 give 0..32767, and dividing by 32767
    // makes both lo and hi reachable, e.g. 16383 lands near the midpoint.
    state = state * 22695477u + 1u;
    return lo + (hi - lo) * ((state >> 16) & 32767) / 32767.0;
  }
};

// Shape follows i % 9, and residues 7 and 8 both fall to the stroke case; 1024 objects give 226
// strokes and 114 of each other kind.
std::vector<std::unique_ptr<CMangaVector>> MakeObjects(CPage* page) {
  std::vector<std::unique_ptr<CMangaVector>> objects;
  CRandom rnd;
  for (int i = 0; i < kObjects; ++i) {
    auto v = std::make_unique<CMangaVector>();
    v->SetParent(page);
    v->prop.aa = true;
    // Every object draws alpha, three colour values, x, y, w and h in this order before its case
    // draws more, so reordering any draw changes all later objects.
    v->prop.alpha = static_cast<uint8_t>(rnd.Next(128, 255));
    v->prop.color = sarn::TBpp32(static_cast<uint8_t>(rnd.Next(0, 255)), static_cast<uint8_t>(rnd.Next(0, 255)),
                                 static_cast<uint8_t>(rnd.Next(0, 255)), 255);
    // Corners up to 200 short of the page edge and sizes up to 200 keep each unrotated box on the
    // page.
    const double x = rnd.Next(0, kPageW - 200);
    const double y = rnd.Next(0, kPageH - 200);
    const double w = rnd.Next(20, 200);
    const double h = rnd.Next(20, 200);
    switch (i % 9) {
      case 0:
        v->SetRect(x, y, w, h);
        break;
      case 1:
        v->SetRect(x, y, w, h);
        v->rotation = rnd.Next(-1, 1);
        // Only even i is rounded; residue 1 holds i = 1, 10, 19, 28, so every other rotated
        // rectangle is round.
        v->prop.round = i % 2 == 0;
        v->prop.roundRate = 0.5;
        break;
      case 2:
        v->SetEllipse(x, y, w, h);
        v->rotation = rnd.Next(-1, 1);
        break;
      case 3: {
        std::vector<V> pts;
        // 5 to 11 vertices; i = 3 gives 8 and i = 12 gives 10.
        const int n = 5 + i % 7;
        for (int k = 0; k < n; ++k) pts.push_back({x + rnd.Next(0, w), y + rnd.Next(0, h)});
        v->SetPolygon(pts, false, 1.0);
        v->prop.oddEven = i % 2 == 0;
        break;
      }
      case 4:
        v->SetLine({{x, y}, {x + w, y + h * 0.3}, {x + w * 0.4, y + h}}, false, 1.0, rnd.Next(2, 12));
        break;
      case 5:
        v->SetFrame({{x, y}, {x + w, y + 5}, {x + w - 8, y + h}, {x + 3, y + h - 6}}, rnd.Next(2, 10));
        break;
      case 6:
        v->SetFrameRect(x, y, w, h, rnd.Next(2, 10));
        break;
      default: {
        std::vector<sarn::CStrokePoint> pts;
        for (int k = 0; k < 24; ++k) {
          // 24 points across the width on a sine wave of 0.4 h about the middle, the third value
          // rising from 0.3 to about 0.97.
          pts.push_back({x + k * w / 24, y + h * 0.5 + h * 0.4 * std::sin(k * 0.6), 0.3 + 0.7 * k / 24});
        }
        v->SetStroke(pts, rnd.Next(3, 16), 0.2, true);
        break;
      }
    }
    objects.push_back(std::move(v));
  }
  return objects;
}

struct CScene {
  CPage page;
  // page is declared first, so it is built before MakeObjects takes its address.
  std::vector<std::unique_ptr<CMangaVector>> objects = MakeObjects(&page);
};

CScene& Scene() {
  static CScene scene;
  return scene;
}

sarn::CRenderVectorInfo Info(double scale) {
  sarn::CRenderVectorInfo info;
  info.scaleX = info.scaleY = scale;
  return info;
}

void SetRate(benchmark::State& state) {
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state) {
  // The argument is the zoom divisor: 8 gives scale 0.125 and a 320 x 180 target.
  const double scale = 1.0 / state.range(0);
  sarn::CImage32 target;
  target.Resize(static_cast<int>(kPageW * scale), static_cast<int>(kPageH * scale));
  const sarn::CRenderVectorInfo info = Info(scale);
  for (auto _ : state) {
    // Refilled white each pass so every pass draws onto the same start.
    target.Fill(sarn::TBpp32(0xFFFFFFFFu));
    for (auto& v : Scene().objects) v->RenderObject(&target, &info);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// One object's outline as cairo fills it: its contours with its rule.
struct TCairoShape {
  std::vector<std::vector<V>> contours;
  bool evenOdd = true;
  double r = 0, g = 0, b = 0, a = 1;
};

// Each object is rendered once into a scratch image, outside timing, so that its edge caches hold
// outlines at this scale before they are copied.
std::vector<TCairoShape> CairoShapes(double scale) {
  sarn::CImage32 target;
  target.Resize(static_cast<int>(kPageW * scale), static_cast<int>(kPageH * scale));
  const sarn::CRenderVectorInfo info = Info(scale);
  std::vector<TCairoShape> shapes;
  for (auto& v : Scene().objects) {
    v->RenderObject(&target, &info);
    TCairoShape s;
    const int t = v->prop.type;
    // Rectangles, ellipses, frames, frame rectangles and odd-even polygons fill even-odd; every
    // other kind fills with winding.
    s.evenOdd = t == sarn::kVectorRect || t == sarn::kVectorEllipse || t == sarn::kVectorFrame ||
                t == sarn::kVectorFrameRect || (t == sarn::kVectorPolygon && v->prop.oddEven);
    // The main contour comes first, then any further contours; empty ones are not added.
    if (!v->edgeCache.empty()) s.contours.push_back(v->edgeCache);
    for (const auto& c : v->edgeContours) s.contours.push_back(c);
    s.r = v->prop.color.r / 255.0;
    s.g = v->prop.color.g / 255.0;
    s.b = v->prop.color.b / 255.0;
    // Opacity comes from prop.alpha; the colour's own alpha, 255 here, is not used.
    s.a = v->prop.alpha / 255.0;
    shapes.push_back(std::move(s));
  }
  return shapes;
}

void BM_Cairo(benchmark::State& state) {
  const double scale = 1.0 / state.range(0);
  const int w = static_cast<int>(kPageW * scale);
  const int h = static_cast<int>(kPageH * scale);
  const std::vector<TCairoShape> shapes = CairoShapes(scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (auto _ : state) {
    // Painted white each pass to match the Fill in BM_Ours.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const TCairoShape& s : shapes) {
      cairo_new_path(cr);
      for (const auto& c : s.contours) {
        if (c.empty()) continue;
        cairo_move_to(cr, c[0].x, c[0].y);
        for (size_t k = 1; k < c.size(); ++k) cairo_line_to(cr, c[k].x, c[k].y);
        cairo_close_path(cr);
      }
      cairo_set_fill_rule(cr, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a);
      cairo_fill(cr);
    }
    // Pending drawing is finished before the pass ends, so it counts in this pass's time.
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Iterations times 1024 as a rate over real time; 50 passes in one second give 51200 objects/s.
  SetRate(state);
}

// The zoom divisor is the argument; the name carries it too, so that the table of
// rates keeps the two zooms apart.
BENCHMARK(BM_Ours)->Name("ours/zoom_1")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
// Each zoom runs three repetitions per renderer.
BENCHMARK(BM_Cairo)->Name("cairo/zoom_1")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Ours)->Name("ours/zoom_1_8")->Arg(8)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Cairo)->Name("cairo/zoom_1_8")->Arg(8)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CBestRateReporter reporter("objects/s", "ours", "cairo", "zoom", "ours objects/s", "cairo objects/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
