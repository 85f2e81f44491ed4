#pragma once
// The pictures of the developer's test window, kept apart from the window so that
// their pixels can be checked: horizontal spans at several opacities and two discs
// under the maximum rule, each drawn as black ink over a light checkerboard.

#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/image_view_win32.h"

namespace sarn {

// The spans, into an image already cleared to 0; whatever lies outside is clipped.
void DrawDevTestSpans(CImage8& image);
// A disc of 128 at (100, 100) and one of 64 under the maximum rule at (130, 130),
// radius 50 each, into a tiled image of the picture's size.
void DrawDevTestDiscs(CImageTile8& image);
// The checkerboard, then the ink: coverage is the 8-bit value.
void ComposeDevTestPicture(CImageViewWin32& picture, CImage8& ink);
void ComposeDevTestPicture(CImageViewWin32& picture, CImageTile8& ink);

}  // namespace sarn
