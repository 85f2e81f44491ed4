#pragma once
// The gradation tool's operation: a gradient from the foreground to the background
// colour between two points over the selection (or the whole layer) of the active
// layer, one undo step "Gradation". It is rendered into the undo baseline copy first,
// so a cancel leaves the layer untouched.

#include "engine/filters/filter_texture.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// Document pixels; equal points do nothing. Holds the document lock while it runs.
void EventFillGrad(CMangaEvent* event, int x0, int y0, int x1, int y1, ProgressCallback progress);

// Lays the given textures (null ones skipped; 32-, 8-, then 1-bit) over the selection
// of the active layer, or over the whole document area without one: one undo step
// "Fill (Texture)". The layer's offset and protect-alpha flag are written into info
// first; the texture is anchored to the layer's origin.
void EventFillTexture(CMangaEvent* event, const CImageTile32* texture32, const CImageTile8* texture8,
                      const CImageTile1* texture1, CFilterTextureInfo* info);

}  // namespace sarn
