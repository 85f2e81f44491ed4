#pragma once
// Variants of the dab fills that the circle benchmark times beside the engine's own:
// an aliased 32-bit disc drawn as plain spans, the anti-aliased 8-bit dab through
// the general row path alone, and the aliased 8-bit disc that compares the span ends
// as doubles before truncating them.
//
// Each returns false, drawing nothing, for a radius outside (0, 2000] or a box
// wholly outside the image.

#include "engine/draw/circle_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Opaque spans of info->colour; no other field is read.
bool FillCircle32_Fast(CImageTile32* dst, double cx, double cy, double r, CCircleInfo<TBpp32>* info);
// The same pixels as FillCircleAA8, every row through the sampler and the row fill.
bool FillCircleAA8_Test(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                        double cx, double cy, double r, CCircleInfo<TBpp8>* info);
// Spans at info->opacity, raised to colour x opacity / 255 in max mode. A row whose
// right end lies in (-1, 0) is skipped, where the engine's FillCircle8Fast fills its
// column 0.
bool FillCircle8Fast_Test(CImageTile8* dst, double cx, double cy, double r, CCircleInfo<TBpp8>* info);

}  // namespace sarn
