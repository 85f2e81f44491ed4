#pragma once
// Small line rasterisers for the user interface, previews and a few engine jobs:
// one-pixel lines, anti-aliased lines with an alpha ramp, a two-pixel anti-aliased
// line, lines of square stamps and a one-pixel circle outline.
//
// Every line is first clipped along its major axis to [0, width] x [0, height] (the
// minor coordinate may still leave the image; those pixels are skipped). A line that
// lies wholly beyond one side of the image returns false; one that misses it
// otherwise returns true and draws nothing. Pixels are written with the image's
// PixelSetDA; on tiled images a zero colour never creates a tile. A weight of 0
// writes nothing.

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

// One pixel per step along the major axis: (int(x1) + k, int(y + 0.5)) for k = 0 ..
// |int(x1 - x2)| with y stepping by the slope (or the same with the axes exchanged).
// Instances: CImageViewWin32, CImage32, CImageTile1, CImageTile32.
template <class T>
bool DrawLine(T* image, double x1, double y1, double x2, double y2, typename T::PixelType colour,
              unsigned char alpha);

// Two pixels per step in 16.16 fixed point between the truncated end points; the
// minor fraction splits the alpha between them, and the alpha ramps from alpha1 at
// (x1, y1) to alpha2 at (x2, y2) whichever way the line runs.
// Instances: CImageViewWin32, CImageTile8, CImageTile32.
template <class T>
bool DrawLineAA(T* image, double x1, double y1, unsigned char alpha1, double x2, double y2, unsigned char alpha2,
                typename T::PixelType colour);

// Two DrawLineAA lines one pixel apart (below for flat lines, right of steep ones);
// the result is that of the second. Instance: CImageViewWin32.
template <class T>
bool DrawLineAA2(T* image, double x1, double y1, double x2, double y2, typename T::PixelType colour,
                 unsigned char alpha);

// size x size stamps every 0.2 pixel from (x1, y1) toward (x2, y2), hanging right and
// down from the position; the first point is always stamped, the last never. With a
// mask the weight is floor(m * alpha / 255), m read at (x + maskOffsetX, y +
// maskOffsetY) (0 outside the mask or in a missing tile). Instances: CImageTile8,
// CImageTile1.
template <class T>
bool DrawLineDot(T* image, double x1, double y1, double x2, double y2, int size, typename T::PixelType colour,
                 unsigned char alpha, const CImageTile8* mask, int maskOffsetX, int maskOffsetY);

// A one-pixel ring of radius r around the centre of pixel (cx, cy), sampled 3 pi r
// times; the start pixel is written once. Always true. Instance: CImage32.
template <class T>
bool DrawLineCircle(T* image, int cx, int cy, int r, typename T::PixelType colour, unsigned char alpha);

extern template bool DrawLine<CImageViewWin32>(CImageViewWin32*, double, double, double, double, TBpp32,
                                               unsigned char);
extern template bool DrawLine<CImage32>(CImage32*, double, double, double, double, TBpp32, unsigned char);
extern template bool DrawLine<CImageTile1>(CImageTile1*, double, double, double, double, TBpp1, unsigned char);
extern template bool DrawLine<CImageTile32>(CImageTile32*, double, double, double, double, TBpp32, unsigned char);
extern template bool DrawLineAA<CImageViewWin32>(CImageViewWin32*, double, double, unsigned char, double, double,
                                                 unsigned char, TBpp32);
extern template bool DrawLineAA<CImageTile8>(CImageTile8*, double, double, unsigned char, double, double,
                                             unsigned char, TBpp8);
extern template bool DrawLineAA<CImageTile32>(CImageTile32*, double, double, unsigned char, double, double,
                                              unsigned char, TBpp32);
extern template bool DrawLineAA2<CImageViewWin32>(CImageViewWin32*, double, double, double, double, TBpp32,
                                                  unsigned char);
extern template bool DrawLineDot<CImageTile8>(CImageTile8*, double, double, double, double, int, TBpp8,
                                              unsigned char, const CImageTile8*, int, int);
extern template bool DrawLineDot<CImageTile1>(CImageTile1*, double, double, double, double, int, TBpp1,
                                              unsigned char, const CImageTile8*, int, int);
extern template bool DrawLineCircle<CImage32>(CImage32*, int, int, int, TBpp32, unsigned char);

}  // namespace sarn
