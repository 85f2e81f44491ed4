#pragma once
// A tiled image's pixels moved by whole pixels into another grid, as a layer move
// lays them out anew. Each tile of the result is built at once from the up to four
// tiles of the source under it, so nothing passes through the row cache, and tile
// rows of the result are built on the worker threads; where no source tile lies
// under a result tile nothing is read or made.

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

// Writes into dst, sized and without tiles, the pixels of src inside `area` (src
// pixels, inside src) moved by (dx, dy); every other pixel of dst stays zero. A tile
// of dst is kept only when it holds something: with dropClear as Optimize judges
// (a 32-bit tile of transparent pixels holds nothing), otherwise any byte that is
// not zero. False when a tile could not be had; dst then holds part of the result.
template <class TTile>
bool ShiftTilesInto(const TTile& src, const NRECT& area, int dx, int dy, bool dropClear, TTile& dst);

extern template bool ShiftTilesInto(const CImageTile32&, const NRECT&, int, int, bool, CImageTile32&);
extern template bool ShiftTilesInto(const CImageTile8&, const NRECT&, int, int, bool, CImageTile8&);
extern template bool ShiftTilesInto(const CImageTile1&, const NRECT&, int, int, bool, CImageTile1&);

}  // namespace sarn
