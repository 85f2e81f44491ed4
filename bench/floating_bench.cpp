// What the artist waits for when a selected part of a layer is moved or transformed
// on a 600 dpi A4 page (4961 x 7016), with a soft-edged rectangle selected over half
// of it (4161 x 4182 pixels, the edges fading over 24): the press and the release
// of the move tool, and the transform's start, Apply and Cancel. Each case runs as
// the canvas runs it, on a page made afresh for every repetition (not timed):
//
//   lift              the move tool's press on the selected pixels: the part lifted
//                     (cut) from the active layer with its reduced levels and its
//                     backup (CMangaViewFloating::BeginMovePart).
//   drop              the release after a drag of (240, 160): the part dropped, the
//                     step recorded and the selection moved (EventLayerMovePart).
//   move_cancel       Esc while the part floats: the layer as before the lift.
//   transform_begin   Select > Transform: the part lifted for the transform box.
//   transform_apply   Apply after the box was moved by (240, 160), scaled 1.3 x 0.8
//                     and turned 0.3 rad, bilinear as the panel offers first
//                     (EventLayerTransform).
//   transform_cancel  the panel's Cancel after the same changes.
//
// The layers, each the page's only and active layer, inked as on the inked page
// (inked_page.h): 32-bit, a charcoal shading of soft blobs with the paper's grain
// under 200 anti-aliased pen strokes; 8-bit, flat, graded and sand screentones with
// shadow shapes; 1-bit, 150 pen strokes of line art. Every case runs on the 32-bit
// layer; the lift and the drop on the 8-bit and the 1-bit one too.
//
// A folder holding the three layers, the folder active: its part is lifted on the
// press (lift/folder) and dropped on the release (drop/folder); beside them the same
// three layers lifted one at a time, each active in turn (lift/3singles), and
// dropped one at a time (drop/3singles), each drop moving the selection as the
// artist's would. The folder's part must cost no more than the three single parts:
// the table ends with the ratio of each, best and first run.
//
// The run measures with every core the caller allows, then starts itself again on
// the first two of them. The table gives each case's best repetition in milliseconds
// and its first run: the case run once in a process of its own right after the page
// is made (the best of five such processes), which pays the page faults of memory
// the process has not written yet, as the artist's first drag of a session does.
// The run starts itself again as the program does, with the heaps in huge pages
// where the system offers them (platform/huge_page_heap.h).
//
// `--first_run=CASE` (e.g. --first_run=drop/32bit) makes the page, runs the case
// once and prints its milliseconds and the fresh pages it met: one process a
// figure, for timing a build against another from outside.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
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
#include "engine/draw/tex_map.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_layer_move.h"
#include "engine/view/manga_view_floating.h"
#include "platform/huge_page_heap.h"

namespace sarn {
namespace {

constexpr int kW = bench::kInkedW;
constexpr int kH = bench::kInkedH;
// The selection: half the page, over the first three panels' ink.
constexpr int kSelX = 400, kSelY = 450, kSelW = 4161, kSelH = 4182;
constexpr int kSoftEdge = 24;
// The drag, and the transform box's move, scale and turn.
constexpr double kDragX = 240, kDragY = 160;
constexpr double kZoomX = 1.3, kZoomY = 0.8, kTurn = 0.3;
constexpr char kPinnedEnv[] = "TAVRIK_FLOATING_BENCH_PINNED";
constexpr int kRepetitions = 5;

long MinorFaults() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  return used.ru_minflt;
}

// The soft-edged rectangle: 255 inside, fading to nothing over the last kSoftEdge
// pixels of each side.
const CImageTile8& Selection() {
  static const CImageTile8* mask = [] {
    auto* m = new CImageTile8;
    m->Resize(kW, kH);
    CFillInfo<TBpp8> inner{kFillSet, 255, TBpp8(255)};
    m->Fill(&inner, kSelX + kSoftEdge, kSelY + kSoftEdge, kSelW - 2 * kSoftEdge, kSelH - 2 * kSoftEdge);
    auto edge = [&](int x, int y) {
      const int d = std::min({x - kSelX, kSelX + kSelW - 1 - x, y - kSelY, kSelY + kSelH - 1 - y});
      m->PixelSet(x, y, TBpp8(static_cast<uint8_t>(255 * (d + 1) / (kSoftEdge + 1))));
    };
    for (int y = kSelY; y < kSelY + kSelH; ++y) {
      const bool band = y < kSelY + kSoftEdge || y >= kSelY + kSelH - kSoftEdge;
      for (int x = kSelX; x < kSelX + kSelW; ++x) {
        if (band || x < kSelX + kSoftEdge || x >= kSelX + kSelW - kSoftEdge)
          edge(x, y);
        else
          x = kSelX + kSelW - kSoftEdge - 1;
      }
    }
    m->Optimize();
    return m;
  }();
  return *mask;
}

// The inked layer of each depth, made once per process (only the depth a process
// times); every page copies it.
const CImageTile32& Ink32() {
  static const CImageTile32* ink = [] {
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(kW, kH, kLayer32bpp);
    CMangaLayer* l = doc.ActiveLayer();
    bench::CPageRandom rnd(20261214);
    for (int k = 0; k < 10; ++k) {
      const bench::TPanel& p = bench::InkedPanels()[k % 4];
      bench::SoftBlob(bench::PanelX(rnd, p), bench::PanelY(rnd, p), rnd.Range(200, 600),
                      [&](int x, int y, double v) {
                        const uint8_t a = static_cast<uint8_t>(v * (60 + 100 * bench::Grain(x, y) / 255.0));
                        if (l->img32.PixelGet(x, y).a < a) l->img32.PixelSet(x, y, TBpp32(120, 110, 100, a));
                      });
    }
    bench::InkStrokes32(l, rnd, 200, TBpp32(20, 20, 20, 255), 1.5, 6.0);
    auto* out = new CImageTile32;
    out->Copy(l->img32);
    return out;
  }();
  return *ink;
}

const CImageTile8& Ink8() {
  static const CImageTile8* ink = [] {
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(kW, kH, kLayer8bpp);
    CMangaLayer* l = doc.ActiveLayer();
    bench::CPageRandom rnd(20261214);
    bench::InkTone(l, rnd, 3);
    auto* out = new CImageTile8;
    out->Copy(l->img8);
    return out;
  }();
  return *ink;
}

const CImageTile1& Ink1() {
  static const CImageTile1* ink = [] {
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    doc.Initialize(kW, kH, kLayer1bpp);
    CMangaLayer* l = doc.ActiveLayer();
    bench::CPageRandom rnd(20261214);
    bench::InkLineArt(l, rnd, 150, false);
    auto* out = new CImageTile1;
    out->Copy(l->img1);
    return out;
  }();
  return *ink;
}

// The folder page holds all three.
void MakeInk(TLayerType type) {
  Selection();
  const bool folder = type == kLayerFolder;
  if (type == kLayer32bpp || folder) Ink32();
  if (type == kLayer8bpp || folder) Ink8();
  if (type == kLayer1bpp || folder) Ink1();
}

constexpr int kFolderLayers = 3;

// The page as the artist has it: one inked layer, active, the half page selected,
// and the view's floating state over it. For kLayerFolder: the three inked layers
// (32-bit at the bottom, 8-bit, 1-bit) in a folder, the folder active; and a floating
// state for each layer, for the three single parts that float side by side.
struct TPage {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;
  CMangaViewFloating floating{nullptr};
  std::array<std::unique_ptr<CMangaViewFloating>, kFolderLayers> singles;
  std::array<int, kFolderLayers> layerIndex{};
  int dropsRecorded = 0;  // single drops that committed their step

  explicit TPage(TLayerType type) {
    const bool folder = type == kLayerFolder;
    doc.Initialize(kW, kH, folder ? kLayer32bpp : type);
    CMangaLayer* l = doc.ActiveLayer();
    if (type == kLayer32bpp || folder) l->img32.Copy(Ink32());
    if (type == kLayer8bpp) l->img8.Copy(Ink8());
    if (type == kLayer1bpp) l->img1.Copy(Ink1());
    l->OnUpdate();
    if (folder) InFolder(l);
    doc.ActiveSelect()->mask.Copy(Selection());
    doc.UpdateCopy();
    hub.Initialize(nullptr, &doc, &MangaTool(), &undo, &control, nullptr);
    floating.document = &doc;
  }
  void InFolder(CMangaLayer* first) {
    int at = 0;
    CMangaLayer* tone = doc.AddLayer8(&at, false);
    CMangaLayer* line = doc.AddLayer1(&at, false);
    CMangaLayer* folder = doc.AddLayerFolder(&at, false);
    if (!tone || !line || !folder) return;
    tone->img8.Copy(Ink8());
    line->img1.Copy(Ink1());
    CMangaLayer* layers[kFolderLayers] = {first, tone, line};
    for (CMangaLayer* l : layers) doc.SetLayerParent(doc.layers.IndexOf(l), folder->id);
    for (size_t i = 0; i < kFolderLayers; ++i) {
      layers[i]->OnUpdate();
      layerIndex[i] = doc.layers.IndexOf(layers[i]);
      singles[i] = std::make_unique<CMangaViewFloating>(nullptr);
      singles[i]->document = &doc;
    }
    doc.SetActive(doc.layers.IndexOf(folder));
  }
  // Layer i of the folder made active as a click on its row leaves it, without the
  // copy the layer palette's click makes (not part of the gesture).
  CMangaViewFloating& Single(int i) {
    doc.layers.current = layerIndex[static_cast<size_t>(i)];
    return *singles[static_cast<size_t>(i)];
  }
  // The transform box as the artist left it.
  void Transformed() {
    floating.transformOfsX = kDragX;
    floating.transformOfsY = kDragY;
    floating.transformZoomX = kZoomX;
    floating.transformZoomY = kZoomY;
    floating.SetTransformRot(kTurn);
  }
};

// What a case does before the timing starts and what it times, and whether it did
// what it should (a lift that floats, a commit with its step).
struct TCase {
  const char* name;
  TLayerType type;
  void (*prepare)(TPage&);
  void (*timed)(TPage&);
  bool (*done)(const TPage&);
};

bool Floats(const TPage& p) { return p.floating.Pending(); }
bool Recorded(const TPage& p) { return !p.floating.Pending() && p.undo.steps == 1; }
bool PutBack(const TPage& p) { return !p.floating.Pending() && p.undo.steps == 0; }
bool SinglesFloat(const TPage& p) {
  return std::all_of(p.singles.begin(), p.singles.end(), [](const auto& f) { return f && f->Pending(); });
}
// (The history's size limit may drop the earlier of three steps this large: each drop
// tells whether it committed its own.)
bool SinglesRecorded(const TPage& p) {
  return p.dropsRecorded == kFolderLayers &&
         std::none_of(p.singles.begin(), p.singles.end(), [](const auto& f) { return !f || f->Pending(); });
}

void Nothing(TPage&) {}
void Lift(TPage& p) { p.floating.BeginMovePart(true); }
void Dragged(TPage& p) {
  p.floating.BeginMovePart(true);
  p.floating.AddMovePartOfs(kDragX, kDragY);
}
void Drop(TPage& p) { EventLayerMovePart(&p.hub, &p.floating); }
void MoveCancel(TPage& p) { p.floating.CancelMovePart(); }
void TransformBegin(TPage& p) { p.floating.BeginTransform(); }
void TransformChanged(TPage& p) {
  p.floating.BeginTransform();
  p.Transformed();
}
void TransformApply(TPage& p) { EventLayerTransform(&p.hub, &p.floating, kTexmapBilinear); }
void TransformCancel(TPage& p) { p.floating.CancelTransform(); }
void SinglesLift(TPage& p) {
  for (int i = 0; i < kFolderLayers; ++i) p.Single(i).BeginMovePart(true);
}
void SinglesDragged(TPage& p) {
  for (int i = 0; i < kFolderLayers; ++i) {
    CMangaViewFloating& f = p.Single(i);
    f.BeginMovePart(true);
    f.AddMovePartOfs(kDragX, kDragY);
  }
}
void SinglesDrop(TPage& p) {
  // A committed drop redraws the canvas too (0x100); a part put back does not.
  for (int i = 0; i < kFolderLayers; ++i)
    p.dropsRecorded += (EventLayerMovePart(&p.hub, &p.Single(i)) & fuCanvasView) != 0;
}

const TCase kCases[] = {
    {"lift/32bit", kLayer32bpp, Nothing, Lift, Floats},
    {"drop/32bit", kLayer32bpp, Dragged, Drop, Recorded},
    {"move_cancel/32bit", kLayer32bpp, Dragged, MoveCancel, PutBack},
    {"transform_begin/32bit", kLayer32bpp, Nothing, TransformBegin, Floats},
    {"transform_apply/32bit", kLayer32bpp, TransformChanged, TransformApply, Recorded},
    {"transform_cancel/32bit", kLayer32bpp, TransformChanged, TransformCancel, PutBack},
    {"lift/8bit", kLayer8bpp, Nothing, Lift, Floats},
    {"drop/8bit", kLayer8bpp, Dragged, Drop, Recorded},
    {"lift/1bit", kLayer1bpp, Nothing, Lift, Floats},
    {"drop/1bit", kLayer1bpp, Dragged, Drop, Recorded},
    {"lift/folder", kLayerFolder, Nothing, Lift, Floats},
    {"lift/3singles", kLayerFolder, Nothing, SinglesLift, SinglesFloat},
    {"drop/folder", kLayerFolder, Dragged, Drop, Recorded},
    {"drop/3singles", kLayerFolder, SinglesDragged, SinglesDrop, SinglesRecorded},
};

// The folder's part against the three single parts: press and release.
struct TRatio {
  const char* what;
  const char* folder;
  const char* singles;
};
const TRatio kRatios[] = {
    {"press (lift)", "lift/folder", "lift/3singles"},
    {"release (drop)", "drop/folder", "drop/3singles"},
};

// One repetition: a fresh page made ready (not timed), the case, and its check.
void RunCase(benchmark::State& state, const TCase* c) {
  auto page = std::make_unique<TPage>(c->type);
  c->prepare(*page);
  const long faults = MinorFaults();
  for (auto _ : state) {
    c->timed(*page);
    benchmark::ClobberMemory();
  }
  state.counters["faults"] = static_cast<double>(MinorFaults() - faults);
  if (!c->done(*page)) state.SkipWithError("the case did not end as the artist's gesture does");
  page.reset();
}

void Register(const TCase& c, int repetitions) {
  benchmark::RegisterBenchmark(c.name, RunCase, &c)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}


constexpr char kFirstFlag[] = "--first_run=";
constexpr int kFirstRuns = 5;

// A child's one run: the page made, the case once, "ms faults" printed.
int FirstRunChild(const std::string& name) {
  const TCase* found = nullptr;
  for (const TCase& c : kCases)
    if (name == c.name) found = &c;
  if (!found) {
    std::fprintf(stderr, "no case %s\n", name.c_str());
    return 2;
  }
  int argc = 1;
  char self[] = "floating_bench";
  char* argv[] = {self, nullptr};
  benchmark::Initialize(&argc, argv);
  Register(*found, 1);
  MakeInk(found->type);
  CBestReporter reporter(false);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto it = reporter.best.find(name);
  if (reporter.failed || it == reporter.best.end()) return 1;
  std::printf("%.4f %.0f\n", it->second, reporter.faults[name]);
  return 0;
}

bench::TFirst BestFirstRun(const std::string& name) { return bench::BestFirstRun(kFirstFlag, name, kFirstRuns); }

void PrintRatios(const CBestReporter& reporter, const std::map<std::string, bench::TFirst>& firsts) {
  std::printf("\n%-24s %12s %12s\n", "folder / three singles", "best", "first run");
  for (const TRatio& r : kRatios) {
    auto f = reporter.best.find(r.folder), s = reporter.best.find(r.singles);
    if (f == reporter.best.end() || s == reporter.best.end()) continue;
    char firstText[32] = "-";
    auto ff = firsts.find(r.folder), fs = firsts.find(r.singles);
    if (ff != firsts.end() && fs != firsts.end() && ff->second.ms > 0.0 && fs->second.ms > 0.0)
      std::snprintf(firstText, sizeof firstText, "%.2f", ff->second.ms / fs->second.ms);
    std::printf("%-24s %12.2f %12s\n", r.what, f->second / s->second, firstText);
  }
}

void PrintTable(const CBestReporter& reporter) {
  std::printf("\n%-24s %10s %12s %11s %13s %13s\n", "case", "best ms", "first ms", "first/best",
              "fresh pages", "(best run)");
  std::map<std::string, bench::TFirst> firsts;
  for (const TCase& c : kCases) {
    auto b = reporter.best.find(c.name);
    if (b == reporter.best.end()) continue;
    const bench::TFirst first = BestFirstRun(c.name);
    firsts[c.name] = first;
    char firstText[32] = "-", ratioText[32] = "-", faultsText[32] = "-";
    if (first.ms > 0.0) {
      std::snprintf(firstText, sizeof firstText, "%.1f", first.ms);
      std::snprintf(ratioText, sizeof ratioText, "%.2f", first.ms / b->second);
      std::snprintf(faultsText, sizeof faultsText, "%.0f", first.faults);
    }
    std::printf("%-24s %10.1f %12s %11s %13s %13.0f\n", c.name, b->second, firstText, ratioText, faultsText,
                reporter.faults.at(c.name));
  }
  std::printf(
      "(best: the best of %d repetitions on a fresh page each; first: one run in a fresh process, the\n"
      " best of %d; fresh pages: the pages of memory the first run and the best run wrote for the\n"
      " first time)\n",
      kRepetitions, kFirstRuns);
  PrintRatios(reporter, firsts);
}

}  // namespace
}  // namespace sarn

int main(int argc, char** argv) {
  using namespace sarn;
  StartWithHugePageHeap(argv);
  if (argc == 2 && std::strncmp(argv[1], kFirstFlag, std::strlen(kFirstFlag)) == 0)
    return FirstRunChild(argv[1] + std::strlen(kFirstFlag));
  std::vector<char*> given(argv, argv + argc);
  const bool pinned = std::getenv(kPinnedEnv) != nullptr;
  benchmark::Initialize(&argc, argv);
  for (const TCase& c : kCases) Register(c, kRepetitions);
  // The ink is made before anything is timed.
  MakeInk(kLayerFolder);
  std::printf(
      "== a half-page selection lifted, dropped and transformed on an inked A4 page, %s, heaps in %s pages\n",
      bench::CoresLabel().c_str(), HeapInHugePages() ? "huge" : "4 KiB");
  bool failed = false;
  {
    CBestReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    failed = reporter.failed;
  }
  benchmark::Shutdown();
  if (!pinned && !bench::RunSelfOnTwoCores(static_cast<int>(given.size()), given.data(), kPinnedEnv)) {
    std::printf("(the run on two cores could not be made)\n");
  }
  return failed ? 1 : 0;
}
