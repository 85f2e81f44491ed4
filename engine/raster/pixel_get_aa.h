#pragma once
// Bilinear sampling between pixel centres. A position is a pair of 16.16 fixed-point
// values: the pixel is U >> 16 (rounded towards minus infinity) and the 8-bit
// fraction (U >> 8) & 255. The sample blends the 2 x 2 block whose top-left pixel is
// (U >> 16, V >> 16); with both fractions 0 it is that pixel alone. Pixels outside
// the image, and in a tile without storage, read 0. The samplers only read.

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

// The weights of the four pixels of a block for the fractions fx, fy (0..255). They
// always add up to 255; fx = fy = 0 gives w00 = 255.
struct TBilinearWeights {
  int w00;  // (X, Y)
  int w10;  // (X + 1, Y)
  int w01;  // (X, Y + 1)
  int w11;  // (X + 1, Y + 1)
};

constexpr TBilinearWeights BilinearWeights(int fx, int fy) {
  const int w00 = ((256 - fx) * (255 - fy)) >> 8;
  const int w10 = ((fx + 1) * (255 - fy)) >> 8;
  const int w01 = ((256 - fx) * fy) >> 8;
  return {w00, w10, w01, 255 - w00 - w10 - w01};
}

// out is cleared first. False (out 0) when the block lies wholly outside: X < -1,
// Y < -1, X >= width or Y >= height. The 32-bit sample weights colours by alpha; a
// block without coverage gives 0 and true.
bool PixelGetAA(const CImage32* img, int x16, int y16, TBpp32& out);
bool PixelGetAA(const CImage8* img, int x16, int y16, TBpp8& out);
bool PixelGetAA(const CImageTile32* img, int x16, int y16, TBpp32& out);
bool PixelGetAA(const CImageTile8* img, int x16, int y16, TBpp8& out);

// The covered fraction (0..255) of a 1-bit image. Unlike PixelGetAA, a position left
// of or above the image (x16 < 0 or y16 < 0) is refused too, and a refused position
// leaves out as it was.
bool PixelGetAA1(const CImageTile1* img, int x16, int y16, TBpp8& out);

// Wrapping forms for repeating textures: the four pixel places are taken modulo the
// image size, so every position is sampled. An empty image gives 0.
void PixelGetAALoop(const CImageTile32* img, int x16, int y16, TBpp32& out);
void PixelGetAALoop(const CImageTile8* img, int x16, int y16, TBpp8& out);
void PixelGetAALoop1(const CImageTile1* img, int x16, int y16, TBpp8& out);

}  // namespace sarn
