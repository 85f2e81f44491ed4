// Speed of the pixel filters on a 4000 x 4000 32-bit layer, beside libvips on the
// same picture in the same run, both sides on all cores: the Gaussian blur against
// vips_gaussblur (also with only a tenth of the tiles allocated, where the blur
// skips the empty ones), levels and curves against vips_maplut, and the mosaic
// against vips_shrink then vips_zoom. The table at the end gives the best rate of
// each side over the repetitions and their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/best_rate_reporter.h"
#include "engine/filters/filter_table.h"
#include "engine/filters/gauss_blur.h"
#include "engine/filters/mosaic.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "platform/random.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

using sarn::CFilterInfo;
using sarn::CImage32;
using sarn::CImageTile32;
using sarn::TBpp32;

constexpr int kSize = 4000;

// A picture with smooth areas, noise and some transparency.
const CImage32& Picture() {
  static const std::unique_ptr<CImage32> img = [] {
    auto p = std::make_unique<CImage32>(kSize, kSize);
    sarn::SRand(4321);
    for (int y = 0; y < kSize; ++y) {
      TBpp32* row = p->PixelAddress(0, y);
      for (int x = 0; x < kSize; ++x) {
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

// The picture as a tiled layer; sparse: only every tenth tile (in reading order)
// holds pixels, the rest of the layer is empty.
const CImage32& SparsePicture() {
  static const std::unique_ptr<CImage32> img = [] {
    auto p = std::make_unique<CImage32>(Picture());
    const int cols = (kSize + 127) / 128;
    for (int y = 0; y < kSize; ++y) {
      TBpp32* row = p->PixelAddress(0, y);
      for (int x = 0; x < kSize; ++x)
        if (((y >> 7) * cols + (x >> 7)) % 10 != 0) row[x] = TBpp32();
    }
    return p;
  }();
  return *img;
}

const CImageTile32& Tiled(bool sparse) {
  static CImageTile32 dense, thin;
  CImageTile32& t = sparse ? thin : dense;
  if (t.Width() == 0) t.Copy(sparse ? &SparsePicture() : &Picture());
  return t;
}

CFilterInfo Whole() {
  CFilterInfo info;
  info.rect.Set(0, 0, kSize, kSize);
  return info;
}

void Rate(benchmark::State& state) {
  state.counters["MPix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize / 1e6,
                                                benchmark::Counter::kIsRate);
}

// ---- ours

void OursGauss(benchmark::State& state, double sigma, bool sparse) {
  CImageTile32 img;
  CFilterInfo info = Whole();
  for (auto _ : state) {
    state.PauseTiming();
    img.Copy(Tiled(sparse));
    state.ResumeTiming();
    sarn::GaussBlur(&info, img, sigma);
  }
  Rate(state);
}

void OursLevels(benchmark::State& state, bool curve) {
  CImageTile32 img;
  img.Copy(Tiled(false));
  CFilterInfo info = Whole();
  sarn::TLevelTableInfo lt{12, 128, 230, 5, 250, 1.3};
  double c[256];
  for (int i = 0; i < 256; ++i) c[i] = 255.0 * (i / 255.0) * (i / 255.0);
  for (auto _ : state) {
    if (curve)
      sarn::FilterCurve(&info, &img, c, c, c);
    else
      sarn::FilterLevel(&info, &img, &lt, &lt, &lt);
  }
  Rate(state);
}

void OursMosaic(benchmark::State& state, int cell) {
  CImageTile32 img;
  img.Copy(Tiled(false));
  CFilterInfo info = Whole();
  for (auto _ : state) sarn::Mosaic(&info, Tiled(false), img, cell, cell, 0);
  Rate(state);
}

// ---- libvips

#ifdef TAVRIK_HAVE_VIPS
VipsImage* VipsPicture(bool sparse) {
  static bool started = [] {
    if (VIPS_INIT("filters_bench") != 0) return false;
    // The same operation on the same picture must be computed again every time.
    vips_cache_set_max(0);
    vips_concurrency_set(0);
    return true;
  }();
  if (!started) return nullptr;
  static VipsImage* dense = nullptr;
  static VipsImage* thin = nullptr;
  VipsImage*& img = sparse ? thin : dense;
  if (!img) {
    const CImage32& p = sparse ? SparsePicture() : Picture();
    img = vips_image_new_from_memory(p.pixels, static_cast<size_t>(kSize) * kSize * 4, kSize, kSize, 4,
                                     VIPS_FORMAT_UCHAR);
  }
  return img;
}

// Runs make(in, &out), then computes the result into memory.
template <class TMake>
void VipsRun(benchmark::State& state, bool sparse, const TMake& make) {
  VipsImage* in = VipsPicture(sparse);
  if (!in) {
    state.SkipWithError("vips could not start");
    return;
  }
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (make(in, &out) != 0) {
      state.SkipWithError("vips operation failed");
      break;
    }
    size_t size = 0;
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
  }
  Rate(state);
}

VipsImage* Lut() {
  static VipsImage* lut = [] {
    static uint8_t t[256 * 4];
    for (int i = 0; i < 256; ++i) {
      const uint8_t v = static_cast<uint8_t>(255 - i / 2);
      t[i * 4] = t[i * 4 + 1] = t[i * 4 + 2] = v;
      t[i * 4 + 3] = static_cast<uint8_t>(i);
    }
    return vips_image_new_from_memory(t, sizeof(t), 256, 1, 4, VIPS_FORMAT_UCHAR);
  }();
  return lut;
}
#endif

void Register() {
  auto reg = [](const std::string& name, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
  };
  for (const double sigma : {2.0, 10.0, 20.2}) {
    for (const bool sparse : {false, true}) {
      char name[64];
      std::snprintf(name, sizeof(name), "Gauss%g%s", sigma, sparse ? "Sparse" : "");
      reg(std::string("Ours/") + name, [=](benchmark::State& s) { OursGauss(s, sigma, sparse); });
#ifdef TAVRIK_HAVE_VIPS
      reg(std::string("Peer/") + name, [=](benchmark::State& s) {
        VipsRun(s, sparse, [&](VipsImage* in, VipsImage** out) {
          // Back to 8 bits per band, as the layer holds them.
          return vips_gaussblur(in, out, sigma, "precision", VIPS_PRECISION_INTEGER, nullptr);
        });
      });
#endif
    }
  }
  reg("Ours/Levels", [](benchmark::State& s) { OursLevels(s, false); });
  reg("Ours/Curves", [](benchmark::State& s) { OursLevels(s, true); });
  for (const int cell : {8, 64}) {
    const std::string n = std::to_string(cell);
    reg("Ours/Mosaic" + n, [cell](benchmark::State& s) { OursMosaic(s, cell); });
#ifdef TAVRIK_HAVE_VIPS
    reg("Peer/Mosaic" + n, [cell](benchmark::State& s) {
      VipsRun(s, false, [&](VipsImage* in, VipsImage** out) {
        VipsImage* small = nullptr;
        if (vips_shrink(in, &small, cell, cell, nullptr) != 0) return -1;
        const int rc = vips_zoom(small, out, cell, cell, nullptr);
        g_object_unref(small);
        return rc;
      });
    });
#endif
  }
#ifdef TAVRIK_HAVE_VIPS
  for (const char* n : {"Levels", "Curves"}) {
    reg(std::string("Peer/") + n, [](benchmark::State& s) {
      VipsRun(s, false, [](VipsImage* in, VipsImage** out) { return vips_maplut(in, out, Lut(), nullptr); });
    });
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  {
    CBestRateReporter table("MPix/s", "Ours", "Peer", "4000 x 4000", "ours MPix/s", "vips MPix/s");
    benchmark::RunSpecifiedBenchmarks(&table);
  }
  std::printf("peer: libvips (gaussblur, maplut, shrink + zoom), on its own thread pool\n");
  benchmark::Shutdown();
  return 0;
}
