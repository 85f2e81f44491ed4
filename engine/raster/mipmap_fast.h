#pragma once
// Whole-tile mip rebuilds: each source tile is reduced in one piece into a quadrant
// of the level tile above, without clipping per pixel. The rectangle forms run after
// every brush dab on 32-bit and 8-bit layers.

#include "engine/raster/mipmap_tile.h"
#include "engine/raster/mipmap_tile2.h"
#include "engine/raster/mipmap_tile_loop.h"

namespace sarn {

// Reduces a whole 128 x 128 tile (src) into the 64 x 64 block at dst, inside a tile
// (rows 128 pixels apart). A null src clears the block.
void BltMipmap32(const TBpp32* src, TBpp32* dst);
void BltMipmap8(const TBpp8* src, TBpp8* dst);

// Resizes the levels and rebuilds them all, four source tiles into each level tile.
void UpdateMipmapFast(CMipmapTile8& chain);
void UpdateMipmapFast(CMipmapTileLoop8& chain);
void UpdateMipmapFast(CMipmapTileOneBit& chain);

// Rebuilds, tile by tile, every level over a rectangle of the base.
void UpdateMipmapFast(CMipmapTile32& chain, int x, int y, int w, int h);
void UpdateMipmapFast(CMipmapTile8& chain, int x, int y, int w, int h);

}  // namespace sarn
