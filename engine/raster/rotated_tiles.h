#pragma once
// The turn of a whole tiled image by any angle, as a layer's rotation makes it:
// the pixels BltRotSlow (blt_rot.h) leaves in an empty width x height box at scale
// 1 and axis factors (1, 1), with the source centre (source width / 2, source
// height / 2) at the box's centre, bilinear with `interpolate` (the 1-bit image
// always takes the nearest pixel), followed by Optimize, then placed into out.
//
// It is made on the worker threads, a tile row per chunk: a tile whose source area
// holds no stored tile is not visited, and every other tile samples a flat copy of
// its own source area and is stored whole, or not at all when Optimize would drop
// it. The tiles are made on a grid shifted right and down by (phaseX, phaseY),
// 0 .. 127, the grid of the image the caller places them in, so that they reach it
// by whole tiles; what Optimize drops is dropped in the box's own grid as well as in
// out's.
//
// place is called once the turn is whole, with the bounds of its non-zero pixels in
// box coordinates (as AllocatedRectDetail of the box gives them; null when nothing
// is left): it sizes out (empty) and gives the shift from the box's pixel (X, Y) to
// out's (X + phaseX + shiftX, Y + phaseY + shiftY), shiftX and shiftY multiples of
// 128; false when out could not be sized. RotatedTiles is false when memory ran short
// (noted as a shortage; out is then to be dropped). Progress goes out between rounds
// of tile rows and cannot cancel. maxThreads above 0 limits the threads (1: the
// caller alone), for tests.

#include <functional>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

using TRotatedPlace = std::function<bool(const NRECT& bounds, int* shiftX, int* shiftY)>;

bool RotatedTiles(const CImageTile32& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile32& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads = 0);
bool RotatedTiles(const CImageTile8& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile8& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads = 0);
bool RotatedTiles(const CImageTile1& src, double angle, bool interpolate, int width, int height, int phaseX,
                  int phaseY, CImageTile1& out, const TRotatedPlace& place, ProgressCallback progress,
                  int maxThreads = 0);

}  // namespace sarn
