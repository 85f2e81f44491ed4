/*
 * Maps between layer-table indexes and frame indexes by counting top-level entries (parentId -1),
 * and rebuilds the onion coverage tiles of the frames on either side of a layer. UpdateOnion finds
 * the layer's frame, then for each neighbour finds its top-level table index with LayerIndex. It
 * then either rasterizes that entry into an 8-bit tile or clears the tile, and in both cases
 * rebuilds the tile's mipmap. Export navigation lists the distinct root indexes and steps one
 * position from the active layer's root.
 */
#include "engine/document/manga_engine_animation.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/tile_blt.h"

namespace sarn {

// Each mipmap is bound to its own onion tile from the start, so the level accessors have a base
// before the first UpdateOnion.
CMangaEngineAnimation::CMangaEngineAnimation(CMangaEngine* owner) : engine(owner) {
  prevMip.SetBase(&prevOnion);
  nextMip.SetBase(&nextOnion);
  prevMip.Resize();
  nextMip.Resize();
}

CMangaEngineAnimation::~CMangaEngineAnimation() {
  prevMip.FreeMipmap();
  nextMip.FreeMipmap();
  prevOnion.Free();
  nextOnion.Free();
}

int CMangaEngineAnimation::FrameIndex(int n) const {
  if (engine == nullptr || !engine->layers.Valid(n)) return -1;
  int frame = 0;
  // With a table of child, child, folder, layer (parentId -1 only on the last two), n = 2 counts
  // nothing and gives frame 0, like its children, while n = 3 counts the folder and gives 1.
  for (int i = 0; i < n; ++i) {
    const CMangaLayer* l = engine->LayerAt(i);
    if (l != nullptr && l->parentId == -1) ++frame;
  }
  return frame;
}

std::vector<int> CMangaEngineAnimation::FrameIndexes() const {
  std::vector<int> frames;
  if (engine == nullptr) return frames;
  const int n = engine->layers.Count();
  frames.resize(static_cast<size_t>(n));
  int frame = 0;
  for (int i = 0; i < n; ++i) {
    // Stored before entry i itself is counted, matching FrameIndex, which counts only entries
    // strictly below n; a null entry does not advance the frame.
    frames[static_cast<size_t>(i)] = frame;
    const CMangaLayer* l = engine->LayerAt(i);
    if (l != nullptr && l->parentId == -1) ++frame;
  }
  return frames;
}

int CMangaEngineAnimation::LayerIndex(int f) const {
  if (engine == nullptr || f < 0) return -1;
  int frame = 0;
  // Scans bottom up and returns the f-th top-level entry counting from zero; children and null
  // entries are skipped without advancing the count.
  for (int i = 0; i < engine->layers.Count(); ++i) {
    const CMangaLayer* l = engine->LayerAt(i);
    if (l == nullptr || l->parentId != -1) continue;
    if (frame == f) return i;
    ++frame;
  }
  return -1;
}

// An index outside the table stores -1, and LayerVisible then holds only for other indexes outside
// the table.
void CMangaEngineAnimation::SetActiveFromLayer(int n) { activeFrame = FrameIndex(n); }

bool CMangaEngineAnimation::LayerVisible(int n) const { return FrameIndex(n) == activeFrame; }

void CMangaEngineAnimation::UpdateOnion(int n) {
  // A neighbour before frame 0 or past the last frame has no layer, so that side is cleared rather
  // than left showing an older frame.
  const int f = FrameIndex(n);
  Update(f - 1, prevOnion, prevMip);
  Update(f + 1, nextOnion, nextMip);
}

void CMangaEngineAnimation::Update(int f, CImageTile8& tile, CMipmapTile8& mip) {
  const int index = LayerIndex(f);
  if (index >= 0) {
    Rasterize(engine->LayerAt(index), tile, mip);
  } else {
    Clear(tile, mip);
  }
}

void CMangaEngineAnimation::Rasterize(const CMangaLayer* layer, CImageTile8& tile, CMipmapTile8& mip) {
  if (engine == nullptr || engine->raster == nullptr) return;
  CImageTile32 frame;
  engine->raster->RasterizeFolder(&frame, layer);
  // The 8-bit tile takes the composite's size before the blit so the whole frame lands at the
  // origin.
  tile.Resize(frame.Width(), frame.Height());
  // Ink of each pixel (255 minus its luma) laid over nothing at the pixel's alpha.
  CBltInfo<TBpp8> info;
  info.type = kBltNormal;
  info.opacity = 255;
  BltTT(&info, tile, 0, 0, frame, 0, 0, frame.Width(), frame.Height());
  tile.Optimize();
  // The mipmap is re-pointed and resized after the tile's size may have changed, and only then are
  // its levels recomputed from the new pixels.
  mip.SetBase(&tile);
  mip.Resize();
  mip.Update();
}

void CMangaEngineAnimation::Clear(CImageTile8& tile, CMipmapTile8& mip) {
  // The mipmap is rebuilt as well, so its levels do not keep showing the previous frame.
  tile.Clear();
  mip.SetBase(&tile);
  mip.Resize();
  mip.Update();
}

const CImageTile8* CMangaEngineAnimation::PrevOnion(int level) const {
  return level == 0 ? &prevOnion : prevMip.Level(level);
}

const CImageTile8* CMangaEngineAnimation::NextOnion(int level) const {
  return level == 0 ? &nextOnion : nextMip.Level(level);
}

std::vector<int> CMangaEngineAnimation::GetExportLayerIndex() const {
  std::vector<int> list;
  if (engine == nullptr) return list;
  // Entries of one frame are contiguous, so comparing with the last entry keeps one per root;
  // roots 2, 2, 2, 3 for indexes 0 to 3 give [2, 3].
  for (int i = 0; i < engine->layers.Count(); ++i) {
    const int root = engine->LayerRoot(i);
    if (list.empty() || list.back() != root) list.push_back(root);
  }
  return list;
}

int CMangaEngineAnimation::ActiveExportPos(const std::vector<int>& list) const {
  // Does not test engine for null; both callers check it first.
  const int active = engine->ActiveIndex();
  if (active < 0) return -1;
  const int root = engine->LayerRoot(active);
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k] == root) return static_cast<int>(k);
  }
  return -1;
}

int CMangaEngineAnimation::NextIndex() const {
  if (engine == nullptr) return -1;
  const std::vector<int> list = GetExportLayerIndex();
  if (list.size() < 2) return -1;
  const int pos = ActiveExportPos(list);
  if (pos < 0 || pos + 1 >= static_cast<int>(list.size())) return -1;
  return list[static_cast<size_t>(pos) + 1];
}

int CMangaEngineAnimation::PrevIndex() const {
  if (engine == nullptr) return -1;
  const std::vector<int> list = GetExportLayerIndex();
  if (list.size() < 2) return -1;
  const int pos = ActiveExportPos(list);
  if (pos <= 0) return -1;
  return list[static_cast<size_t>(pos) - 1];
}

}  // namespace sarn
