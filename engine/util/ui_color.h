#pragma once
// The three fixed highlight colours of the user interface (straight alpha).

#include "engine/raster/pixel.h"

namespace sarn {

// R 128, G 196, B 247: the filled part of a slider track.
TBpp32 UIColorHighlight();
// R 200, G 227, B 243: the start of a slider track and selected list rows.
TBpp32 UIColorHighlight2();
// R 51, G 153, B 255: a slider's position.
TBpp32 UIColorHighlight3();

}  // namespace sarn
