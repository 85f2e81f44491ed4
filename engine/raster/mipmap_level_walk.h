#pragma once
// The walk over a chain's levels that the whole-image mip rebuilds share: each level
// from the one below by a tile-wise rebuild where the source is a whole tile or
// more, else by the chain's own CreateMipmap (whose small-image rules it keeps).

#include <type_traits>

#include "engine/raster/image_tile.h"

namespace sarn {

// Levels from + 1 up to the last; level(src, dst) rebuilds dst wholly from src.
template <class TChain, class TLevelFn>
void WalkMipLevels(TChain& chain, int from, TLevelFn level) {
  auto* base = chain.Base();
  if (!base) return;
  using BaseTile = std::remove_pointer_t<decltype(base)>;
  for (int k = from; k < TChain::kLevels; ++k) {
    auto* dst = chain.Level(k + 1);
    if (!dst) continue;
    if (k == 0) {
      // A 1-bit base always goes tile by tile: its level 1 is of another depth.
      if constexpr (std::is_same_v<BaseTile, CImageTile1>) {
        level(base, dst);
      } else if (base->Width() >= 128 && base->Height() >= 128) {
        level(base, dst);
      } else {
        chain.CreateMipmap(dst, base);
      }
      continue;
    }
    auto* src = chain.Level(k);
    if (!src) continue;
    if (src->Width() >= 128 && src->Height() >= 128) {
      level(src, dst);
    } else {
      chain.CreateMipmap(dst, src);
    }
  }
}

}  // namespace sarn
