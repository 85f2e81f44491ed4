#pragma once
// The snap palette's pictures, drawn at start-up: the twelve 18 x 18 mode icons and
// the four 20 x 20 buttons of the curve ruler's bar on the canvas.

#include <array>

#include "engine/raster/image32.h"

namespace sarn {

class CMangaAlign;

// Brush modes 0..7, then shape modes 0..3.
constexpr int kAlignIcons = 12;
constexpr int kAlignShapeIcon0 = 8;

std::array<CImage32, kAlignIcons> MakeAlignIcons();
// Close, rotate, upside down and mirror, into the snap state's curve bar.
void MakeCurveButtonIcons(CMangaAlign& align);

}  // namespace sarn
