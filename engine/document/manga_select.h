#pragma once
// One selection of a document: an 8-bit coverage mask of the canvas size as a sparse
// tiled image, with its seven-level mipmap, a small thumbnail, its kind and an edit
// mark.

#include <cstdint>

#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"

namespace sarn {

class CMangaCore;

// 0 no selection, 1 one rectangle, 2 any shape, 3 everything.
using TSelectType = int32_t;

class CMangaSelect {
 public:
  CMangaCore* owner = nullptr;  // the document, set by the engine (not owned)
  CImageTile8 mask;
  CMipmapTile8 mipmap;
  CImage8 thumb{1, 1};
  TSelectType kind = 0;
  bool edited = false;
  uint64_t editTime = 0;

  CMangaSelect() { mipmap.SetBase(&mask); }
  CMangaSelect(const CMangaSelect&) = delete;
  CMangaSelect& operator=(const CMangaSelect&) = delete;
};

}  // namespace sarn
