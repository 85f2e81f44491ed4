#pragma once
// The layer property dialog's preview of one layer: the layer's thumbnail rendering
// fitted into the preview box (1-bit and 8-bit layers as black ink on white, whatever
// their colour; a folder white), with the page framed in red and white when the
// layer does not lie exactly on it. And the way back: the document point that a
// pixel of the preview shows, so that a click there can centre the canvas on it.

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaLayer;

// A one-pixel outline along the inside of (x, y, w, h), blended at op.
void FrameRect(CImage32* image, int x, int y, int w, int h, TBpp32 c, uint8_t op);

// Renders layer into *out, resized to the largest rectangle of the layer's aspect
// that fits boxW x boxH. docW x docH is the document's size.
void MakeLayerPropertyPreview(CMangaLayer* layer, int docW, int docH, int boxW, int boxH, CImage32* out);

// The page's rectangle in a preview of previewW x previewH, when the layer is moved
// or its size differs from the page's; false (and *frame untouched) otherwise.
bool LayerPreviewPageFrame(const CMangaLayer& layer, int docW, int docH, int previewW, int previewH, NRECT* frame);

// The document point shown at (x, y) of a previewW x previewH preview of the layer:
// each axis scaled by the layer's own size along it, then moved by the layer's offset.
void LayerPreviewToDocument(const CMangaLayer& layer, int previewW, int previewH, int x, int y, int* docX, int* docY);

}  // namespace sarn
