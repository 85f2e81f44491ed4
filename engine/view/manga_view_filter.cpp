/*
 * Copies the visible part of the active layer into work images at the mip level that matches the
 * view's zoom, and gives filters the target rectangle, mask and offset at that level.
 * ShownClientFilter picks the level and stores maskMip and levelScale; SetFilterInfo and Size read
 * those stored values, so ShownClientFilter must run first at the current zoom. WorkUpdate turns
 * the preview on and rebuilds the copy, and WorkClear turns it off and drops the copies and the
 * mask pointer.
 */
#include "engine/view/manga_view_filter.h"

#include "engine/draw/trunc_int.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/filters/filter_info.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "engine/document/tile_bytes.h"
#include "engine/raster/tile_count.h"
#include "engine/view/view_scale.h"

namespace sarn {
namespace {

// The level's pixels inside r copied to the same place of an emptied work image of
// the level's size.
template <class TTile>
void CopyInto(TTile& work, const TTile& src, const NRECT& r) {
  // The work image takes the whole level's size, so the rectangle's level coordinates land in the
  // same place in the copy.
  work.Resize(src.Width(), src.Height());
  CBltInfo<typename TTile::PixelType> info;
  info.type = kBltOr;
  info.opacity = 255;
  info.cacheIndex = -1;
  BltTT(&info, work, r.x, r.y, src, r.x, r.y, r.width, r.height);
}

}  // namespace

CMangaViewFilter::~CMangaViewFilter() {
  work32.Free();
  work8.Free();
  work1.Free();
}

int CMangaViewFilter::PreviewLevel(double* scale) const {
  int level = 0;
  ViewLevelOf(owner->info->zoom, &level, scale);
  return level;
}

NRECT CMangaViewFilter::ScaleRect(const NRECT& shown, double s) const {
  CMangaLayer* layer = owner->document ? owner->document->ActiveLayer() : nullptr;
  const int ox = layer ? layer->ofsx : 0;
  const int oy = layer ? layer->ofsy : 0;
  // The view rectangle becomes layer-local and is then scaled to the level, with the 128 margin
  // added before scaling. Example: x 100, ofsx 20, width 200 at s 0.5 give x 40 and width
  // (200+128)*0.5 = 164.
  return NRECT(TruncInt((shown.x - ox) * s), TruncInt((shown.y - oy) * s), TruncInt((shown.width + 128) * s),
               TruncInt((shown.height + 128) * s));
}

NRECT CMangaViewFilter::ShownClientFilter() {
  double s = 1.0;
  const int level = PreviewLevel(&s);
  CMangaSelect* sel = owner->document ? owner->document->ActiveSelect() : nullptr;
  maskMip = nullptr;
  // Level 0 uses the full-size mask and higher levels use the mask's mip. maskMip stays null
  // without a selection, or when the mip has no such level.
  if (sel && level == 0) maskMip = &sel->mask;
  if (sel && level >= 1) maskMip = sel->mipmap.Level(level);
  levelScale = s;
  return ScaleRect(owner->ShownClient(), s);
}

void CMangaViewFilter::WorkUpdate() {
  previewActive = true;
  NRECT r = ShownClientFilter();
  r.Extend(32, 32);
  CMangaLayer* layer = owner->document ? owner->document->ActiveLayer() : nullptr;
  if (!layer) return;
  double s = 1.0;
  const int level = PreviewLevel(&s);
  if (level < 0) return;
  switch (layer->type) {
    case kLayer32bpp: {
      const CImageTile32* src = level == 0 ? &layer->img32 : layer->mip32.Level(level);
      if (src) CopyInto(work32, *src, r);
      break;
    }
    case kLayer8bpp: {
      const CImageTile8* src = level == 0 ? &layer->img8 : layer->mip8.Level(level);
      if (src) CopyInto(work8, *src, r);
      break;
    }
    case kLayer1bpp: {
      // At a reduced level a 1-bit layer's mip is 8-bit, so it goes to work8. At level 0, or when
      // that mip level is absent, the 1-bit image itself is copied into work1.
      const CImageTile8* reduced = level > 0 ? layer->mip1.Level(level) : nullptr;
      if (reduced) {
        CopyInto(work8, *reduced, r);
      } else {
        CopyInto(work1, layer->img1, r);
      }
      break;
    }
    default:
      break;  // vector, text and folder layers have nothing to preview on
  }
}

void CMangaViewFilter::WorkClear() {
  previewActive = false;
  // The mask is the selection's, which an undo may replace once the preview is over.
  maskMip = nullptr;
  work32.Clear();
  work8.Clear();
  work1.Clear();
}

double CMangaViewFilter::MaskOfs(int* x, int* y) {
  double s = 1.0;
  PreviewLevel(&s);
  CMangaLayer* layer = owner->document ? owner->document->ActiveLayer() : nullptr;
  const int ox = layer ? layer->ofsx : 0;
  const int oy = layer ? layer->ofsy : 0;
  // Example: an ofsx of 20 at s 0.5 gives *x = 10.
  if (x) *x = TruncInt(ox * s);
  if (y) *y = TruncInt(oy * s);
  return s;
}

NRECT CMangaViewFilter::FilterRect() {
  double s = 1.0;
  PreviewLevel(&s);
  NRECT shown = owner->ShownClient();
  CMangaSelect* sel = owner->document ? owner->document->ActiveSelect() : nullptr;
  // The rectangle is narrowed only when the mask has tiles; a selection without tiles keeps the
  // whole shown rectangle.
  if (sel && HasAllocatedTile(sel->mask)) {
    const NRECT a = sel->mask.AllocatedRect();
    NRECT both;
    both.GetAnd(&shown, &a);
    shown = both;
  }
  return ScaleRect(shown, s);
}

double CMangaViewFilter::SetFilterInfo(CFilterInfo* info) {
  // With no info the stored levelScale is returned without recomputing anything.
  if (!info) return levelScale;
  info->rect = ShownClientFilter();
  CMangaSelect* sel = owner->document ? owner->document->ActiveSelect() : nullptr;
  // maskMip was just refreshed by ShownClientFilter, so the mask matches the current level.
  info->mask = (sel && HasAllocatedTile(sel->mask)) ? maskMip : nullptr;
  return MaskOfs(&info->ofsx, &info->ofsy);
}

int64_t CMangaViewFilter::Size() const {
  int64_t n = TileBytes(work32) + TileBytes(work8) + TileBytes(work1);
  // maskMip is not owned, but its tiles are counted.
  if (maskMip) n += TileBytes(*maskMip);
  return n;
}

}  // namespace sarn
