#pragma once
// A small picture of a whole document, as file previews and saved thumbnails show
// it.

#include "engine/raster/image32.h"

namespace sarn {

class CMangaEngine;

// Renders the whole document, composited, into image at the image's size, on the
// paper colour (white when the checkerboard is shown). The composite is taken from
// the smallest mip level still at least the image's size, so the cost follows the
// thumbnail, not the document. False for a null argument or an empty image.
bool DrawThumbnail(const CMangaEngine* engine, CImage32* image);

}  // namespace sarn
