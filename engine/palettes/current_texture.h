#pragma once
// The current pattern: the active pattern of the pattern list decoded once at its own
// depth (1, 8 or 32 bits), repeated into a tiled image when it is small, and the
// wrap-around mipmap levels of that tiled image. The fill panel pastes it and the
// stamp tool stamps with it. Only the members of the depth `bpp` are meaningful.

#include <string>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/mipmap_tile_loop.h"

namespace sarn {

// The depth a pattern file is used at: 1 for a 1-bit BMP, 8 for an 8-bit BMP with a
// grey table (each then read into img1 or img8), else 32.
int CheckTextureBpp(const std::u16string& path, CImage1* img1, CImage8* img8);

class CCurrentTexture {
 public:
  // The 32 x 32 black checker with white 16 x 16 squares at (0, 0) and (16, 16).
  CCurrentTexture();
  CCurrentTexture(const CCurrentTexture&) = delete;
  CCurrentTexture& operator=(const CCurrentTexture&) = delete;

  int bpp = 32;
  // False after a pattern failed to decode: nothing is pasted or stamped until
  // another one loads.
  bool valid = true;
  CImage32 texture32;
  CImage8 texture8;
  CImage1 texture1;
  // The pattern last loaded; empty at creation and after a failure, so that the
  // same entry is tried again.
  std::u16string loadedPath;
  CImageTile32 tile32;
  CMipmapTileLoop32 mip32;
  CImageTile8 tile8;
  CMipmapTileLoop8 mip8;
  CImageTile1 tile1;
  CMipmapTileOneBit mip1;

  // Makes the file the current pattern unless it already is. False when it could
  // not be decoded (no current pattern then).
  bool Load(const std::u16string& path);
  // The decoded 32-bit picture as the current pattern (for tests and benches).
  bool Set32(const CImage32& image);

  void ClearTexture1();
  void ClearTexture8();
  void ClearTexture32();
  // The tiled image of a depth from its flat image: copied as it is when both sides
  // are 128 or more, else repeated n x n times (n 4, 8 when both sides are below 64,
  // 16 when both are below 32).
  bool UpdateTextureT(int depth);
  // The repeat count UpdateTextureT uses for a flat image of w x h.
  static int RepeatCount(int w, int h);

 private:
  bool BuildMip32();
  bool BuildMip8();
  bool BuildMip1();
};

}  // namespace sarn
