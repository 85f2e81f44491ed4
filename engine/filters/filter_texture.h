#pragma once
// The pattern fill: a texture of 32, 8 or 1 bits laid over a rectangle of a layer of
// any depth, placed by an origin, a zoom and a turn, repeated or laid once, sampled
// nearest or bilinear, optionally hue-shifted, limited by the selection mask and
// faded by an opacity. 32-bit textures keep their colours on 32-bit layers and become
// grey ink (255 minus luma) on 8-bit layers and dithered ink on 1-bit layers; 8-bit
// and 1-bit textures always paint black ink.

#include <cstdint>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CDither;

struct CFilterTextureInfo {
  // Opacity of the fill, 0..255.
  int alpha = 255;
  // Degrees added to the HLS hue of every texel (32-bit textures only); 0 = none.
  double hue = 0.0;
  // Factor applied to the origin (a preview passes its mip-level scale).
  double scale = 1.0;
  // Added to a destination pixel to find its mask pixel (the layer offset).
  int ofsx = 0;
  int ofsy = 0;
  // Texture origin, in texture pixels at scale 1.
  int originX = 0;
  int originY = 0;
  // Magnification (2.0 = texels twice as large) and turn in radians.
  double zoom = 1.0;
  double angle = 0.0;
  // Bilinear sampling at sub-pixel positions; false = nearest texel.
  bool smooth = false;
  // Repeat the texture endlessly; false = one copy only.
  bool loop = true;
  // Paint only where the 32-bit destination has a tile, keeping its alpha.
  bool protectAlpha = false;
  // 8-bit destination: value and coverage become 0 or 255 (threshold 128).
  bool bilevel = false;
  ProgressCallback callback = nullptr;
};

// True when a hue shift is asked for and the texture is too large (over 65535
// pixels) for a hue cache: every pixel is then converted on the fly, so callers show
// the wait cursor.
bool IsFillTextureSlow(const CImageTile32* texture, const CFilterTextureInfo* info);

// Builds the hue-shifted copy of a small texture into cache. False, doing nothing,
// when the texture has more than 65535 pixels or the hue shift is 0.
bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32* texture, const CFilterTextureInfo* info);

// Exactly one destination is given (the others null); rect is in the destination's
// pixels, the mask (null = none) is read at (x + ofsx, y + ofsy). texW and texH are
// the full-resolution texture size scaled to the sampled level. A zoom, scale or
// texture size that is not a positive finite number draws nothing.
void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32* texture, double texW, double texH,
                     const CFilterTextureInfo* info, const CDither& dither);
void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8* texture, double texW, double texH,
                    const CFilterTextureInfo* info, const CDither& dither);
// The dither is not used.
void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1* texture, double texW, double texH,
                    const CFilterTextureInfo* info, const CDither& dither);

}  // namespace sarn
