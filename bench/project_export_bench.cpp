// One page of the web export, per page: the page's composite (an A4 page at 600 dpi,
// 4961 x 7016, in 128 x 128 tiles as the compositor leaves it) fitted into a
// 1500 x 1500 web box by area averaging and written as a 32-bit PNG, and the same
// page fitted and written as a JPEG of quality 95, exactly as the exports do it;
// beside libvips on the same pixels (vips_resize with the linear kernel, then
// vips_pngsave, or vips_jpegsave at Q 95). Both write real files.
//
// The run measures with every core the caller allows, then starts itself again on
// the first two of them and measures the same, so that both tables come from one
// run. The table gives source kilopixels per second, the best repetition
// of each side, and ours over the peer's (goal: at least 1).

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "bench/two_core_run.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/png_encoder.h"
#include "engine/project/project_export.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/util/code_page.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using namespace sarn;

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kBox = 1500;
constexpr char kPinnedEnv[] = "TAVRIK_PROJECT_EXPORT_BENCH_PINNED";

std::string Folder() {
  static const std::string folder = [] {
    std::string f =
        std::filesystem::temp_directory_path().string() + "/project_export_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// A drawing-like page: smooth tones with a little grain and dark strokes, opaque.
struct TExportPage {
  CImageTile32 tiled;  // what the compositor gives the export
  CImage32 flat;       // the same pixels in one block, for the peer
  int fitW = 0;
  int fitH = 0;
};

TExportPage& Page() {
  static TExportPage page;
  static const bool made = [] {
    TExportPage& p = page;
    p.flat.Resize(kPageW, kPageH);
    uint32_t seed = 777;
    for (int y = 0; y < kPageH; ++y) {
      TBpp32* row = p.flat.PixelAddress(0, y);
      for (int x = 0; x < kPageW; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int grain = static_cast<int>((seed >> 16) & 7);
        const bool stroke = ((x + 2 * y) % 613) < 6 || ((3 * x - y + 100000) % 947) < 4;
        const uint8_t v = stroke ? 16 : static_cast<uint8_t>(200 + ((x >> 6) & 31) + grain);
        row[x] = TBpp32(v, static_cast<uint8_t>(v - ((y >> 7) & 15)), static_cast<uint8_t>(v - grain), 255);
      }
    }
    p.tiled.Resize(kPageW, kPageH);
    for (int y = 0; y < kPageH; ++y) {
      const TBpp32* row = p.flat.PixelAddress(0, y);
      for (int x = 0; x < kPageW; ++x) p.tiled.PixelSet(x, y, row[x]);
    }
    NRECT fit;
    FitRect(kBox, kBox, kPageW, kPageH, &fit);
    p.fitW = fit.width;
    p.fitH = fit.height;
    return true;
  }();
  (void)made;
  return page;
}

void Rate(benchmark::State& state) {
  state.counters["kpx/s"] = benchmark::Counter(static_cast<double>(kPageW) * kPageH / 1000.0 * state.iterations(),
                                               benchmark::Counter::kIsRate);
}

void PngOurs(benchmark::State& state) {
  TExportPage& p = Page();
  const std::u16string path = utf8_to_unicode(Folder() + "/ours.png");
  for (auto _ : state) {
    CImageTile32 out;
    if (!out.Resize(p.fitW, p.fitH) ||
        !Stretch32(&out, &p.tiled, 0, 0, p.fitW, p.fitH, kStretchAverage, nullptr) ||
        !SavePng32(path, out, nullptr))
      state.SkipWithError("export failed");
  }
  Rate(state);
}

void JpegOurs(benchmark::State& state) {
  TExportPage& p = Page();
  const std::u16string path = utf8_to_unicode(Folder() + "/ours.jpg");
  for (auto _ : state) {
    CImage32 out;
    if (!out.Resize(p.fitW, p.fitH) ||
        !Stretch32(&out, &p.tiled, 0, 0, p.fitW, p.fitH, kStretchAverage, nullptr) ||
        !SaveJpeg(&out, path, kWebExportJpegQuality))
      state.SkipWithError("export failed");
  }
  Rate(state);
}

#ifdef TAVRIK_HAVE_VIPS
VipsImage* PeerSource() {
  static VipsImage* img = [] {
    if (VIPS_INIT("project_export_bench") != 0) return static_cast<VipsImage*>(nullptr);
    vips_cache_set_max(0);
    TExportPage& p = Page();
    return vips_image_new_from_memory(p.flat.PixelAddress(0, 0), static_cast<size_t>(kPageW) * kPageH * 4, kPageW,
                                      kPageH, 4, VIPS_FORMAT_UCHAR);
  }();
  return img;
}

// jpeg: false for PNG with alpha, true for JPEG of the three colour bands.
void PeerExport(benchmark::State& state, bool jpeg) {
  VipsImage* in = PeerSource();
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  TExportPage& p = Page();
  const double h = static_cast<double>(p.fitW) / kPageW;
  const double v = static_cast<double>(p.fitH) / kPageH;
  const std::string path = Folder() + (jpeg ? "/peer.jpg" : "/peer.png");
  for (auto _ : state) {
    VipsImage* small = nullptr;
    bool ok = vips_resize(in, &small, h, "vscale", v, "kernel", VIPS_KERNEL_LINEAR, nullptr) == 0;
    if (ok && jpeg) {
      VipsImage* rgb = nullptr;
      ok = vips_extract_band(small, &rgb, 0, "n", 3, nullptr) == 0 &&
           vips_jpegsave(rgb, path.c_str(), "Q", kWebExportJpegQuality, nullptr) == 0;
      if (rgb) g_object_unref(rgb);
    } else if (ok) {
      ok = vips_pngsave(small, path.c_str(), nullptr) == 0;
    }
    if (small) g_object_unref(small);
    if (!ok) state.SkipWithError("vips failed");
  }
  Rate(state);
}
void PngPeer(benchmark::State& state) { PeerExport(state, false); }
void JpegPeer(benchmark::State& state) { PeerExport(state, true); }
#endif

}  // namespace

int main(int argc, char** argv) {
  // The arguments as given, for the pinned run, before the library takes its own.
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(kPinnedEnv) != nullptr;
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*fn)(benchmark::State&);
  } cases[] = {
      {"Ours/png32", PngOurs}, {"Ours/jpeg95", JpegOurs},
#ifdef TAVRIK_HAVE_VIPS
      {"Peer/png32", PngPeer}, {"Peer/jpeg95", JpegPeer},
#endif
  };
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark(c.name, c.fn)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  std::printf("== web export of one page, %s\n", sarn::bench::CoresLabel().c_str());
  {
    CBestRateReporter reporter("kpx/s", "Ours", "Peer", sarn::bench::CoresLabel(), "ours kpx/s",
                               "libvips kpx/s");
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  if (!pinned && !sarn::bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), kPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return 0;
}
