/*
 * Times a canvas view's redraw under switched document settings and prints each result through the
 * sink. UpdateViewM builds the merged-image cache, then times four redraws that cross the
 * worker-threads switch with the cache switch. UpdateViewSC runs the UV scroll-cache series once
 * single-threaded and once multi-threaded. CViewBenchSettings reads the system's threads flag and
 * the merged cache's enabled flag when it is made and writes them back when it goes, so a series
 * changes them only within its scope. ViewUpdateBench makes a headless 3000 x 3000 canvas, strokes
 * it, and runs both series with no window.
 */
#include "engine/headless/dev_bench_view.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/headless/dev_bench_clock.h"
#include "engine/headless/manga_mobile.h"
#include "engine/headless/stroke_replay.h"
#include "engine/headless/tool_restore.h"
#include "engine/input/manga_tool.h"
#include "engine/ops/event_fill_brush.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view.h"

namespace sarn {
namespace {

// The redraws read the tick directly around the one call.
void TimeUpdateView(const TBenchSink& sink, const char* label, CMangaView* view, ViewWindow window) {
  // The elapsed ticks are cut to their low 32 bits and then widened, so each line carries a
  // non-negative count below 2^32.
  const uint64_t start = NTick();
  view->UpdateView(window);
  sink(DevBenchLine(label, static_cast<int64_t>(static_cast<uint32_t>(NTick() - start))));
}

// Null when the view has no document; every caller checks the result before using it.
CMangaSystem* ViewSystem(CMangaView* view) { return view->document ? view->document->system : nullptr; }

// The settings the series switch, put back however they end.
class CViewBenchSettings {
 public:
  // Either pointer may be null, with no document or no merged cache. A saved flag is read only
  // through a pointer that exists, and the destructor writes back only those flags.
  explicit CViewBenchSettings(CMangaView* view)
      : system_(ViewSystem(view)), merged_(view->document ? view->document->merged.get() : nullptr) {
    if (system_) multiThread_ = system_->multiThread;
    if (merged_) cache_ = merged_->enabled;
  }
  ~CViewBenchSettings() {
    if (system_) system_->multiThread = multiThread_;
    if (merged_) merged_->enabled = cache_;
  }
  CViewBenchSettings(const CViewBenchSettings&) = delete;
  CViewBenchSettings& operator=(const CViewBenchSettings&) = delete;

  void MultiThread(bool on) {
    if (system_) system_->multiThread = on;
  }
  void Cache(bool on) {
    if (merged_) merged_->enabled = on;
  }
  // Null without a document or merged cache; BuildMergedCache returns at once on null.
  CMangaEngineMerged* Merged() const { return merged_; }

 private:
  CMangaSystem* system_;
  CMangaEngineMerged* merged_;
  bool multiThread_ = false;
  bool cache_ = false;
};

// Builds the merged cache tile by tile. A tile the allocator refuses stays stale,
// so the calls are bounded by the tile count rather than run until complete.
void BuildMergedCache(CMangaEngineMerged* merged) {
  if (!merged) return;
  // One call more than there are validity entries: with 120 entries the loop makes at most 121
  // calls, and it stops sooner at the first BuildMerged that returns true.
  const size_t limit = merged->valid.size() + 1;
  int percent = 0;
  for (size_t i = 0; i < limit && !merged->BuildMerged(percent); ++i) {
  }
}

}  // namespace

void UpdateViewM(const TBenchSink& sink, CMangaView* view, ViewWindow window) {
  if (!view || !view->document) {
    sink("No Active Child");
    return;
  }
  {
    // Scoped to this block, so both flags are back to their saved values before the final redraw
    // below.
    CViewBenchSettings settings(view);
    settings.Cache(true);
    // This clock spans the whole build loop, not a single call.
    const uint64_t start = NTick();
    BuildMergedCache(settings.Merged());
    sink(DevBenchLine("merged: ", static_cast<int64_t>(static_cast<uint32_t>(NTick() - start))));

    // Each pair times the redraw with the cache off, then on, with the threads setting held
    // between them.
    settings.MultiThread(false);
    settings.Cache(false);
    TimeUpdateView(sink, "no cache: ", view, window);
    settings.Cache(true);
    TimeUpdateView(sink, "cached: ", view, window);

    settings.MultiThread(true);
    settings.Cache(false);
    TimeUpdateView(sink, "no cache (MT): ", view, window);
    settings.Cache(true);
    TimeUpdateView(sink, "cached (MT): ", view, window);
  }
  // Drawn with the caller's own settings restored, so the window is left showing the usual result.
  view->UpdateView(window);
}

void UV(const TBenchSink& sink, CMangaView* view, ViewWindow window) {
  if (!view) return;
  // Marks the whole view dirty before the first timing; the two "SC" redraws follow with nothing
  // marked in between.
  view->AddDirty();
  TimeUpdateView(sink, "No SC: ", view, window);
  TimeUpdateView(sink, "SC: ", view, window);
  TimeUpdateView(sink, "SC: ", view, window);
  CMangaSystem* system = ViewSystem(view);
  if (system) system->scrollCache = false;
  TimeUpdateView(sink, "SC Disabled: ", view, window);
  // Set to true, not to whatever it was before the series.
  if (system) system->scrollCache = true;
}

void UpdateViewSC(const TBenchSink& sink, CMangaView* view, ViewWindow window) {
  if (!view || !view->document) {
    sink("No Active Child");
    return;
  }
  // Refused before any setting changes, so nothing needs restoring.
  if (view->document->VisibleVectorObjectNum() > 0) {
    sink("Bad Test Data");
    return;
  }
  // Restores only the threads flag on return; UV handles the scroll-cache switch itself.
  CViewBenchSettings settings(view);
  settings.MultiThread(false);
  sink("Single Thread");
  UV(sink, view, window);
  sink(std::string());
  settings.MultiThread(true);
  sink("Multi Thread");
  UV(sink, view, window);
}

bool ViewUpdateBench(const TBenchSink& sink) {
  constexpr int kSide = 3000;
  CMangaMobile mobile;
  // A canvas window's client area on a common screen.
  mobile.OnResize(1600, 1000);
  // The application switches the scroll cache on at start-up.
  mobile.System->scrollCache = true;
  // Replaces the facade's initial canvas; on failure the benchmark prints one line and stops.
  if (!mobile.CanvasNew(kSide, kSide)) {
    sink("UpdateView: allocation failed");
    return false;
  }
  // Centred on the canvas middle, (1500, 1500).
  mobile.View->SetViewCenter(kSide / 2.0, kSide / 2.0);
  {
    // Something to compose: the stroke benchmark's arc with a wide pen.
    CToolRestore restore;
    // The restore object puts the user's tool back when this block ends, after the stroke has been
    // filled.
    MangaTool().SetBrushNormal();
    mobile.Control->BrushNormal()->width = 500.0;
    std::vector<CVector2<double>> path;
    SetStroke(path, 200);
    EventFillBrush(mobile.Event, path, false, true);
  }
  // A null window: the view redraws with nowhere to show it.
  UpdateViewM(sink, mobile.View, nullptr);
  sink(std::string());
  UpdateViewSC(sink, mobile.View, nullptr);
  return true;
}

}  // namespace sarn
