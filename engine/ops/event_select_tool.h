#pragma once
// The select tool's shapes and its magic wand. Each combines its shape with the
// active selection by op (0 new, 1 add, 2 subtract), records one undo step named
// after the shape and the mode, and refreshes the selection like the selection
// commands. A degenerate rectangle or ellipse clears a non-empty selection instead.

#include <vector>

#include "engine/raster/vector2.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// (x, y, w, h): the dragged rectangle in document pixels (w, h negative when dragged
// left or up); (sw, sh): its size along the screen's axes.
void EventSelectRect(CMangaEvent* event, double x, double y, double w, double h, double sw, double sh, int op);
void EventSelectEllipse(CMangaEvent* event, double x, double y, double w, double h, double sw, double sh, int op);
// Empties the list when done.
void EventSelectPolygon(CMangaEvent* event, std::vector<CVector2<double>>& points, int op);
// The region around the clicked pixel on the composite or the active layer, grown
// by grow pixels; a click outside the reference changes nothing.
void EventSelectWand(CMangaEvent* event, int x, int y, int op, int grow, ProgressCallback progress);

}  // namespace sarn
