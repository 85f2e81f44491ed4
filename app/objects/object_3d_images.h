#pragma once
// The small pictures of the 3D editor, drawn at start-up: the kind icons of its
// object list, the X, Y and Z labels the scene puts on the selected object's edges,
// and the three tool buttons.

#include "engine/raster/image32.h"

namespace sarn {

// 12 x 12, opaque: 0 camera, 1 box, 2 plane, 3 roof, 4 stairway, 5 imported mesh.
void DrawObject3DKindIcon(CImage32* image, int kind);
// The label of axis 0 (X, 16 x 15), 1 (Y, 15 x 20) or 2 (Z, 13 x 15): a framed
// letter on opaque blue 0xff0000ff, the colour the scene leaves out.
void DrawObject3DAxisLabel(CImage32* image, int axis);
// 24 x 20, opaque: 0 select, 1 move, 2 rotate.
void DrawObject3DToolIcon(CImage32* image, int tool);

}  // namespace sarn
