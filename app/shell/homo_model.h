#pragma once
// The homogenise dialog's value: an opacity 1 .. 255 typed or slid, its percentage
// and its first value from the drawing colour.

#include <string>

#include "engine/raster/pixel.h"

namespace sarn {

// The typed text clamped to 0 .. 255; 255 when it is not an integer.
int HomoValue(const std::string& text);
// The value as a percentage (value x 100 / 255, truncated); 100 for a bad text.
int HomoPer(const std::string& text);
// 255 minus the luma of the drawing colour.
int HomoInit(TBpp32 color);

}  // namespace sarn
