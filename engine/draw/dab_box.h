#pragma once
// The bounding box of a round dab or disc, clipped to an image: x0 = int(cx - r),
// y0 = int(cy - r) (truncated toward zero) and w = h = int(2 r + 2). A radius outside
// (0, 2000], a centre that is not finite or lies beyond kMaxDabPosition (far outside
// any image, where the fixed-point arithmetic of the fills would overflow), or a box
// wholly outside the image give false.

#include "engine/raster/clip.h"

namespace sarn {

constexpr double kMaxDabRadius = 2000.0;
constexpr double kMaxDabPosition = 67108864.0;  // 2^26

bool DabClipBox(int width, int height, double cx, double cy, double r, TClipFillInfo* box);

}  // namespace sarn
