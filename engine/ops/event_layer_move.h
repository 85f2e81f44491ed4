#pragma once
// Committing what the move and transform tools did on screen: a layer drag (the
// active layer, a folder's layers or a link group, text, or selected objects), the
// move or copy of a lifted part, the rotation and centring of selected objects, and
// the floating transform. Each records one undo step; the results are refresh flags
// (fuLayerView | fuObjectView | fuNaviResize | fuCanvasView when done; without
// fuCanvasView when a lifted part went back without a step; 0 when nothing changed).

#include "engine/document/form_update_flag.h"

namespace sarn {

class CMangaEvent;
class CMangaViewFloating;

// Applies the layers' drag offsets (whole pixels, floor(d + 0.5)) and leaves every
// drag offset at (0, 0). A locked layer, or one in a locked folder, keeps its place
// whatever its offset; when nothing but folders and locked layers would move, nothing
// changes and no step is recorded (0).
TFormUpdateFlag EventLayerMove(CMangaEvent* event, bool snap);
TFormUpdateFlag EventLayerMoveMove(CMangaEvent* event, bool snap);
// Clears every drag offset; answers the layer count.
int EventLayerMoveReset(CMangaEvent* event);
// Records the rotation a drag already applied to the selected objects.
TFormUpdateFlag EventLayerRotate(CMangaEvent* event, double cx, double cy);
// Moves the selected objects so that their centre is the canvas centre.
TFormUpdateFlag EventLayerCenter(CMangaEvent* event);

// Drops the lifted part at its offset (moved or copied) and moves the selection with
// a moved part; a folder's part comes down in each raster layer of the folder as the
// same drag of that layer alone would. A hidden or locked layer refuses and the part
// goes back. Under a memory shortage the drop is whole, or refused with the part
// still lifted (0) or put back as a cancel would, and no step.
TFormUpdateFlag EventLayerMovePart(CMangaEvent* event, CMangaViewFloating* floating);
// Maps the floating pixels into the active layer (or the active folder's layers)
// through the affine or four-corner transform; sampling 0 nearest, 1 bilinear,
// 2 bicubic. A hidden or locked layer refuses and the part goes back. A commit that
// runs short is refused (0) with the transform pending.
TFormUpdateFlag EventLayerTransform(CMangaEvent* event, CMangaViewFloating* floating, int sampling);

// The reduced level of the floating image a commit samples: for a free transform of
// mean zoom z, and for an affine one of zoom (zx, zy), where *scale receives the
// level's scale (0.5^level). 0 is the full size.
int FreeTransformLevel(double z);
int AffineTransformLevel(double zx, double zy, double* scale);

}  // namespace sarn
