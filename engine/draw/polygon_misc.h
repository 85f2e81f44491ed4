#pragma once
// Point-in-polygon tests and the per-row work of the polygon fills on flat 32-bit
// images. The row functions draw one image row y from the crossings of an edge list
// whose side information is valid; the row drivers (fill_polygon.h) pick the edges
// near each row and call them.
//
// The mask rows: alpha below 255 under the non-zero rule, and every oversampled row,
// first draw their spans as coverage into a scratch 8-bit mask (at least the image's
// width, 4 rows, all zero) and then composite the mask once, so that a pixel shared
// by spans that meet is blended once. Every mask byte written for a row is read and
// reset to 0 before the row ends.

#include <vector>

#include "engine/draw/poly_sides.h"
#include "engine/draw/polygon_info.h"
#include "engine/raster/vector2.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CPolygonMisc {
 public:
  using V = CVector2<double>;

  // Whether the edge a-b meets the closed interval [y, y + h] vertically.
  static bool InEdge(const V* a, const V* b, int y, int h);

  // Pixels min(x0, x1) .. max(x0, x1) of row y, clipped, each blended over its own
  // alpha at opacity alpha. False when the row or the span misses the image.
  static bool DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 c, unsigned char alpha);
  // The span between x0 and x1 with each pixel weighted by the part of the span
  // inside it (and inside the image). False when the row or the span misses the image.
  static bool DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 c, unsigned char alpha);

  // Whether some pair of consecutive points (the closing pair excluded) has x
  // strictly between their x values or y strictly between their y values.
  static bool RangePolygon(const std::vector<V>& pts, int x, int y);
  // Even-odd and non-zero tests of the integer point (x, y) against the closed
  // contour, sampled just below the top of its pixel row; span ends count as inside.
  static bool InsidePolygon(const std::vector<V>& pts, int x, int y);
  static bool InsidePolygonNZ(const std::vector<V>& pts, int x, int y);

  // One row y of a fill. A null image or info draws nothing. The mask forms draw
  // nothing when the mask is smaller than the image's width x 4 or when y is outside
  // the image.
  static void Fill(CImage32* img, int y, TBpp32 c, unsigned char alpha, CPolygonInfo* info,
                   const CPolySides& sides);
  static void FillNZ(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                     CPolygonInfo* info, const CPolySides& sides);
  static void FillOS(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                     CPolygonInfo* info, const CPolySides& sides);
  static void FillNZOS(CImage32* img, CImage8& mask, int y, TBpp32 c, unsigned char alpha,
                       CPolygonInfo* info, const CPolySides& sides);
};

}  // namespace sarn
