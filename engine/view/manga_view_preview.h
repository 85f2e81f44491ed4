#pragma once
// Small whole-document pictures: the navigator's preview, document thumbnails, a
// picture that fits a box, and the hover preview of one layer over the canvas. The
// preview compositor reads each layer's ready-made mip level 1:1 and never
// resamples, so its cost follows the picture's size, not the document's.

#include "engine/raster/image32.h"
#include "engine/raster/pixel.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;
class CMangaEngine;

// The mip level that shows the document at zoom z, and the scale still to apply to
// it; -1 below the last level (z <= 2^-7).
int PreviewLevel(double zoom, double* residual);

// Composites the view's whole document into image (already sized) at a power-of-two
// zoom, over background (the checker background is flattened onto it). Raster layers
// are drawn only at zooms that a mip level shows exactly.
void DrawPreview(CMangaView* view, CImage32* image, double zoom, TBpp32 background);

// The document's thumbnail at image's size (already set): composed at the smallest
// preview zoom at least that wide, then reduced by area averaging. The navigator's
// picture is kept; the preview work images stay at the thumbnail's size.
void DrawThumbnail(CMangaEngine* document, CImage32* image);

// A picture of the whole document at the largest power-of-two reduction that fits
// boxW x boxH; *scale gets the reduction. Image is left untouched when the picture
// would be narrower or lower than 2 pixels. Mirrored like the view.
void GetViewCache(CMangaView* view, CImage32& image, int boxW, int boxH, double* scale);

// Shows one layer, fitted and centred, over the canvas window's last picture, until
// the view is next redrawn.
void DisplayLayerPreview(ViewWindow window, CMangaView* view, int layerIndex);

}  // namespace sarn
