#pragma once
// Flipping the active layer left-right or top-bottom: the whole layer, the selection's
// bounding rectangle, or only the selected pixels together with the selection; on a
// vector layer the selected objects (their caller records the layer).

#include "engine/document/form_update_flag.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaEvent;

// Both answer fuLayerView | fuNaviResize | fuCanvasView; 0, with nothing changed or
// recorded, for a locked layer.
TFormUpdateFlag EventLayerMirror(CMangaEvent* event);
TFormUpdateFlag EventLayerUpsideDown(CMangaEvent* event);

// Flips only the selected pixels of a layer inside rect (document pixels); (dx, dy)
// is the mask's position in the layer (minus the layer offset). Pixels the flipped
// part lands on are blended under it (normal blend for 32 bits, OR below).
void MirrorSelected32(CImageTile32& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror);
void MirrorSelected8(CImageTile8& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror);
void MirrorSelected1(CImageTile1& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror);

}  // namespace sarn
