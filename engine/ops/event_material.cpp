/*
 * Makes the undoable edits to the materials laid over the active raster layer, and brackets raster
 * filters with an undo record before and a refresh after. Each material edit resolves the layer
 * through RasterLayer, records its undo step first, marks the engine edited, then changes
 * overlay.items together with its parallel selected list. It ends by calling overlay Update and
 * AddDirtyAll. EventFilterBefore and EventFilterAfter both derive their rectangle from
 * FilterTargetRect for the same target, so they must surround a filter run with no change of
 * active layer in between.
 */
#include "engine/ops/event_material.h"

#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/ops/filter_road.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// The active raster layer, or null.
CMangaLayer* RasterLayer(CMangaEvent* event, TOpTarget* t) {
  if (!ResolveTarget(event, t) || !t->layer || !t->layer->TypeBitmap()) return nullptr;
  return t->layer;
}

// The selection flags are moved in step with the items so each flag stays with its material.
template <class TList>
void MoveWithFlag(TList& list, int to, int from) {
  list.insert(to, from);
  list.selected.insert(to, from);
}

void MoveMaterial(CMangaEvent* event, const std::string& label, bool up) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  if (!layer) return;
  auto& items = layer->overlay.items;
  const int n = items.Count();
  const int c = items.current;
  // Refused on an empty list, and at the end the step would leave. Example: with 3 items, up from
  // current 2 and down from current 0 do nothing.
  if (n == 0 || (up && c + 1 >= n) || (!up && c <= 0)) return;
  const int to = up ? c + 1 : c - 1;
  if (event->undo) event->undo->PushUndoMatInsert(layer, t.layerIndex, c, to, label);
  t.engine->Edit();
  MoveWithFlag(items, to, c);
  // The current index follows the moved material.
  items.current = to;
  layer->overlay.Update();
  AddDirtyAll(event);
}

}  // namespace

bool EventAddMaterial(CMangaEvent* event, CImage32* image, int x, int y, const std::string& /*name*/) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  if (!layer || !image) return false;
  // Checked first: a record must never describe a material that was not added.
  if (!layer->overlay.CanAddMaterial()) return false;
  // On 1- and 8-bit layers the caller's picture itself is made grey before it is added.
  if (layer->type != kLayer32bpp) image->Filter(kFilterGrey, TBpp32(0u));
  CMangaLayerOverlayProp prop;
  prop.x = x;
  prop.y = y;
  layer->overlay.AddImg(*image, prop, true);
  // The new material is the last item; a missing item is recorded with no image.
  const CMangaLayerOverlayData* added = layer->overlay.items.At(layer->overlay.items.Count() - 1);
  if (event->undo) event->undo->PushUndoMatAdd(layer, t.layerIndex, added ? &added->image : nullptr, "Add Material");
  t.engine->Edit();
  AddDirtyAll(event);
  return true;
}

bool EventAddMaterialKoma(CMangaEvent* event, int x, int y, int w, int h, int lineWidth, bool useForeground,
                          const std::string& /*name*/) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  if (!layer || !layer->overlay.CanAddMaterial()) return false;
  CMangaLayerOverlayProp prop;
  prop.x0 = x;
  prop.y0 = y;
  prop.x1 = x + w;
  prop.y1 = y + h;
  prop.fw = lineWidth;
  const CMangaControl* control = event->control;
  // Without a control the colour falls back to opaque black.
  const TBpp32 fg = control ? control->Color() : TBpp32(0xFF000000u);
  if (layer->type == kLayer32bpp) {
    prop.color = useForeground ? fg : TBpp32(0xFF000000u);
    // Frames on 32-bit layers are always opaque.
    prop.color.a = 255;
  } else if (layer->type == kLayer8bpp) {
    // On an 8-bit layer the foreground's luminance becomes a grey, and useForeground is not
    // consulted.
    const uint8_t l = static_cast<uint8_t>(ARGB2Y(fg));
    prop.color = TBpp32(0xFF000000u | (uint32_t(l) << 16) | (uint32_t(l) << 8) | l);
  } else {
    // On a 1-bit layer the channel mean picks black below 128, else white. Example: (100, 120,
    // 140) has mean 120, giving black.
    const bool dark = (fg.r + fg.g + fg.b) / 3 < 128;
    prop.color = TBpp32(dark ? 0xFF000000u : 0xFFFFFFFFu);
  }
  layer->overlay.AddFrame(prop, true, true);
  if (event->undo) event->undo->PushUndoMatAdd(layer, t.layerIndex, nullptr, "Add Material (Koma)");
  t.engine->Edit();
  AddDirtyAll(event);
  return true;
}

void EventDeleteMaterial(CMangaEvent* event, const std::string& /*name*/) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  if (!layer || layer->overlay.items.Count() == 0) return;
  auto& items = layer->overlay.items;
  if (event->undo) event->undo->PushUndoMatDelete(layer, t.layerIndex, "Delete Material");
  t.engine->Edit();
  const int c = items.current;
  // The current item and its flag are removed together; select_adjust then fixes the selection for
  // the shorter list.
  items.erase(c);
  items.selected.erase(c);
  items.select_adjust();
  layer->overlay.Update();
  AddDirtyAll(event);
}

void EventResetMaterial(CMangaEvent* event, bool resetZoom, bool resetRotation, const std::string& label) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  if (!layer) return;
  CMangaLayerOverlayData* item = layer->overlay.items.At(layer->overlay.items.current);
  if (!item) return;
  if (event->undo) event->undo->PushUndoMatMove(layer, t.layerIndex, label);
  t.engine->Edit();
  // A zoom of 1 on both axes and a rotation of 0 are the neutral values; only the requested ones
  // are reset.
  if (resetZoom) item->prop.mulx = item->prop.muly = 1.0;
  if (resetRotation) item->prop.rot = 0.0;
  layer->overlay.Update();
  AddDirtyAll(event);
}

void EventUpperMaterial(CMangaEvent* event, const std::string& label) { MoveMaterial(event, label, true); }
void EventLowerMaterial(CMangaEvent* event, const std::string& label) { MoveMaterial(event, label, false); }

bool EventMergeMaterial(CMangaEvent* event, const std::string& label) {
  TOpTarget t;
  CMangaLayer* layer = RasterLayer(event, &t);
  // Merging paints the materials into the pixels, which a locked layer keeps.
  if (!LayerChangeable(layer) || layer->overlay.items.Count() == 0) return false;
  if (event->undo) event->undo->PushUndoLayer(layer, t.layerIndex, label);
  t.engine->Edit();
  const CImageTile32& m = layer->overlay.render;
  // The rendered overlay is in canvas coordinates, and the negative layer offset places it in
  // layer pixels.
  const int dx = -layer->ofsx, dy = -layer->ofsy;
  if (layer->type == kLayer32bpp) {
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.opacity = 255;
    BltTT(&info, layer->img32, dx, dy, m, 0, 0, m.Width(), m.Height());
  } else if (layer->type == kLayer8bpp) {
    CBltInfo<TBpp8> info;
    info.type = kBltNormalDA;
    info.opacity = 255;
    BltTT(&info, layer->img8, dx, dy, m, 0, 0, m.Width(), m.Height());
  } else {
    CBltInfo<TBpp1> info;
    // 1-bit pixels take the plain normal blend rather than the DA variant used for 8 and 32 bits.
    info.type = kBltNormal;
    info.opacity = 255;
    BltTT(&info, layer->img1, dx, dy, m, 0, 0, m.Width(), m.Height());
  }
  CMangaAfter::LayerEdit(event, layer);
  // Cleared only after the pixels took the render, so the merged materials do not show twice.
  layer->overlay.Clear();
  return true;
}

void EventFilterBefore(CMangaEvent* event, const std::string& label) {
  TOpTarget t;
  NRECT r;
  // Nothing is recorded without an undo history or when FilterTargetRect yields no area.
  if (!ResolveTarget(event, &t) || !FilterTargetRect(t, &r) || !event->undo) return;
  CMangaLayer* layer = t.layer;
  if (layer->type == kLayer32bpp) event->undo->PushUndoRect(layer->img32, &r, t.layerIndex, label);
  else if (layer->type == kLayer8bpp) event->undo->PushUndoRect(layer->img8, &r, t.layerIndex, label);
  else event->undo->PushUndoRect(layer->img1, &r, t.layerIndex, label);
}

void EventFilterAfter(CMangaEvent* event) {
  TOpTarget t;
  NRECT r;
  if (!ResolveTarget(event, &t) || !FilterTargetRect(t, &r)) return;
  CMangaLayer* layer = t.layer;
  if (layer->type == kLayer32bpp) layer->img32.Optimize();
  else if (layer->type == kLayer8bpp) layer->img8.Optimize();
  else layer->img1.Optimize();
  // The layer and the engine copy are updated in layer coordinates, while the view's dirty rect is
  // shifted by the offset into canvas coordinates.
  layer->OnUpdate(r.x, r.y, r.width, r.height);
  t.engine->UpdateCopy(r.x, r.y, r.width, r.height);
  if (event->view) event->view->AddDirty(NRECT(r.x + layer->ofsx, r.y + layer->ofsy, r.width, r.height));
  t.engine->Edit();
  layer->Edit();
}

}  // namespace sarn
