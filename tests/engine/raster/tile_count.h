#pragma once
// The tile count the raster tests compare against: the tiles that hold storage.

#include "engine/raster/tile_count.h"

namespace sarn {

template <class T>
int CountTiles(const T& img) {
  return static_cast<int>(AllocatedTiles(img));
}

}  // namespace sarn
