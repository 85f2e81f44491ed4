#pragma once
// Counts the tiles a tiled image has actually allocated, walking the grid itself
// rather than trusting the image's own bookkeeping.

namespace sarn {

template <class T>
int CountTiles(const T& img) {
  int n = 0;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) n += img.TileGet(c, r) != nullptr;
  }
  return n;
}

}  // namespace sarn
