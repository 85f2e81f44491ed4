/*
 * Carries out canvas commands on the resolved target: crop, whole-page turns, merging without text
 * layers, deleting draft layers, and filling, bordering or clearing through the selection. Each
 * returns form-update flags, with 0 when nothing was done. Each command resolves the document,
 * layer and selection into a TOpTarget and records the affected rectangle or document on the undo
 * stack. It then changes the pixels and reports through CMangaAfter or Edit. The selection fill
 * and the border fill share PaintThrough to paint through a coverage mask.
 */
#include "engine/ops/event_canvas.h"

#include <memory>
#include <vector>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/document/rasterize_option.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/ops/event_select.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

constexpr TFormUpdateFlag kLayerNavi = fuLayerView | fuNaviView;                                   // 17
constexpr TFormUpdateFlag kResized = fuNaviResize | fuObjectResize | fuCanvasResize | fuLayerResize;  // 2720
constexpr TFormUpdateFlag kFilled = fuLayerView | fuNaviResize | fuCanvasResize;                    // 545

// Refused: hidden or locked layer, or a drag in progress on the canvas.
bool FillRefused(CMangaEvent* event, const TOpTarget& t) {
  if (!t.LayerEditable()) return true;
  return event->mouse && event->mouse->buttonDown;
}

// Paints colour through an 8-bit coverage image over the document rectangle rect
// with the blit of the layer's kind, after recording the layer rectangle.
void PaintThrough(CMangaEvent* event, const TOpTarget& t, const CImageTile8& cover, const NRECT& rect,
                  TBpp32 color, bool honourProtect, const char* label) {
  CMangaLayer* layer = t.layer;
  // rect is in page coordinates and lr is the same area in the layer's own pixels; cover is read
  // at rect and the layer is written at lr. Example: rect (100, 80, 50, 40) on a layer at offset
  // (30, 20) gives lr (70, 60, 50, 40).
  const NRECT lr(rect.x - layer->ofsx, rect.y - layer->ofsy, rect.width, rect.height);
  switch (layer->type) {
    case kLayer32bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img32, &lr, t.layerIndex, label);
      CBltInfo<TBpp32> info;
      // Alpha protection applies only when the caller asks: the selection fill passes true, while
      // the border fill passes false and so always gets kBltNormalDA.
      info.type = (honourProtect && layer->protectAlpha) ? kBltNormal : kBltNormalDA;
      info.opacity = 255;
      info.color = color;
      BltTT(&info, layer->img32, lr.x, lr.y, cover, rect.x, rect.y, rect.width, rect.height);
      break;
    }
    case kLayer8bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img8, &lr, t.layerIndex, label);
      CBltInfo<TBpp8> info;
      info.type = kBltColorByCoverage;
      info.opacity = 255;
      // 8-bit layers hold density, so the colour's luma is inverted: a luma of 255 gives 0, and a
      // luma of 0 gives 255.
      info.color = TBpp8(static_cast<uint8_t>(255 - ARGB2Y(color)));
      BltTT(&info, layer->img8, lr.x, lr.y, cover, rect.x, rect.y, rect.width, rect.height);
      break;
    }
    case kLayer1bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img1, &lr, t.layerIndex, label);
      CBltInfo<TBpp1> info;
      // 1-bit layers ignore the colour; the coverage is ORed in.
      info.type = kBltOr;
      info.opacity = 255;
      BltTT(&info, layer->img1, lr.x, lr.y, cover, rect.x, rect.y, rect.width, rect.height);
      break;
    }
    default:
      // Other kinds get neither an undo record nor an edit notice.
      return;
  }
  CMangaAfter::LayerEdit(event, layer, lr);
}

// Saturating a - b into a.
void Subtract(CImageTile8& a, const CImageTile8& b) {
  // Used by the border fill: subtracting the shrunk mask from the grown one leaves the ring
  // between them, clamped at 0.
  CBltInfo<TBpp8> info;
  info.type = kBltSub;
  info.opacity = 255;
  BltTT(&info, a, 0, 0, b, 0, 0, b.Width(), b.Height());
  a.Optimize();
}

// Counts the layers LayerDraft does not mark, which are the ones a draft delete keeps.
int Survivors(const CMangaEngine& e) {
  int n = 0;
  for (int i = 0; i < e.layers.Count(); ++i)
    if (!e.LayerDraft(i)) ++n;
  return n;
}

}  // namespace

bool CanTrim(CMangaEvent* event) {
  TOpTarget t;
  // Tests the same exact bounds EventTrim checks again under the lock.
  return ResolveTarget(event, &t) && t.select && !ExactBounds(t.select->mask).IsNull();
}

TFormUpdateFlag EventTrim(CMangaEvent* event, ProgressCallback progress) {
  if (EventLocked()) return 0;
  // The lock is taken after the EventLocked check and held for the whole crop.
  CEventLockScope lock;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.select) return 0;
  const NRECT r = ExactBounds(t.select->mask);
  // Nothing selected: the canvas is left as it is rather than cut to nothing.
  if (r.IsNull()) return 0;
  // A rectangle selection goes with the crop, once the crop is made.
  const bool rect = t.select->kind == kSelectRect;
  // A failed Trim returns before the selection is touched, so a rectangle selection survives a
  // failed crop.
  if (!t.engine->Trim(&r, progress)) return 0;
  if (rect) {
    t.select->Clear();
    t.select->OnUpdateClear();
  }
  return kLayerNavi;
}

TFormUpdateFlag EventRotate(CMangaEvent* event, int type) {
  struct TRow {
    const char* label;
    TUndoRotType rot;
  };
  // Each row pairs a type with its undo label and rotation kind. Example: type 0 records
  // kUndoRotRight under "Rotate (Right)".
  static constexpr TRow kRows[5] = {{"Rotate (Right)", kUndoRotRight},
                                    {"Rotate (Left)", kUndoRotLeft},
                                    {"Rotate (Mirror)", kUndoRotMirror},
                                    {"Rotate (Upside Down)", kUndoRotUpsideDown},
                                    {"Rotate (180deg)", kUndoRot180}};
  TOpTarget t;
  if (type < 0 || type > 4 || !ResolveTarget(event, &t)) return 0;
  // A refused push stops the command before the page turns.
  if (event->undo && !event->undo->PushUndoRotate(kUndoRotate, kRows[type].rot, kRows[type].label)) return 0;
  // The record holds only the kind of turn: the turn is whole or not made at all.
  if (!t.engine->Rotate(type, nullptr)) {
    if (event->undo) event->undo->WithdrawLastPush();
    return 0;
  }
  t.engine->Edit();
  return kResized;
}

TFormUpdateFlag EventMergeWithoutTextLayer(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.engine->raster) return 0;
  CMangaEngine* e = t.engine;
  // The flattened page and the text layers are made before anything changes; a
  // shortage after that takes the step back whole.
  CMemoryRollback rollback(e, nullptr, event->undo);
  CImageTile32 image;
  if (!image.Resize(e->width, e->height)) return 0;
  CRasterizeOption option;
  // The page flattens over a fixed background with text layers left out. Copies of the text layers
  // are kept so they can be added back afterwards.
  option.background = Bpp32(0xFFFFFFFF);
  option.withoutText = true;
  std::vector<std::unique_ptr<CMangaLayer>> texts;
  const bool made = ShortageSafe([&] {
    e->raster->Rasterize(&image, &option);
    for (int i = 0; i < e->layers.Count(); ++i) {
      const CMangaLayer* l = e->layers.At(i);
      if (l->type != kLayerText) continue;
      auto copy = std::make_unique<CMangaLayer>();
      copy->Copy(*l, e);
      texts.push_back(std::move(copy));
    }
    return true;
  }, false);
  // A shortage seen by the rollback's watch stops the command here, before any record is pushed.
  if (!made || rollback.Watch().Short()) return 0;
  if (!PushedWhole(event->undo, [&](CMangaUndo& u) { u.PushUndoCore(e, "Merge"); })) return 0;
  if (!e->SetImage(image)) {
    if (event->undo) event->undo->WithdrawLastPush();
    return 0;
  }
  e->Edit();
  // The text copies are re-added after the merge. A shortage here is left to the rollback, which
  // takes the whole step back, and the command then reports 0.
  ShortageSafe([&] {
    for (const auto& saved : texts) {
      int index = 0;
      // index is filled by AddLayerText and not used afterwards; each added layer then takes the
      // saved copy's contents.
      if (CMangaLayer* added = e->AddLayerText(&index, false)) added->Copy(*saved, e);
    }
    return true;
  });
  if (rollback.RolledBack()) return 0;
  return kResized;
}

// Needs at least one draft layer and at least one layer that is not a draft, so the delete cannot
// empty the document.
bool CanDraftDelete(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t)) return false;
  bool anyDraft = false;
  for (int i = 0; i < t.engine->layers.Count(); ++i) anyDraft = anyDraft || t.engine->layers.At(i)->draft;
  return anyDraft && Survivors(*t.engine) > 0;
}

TFormUpdateFlag EventDraftDelete(CMangaEvent* event) {
  if (!CanDraftDelete(event)) return 0;
  CMangaEngine* e = event->engine;
  if (event->undo) event->undo->PushUndoCore(e, "Delete Draft");
  // Rescans from index 0 after each removal because RemoveLayer shifts the later indices; the loop
  // ends when no draft remains.
  for (;;) {
    int found = -1;
    for (int i = 0; i < e->layers.Count() && found < 0; ++i)
      if (e->layers.At(i)->draft) found = i;
    if (found < 0) break;
    e->RemoveLayer(found);
  }
  e->Edit();
  // The last index becomes active, since the previously active layer may have been removed.
  e->SetActive(e->layers.Count() - 1);
  return kResized;
}

TFormUpdateFlag EventFillSelect(CMangaEvent* event) {
  // Without an event or control, a fixed colour stands in for the foreground colour.
  const TBpp32 c = event && event->control ? event->control->Color() : Bpp32(0xFF000000);
  return EventFillSelect(event, c);
}

TFormUpdateFlag EventFillSelect(CMangaEvent* event, TBpp32 color) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || FillRefused(event, t)) return 0;
  CMangaLayer* layer = t.layer;
  const char* label = "Fill (Selected)";
  // With a selection, its mask is the coverage and alpha protection is honoured; PaintThrough does
  // its own recording and reporting.
  if (t.HasSelection()) {
    PaintThrough(event, t, t.select->mask, TileExtent(t.select->mask), color, true, label);
    return kFilled;
  }
  // A non-bitmap layer without a selection reports kFilled with nothing painted or recorded.
  if (!layer->TypeBitmap()) return kFilled;
  const NRECT rect(0, 0, layer->Width(), layer->Height());
  switch (layer->type) {
    case kLayer32bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img32, &rect, t.layerIndex, label);
      CFillInfo<TBpp32> fill;
      // protectAlpha switches the 32-bit fill from set to blend.
      fill.mode = layer->protectAlpha ? kFillBlend : kFillSet;
      fill.opacity = 255;
      fill.color = color;
      layer->img32.Fill(&fill, rect.x, rect.y, rect.width, rect.height);
      break;
    }
    case kLayer8bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img8, &rect, t.layerIndex, label);
      CFillInfo<TBpp8> fill;
      fill.mode = kFillSet;
      fill.opacity = 255;
      fill.color = TBpp8(static_cast<uint8_t>(255 - ARGB2Y(color)));
      layer->img8.Fill(&fill, rect.x, rect.y, rect.width, rect.height);
      break;
    }
    // Any other bitmap kind is treated as 1-bit and every pixel is set.
    default: {
      if (event->undo) event->undo->PushUndoRect(layer->img1, &rect, t.layerIndex, label);
      CFillInfo<TBpp1> fill;
      fill.mode = kFillSet;
      fill.opacity = 255;
      fill.color = TBpp1(1);
      layer->img1.Fill(&fill, rect.x, rect.y, rect.width, rect.height);
      break;
    }
  }
  CMangaAfter::LayerEdit(event, layer, rect);
  return kFilled;
}

// a and b start as copies of the selection. Mode 0 shrinks b only, mode 1 extends a only, and any
// other mode splits width between both. Example: width 5 in the split mode extends a by 3 and
// shrinks b by 2.
TFormUpdateFlag EventFillSelectBorder(CMangaEvent* event, TBpp32 color, int mode, int width,
                                      ProgressCallback progress) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.LayerEditable() || t.layer->type == kLayerVector || !t.HasSelection())
    return 0;
  const CImageTile8& S = t.select->mask;
  CImageTile8 a, b;
  // A failed copy returns 0 before anything is recorded.
  if (!a.Copy(S) || !b.Copy(S)) return 0;
  switch (mode) {
    case 0:
      Shrink(b, width, progress);
      break;
    case 1:
      Extend(a, width, progress);
      break;
    default:
      Extend(a, (width + 1) / 2, progress);
      Shrink(b, width / 2, progress);
      break;
  }
  Subtract(a, b);
  const NRECT rect = TileExtent(a);
  // An empty ring paints and records nothing but still reports kFilled.
  if (!rect.IsNull()) PaintThrough(event, t, a, rect, color, false, "Fill (Border)");
  return kFilled;
}

TFormUpdateFlag EventClearSelect(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || FillRefused(event, t)) return 0;
  CMangaLayer* layer = t.layer;
  const char* label = "Clear (Selected)";
  // With a selection, 32-bit layers erase through the mask while 8-bit and 1-bit layers subtract
  // it; each then optimizes only lr.
  if (t.HasSelection()) {
    const NRECT rect = TileExtent(t.select->mask);
    const NRECT lr(rect.x - layer->ofsx, rect.y - layer->ofsy, rect.width, rect.height);
    const CImageTile8& m = t.select->mask;
    switch (layer->type) {
      case kLayer32bpp: {
        if (event->undo) event->undo->PushUndoRect(layer->img32, &lr, t.layerIndex, label);
        CBltInfo<TBpp32> info;
        info.type = kBltErase;
        info.opacity = 255;
        BltTT(&info, layer->img32, lr.x, lr.y, m, rect.x, rect.y, rect.width, rect.height);
        layer->img32.Optimize(&lr);
        break;
      }
      case kLayer8bpp: {
        if (event->undo) event->undo->PushUndoRect(layer->img8, &lr, t.layerIndex, label);
        CBltInfo<TBpp8> info;
        info.type = kBltSub;
        info.opacity = 255;
        BltTT(&info, layer->img8, lr.x, lr.y, m, rect.x, rect.y, rect.width, rect.height);
        layer->img8.Optimize(&lr);
        break;
      }
      case kLayer1bpp: {
        if (event->undo) event->undo->PushUndoRect(layer->img1, &lr, t.layerIndex, label);
        CBltInfo<TBpp1> info;
        info.type = kBltSub;
        info.opacity = 255;
        BltTT(&info, layer->img1, lr.x, lr.y, m, rect.x, rect.y, rect.width, rect.height);
        layer->img1.Optimize(&lr);
        break;
      }
      default:
        // Other kinds return kFilled with nothing recorded.
        return kFilled;
    }
    CMangaAfter::LayerEdit(event, layer, lr);
    return kFilled;
  }
  // Without a selection, each bitmap kind records the tile extent it currently holds and is then
  // cleared, so the record covers every existing pixel.
  if (!layer->TypeBitmap()) return kFilled;
  switch (layer->type) {
    case kLayer32bpp: {
      const NRECT r = TileExtent(layer->img32);
      if (event->undo) event->undo->PushUndoRect(layer->img32, &r, t.layerIndex, label);
      layer->img32.Clear();
      break;
    }
    case kLayer8bpp: {
      const NRECT r = TileExtent(layer->img8);
      if (event->undo) event->undo->PushUndoRect(layer->img8, &r, t.layerIndex, label);
      layer->img8.Clear();
      break;
    }
    default: {
      const NRECT r = TileExtent(layer->img1);
      if (event->undo) event->undo->PushUndoRect(layer->img1, &r, t.layerIndex, label);
      layer->img1.Clear();
      break;
    }
  }
  // The whole-layer clear reports through LayerEditClear, whereas the selection path reports
  // through LayerEdit with lr.
  CMangaAfter::LayerEditClear(event, layer);
  return kFilled;
}

}  // namespace sarn
