// Polygon fills per second: a 200-point star (100 spikes) over most of a 512 x 512
// image, anti-aliased, on a flat 32-bit image and on tiled 32- and 8-bit images, each
// with and without four-fold oversampling. With pixman available, the same star as a
// fan of 200 triangles composited by pixman gives a reference on the same work.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/draw/fill_polygon.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using sarn::CVector2;
using V = CVector2<double>;

constexpr int kSize = 512;
constexpr int kPoints = 200;
constexpr double kCentre = 256.0;

// Alternating outer and inner points; the fractional centre keeps edges off the
// pixel grid.
const std::vector<V>& Star() {
  static const std::vector<V> pts = [] {
    std::vector<V> p;
    for (int i = 0; i < kPoints; ++i) {
      const double a = 2.0 * M_PI * i / kPoints;
      const double r = i % 2 == 0 ? 240.0 : 150.0;
      p.emplace_back(kCentre + 0.37 + r * std::cos(a), kCentre + 0.61 + r * std::sin(a));
    }
    return p;
  }();
  return pts;
}

sarn::CPolygonInfo Options(bool oversample) {
  sarn::CPolygonInfo info;
  info.antialias = true;
  info.oversample = oversample;
  info.skipOddRows = false;
  info.dirtyRect.SetNull();
  return info;
}

void BM_FlatStar(benchmark::State& state) {
  const bool oversample = state.range(0) != 0;
  sarn::CImage32 img(kSize, kSize);
  img.Fill(sarn::TBpp32(0u));
  const sarn::TBpp32 c(40, 90, 200, 255);
  for (auto _ : state) {
    sarn::CPolygonInfo info = Options(oversample);
    benchmark::DoNotOptimize(sarn::FillPolygon(&img, Star(), c, 200, &info));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(oversample ? "oversampled" : "anti-aliased");
}
BENCHMARK(BM_FlatStar)->Arg(0)->Arg(1);

void BM_FlatStarNZ(benchmark::State& state) {
  sarn::CImage32 img(kSize, kSize);
  img.Fill(sarn::TBpp32(0u));
  const sarn::TBpp32 c(40, 90, 200, 255);
  for (auto _ : state) {
    sarn::CPolygonInfo info = Options(false);
    benchmark::DoNotOptimize(sarn::FillPolygonNZ(&img, Star(), c, 200, &info));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatStarNZ);

template <class T>
void TiledStar(benchmark::State& state, typename T::PixelType c) {
  const bool oversample = state.range(0) != 0;
  T img;
  img.Resize(kSize, kSize);
  for (auto _ : state) {
    sarn::CPolygonInfo info = Options(oversample);
    benchmark::DoNotOptimize(sarn::FillPolygon_(&img, Star(), c, 200, &info));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(oversample ? "oversampled" : "anti-aliased");
}

void BM_Tiled32Star(benchmark::State& state) { TiledStar<sarn::CImageTile32>(state, sarn::TBpp32(40, 90, 200, 255)); }
BENCHMARK(BM_Tiled32Star)->Arg(0)->Arg(1);

void BM_Tiled8Star(benchmark::State& state) { TiledStar<sarn::CImageTile8>(state, sarn::TBpp8(255)); }
BENCHMARK(BM_Tiled8Star)->Arg(0)->Arg(1);

#ifdef TAVRIK_HAVE_PIXMAN
// The star as a fan of triangles around its centre, composited over with an
// anti-aliased 8-bit mask.
void BM_PixmanStar(benchmark::State& state) {
  std::vector<uint32_t> bits(static_cast<size_t>(kSize) * kSize, 0);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, bits.data(), kSize * 4);
  const pixman_color_t colour = {0xC8C8, 0x5A5A, 0x2828, 0xC8C8};
  pixman_image_t* src = pixman_image_create_solid_fill(&colour);
  const std::vector<V>& pts = Star();
  std::vector<pixman_triangle_t> tris(pts.size());
  const V centre(kCentre + 0.37, kCentre + 0.61);
  for (size_t i = 0; i < pts.size(); ++i) {
    const V& a = pts[i];
    const V& b = pts[(i + 1) % pts.size()];
    tris[i].p1 = {pixman_double_to_fixed(centre.x), pixman_double_to_fixed(centre.y)};
    tris[i].p2 = {pixman_double_to_fixed(a.x), pixman_double_to_fixed(a.y)};
    tris[i].p3 = {pixman_double_to_fixed(b.x), pixman_double_to_fixed(b.y)};
  }
  for (auto _ : state) {
    pixman_composite_triangles(PIXMAN_OP_OVER, src, dst, PIXMAN_a8, 0, 0, 0, 0,
                               static_cast<int>(tris.size()), tris.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanStar);
#endif

}  // namespace

BENCHMARK_MAIN();
