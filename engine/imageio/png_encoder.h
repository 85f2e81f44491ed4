#pragma once
// Writing a tiled 32-bit image as an RGBA PNG (8 bits per channel, no resolution
// chunk). Tiles that are not allocated are written transparent.

#include <string>

#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// False when the file cannot be written; the target is then left as it was.
bool SavePng32(const std::u16string& path, const CImageTile32& image, ProgressCallback progress);

}  // namespace sarn
