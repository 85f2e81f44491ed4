#pragma once
// The marching-ants outline of a selection mask: every unit edge between a selected
// (non-zero) and an unselected pixel, rebuilt only when the mask changes. The view
// maps and draws the edges with the mapping fields below; the outline lives beside
// the mask because the selection, its undo and the document transforms rebuild it.

#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

// One unit edge. Vertical: from (x, y) to (x, y + 1), between pixels (x - 1, y) and
// (x, y). Horizontal: from (x, y) to (x + 1, y), between pixels (x, y - 1) and (x, y).
struct TAntsData {
  int x = 0;
  int y = 0;
  bool vertical = false;

  bool operator==(const TAntsData&) const = default;
};

class CAnts {
 public:
  std::vector<TAntsData> segments;
  // Mapping the view sets before each draw.
  NRECT clipRect{0, 0, 99999, 99999};
  int maskWidth = 0;
  int maskHeight = 0;
  int offsetX = 0;
  int offsetY = 0;
  double angle = 0.0;
  double scale = 1.0;
  bool mirrored = false;

  // Rebuilds the outline from the mask; the canvas border closes it.
  void GetRegion(const CImageTile8* mask);
  // The outline of the rectangle alone, for a selection known to be exactly that
  // rectangle; the mask's values are not read.
  void GetRegionRect(const CImageTile8* mask, int x, int y, int w, int h);
  void Clear() { segments.clear(); }
  int Count() const { return static_cast<int>(segments.size()); }
};

}  // namespace sarn
