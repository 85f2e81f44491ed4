#pragma once
// The gutter guide of the frame being edited: red lines through its edges (or the
// vertex being dragged) across the whole target, and a faint band the gutter widths
// outside the frame, so that neighbouring frames can be lined up with even gutters.

#include <vector>

#include "engine/draw/polygon_info.h"
#include "engine/raster/image32.h"
#include "engine/raster/vector2.h"
#include "engine/vector/render_vector_info.h"

namespace sarn {

// outline is the frame's own outline in view pixels.
void DrawGutterGuide(CImage32* target, const std::vector<CVector2<double>>& outline,
                     const CRenderVectorInfo& info, CPolygonInfo* poly);

// The outline with every edge moved away from the centroid by the gutter: mostly
// horizontal edges up or down by gutterY, the others left or right by gutterX.
// False when two neighbouring moved edges do not meet.
bool GutterOutline(const std::vector<CVector2<double>>& outline, int gutterX, int gutterY,
                   std::vector<CVector2<double>>* out);

}  // namespace sarn
