#pragma once
// Every text of the object palette's list and raster panels goes through this one
// function, so that the palette follows whatever draws text in the engine.

#include <cstdint>
#include <string>

#include "engine/raster/image32.h"

namespace sarn {

// Blends the text onto dst with the top-left corner of its line at (x, y), at the
// character size in pixels, clipped to dst.
void DrawObjectCaption(CImage32* dst, int x, int y, const std::u16string& text, int size, bool bold,
                       uint32_t colour = 0xFF000000u);

}  // namespace sarn
