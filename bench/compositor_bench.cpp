// The compositor on an A4 page at 600 dpi (4961 x 7016) of 30 raster layers (13
// 32-bit, 9 8-bit with one halftone, 8 1-bit), with a normal folder, two pass-through
// folders, clipping groups and a mask, composited into a 2560 x 1440 region: at 1:1
// from the layers' pixels and from mip levels 1 to 3 (the same output size covering
// 2, 4 and 8 times as much of the page each way), on one thread and on the worker
// pool.
//
// Beside it, pixman composes the same 30 layers over the 1:1 region, each layer as a
// premultiplied a8r8g8b8 image of the region, with OVER one after the other: the
// plain cost of laying 30 full images over each other, without folders or groups.
// pixman runs on one thread (it has no threads of its own), so the compositor's
// one-thread figures are the like-for-like ones; the pool figures are set beside
// the same one-thread pixman time.
//
// And the hottest kernel alone: blend code 28 (normal onto a destination with its
// own alpha) of one layer over a partly transparent composite, row by row over the
// region, against pixman's OVER of the same pixels premultiplied. Both restore their
// destination every iteration; the restore alone is measured too and taken off both
// in the ratio printed at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_system.h"
#include "engine/raster/blt32.h"
#include "platform/random.h"

#ifdef TAVRIK_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace sarn {
namespace {

constexpr int kPageW = 4961;
constexpr int kPageH = 7016;
constexpr int kViewX = 1200;
constexpr int kViewY = 2800;
constexpr int kViewW = 2560;
constexpr int kViewH = 1440;

// Milliseconds per iteration of each benchmark that ran, for the ratios.
std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

// Times the benchmark loop with the steady clock, keeping the best repetition: the
// one least disturbed by other work on the machine.
class CLoopTimer {
 public:
  CLoopTimer(benchmark::State& state, std::string name) : state_(state), name_(std::move(name)) {}
  ~CLoopTimer() {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    if (state_.iterations() <= 0) return;
    const double each = ms / static_cast<double>(state_.iterations());
    auto [it, added] = Times().emplace(name_, each);
    if (!added && each < it->second) it->second = each;
  }
  CLoopTimer(const CLoopTimer&) = delete;
  CLoopTimer& operator=(const CLoopTimer&) = delete;

 private:
  benchmark::State& state_;
  std::string name_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

uint8_t Byte(int v) { return static_cast<uint8_t>(v & 255); }

// A painted area of a 32-bit layer: slowly changing colours, opaque inside, an alpha
// ramp 96 pixels wide at the edges and translucent diagonal bands.
void Paint32(CMangaLayer* l, int x0, int y0, int w, int h, int seed) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const int edge = std::min({x - x0, y - y0, x0 + w - 1 - x, y0 + h - 1 - y});
      int a = edge >= 96 ? 255 : edge * 255 / 96;
      if (((x + y + seed * 37) / 150) % 4 == 0) a = a * 3 / 5;
      l->img32.PixelSet(
          x, y, TBpp32(Byte(x / 9 + seed * 40), Byte(y / 11 + seed * 17), Byte((x + y) / 23), Byte(a)));
    }
  }
}

// Coverage of an 8-bit layer: soft horizontal bands.
void Paint8(CMangaLayer* l, int x0, int y0, int w, int h, int seed) {
  for (int y = y0; y < y0 + h; ++y) {
    const int v = ((y + seed * 50) / 4) % 320;
    const uint8_t c = static_cast<uint8_t>(v > 255 ? 0 : v);
    if (c == 0) continue;
    for (int x = x0; x < x0 + w; ++x) l->img8.PixelSet(x, y, TBpp8(c));
  }
}

// Line art of a 1-bit layer: a grid of 3-pixel lines every 40 pixels, and a diagonal
// hatching.
void Paint1(CMangaLayer* l, int x0, int y0, int w, int h, int seed) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const bool line = (x + seed) % 40 < 3 || (y + seed) % 40 < 3 || (x + 2 * y) % 57 == 0;
      if (line) l->img1.PixelSet(x, y, TBpp1(1));
    }
  }
}

struct TDoc {
  CMangaSystem system;
  std::unique_ptr<CMangaEngine> engine = std::make_unique<CMangaEngine>(nullptr, &system);
  std::vector<CMangaLayer*> raster;  // the 30 raster layers, bottom first
  int nextId = 1;

  CMangaLayer* Add(TLayerType type, int parentId, TLayerMode mode) {
    CMangaLayer* l = engine->layers.add(nullptr);
    l->core = engine.get();
    l->type = type;
    l->id = nextId++;
    l->parentId = parentId;
    l->mode = mode;
    l->Initialize(kPageW, kPageH);
    if (type != kLayerFolder) raster.push_back(l);
    return l;
  }
  // A raster layer painted over the rectangle (kind by kind), colour for coverage.
  CMangaLayer* Layer(TLayerType type, int parentId, TLayerMode mode, int x, int y, int w, int h) {
    CMangaLayer* l = Add(type, parentId, mode);
    const int seed = static_cast<int>(raster.size());
    l->color = TBpp32(Byte(seed * 53), Byte(seed * 97), Byte(seed * 29), 255);
    if (type == kLayer32bpp) Paint32(l, x, y, w, h, seed);
    if (type == kLayer8bpp) Paint8(l, x, y, w, h, seed);
    if (type == kLayer1bpp) Paint1(l, x, y, w, h, seed);
    return l;
  }
  CMangaLayer* Folder(int parentId, TLayerMode mode) {
    CMangaLayer* l = Add(kLayerFolder, parentId, mode);
    l->width = kPageW;
    l->height = kPageH;
    return l;
  }

  TDoc() {
    engine->Initialize(kPageW, kPageH);
    // Around the view, which is (1200, 2800) - (3760, 4240).
    Layer(kLayer32bpp, -1, kModeNormal, 0, 1500, kPageW, 4500);  // painted background
    Layer(kLayer8bpp, -1, kModeNormal, 300, 2000, 4000, 3000);
    Layer(kLayer1bpp, -1, kModeNormal, 0, 1000, kPageW, 5000);
    Layer(kLayer32bpp, -1, kModeNormal, 900, 2500, 2600, 2000);
    Layer(kLayer32bpp, -1, kModeMultiply, 1500, 2600, 2600, 1800)->clipping = true;
    Layer(kLayer8bpp, -1, kModeNormal, 1000, 3000, 3000, 1500)->clipping = true;

    const int folderA = nextId + 9;  // ids are handed out in table order
    Layer(kLayer32bpp, folderA, kModeNormal, 1100, 2700, 2800, 1600);
    CMangaLayer* tone = Layer(kLayer8bpp, folderA, kModeNormal, 1300, 2900, 2000, 1200);
    tone->SetHalftone(kHalftoneCircle, 60, true);
    Layer(kLayer1bpp, folderA, kModeNormal, 1000, 2600, 3000, 1900);
    Layer(kLayer32bpp, folderA, kModeScreen, 1200, 2800, 2560, 1440)->clipping = true;
    const int folderC = nextId + 3;
    Layer(kLayer32bpp, folderC, kModeNormal, 2000, 2800, 2000, 1400);
    Layer(kLayer8bpp, folderC, kModeNormal, 1200, 3500, 2600, 900);
    Layer(kLayer1bpp, folderC, kModeNormal, 1400, 2900, 2200, 1200);
    Folder(folderA, kModeThrough);
    Layer(kLayer32bpp, folderA, kModeNormal, 2600, 3300, 1400, 1000);
    Folder(-1, kModeNormal)->alpha = 230;

    const int folderB = nextId + 6;
    Layer(kLayer8bpp, folderB, kModeNormal, 1200, 2800, 2560, 700);
    Layer(kLayer32bpp, folderB, kModeNormal, 700, 3400, 3200, 1200);
    Layer(kLayer1bpp, folderB, kModeNormal, 1200, 2800, 2560, 1440);
    Layer(kLayer32bpp, folderB, kModeNormal, 1600, 3000, 1800, 1200)->clipping = true;
    Layer(kLayer8bpp, folderB, kModeNormal, 1500, 3100, 800, 800)->masking = true;
    Layer(kLayer1bpp, folderB, kModeNormal, 800, 2400, 3400, 2200);
    Folder(-1, kModeThrough)->alpha = 200;

    for (int k = 0; k < 10; ++k) {
      const TLayerType type = k % 3 == 0 ? kLayer32bpp : (k % 3 == 1 ? kLayer8bpp : kLayer1bpp);
      const int x = 600 + (k * 331) % 1500;
      const int y = 2300 + (k * 211) % 1200;
      Layer(type, -1, k % 4 == 3 ? kModeMultiply : kModeNormal, x, y, 2400, 1500);
    }
    for (CMangaLayer* l : raster) {
      l->img32.Optimize();
      l->img8.Optimize();
      l->img1.Optimize();
      l->OnUpdate();
    }
  }
};

TDoc& Doc() {
  static TDoc doc;
  return doc;
}

// Arguments: mip level (0 .. 3), threads (1, or 0 for the worker pool).
void BM_Compositor(benchmark::State& state) {
  CMangaEngine& e = *Doc().engine;
  const int level = static_cast<int>(state.range(0));
  e.raster->maxThreads = static_cast<int>(state.range(1));
  CImage32 view(kViewW, kViewH);
  const std::string name =
      "compositor L" + std::to_string(level) + (state.range(1) == 1 ? " 1 thread" : " pool");
  // One untimed pass first: the mip levels are built when first shown, and a
  // one-thread pass at 1:1 is slow enough that the timed loop may run it only once.
  e.raster->RasterizeLevel(&view, nullptr, kViewX >> level, kViewY >> level, level);
  {
    const CLoopTimer timer(state, name);
    for (auto _ : state) {
      e.raster->RasterizeLevel(&view, nullptr, kViewX >> level, kViewY >> level, level);
      benchmark::ClobberMemory();
    }
  }
  e.raster->maxThreads = 0;
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kViewW * kViewH / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Compositor)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);

// The source and destination of the code 28 kernel: layer 4's pixels over the view,
// and the composite of the layers under it as the partly transparent destination.
struct TKernelRows {
  std::vector<TBpp32> src;
  std::vector<TBpp32> dst;
  std::vector<TBpp32> dstInit;
  TKernelRows() : src(size_t{kViewW} * kViewH), dst(src.size()), dstInit(src.size()) {
    TDoc& doc = Doc();
    CMangaLayer* layer = doc.raster[3];
    for (int y = 0; y < kViewH; ++y) {
      for (int x = 0; x < kViewW; ++x)
        src[size_t{kViewW} * y + x] = layer->img32.PixelGet(kViewX + x, kViewY + y);
    }
    // Layers 0 .. 2 at reduced opacity: a destination with every kind of alpha.
    CImage32 under(kViewW, kViewH);
    under.Fill(TBpp32());
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.opacity = 170;
    for (int k = 0; k < 3; ++k) {
      CMangaLayer* l = doc.raster[static_cast<size_t>(k)];
      info.color = l->color;
      for (int y = 0; y < kViewH; ++y) {
        TBpp32* row = under.PixelAddress(0, y);
        for (int x = 0; x < kViewW; ++x) {
          if (k == 0) {
            const TBpp32 s = l->img32.PixelGet(kViewX + x, kViewY + y);
            Blt(&info, &s, 0, row, x, 1);
          } else if (k == 1) {
            const TBpp8 s = l->img8.PixelGet(kViewX + x, kViewY + y);
            Blt(&info, &s, 0, row, x, 1);
          } else {
            const TBpp1 s(static_cast<uint8_t>(l->img1.PixelGet(kViewX + x, kViewY + y).Bit()));
            Blt(&info, &s, 0, row, x, 1);
          }
        }
      }
    }
    std::memcpy(dstInit.data(), under.pixels, dstInit.size() * 4);
    dst = dstInit;
  }
  static TKernelRows& Get() {
    static TKernelRows rows;
    return rows;
  }
};

void BM_Code28(benchmark::State& state) {
  TKernelRows& k = TKernelRows::Get();
  CBltInfo<TBpp32> info;
  info.type = kBltNormalDA;
  info.opacity = 255;
  {
    const CLoopTimer timer(state, "code 28");
    for (auto _ : state) {
      std::memcpy(k.dst.data(), k.dstInit.data(), k.dst.size() * 4);
      for (int y = 0; y < kViewH; ++y) {
        Blt(&info, k.src.data() + size_t{kViewW} * y, 0, k.dst.data() + size_t{kViewW} * y, 0, kViewW);
      }
      benchmark::ClobberMemory();
    }
  }
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kViewW * kViewH / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Code28)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

void BM_RestoreOnly(benchmark::State& state) {
  TKernelRows& k = TKernelRows::Get();
  {
    const CLoopTimer timer(state, "restore");
    for (auto _ : state) {
      std::memcpy(k.dst.data(), k.dstInit.data(), k.dst.size() * 4);
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

#ifdef TAVRIK_HAVE_PIXMAN

uint32_t Premultiply(TBpp32 p) {
  const uint32_t a = p.a;
  const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(p.r) << 16) | (mul(p.g) << 8) | mul(p.b);
}

// The 30 layers over the view as premultiplied images, and the destination.
struct TPixmanLayers {
  std::vector<std::vector<uint32_t>> bits;
  std::vector<pixman_image_t*> images;
  std::vector<uint32_t> dstBits;
  pixman_image_t* dst = nullptr;

  TPixmanLayers() : dstBits(size_t{kViewW} * kViewH) {
    for (CMangaLayer* l : Doc().raster) {
      std::vector<uint32_t> b(size_t{kViewW} * kViewH);
      for (int y = 0; y < kViewH; ++y) {
        for (int x = 0; x < kViewW; ++x) {
          const int dx = kViewX + x;
          const int dy = kViewY + y;
          TBpp32 p;
          if (l->type == kLayer32bpp) {
            p = l->img32.PixelGet(dx, dy);
          } else if (l->type == kLayer8bpp) {
            p = l->color;
            p.a = l->img8.PixelGet(dx, dy).v;
          } else {
            p = l->color;
            p.a = l->img1.PixelGet(dx, dy).Bit() ? 255 : 0;
          }
          b[size_t{kViewW} * y + x] = Premultiply(p);
        }
      }
      bits.push_back(std::move(b));
      images.push_back(
          pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, bits.back().data(), kViewW * 4));
    }
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, dstBits.data(), kViewW * 4);
  }
  ~TPixmanLayers() {
    for (pixman_image_t* image : images) pixman_image_unref(image);
    pixman_image_unref(dst);
  }
  TPixmanLayers(const TPixmanLayers&) = delete;
  TPixmanLayers& operator=(const TPixmanLayers&) = delete;
  static TPixmanLayers& Get() {
    static TPixmanLayers layers;
    return layers;
  }
};

void BM_PixmanOver30(benchmark::State& state) {
  TPixmanLayers& p = TPixmanLayers::Get();
  {
    const CLoopTimer timer(state, "pixman 30 x OVER");
    for (auto _ : state) {
      std::memset(p.dstBits.data(), 0, p.dstBits.size() * 4);
      for (pixman_image_t* layer : p.images) {
        pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
      }
      benchmark::ClobberMemory();
    }
  }
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kViewW * kViewH / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanOver30)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

// pixman OVER of the kernel benchmark's pixels, premultiplied.
void BM_PixmanOver(benchmark::State& state) {
  TKernelRows& k = TKernelRows::Get();
  std::vector<uint32_t> src(k.src.size());
  std::vector<uint32_t> init(k.src.size());
  std::vector<uint32_t> dst(k.src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    src[i] = Premultiply(k.src[i]);
    init[i] = Premultiply(k.dstInit[i]);
  }
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, src.data(), kViewW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewW, kViewH, dst.data(), kViewW * 4);
  {
    const CLoopTimer timer(state, "pixman OVER");
    for (auto _ : state) {
      std::memcpy(dst.data(), init.data(), dst.size() * 4);
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kViewW, kViewH);
      benchmark::ClobberMemory();
    }
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.counters["Mpix/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kViewW * kViewH / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

#endif  // TAVRIK_HAVE_PIXMAN

// Speed relative to pixman (above 1: faster than pixman).
void PrintRatios() {
  const auto& t = Times();
  const auto get = [&](const std::string& name) {
    const auto it = t.find(name);
    return it == t.end() ? 0.0 : it->second;
  };
  const double pixman30 = get("pixman 30 x OVER");
  if (pixman30 > 0.0) {
    std::printf("\nSpeed of the compositor relative to pixman's 30 x OVER (%.2f ms, pixman on one thread):\n",
                pixman30);
    for (const auto& [name, ms] : t) {
      if (name.rfind("compositor", 0) == 0)
        std::printf("  %-26s %8.2f ms  %5.2fx\n", name.c_str(), ms, pixman30 / ms);
    }
  }
  const double restore = get("restore");
  const double ours = get("code 28") - restore;
  const double theirs = get("pixman OVER") - restore;
  if (ours > 0.0 && theirs > 0.0) {
    std::printf(
        "Blend code 28 relative to pixman OVER (both on one thread), restore (%.2f ms) taken off: %.2f ms vs "
        "%.2f ms, %.2fx\n",
        restore, ours, theirs, theirs / ours);
  }
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sarn::PrintRatios();
  return 0;
}
