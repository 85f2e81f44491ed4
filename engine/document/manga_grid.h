#pragma once
// The user grid of the canvas views, kept inside the engine settings and read by the
// point snap.

#include <cstdint>

namespace sarn {

struct CMangaGrid {
  int32_t gridUnit = 1;  // 0 pixels, 1 centimetres, 2 the third unit of the grid dialog
  bool gridShow = true;
  int32_t gridPixelX = 100;  // step in pixels
  int32_t gridPixelY = 100;
  double gridCmX = 1.0;  // step in centimetres
  double gridCmY = 1.0;
};

}  // namespace sarn
