#pragma once
// Quarter and half turns of whole flat images, in place. Each turn first copies the
// picture into work, an image of the same type supplied by the caller as scratch
// (on return it holds the picture as it was before the turn), then resizes the
// image and fills it from work. If the copy into work cannot be made the image is
// left untouched. Progress is reported once per row and cannot cancel.
//
//   Rot180     new (X, Y) <- old (w - 1 - X, h - 1 - Y)
//   RotLeft    new (X, Y) <- old (w - 1 - Y, X)   counter-clockwise, size h x w
//   RotRight   new (X, Y) <- old (Y, h - 1 - X)   clockwise, size h x w
//
// So RotLeft brings the top-right corner to the top left, and RotRight brings the
// top-left corner to the top right.

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/progress.h"

namespace sarn {

void Rot180(CImage32* image, CImage32* work, ProgressCallback progress);
void Rot180(CImage8* image, CImage8* work, ProgressCallback progress);
void Rot180(CImage1* image, CImage1* work, ProgressCallback progress);
void RotLeft(CImage32* image, CImage32* work, ProgressCallback progress);
void RotLeft(CImage8* image, CImage8* work, ProgressCallback progress);
void RotLeft(CImage1* image, CImage1* work, ProgressCallback progress);
void RotRight(CImage32* image, CImage32* work, ProgressCallback progress);
void RotRight(CImage8* image, CImage8* work, ProgressCallback progress);
void RotRight(CImage1* image, CImage1* work, ProgressCallback progress);

}  // namespace sarn
