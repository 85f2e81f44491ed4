#pragma once
// The 150 x 150 preview boxes of the motion blur and noise dialogs: a window onto the
// active layer, whose origin lies at (scrollX, scrollY) in the box, filtered inside
// the box only (never on the canvas) and dragged around with the pointer.

#include "engine/ops/filter_road.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

class CMangaLayer;
class TMDIChild;

// The checkerboard, the layer (filtered by run when full; 8- and 1-bit layers drawn in
// black) and the frame. Layers of other kinds show the checkerboard only.
void DrawPreviewBox(CImageViewWin32* image, const CMangaLayer* layer, int scrollX, int scrollY, bool full,
                    const TFilterRun& run);

// The scroll that shows the layer's point of interest in the middle of a w x h box:
// the centre of the selection's pixels (in layer pixels) when a selection is present,
// else the centre of the layer's first allocated tile, else its top-left corner.
void PreviewBoxScroll(TMDIChild* child, int w, int h, int* scrollX, int* scrollY);

// Pointer drags that pan a preview box: moves with the button held shift the scroll
// by the pointer's movement.
struct TPreviewPan {
  int scrollX = 10;
  int scrollY = 10;
  int lastMouseX = 0;
  int lastMouseY = 0;
  // phase 0 press, 1 move, 2 release; true when the scroll changed.
  bool Pointer(int x, int y, int phase);
};

}  // namespace sarn
