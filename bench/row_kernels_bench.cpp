// Throughput of the row kernels on 4096-pixel rows, next to pixman's compositing of
// the same rows when pixman is available, so the ratios can be read from one run.
// Each iteration first restores the destination row (the same copy for every
// contender), so that repeated blending does not drift the data toward easy cases.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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
#endif

}  // namespace

BENCHMARK_MAIN();
