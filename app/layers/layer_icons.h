#pragma once
// The layer list's small pictures: kind icons (11 x 11), link pins (16 x 40), the
// draft, lock and clip marks and the open and closed folder (41 x 41). The lock and
// folder pictures use 0xFF0000FF as their transparent colour.

#include <array>

#include "engine/raster/image32.h"

namespace sarn {

void MakeLayerIcons(std::array<CImage32, 7>* kinds, std::array<CImage32, 2>* pins, CImage32* draft,
                    CImage32* lock, CImage32* clip, std::array<CImage32, 2>* folders);

}  // namespace sarn
