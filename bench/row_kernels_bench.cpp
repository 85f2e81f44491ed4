// Throughput of the row kernels on 4096-pixel rows, next to pixman's compositing of
// the same rows when pixman is available, so the ratios can be read from one run.
// Each iteration first restores the destination row (the same copy for every
// contender), so that repeated blending does not drift the data toward easy cases.
//
// The mixed rows are what a layer over a page mostly is: a source a third opaque, a
// third partly transparent and a third clear, over random opaque colours. Keep-alpha
// (code 6) and onto-alpha (code 28) run there at full opacity against pixman's OVER,
// and at opacity 200 against OVER through a solid 200 mask: the same work on each
// side. The ratios (restore taken off both sides, best repetition of each) are
// printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ms_ratio_reporter.h"

#include "engine/raster/blt32.h"
#include "platform/random.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using sarn::TBpp32;
using sarn::TBpp8;

constexpr int kWidth = 4096;

struct Rows {
  std::vector<TBpp32> src, dst, dstInit;
  std::vector<TBpp8> cov;
  Rows() : src(kWidth), dst(kWidth), dstInit(kWidth), cov(kWidth) {
    sarn::SRand(12345);
    auto byte = [] { return static_cast<uint8_t>(sarn::Rand() & 255); };
    for (int i = 0; i < kWidth; ++i) {
      src[i] = TBpp32(byte(), byte(), byte(), byte());
      dstInit[i] = TBpp32(byte(), byte(), byte(), byte());
      cov[i] = TBpp8(byte());
    }
    dst = dstInit;
  }
  static Rows& Get() {
    static Rows rows;
    return rows;
  }
};

struct MixedRows {
  std::vector<TBpp32> src, dst, dstInit;
  MixedRows() : src(kWidth), dst(kWidth), dstInit(kWidth) {
    sarn::SRand(4242);
    auto byte = [] { return static_cast<uint8_t>(sarn::Rand() & 255); };
    for (int i = 0; i < kWidth; ++i) {
      const int third = i * 3 / kWidth;
      const uint8_t a = third == 0 ? 255 : third == 1 ? static_cast<uint8_t>(1 + byte() % 254) : 0;
      src[i] = TBpp32(byte(), byte(), byte(), a);
      dstInit[i] = TBpp32(byte(), byte(), byte(), 255);
    }
    dst = dstInit;
  }
  static MixedRows& Get() {
    static MixedRows rows;
    return rows;
  }
};

// Arguments: blend code, opacity.
void BM_Mixed(benchmark::State& state) {
  MixedRows& rows = MixedRows::Get();
  sarn::CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = static_cast<uint8_t>(state.range(1));
  for (auto _ : state) {
    std::memcpy(rows.dst.data(), rows.dstInit.data(), kWidth * sizeof(TBpp32));
    sarn::Blt(&info, rows.src.data(), 0, rows.dst.data(), 0, kWidth);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Mixed)->ArgNames({"code", "opacity"})->ArgsProduct({{6, 28}, {255, 200}})->Repetitions(3);

void BM_MixedRestore(benchmark::State& state) {
  MixedRows& rows = MixedRows::Get();
  for (auto _ : state) {
    std::memcpy(rows.dst.data(), rows.dstInit.data(), kWidth * sizeof(TBpp32));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MixedRestore)->Repetitions(3);

void BM_Blt32From32(benchmark::State& state) {
  Rows& rows = Rows::Get();
  sarn::CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = 200;
  for (auto _ : state) {
    std::memcpy(rows.dst.data(), rows.dstInit.data(), kWidth * sizeof(TBpp32));
    sarn::Blt(&info, rows.src.data(), 0, rows.dst.data(), 0, kWidth);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Blt32From32)->Arg(0)->Arg(6)->Arg(28)->DenseRange(7, 16)->DenseRange(29, 38);

void BM_Blt32From8(benchmark::State& state) {
  Rows& rows = Rows::Get();
  sarn::CBltInfo<TBpp32> info;
  info.type = static_cast<sarn::TBltType>(state.range(0));
  info.opacity = 200;
  info.color = TBpp32(40, 90, 200, 180);
  for (auto _ : state) {
    std::memcpy(rows.dst.data(), rows.dstInit.data(), kWidth * sizeof(TBpp32));
    sarn::Blt(&info, rows.cov.data(), 0, rows.dst.data(), 0, kWidth);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Blt32From8)->Arg(6)->Arg(28);

// The restore alone, to subtract from the figures above when comparing kernels.
void BM_RestoreOnly(benchmark::State& state) {
  Rows& rows = Rows::Get();
  for (auto _ : state) {
    std::memcpy(rows.dst.data(), rows.dstInit.data(), kWidth * sizeof(TBpp32));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_RestoreOnly);

#ifdef TAVRIK_HAVE_PIXMAN
// pixman composes premultiplied a8r8g8b8 images; its source row is premultiplied
// from ours so that it sees valid data.
void BM_Pixman(benchmark::State& state) {
  Rows& rows = Rows::Get();
  std::vector<uint32_t> src(kWidth), dst(kWidth), dstInit(kWidth);
  auto premul = [](const TBpp32& p) {
    auto m = [&](int c) { return static_cast<uint32_t>(c * p.a / 255); };
    return (uint32_t(p.a) << 24) | (m(p.r) << 16) | (m(p.g) << 8) | m(p.b);
  };
  for (int i = 0; i < kWidth; ++i) {
    src[i] = premul(rows.src[i]);
    dstInit[i] = premul(rows.dstInit[i]);
  }
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, src.data(), kWidth * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, dst.data(), kWidth * 4);
  const auto op = static_cast<pixman_op_t>(state.range(0));
  for (auto _ : state) {
    std::memcpy(dst.data(), dstInit.data(), kWidth * 4);
    pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, 1);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Pixman)
    ->ArgName("op")
    ->Arg(PIXMAN_OP_OVER)
    ->Arg(PIXMAN_OP_MULTIPLY)
    ->Arg(PIXMAN_OP_SCREEN)
    ->Arg(PIXMAN_OP_OVERLAY)
    ->Arg(PIXMAN_OP_DARKEN)
    ->Arg(PIXMAN_OP_LIGHTEN)
    ->Arg(PIXMAN_OP_DIFFERENCE);

// OVER of the mixed rows, premultiplied, through a solid mask of the opacity (none at
// 255).
void BM_PixmanMixed(benchmark::State& state) {
  MixedRows& rows = MixedRows::Get();
  std::vector<uint32_t> src(kWidth), dst(kWidth), dstInit(kWidth);
  auto premul = [](const TBpp32& p) {
    auto m = [&](int c) { return static_cast<uint32_t>((c * p.a + 127) / 255); };
    return (uint32_t(p.a) << 24) | (m(p.r) << 16) | (m(p.g) << 8) | m(p.b);
  };
  for (int i = 0; i < kWidth; ++i) {
    src[i] = premul(rows.src[i]);
    dstInit[i] = premul(rows.dstInit[i]);
  }
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, src.data(), kWidth * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, dst.data(), kWidth * 4);
  const int opacity = static_cast<int>(state.range(0));
  pixman_image_t* mask = nullptr;
  if (opacity < 255) {
    const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    mask = pixman_image_create_solid_fill(&c);
  }
  for (auto _ : state) {
    std::memcpy(dst.data(), dstInit.data(), kWidth * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, 0, 0, kWidth, 1);
    benchmark::ClobberMemory();
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_PixmanMixed)->ArgName("opacity")->Arg(255)->Arg(200)->Repetitions(3);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Per row, the restore taken off both sides; above 1 ours is faster.
  const auto at = [&](const std::string& name) {
    const auto it = reporter.ms.find(name);
    return it == reporter.ms.end() ? 0.0 : it->second;
  };
  const double restore = at("BM_MixedRestore");
  std::printf("\nMixed rows (restore %.0f ns taken off), pixman OVER time / ours:\n", restore);
  for (int opacity : {255, 200}) {
    const double peer = at("BM_PixmanMixed/opacity:" + std::to_string(opacity)) - restore;
    for (int code : {6, 28}) {
      const double ours =
          at("BM_Mixed/code:" + std::to_string(code) + "/opacity:" + std::to_string(opacity)) - restore;
      if (ours <= 0.0 || peer <= 0.0) continue;
      std::printf("  code %2d opacity %3d: %8.0f ns vs %8.0f ns  %.2fx\n", code, opacity, ours, peer, peer / ours);
    }
  }
  return 0;
}
