/*
 * Keeps a per-tile validity bitmap over the cached composite: change reports mark touched tiles
 * stale. BuildMerged(percent) is called repeatedly, each call rebuilding the first stale tile in
 * row-major order through the engine's rasterizer and refreshing that tile's area of the mipmap.
 * OnResize sizes both the image and the bitmap; until it runs the bitmap is empty, so MergedReady
 * is true whenever the cache is on.
 */
#include "engine/document/manga_engine_merged.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/tile_bytes.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// floor(v / 128) for any sign.
int64_t TileOf(int64_t v) { return v >= 0 ? v / 128 : -((-v + 127) / 128); }

}  // namespace

CMangaEngineMerged::CMangaEngineMerged(CMangaEngine* owner) : engine(owner) {
  mergedMip.SetBase(&merged);
  mergedMip.Resize();
}

CMangaEngineMerged::~CMangaEngineMerged() {
  mergedMip.FreeMipmap();
  merged.Free();
}

void CMangaEngineMerged::OnResize(int w, int h) {
  merged.Resize(w, h);
  mergedMip.SetBase(&merged);
  mergedMip.Resize();
  // One flag per tile of the resized grid, all false, so the following BuildMerged calls rebuild
  // everything.
  valid.assign(static_cast<size_t>(merged.Cols()) * static_cast<size_t>(merged.Rows()), false);
}

void CMangaEngineMerged::AddDirty(int x, int y, int w, int h) {
  const NRECT r(x, y, w, h);
  dirty.Add(&r);
  // The change rectangle grows whether or not the cache is on; only the tile marking returns early
  // when it is off.
  UpdateMerged(x, y, w, h);
}

void CMangaEngineMerged::AddDirty() {
  if (engine != nullptr) {
    const NRECT all(0, 0, engine->width, engine->height);
    dirty.Add(&all);
  }
  UpdateMerged();
}

void CMangaEngineMerged::UpdateMerged(int x, int y, int w, int h) {
  if (!enabled || w <= 0 || h <= 0) return;
  // The tiles the rectangle touches, clipped to the grid.
  const int64_t c0 = std::max<int64_t>(TileOf(x), 0);
  const int64_t r0 = std::max<int64_t>(TileOf(y), 0);
  // The 64-bit sums keep x + w - 1 from overflowing; for example, x = -10 and w = 140 cover pixels
  // -10 to 129, which is tiles -1 to 1, clipped to columns 0 and 1.
  const int64_t c1 = std::min<int64_t>(TileOf(static_cast<int64_t>(x) + w - 1), merged.Cols() - 1);
  const int64_t r1 = std::min<int64_t>(TileOf(static_cast<int64_t>(y) + h - 1), merged.Rows() - 1);
  for (int64_t r = r0; r <= r1; ++r) {
    for (int64_t c = c0; c <= c1; ++c) {
      const size_t bit = static_cast<size_t>(c + r * Columns());
      if (bit < valid.size()) valid[bit] = false;
    }
  }
}

// Does not test enabled, so a cache switched on later starts from a full rebuild.
void CMangaEngineMerged::UpdateMerged() { std::fill(valid.begin(), valid.end(), false); }

bool CMangaEngineMerged::MergedReady() const {
  return enabled && std::all_of(valid.begin(), valid.end(), [](bool b) { return b; });
}

bool CMangaEngineMerged::BuildMerged(int& percent) {
  percent = 100;
  if (!enabled) return true;
  const auto stale = std::find(valid.begin(), valid.end(), false);
  if (stale == valid.end()) return true;
  // The column count is held at least 1 to avoid dividing by zero; with 4 columns and 16 tiles, i
  // = 9 is tile (1, 2) and reports 9 / 16 * 100 = 56 percent.
  const int64_t i = stale - valid.begin();
  const int cols = std::max(Columns(), 1);
  BuildMerged(static_cast<int>(i % cols), static_cast<int>(i / cols));
  percent = static_cast<int>(static_cast<float>(i) / static_cast<float>(valid.size()) * 100.0f);
  return false;
}

void CMangaEngineMerged::BuildMerged(int col, int row) {
  if (col < 0 || row < 0 || col >= Columns()) return;
  const int64_t bit = col + static_cast<int64_t>(row) * Columns();
  if (bit >= static_cast<int64_t>(valid.size())) return;
  // The flag is set before rasterizing, so a tile whose scratch comes out short is not revisited
  // by the scan until it is marked stale again.
  valid[static_cast<size_t>(bit)] = true;

  CRasterizeOption option;
  option.withDraft = true;
  option.with3D = true;
  // The old tile is deleted first, so a fully transparent result leaves no tile at all, which
  // reads as transparent.
  merged.TileDelete(col, row);
  CImage32 scratch(kTileSize, kTileSize);
  if (engine != nullptr && engine->raster != nullptr) {
    engine->raster->RasterizeTile(&scratch, &option, col, row);
  } else {
    scratch.Fill(TBpp32());
  }
  // A scratch that could not be allocated leaves the tile transparent; the caller
  // learns of it from the out-of-memory flag.
  const bool whole = scratch.width == kTileSize && scratch.height == kTileSize;
  if (whole && !scratch.IsFlat(TBpp32())) {
    CBltInfo<TBpp32> copy;
    copy.type = kBltCopy;
    BltT(&copy, merged, col * kTileSize, row * kTileSize, &scratch, 0, 0, kTileSize, kTileSize);
  }
  // The mipmap area is refreshed even when nothing was copied, so the levels drop the deleted
  // tile's old pixels.
  mergedMip.Update(col * kTileSize, row * kTileSize, kTileSize, kTileSize, kLevels);
}

const CImageTile32* CMangaEngineMerged::MergedImage(int level) const {
  return level == 0 ? &merged : mergedMip.Level(level);
}

int64_t CMangaEngineMerged::Size() const { return TileBytes(merged) + MipBytes(mergedMip); }

}  // namespace sarn
