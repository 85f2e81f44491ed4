#pragma once
// One picture shown on top of a document without belonging to any layer (the page
// numbers of a multi-page project): a tiled 32-bit picture with its position in
// document pixels and its own seven-level mipmap. Neither saved nor undone.

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"

namespace sarn {

class COverlayImage : public CImageTile32 {
 public:
  // An empty picture at (0, 0) whose mip levels are 1 x 1.
  COverlayImage();
  COverlayImage(const COverlayImage&) = delete;
  COverlayImage& operator=(const COverlayImage&) = delete;

  // The tiled picture becomes a copy of the flat one and the mipmap is rebuilt for
  // it. False, with an empty picture, for a null picture or when memory runs out.
  bool Set(const CImage32* picture);
  // Takes the other's picture and offset and rebuilds the mipmap.
  bool Copy(const COverlayImage& other);
  void SetOfs(int x, int y) {
    ofsX = x;
    ofsY = y;
  }

  // Level k is the picture's side halved k times, raised to even, at least 1.
  CMipmapTile32 mip;
  int32_t ofsX = 0;
  int32_t ofsY = 0;

 private:
  void RebuildMipmap();
};

}  // namespace sarn
