#pragma once
// How many tiles of a sparse image hold storage (TileCount is the size of the grid).

#include "engine/raster/image_tile.h"

namespace sarn {

template <class TTile>
int AllocatedTileCount(const TTile& tile) {
  int n = 0;
  for (int r = 0; r < tile.Rows(); ++r) {
    for (int c = 0; c < tile.Cols(); ++c) {
      if (tile.TileGet(c, r)) ++n;
    }
  }
  return n;
}

template <class TTile>
bool HasAllocatedTile(const TTile& tile) {
  for (int r = 0; r < tile.Rows(); ++r) {
    for (int c = 0; c < tile.Cols(); ++c) {
      if (tile.TileGet(c, r)) return true;
    }
  }
  return false;
}

}  // namespace sarn
