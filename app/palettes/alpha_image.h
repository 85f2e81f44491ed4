#pragma once
// Palette pictures are kept with their coverage in red and their grey in green; this
// turns such a picture into an image with alpha.

#include "engine/raster/image32.h"

namespace sarn {

// Every pixel: alpha := red, red = green = blue := green.
void MakeAlphaImage(CImage32& image);

}  // namespace sarn
