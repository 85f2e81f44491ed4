// The rotation series of the developer's benchmark window ("Rot", "Rot MT"): a
// 3000 x 3000 checker of 4 x 4 squares turned by ten angles (36 degrees apart),
// magnified 1.5 times about its centre into a 3000 x 3000 destination with bilinear
// sampling; beside libvips' vips_similarity with the bilinear interpolator on the
// same checker, the same angles and scale, cut to the same 3000 x 3000 about the
// centre (vips computes only the pixels asked for).
//
// "rot" is our one-thread BltRot32 against vips on one thread, "rot_mt" our
// BltRot32MT (16 bands) against vips on its own thread pool. The run measures with
// every core the caller allows, then starts itself again on the first two of them;
// the tables give megapixels per second of destination, the best repetition of
// each side, and ours over the peer's (goal: at least 1).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "bench/two_core_run.h"
#include "engine/raster/blt_rot32.h"
#include "engine/raster/image32.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kRotSide = 3000;
constexpr int kRotAngles = 10;
constexpr double kRotScale = 1.5;
constexpr char kRotPinnedEnv[] = "TAVRIK_ROT_SERIES_BENCH_PINNED";

double RotAngle(int i) { return i / 10.0 * 2.0 * std::numbers::pi; }

const sarn::CImage32& Checker() {
  static const sarn::CImage32* image = [] {
    auto* p = new sarn::CImage32(kRotSide, kRotSide);
    p->FillChecker(sarn::Bpp32(0xFFFFFFFF), sarn::Bpp32(0xFF000000), 8);
    return p;
  }();
  return *image;
}

void RotRate(benchmark::State& state) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(kRotSide) * kRotSide * kRotAngles / 1e6 * state.iterations(),
                         benchmark::Counter::kIsRate);
}

void Ours(benchmark::State& state, bool threaded) {
  const sarn::CImage32& src = Checker();
  sarn::CImage32 dst(kRotSide, kRotSide);
  dst.Fill(sarn::Bpp32(0));
  for (auto _ : state) {
    for (int i = 0; i < kRotAngles; ++i) {
      if (threaded) {
        sarn::BltRot32MT(&dst, &src, RotAngle(i), kRotScale, true, nullptr, kRotSide / 2, kRotSide / 2);
      } else {
        sarn::BltRot32(&dst, &src, RotAngle(i), kRotScale, true, nullptr, kRotSide / 2, kRotSide / 2);
      }
    }
    benchmark::ClobberMemory();
  }
  RotRate(state);
}
void OursRot(benchmark::State& state) { Ours(state, false); }
void OursRotMT(benchmark::State& state) { Ours(state, true); }

#ifdef TAVRIK_HAVE_VIPS
VipsImage* VipsChecker() {
  static VipsImage* image = [] {
    if (VIPS_INIT("rot_series_bench") != 0) return static_cast<VipsImage*>(nullptr);
    vips_cache_set_max(0);
    const sarn::CImage32& p = Checker();
    return vips_image_new_from_memory(p.pixels, static_cast<size_t>(kRotSide) * kRotSide * 4, kRotSide,
                                      kRotSide, 4, VIPS_FORMAT_UCHAR);
  }();
  return image;
}

// threads 0: vips' own pool.
void Peer(benchmark::State& state, int threads) {
  VipsImage* in = VipsChecker();
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  vips_concurrency_set(threads);
  VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
  for (auto _ : state) {
    for (int i = 0; i < kRotAngles; ++i) {
      VipsImage* turned = nullptr;
      VipsImage* cut = nullptr;
      const double degrees = RotAngle(i) * 180.0 / std::numbers::pi;
      bool ok = vips_similarity(in, &turned, "scale", kRotScale, "angle", degrees, "interpolate", bilinear,
                                nullptr) == 0;
      // The turned picture's centre at the destination's centre.
      ok = ok && vips_extract_area(turned, &cut, (turned->Xsize - kRotSide) / 2,
                                   (turned->Ysize - kRotSide) / 2, kRotSide, kRotSide, nullptr) == 0;
      size_t size = 0;
      void* pixels = ok ? vips_image_write_to_memory(cut, &size) : nullptr;
      ok = ok && pixels != nullptr;
      benchmark::DoNotOptimize(pixels);
      g_free(pixels);
      if (cut) g_object_unref(cut);
      if (turned) g_object_unref(turned);
      if (!ok) {
        state.SkipWithError("vips failed");
        break;
      }
    }
  }
  g_object_unref(bilinear);
  RotRate(state);
}
void PeerRot(benchmark::State& state) { Peer(state, 1); }
void PeerRotMT(benchmark::State& state) { Peer(state, 0); }
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(kRotPinnedEnv) != nullptr;
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*fn)(benchmark::State&);
  } cases[] = {
      {"Ours/rot", OursRot},
      {"Ours/rot_mt", OursRotMT},
#ifdef TAVRIK_HAVE_VIPS
      {"Peer/rot", PeerRot},
      {"Peer/rot_mt", PeerRotMT},
#endif
  };
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark(c.name, c.fn)
        ->Iterations(1)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  std::printf("== rotation series, %s\n", sarn::bench::CoresLabel().c_str());
  {
    CBestRateReporter reporter("Mpix/s", "Ours", "Peer", sarn::bench::CoresLabel(), "ours Mpix/s",
                               "libvips Mpix/s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  if (!pinned && !sarn::bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), kRotPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return 0;
}
