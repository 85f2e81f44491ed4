/*
 * A lookup keyed by a tile's image origin and level scale returns the entry already holding that
 * tile, or takes an empty or least recently used entry and gives it a new 256 x 256 image. clock
 * stamps every lookup into lastUse. Deferred lookups also append a record to pending, which the
 * threaded fill walks. Clearing frees the images and resets the keys.
 */
#include "engine/view/manga_view_sc.h"

#include "engine/draw/trunc_int.h"

namespace sarn {

// Resets the key along with the image, so the entry cannot match a later lookup; hits, frame, slot
// and used keep their values.
void CMangaViewSC::FreeCache(TScrollCache* e) {
  if (!e) return;
  e->tile.reset();
  e->lastUse = 0;
  e->originX = TScrollCache::kEmptyOrigin;
  e->originY = TScrollCache::kEmptyOrigin;
  e->zoom = TScrollCache::kEmptyZoom;
}

void CMangaViewSC::InitScrollCache(int n) {
  clock = 0;
  if (n < 0) n = 0;
  // With the same count the vector is not reallocated, and pending is kept.
  if (n == Count()) {
    ClearScrollCache();
    return;
  }
  // Resizing may move the entries, so pending, whose records point into them, is dropped as well.
  entries.clear();
  entries.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) entries[static_cast<size_t>(i)].slot = i;
  pending.clear();
}

void CMangaViewSC::ClearScrollCache() {
  clock = 0;
  for (auto& e : entries) FreeCache(&e);
}

void CMangaViewSC::ClearScrollCache(int x, int y, int w, int h) {
  for (auto& e : entries) {
    if (!e.tile) continue;
    NRECT r(x, y, w, h);
    // An entry's square spans 256 / zoom image pixels; e.g. zoom 0.5 gives 512, so the rectangle
    // is aligned to 512 before origins are tested.
    const int step = TruncInt(256.0 / e.zoom);
    if (step > 0) r.Align(step, step);
    if (r.Inside(e.originX, e.originY)) FreeCache(&e);
  }
}

void CMangaViewSC::SetScrollCacheUsedFlag(bool b) {
  for (auto& e : entries) e.used = b;
}

TScrollCache* CMangaViewSC::GetScrollCache(const NRECT& r, int level, double zoom, bool* hit, bool deferred,
                                           int col, int row) {
  if (hit) *hit = false;
  if (entries.empty()) return nullptr;
  TScrollCacheStack rec;
  rec.rect = r;
  rec.level = level;
  rec.zoom = zoom;
  rec.col = col;
  rec.row = row;

  for (auto& e : entries) {
    if (e.tile && e.originX == r.x && e.originY == r.y && e.zoom == zoom) {
      if (hit) *hit = true;
      e.used = true;
      if (deferred) {
        rec.entry = &e;
        rec.hit = true;
        rec.noSlot = false;
        pending.push_back(rec);
      }
      e.lastUse = ++clock;
      e.hits += 1;
      return &e;
    }
  }

  TScrollCache* take = nullptr;
  // Empty entries come first, then the smallest lastUse. A deferred fill skips entries taken in
  // this frame or already hit, whose tiles it still needs.
  for (auto& e : entries) {
    if (!e.tile) {
      take = &e;
      break;
    }
  }
  if (!take) {
    for (auto& e : entries) {
      if (deferred && (e.frame == frame || e.used)) continue;
      if (!take || e.lastUse < take->lastUse) take = &e;
    }
  }
  // A tile that cannot be had makes no entry: the caller composes the square
  // without keeping it, rather than keep a key over a picture that was never drawn.
  std::unique_ptr<CImage32> tile;
  // The image is made before the chosen entry is changed, so a failed resize leaves that entry's
  // old tile and key intact.
  if (take) {
    tile = std::make_unique<CImage32>();
    if (!tile->Resize(kTileSize, kTileSize) || tile->width != kTileSize || tile->height != kTileSize)
      take = nullptr;
  }
  if (!take) {
    if (deferred) pending.push_back(rec);
    return nullptr;
  }

  // Recorded before it takes the key, so that an entry taken for a deferred fill is
  // always on the list the fill clears up should it fail.
  if (deferred) {
    rec.entry = take;
    rec.noSlot = false;
    pending.push_back(rec);
  }
  take->tile = std::move(tile);
  take->originX = r.x;
  take->originY = r.y;
  take->zoom = zoom;
  take->lastUse = ++clock;
  take->hits = 0;
  take->frame = frame;
  take->slot = static_cast<int>(take - entries.data());
  take->used = false;
  return take;
}

int64_t CMangaViewSC::Size(int& tiles, int& count) const {
  int64_t bytes = 0;
  tiles = 0;
  count = Count();
  for (const auto& e : entries) {
    if (!e.tile) continue;
    ++tiles;
    bytes += int64_t{4} * e.tile->width * e.tile->height;
  }
  return bytes;
}

}  // namespace sarn
