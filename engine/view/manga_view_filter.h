#pragma once
// The filter preview work area: a copy of the visible part of the active layer, at
// the mip level the view shows, that a filter dialog filters live while the
// compositor draws the active layer from it instead of from the layer.

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

class CMangaView;
struct CFilterInfo;

class CMangaViewFilter {
 public:
  explicit CMangaViewFilter(CMangaView* view) : owner(view) {}
  ~CMangaViewFilter();
  CMangaViewFilter(const CMangaViewFilter&) = delete;
  CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

  CMangaView* owner = nullptr;
  CImageTile32 work32;
  CImageTile8 work8;  // 8-bit layers, and 1-bit layers shown at a reduced level
  CImageTile1 work1;
  CImageTile8* maskMip = nullptr;  // the selection mask at the preview level (not owned)
  double levelScale = 1.0;
  bool previewActive = false;

  // The visible part of the layer at the preview level, grown by 128 image pixels to
  // the right and down; also stores maskMip and levelScale.
  NRECT ShownClientFilter();
  // Preview on; the work copy rebuilt from the layer.
  void WorkUpdate();
  // Preview off; the work copies freed.
  void WorkClear();
  // The active layer's offset at the preview level; returns the level scale.
  double MaskOfs(int* x, int* y);
  // The rectangle of interest narrowed to the selection's allocated tiles.
  NRECT FilterRect();
  // Fills target, mask and mask offset of a filter's parameters; returns the scale.
  double SetFilterInfo(CFilterInfo* info);

  // Bytes of the work tiles and of the selection mask's tiles at the preview level.
  int64_t Size() const;

 private:
  // Level, scale and mask at the view's zoom.
  int PreviewLevel(double* scale) const;
  NRECT ScaleRect(const NRECT& shown, double s) const;
};

}  // namespace sarn
