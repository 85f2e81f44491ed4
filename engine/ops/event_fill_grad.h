#pragma once
// The gradation tool's operation: a gradient from the foreground to the background
// colour between two points over the selection (or the whole layer) of the active
// layer, one undo step "Gradation". It is rendered into the undo baseline copy first,
// so a cancel leaves the layer untouched.

#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// Document pixels; equal points do nothing. Holds the document lock while it runs.
void EventFillGrad(CMangaEvent* event, int x0, int y0, int x1, int y1, ProgressCallback progress);

}  // namespace sarn
