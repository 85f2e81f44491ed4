#pragma once
// Round dabs on tiled images: the anti-aliased fills of the brushes on 32-, 8- and
// 1-bit tiled images, optionally weighted by an 8-bit tiled mask (the mask pixel of
// destination (x, y) is at (x + maskOffsetX, y + maskOffsetY)), and the aliased discs
// drawn as plain spans.
//
// A true result means that the dab's box met the image, not that a pixel changed.
// A radius outside (0, 2000] or a box wholly outside returns false. The fills record
// no dirty rectangle; callers track what they paint. The _Auto forms take the
// threaded fill (fill_circle_mt.h) from a radius of 100 on, except where
// dab_thread_choice.h keeps a dab on the calling thread.

#include <type_traits>

#include "engine/draw/circle_info.h"
#include "engine/draw/dab_thread_choice.h"
#include "engine/raster/image_tile.h"

namespace sarn {

template <class TDst, class TMask = CImageTile8, class TPixel = typename TDst::PixelType>
bool FillCircleAA32(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                    double cx, double cy, double r, CCircleInfo<TPixel>* info);
template <class TDst, class TMask = CImageTile8, class TPixel = typename TDst::PixelType>
bool FillCircleAA8(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                   double cx, double cy, double r, CCircleInfo<TPixel>* info);
template <class TDst, class TMask = CImageTile8, class TPixel = typename TDst::PixelType>
bool FillCircle1(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                 double cx, double cy, double r, CCircleInfo<TPixel>* info);

bool FillCircleAA32_Auto(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                         double cx, double cy, double r, CCircleInfo<TBpp32>* info);
bool FillCircleAA8_Auto(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                        double cx, double cy, double r, CCircleInfo<TBpp8>* info);
bool FillCircle1_Auto(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      double cx, double cy, double r, CCircleInfo<TBpp1>* info);

// Aliased discs: rows tested at their top edge (d^2 = r^2 - (y - cy)^2 with integer
// y), spans from int(cx - s) to int(cx + s). The 1-bit disc sets the colour's bit
// whatever the opacity; the 8-bit disc blends colour at opacity, or raises pixels to
// floor(colour * opacity / 255) in max mode.
template <class TDst, class TPixel = typename TDst::PixelType>
bool FillCircle8Fast(TDst* dst, double cx, double cy, double r, CCircleInfo<TPixel>* info);
template <class TDst, class TPixel = typename TDst::PixelType>
bool FillCircle1Fast(TDst* dst, double cx, double cy, double r, CCircleInfo<TPixel>* info);

extern template bool FillCircleAA32<CImageTile32, CImageTile8, TBpp32>(CImageTile32*, const CImageTile8*, int, int,
                                                                      double, double, double, CCircleInfo<TBpp32>*);
extern template bool FillCircleAA8<CImageTile8, CImageTile8, TBpp8>(CImageTile8*, const CImageTile8*, int, int, double,
                                                                   double, double, CCircleInfo<TBpp8>*);
extern template bool FillCircle1<CImageTile1, CImageTile8, TBpp1>(CImageTile1*, const CImageTile8*, int, int, double,
                                                                 double, double, CCircleInfo<TBpp1>*);
extern template bool FillCircle8Fast<CImageTile8, TBpp8>(CImageTile8*, double, double, double, CCircleInfo<TBpp8>*);
extern template bool FillCircle1Fast<CImageTile1, TBpp1>(CImageTile1*, double, double, double, CCircleInfo<TBpp1>*);

}  // namespace sarn
