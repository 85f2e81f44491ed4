#pragma once
// The filled part of a slider track and the small helpers the sliders share.

#include "engine/raster/image32.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

// Columns 0 .. end of every row: the pale highlight blended toward the highlight
// in proportion to the column's share of the full width; column end itself is the
// strong highlight (the thumb). An end below 0 paints nothing.
void DrawTrackbarGrad(CImage32* image, int end);

// The dark grey one-pixel frame round a slider of rect width x height.
void DrawTrackbarFrame(CImageViewWin32* image, int width, int height);

// trunc(v) as an int; values beyond the int range are held at +-2^30 (outside every
// image) and NaN becomes 0, so no conversion is undefined.
int TrackbarTrunc(double v);

}  // namespace sarn
