#pragma once
// The live state of a floating transform: the box the lifted pixels came from and
// the affine parameters or the four corners that place them. The view's floating
// state holds the one copy; the transform handles read and write it in place.

#include <array>

#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

struct TFloatingTransform {
  NRECT rect;                           // source rectangle, image pixels
  double ofsX = 0.0, ofsY = 0.0;        // offset of an affine transform
  double rot = 0.0;                     // rotation of an affine transform, radians
  double zoomX = 1.0, zoomY = 1.0;      // zoom factors of an affine transform
  bool free = false;                    // the four-corner transform
  std::array<CVector2<double>, 4> v{};  // its corners, image pixels: top-left, then clockwise
};

// The corners of the affine box (top-left, top-right, bottom-right, bottom-left), image
// pixels: where a switch to the four-corner transform starts from.
std::array<CVector2<double>, 4> AffineCorners(const TFloatingTransform& f);
// An angle brought into [0, 2 pi) by at most one correction each way.
double TransformRotOnce(double a);

}  // namespace sarn
