#pragma once
// Uniform pixel access to flat and tiled images for the per-pixel transforms (the
// stretches, turns, flips, samplers and texture mapping), so that one template
// serves every image type. Reads give 0 outside the image (and in a missing tile);
// writes outside the image do nothing and a zero never creates a tile.

#include <cstddef>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

inline int ImageWidth(const CImageBase& img) { return img.width; }
inline int ImageHeight(const CImageBase& img) { return img.height; }
template <class I, int S, class P, class P2>
int ImageWidth(const CImageTile<I, S, P, P2>& img) {
  return img.Width();
}
template <class I, int S, class P, class P2>
int ImageHeight(const CImageTile<I, S, P, P2>& img) {
  return img.Height();
}

// Flat 32-bit and 8-bit images are read straight from their pixel memory (the
// window-backed image keeps the same pointer and row layout); a freed image reads 0.
inline TBpp32 ImagePixelGet(const CImage32& img, int x, int y) {
  if (!img.Inside(x, y) || !img.pixels) return TBpp32();
  return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + x];
}
inline TBpp8 ImagePixelGet(const CImage8& img, int x, int y) {
  if (!img.Inside(x, y) || !img.pixels) return TBpp8();
  return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.stride) + x];
}
inline TBpp1 ImagePixelGet(const CImage1& img, int x, int y) { return img.PixelGet(x, y); }
template <class I, int S, class P, class P2>
P ImagePixelGet(const CImageTile<I, S, P, P2>& img, int x, int y) {
  return img.PixelGet(x, y);
}

inline void ImagePixelSet(CImage32& img, int x, int y, TBpp32 v) {
  if (img.Inside(x, y) && img.pixels)
    img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + x] = v;
}
inline void ImagePixelSet(CImage8& img, int x, int y, TBpp8 v) {
  if (img.Inside(x, y) && img.pixels)
    img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.stride) + x] = v;
}
inline void ImagePixelSet(CImage1& img, int x, int y, TBpp1 v) { img.PixelSet(x, y, v); }
template <class I, int S, class P, class P2>
void ImagePixelSet(CImageTile<I, S, P, P2>& img, int x, int y, P v) {
  img.PixelSet(x, y, v);
}

// Whether a pixel value is zero as a whole (a 1-bit value by its low bit).
inline bool PixelIsZero(TBpp32 v) { return v.Word() == 0; }
inline bool PixelIsZero(TBpp8 v) { return v.v == 0; }
inline bool PixelIsZero(TBpp1 v) { return v.Bit() == 0; }

}  // namespace sarn
