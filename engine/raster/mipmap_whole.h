#pragma once
// Rebuilds of every mip level of a whole image at once, as after a layer is loaded:
// the same levels, tile for tile and byte for byte, as the serial rebuilds
// (UpdateMipmapFast for 1-bit and 8-bit chains, CMipmapChain::Update for 32-bit
// ones), with the level tiles reduced on the worker pool. Tiles are created and
// deleted on the calling thread only.

#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"

namespace sarn {

// As UpdateMipmapFast(chain).
void UpdateMipmapWhole(CMipmapTileOneBit& chain);
void UpdateMipmapWhole(CMipmapTile8& chain);
// As chain.Update().
void UpdateMipmapWhole(CMipmapTile32& chain);

// MipReduceTile1 through a table of bit pairs: the same values, a few times faster.
void MipReduceTile1Table(const unsigned char* tile, TBpp8* dst, int dstStride);
// The same with SSE2 where the target has it (else the table form).
void MipReduceTile1Fast(const unsigned char* tile, TBpp8* dst, int dstStride);

}  // namespace sarn
