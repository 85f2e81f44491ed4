#pragma once
// A sample stroke of a brush drawn into a flat image by a private dab engine, the
// same engine that paints documents, so every brush type (scripts included)
// previews exactly as it paints. The brush list and the brush design dialog fill
// their thumbnails and preview box with it.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

class CBrushInfo;

// Draws a left-to-right wave in black over a light checkerboard. The random
// generator is seeded with seed first, so the same brush and seed give the same
// image. fitHeight caps the width at 1.3 x the image height; amplitude 0 means a
// quarter of the height. Returns the script's error text for a script brush, else
// an empty text. A null brush gives the plain checkerboard; the brush itself is left
// as it was (its running scatter count, paint and tip order included).
std::string BrushPreview(CBrushInfo* brush, CImage32* image, int seed, bool fitHeight, int amplitude);

}  // namespace sarn
