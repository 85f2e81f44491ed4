#pragma once
// The clone stamp's dab on 8-bit and 1-bit layers: copies pixels of the layer itself
// from the stamp offset into a disc, with the disc coverage of the round dabs
// (corner tests at 1/32 pixel, supersampled rim pixels, every pixel supersampled
// when r <= 3, an optional soft edge from the fade table and dither).
//
// The source of pixel (x, y) is the layer at ((x + stampX) mod width, (y + stampY)
// mod height), wrapped into the layer also for negative positions, and read from the
// layer being drawn, so pixels stamped earlier in the stroke can be copied again.
// The opacity of a pixel is the dab opacity, scaled once by the mask and, on the rim,
// by the coverage. The mask is read at (x + maskX, y + maskY); a mask pixel that is
// 0, missing or outside the mask leaves the layer pixel alone.

#include "engine/draw/circle_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// False when r is not in (0, 2000], the centre is absurd, or the dab misses the
// layer; true otherwise. Runs on the calling thread.
bool FillCircleStamp(CImageTile8* layer, const CImageTile8* mask, int maskX, int maskY, double cx, double cy,
                     double r, const CCircleInfo<TBpp8>* info, int stampX, int stampY);
bool FillCircleStamp(CImageTile1* layer, const CImageTile8* mask, int maskX, int maskY, double cx, double cy,
                     double r, const CCircleInfo<TBpp1>* info, int stampX, int stampY);

}  // namespace sarn
