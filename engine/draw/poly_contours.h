#pragma once
// Building the edge list of a polygon fill from point lists: each contour is closed
// on itself, edges that lie wholly above or below the image are left out, and the
// rows the points span are measured.

#include <vector>

#include "engine/draw/poly_sides.h"
#include "engine/raster/vector2.h"

namespace sarn {

// The rows of a point list: the first point sets both ends to trunc(y), a later
// point lower than minY (compared as doubles) sets minY to trunc(y), one higher than
// maxY sets maxY. Saturated so that huge coordinates stay far from int overflow.
struct TPolyRowExtent {
  bool any = false;
  int minY = 0;
  int maxY = 0;
  void Add(double y);
};

// Whether every coordinate is finite. Point lists come from files and scripts; NaN
// or infinite points have no place in a fill.
bool PolyPointsFinite(const std::vector<CVector2<double>>& pts);

// Appends the edges pts[i] -> pts[i + 1] and the closing edge, except those with both
// ends above row 0 or both below height, and adds every point to extent.
void AddPolyContour(CPolySides& sides, const std::vector<CVector2<double>>& pts, int height,
                    TPolyRowExtent& extent);

}  // namespace sarn
