#pragma once
// Flips of a rectangle's content in place: Mirror left-right, row by row; UpsideDown
// top-bottom, column by column. The rectangle is clipped to the image first (a null
// pointer stands for the whole image), so the one-row or one-column buffer always
// fits. Tiled images read missing tiles as zero and never get a tile for a zero.
// Progress is reported once per row (Mirror) or column (UpsideDown) and cannot
// cancel.

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

void Mirror(CImage32* image, const NRECT* rect, ProgressCallback progress);
void Mirror(CImage8* image, const NRECT* rect, ProgressCallback progress);
void Mirror(CImageTile32* image, const NRECT* rect, ProgressCallback progress);
void Mirror(CImageTile8* image, const NRECT* rect, ProgressCallback progress);
void Mirror(CImageTile1* image, const NRECT* rect, ProgressCallback progress);

void UpsideDown(CImage32* image, const NRECT* rect, ProgressCallback progress);
void UpsideDown(CImage8* image, const NRECT* rect, ProgressCallback progress);
void UpsideDown(CImageTile32* image, const NRECT* rect, ProgressCallback progress);
void UpsideDown(CImageTile8* image, const NRECT* rect, ProgressCallback progress);
void UpsideDown(CImageTile1* image, const NRECT* rect, ProgressCallback progress);

}  // namespace sarn
