// Layer commands that make their result aside before the page changes, on a 600 dpi
// A4 page (4961 x 7016) of two 32-bit layers inked as on the inked page
// (inked_page.h): a charcoal shading of soft blobs with the paper's grain below, 200
// anti-aliased pen strokes above it (the active layer). Each command runs as the
// menu or the drag runs it, its undo record included, on a page made afresh for
// every repetition (not timed); beside libvips doing the same work on the same
// pixels held flat in memory, written out to memory (vips computes only what is
// asked for):
//
//   merge_down  Merge Down of the pen onto the shading; vips_composite2 "over".
//   expand      Select > Expand by 6 px of a selection of the ink's shape (both
//               layers' ink, 0 or 255); vips_morph dilating by a 13 x 13 square.
//   rotate      the pen layer turned by 0.4 rad, smooth; vips_similarity with the
//               bilinear interpolator, cut to the page about its centre.
//   to_8bit     the pen layer converted to 8 bits (ink density); vips_colourspace to
//               B_W of the colour, inverted and multiplied by the alpha.
//   move        the pen layer dragged by (37, -23); vips_embed of it at that offset.
//
// The run measures with every core the caller allows, then starts itself again on
// the first two of them. The tables give each side's best repetition in
// milliseconds and the peer's best over ours (above 1 we are faster), then each
// side's first run: the command run once in a process of its own right after the
// page is made (the best of five such processes), with the peer's first over ours.
// A first run pays what a process builds on first use and the page faults of memory
// it has not written yet; the artist meets it on the first command of a session.
// The run starts itself again as the program does, with the heaps in huge pages where
// the system offers them (platform/huge_page_heap.h); libvips, in the same process,
// allocates from the same heaps.

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/best_faults_reporter.h"
#include "bench/inked_page.h"
#include "bench/two_core_run.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/document_commands.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_layer_stack.h"
#include "engine/ops/event_select.h"
#include "platform/huge_page_heap.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kW = bench::kInkedW;
constexpr int kH = bench::kInkedH;
constexpr int kExpand = 6;
constexpr double kAngle = 0.4;
constexpr int kMoveX = 37;
constexpr int kMoveY = -23;
constexpr char kPinnedEnv[] = "TAVRIK_LAYER_COMMANDS_BENCH_PINNED";

// The pages of memory the process has met for the first time so far (minor faults:
// a fresh page is mapped and cleared by the system as it is first written).
long MinorFaults() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  return used.ru_minflt;
}

// What one fresh page of memory costs on this machine: 64 MiB never written before,
// written one byte a page; microseconds a page, the best of three.
// What one fresh page of memory costs as it is first written: a 4 KiB page, or a
// 2 MiB one where the heaps are in huge pages (as the faults counted then mostly are).
double FreshPageMicroseconds() {
  const bool huge = HeapInHugePages();
  const size_t page = huge ? size_t{2} << 20 : 4096;
  const size_t bytes = size_t{64} << 20;
  double best = -1.0;
  for (int i = 0; i < 3; ++i) {
    // Room to start on a whole huge page.
    const size_t mapped = bytes + page;
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return -1.0;
    const auto start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(uintptr_t{page} - 1);
    auto* bytesAt = reinterpret_cast<volatile unsigned char*>(start);
    if (huge) madvise(const_cast<unsigned char*>(bytesAt), bytes, MADV_HUGEPAGE);
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t at = 0; at < bytes; at += page) bytesAt[at] = 1;
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    munmap(block, mapped);
    const double each = us / static_cast<double>(bytes / page);
    best = best < 0.0 ? each : std::min(best, each);
  }
  return best;
}

// The two layers' pixels and the selection, made once per process; every page
// copies them.
struct TInk {
  CImageTile32 shading;
  CImageTile32 pen;
  CImageTile8 mask;
};

const TInk& Ink() {
  static const TInk* ink = [] {
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(kW, kH, kLayer32bpp);
    bench::CPageRandom rnd(20261214);
    CMangaLayer* shade = doc.ActiveLayer();
    for (int k = 0; k < 10; ++k) {
      const bench::TPanel& p = bench::InkedPanels()[k % 4];
      bench::SoftBlob(bench::PanelX(rnd, p), bench::PanelY(rnd, p), rnd.Range(200, 600),
                      [&](int x, int y, double v) {
                        const uint8_t a = static_cast<uint8_t>(v * (60 + 100 * bench::Grain(x, y) / 255.0));
                        if (shade->img32.PixelGet(x, y).a < a) shade->img32.PixelSet(x, y, TBpp32(120, 110, 100, a));
                      });
    }
    int index = 0;
    CMangaLayer* pen = doc.AddLayer32(&index, false, false);
    bench::InkStrokes32(pen, rnd, 200, TBpp32(20, 20, 20, 255), 1.5, 6.0);
    auto* out = new TInk;
    out->shading.Copy(shade->img32);
    out->pen.Copy(pen->img32);
    out->mask.Resize(kW, kH);
    for (const CImageTile32* img : {&out->shading, &out->pen}) {
      for (int r = 0; r < img->Rows(); ++r) {
        for (int c = 0; c < img->Cols(); ++c) {
          if (!img->TileBits(c, r)) continue;
          for (int y = r * 128; y < std::min(kH, (r + 1) * 128); ++y)
            for (int x = c * 128; x < std::min(kW, (c + 1) * 128); ++x)
              if (img->PixelGet(x, y).a != 0) out->mask.PixelSet(x, y, TBpp8(255));
        }
      }
    }
    return out;
  }();
  return *ink;
}

// The page as the artist has it: shading below, the pen layer above and active,
// the selection of the ink's shape.
struct TPage {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;

  explicit TPage(bool selected) {
    const TInk& ink = Ink();
    doc.Initialize(kW, kH, kLayer32bpp);
    doc.ActiveLayer()->img32.Copy(ink.shading);
    int index = 0;
    CMangaLayer* pen = doc.AddLayer32(&index, false, false);
    pen->img32.Copy(ink.pen);
    doc.SetActive(index);
    for (int i = 0; i < doc.layers.Count(); ++i) doc.LayerAt(i)->OnUpdate();
    if (selected) doc.ActiveSelect()->mask.Copy(ink.mask);
    doc.UpdateCopy();
    hub.Initialize(nullptr, &doc, &MangaTool(), &undo, &control, nullptr);
  }
};

// One repetition: a fresh page (not timed), the command, and a check that it made
// its step.
template <class Command>
void Ours(benchmark::State& state, bool selected, Command&& command) {
  auto page = std::make_unique<TPage>(selected);
  const long faults = MinorFaults();
  for (auto _ : state) {
    command(*page);
    benchmark::ClobberMemory();
  }
  state.counters["faults"] = static_cast<double>(MinorFaults() - faults);
  if (page->undo.steps != 1) state.SkipWithError("the command made no step");
  page.reset();
}

void BM_OursMergeDown(benchmark::State& state) {
  Ours(state, false, [](TPage& p) { EventLayerMergeDown(&p.hub); });
}
void BM_OursExpand(benchmark::State& state) {
  Ours(state, true, [](TPage& p) { EventSelectExtend(&p.hub, kExpand, nullptr); });
}
void BM_OursRotate(benchmark::State& state) {
  Ours(state, false, [](TPage& p) { RotateLayerAngle(&p.doc, &p.undo, kAngle, true, nullptr); });
}
void BM_OursTo8(benchmark::State& state) {
  Ours(state, false, [](TPage& p) { EventLayerConvert8(&p.hub, false); });
}
void BM_OursMove(benchmark::State& state) {
  Ours(state, false, [](TPage& p) {
    p.doc.ActiveLayer()->SetMoving(kMoveX, kMoveY);
    EventLayerMove(&p.hub, false);
  });
}

#ifdef TAVRIK_HAVE_VIPS
// The pixels of a tiled image in one RGBA (or one-band) block.
std::vector<unsigned char> Flat(const CImageTile32& img) {
  std::vector<unsigned char> out(static_cast<size_t>(kW) * kH * 4, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const TBpp32 p = img.PixelGet(x, y);
      unsigned char* o = &out[(static_cast<size_t>(y) * kW + x) * 4];
      o[0] = p.r;
      o[1] = p.g;
      o[2] = p.b;
      o[3] = p.a;
    }
  }
  return out;
}
std::vector<unsigned char> Flat(const CImageTile8& img) {
  std::vector<unsigned char> out(static_cast<size_t>(kW) * kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out[static_cast<size_t>(y) * kW + x] = img.PixelGet(x, y).v;
  return out;
}

struct TFlatInk {
  std::vector<unsigned char> shading, pen, mask;
};

// Started once, before any timing.
const TFlatInk* FlatInk() {
  static const TFlatInk* flat = []() -> const TFlatInk* {
    if (VIPS_INIT("layer_commands_bench") != 0) return nullptr;
    vips_cache_set_max(0);
    const TInk& ink = Ink();
    return new TFlatInk{Flat(ink.shading), Flat(ink.pen), Flat(ink.mask)};
  }();
  return flat;
}

VipsImage* Wrap(const std::vector<unsigned char>& pixels, int bands) {
  VipsImage* im =
      vips_image_new_from_memory(pixels.data(), pixels.size(), kW, kH, bands, VIPS_FORMAT_UCHAR);
  if (im) im->Type = bands == 4 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
  return im;
}

// Images made on the way, released at the end (a deque: the slots handed out stay
// where they are).
class CVipsTemps {
 public:
  VipsImage** Next() {
    images_.push_back(nullptr);
    return &images_.back();
  }
  ~CVipsTemps() {
    for (VipsImage* im : images_)
      if (im) g_object_unref(im);
  }

 private:
  std::deque<VipsImage*> images_;
};

// One repetition: build runs the operation lazily from the flat pixels; the result is
// computed as it is written to memory, cast to 8 bits first when it came out wider.
template <class Build>
void Peer(benchmark::State& state, Build&& build) {
  const TFlatInk* flat = FlatInk();
  if (!flat) {
    state.SkipWithError("vips could not start");
    return;
  }
  const long faults = MinorFaults();
  struct TCount {
    benchmark::State& state;
    long from;
    ~TCount() { state.counters["faults"] = static_cast<double>(MinorFaults() - from); }
  } count{state, faults};
  for (auto _ : state) {
    CVipsTemps temps;
    VipsImage* out = build(*flat, temps);
    if (out && out->BandFmt != VIPS_FORMAT_UCHAR) {
      VipsImage** cast = temps.Next();
      out = vips_cast_uchar(out, cast, nullptr) == 0 ? *cast : nullptr;
    }
    size_t size = 0;
    void* bytes = out ? vips_image_write_to_memory(out, &size) : nullptr;
    if (!bytes) {
      state.SkipWithError("vips failed");
      break;
    }
    benchmark::DoNotOptimize(bytes);
    g_free(bytes);
  }
}

// The result of an operation made into temps' next image, or null.
template <class Op>
VipsImage* Made(CVipsTemps& temps, Op&& op) {
  VipsImage** out = temps.Next();
  return op(out) == 0 ? *out : nullptr;
}

void BM_VipsMergeDown(benchmark::State& state) {
  Peer(state, [](const TFlatInk& f, CVipsTemps& t) -> VipsImage* {
    VipsImage* base = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.shading, 4)) ? 0 : -1; });
    VipsImage* over = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.pen, 4)) ? 0 : -1; });
    if (!base || !over) return nullptr;
    return Made(t, [&](VipsImage** o) { return vips_composite2(base, over, o, VIPS_BLEND_MODE_OVER, nullptr); });
  });
}

void BM_VipsExpand(benchmark::State& state) {
  Peer(state, [](const TFlatInk& f, CVipsTemps& t) -> VipsImage* {
    VipsImage* mask = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.mask, 1)) ? 0 : -1; });
    if (!mask) return nullptr;
    constexpr int k = 2 * kExpand + 1;
    // A 13 x 13 square, as the expand's window: vips_morph is the quicker of libvips'
    // two ways (vips_rank taking the largest of the window gives the same pixels).
    VipsImage* square = Made(t, [&](VipsImage** o) { return (*o = vips_image_new_matrix(k, k)) ? 0 : -1; });
    if (!square) return nullptr;
    for (int y = 0; y < k; ++y)
      for (int x = 0; x < k; ++x) *VIPS_MATRIX(square, x, y) = 255.0;
    return Made(t, [&](VipsImage** o) {
      return vips_morph(mask, o, square, VIPS_OPERATION_MORPHOLOGY_DILATE, nullptr);
    });
  });
}

void BM_VipsRotate(benchmark::State& state) {
  Peer(state, [](const TFlatInk& f, CVipsTemps& t) -> VipsImage* {
    VipsImage* pen = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.pen, 4)) ? 0 : -1; });
    if (!pen) return nullptr;
    VipsInterpolate* bilinear = vips_interpolate_new("bilinear");
    VipsImage* turned = Made(t, [&](VipsImage** o) {
      return vips_similarity(pen, o, "angle", kAngle * 180.0 / std::numbers::pi, "interpolate", bilinear,
                             nullptr);
    });
    g_object_unref(bilinear);
    if (!turned) return nullptr;
    // The turned picture's centre at the page's centre.
    return Made(t, [&](VipsImage** o) {
      return vips_extract_area(turned, o, (turned->Xsize - kW) / 2, (turned->Ysize - kH) / 2, kW, kH, nullptr);
    });
  });
}

void BM_VipsTo8(benchmark::State& state) {
  Peer(state, [](const TFlatInk& f, CVipsTemps& t) -> VipsImage* {
    VipsImage* pen = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.pen, 4)) ? 0 : -1; });
    if (!pen) return nullptr;
    VipsImage* colour = Made(t, [&](VipsImage** o) { return vips_extract_band(pen, o, 0, "n", 3, nullptr); });
    VipsImage* alpha = Made(t, [&](VipsImage** o) { return vips_extract_band(pen, o, 3, nullptr); });
    if (!colour || !alpha) return nullptr;
    VipsImage* grey =
        Made(t, [&](VipsImage** o) { return vips_colourspace(colour, o, VIPS_INTERPRETATION_B_W, nullptr); });
    if (!grey) return nullptr;
    VipsImage* ink = Made(t, [&](VipsImage** o) { return vips_invert(grey, o, nullptr); });
    if (!ink) return nullptr;
    VipsImage* covered = Made(t, [&](VipsImage** o) { return vips_multiply(ink, alpha, o, nullptr); });
    if (!covered) return nullptr;
    return Made(t, [&](VipsImage** o) { return vips_linear1(covered, o, 1.0 / 255.0, 0.0, nullptr); });
  });
}

void BM_VipsMove(benchmark::State& state) {
  Peer(state, [](const TFlatInk& f, CVipsTemps& t) -> VipsImage* {
    VipsImage* pen = Made(t, [&](VipsImage** o) { return (*o = Wrap(f.pen, 4)) ? 0 : -1; });
    if (!pen) return nullptr;
    return Made(t, [&](VipsImage** o) { return vips_embed(pen, o, kMoveX, kMoveY, kW, kH, nullptr); });
  });
}
#endif


const char* const kCases[] = {"merge_down", "expand", "rotate", "to_8bit", "move"};

struct TCase {
  const char* name;
  void (*fn)(benchmark::State&);
};

const TCase kBenchmarks[] = {
    {"ours/merge_down", BM_OursMergeDown}, {"ours/expand", BM_OursExpand}, {"ours/rotate", BM_OursRotate},
    {"ours/to_8bit", BM_OursTo8},          {"ours/move", BM_OursMove},
#ifdef TAVRIK_HAVE_VIPS
    {"vips/merge_down", BM_VipsMergeDown}, {"vips/expand", BM_VipsExpand}, {"vips/rotate", BM_VipsRotate},
    {"vips/to_8bit", BM_VipsTo8},          {"vips/move", BM_VipsMove},
#endif
};

void Register(const TCase& c, int repetitions) {
  benchmark::RegisterBenchmark(c.name, c.fn)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// The first run of a process: a child started with this flag and a case's name
// makes the page (or, for the peer, starts libvips and holds the pixels flat), runs
// the case once and prints its milliseconds.
constexpr char kFirstFlag[] = "--first_run=";
constexpr int kFirstRuns = 5;

int FirstRunChild(const std::string& name) {
  const TCase* found = nullptr;
  for (const TCase& c : kBenchmarks)
    if (name == c.name) found = &c;
  if (!found) return 2;
  int argc = 1;
  char self[] = "layer_commands_bench";
  char* argv[] = {self, nullptr};
  benchmark::Initialize(&argc, argv);
  Register(*found, 1);
#ifdef TAVRIK_HAVE_VIPS
  if (name.starts_with("vips/") && !FlatInk()) return 1;
#endif
  if (name.starts_with("ours/")) Ink();
  CBestReporter reporter(false);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto it = reporter.best.find(name);
  if (it == reporter.best.end()) return 1;
  std::printf("%.4f %.0f\n", it->second, reporter.faults[name]);
  return 0;
}

bench::TFirst BestFirstRun(const std::string& name) { return bench::BestFirstRun(kFirstFlag, name, kFirstRuns); }

void PrintTable(const CBestReporter& reporter) {
  const auto figure = [](const std::map<std::string, double>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? -1.0 : it->second;
  };
  std::map<std::string, double> first, firstFaults;
  for (const char* c : kCases) {
    for (const char* side : {"ours/", "vips/"}) {
      const std::string name = std::string(side) + c;
      if (figure(reporter.best, name) <= 0.0) continue;
      const bench::TFirst run = BestFirstRun(name);
      first[name] = run.ms;
      firstFaults[name] = run.faults;
    }
  }
  const auto cell = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, v > 0.0 ? "%.1f" : "-", v);
    return std::string(text);
  };
  const auto ratio = [](double peer, double ours) {
    char text[32];
    std::snprintf(text, sizeof text, peer > 0.0 && ours > 0.0 ? "%.2f" : "-", peer / ours);
    return std::string(text);
  };
  const auto count = [](const std::map<std::string, double>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? std::string("-") : std::to_string(static_cast<long>(it->second));
  };
  std::printf("\n%-12s %10s %12s %8s   %12s %14s %8s %11s   %12s %12s\n", "command", "ours ms", "libvips ms",
              "ratio", "ours first", "libvips first", "ratio", "first/warm", "fresh pages", "(warm)");
  for (const char* c : kCases) {
    const std::string ours = std::string("ours/") + c;
    const std::string peer = std::string("vips/") + c;
    const double ob = figure(reporter.best, ours), pb = figure(reporter.best, peer);
    const double of = figure(first, ours), pf = figure(first, peer);
    if (ob <= 0.0) continue;
    std::printf("%-12s %10s %12s %8s   %12s %14s %8s %11s   %12s %12s\n", c, cell(ob).c_str(), cell(pb).c_str(),
                ratio(pb, ob).c_str(), cell(of).c_str(), cell(pf).c_str(), ratio(pf, of).c_str(),
                ratio(of, ob).c_str(), count(firstFaults, ours).c_str(), count(reporter.faults, ours).c_str());
  }
  std::printf("(ratio: libvips' figure over ours, above 1 we are faster; first: one run in a fresh process,\n"
              " the best of %d; first/warm: our first run over our best; fresh pages: the pages of memory\n"
              " our first run and our best warm run wrote for the first time, at %.1f us a %s page on this\n"
              " machine)\n",
              kFirstRuns, FreshPageMicroseconds(), HeapInHugePages() ? "2 MiB" : "4 KiB");
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  using namespace sarn;
  // As the program runs: its heaps, and so libvips' in this process, in huge pages.
  StartWithHugePageHeap(argv);
  if (argc == 2 && std::strncmp(argv[1], kFirstFlag, std::strlen(kFirstFlag)) == 0)
    return FirstRunChild(argv[1] + std::strlen(kFirstFlag));
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(kPinnedEnv) != nullptr;
  benchmark::Initialize(&argc, argv);
  for (const TCase& c : kBenchmarks) Register(c, 3);
  // The ink is made before anything is timed.
  Ink();
#ifdef TAVRIK_HAVE_VIPS
  FlatInk();
#endif
  std::printf("== layer commands on an inked A4 page, %s, heaps in %s pages\n", bench::CoresLabel().c_str(),
              HeapInHugePages() ? "huge" : "4 KiB");
  {
    CBestReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
  }
  benchmark::Shutdown();
  if (!pinned && !bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), kPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return 0;
}
