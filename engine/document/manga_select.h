#pragma once
// One selection of a document: an 8-bit coverage mask of the canvas size (0 not
// selected, 255 fully selected) kept as a sparse tiled image, with its seven-level
// mipmap for zoomed-out drawing, a thumbnail of at most 50 x 50 for the palettes,
// the marching-ants outline, the kind of selection and an edit mark.
//
// Whoever writes the mask follows with the update that fits the change (OnUpdate
// over a rectangle, OnUpdateNew, OnUpdateClear or OnUpdateFill), refreshes the
// engine's before-edit copy of the selection, drops the view's cache, rebuilds the
// outline and calls Edit.

#include <cstdint>

#include "engine/document/ants.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaCore;

// The kind of a selection.
using TSelectType = int32_t;
constexpr TSelectType kSelectNone = 0;
constexpr TSelectType kSelectRect = 1;   // exactly one rectangle
constexpr TSelectType kSelectShape = 2;  // any other shape
constexpr TSelectType kSelectAll = 3;    // everything

class CMangaSelect {
 public:
  static constexpr int kThumbBox = 50;
  static constexpr int kMipLevels = 7;

  CMangaCore* owner = nullptr;  // the document (not owned)
  CImageTile8 mask;
  CMipmapTile8 mipmap;  // levels 1 .. 7 over mask
  CImage8 thumb;
  CAnts ants;
  TSelectType kind = kSelectNone;
  bool edited = false;
  uint64_t editTime = 0;

  // An empty 0 x 0 mask with 1 x 1 empty levels and a 1 x 1 thumbnail; the engine
  // sizes it to the canvas.
  CMangaSelect();
  CMangaSelect(const CMangaSelect&) = delete;
  CMangaSelect& operator=(const CMangaSelect&) = delete;

  // Takes src's owner, mask, outline, mipmap, thumbnail and kind; not its edit mark.
  void Copy(const CMangaSelect* src);
  // Scales the selection to a new canvas size.
  void Resample(int width, int height, ProgressCallback progress);
  // Crops the selection to a rectangle of the canvas.
  void Trim(const NRECT* rect);
  // The masks Resample and Trim would give, made aside with the selection left as
  // it is; false when they could not be made whole.
  bool ResampledMask(int width, int height, CImageTile8& out, ProgressCallback progress);
  bool TrimmedMask(const NRECT& rect, CImageTile8& out);
  // Takes a mask made aside as its own.
  void TakeMask(CImageTile8& made);
  // Empties the mask, the mipmap and the outline; the kind becomes 0. The thumbnail
  // is left for OnUpdateClear.
  void Clear();

  // ---- thumbnail
  void ResizeThumb();
  void UpdateThumb();
  // Redraws the part of the thumbnail that shows the mask rectangle.
  void UpdateThumb(int x, int y, int w, int h);
  void ClearThumb();

  // ---- updates after the mask changed
  // Everything: all seven levels and the whole thumbnail.
  void OnUpdate();
  // Inside a rectangle (aligned outward to 128).
  void OnUpdate(int x, int y, int w, int h);
  // The mask was replaced and is empty outside the rectangle.
  void OnUpdateNew(int x, int y, int w, int h);
  // The mask was cleared.
  void OnUpdateClear();
  // Every tile of the mask was filled with 255.
  void OnUpdateFill();

  // ---- edit mark
  void Edit();
  bool IsEdited() const { return edited; }
  void SetEdited(bool value) { edited = value; }
  uint64_t EditTime() const { return editTime; }

  // Bytes held by the tiles of the mask and of the seven levels.
  int64_t Size() const;

 private:
  // Levels resized to the mask (emptied), rebuilt with the thumbnail, and the
  // outline rebuilt: the end of a whole-mask change.
  void RebuildAll();
};

}  // namespace sarn
