#pragma once
// The bucket tool's operation: the region around the clicked pixel, found on the
// document composite ("Merged") or on the active layer's own pixels ("Active
// Layer"), optionally grown and anti-aliased, is painted with one colour on the
// active raster layer as one undo step "Fill (Bucket)".

#include "engine/raster/pixel.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// x, y: the clicked document pixel; colour 0 erases; grow: pixels to grow the region
// by (0 = none). A click outside the canvas does nothing and reads no pixel.
void EventFillBucket(CMangaEvent* event, int x, int y, TBpp32 color, int grow, ProgressCallback progress);

}  // namespace sarn
