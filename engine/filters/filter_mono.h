#pragma once
// Greyscale filters of 32-bit layers: each pixel becomes grey by its luma or by the
// mean of its red, green and blue, alpha kept. Only the allocated tiles of the
// rectangle are visited; a selection mask fades the change by its value.

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

void FilterMonoY(CFilterInfo* info, CImageTile32* image);
void FilterMonoRGB(CFilterInfo* info, CImageTile32* image);

}  // namespace sarn
