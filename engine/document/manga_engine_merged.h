#pragma once
// The merged-image cache of one document: the area changed since the navigator last
// redrew its preview, and an optional cache of the whole composite as a 32-bit tiled
// image with its 7-level mipmap, rebuilt one 128 x 128 tile per call.
//
// The change rectangle is always kept: the stroke handler and the canvas view report
// every changed area, and the navigator polls DirtyRect, redraws when it is not empty
// and then empties it. The tile cache is off unless switched on; while it is on, any
// reported change makes the tiles it touches stale, and the canvas view draws from
// the cache only while every tile is up to date (MergedReady).

#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaEngine;

class CMangaEngineMerged {
 public:
  static constexpr int kTileSize = 128;
  static constexpr int kLevels = 7;

  explicit CMangaEngineMerged(CMangaEngine* owner);
  ~CMangaEngineMerged();
  CMangaEngineMerged(const CMangaEngineMerged&) = delete;
  CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

  CMangaEngine* engine = nullptr;  // the document (not owned)
  // Union of the areas reported changed since the navigator last emptied it.
  NRECT dirty;
  bool enabled = false;
  // The composite at document size; a missing tile is fully transparent.
  CImageTile32 merged;
  CMipmapTile32 mergedMip;
  // One bit per tile of `merged`, row-major: the tile matches the current composite
  // and its area of the mipmap is up to date.
  std::vector<bool> valid;

  // Empties the cache and marks every tile stale for a document of w x h.
  void OnResize(int w, int h);
  // The rectangle changed: grows the change rectangle and marks its tiles stale.
  void AddDirty(int x, int y, int w, int h);
  // Everything changed: the whole document, and every tile stale whether or not the
  // cache is on.
  void AddDirty();
  // The change rectangle itself, for the caller to read and empty.
  NRECT& DirtyRect() { return dirty; }
  // Marks the tiles under the rectangle stale (only while the cache is on).
  void UpdateMerged(int x, int y, int w, int h);
  void UpdateMerged();
  bool MergedReady() const;
  // Rebuilds the first stale tile and reports in percent how far the scan got; true
  // (and 100) when nothing is stale or the cache is off.
  bool BuildMerged(int& percent);
  // Rebuilds tile (col, row); nothing for a tile outside the grid.
  void BuildMerged(int col, int row);
  // The cached composite at a level: 0 the full size, 1 .. 7 the mip levels, null
  // otherwise.
  const CImageTile32* MergedImage(int level) const;
  // Bytes held by the tiles of the composite and its levels.
  int64_t Size() const;

 private:
  int Columns() const { return merged.Cols(); }
};

}  // namespace sarn
