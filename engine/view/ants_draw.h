#pragma once
// Drawing the marching ants of a selection outline (CAnts) through the outline's own
// view mapping: every unit edge becomes a short run of pixels, dashed 4 on and 4 off
// along the screen axis the edge mostly follows, shifted one pixel per phase step.
// The outline's angle is normalised into [0, 2 pi) by the first draw.

#include <cstdint>
#include <functional>

#include "engine/document/ants.h"

namespace sarn {

class CImageViewWin32;

// Writes one window pixel in the window's own colour form (0x00BBGGRR).
using TAntsPixelWriter = std::function<void(int x, int y, unsigned long colour)>;

// (ox, oy) is the client position of mask point (0, 0). Colours are passed to the
// writer unchanged.
void PutRegion(CAnts& ants, const TAntsPixelWriter& setPixel, unsigned long phase, unsigned long colourA,
               unsigned long colourB, int ox, int oy);
// Into an image; the colours are 0xAARRGGBB values and positions outside the image
// are skipped.
void PutRegionFast(CAnts& ants, CImageViewWin32* image, unsigned long phase, unsigned long colourA,
                   unsigned long colourB, int ox, int oy);

}  // namespace sarn
