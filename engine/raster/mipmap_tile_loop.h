#pragma once
// The mip chain of the repeating texture images of the brush palette. Odd level sizes
// are lowered to the even number below, so that a level still tiles seamlessly.
// It has no partial rebuild and no Copy.

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_chain.h"

namespace sarn {

template <class TTile, int Levels>
class CMipmapTileLoop : protected CMipmapChain<TTile, TTile, Levels, true> {
  using Chain = CMipmapChain<TTile, TTile, Levels, true>;

 public:
  using typename Chain::LevelType;
  using Chain::Base;
  using Chain::Clear;
  using Chain::CreateMipmap;
  using Chain::FreeMipmap;
  using Chain::kLevels;
  using Chain::Level;
  using Chain::LevelSize;
  using Chain::Resize;
  using Chain::SetBase;

  bool Update() { return Chain::Update(); }
  bool Update(int i) { return Chain::Update(i); }
};

using CMipmapTileLoop32 = CMipmapTileLoop<CImageTile32, 7>;
using CMipmapTileLoop8 = CMipmapTileLoop<CImageTile8, 7>;

}  // namespace sarn
