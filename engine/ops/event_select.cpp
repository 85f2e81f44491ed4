/*
 * Runs the selection commands on the target's 8-bit mask. Each command checks the event lock,
 * resolves a target with a selection, and records the whole mask with its kind before editing. It
 * then rebuilds the marching-ants outline, sets the kind and refreshes the changed area.
 * BeginAside builds the new mask in a scratch copy and commits it only with a whole record.
 * Commands that edit in place under a CMemoryRollback check TakenBack, and if the step was rolled
 * back they refresh from the mask as left.
 */
#include "engine/ops/event_select.h"

#include <algorithm>
#include <cstring>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/filters/filter_info.h"
#include "engine/filters/gauss_blur.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"

namespace sarn {
namespace {

// MergeTile and the layer-import loop index each tile as kTile rows of kTile bytes.
constexpr int kTile = 128;

// The undo record of the whole mask with the kind before the command.
void RecordMask(CMangaUndo& u, const TOpTarget& t, const char* label) {
  const CImageTile8& mask = t.select->mask;
  const NRECT whole(0, 0, mask.Width(), mask.Height());
  // The whole mask is recorded rather than the changed area, so one record suits every command.
  u.PushUndoSelectRect(mask, &whole, t.selectIndex, t.select->kind, label);
}

// The common head: target with a selection, and its record.
bool Begin(CMangaEvent* event, TOpTarget* t, const char* label) {
  // Fails without a target selection or when the push fails; callers then return with nothing
  // changed.
  if (!ResolveTarget(event, t) || !t->select) return false;
  return PushedWhole(event->undo, [&](CMangaUndo& u) { RecordMask(u, *t, label); });
}

// As Begin, with edit's result made aside into made, a copy of the mask, first: the
// selection takes it only once it and the record are whole, so that a shortage
// leaves the selection as it was. made then holds the mask from before.
template <class Edit>
bool BeginAside(CMangaEvent* event, TOpTarget* t, const char* label, CImageTile8& made, Edit&& edit) {
  if (!ResolveTarget(event, t) || !t->select) return false;
  // On success the selection's mask already holds edit's result, so the caller only has to rebuild
  // the outline and refresh.
  return ChangedAside(event->undo, t->select->mask, made, edit,
                      [&](CMangaUndo& u) { RecordMask(u, *t, label); });
}


// a is taken by value, so Add extends the copy and neither argument changes.
NRECT Union(NRECT a, const NRECT& b) {
  a.Add(&b);
  return a;
}

void Refresh(CMangaEvent* event, CMangaSelect* s, const NRECT& r) {
  CMangaAfter::SelectEdit(event, s, r.x, r.y, r.width, r.height);
}

// After a command's change: when memory ran short on the way the step has been
// taken back whole, and the selection's outline and view follow the mask it got.
bool TakenBack(CMemoryRollback& rollback, CMangaEvent* event, CMangaSelect* s) {
  // Returns false when nothing was rolled back, letting the caller finish normally.
  if (!rollback.RolledBack()) return false;
  s->ants.GetRegion(&s->mask);
  Refresh(event, s, NRECT(0, 0, s->mask.Width(), s->mask.Height()));
  return true;
}

// Allocates every tile; the inverse loop skips tiles without bits, so without this call
// unallocated areas would stay unselected.
void AllocAll(CImageTile8& mask) {
  for (int r = 0; r < mask.Rows(); ++r)
    for (int c = 0; c < mask.Cols(); ++c) mask.TileAlloc(c, r);
}

// Mask tile values from one layer tile. add keeps the larger value.
template <class TRead>
void MergeTile(unsigned char* dst, bool add, TRead read) {
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      const unsigned char v = read(x, y);
      unsigned char& d = dst[y * kTile + x];
      // Example: d 100 and v 60 keep 100 with add; without add, d becomes 60.
      d = add ? std::max(d, v) : v;
    }
  }
}

}  // namespace

void EventSelectClear(CMangaEvent* event) {
  if (EventLocked()) return;
  TOpTarget t;
  if (!Begin(event, &t, "Select (Clear)")) return;
  t.select->Clear();
  t.select->kind = kSelectNone;
  CMangaAfter::SelectEditClear(event, t.select);
}

void EventSelectAll(CMangaEvent* event) {
  if (EventLocked()) return;
  // The rollback is set up before Begin, so a shortage while tiles are allocated takes back the
  // pushed record as well.
  CMemoryRollback rollback(event ? event->engine : nullptr, nullptr, event ? event->undo : nullptr);
  TOpTarget t;
  if (!Begin(event, &t, "Select (All)")) return;
  CImageTile8& mask = t.select->mask;
  AllocAll(mask);
  mask.Fill(TBpp8(255));
  if (TakenBack(rollback, event, t.select)) return;
  // The outline is set as one rectangle over the whole mask instead of being traced from it.
  t.select->ants.GetRegionRect(&mask, 0, 0, mask.Width(), mask.Height());
  t.select->kind = kSelectAll;
  CMangaAfter::SelectEditFill(event, t.select);
}

void EventSelectInverse(CMangaEvent* event) {
  if (EventLocked()) return;
  TOpTarget t;
  CImageTile8 made;
  if (!BeginAside(event, &t, "Select (Inverse)", made, [](CImageTile8& m) {
        AllocAll(m);
        for (int r = 0; r < m.Rows(); ++r) {
          for (int c = 0; c < m.Cols(); ++c) {
            unsigned char* bits = m.TileBits(c, r);
            if (!bits) continue;
            // Each byte becomes 255 minus itself: 0 becomes 255 and 200 becomes 55.
            for (int i = 0; i < CImageTile8::kTileBytes; ++i) bits[i] = static_cast<unsigned char>(255 - bits[i]);
          }
        }
      }))
    return;
  CImageTile8& mask = t.select->mask;
  t.select->ants.GetRegion(&mask);
  // The result is a shape, whatever kind the selection had before.
  t.select->kind = kSelectShape;
  Refresh(event, t.select, NRECT(0, 0, mask.Width(), mask.Height()));
}

void EventSelectExtend(CMangaEvent* event, int n, ProgressCallback progress) {
  if (EventLocked()) return;
  // The lock scope lasts until the command returns, covering the long Extend call and the refresh.
  CEventLockScope lock;
  TOpTarget t;
  CImageTile8 made;
  if (!BeginAside(event, &t, "Select (Extend)", made, [&](CImageTile8& m) { Extend(m, n, progress); })) return;
  CImageTile8& mask = t.select->mask;
  t.select->ants.GetRegion(&mask);
  t.select->kind = kSelectShape;
  Refresh(event, t.select, TileExtent(mask));
}

void EventSelectShrink(CMangaEvent* event, int n, ProgressCallback progress) {
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  CImageTile8 made;
  if (!BeginAside(event, &t, "Select (Shrink)", made, [&](CImageTile8& m) {
        Shrink(m, n, progress);
        m.Optimize();
      }))
    return;
  CImageTile8& mask = t.select->mask;
  // made holds the mask from before the edit, so before is its old extent. The refresh covers the
  // old and new extents together, since shrinking can clear area the new extent no longer reaches.
  const NRECT before = TileExtent(made);
  t.select->ants.GetRegion(&mask);
  t.select->kind = kSelectShape;
  Refresh(event, t.select, Union(before, TileExtent(mask)));
}

void EventSelectGauss(CMangaEvent* event, int n, ProgressCallback progress) {
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  CImageTile8 made;
  if (!BeginAside(event, &t, "Select (Gauss)", made, [&](CImageTile8& m) {
        CFilterInfo info;
        info.callback = progress;
        // The blur covers the whole mask, with n passed to GaussBlur as a double.
        info.rect = NRECT(0, 0, m.Width(), m.Height());
        GaussBlur(&info, m, static_cast<double>(n));
      }))
    return;
  CImageTile8& mask = t.select->mask;
  t.select->ants.GetRegion(&mask);
  t.select->kind = kSelectShape;
  Refresh(event, t.select, TileExtent(mask));
}

// progress is not used.
void EventSelectRectize(CMangaEvent* event, ProgressCallback /*progress*/) {
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  if (!Begin(event, &t, "Select (to Rect)")) return;
  CImageTile8& mask = t.select->mask;
  // The mask becomes one filled rectangle at the bounds ExactBounds gives. An empty mask stays
  // clear with no outline, but its kind still becomes kSelectRect.
  const NRECT r = ExactBounds(mask);
  mask.Clear();
  if (!r.IsNull()) {
    CFillInfo<TBpp8> fill;
    fill.mode = kFillBlend;
    fill.opacity = 255;
    fill.color = TBpp8(255);
    mask.Fill(&fill, r.x, r.y, r.width, r.height);
    t.select->ants.GetRegionRect(&mask, r.x, r.y, r.width, r.height);
  } else {
    t.select->ants.Clear();
  }
  t.select->kind = kSelectRect;
  CMangaAfter::SelectEditNew(event, t.select, r.x, r.y, r.width, r.height);
}

// mode and progress are not used; add merges the layer into the current mask instead of replacing
// it.
void EventSelectImportLayer(CMangaEvent* event, int layerIndex, int /*mode*/, bool add,
                            ProgressCallback /*progress*/) {
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) return;
  CMangaLayer* layer = t.engine->LayerAt(layerIndex);
  // Vector layers and indices with no layer change nothing and record nothing.
  if (!layer || layer->type == kLayerVector) return;
  // before is taken ahead of the edit, so the refresh also covers what a replacing import clears.
  const NRECT before = TileExtent(t.select->mask);
  CImageTile8 made;
  if (!BeginAside(event, &t, "Select Pixels", made, [&](CImageTile8& mask) {
        if (!add) mask.Clear();
        // A folder is composited first and then read as a 32-bit layer at offset 0.
        CImageTile32 folder;
        const CImageTile32* img32 = &layer->img32;
        int ofsx = layer->ofsx, ofsy = layer->ofsy;
        TLayerType type = layer->type;
        // Without a raster helper a folder is not composited. Since it is then not a 32-bit, 8-bit
        // or 1-bit layer, it changes nothing beyond the optional clear.
        if (type == kLayerFolder && t.engine->raster) {
          folder.Resize(t.engine->width, t.engine->height);
          t.engine->raster->RasterizeFolder(&folder, layer);
          img32 = &folder;
          ofsx = ofsy = 0;
          type = kLayer32bpp;
        }
        if (type != kLayer32bpp && type != kLayer8bpp && type != kLayer1bpp) return;
        // Tile offset of the layer by integer division: ofsx 256 gives tcx 2, so mask tile column
        // 5 reads layer column 3.
        const int tcx = ofsx / kTile, tcy = ofsy / kTile;
        for (int r = 0; r < mask.Rows(); ++r) {
          for (int c = 0; c < mask.Cols(); ++c) {
            const int lc = c - tcx, lr = r - tcy;
            const unsigned char* src = nullptr;
            if (type == kLayer32bpp) src = img32->TileBits(lc, lr);
            else if (type == kLayer8bpp) src = layer->img8.TileBits(lc, lr);
            else src = layer->img1.TileBits(lc, lr);
            // Mask tiles without a source tile are skipped and keep their value; when not adding,
            // they were cleared already.
            if (!src || !mask.TileAlloc(c, r)) continue;
            unsigned char* dst = mask.TileBits(c, r);
            if (type == kLayer32bpp) {
              const auto* p = reinterpret_cast<const TBpp32*>(src);
              // 32-bit tiles contribute their alpha, and 8-bit tiles their value.
              MergeTile(dst, add, [&](int x, int y) { return p[y * kTile + x].a; });
            } else if (type == kLayer8bpp) {
              MergeTile(dst, add, [&](int x, int y) { return src[y * kTile + x]; });
            } else {
              for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                  // A set 1-bit pixel writes 255; a clear pixel zeroes the mask only when
                  // replacing.
                  const bool set = CImageTile1::ReadPixel(src, x, y).Bit() != 0;
                  unsigned char& d = dst[y * kTile + x];
                  if (set) d = 255;
                  else if (!add) d = 0;
                }
              }
            }
          }
        }
      }))
    return;
  CImageTile8& mask = t.select->mask;
  t.select->ants.GetRegion(&mask);
  t.select->kind = kSelectShape;
  Refresh(event, t.select, Union(before, TileExtent(mask)));
}

void EventSelectForeColor(CMangaEvent* event) {
  if (EventLocked()) return;
  CEventLockScope lock;
  CMemoryRollback rollback(event ? event->engine : nullptr, nullptr, event ? event->undo : nullptr);
  TOpTarget t;
  if (!Begin(event, &t, "Select (Range)")) return;
  // With no control, the wanted color is Bpp32(0xFF000000).
  const TBpp32 want = event->control ? event->control->Color() : Bpp32(0xFF000000);
  CImageTile8& mask = t.select->mask;
  mask.Clear();
  for (int y = 0; y < t.engine->height; ++y) {
    for (int x = 0; x < t.engine->width; ++x) {
      const TBpp32 p = t.engine->PixelGet(x, y);
      // Only fully opaque pixels whose RGB matches exactly are selected. Every document pixel is
      // read through the engine, which is width times height calls.
      if (p.a == 255 && p.r == want.r && p.g == want.g && p.b == want.b) mask.PixelSet(x, y, TBpp8(255));
    }
  }
  if (TakenBack(rollback, event, t.select)) return;
  t.select->kind = kSelectShape;
  t.select->OnUpdate();
  t.engine->UpdateCopySelect();
  t.select->ants.GetRegion(&mask);
  t.engine->ClearCache();
}

void EventSelectMove(CMangaEvent* event, int dx, int dy) {
  if (EventLocked()) return;
  CMemoryRollback rollback(event ? event->engine : nullptr, nullptr, event ? event->undo : nullptr);
  TOpTarget t;
  if (!Begin(event, &t, "Select (Move)")) return;
  CImageTile8& mask = t.select->mask;
  CImageTile8 copy;
  // A failed copy ends the command before the mask is cleared.
  if (!copy.Copy(mask)) {
    TakenBack(rollback, event, t.select);
    return;
  }
  mask.Clear();
  CBltInfo<TBpp8> info;
  info.type = kBltOr;
  info.opacity = 255;
  // The copy is ORed back onto the cleared mask at (dx, dy).
  mask.Blt(&info, dx, dy, copy, 0, 0, copy.Width(), copy.Height());
  if (TakenBack(rollback, event, t.select)) return;
  mask.Optimize();
  t.select->ants.GetRegion(&mask);
  const NRECT r = TileExtent(mask);
  // The refresh covers only the moved mask's new tile extent.
  CMangaAfter::SelectEditNew(event, t.select, r.x, r.y, r.width, r.height);
}

}  // namespace sarn
