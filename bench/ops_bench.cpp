// Bucket fill of half an A4 page of line art at 600 dpi (4961 x 3508), on the
// composite ("Merged", onto an empty 32-bit layer above the line art) and on the
// line-art layer itself ("Active Layer"), each grown by 3 pixels with anti-aliasing,
// beside libvips' vips_draw_flood of the same page and seed in the same run. Then
// the selection commands' grow, shrink and blur of a full-page selection by 100.
//
// The bucket's time includes the whole operation: region growing, the 3-pixel
// grow, anti-aliasing, the undo record, painting and the layer refresh. The
// document is put back by undo outside the timed part. The fills repeated in one
// process ("bucket_*") and the first fill of a fresh process ("first_*", with the
// ratio of first to later fills in that process as "first/warm") are separate
// figures, each beside libvips' flood timed the same way.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/best_rate_reporter.h"
#include "bench/two_core_run.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "engine/filters/filter_info.h"
#include "engine/filters/gauss_blur.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_fill_bucket.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/filter_aa.h"

#ifdef TAVRIK_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace sarn {
namespace {

constexpr int kW = 4961;
constexpr int kHalfH = 3508;
constexpr int kFullH = 7016;
constexpr int kSeedX = 30;
constexpr int kSeedY = 30;

// Line art: a panel border, 60 circles of 2- to 4-pixel outlines and a fan of
// thin diagonal strokes; the background around them is one connected region.
bool Ink(int x, int y, int h) {
  if (x < 12 || y < 12 || x >= kW - 12 || y >= h - 12) return x >= 4 && y >= 4 && x < kW - 4 && y < h - 4;
  for (int k = 0; k < 60; ++k) {
    const double cx = 300 + (k * 811) % (kW - 600);
    const double cy = 300 + (k * 523) % (h - 600);
    const double r = 60 + (k * 37) % 200;
    // Pixels outside the circle's box are far from its outline (quicker set-up).
    if (std::abs(x - cx) > r + 4 || std::abs(y - cy) > r + 4) continue;
    const double d = std::hypot(x - cx, y - cy);
    if (std::abs(d - r) < 1.0 + (k % 3)) return true;
  }
  // Short hatching strokes, broken so that they do not cut the page in two.
  if ((x + y) % 97 == 0 && (x / 150) % 2 == 0 && (y / 150) % 2 == 1) return true;
  return false;
}

std::vector<unsigned char> PageBits(int h) {
  std::vector<unsigned char> bits(static_cast<size_t>(kW) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < kW; ++x) bits[static_cast<size_t>(y) * kW + x] = Ink(x, y, h) ? 1 : 0;
  return bits;
}

const std::vector<unsigned char>& HalfPage() {
  static const std::vector<unsigned char> bits = PageBits(kHalfH);
  return bits;
}

class CQuietUndoView final : public IUndoView {
 public:
  CMangaEngine* doc = nullptr;
  void AddDirty() override {}
  void UpdateView() override {}
  void UpdateViewPart(int, int, int, int) override {}
  void SetViewCenter() override {}
  void LayerEdit(CMangaLayer*, const NRECT*, bool) override { doc->UpdateCopy(); }
  void Message(const std::u16string&) override {}
};

struct TDoc {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;
  CQuietUndoView undoView;

  explicit TDoc(bool merged) {
    doc.Initialize(kW, kHalfH, kLayer1bpp);
    CMangaLayer* art = doc.ActiveLayer();
    const auto& bits = HalfPage();
    for (int y = 0; y < kHalfH; ++y)
      for (int x = 0; x < kW; ++x)
        if (bits[static_cast<size_t>(y) * kW + x]) art->img1.PixelSet(x, y, TBpp1(1));
    art->OnUpdate();
    if (merged) {
      int index = 0;
      doc.AddLayer32(&index, false, false);
      doc.SetActive(index);
    }
    doc.UpdateCopy();
    undoView.doc = &doc;
    hub.Initialize(nullptr, &doc, &MangaTool(), &undo, &control, nullptr);
    control.bucketType = merged ? 0 : 1;
    control.bucketAA = true;
    control.bucketProtect = false;
  }
};

TBpp32 BucketColour(bool merged) { return merged ? Bpp32(0xFF3060C0) : Bpp32(0xFF000000); }

void FillAtSeed(TDoc& d, bool merged) { EventFillBucket(&d.hub, kSeedX, kSeedY, BucketColour(merged), 3, nullptr); }

// Takes the fill back by undo; false when the fill recorded no step.
bool UndoFill(TDoc& d) {
  const bool recorded = d.undo.steps == 1;
  int kind = 0;
  UndoRedoAct(0, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
  d.undo.Clear();
  return recorded;
}

// The fill as an artist repeats it. One fill before the timed ones takes what a
// process or a document builds on first use out of them (that is the first-fill
// figure's), so that a slow first fill neither counts here nor leaves the library
// one timed iteration.
void Bucket(benchmark::State& state, bool merged) {
  TDoc d(merged);
  FillAtSeed(d, merged);
  if (!UndoFill(d)) state.SkipWithError("the bucket recorded no step");
  for (auto _ : state) {
    FillAtSeed(d, merged);
    state.PauseTiming();
    if (!UndoFill(d)) state.SkipWithError("the bucket recorded no step");
    state.ResumeTiming();
  }
  state.counters["fills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OursMerged(benchmark::State& state) { Bucket(state, true); }
void BM_OursActive(benchmark::State& state) { Bucket(state, false); }
BENCHMARK(BM_OursMerged)->Name("ours/bucket_merged")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursActive)->Name("ours/bucket_active")->Unit(benchmark::kMillisecond)->UseRealTime();


// The stages of one bucket fill, to see where its time goes.
void BM_StageSeedLayer(benchmark::State& state) {
  TDoc d(false);
  for (auto _ : state) {
    CImageTile8 mask;
    mask.Resize(kW, kHalfH);
    FillBucket(d.doc.ActiveLayer()->img1, mask, kSeedX, kSeedY, TBpp8(255), nullptr);
    benchmark::DoNotOptimize(mask.TileCount());
  }
  state.counters["fills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_StageSeedComposite(benchmark::State& state) {
  TDoc d(true);
  for (auto _ : state) {
    CImageTile8 mask;
    mask.Resize(kW, kHalfH);
    FillBucketFast(&d.doc, mask, kSeedX, kSeedY, TBpp8(255), false, nullptr);
    d.doc.ClearCache();
    benchmark::DoNotOptimize(mask.TileCount());
  }
}
void BM_StageGrowAA(benchmark::State& state) {
  TDoc d(false);
  CImageTile8 region;
  region.Resize(kW, kHalfH);
  FillBucket(d.doc.ActiveLayer()->img1, region, kSeedX, kSeedY, TBpp8(255), nullptr);
  // 2: the smoothing of the grown region, as the bucket runs it.
  if (state.range(0) == 2) Extend(region, 3, nullptr);
  CImageTile8 mask;
  for (auto _ : state) {
    state.PauseTiming();
    mask.Copy(region);
    state.ResumeTiming();
    if (state.range(0) == 0) {
      Extend(mask, 3, nullptr);
    } else {
      const NRECT r = TileExtent(mask);
      FilterAA(&mask, &r);
    }
  }
}
// The region growing alone, the part that does what vips_draw_flood does.
BENCHMARK(BM_StageSeedLayer)->Name("ours/flood_only")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageSeedComposite)->Name("stage/seed_composite")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageGrowAA)->Name("stage/grow3_aa")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TAVRIK_HAVE_VIPS
// The same page as one band of bytes (255 paper, 0 ink), flooded at the same seed.
class CVipsPage {
 public:
  CVipsPage() : page_(HalfPage().size()), work_(page_.size()) {
    started_ = VIPS_INIT("ops_bench") == 0;
    if (!started_) return;
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    for (size_t i = 0; i < page_.size(); ++i) page_[i] = HalfPage()[i] ? 0 : 255;
  }
  bool Started() const { return started_; }

  // Floods a fresh copy of the page; the milliseconds of the flood itself, or a
  // negative value when it failed or drew nothing.
  double Flood() {
    std::memcpy(work_.data(), page_.data(), page_.size());
    VipsImage* img = vips_image_new_from_memory(work_.data(), work_.size(), kW, kHalfH, 1, VIPS_FORMAT_UCHAR);
    if (!img) return -1.0;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = vips_draw_flood1(img, 128.0, kSeedX, kSeedY, nullptr) == 0;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    g_object_unref(img);
    return ok && work_[static_cast<size_t>(kSeedY) * kW + kSeedX] == 128 ? ms : -1.0;
  }

 private:
  std::vector<unsigned char> page_, work_;
  bool started_ = false;
};

CVipsPage& VipsPage() {
  static CVipsPage page;
  return page;
}

// Warmed like our fill, one flood before the timed ones.
void BM_VipsFlood(benchmark::State& state) {
  CVipsPage& vips = VipsPage();
  if (!vips.Started() || vips.Flood() < 0.0) {
    state.SkipWithError("vips could not flood the page");
    return;
  }
  for (auto _ : state) {
    const double ms = vips.Flood();
    if (ms < 0.0) {
      state.SkipWithError("vips flood failed");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["fills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VipsFlood)->Name("vips/bucket_merged")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VipsFlood)->Name("vips/bucket_active")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VipsFlood)->Name("vips/flood_only")->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

// The first fill of a process: what is built on first use, the page faults of new
// memory and the allocator's growth fall on it, and an artist meets it on the
// first click of a session. Only a fresh process shows it, so each repetition runs
// this program again with the flag below, on the CPUs this one may use (the child
// inherits the mask); the child builds the page, times its first fill and the best
// of a few after it, and prints both.
constexpr char kFirstFlag[] = "--first_fill=";
constexpr int kWarmAfterFirst = 5;

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// In the child: "<first ms> <best later ms>" on standard output; 0 when done.
int FirstFillChild(const std::string& which) {
  double first = -1.0;
  double warm = 1e300;
  if (which == "vips") {
#ifdef TAVRIK_HAVE_VIPS
    CVipsPage& vips = VipsPage();
    if (!vips.Started() || (first = vips.Flood()) < 0.0) return 1;
    for (int i = 0; i < kWarmAfterFirst; ++i) {
      const double ms = vips.Flood();
      if (ms < 0.0) return 1;
      warm = std::min(warm, ms);
    }
#endif
  } else if (which == "merged" || which == "active") {
    const bool merged = which == "merged";
    TDoc d(merged);
    auto t0 = std::chrono::steady_clock::now();
    FillAtSeed(d, merged);
    first = MsSince(t0);
    if (!UndoFill(d)) return 1;
    for (int i = 0; i < kWarmAfterFirst; ++i) {
      t0 = std::chrono::steady_clock::now();
      FillAtSeed(d, merged);
      warm = std::min(warm, MsSince(t0));
        if (!UndoFill(d)) return 1;
    }
  }
  if (first < 0.0) return 1;
  std::printf("%.4f %.4f\n", first, warm);
  return 0;
}

// Runs the child for `which` and reads its two figures; false when it failed.
bool SpawnFirstFill(const char* which, double* first, double* warm) {
  std::string text;
  if (!bench::RunSelfForOutput(std::string(kFirstFlag) + which, &text)) return false;
  return std::sscanf(text.c_str(), "%lf %lf", first, warm) == 2 && *first > 0.0 && *warm > 0.0;
}

void FirstFill(benchmark::State& state, const char* which) {
  double firstSum = 0.0, warmSum = 0.0;
  for (auto _ : state) {
    double first = 0.0, warm = 0.0;
    if (!SpawnFirstFill(which, &first, &warm)) {
      state.SkipWithError("the first-fill process failed");
      break;
    }
    state.SetIterationTime(first / 1000.0);
    firstSum += first;
    warmSum += warm;
  }
  state.counters["fills/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // How much longer the first fill took than the best of those after it.
  if (warmSum > 0.0) state.counters["first/warm"] = firstSum / warmSum;
}
void BM_FirstOursMerged(benchmark::State& state) { FirstFill(state, "merged"); }
void BM_FirstOursActive(benchmark::State& state) { FirstFill(state, "active"); }
BENCHMARK(BM_FirstOursMerged)->Name("ours/first_merged")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FirstOursActive)->Name("ours/first_active")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
#ifdef TAVRIK_HAVE_VIPS
void BM_FirstVips(benchmark::State& state) { FirstFill(state, "vips"); }
BENCHMARK(BM_FirstVips)->Name("vips/first_merged")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FirstVips)->Name("vips/first_active")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
#endif

// A full-page selection: the paper region of a whole page of line art.
const CImageTile8& FullPageSelection() {
  static std::unique_ptr<CImageTile8> mask;
  if (!mask) {
    const std::vector<unsigned char> bits = PageBits(kFullH);
    CImageTile1 art;
    art.Resize(kW, kFullH);
    for (int y = 0; y < kFullH; ++y)
      for (int x = 0; x < kW; ++x)
        if (bits[static_cast<size_t>(y) * kW + x]) art.PixelSet(x, y, TBpp1(1));
    mask = std::make_unique<CImageTile8>();
    mask->Resize(kW, kFullH);
    FillBucket(art, *mask, kSeedX, kSeedY, TBpp8(255), nullptr);
  }
  return *mask;
}

template <class F>
void OnSelection(benchmark::State& state, F&& run) {
  const CImageTile8& src = FullPageSelection();
  CImageTile8 work;
  for (auto _ : state) {
    state.PauseTiming();
    work.Copy(src);
    state.ResumeTiming();
    run(work);
  }
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Extend(benchmark::State& state) {
  OnSelection(state, [](CImageTile8& m) { Extend(m, 100, nullptr); });
}
void BM_Shrink(benchmark::State& state) {
  OnSelection(state, [](CImageTile8& m) { Shrink(m, 100, nullptr); });
}
void BM_Gauss(benchmark::State& state) {
  OnSelection(state, [](CImageTile8& m) {
    CFilterInfo info;
    info.rect = NRECT(0, 0, m.Width(), m.Height());
    GaussBlur(&info, m, 100.0);
  });
}
// The two passes of the blur apart: rows of the selection into an empty image,
// then columns of that horizontal blur back into the selection.
void BM_GaussRows(benchmark::State& state) {
  OnSelection(state, [](CImageTile8& m) {
    CFilterInfo info;
    info.rect = NRECT(0, 0, m.Width(), m.Height());
    CImageTile8 tmp;
    tmp.Resize(m.Width(), m.Height());
    GaussBlurX(&info, m, tmp, 100.0);
  });
}
void BM_GaussColumns(benchmark::State& state) {
  static std::unique_ptr<CImageTile8> rows;
  CFilterInfo info;
  info.rect = NRECT(0, 0, kW, kFullH);
  if (!rows) {
    rows = std::make_unique<CImageTile8>();
    rows->Resize(kW, kFullH);
    GaussBlurX(&info, FullPageSelection(), *rows, 100.0);
  }
  OnSelection(state, [&](CImageTile8& m) { GaussBlurY(&info, *rows, m, 100.0); });
}
BENCHMARK(BM_Extend)->Name("select/extend_100")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Shrink)->Name("select/shrink_100")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gauss)->Name("select/gauss_100")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GaussRows)->Name("select/gauss_100_rows")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GaussColumns)->Name("select/gauss_100_columns")->Unit(benchmark::kMillisecond)->Iterations(1);

// The refresh of the 32-bit layer after the merged fill, as the fill's layer edit
// does it: the page's levels marked stale, then level 2 rebuilt over the fill's
// rectangle (through level 1) and stretched into the thumbnail. The layer is filled
// once, outside the loop.
void BM_StageRefresh32(benchmark::State& state) {
  TDoc d(true);
  CImageTile8 mask;
  mask.Resize(kW, kHalfH);
  FillBucketFast(&d.doc, mask, kSeedX, kSeedY, TBpp8(255), false, nullptr);
  d.doc.ClearCache();
  Extend(mask, 3, nullptr);
  const NRECT extent = TileExtent(mask);
  FilterAA(&mask, &extent);
  const NRECT r = CMangaAfter::Fill32_(Bpp32(0xFF3060C0), mask, &d.doc, &d.undo, "Fill (Bucket)");
  CMangaLayer* layer = d.doc.ActiveLayer();
  if (r.IsNull() || layer->type != kLayer32bpp) {
    state.SkipWithError("the fill painted nothing");
    return;
  }
  for (auto _ : state) {
    layer->OnUpdateBands(r.x, r.y, r.width, r.height);
    benchmark::ClobberMemory();
  }
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StageRefresh32)->Name("stage/refresh32")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], sarn::kFirstFlag, std::strlen(sarn::kFirstFlag)) == 0)
    return sarn::FirstFillChild(argv[1] + std::strlen(sarn::kFirstFlag));
  // The table keeps the best repetition of each side, so each runs five times unless
  // the command line asks otherwise (a count set on a benchmark itself would
  // override the command line's).
  std::vector<char*> args(argv, argv + argc);
  char fiveRuns[] = "--benchmark_repetitions=5";
  bool counted = false;
  for (int i = 1; i < argc; ++i) counted = counted || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  if (!counted) args.push_back(fiveRuns);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  CBestRateReporter reporter("fills/s", "ours", "vips", "bucket", "ours fills/s", "vips fills/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
