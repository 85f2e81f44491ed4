#pragma once
// Bicubic sampling: a one-dimensional cubic through four samples (CBicubicFloat::Get4)
// applied across four rows of a 4 x 4 block and then down the four results
// (PixelGetBC). The arithmetic is single-precision float; a result never leaves the
// range of the samples it was made from.

#include <cstdint>

#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CBicubicFloat {
 public:
  // The cubic through p0..p3 at positions -1, 0, 1, 2, evaluated at t (0 gives p1,
  // 1 gives p2), with the cubic convolution kernel of a = -0.75.
  static TBpp8 Get4(TBpp8 p0, TBpp8 p1, TBpp8 p2, TBpp8 p3, float t);
  // Opaque samples take each colour channel alone; otherwise the colours are
  // weighted by alpha.
  static TBpp32 Get4(TBpp32 p0, TBpp32 p1, TBpp32 p2, TBpp32 p3, float t);

  // The kernel weight at distance d >= 0.
  static float Kernel(float d);
};

// The 4 x 4 block of columns X - 1 .. X + 2 and rows Y - 1 .. Y + 2 around the 16.16
// position, reduced across by fx / 255 and down by fy / 255 (255, not 256, so that
// the largest fraction reaches the next pixel exactly). With loop set each place is
// wrapped once into the image; places outside read 0. Always true.
bool PixelGetBC(const CImage8* img, int x16, int y16, TBpp8& out, bool loop);
bool PixelGetBC(const CImageTile32* img, int x16, int y16, TBpp32& out, bool loop);
bool PixelGetBC(const CImageTile8* img, int x16, int y16, TBpp8& out, bool loop);

}  // namespace sarn
