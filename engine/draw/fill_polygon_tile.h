#pragma once
// Polygon fills on the sparse tiled images (32-, 8- and 1-bit): FillPolygon_ under
// the even-odd rule and FillPolygonNZ_ under the non-zero winding rule, with the
// edge list, options and span rules of the flat fills (fill_polygon.h).
//
// Where they differ from the flat fills: a non-oversampled row is sampled at the top
// of its pixels rather than the centre and draws its spans straight through the
// image's row cache; a row with 256 or more crossings ends the whole fill with false
// (rows drawn before stay); an oversampled sub-row with an odd count is drawn as far
// as its pairs go. Tiles come into being only where something is written; the
// oversampled composite creates no tile for a zero colour.
//
// T is CImageTile32, CImageTile8 or CImageTile1 (the instances built in
// fill_polygon_tile.cpp), and c its pixel value.

#include <vector>

#include "engine/draw/poly_sides.h"
#include "engine/draw/polygon_info.h"
#include "engine/raster/vector2.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Row drivers over rows yTop .. yBottom, kept within -1 .. height: the row above and
// the row below the image draw nothing but still grow dirtyRect.
template <class T>
bool FillPolygon_(T* img, const CPolySides& sides, typename T::PixelType c, unsigned char alpha,
                  CPolygonInfo* info, int yTop, int yBottom);
template <class T>
bool FillPolygonNZ_(T* img, const CPolySides& sides, typename T::PixelType c, unsigned char alpha,
                    CPolygonInfo* info, int yTop, int yBottom);

// One contour of at least 3 finite points; false as well when it lies wholly above
// or below the image.
template <class T>
bool FillPolygon_(T* img, const std::vector<CVector2<double>>& pts, typename T::PixelType c,
                  unsigned char alpha, CPolygonInfo* info);
template <class T>
bool FillPolygonNZ_(T* img, const std::vector<CVector2<double>>& pts, typename T::PixelType c,
                    unsigned char alpha, CPolygonInfo* info);

// Several contours under the even-odd rule; contours of fewer than 3 points are left
// out without failing the call.
template <class T>
bool FillPolygon_(T* img, const std::vector<std::vector<CVector2<double>>>& contours,
                  typename T::PixelType c, unsigned char alpha, CPolygonInfo* info);

}  // namespace sarn
