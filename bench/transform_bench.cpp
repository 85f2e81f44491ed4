// Committing a free perspective transform of a lifted 2000 x 2000 32-bit part with
// bicubic sampling: the whole commit as the transform panel's OK runs it (restore,
// undo record of the layer, erase, 64 x 64 perspective cells mapped into the tiles),
// the mapping alone, and libvips' vips_mapim with its bicubic interpolator on the same
// picture and the same perspective (the index image is made once, outside the timing).
// The table at the end gives the best rate of each side over the repetitions; vips
// runs on its own thread pool there and once more on one thread, as ours does.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/free_texture_transform.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_layer_move.h"
#include "engine/view/manga_view_floating.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using namespace sarn;

constexpr int kPart = 2000;
constexpr int kDoc = 2100;
// Target corners of the part's top-left, top-right, bottom-right, bottom-left.
constexpr std::array<std::array<double, 2>, 4> kQuad = {{{150, 60}, {1950, 10}, {2080, 2060}, {20, 1900}}};

uint32_t PixelAt(int x, int y) {
  return 0xFF000000u | (static_cast<uint32_t>(x * 7 & 255) << 16) | (static_cast<uint32_t>(y * 5 & 255) << 8) |
         static_cast<uint32_t>((x ^ y) & 255);
}

void SetPixelRate(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPart * kPart / 1e6, benchmark::Counter::kIsRate);
}

struct TDoc {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;
  CMangaViewFloating floating{nullptr};
  TDoc() {
    doc.Initialize(kDoc, kDoc, kLayer32bpp);
    CImageTile32& img = doc.ActiveLayer()->img32;
    for (int y = 0; y < kPart; ++y)
      for (int x = 0; x < kPart; ++x) img.PixelSet(x + 1, y + 1, TBpp32(PixelAt(x, y)));
    doc.UpdateCopy();
    hub.Initialize(nullptr, &doc, &MangaTool(), &undo, &control, nullptr);
    floating.document = &doc;
  }
  void Begin() {
    floating.BeginTransformFree();
    for (int i = 0; i < 4; ++i)
      *floating.TransformV(i) = CVector2<double>(kQuad[static_cast<size_t>(i)][0], kQuad[static_cast<size_t>(i)][1]);
    floating.perspective = true;
  }
};

void BM_OursCommit(benchmark::State& state) {
  TDoc d;
  CImageTile32 original;
  original.Copy(d.doc.ActiveLayer()->img32);
  for (auto _ : state) {
    state.PauseTiming();
    d.undo.Clear();
    d.Begin();
    state.ResumeTiming();
    EventLayerTransform(&d.hub, &d.floating, kTexmapBicubic);
    benchmark::ClobberMemory();
    state.PauseTiming();
    // Back to the starting picture for the next lift.
    d.doc.ActiveLayer()->img32.Copy(original);
    state.ResumeTiming();
  }
  SetPixelRate(state);
}
BENCHMARK(BM_OursCommit)->Name("ours/perspective_bicubic")->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

void BM_OursMapOnly(benchmark::State& state) {
  CImageTile32 src;
  src.Resize(kPart, kPart);
  for (int y = 0; y < kPart; ++y)
    for (int x = 0; x < kPart; ++x) src.PixelSet(x, y, TBpp32(PixelAt(x, y)));
  CTexMapVertex quad;
  const double uv[4][2] = {{0, 0}, {kPart, 0}, {kPart, kPart}, {0, kPart}};
  for (int i = 0; i < 4; ++i) quad.Add(kQuad[static_cast<size_t>(i)][0], kQuad[static_cast<size_t>(i)][1], uv[i][0], uv[i][1]);
  CTexmapInfo info;
  info.sampling = kTexmapBicubic;
  CFreeTextureTransform2<CImageTile32, CImageTile32> t;
  t.levels = 6;
  for (auto _ : state) {
    CImageTile32 dst;
    dst.Resize(kDoc, kDoc);
    t.Blt(&dst, &src, &quad, &info);
    benchmark::ClobberMemory();
  }
  SetPixelRate(state);
}
BENCHMARK(BM_OursMapOnly)->Name("stage/map_only")->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

#ifdef TAVRIK_HAVE_VIPS

// The homography taking target (x, y) to source (u, v), from the four corner pairs.
std::array<double, 9> Homography() {
  const double src[4][2] = {{0, 0}, {kPart, 0}, {kPart, kPart}, {0, kPart}};
  double a[8][9] = {};
  for (int i = 0; i < 4; ++i) {
    const double x = kQuad[static_cast<size_t>(i)][0], y = kQuad[static_cast<size_t>(i)][1];
    const double u = src[i][0], v = src[i][1];
    double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
    double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    for (int k = 0; k < 9; ++k) {
      a[2 * i][k] = r0[k];
      a[2 * i + 1][k] = r1[k];
    }
  }
  for (int c = 0; c < 8; ++c) {
    int p = c;
    for (int r = c + 1; r < 8; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int k = 0; k < 9; ++k) std::swap(a[c][k], a[p][k]);
    for (int r = 0; r < 8; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::array<double, 9> h{};
  for (int i = 0; i < 8; ++i) h[static_cast<size_t>(i)] = a[i][8] / a[i][i];
  h[8] = 1.0;
  return h;
}

void BM_VipsMapim(benchmark::State& state) {
  if (VIPS_INIT("transform_bench") != 0) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_cache_set_max(0);
  std::vector<uint32_t> pixels(static_cast<size_t>(kPart) * kPart);
  for (int y = 0; y < kPart; ++y)
    for (int x = 0; x < kPart; ++x) pixels[static_cast<size_t>(y) * kPart + x] = PixelAt(x, y);
  const std::array<double, 9> h = Homography();
  std::vector<float> index(static_cast<size_t>(kDoc) * kDoc * 2);
  for (int y = 0; y < kDoc; ++y) {
    for (int x = 0; x < kDoc; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double w = h[6] * px + h[7] * py + h[8];
      float* o = &index[(static_cast<size_t>(y) * kDoc + x) * 2];
      o[0] = static_cast<float>((h[0] * px + h[1] * py + h[2]) / w - 0.5);
      o[1] = static_cast<float>((h[3] * px + h[4] * py + h[5]) / w - 0.5);
    }
  }
  VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size() * 4, kPart, kPart, 4, VIPS_FORMAT_UCHAR);
  VipsImage* map = vips_image_new_from_memory(index.data(), index.size() * 4, kDoc, kDoc, 2, VIPS_FORMAT_FLOAT);
  VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
  vips_concurrency_set(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_mapim(in, &out, map, "interpolate", bicubic, nullptr) != 0) {
      state.SkipWithError("vips_mapim failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
  g_object_unref(bicubic);
  g_object_unref(map);
  g_object_unref(in);
  SetPixelRate(state);
}
// vips' own thread pool, and one thread like ours.
BENCHMARK(BM_VipsMapim)->Name("vips/perspective_bicubic")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_VipsMapim)
    ->Name("vips_1thread/perspective_bicubic")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->UseRealTime();

#endif  // TAVRIK_HAVE_VIPS

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CBestRateReporter reporter("Mpix/s", "ours", "vips", "transform", "ours Mpix/s", "vips Mpix/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
