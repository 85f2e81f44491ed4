// Full-page speed of the gradient tool and of halftone rendering on an A4 page at
// 600 dpi (4961 x 7016): a linear and a circular gradient into a tiled 8-bit layer,
// and an 8-bit layer rendered through a 60-lines-per-inch dot screen into a 1-bit
// image. When pixman is available its linear gradient into a flat 8-bit page is
// measured beside ours as a reference point.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/draw/gradient.h"
#include "engine/draw/halftone_data.h"
#include "engine/raster/image1.h"
#include "engine/raster/image_tile.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using namespace sarn;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr double kPagePixels = static_cast<double>(kPageW) * kPageH;

void SetRate(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(kPagePixels * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

CImageTile8& Page() {
  static CImageTile8 page;
  static bool sized = page.Resize(kPageW, kPageH);
  (void)sized;
  return page;
}

// Args: wrap mode.
void BM_LinearGradientTile8(benchmark::State& state) {
  CImageTile8& page = Page();
  const auto wrap = static_cast<TGradationWrap>(state.range(0));
  for (auto _ : state) {
    const bool ok = DrawGrad(page, static_cast<CImageTile8*>(nullptr), nullptr, 300, 200, TBpp8(0), 255, 4500,
                             6500, TBpp8(255), 255, 0, 0, kGradLinear, wrap, kGradFillColors, false, nullptr);
    benchmark::DoNotOptimize(ok);
  }
  SetRate(state);
}
BENCHMARK(BM_LinearGradientTile8)->Arg(kGradWrapClamp)->Arg(kGradWrapMirror)->Unit(benchmark::kMillisecond);

// Args: wrap mode (clamp compares squared distances; repeat takes a square root).
void BM_CircularGradientTile8(benchmark::State& state) {
  CImageTile8& page = Page();
  const auto wrap = static_cast<TGradationWrap>(state.range(0));
  for (auto _ : state) {
    const bool ok = DrawGrad(page, static_cast<CImageTile8*>(nullptr), nullptr, kPageW / 2, kPageH / 2, TBpp8(0),
                             255, kPageW / 2 + 1800, kPageH / 2 + 900, TBpp8(255), 255, 0, 0, kGradCircle, wrap,
                             kGradFillColors, false, nullptr);
    benchmark::DoNotOptimize(ok);
  }
  SetRate(state);
}
BENCHMARK(BM_CircularGradientTile8)->Arg(kGradWrapClamp)->Arg(kGradWrapRepeat)->Unit(benchmark::kMillisecond);

// An 8-bit layer holding every grey level rendered through the screen, the way a
// layer makes its 1-bit halftone image: one DitherPixel per pixel, packed into rows.
void BM_HalftoneRenderA4(benchmark::State& state) {
  static CImageTile8 layer;
  static bool filled = [] {
    layer.Resize(kPageW, kPageH);
    return DrawGrad(layer, static_cast<CImageTile8*>(nullptr), nullptr, 0, 0, TBpp8(0), 255, kPageW, kPageH,
                    TBpp8(255), 255, 0, 0, kGradLinear, kGradWrapClamp, kGradFillColors, false, nullptr);
  }();
  (void)filled;
  CHalftoneData screen;
  screen.Create(kHalftoneCircle, 60, 600);
  CImage1 out(kPageW, kPageH);
  std::vector<TBpp8> row(static_cast<size_t>(layer.Cols()) * CImageTile8::kTileSize);
  for (auto _ : state) {
    for (int y = 0; y < kPageH; ++y) {
      const TBpp8* src = layer.CachePush(row.data(), 0, y, kPageW) ? row.data() : nullptr;
      TBpp1* dst = out.PixelAddressY(y);
      for (int bx = 0; bx < out.stride; ++bx) {
        unsigned bits = 0;
        const int x0 = bx * 8;
        const int n = kPageW - x0 < 8 ? kPageW - x0 : 8;
        for (int i = 0; i < n; ++i) {
          const int level = src ? src[x0 + i].v : 0;
          bits |= static_cast<unsigned>(screen.DitherPixel(x0 + i, y, level).v & 1) << i;
        }
        dst[bx].v = static_cast<uint8_t>(bits);
      }
    }
    benchmark::DoNotOptimize(out.pixels);
  }
  SetRate(state);
}
BENCHMARK(BM_HalftoneRenderA4)->Unit(benchmark::kMillisecond);

// Building a screen: the small-cell circle, the disc-drawn large circle, a line
// screen, and the largest circle cell a setting can ask for.
void BM_HalftoneCreate(benchmark::State& state) {
  const auto type = static_cast<THalftoneType>(state.range(0));
  const double lpi = static_cast<double>(state.range(1));
  const int dpi = static_cast<int>(state.range(2));
  for (auto _ : state) {
    CHalftoneData screen;
    screen.Create(type, lpi, dpi);
    benchmark::DoNotOptimize(screen.cellWidth);
  }
}
BENCHMARK(BM_HalftoneCreate)
    ->Args({kHalftoneCircle, 60, 600})
    ->Args({kHalftoneCircle, 30, 1200})
    ->Args({kHalftoneXLine, 60, 600})
    ->Args({kHalftoneCircle, 1, 362})
    ->Unit(benchmark::kMillisecond);

#ifdef TAVRIK_HAVE_PIXMAN
// pixman's linear gradient into a flat 8-bit page of the same size.
void BM_PixmanLinearGradientA8(benchmark::State& state) {
  std::vector<uint32_t> bits(static_cast<size_t>((kPageW + 3) / 4) * kPageH);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8, kPageW, kPageH, bits.data(), ((kPageW + 3) / 4) * 4);
  const pixman_point_fixed_t p1 = {pixman_int_to_fixed(300), pixman_int_to_fixed(200)};
  const pixman_point_fixed_t p2 = {pixman_int_to_fixed(4500), pixman_int_to_fixed(6500)};
  const pixman_gradient_stop_t stops[2] = {{0, {0, 0, 0, 0}}, {pixman_fixed_1, {0, 0, 0, 0xffff}}};
  pixman_image_t* grad = pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, grad, nullptr, dst, 0, 0, 0, 0, 0, 0, kPageW, kPageH);
    benchmark::DoNotOptimize(bits.data());
  }
  pixman_image_unref(grad);
  pixman_image_unref(dst);
  SetRate(state);
}
BENCHMARK(BM_PixmanLinearGradientA8)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
