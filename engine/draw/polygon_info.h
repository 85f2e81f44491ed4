#pragma once
// Options of a polygon fill and the area it touched. A plain record: the caller sets
// the flags, nulls dirtyRect before the first fill and reads it afterwards; the fills
// only ever grow it, so it can collect several fills.

#include "engine/raster/rect.h"

namespace sarn {

struct CPolygonInfo {
  bool antialias = false;    // span ends drawn with their fractional coverage
  bool oversample = false;   // four sub-rows per row, coverage averaged
  bool skipOddRows = false;  // rows with y % 2 == 1 are left out (never negative rows)
  NRECT dirtyRect;           // grown by every drawn span; not clipped to the image
};

}  // namespace sarn
