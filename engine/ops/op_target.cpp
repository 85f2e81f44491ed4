/*
 * Collects an event's document, active layer and active selection into a TOpTarget; LayerEditable
 * adds visibility to the lock test of LayerChangeable.
 */
#include "engine/ops/op_target.h"

#include "engine/input/manga_event.h"
#include "engine/ops/region_grow.h"

namespace sarn {

bool TOpTarget::HasSelection() const { return select != nullptr && HasTile(select->mask); }

bool TOpTarget::LayerEditable() const { return LayerChangeable(layer) && layer->visible; }

bool LayerChangeable(const CMangaLayer* layer) { return layer != nullptr && !layer->locked; }

bool ResolveTarget(CMangaEvent* event, TOpTarget* out) {
  *out = TOpTarget();
  if (!event || !event->engine) return false;
  CMangaEngine* e = event->engine;
  out->engine = e;
  out->layer = e->ActiveLayer();
  // With no layers there is no active index, so -1 stands in.
  out->layerIndex = e->layers.Count() > 0 ? e->ActiveIndex() : -1;
  out->select = e->ActiveSelect();
  out->selectIndex = e->ActiveSelectIndex();
  return true;
}

}  // namespace sarn
