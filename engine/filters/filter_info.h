#pragma once
// The parameters every tiled filter takes: where to work, through which selection
// mask, and where to report progress.

#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

struct CFilterInfo {
  ProgressCallback progress = nullptr;
  NRECT rect;  // the target rectangle, in the filtered image's coordinates
  // The selection mask (null: none); its value scales the effect. A filter reads it
  // at (x + maskOfsX, y + maskOfsY) for target pixel (x, y).
  CImageTile8* mask = nullptr;
  int maskOfsX = 0;
  int maskOfsY = 0;
};

}  // namespace sarn
