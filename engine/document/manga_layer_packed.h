#pragma once
// A packed copy of one whole layer for the undo history: a property copy of the
// layer (with the objects of a vector layer and the balloon of a text layer), its
// pixels as a packed tile stream of its own depth, and a copy of its materials.

#include <cstdint>
#include <memory>

#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/tile_packer.h"

namespace sarn {

class CMangaCore;

class CMangaLayerPacked {
 public:
  std::unique_ptr<CMangaLayer> layer;  // properties only, no pixels
  int mode = 2;
  int width = 0;
  int height = 0;
  std::unique_ptr<CTilePacker32> tiles32;  // 32-bit and text layers
  std::unique_ptr<CTilePacker8> tiles8;    // 8-bit layers
  std::unique_ptr<CTilePacker1> tiles1;    // 1-bit layers
  std::unique_ptr<CMangaLayerOverlay> overlay;

  CMangaLayerPacked() = default;
  CMangaLayerPacked(const CMangaLayerPacked&) = delete;
  CMangaLayerPacked& operator=(const CMangaLayerPacked&) = delete;

  // Packs src whole; the property copy is attached to core. False when memory ran
  // out (the pack is then empty).
  bool Inflate(const CMangaLayer* src, CMangaCore* core);
  // Turns dst into the packed layer. Everything is unpacked aside first, so a
  // damaged pack or a failed allocation returns false with dst untouched; dst stays
  // the same object. True and nothing done when nothing was packed.
  bool Deflate(CMangaLayer* dst, CMangaCore* core) const;

  // A new layer holding the pack, made aside, for a table slot to take by a pointer
  // swap; null (the shortage noted) when it could not be made whole.
  std::unique_ptr<CMangaLayer> Unpacked(CMangaCore* core) const;

  // Deflate in two halves, for a change that puts back several layers all or none:
  // Unpack makes everything aside (false when it could not be made whole, dst not
  // yet touched), Take gives it to dst by swaps that cannot fail.
  struct TUnpacked {
    CImageTile32 img32;
    CImageTile8 img8;
    CImageTile1 img1;
    CMangaLayer props;  // properties, objects and balloon
    TMangaLayerProp prop;
    CMangaLayerOverlay materials;
    CMangaCore* core = nullptr;
  };
  bool Unpack(TUnpacked& out, CMangaCore* core) const;
  void Take(CMangaLayer* dst, TUnpacked& made) const;
  void Clear();
  // Bytes held, for the undo history's limit.
  int64_t Size() const;
};

}  // namespace sarn
