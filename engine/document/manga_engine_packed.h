#pragma once
// A packed copy of a whole document for the undo history (its properties, every
// layer, the active layer, every selection mask with its kind and the active
// selection), or of a contiguous range of its layers.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/manga_layer_packed.h"
#include "engine/document/manga_select.h"
#include "engine/document/tile_packer.h"

namespace sarn {

class CMangaEngine;

class CMangaEnginePacked {
 public:
  // One packed selection mask.
  struct TSelectPack {
    std::unique_ptr<CTilePacker8> tiles;
    int width = 0;
    int height = 0;
    TSelectType kind = kSelectNone;
  };

  std::unique_ptr<CMangaEngine> engine;  // properties; empty layers and selections
  std::vector<std::unique_ptr<CMangaLayerPacked>> layers;
  int mode = 2;
  int count = 0;
  int active = -1;
  bool range = false;  // layers first .. last only, no selections
  // Every selection of a whole-document pack, in table order; empty after a range
  // pack. The active one's mask is also `select` below.
  std::vector<TSelectPack> selects;
  int selectActive = -1;
  // The active selection's pack (points into `selects`), with its size and kind.
  CTilePacker8* select = nullptr;
  int selectWidth = 0;
  int selectHeight = 0;
  TSelectType selectType = kSelectNone;

  CMangaEnginePacked() = default;
  CMangaEnginePacked(const CMangaEnginePacked&) = delete;
  CMangaEnginePacked& operator=(const CMangaEnginePacked&) = delete;
  ~CMangaEnginePacked();

  // Packs the whole document. False when memory ran out (the pack is then empty).
  bool Inflate(const CMangaEngine* src);
  // Restores a whole-document pack, whatever layers the document holds now. Every
  // layer is unpacked aside before the document changes, so a failure returns false
  // with the document as it was. False (nothing done) for a range pack or an empty one.
  bool Deflate(CMangaEngine* dst) const;
  // Packs the properties and the layers first .. last (inclusive).
  bool InflateRange(const CMangaEngine* src, int first, int last);
  // Restores the packed layers into layers first, first + 1, ...; an index without a
  // layer is skipped. False when a layer could not be restored.
  bool DeflateRange(CMangaEngine* dst, int first) const;
  void Clear();
  // Bytes held, for the undo history's limit (range packs included).
  int64_t Size() const;

 private:
  bool PackProps(const CMangaEngine* src);
};

}  // namespace sarn
