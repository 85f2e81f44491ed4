#pragma once
// The view-update benchmarks: the redraw of a canvas view timed with and without
// the document's merged-image cache and worker threads ("UpdateView M"), and with
// and without its scroll cache ("UpdateView SC"). They take the view they time,
// with the window it shows on; the command line times a headless canvas.

#include "engine/headless/dev_bench_sink.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

// Five timings after the merged cache's build; "No Active Child" without a view.
// The cache switch and the threads setting are restored, then the view redrawn.
void UpdateViewM(const TBenchSink& sink, CMangaView* view, ViewWindow window);

// The scroll-cache series single-threaded, then multi-threaded. "No Active Child"
// without a view, "Bad Test Data" for a document with a visible vector object.
void UpdateViewSC(const TBenchSink& sink, CMangaView* view, ViewWindow window);

// One scroll-cache series: the redraw without the cache, twice from it, then with
// the cache switched off; the switch is on afterwards.
void UV(const TBenchSink& sink, CMangaView* view, ViewWindow window);

// Both series on a headless 3000 x 3000 canvas with a brush stroke on it, an
// empty line between them. False when the canvas could not be made.
bool ViewUpdateBench(const TBenchSink& sink);

}  // namespace sarn
