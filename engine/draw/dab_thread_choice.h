#pragma once
// Whether an _Auto round dab is drawn by the threaded fill or on the calling thread.
// Both write the same pixels; the choice is only about time.
//
// From kDabThreadRadius on, a dab is worth spreading over the workers when its rows
// cost real work per pixel (soft weights, a mask, dither). A plain hard dab on a 32-
// or 8-bit image is different: on the calling thread its rows come from the shape it
// shares with the dabs before it (whole runs plus a few rim pixels), which costs less
// than handing the dab to the workers. In a mouse stroke the dabs come a rebuild and
// a view update apart, so the workers have gone to sleep by the next dab and every
// hand-off would pay a wake-up, more on a loaded machine. Up to kSoloHardDabRadius
// such dabs therefore stay on the calling thread.

#include <type_traits>

#include "engine/draw/circle_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

constexpr double kDabThreadRadius = 100.0;
constexpr double kSoloHardDabRadius = 2000.0;

template <class TPixel>
bool DabOnWorkers(const CImageTile8* mask, const CCircleInfo<TPixel>& info, double r) {
  if (!(r >= kDabThreadRadius)) return false;
  if constexpr (std::is_same_v<TPixel, TBpp1>) {
    return true;  // 1-bit rows do not read a kept shape
  } else {
    const bool hardPlain = !mask && !info.softEdge && !info.dither;
    return !(hardPlain && r <= kSoloHardDabRadius);
  }
}

}  // namespace sarn
