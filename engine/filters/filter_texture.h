#pragma once
// Laying a screen-tone texture over an area of a layer: the texture is placed by an
// offset, a zoom and an angle (document pixels), repeated or laid once, and painted
// through an optional 8-bit mask (the selection) onto one destination image of the
// layer's depth.

#include <cstdint>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

class CDither;

struct CFilterTextureInfo {
  // Document position of the texture's origin, its scale and its turn (radians).
  double offsetX = 0.0;
  double offsetY = 0.0;
  double zoom = 1.0;
  double angle = 0.0;
  // Repeat the texture over the whole area (false: lay it once).
  bool wrap = true;
  // Strength of the overlay, 0..255.
  int32_t density = 255;
  // The layer's offset, set by the caller: destination pixel (x, y) lies at document
  // (x + layerOffsetX, y + layerOffsetY), where the mask is read.
  int32_t layerOffsetX = 0;
  int32_t layerOffsetY = 0;
};

// Exactly one destination is given (the others null); area is in the destination's
// pixels. A 32-bit texture is composed by its alpha; an 8-bit texture is ink (its
// value the coverage of black, or of ink on 8-bit and 1-bit layers); a 1-bit
// texture sets ink where its bit is set. On a 1-bit destination the coverage decides
// each dot through the dither.
void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                     const CImageTile8* mask, const CImageTile32* texture, double textureWidth,
                     double textureHeight, const CFilterTextureInfo* info, const CDither& dither);
void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                    const CImageTile8* mask, const CImageTile8* texture, double textureWidth, double textureHeight,
                    const CFilterTextureInfo* info, const CDither& dither);
void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                    const CImageTile8* mask, const CImageTile1* texture, double textureWidth, double textureHeight,
                    const CFilterTextureInfo* info, const CDither& dither);

}  // namespace sarn
