#pragma once
// A change to part of a large tiled image, made aside and put in by exchanging tiles.
// Copies of the tiles the change touches are made in an image of the same grid, the
// change is made there, and then the two images exchange those tiles, which
// allocates nothing once both hold their rows of the tile table. So the image never
// holds half a change, a shortage while the copies are made leaves it as it was, and
// the image given back holds the tiles from before, ready to be exchanged back.

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

// Tile columns [c0, c1) and rows [r0, r1) of a grid.
struct TTileRange {
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  bool Empty() const { return c1 <= c0 || r1 <= r0; }
  bool operator==(const TTileRange&) const = default;
};

// The tiles of image's grid that rect (image pixels) touches.
template <class T>
TTileRange TilesOver(const T& image, const NRECT& rect);

// The tiles of both ranges and every tile between them.
TTileRange TileRangeUnion(const TTileRange& a, const TTileRange& b);

// out becomes an image of image's grid holding copies of image's tiles over range
// and no others; false, with out empty, when they ran short (the shortage noted).
template <class T>
bool TilesAside(const T& image, const TTileRange& range, T& out);

// Whether out holds a tile outside range (a change made there reached beyond it).
template <class T>
bool HasTileOutside(const T& out, const TTileRange& range);

// Whether a and b share a grid and both hold their rows of the tile table over
// range, made where missing; after true, SwapTiles over range allocates nothing.
template <class T>
bool TileRowsHeld(T& a, T& b, const TTileRange& range);

// Exchanges the tiles of a and b over range (TileRowsHeld first).
template <class T>
void SwapTiles(T& a, T& b, const TTileRange& range);

}  // namespace sarn
