/*
 * Finds the tiles a pixel rectangle covers, copies them into a second image of the same grid,
 * checks that a change made there stayed inside the range, makes both tile tables hold their rows,
 * then exchanges the tiles. The header lays out the order: TilesOver, TilesAside, the change,
 * HasTileOutside, TileRowsHeld, SwapTiles.
 */
#include "engine/raster/tile_patch.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/util/memory_shortage.h"
#include "platform/worker_pool.h"

namespace sarn {

template <class T>
TTileRange TilesOver(const T& image, const NRECT& rect) {
  TTileRange r;
  if (rect.width <= 0 || rect.height <= 0 || !image.HasGrid()) return r;
  constexpr int kSize = 128;
  // Negative coordinates round down, not toward zero: x = -10 gives -((10 + 127) / 128) = -1,
  // clamped to 0; with width 20, right = 9, so c1 = 1 and only column 0 is covered.
  r.c0 = std::clamp(rect.x < 0 ? -((-rect.x + kSize - 1) / kSize) : rect.x / kSize, 0, image.Cols());
  r.r0 = std::clamp(rect.y < 0 ? -((-rect.y + kSize - 1) / kSize) : rect.y / kSize, 0, image.Rows());
  const int right = rect.x + rect.width - 1;
  const int bottom = rect.y + rect.height - 1;
  // c1 and r1 are one past the last tile touched; a rect wholly left of or above the grid gives 0
  // and so an empty range.
  r.c1 = std::clamp(right < 0 ? 0 : right / kSize + 1, 0, image.Cols());
  r.r1 = std::clamp(bottom < 0 ? 0 : bottom / kSize + 1, 0, image.Rows());
  // Every empty range comes back as the all-zero default, so two empty ranges compare equal.
  if (r.Empty()) r = TTileRange();
  return r;
}

TTileRange TileRangeUnion(const TTileRange& a, const TTileRange& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.c0, b.c0), std::min(a.r0, b.r0), std::max(a.c1, b.c1), std::max(a.r1, b.r1)};
}

template <class T>
bool TilesAside(const T& image, const TTileRange& range, T& out) {
  // out takes image's grid even for an empty range.
  if (!out.Resize(image.Width(), image.Height())) return false;
  if (range.Empty()) return true;
  std::atomic<bool> failed{false};
  auto copyRow = [&](int r) {
    for (int c = range.c0; c < range.c1; ++c) {
      const unsigned char* bits = image.TileBits(c, r);
      // A missing tile stays missing in out, so a sparse image gains no storage.
      if (!bits) continue;
      if (unsigned char* own = out.TileAllocUncleared(c, r)) {
        std::memcpy(own, bits, T::kTileBytes);
      } else {
        // The row goes on; the failure is reported only once the copying ends.
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  // A large part is mostly fresh memory written once: rows go to the workers, each
  // creating tiles in its own rows only.
  const int rows = range.r1 - range.r0;
  const bool copied = ShortageSafe([&] {
    // Small ranges stay on this thread: 3 rows of 20 columns (60 tiles) are copied here, 3 rows of
    // 22 (66) go to the workers.
    if (rows < 2 || (range.c1 - range.c0) * rows < 64) {
      for (int r = range.r0; r < range.r1; ++r) copyRow(r);
    } else {
      CWorkerPool::Global().Run(rows, [&](int band) { copyRow(range.r0 + band); });
    }
    return true;
  }, false);
  if (copied && !failed.load()) return true;
  // The tile size is noted only for a tile that could not be had, not when ShortageSafe gives
  // false.
  if (copied) NoteMemoryShortage(T::kTileBytes);
  // On either failure out is emptied, so no partial copy is left.
  out.Clear();
  return false;
}

template <class T>
bool HasTileOutside(const T& out, const TTileRange& range) {
  // The whole grid is scanned, not just the range, since the change may have made tiles anywhere.
  for (int r = 0; r < out.Rows(); ++r)
    for (int c = 0; c < out.Cols(); ++c)
      if ((c < range.c0 || c >= range.c1 || r < range.r0 || r >= range.r1) && out.TileGet(c, r)) return true;
  return false;
}

template <class T>
bool TileRowsHeld(T& a, T& b, const TTileRange& range) {
  if (range.Empty()) return true;
  // TileSwap exchanges tiles at the same coordinates, so the two grids must match tile for tile.
  if (!a.HasGrid() || !b.HasGrid() || a.Cols() != b.Cols() || a.Rows() != b.Rows()) return false;
  if (range.c1 > a.Cols() || range.r1 > a.Rows() || range.c0 < 0 || range.r0 < 0) return false;
  for (int r = range.r0; r < range.r1; ++r)
    if (!a.HoldTileRow(r) || !b.HoldTileRow(r)) return false;
  return true;
}

template <class T>
void SwapTiles(T& a, T& b, const TTileRange& range) {
  for (int r = range.r0; r < range.r1; ++r)
    for (int c = range.c0; c < range.c1; ++c) a.TileSwap(b, c, r);
}

#define TILE_PATCH(T)                                                  \
  template TTileRange TilesOver<T>(const T&, const NRECT&);            \
  template bool TilesAside<T>(const T&, const TTileRange&, T&);        \
  template bool HasTileOutside<T>(const T&, const TTileRange&);        \
  template bool TileRowsHeld<T>(T&, T&, const TTileRange&);            \
  template void SwapTiles<T>(T&, T&, const TTileRange&);
// Explicit instantiations for the three tile types.
TILE_PATCH(CImageTile32)
TILE_PATCH(CImageTile8)
TILE_PATCH(CImageTile1)
#undef TILE_PATCH

}  // namespace sarn
