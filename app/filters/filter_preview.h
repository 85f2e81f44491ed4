#pragma once
// The two canvas previews of the filter dialogs. Each first rebuilds the canvas's
// work copy from the layer (so previews never pile up), runs the filter on the work
// tiles of the active layer's kind and redraws the canvas.

#include <functional>

#include "engine/ops/filter_road.h"

namespace sarn {

class TMDIChild;

// Over the visible area: for per-pixel filters, whose parameters are not scaled.
void PreviewVisible(TMDIChild* child, const TFilterRun& run);

// Over the visible part of the selection, under the wait cursor: `make` gets the
// work copy's level scale (1, 1/2, 1/4 ...) to multiply its lengths by, so that the
// preview looks like the result at the current zoom.
void PreviewSelection(TMDIChild* child, const std::function<TFilterRun(double scale)>& make);

}  // namespace sarn
