/*
 * Keeps a selection mask and everything drawn from it in step. Each whole-mask change (Resample,
 * Trim, TakeMask) ends in RebuildAll, which resizes and redraws the mipmap levels and the
 * thumbnail from the mask and rebuilds the outline. The OnUpdate family redraws only what a
 * partial change touched. ResampledMask and TrimmedMask build the same results into a separate
 * image under a memory watch, so a caller can make the new mask first and hand it over through
 * TakeMask only once it is whole.
 */
#include "engine/document/manga_select.h"

#include <algorithm>

#include "engine/document/tile_bytes.h"
#include "engine/raster/stretch.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/tick.h"

namespace sarn {

CMangaSelect::CMangaSelect() {
  mask.Resize(0, 0);
  // The levels are bound to this mask before their first Resize, so they take their size from it.
  mipmap.SetBase(&mask);
  mipmap.Resize();
  thumb.Resize(1, 1);
  thumb.Fill(TBpp8());
}

void CMangaSelect::Copy(const CMangaSelect* src) {
  // A null source or a copy onto itself does nothing; the edit mark is never copied.
  if (!src || src == this) return;
  owner = src->owner;
  mask.Copy(src->mask);
  ants.segments = src->ants.segments;
  ants.maskWidth = src->ants.maskWidth;
  ants.maskHeight = src->ants.maskHeight;
  mipmap.Copy(src->mipmap);
  thumb.Copy(src->thumb);
  kind = src->kind;
}

void CMangaSelect::Resample(int width, int height, ProgressCallback progress) {
  const int oldW = mask.Width();
  const int oldH = mask.Height();
  const NRECT r = mask.AllocatedRect();
  // With no allocated tiles there is nothing to scale, so only the size changes.
  if (r.IsNull() || oldW <= 0 || oldH <= 0) {
    mask.Resize(width, height);
  } else {
    CImageTile8 old;
    const bool kept = old.Copy(mask);
    mask.Resize(width, height);
    // Without memory for the copy the selection cannot be scaled; it is left empty
    // at the new size (the allocator has flagged the failure).
    if (kept) {
      // Only the allocated part is stretched. For example, 1000 x 800 to 500 x 400 gives sx = 0.5,
      // and an allocated rect (100, 100, 200, 200) becomes (50, 50, 101, 101); the + 1 covers the
      // truncation.
      const double sx = static_cast<double>(mask.Width()) / oldW;
      const double sy = static_cast<double>(mask.Height()) / oldH;
      Stretch8(&mask, &old, static_cast<int>(r.x * sx), static_cast<int>(r.y * sy),
               static_cast<int>(r.width * sx) + 1, static_cast<int>(r.height * sy) + 1, kStretchAverage,
               progress);
    }
  }
  // Runs even when the copy failed, so the levels, thumbnail and outline match the emptied mask.
  RebuildAll();
}

void CMangaSelect::Trim(const NRECT* rect) {
  if (!rect) return;
  if (mask.AllocatedRect().IsNull()) {
    mask.Resize(rect->width, rect->height);
  } else {
    CImageTile8 old;
    const bool kept = old.Copy(mask);
    mask.Resize(rect->width, rect->height);
    if (kept) {
      // The mask is empty, so an OR is a copy of the part inside the rectangle.
      CBltInfo<TBpp8> info;
      info.type = kBltOr;
      info.opacity = 255;
      // The old mask is placed at minus the rectangle's origin, so with rect (10, 20, 100, 50) the
      // old pixel (10, 20) lands at (0, 0) and anything outside 100 x 50 is dropped.
      mask.Blt(&info, -rect->x, -rect->y, old, 0, 0, old.Width(), old.Height());
    }
  }
  RebuildAll();
}

bool CMangaSelect::ResampledMask(int width, int height, CImageTile8& out, ProgressCallback progress) {
  const CMemoryWatch watch;
  ShortageSafe([&] {
    const int oldW = mask.Width();
    const int oldH = mask.Height();
    const NRECT r = mask.AllocatedRect();
    // A failed Resize or an empty source still counts as success here; only a noted shortage makes
    // the result false.
    if (!out.Resize(width, height) || r.IsNull() || oldW <= 0 || oldH <= 0) return true;
    const double sx = static_cast<double>(out.Width()) / oldW;
    const double sy = static_cast<double>(out.Height()) / oldH;
    Stretch8(&out, &mask, static_cast<int>(r.x * sx), static_cast<int>(r.y * sy), static_cast<int>(r.width * sx) + 1,
             static_cast<int>(r.height * sy) + 1, kStretchAverage, progress);
    return true;
  });
  // The result comes from the watch, so any shortage noted while resizing or stretching makes it
  // false.
  return !watch.Short();
}

bool CMangaSelect::TrimmedMask(const NRECT& rect, CImageTile8& out) {
  const CMemoryWatch watch;
  ShortageSafe([&] {
    if (!out.Resize(rect.width, rect.height) || mask.AllocatedRect().IsNull()) return true;
    CBltInfo<TBpp8> info;
    info.type = kBltOr;
    info.opacity = 255;
    out.Blt(&info, -rect.x, -rect.y, mask, 0, 0, mask.Width(), mask.Height());
    return true;
  });
  return !watch.Short();
}

void CMangaSelect::TakeMask(CImageTile8& made) {
  // A swap, so made comes back holding the previous mask.
  mask.Swap(made);
  RebuildAll();
}

void CMangaSelect::RebuildAll() {
  // The levels are resized before they are cleared and redrawn, so they match a mask whose size
  // may have changed.
  mipmap.Resize();
  mipmap.Clear();
  OnUpdate();
  ants.Clear();
  ants.GetRegion(&mask);
}

void CMangaSelect::Clear() {
  mask.Clear();
  mipmap.Clear();
  ants.Clear();
  kind = kSelectNone;
}

// ---------------------------------------------------------------------------
// Thumbnail

void CMangaSelect::ResizeThumb() {
  NRECT fit;
  // The max(…, 1) keeps a 0 x 0 mask from handing FitRect a zero size.
  FitRect(kThumbBox, kThumbBox, std::max(mask.Width(), 1), std::max(mask.Height(), 1), &fit);
  thumb.Resize(fit.width, fit.height);
  // A resized image holds whatever the allocator gave it.
  thumb.Fill(TBpp8());
}

void CMangaSelect::UpdateThumb() { UpdateThumb(0, 0, mask.Width(), mask.Height()); }

void CMangaSelect::UpdateThumb(int x, int y, int w, int h) {
  if (mask.Width() <= 0 || mask.Height() <= 0) return;
  // A mask rectangle maps to thumbnail pixels by the size ratio. For a 1000-wide mask and a
  // 50-wide thumbnail, x = 128 and w = 128 give 6 and 7.
  const double sx = static_cast<double>(thumb.width) / mask.Width();
  const double sy = static_cast<double>(thumb.height) / mask.Height();
  Stretch8(&thumb, &mask, static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>(w * sx) + 1,
           static_cast<int>(h * sy) + 1, kStretchNearest, nullptr);
}

void CMangaSelect::ClearThumb() { thumb.Fill(TBpp8()); }

// ---------------------------------------------------------------------------
// Updates

void CMangaSelect::OnUpdate() {
  // An empty mask has nothing to draw from, and the ratios in UpdateThumb would divide by zero.
  if (mask.Width() <= 0 || mask.Height() <= 0) return;
  mipmap.Update();
  UpdateThumb();
}

void CMangaSelect::OnUpdate(int x, int y, int w, int h) {
  if (mask.Width() <= 0 || mask.Height() <= 0) return;
  NRECT r(x, y, w, h);
  // Aligned outward, so the rectangle handed to the levels and the thumbnail covers whole
  // 128-pixel blocks.
  r.Align(128);
  mipmap.Update(r.x, r.y, r.width, r.height, kMipLevels);
  UpdateThumb(r.x, r.y, r.width, r.height);
}

void CMangaSelect::OnUpdateNew(int x, int y, int w, int h) {
  // Everything outside the rectangle is empty, so clearing first leaves only the rectangle to
  // redraw.
  mipmap.Clear();
  ClearThumb();
  OnUpdate(x, y, w, h);
}

void CMangaSelect::OnUpdateClear() {
  mipmap.Clear();
  ClearThumb();
}

void CMangaSelect::OnUpdateFill() {
  mipmap.Fill(TBpp8(255));
  thumb.Fill(TBpp8(255));
}

// ---------------------------------------------------------------------------
// Edit mark and size

void CMangaSelect::Edit() {
  edited = true;
  editTime = NTick();
}

// Counts the tile storage of the mask and its levels; the thumbnail and outline are not included.
int64_t CMangaSelect::Size() const { return TileBytes(mask) + MipBytes(mipmap); }

}  // namespace sarn
