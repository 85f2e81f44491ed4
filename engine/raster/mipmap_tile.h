#pragma once
// The mip chain of 32-bit and 8-bit tiled images: layers, selections, vector-layer
// images and floating images. Odd level sizes are raised to the next even number.

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_chain.h"

namespace sarn {

template <class TTile, int Levels>
class CMipmapTile : public CMipmapChain<TTile, TTile, Levels, false> {
 public:
  // 8-bit chains: every level becomes value (a zero value leaves the levels without
  // tiles, which reads the same).
  void Fill(TBpp8 value)
    requires std::is_same_v<typename TTile::PixelType, TBpp8>
  {
    if (!this->Base()) return;
    for (int k = 1; k <= Levels; ++k) {
      if (TTile* level = this->Level(k)) level->Fill(value);
    }
  }
};

using CMipmapTile32 = CMipmapTile<CImageTile32, 7>;
using CMipmapTile8 = CMipmapTile<CImageTile8, 7>;

}  // namespace sarn
