#pragma once
// The stroke benchmark: a radius-1200 arc of 200 points drawn on a 3000 x 3000
// headless canvas with a 500-pixel brush, first as one brush shape (pen, again over
// itself, airbrush), then as mouse strokes through the event hub with the view's
// redraw at three zooms and on a 1-bit layer, with and without a selection.

#include "engine/headless/dev_bench_sink.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaMobile;

// The radius-500 pen stroke's canvas and path, as the benchmark makes them.
constexpr int kStrokeBenchSide = 3000;
constexpr int kStrokeBenchPoints = 200;
constexpr double kStrokeBenchWidth = 500.0;

// Prints 14 lines, two of them empty; the view shows its redraws on window (null:
// none). The user's current tool is back afterwards. False, with the last line
// "<label>allocation failed", when a canvas could not be made.
bool StrokeBench(const TBenchSink& sink, ViewWindow window = nullptr);
// The same on a given facade, which keeps the last canvas for a caller to look at.
bool StrokeBench(const TBenchSink& sink, ViewWindow window, CMangaMobile& mobile);

}  // namespace sarn
