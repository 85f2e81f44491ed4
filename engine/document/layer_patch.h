#pragma once
// A change of a raster layer made aside, tile by tile: the layer's tiles over the
// area the change touches are copied, the change is made on the copies, and the layer
// takes them by an exchange of tiles that allocates nothing. A command makes the
// patch, records its undo step, and only then lets the layer take it, so that a
// shortage on the way leaves the layer as it was; the copies cost what the change
// touches, not the page.

#include <type_traits>

#include "engine/document/manga_layer.h"
#include "engine/raster/tile_patch.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

// An image of each depth; a layer uses the one of its own.
struct TLayerImages {
  CImageTile32 img32;
  CImageTile8 img8;
  CImageTile1 img1;
};

struct TLayerPatch : TLayerImages {
  TTileRange tiles;
};

// The image of the layer's own depth: null for other kinds.
template <class F>
auto WithLayerImage(CMangaLayer* layer, F&& f) {
  using R = decltype(f(layer->img32));
  switch (layer->type) {
    case kLayer32bpp: return f(layer->img32);
    case kLayer8bpp: return f(layer->img8);
    case kLayer1bpp: return f(layer->img1);
    default: return R();
  }
}

template <class T>
T& PatchImage(TLayerImages& p) {
  if constexpr (std::is_same_v<T, CImageTile32>) return p.img32;
  else if constexpr (std::is_same_v<T, CImageTile8>) return p.img8;
  else return p.img1;
}
template <class T>
const T& PatchImage(const TLayerImages& p) {
  return PatchImage<T>(const_cast<TLayerImages&>(p));
}

// Makes `edit` (called with the patch image of the layer's depth) over rect (layer
// pixels) aside. An edit that reached beyond rect is made again over the whole layer.
// False when it ran short (the shortage noted), or for a layer without pixels.
template <class Edit>
bool LayerPatchAside(CMangaLayer* layer, const NRECT& rect, TLayerPatch& out, Edit&& edit) {
  return WithLayerImage(layer, [&](auto& image) {
    using T = std::decay_t<decltype(image)>;
    T& patch = PatchImage<T>(out);
    const CMemoryWatch watch;
    auto attempt = [&](const TTileRange& range) {
      out.tiles = range;
      return ShortageSafe([&] {
        if (!TilesAside(image, range, patch)) return false;
        edit(patch);
        return true;
      }, false) && !watch.Short();
    };
    if (!attempt(TilesOver(image, rect))) return false;
    if (!HasTileOutside(patch, out.tiles)) return true;
    return attempt(TilesOver(image, NRECT(0, 0, image.Width(), image.Height())));
  });
}

// Holds the rows of the tile tables that taking the patch needs; false when they ran
// short, with the layer as it was.
inline bool LayerPatchReady(CMangaLayer* layer, TLayerPatch& p) {
  return WithLayerImage(layer, [&](auto& image) {
    using T = std::decay_t<decltype(image)>;
    return TileRowsHeld(image, PatchImage<T>(p), p.tiles);
  });
}

// The layer takes the patch (LayerPatchReady first); the patch then holds the tiles
// from before.
inline void LayerTakesPatch(CMangaLayer* layer, TLayerPatch& p) {
  WithLayerImage(layer, [&](auto& image) {
    using T = std::decay_t<decltype(image)>;
    SwapTiles(image, PatchImage<T>(p), p.tiles);
  });
}

}  // namespace sarn
