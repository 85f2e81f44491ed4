#pragma once
// Mosaic of tiled images: every cell of a cw x ch grid aligned to the image origin
// becomes the cell's average. On 32-bit images colour is weighted by alpha and
// alpha is the plain mean, so transparent pixels lend no colour. Every cell that
// touches the filter rectangle is rewritten, and the row and column of cells after
// it. With a selection mask, mode 0 blends each pixel by its own mask value; mode 1
// replaces a cell whole when its mean mask value is at least 1, else leaves it.

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// src is a copy of dst taken before the call (the average reads it, the blend
// reads it for the unmosaicked pixel). Cell sizes of 0 or less change nothing.
// Always true.
bool Mosaic(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int cw, int ch, int mode);
bool Mosaic(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int cw, int ch, int mode);

}  // namespace sarn
