#pragma once
// The mip chain of 1-bit tiled layers: the levels are 8-bit coverage, level 1 built
// from the bits with CreateMipmapFirst (0, 64, 128, 192 or 255 for 0 to 4 set pixels
// of a block).

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_chain.h"

namespace sarn {

template <class TTile1, class TTile8, int Levels>
class CMipmapTile2 : public CMipmapChain<TTile1, TTile8, Levels, false> {};

using CMipmapTileOneBit = CMipmapTile2<CImageTile1, CImageTile8, 7>;

}  // namespace sarn
