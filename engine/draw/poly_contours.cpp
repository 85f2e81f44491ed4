/*
 * Checks point lists for non-finite coordinates and turns each contour into fill edges, dropping
 * edges wholly off the image rows while still recording every point's row in the extent.
 */
#include "engine/draw/poly_contours.h"

#include <cmath>

#include "engine/draw/poly_crossings.h"

namespace sarn {

void TPolyRowExtent::Add(double y) {
  if (!any) {
    any = true;
    minY = maxY = PolyTrunc(y);
    return;
  }
  if (y < minY) minY = PolyTrunc(y);
  if (y > maxY) maxY = PolyTrunc(y);
}

bool PolyPointsFinite(const std::vector<CVector2<double>>& pts) {
  for (const CVector2<double>& p : pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

void AddPolyContour(CPolySides& sides, const std::vector<CVector2<double>>& pts, int height,
                    TPolyRowExtent& extent) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2<double>& a = pts[i];
    // The last point pairs with pts[0], closing the contour; a single point gives one edge from
    // itself to itself.
    const CVector2<double>& b = pts[i + 1 < n ? i + 1 : 0];
    extent.Add(a.y);
    if (a.y < 0.0 && b.y < 0.0) continue;
    if (a.y > height && b.y > height) continue;
    sides.Add(&a, &b);
  }
}

}  // namespace sarn
