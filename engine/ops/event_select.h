#pragma once
// The selection commands: each records one undo step of the whole mask with the
// selection's kind, changes the mask, rebuilds the marching-ants outline, sets the
// new kind and refreshes the selection's levels, its baseline copy and the view.
// All do nothing while the document lock is held; the long ones hold it themselves.

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

void EventSelectClear(CMangaEvent* event);
void EventSelectAll(CMangaEvent* event);
void EventSelectInverse(CMangaEvent* event);
// Grow, shrink or blur the selection by n pixels.
void EventSelectExtend(CMangaEvent* event, int n, ProgressCallback progress);
void EventSelectShrink(CMangaEvent* event, int n, ProgressCallback progress);
void EventSelectGauss(CMangaEvent* event, int n, ProgressCallback progress);
// The exact bounding rectangle of the selected pixels at 255.
void EventSelectRectize(CMangaEvent* event, ProgressCallback progress);
// The selection from a layer's pixels (alpha, value or bits); add keeps the larger
// value. A missing or vector layer records nothing.
void EventSelectImportLayer(CMangaEvent* event, int layerIndex, int mode, bool add, ProgressCallback progress);
// Every fully opaque composite pixel of exactly the foreground colour.
void EventSelectForeColor(CMangaEvent* event);
// Moves the mask by whole pixels; what leaves the canvas is lost.
void EventSelectMove(CMangaEvent* event, int dx, int dy);

// The exact bounds of the non-zero pixels; null when there are none (also when
// tiles exist that hold only zeros).
template <class T>
NRECT ExactBounds(const T& img) {
  const NRECT r = img.AllocatedRectDetail();
  if (r == NRECT(0, 0, 1, 1) && T::IsZero(img.PixelGet(0, 0))) return NRECT();
  return r;
}

}  // namespace sarn
