/*
 * Rebuilds the mip levels of tiled images by reducing each whole 128 x 128 source tile into one 64
 * x 64 quadrant of the level tile above, with no per-pixel clipping. BltMipmap32 and BltMipmap8
 * reduce or clear a single quadrant, and ReduceQuadrant picks the reducer from the source tile
 * type. A 1-bit source gives 8-bit coverage. FastWhole resizes the chain and then rebuilds every
 * level through WalkMipLevels and FastLevel. FastRect rebuilds only the tiles under a rectangle of
 * the base, level after level.
 */
#include "engine/raster/mipmap_fast.h"

#include <algorithm>
#include <type_traits>

#include "engine/raster/mipmap_level_walk.h"

namespace sarn {

void BltMipmap32(const TBpp32* src, TBpp32* dst) {
  if (!dst) return;
  if (!src) {
    // With no source tile, the quadrant is zeroed: 64 rows of 64 pixels, with rows 128 pixels
    // apart inside the destination tile.
    for (int y = 0; y < 64; ++y) std::fill_n(dst + y * 128, 64, TBpp32());
    return;
  }
  MipReduceTile32(reinterpret_cast<const unsigned char*>(src), dst, 128);
}

void BltMipmap8(const TBpp8* src, TBpp8* dst) {
  if (!dst) return;
  if (!src) {
    for (int y = 0; y < 64; ++y) std::fill_n(dst + y * 128, 64, TBpp8());
    return;
  }
  MipReduceTile8(reinterpret_cast<const unsigned char*>(src), dst, 128);
}

namespace {

void ReduceQuadrant(const CImageTile32*, const unsigned char* src, TBpp32* dst) {
  BltMipmap32(reinterpret_cast<const TBpp32*>(src), dst);
}
void ReduceQuadrant(const CImageTile8*, const unsigned char* src, TBpp8* dst) {
  BltMipmap8(reinterpret_cast<const TBpp8*>(src), dst);
}
void ReduceQuadrant(const CImageTile1*, const unsigned char* src, TBpp8* dst) {
  if (!src) {
    BltMipmap8(nullptr, dst);
    return;
  }
  MipReduceTile1(src, dst, 128);
}

// Level k + 1 from level k (or the base) a whole level tile at a time.
template <class TSrc, class TDst>
void FastLevel(const TSrc* src, TDst* dst) {
  using Pixel = typename TDst::PixelType;
  for (int r = 0; r < dst->Rows(); ++r) {
    for (int c = 0; c < dst->Cols(); ++c) {
      // Quadrant order is top-left, top-right, bottom-left, bottom-right, so level tile (c, r)
      // takes source tiles 2c..2c+1 by 2r..2r+1.
      const unsigned char* quads[4] = {src->TileBits(2 * c, 2 * r), src->TileBits(2 * c + 1, 2 * r),
                                       src->TileBits(2 * c, 2 * r + 1), src->TileBits(2 * c + 1, 2 * r + 1)};
      // A level tile exists only where at least one of its four source tiles does.
      if (!quads[0] && !quads[1] && !quads[2] && !quads[3]) {
        dst->TileDelete(c, r);
        continue;
      }
      // If allocation fails, the tile is skipped and left unbuilt.
      if (!dst->TileAlloc(c, r)) continue;
      auto* bits = reinterpret_cast<Pixel*>(dst->TileBits(c, r));
      // q >> 1 picks the lower half (64 rows of stride 128) and q & 1 the right half, so q = 3
      // writes at offset 64 * 128 + 64.
      for (int q = 0; q < 4; ++q) ReduceQuadrant(src, quads[q], bits + (q >> 1) * 64 * 128 + (q & 1) * 64);
    }
  }
}

template <class TChain>
void FastWhole(TChain& chain) {
  // Resize runs first so that each level has the right size before it is written.
  chain.Resize();
  WalkMipLevels(chain, 0, [](auto* src, auto* dst) { FastLevel(src, dst); });
}

template <class TChain>
void FastRect(TChain& chain, int x, int y, int w, int h) {
  using Tile = typename TChain::LevelType;
  using Pixel = typename Tile::PixelType;
  for (int k = 0; k < TChain::kLevels; ++k) {
    const Tile* src = k == 0 ? chain.Base() : chain.Level(k);
    Tile* dst = chain.Level(k + 1);
    // A missing level stops the walk, and every level above it is left as it was.
    if (!src || !dst) return;
    // The base rectangle is scaled down by 2^k to level k pixels (x = 300 at k = 2 gives 75).
    // Align and Div with 128 then turn it into tile coordinates.
    NRECT r(x / (1 << k), y / (1 << k), w / (1 << k), h / (1 << k));
    r.Align(128);
    r.Div(128);
    // Source tiles off the grid have no quadrant to clear; skipping them also keeps
    // negative positions from addressing outside a level tile.
    const int c0 = std::max(r.x, 0), c1 = std::min(r.x + r.width, src->Cols());
    const int r0 = std::max(r.y, 0), r1 = std::min(r.y + r.height, src->Rows());
    for (int row = r0; row < r1; ++row) {
      for (int col = c0; col < c1; ++col) {
        const unsigned char* bits = src->TileBits(col, row);
        // A missing source tile needs work only when a destination tile exists, because its
        // quadrant must then be cleared.
        if (!bits && !dst->TileBits(col / 2, row / 2)) continue;
        // A destination tile is created only for a present source tile.
        if (bits && !dst->TileAlloc(col / 2, row / 2)) continue;
        auto* out = reinterpret_cast<Pixel*>(dst->TileBits(col / 2, row / 2));
        // Source tile (5, 2) lands in level tile (2, 1), in the top-right quadrant.
        ReduceQuadrant(src, bits, out + (row & 1) * 64 * 128 + (col & 1) * 64);
      }
    }
  }
}

}  // namespace

void UpdateMipmapFast(CMipmapTile8& chain) { FastWhole(chain); }
void UpdateMipmapFast(CMipmapTileLoop8& chain) { FastWhole(chain); }
void UpdateMipmapFast(CMipmapTileOneBit& chain) { FastWhole(chain); }

void UpdateMipmapFast(CMipmapTile32& chain, int x, int y, int w, int h) { FastRect(chain, x, y, w, h); }
void UpdateMipmapFast(CMipmapTile8& chain, int x, int y, int w, int h) { FastRect(chain, x, y, w, h); }

}  // namespace sarn
