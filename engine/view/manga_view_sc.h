#pragma once
// The scroll cache: composed 256 x 256 view tiles keyed by their image position and
// level scale, so that a whole-view update composes only the tiles it has not seen.
// Entries are reused least recently used first. User-interface thread only; drawing
// threads write only the tiles handed to them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

struct TScrollCache {
  static constexpr int kEmptyOrigin = -999;
  static constexpr double kEmptyZoom = 0.99;

  int lastUse = 0;
  int hits = 0;
  int frame = 0;
  int slot = 0;
  int originX = kEmptyOrigin;
  int originY = kEmptyOrigin;
  double zoom = kEmptyZoom;
  std::unique_ptr<CImage32> tile;
  bool used = false;
};

// One tile of a threaded fill.
struct TScrollCacheStack {
  TScrollCache* entry = nullptr;  // null: composed into a temporary image
  NRECT rect;
  int level = 0;
  double zoom = 1.0;
  int col = 0;
  int row = 0;
  bool hit = false;
  bool noSlot = true;
};

class CMangaViewSC {
 public:
  static constexpr int kTileSize = 256;

  CMangaViewSC() = default;
  CMangaViewSC(const CMangaViewSC&) = delete;
  CMangaViewSC& operator=(const CMangaViewSC&) = delete;

  std::vector<TScrollCache> entries;
  int clock = 0;
  int frame = 0;
  int hitRate = 0;
  std::vector<TScrollCacheStack> pending;

  int Count() const { return static_cast<int>(entries.size()); }
  // n entries, all empty; the same count only clears them.
  void InitScrollCache(int n);
  void ClearScrollCache();
  // Drops the entries whose origin lies in the rectangle aligned to their tile span.
  void ClearScrollCache(int x, int y, int w, int h);
  static void FreeCache(TScrollCache* e);
  void SetScrollCacheUsedFlag(bool b);
  // The entry holding the tile at r for the level scale (hit), or the one taken to
  // hold it (miss); deferred fills record every tile in pending and never take an
  // entry filled or hit in the current fill.
  TScrollCache* GetScrollCache(const NRECT& r, int level, double zoom, bool* hit, bool deferred, int col,
                               int row);
  // Bytes of all tiles; tiles = entries holding one, count = all entries.
  int64_t Size(int& tiles, int& count) const;
  int64_t ScrollCacheMB(int& tiles, int& count) const { return Size(tiles, count) / 1048576; }
};

}  // namespace sarn
