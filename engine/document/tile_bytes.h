#pragma once
// Memory estimates of tiled images and mip chains for the layer palette and the
// undo history: the bytes of the allocated tiles (65536 for a 32-bit tile, 16384 for
// an 8-bit one, 2048 for a 1-bit one). 64-bit throughout, since a large document
// holds far more than 2 GiB of tiles.

#include <cstdint>

#include "engine/raster/tile_count.h"

namespace sarn {

template <class TTile>
int64_t TileBytes(const TTile& image) {
  return AllocatedTiles(image) * TTile::kTileBytes;
}

// Levels 1 .. 7 of a chain; the base is the owner's to count.
template <class TChain>
int64_t MipBytes(const TChain& chain) {
  int64_t bytes = 0;
  for (int k = 1; k <= TChain::kLevels; ++k) {
    if (const auto* level = chain.Level(k)) bytes += TileBytes(*level);
  }
  return bytes;
}

// A flat 32-bit buffer of width x height.
template <class TFlat>
int64_t FlatBytes32(const TFlat& image) {
  return int64_t{4} * image.width * image.height;
}

}  // namespace sarn
