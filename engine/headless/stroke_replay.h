#pragma once
// Strokes replayed through a facade's event hub as a user's mouse strokes: the
// benchmark's path, one stroke of points, and a whole stroke script.

#include <cstdint>
#include <vector>

#include "engine/headless/stroke_script.h"
#include "engine/raster/vector2.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaMobile;

// Three quarters of a circle of radius 1200 about (1500, 1500) in count points,
// from (1500, 2700) through (2700, 1500) and (1500, 300); empty for count <= 0.
void SetStroke(std::vector<CVector2<double>>& points, int count);

// One left-button stroke at pressure 1.0: a press at the first point, moves through
// the middle ones, a release at the last. The brush group of the timing table starts
// from zero.
void DrawStroke(ViewWindow window, CMangaMobile& mobile, const std::vector<CVector2<double>>& points);
// The same with each point's own pressure, and with a move onto the last point
// before the release, so that a script's stroke ends where its points end.
void DrawStroke(ViewWindow window, CMangaMobile& mobile, const std::vector<TScriptPoint>& points);

// Runs the script's commands on the facade. Strokes draw with the normal brush tool
// whatever the current tool is; the user's tool is back when this returns. With
// totals (17 entries), each stroke's brush timings and the other slots' totals at
// the end are added to it.
void ReplayScript(ViewWindow window, CMangaMobile& mobile, const TStrokeScript& script,
                  int64_t* totals = nullptr);

}  // namespace sarn
