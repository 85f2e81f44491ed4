#pragma once
// What the filter tests share: a filter context over a rectangle, and a comparison of
// two tiled images tile by tile (allocation included).

#include <cstring>

#include "engine/filters/filter_info.h"

namespace sarn::filter_test {

inline CFilterInfo Info(int x, int y, int w, int h) {
  CFilterInfo info;
  info.rect.Set(x, y, w, h);
  return info;
}

// True when both images allocate the same tiles with the same bytes.
template <class TTile>
bool Same(const TTile& a, const TTile& b) {
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* pa = a.TileBits(c, r);
      const unsigned char* pb = b.TileBits(c, r);
      if (!pa != !pb) return false;
      if (pa && std::memcmp(pa, pb, TTile::kTileBytes) != 0) return false;
    }
  return true;
}

}  // namespace sarn::filter_test
