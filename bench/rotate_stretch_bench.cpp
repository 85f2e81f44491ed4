// Speed of the canvas view's rotate-and-scale blit and of the whole-image stretches.
//
// BltRot32MT: frames per second of a turned 2560 x 1440 view (33 degrees) at scales
// 0.5, 1 and 3, with and without antialias, beside the one-thread BltRot32 and a
// full-HD view at 1:1 (the view must redraw in well under a frame).
//
// Stretch32: destination and source megapixels per second for each method, on a
// 4000 x 3000 picture reduced by 2 and by 4 (and enlarged by 1.5). When libvips is
// available its reduce (lanczos3, the default kernel, and linear) and its box shrink
// run on the same picture in the same run, once on one thread (as the stretch runs)
// and once on vips' own thread pool, so the ratios can be read from one report.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/raster/blt_rot32.h"
#include "engine/raster/image32.h"
#include "engine/raster/rot_blend_span.h"
#include "engine/raster/simd_level.h"
#include "engine/raster/stretch.h"
#include "platform/random.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using sarn::CImage32;
using sarn::TBpp32;

constexpr int kSrcW = 4000;
constexpr int kSrcH = 3000;
const double kAngle = 33.0 * std::numbers::pi / 180.0;

// A picture with smooth areas, noise and some transparency.
const CImage32& Picture() {
  static const std::unique_ptr<CImage32> img = [] {
    auto p = std::make_unique<CImage32>(kSrcW, kSrcH);
    sarn::SRand(777);
    for (int y = 0; y < kSrcH; ++y) {
      TBpp32* row = p->PixelAddress(0, y);
      for (int x = 0; x < kSrcW; ++x) {
        const int n = sarn::Rand() & 31;
        const uint8_t a = (x / 200 + y / 200) % 5 == 0 ? static_cast<uint8_t>((x + y) & 255) : 255;
        row[x] = TBpp32(static_cast<uint8_t>((x / 16 + n) & 255), static_cast<uint8_t>((y / 12 + n) & 255),
                        static_cast<uint8_t>(((x + y) / 24) & 255), a);
      }
    }
    return p;
  }();
  return *img;
}

// ---------------------------------------------------------------------------
// Rotate-and-scale

void RotView(benchmark::State& state, bool threaded, int viewW, int viewH) {
  const CImage32& src = Picture();
  CImage32 view(viewW, viewH);
  view.Fill(TBpp32(0xFF808080u));
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  const bool aa = state.range(1) != 0;
  for (auto _ : state) {
    if (threaded) {
      sarn::BltRot32MT(&view, &src, kAngle, scale, aa, nullptr, kSrcW / 2, kSrcH / 2);
    } else {
      sarn::BltRot32(&view, &src, kAngle, scale, aa, nullptr, kSrcW / 2, kSrcH / 2);
    }
    benchmark::ClobberMemory();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * viewW * viewH / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_BltRot32MT_2560x1440(benchmark::State& state) { RotView(state, true, 2560, 1440); }
void BM_BltRot32_2560x1440(benchmark::State& state) { RotView(state, false, 2560, 1440); }
void BM_BltRot32MT_1920x1080(benchmark::State& state) { RotView(state, true, 1920, 1080); }

// Arguments: scale in percent, antialias.
BENCHMARK(BM_BltRot32MT_2560x1440)
    ->ArgsProduct({{50, 100, 300}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BltRot32_2560x1440)->ArgsProduct({{50, 100, 300}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BltRot32MT_1920x1080)
    ->ArgsProduct({{100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The antialiased row alone, on every instruction set (0 = the portable row): the
// 1920 x 1080 rows of a 33 degree turn at 1:1 around the picture's centre, all
// inside it, row after row. The ratio to the portable row is the vector row's gain.
void BM_RotBlendSpan(benchmark::State& state) {
  const auto level = static_cast<sarn::TSimdLevel>(state.range(0));
  if (!sarn::SimdLevelAvailable(level)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  constexpr int kW = 1920, kH = 1080;
  const CImage32& src = Picture();
  std::vector<TBpp32> row(kW);
  const double c = std::cos(kAngle) * 65536.0, s = std::sin(kAngle) * 65536.0;
  const int64_t du = std::llround(c), dv = std::llround(s);
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) {
      const double dx = -kW / 2.0, dy = y - kH / 2.0;
      const int64_t u = std::llround(dx * c - dy * s) + int64_t{kSrcW / 2} * 65536;
      const int64_t v = std::llround(dx * s + dy * c) + int64_t{kSrcH / 2} * 65536;
      sarn::RotBlendSpan32At(level, src.pixels, src.width, src.height, u, v, du, dv, kW, row.data());
      benchmark::DoNotOptimize(row.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(sarn::SimdLevelName(level));
  state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotBlendSpan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(3);

// ---------------------------------------------------------------------------
// Stretch

void SetPixelCounters(benchmark::State& state, int dstW, int dstH) {
  const double it = static_cast<double>(state.iterations());
  state.counters["Mpix_dst/s"] = benchmark::Counter(it * dstW * dstH / 1e6, benchmark::Counter::kIsRate);
  state.counters["Mpix_src/s"] = benchmark::Counter(it * kSrcW * kSrcH / 1e6, benchmark::Counter::kIsRate);
}

// Arguments: method, destination size as a divisor of the source in tenths (20 is a
// reduction by 2, 40 by 4, 7 an enlargement by about 1.5).
void BM_Stretch32(benchmark::State& state) {
  const CImage32& src = Picture();
  const auto type = static_cast<sarn::TStretchType>(state.range(0));
  const int dstW = static_cast<int>(kSrcW * 10 / state.range(1));
  const int dstH = static_cast<int>(kSrcH * 10 / state.range(1));
  CImage32 dst(dstW, dstH);
  dst.Fill(TBpp32(0u));  // touch the pages before timing
  for (auto _ : state) {
    sarn::Stretch32(&dst, &src, 0, 0, dstW, dstH, type, nullptr);
    benchmark::ClobberMemory();
  }
  SetPixelCounters(state, dstW, dstH);
}
BENCHMARK(BM_Stretch32)
    ->ArgsProduct({{sarn::kStretchNearest, sarn::kStretchAverage, sarn::kStretchSixSample}, {20, 40, 7}})
    ->Unit(benchmark::kMillisecond);

#ifdef TAVRIK_HAVE_VIPS

VipsImage* VipsPicture() {
  static VipsImage* img = [] {
    if (VIPS_INIT("rotate_stretch_bench") != 0) return static_cast<VipsImage*>(nullptr);
    // The same operation on the same picture must be computed again every time.
    vips_cache_set_max(0);
    const CImage32& p = Picture();
    return vips_image_new_from_memory(p.pixels, static_cast<size_t>(kSrcW) * kSrcH * 4, kSrcW, kSrcH, 4,
                                      VIPS_FORMAT_UCHAR);
  }();
  return img;
}

// Arguments: 0 reduce with lanczos3, 1 reduce with the linear kernel, 2 box shrink;
// the reduction factor; vips threads (0: vips' default pool).
void BM_Vips(benchmark::State& state) {
  VipsImage* in = VipsPicture();
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  const double factor = static_cast<double>(state.range(1));
  vips_concurrency_set(static_cast<int>(state.range(2)));
  const int dstW = static_cast<int>(kSrcW / factor);
  const int dstH = static_cast<int>(kSrcH / factor);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    int rc = 0;
    switch (state.range(0)) {
      case 0:
        rc = vips_reduce(in, &out, factor, factor, nullptr);
        break;
      case 1:
        rc = vips_reduce(in, &out, factor, factor, "kernel", VIPS_KERNEL_LINEAR, nullptr);
        break;
      default:
        rc = vips_shrink(in, &out, factor, factor, nullptr);
        break;
    }
    if (rc != 0) {
      state.SkipWithError("vips operation failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
  SetPixelCounters(state, dstW, dstH);
}
BENCHMARK(BM_Vips)->ArgsProduct({{0, 1, 2}, {2, 4}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

#endif  // TAVRIK_HAVE_VIPS

}  // namespace

BENCHMARK_MAIN();
