/*
 * Flips the active layer left-right or top-bottom, choosing a path by layer type and by selection.
 * FlipActive resolves the target and checks that the layer can be changed. Vector layers flip
 * their selected objects in place, and raster layers go through FlipLayer. FlipLayer flips the
 * whole image, the selection's bounding rectangle, or, for a shape selection, only the masked
 * pixels together with the mask. Raster results are built in scratch images and swapped in only
 * after the undo record is pushed whole, and CMangaAfter::LayerEdit runs once the switch ends,
 * even when a step gave up.
 */
#include "engine/ops/event_mirror.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/raster/mirror.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

constexpr TFormUpdateFlag kMirrorFlags = fuLayerView | fuNaviResize | fuCanvasView;  // 0x121

// Blends the whole mask onto dst at (dx, dy) at full opacity, with type choosing how the mask's
// values act on dst.
template <class T>
void MaskBlt(T& dst, const CImageTile8& mask, int dx, int dy, TBltType type) {
  CBltInfo<typename T::PixelType> info;
  info.type = type;
  info.opacity = 255;
  BltTT(&info, dst, dx, dy, mask, 0, 0, mask.Width(), mask.Height());
}

// mirror true calls Mirror and false calls UpsideDown, in both cases only inside r.
template <class T>
void Flip(T& img, const NRECT& r, bool mirror) {
  if (mirror) Mirror(&img, &r, nullptr);
  else UpsideDown(&img, &r, nullptr);
}

// Splits the layer into two images: the layer with the selected pixels erased, and part with only
// the selected pixels kept. It flips part inside rect, shifted into layer coordinates, and blends
// part back over the layer with combine. If the copy fails, the layer is left unchanged.
template <class T>
void MirrorSelectedT(T& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror,
                     TBltType erase, TBltType keep, TBltType combine) {
  T part;
  if (!part.Copy(layer)) return;
  MaskBlt(layer, mask, dx, dy, erase);
  MaskBlt(part, mask, dx, dy, keep);
  // Example: rect (100, 50, 40, 20) with a layer offset of (10, 0) gives dx = -10, so the flip
  // runs on (90, 50, 40, 20) in layer pixels.
  Flip(part, NRECT(rect.x + dx, rect.y + dy, rect.width, rect.height), mirror);
  CBltInfo<typename T::PixelType> info;
  info.type = combine;
  info.opacity = 255;
  BltTT(&info, layer, 0, 0, part, 0, 0, part.Width(), part.Height());
  layer.Optimize();
}

// The flipped pixels are made aside and the record pushed; the layer takes them only
// when both are whole, so that a shortage leaves it as it was.
template <class T, class Push>
bool FlipAside(CMangaUndo* undo, T& img, Push&& push, const NRECT& r, bool mirror) {
  T work;
  // work is the scratch image that ChangedAside hands to the lambda to be flipped, and push
  // records the undo step.
  return ChangedAside(undo, img, work, [&](T& w) { Flip(w, r, mirror); }, push);
}

// Takes one of three paths. With no selection, the whole image flips. A shape selection flips the
// masked pixels and the mask together through selected, the per-depth routine. Any other selection
// flips the selection's bounding rectangle, moved into layer coordinates.
template <class T>
void FlipLayer(CMangaEvent* event, const TOpTarget& t, T& img, bool mirror, const char* label,
               void (*selected)(T&, const CImageTile8&, const NRECT&, int, int, bool)) {
  CMangaLayer* layer = t.layer;
  CMangaUndo* undo = event->undo;
  if (!t.HasSelection()) {
    FlipAside(undo, img, [&](CMangaUndo& u) { u.PushUndoLayer(layer, t.layerIndex, label); },
              NRECT(0, 0, img.Width(), img.Height()), mirror);
    return;
  }
  CMangaSelect* sel = t.select;
  // Both the pixels and the mask are flipped within this same document rectangle, so they stay
  // aligned afterwards.
  const NRECT doc = sel->mask.AllocatedRectDetail();
  if (sel->kind == kSelectShape) {
    T work;
    CImageTile8 mask;
    // The negated layer offset places the document-space mask onto the layer's pixels.
    if (!EditedAside(img, work, [&](T& w) { selected(w, sel->mask, doc, -layer->ofsx, -layer->ofsy, mirror); }))
      return;
    // The mask is flipped in a copy too; if either copy fails, nothing has been recorded or
    // changed yet.
    if (!EditedAside(sel->mask, mask, [&](CImageTile8& m) {
          Flip(m, doc, mirror);
          m.Optimize();
        }))
      return;
    // One record covers the layer and the selection together, and it is pushed before either swap,
    // so a failed push leaves both untouched.
    if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoLayerSelect(layer, t.layerIndex, sel, label); })) return;
    // The swaps commit the scratch results; then the outline, the selection view and the copy
    // selection follow the new mask.
    img.Swap(work);
    sel->mask.Swap(mask);
    sel->ants.GetRegion(&sel->mask);
    sel->OnUpdate(doc.x, doc.y, doc.width, doc.height);
    t.engine->UpdateCopySelect();
    return;
  }
  // Example: doc (200, 100, 50, 50) with offset (20, 30) gives lr (180, 70, 50, 50); only that
  // rectangle is recorded and flipped.
  const NRECT lr(doc.x - layer->ofsx, doc.y - layer->ofsy, doc.width, doc.height);
  FlipAside(undo, img, [&](CMangaUndo& u) { u.PushUndoRect(img, &lr, t.layerIndex, label); }, lr, mirror);
}

// Returns kMirrorFlags when there is no target or no layer, 0 for a layer that cannot be changed,
// and otherwise kMirrorFlags after the edit.
TFormUpdateFlag FlipActive(CMangaEvent* event, bool mirror) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return kMirrorFlags;
  if (!LayerChangeable(t.layer)) return 0;
  CMangaLayer* layer = t.layer;
  const char* label = mirror ? "Layer Edit (Mirror)" : "Layer Edit (Upside Down)";
  switch (layer->type) {
    case kLayerVector:
      // The caller recorded the whole layer.
      for (int i = 0; i < layer->vectors.Count(); ++i) {
        // Only selected objects flip, and each object flips itself.
        if (!layer->vectors.IsSelected(i)) continue;
        if (mirror) layer->vectors.At(i)->Mirror();
        else layer->vectors.At(i)->UpsideDown();
      }
      break;
    case kLayer32bpp: FlipLayer(event, t, layer->img32, mirror, label, &MirrorSelected32); break;
    case kLayer8bpp: FlipLayer(event, t, layer->img8, mirror, label, &MirrorSelected8); break;
    case kLayer1bpp: FlipLayer(event, t, layer->img1, mirror, label, &MirrorSelected1); break;
    // Other layer types change nothing here, but they still reach LayerEdit and return the flags.
    default: break;
  }
  CMangaAfter::LayerEdit(event, layer);
  return kMirrorFlags;
}

}  // namespace

// These three functions only pick the blt types for MirrorSelectedT; the 8-bit and 1-bit versions
// share one set.
void MirrorSelected32(CImageTile32& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror) {
  MirrorSelectedT(layer, mask, rect, dx, dy, mirror, kBltErase, kBltInvErase, kBltNormalDA);
}
void MirrorSelected8(CImageTile8& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror) {
  MirrorSelectedT(layer, mask, rect, dx, dy, mirror, kBltSub, kBltSubInv, kBltOr);
}
void MirrorSelected1(CImageTile1& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool mirror) {
  MirrorSelectedT(layer, mask, rect, dx, dy, mirror, kBltSub, kBltSubInv, kBltOr);
}

// The two entry points differ only in the mirror flag passed to FlipActive.
TFormUpdateFlag EventLayerMirror(CMangaEvent* event) { return FlipActive(event, true); }
TFormUpdateFlag EventLayerUpsideDown(CMangaEvent* event) { return FlipActive(event, false); }

}  // namespace sarn
