#pragma once
// Filled discs on flat images: the round dab's rules at a finer edge (1/32 pixel for
// the anti-aliased disc, 1/8 for the 1-bit one) and without masks. Interior pixels
// are decided by integer corner tests; pixels cut by the rim, and every pixel of a
// disc with r <= 3, are supersampled on the CCircleInfo's grid. Both return false
// for a radius outside (0, 2000] or a box wholly outside the image.

#include "engine/draw/circle_info.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

// Written with PixelSetDA when destinationAlpha is set, else PixelSetPA (the same
// blend on 8-bit images). Instances: (CImageViewWin32, TBpp32), (CImage32, TBpp32),
// (CImage8, TBpp8).
template <class T, class TPixel = typename T::PixelType>
bool FillCircleAA(T* image, double cx, double cy, double r, CCircleInfo<TPixel>* info);

// Covered pixels (full, or supersampled coverage of 128 or more) take the colour's
// bit, set or cleared.
bool FillCircle1(CImage1* image, double cx, double cy, double r, CCircleInfo<TBpp1>* info);

extern template bool FillCircleAA<CImageViewWin32, TBpp32>(CImageViewWin32*, double, double, double,
                                                           CCircleInfo<TBpp32>*);
extern template bool FillCircleAA<CImage32, TBpp32>(CImage32*, double, double, double, CCircleInfo<TBpp32>*);
extern template bool FillCircleAA<CImage8, TBpp8>(CImage8*, double, double, double, CCircleInfo<TBpp8>*);

}  // namespace sarn
