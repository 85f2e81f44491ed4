#pragma once
// Several outline contours built at once: the band of a frame along a point list,
// filled with the even-odd rule so that the inner contour becomes a hole.

#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

class CShape2 {
 public:
  std::vector<std::vector<CVector2<double>>> contours;

  // Replaces the contours by the two edges of a band of the given width. Closed:
  // the outline itself and a contour `width` inside it, whichever way the outline
  // turns. Open: a band centred on the line. No points leave both contours empty.
  void Frame(const std::vector<CVector2<double>>& points, double width, bool closed);
};

}  // namespace sarn
