#pragma once
// The brush drawn along a whole point list in one go, recorded as one undo step
// "Brush (Shape)", as if the stroke had been drawn at pressure 1.0: straight lines,
// polylines, polygons and curves of the brush tool and the snap-ruler commands.

#include <vector>

#include "engine/brush/stroke_point.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CMangaEvent;

// The stroke points (moved by minus the layer offset) and the parameter range to
// draw: two points give one point every 0.5 pixel from the first (the second not
// included) at pressure 1; more points are densified through a Catmull-Rom curve
// with smooth, and with taper ramp up over the first 40 % and down over the last.
std::vector<TStrokePoint> BrushShapePoints(const std::vector<CVector2<double>>& points, bool taper, bool smooth,
                                           int ofsx, int ofsy, int* range);

// Fewer than two points, a held document lock, a hidden or locked layer or no brush
// do nothing. The list is read, not changed.
void EventFillBrush(CMangaEvent* event, const std::vector<CVector2<double>>& points, bool taper, bool smooth);

// Developer aid: plots the Catmull-Rom densified points of the list in opaque black
// on a 32-bit active layer (no undo record; the flags are not used).
void EventFillBrush_Debug(CMangaEvent* event, const std::vector<CVector2<double>>& points, bool, bool);

}  // namespace sarn
