#pragma once
// What every raster filter is told besides its own parameters: the area to work
// on, the selection mask that scales the effect, and whom to tell about progress.

#include <cstdint>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

struct CFilterInfo {
  // Null: no progress is shown.
  ProgressCallback callback = nullptr;
  // The area to filter, in the target image's own pixels.
  NRECT rect;
  // Selection mask (not owned); null filters the whole rectangle at full strength.
  const CImageTile8* mask = nullptr;
  // Added to an image position to find its mask pixel (the layer's offset).
  int32_t ofsx = 0;
  int32_t ofsy = 0;

  // The mask value of image pixel (x, y): 0 outside the mask or on a missing mask
  // tile. Only meaningful when mask is set.
  int MaskAt(int x, int y) const;
};

// The tiles a tile-walking filter visits for rectangle r: tx = r.x / 128 and
// ty = r.y / 128 (truncated toward zero), tw = (r.w + 127) / 128 + 2 and
// th = (r.h + 127) / 128 + 2; the two extra columns and rows cover rectangles that
// do not start on a tile edge.
void GetFilterRange(const NRECT* r, int& tx, int& ty, int& tw, int& th);

}  // namespace sarn
