/*
 * Flood-fills from a clicked pixel into a document-sized coverage mask and paints it with one
 * colour as a single "Fill (Bucket)" undo step. The click is refused outside the canvas, on a
 * black bucket-protect pixel unless Ctrl is held, while the document lock is taken, on an
 * uneditable layer, or outside the selection. The region is grown either on the active layer's own
 * pixels, with material overlays blended in (bucketType 1), or by FillBucketFast on the engine. It
 * is then clipped to the selection's allocated area, optionally widened by grow pixels and
 * antialiased, and finally painted through the fill of the layer's depth.
 */
#include "engine/ops/event_fill_bucket.h"

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/progress_link.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/filter_aa.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/system.h"

namespace sarn {
namespace {

// The Windows virtual-key code of the Ctrl key, passed to IsKeydown.
constexpr uint16_t kVkControl = 0x11;

// Red, green and blue all 0; the alpha is not looked at.
bool IsBlack(TBpp32 p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// The layer's image of the document's size: the layer's own image when it already
// is, otherwise a copy with its tiles placed at the layer's offset.
template <class TTile>
const TTile* DocumentSized(const CMangaLayer& layer, TTile& own, int docW, int docH, TTile& copy, bool force) {
  // force makes sure a separate copy is returned, so that blending materials into it never touches
  // the layer's own image. Copy places the layer's tiles at its offset within the document-sized
  // copy.
  if (!force && layer.ofsx == 0 && layer.ofsy == 0 && own.Width() == docW && own.Height() == docH) return &own;
  if (!copy.Resize(docW, docH)) return nullptr;
  copy.Copy(layer.ofsx, layer.ofsy, own);
  return &copy;
}

// Builds the region mask on the layer's own pixels; false when none was built.
bool LayerRegion(const TOpTarget& t, CImageTile8& mask, int x, int y, const NRECT* clip) {
  CMangaLayer& layer = *t.layer;
  const int w = t.engine->width, h = t.engine->height;
  switch (layer.type) {
    case kLayer32bpp: {
      CImageTile32 copy;
      const bool materials = layer.overlay.Exists();
      const CImageTile32* ref = DocumentSized(layer, layer.img32, w, h, copy, materials);
      if (!ref) return false;
      // The overlay render is blended over the copy so that the region's boundaries also include
      // the drawn materials.
      if (materials) {
        CBltInfo<TBpp32> info;
        info.type = kBltNormalDA;
        info.opacity = 255;
        BltTT(&info, copy, 0, 0, layer.overlay.render, 0, 0, w, h);
      }
      return FillBucket32(*ref, mask, x, y, TBpp8(255), clip);
    }
    case kLayer8bpp: {
      CImageTile8 copy;
      const CImageTile8* ref = DocumentSized(layer, layer.img8, w, h, copy, false);
      return ref && FillBucket(*ref, mask, x, y, TBpp8(255), clip);
    }
    case kLayer1bpp: {
      CImageTile1 copy;
      const CImageTile1* ref = DocumentSized(layer, layer.img1, w, h, copy, false);
      return ref && FillBucket(*ref, mask, x, y, TBpp8(255), clip);
    }
    default:
      return false;
  }
}

}  // namespace

void EventFillBucket(CMangaEvent* event, int x, int y, TBpp32 color, int grow, ProgressCallback progress) {
  TOpTarget t;
  if (!ResolveTarget(event, &t)) return;
  // Nothing outside the canvas is read, not even the protect pixel.
  if (x < 0 || y < 0 || x >= t.engine->width || y >= t.engine->height) return;
  const CMangaControl* control = event->control;
  // The protect check is on when the bucketProtect option is set or when there is no control.
  // Holding Ctrl skips it.
  if ((!control || control->bucketProtect) && !IsKeydown(kVkControl)) {
    if (IsBlack(t.engine->PixelGetBucketProtect(x, y))) return;
  }
  if (EventLocked()) return;
  // The scope holds the document lock for the rest of the call, so each early return below
  // releases it.
  CEventLockScope lock;
  if (!t.LayerEditable()) return;

  NRECT clipRect;
  const NRECT* clip = nullptr;
  if (t.HasSelection()) {
    // A click outside the selection paints nothing. Otherwise the growth is limited to the
    // selection's allocated rectangle.
    if (t.select->mask.PixelGet(x, y).v == 0) return;
    clipRect = t.select->mask.AllocatedRectDetail();
    clip = &clipRect;
  }
  CProgressBracket bracket(true);
  if (!t.layer->TypeBitmap()) return;

  CImageTile8 mask;
  if (!mask.Resize(t.engine->width, t.engine->height)) return;
  bool built = false;
  if (control && control->bucketType == 1) {
    built = LayerRegion(t, mask, x, y, clip);
  } else {
    built = FillBucketFast(t.engine, mask, x, y, TBpp8(255), false, clip);
    // The engine's cache is cleared after the fast fill, whether or not a region was built.
    t.engine->ClearCache();
  }
  if (!built) return;
  // A failed or unfinished widening returns without painting, so no partial result or undo step is
  // left behind.
  if (grow > 0 && !Extend(mask, grow, progress)) return;
  if (control && control->bucketAA) {
    const NRECT r = TileExtent(mask);
    FilterAA(&mask, &r);
  }

  const char* label = "Fill (Bucket)";
  NRECT r;
  switch (t.layer->type) {
    case kLayer32bpp:
      r = CMangaAfter::Fill32_(color, mask, t.engine, event->undo, label);
      break;
    case kLayer8bpp:
      r = CMangaAfter::Fill8_(color, mask, t.engine, event->undo, label);
      break;
    // Only bitmap layers reach this switch, so 1-bit layers take the default branch.
    default:
      r = CMangaAfter::Fill1_(color, mask, t.engine, event->undo, label);
      break;
  }
  CMangaAfter::LayerEdit(event, t.layer, r);
}

}  // namespace sarn
