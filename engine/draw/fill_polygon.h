#pragma once
// Polygon fills on flat 32-bit images by scanline conversion: the even-odd rule
// (FillPolygon) and the non-zero winding rule (FillPolygonNZ), with optional
// anti-aliased span ends and four-fold vertical oversampling (CPolygonInfo).
//
// c is the colour (straight alpha, its own alpha counts) and alpha an extra opacity.
// A contour closes from its last point to its first; several contours passed
// together form one shape. Results: false when nothing can be drawn (too few points,
// non-finite points, a polygon wholly above or below the image, no scratch mask);
// true otherwise, also when a row had to be left out.

#include <vector>

#include "engine/draw/poly_sides.h"
#include "engine/draw/polygon_info.h"
#include "engine/raster/vector2.h"
#include "engine/raster/image32.h"

namespace sarn {

// Row drivers over rows yTop .. yBottom, clamped to the image. sides needs no side
// information; each row looks only at the edges of its 16-row window.
bool FillPolygon(CImage32* img, const CPolySides& sides, TBpp32 c, unsigned char alpha,
                 CPolygonInfo* info, int yTop, int yBottom);
bool FillPolygonNZ(CImage32* img, const CPolySides& sides, TBpp32 c, unsigned char alpha,
                   CPolygonInfo* info, int yTop, int yBottom);

// One contour (at least 3 points).
bool FillPolygon(CImage32* img, const std::vector<CVector2<double>>& pts, TBpp32 c, unsigned char alpha,
                 CPolygonInfo* info);
bool FillPolygonNZ(CImage32* img, const std::vector<CVector2<double>>& pts, TBpp32 c,
                   unsigned char alpha, CPolygonInfo* info);

// Several contours, each of at least 3 points; under the even-odd rule an inner
// contour makes a hole, under the non-zero rule the directions decide.
bool FillPolygon(CImage32* img, const std::vector<std::vector<CVector2<double>>>& contours, TBpp32 c,
                 unsigned char alpha, CPolygonInfo* info);
bool FillPolygonNZ(CImage32* img, const std::vector<std::vector<CVector2<double>>>& contours, TBpp32 c,
                   unsigned char alpha, CPolygonInfo* info);

}  // namespace sarn
