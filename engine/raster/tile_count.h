#pragma once
// How many tiles of a sparse image hold storage, walking the grid (TileCount is the
// size of the grid, not the number of allocated tiles).

#include <cstdint>

namespace sarn {

template <class TTile>
int64_t AllocatedTiles(const TTile& image) {
  int64_t n = 0;
  for (int r = 0; r < image.Rows(); ++r) {
    for (int c = 0; c < image.Cols(); ++c) n += image.TileBits(c, r) != nullptr ? 1 : 0;
  }
  return n;
}

// Whether any tile holds storage; stops at the first.
template <class TTile>
bool HasAllocatedTile(const TTile& image) {
  for (int r = 0; r < image.Rows(); ++r) {
    for (int c = 0; c < image.Cols(); ++c) {
      if (image.TileBits(c, r)) return true;
    }
  }
  return false;
}

}  // namespace sarn
