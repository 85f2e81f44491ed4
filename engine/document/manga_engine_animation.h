#pragma once
// The onion skin: the document as a sequence of animation frames, each one top-level
// entry of the layer table (a top-level layer, or a top-level folder with everything
// inside it). While it is on only the frame of the active layer is composited, and
// the frames before and after it are kept as 8-bit coverage images with mipmaps that
// the canvas view draws over the document in two tints. It also lists the frames for
// the export of frames as separate images.
//
// The frame index of the layer at table index n is the number of top-level layers
// below n; children lie below their folder, so they share its frame.

#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CMangaEngine;
class CMangaLayer;

class CMangaEngineAnimation {
 public:
  static constexpr int kLevels = 7;

  explicit CMangaEngineAnimation(CMangaEngine* owner);
  ~CMangaEngineAnimation();
  CMangaEngineAnimation(const CMangaEngineAnimation&) = delete;
  CMangaEngineAnimation& operator=(const CMangaEngineAnimation&) = delete;

  CMangaEngine* engine = nullptr;  // the document (not owned)
  bool enabled = false;
  // Frame of the active layer; -1 when the index given was not a table index.
  int32_t activeFrame = 0;
  CImageTile8 prevOnion;  // coverage of frame activeFrame - 1
  CImageTile8 nextOnion;  // coverage of frame activeFrame + 1
  CMipmapTile8 prevMip;
  CMipmapTile8 nextMip;

  // Display: the previous frame in opaque red, the next in opaque green, at 64.
  static constexpr TBpp32 ColorPrev() { return TBpp32(0xFFFF0000u); }
  static constexpr TBpp32 ColorNext() { return TBpp32(0xFF00FF00u); }
  static constexpr uint8_t Alpha() { return 64; }

  // Frame index of table index n; -1 when n is not an index of the table.
  int FrameIndex(int n) const;
  // The frame index of every table index, in one pass over the table.
  std::vector<int> FrameIndexes() const;
  // Table index of the top-level layer of frame f; -1 when there is none.
  int LayerIndex(int f) const;
  void SetActiveFromLayer(int n);
  // Whether layer n belongs to the active frame.
  bool LayerVisible(int n) const;
  // Rebuilds both onion images around the frame of table index n.
  void UpdateOnion(int n);
  // The coverage of frame f into the tile and its mipmap, or both emptied when the
  // frame does not exist.
  void Update(int f, CImageTile8& tile, CMipmapTile8& mip);
  // The coverage of one frame: ink of its composite (a folder frame with its own
  // visibility, opacity and mode; a single layer as black ink whatever its
  // visibility), with the mip levels rebuilt.
  void Rasterize(const CMangaLayer* layer, CImageTile8& tile, CMipmapTile8& mip);
  // Empties the tile (its size stays) and its levels.
  void Clear(CImageTile8& tile, CMipmapTile8& mip);
  // The onion images at a level: 0 the full size, 1 .. 7 the mip levels, null
  // otherwise.
  const CImageTile8* PrevOnion(int level) const;
  const CImageTile8* NextOnion(int level) const;

  // The table indexes of the frames' top-level layers, bottom to top.
  std::vector<int> GetExportLayerIndex() const;
  // The top-level layer of the frame after (before) the active one; -1 when there are
  // fewer than two frames, the active layer's frame is not found, or it is the last
  // (first).
  int NextIndex() const;
  int PrevIndex() const;

 private:
  // Position of the active layer's frame in the export list, -1 when not found.
  int ActiveExportPos(const std::vector<int>& list) const;
};

}  // namespace sarn
