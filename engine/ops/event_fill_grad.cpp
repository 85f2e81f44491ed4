/*
 * Fills the active layer with a gradient or with textures. EventFillGrad refreshes the engine's
 * copy of the layer over the target area and renders the gradient into that copy. Commit then
 * either records the old pixels and takes the render into the layer, or syncs the copy back from
 * the layer. EventFillTexture records the area first and lets the texture filters write straight
 * into the layer. Both end with CMangaAfter::LayerEdit over the area in layer coordinates.
 */
#include "engine/ops/event_fill_grad.h"

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_system.h"
#include "engine/document/progress_link.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/draw/gradient.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"

namespace sarn {
namespace {

// Pushes the old pixels of the area from the layer and takes the rendered copy, or
// puts the layer back into the copy after a cancel.
template <class TTile>
void Commit(CMangaEvent* event, const TOpTarget& t, TTile& layerImage, TTile& copy, const NRECT& area, bool done) {
  // A cancelled or short render: the copy is synced back from the layer, which stays untouched and
  // unrecorded.
  if (!done) {
    copy.Sync(layerImage, &area);
    return;
  }
  // When the undo push does not go through whole, the render is thrown away the same way, so no
  // change ever goes in without its step.
  if (!PushedWhole(event->undo, [&](CMangaUndo& u) { u.PushUndoRect(layerImage, &area, t.layerIndex, "Gradation"); })) {
    copy.Sync(layerImage, &area);
    return;
  }
  // Optimize takes its own copy of the area, so LayerEdit below still gets the unaltered
  // rectangle.
  layerImage.Sync(copy, &area);
  NRECT opt = area;
  layerImage.Optimize(&opt);
  CMangaAfter::LayerEdit(event, t.layer, area);
}

}  // namespace

void EventFillGrad(CMangaEvent* event, int x0, int y0, int x1, int y1, ProgressCallback progress) {
  if (x0 == x1 && y0 == y1) return;
  // A call made while the lock is held returns at once; the scope below holds the lock until the
  // render and commit end.
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.LayerEditable() || !event->control) return;
  // Cancellable: the window shows when the rows take over a second, and goes again
  // however the render ends.
  CProgressBracket bracket(true);
  CMangaLayer* layer = t.layer;
  CMangaEngine* e = t.engine;
  const CMangaControl& c = *event->control;

  CImageTile8* mask = nullptr;
  NRECT area;
  if (t.HasSelection()) {
    // The selection's extent moves from document into layer coordinates: a mask extent at x=100 on
    // a layer with ofsx=40 gives area.x=60.
    area = TileExtent(t.select->mask);
    area.x -= layer->ofsx;
    area.y -= layer->ofsy;
    mask = &t.select->mask;
  } else {
    area = NRECT(0, 0, layer->Width(), layer->Height());
  }
  const int ax = x0 - layer->ofsx, ay = y0 - layer->ofsy;
  const int bx = x1 - layer->ofsx, by = y1 - layer->ofsy;
  const TBpp32 c1 = c.Color(), c2 = c.ColorBG();
  // Grey layers take the luma inverted: black (Y 0) gives 255 and white gives 0.
  const auto d1 = static_cast<unsigned char>(255 - ARGB2Y(c1));
  const auto d2 = static_cast<unsigned char>(255 - ARGB2Y(c2));

  // The render starts from the layer's current pixels. A render that ran short of
  // memory on the way is put back like a cancelled one.
  e->UpdateCopy(area.x, area.y, area.width, area.height);
  // Taken before the render, so a shortage during any depth's render turns a finished render into
  // a put-back one.
  const CMemoryWatch watch;
  switch (layer->type) {
    case kLayer32bpp: {
      const bool done = DrawGrad(e->copy32, mask, &area, ax, ay, c1, 0, bx, by, c2, 0, layer->ofsx, layer->ofsy,
                                 c.gradType, c.gradWrap, c.gradFill, layer->protectAlpha, progress);
      Commit(event, t, layer->img32, e->copy32, area, done && !watch.Short());
      break;
    }
    case kLayer8bpp: {
      const bool done = DrawGrad(e->copy8, mask, &area, ax, ay, TBpp8(d1), 0, bx, by, TBpp8(d2), 0, layer->ofsx,
                                 layer->ofsy, c.gradType, c.gradWrap, c.gradFill, layer->protectAlpha, progress);
      Commit(event, t, layer->img8, e->copy8, area, done && !watch.Short());
      break;
    }
    case kLayer1bpp: {
      const CDither* dither = e->system ? &e->system->dither : nullptr;
      const bool done = DrawGrad1(e->copy1, mask, &area, ax, ay, d1, bx, by, d2, layer->ofsx, layer->ofsy,
                                  c.gradType, c.gradWrap, c.gradFill, dither, progress);
      Commit(event, t, layer->img1, e->copy1, area, done && !watch.Short());
      break;
    }
    // Other layer types get only the copy refresh above: no pixels change and no step is recorded.
    default:
      break;
  }
}

void EventFillTexture(CMangaEvent* event, const CImageTile32* texture32, const CImageTile8* texture8,
                      const CImageTile1* texture1, CFilterTextureInfo* info) {
  // Only checks the lock; it is not held while the filters run.
  if (EventLocked() || !info) return;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return;
  CMangaLayer* layer = t.layer;
  const CImageTile8* mask = nullptr;
  // Without a selection the whole document area is used, then moved into layer coordinates like a
  // selection's extent.
  NRECT area(0, 0, t.engine->width, t.engine->height);
  if (t.HasSelection()) {
    area = TileExtent(t.select->mask);
    mask = &t.select->mask;
  }
  area.x -= layer->ofsx;
  area.y -= layer->ofsy;
  // Written before the editability check, so info carries them even when nothing is filled.
  info->ofsx = layer->ofsx;
  info->ofsy = layer->ofsy;
  info->protectAlpha = layer->protectAlpha;
  if (!t.LayerEditable() || !layer->TypeBitmap()) return;
  const char* label = "Fill (Texture)";
  CImageTile32* d32 = nullptr;
  CImageTile8* d8 = nullptr;
  CImageTile1* d1 = nullptr;
  // Exactly one of d32, d8 and d1 is set, and the default branch treats any other bitmap type as
  // 1-bit.
  switch (layer->type) {
    case kLayer32bpp:
      // The old pixels are recorded before any texture is laid, as the filters draw straight into
      // the layer.
      if (event->undo) event->undo->PushUndoRect(layer->img32, &area, t.layerIndex, label);
      d32 = &layer->img32;
      break;
    case kLayer8bpp:
      if (event->undo) event->undo->PushUndoRect(layer->img8, &area, t.layerIndex, label);
      d8 = &layer->img8;
      break;
    default:
      if (event->undo) event->undo->PushUndoRect(layer->img1, &area, t.layerIndex, label);
      d1 = &layer->img1;
      break;
  }
  CDither fallback;
  // A default-made CDither is used when the engine has no system.
  const CDither& dither = t.engine->system ? t.engine->system->dither : fallback;
  if (texture32) {
    FilterTexture32(d32, d8, d1, area, mask, texture32, texture32->Width(), texture32->Height(), info, dither);
  }
  if (texture8) {
    FilterTexture8(d32, d8, d1, area, mask, texture8, texture8->Width(), texture8->Height(), info, dither);
  }
  if (texture1) {
    FilterTexture1(d32, d8, d1, area, mask, texture1, texture1->Width(), texture1->Height(), info, dither);
  }
  CMangaAfter::LayerEdit(event, layer, area);
}

}  // namespace sarn
